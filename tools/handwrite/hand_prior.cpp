#include "tools/handwrite/hand_prior.h"

#include <fstream>
#include <stdexcept>

#include "tools/handwrite/hand_strokes.h"

namespace {
constexpr double kDigitWeight = 1e5;   // as common as the hundred most common hanzi
constexpr double kLetterWeight = 30;   // as rare as the rarer level-2 hanzi: a hanzi look-alike goes first
}  // namespace

std::unordered_map<uint16_t, double> hand_frequencies(const std::string& dictionary) {
    std::ifstream in(dictionary);
    if (!in) throw std::runtime_error("cannot read " + dictionary + " (Debian's rime-data-pinyin-simp)");
    std::unordered_map<uint16_t, double> weight;
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
        if (line == "...") {
            body = true;
            continue;
        }
        if (!body) continue;
        // "character<TAB>reading<TAB>weight": single characters only.
        const size_t tab = line.find('\t'), last = line.rfind('\t');
        if (tab == std::string::npos || last == tab) continue;
        const uint16_t code = hand_utf8_to_gbk(line.substr(0, tab));
        if (code == 0) continue;
        weight[code] += std::stod(line.substr(last + 1));
    }
    for (uint16_t code : hand_symbol_codes()) {
        const unsigned trail = code >> 8;
        const bool digit = (code & 0xFF) == 0xA3 && trail >= 0xB0 && trail <= 0xB9;
        weight[code] = digit ? kDigitWeight : kLetterWeight;
    }
    return weight;
}
