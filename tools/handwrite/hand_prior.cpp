#include "tools/handwrite/hand_prior.h"

#include <fstream>
#include <stdexcept>

#include "tools/handwrite/hand_strokes.h"

namespace {
constexpr double kDigitWeight = 1e5;   // as common as the hundred most common hanzi
constexpr double kLetterWeight = 30;   // as rare as the rarer level-2 hanzi: a hanzi look-alike goes first
// Punctuation is searched only when the caller asks for it by its group bit (the pads never do),
// and then a prior would only put the digits and hanzi it resembles before what was asked for.
constexpr double kPunctuationWeight = kDigitWeight;
constexpr double kGroupWeight[4] = {kDigitWeight, kLetterWeight, kLetterWeight, kPunctuationWeight};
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
    const std::vector<uint16_t>& symbols = hand_symbol_codes();
    for (size_t s = 0; s < symbols.size(); s++)
        weight[symbols[s]] = kGroupWeight[hand_symbol_group(s)];
    return weight;
}
