/*
 * Builds the class table of a character recogniser: the GB 2312 rows in code order, then further
 * GBK characters, then one extra code. hand_classes sorts the row characters into groups and
 * collects the hanzi, whose traditional forms opencc supplies for the seventh group. What these
 * leave open is filled from a scan of the further area. A class is its position in codes, so codes
 * must be appended in final order.
 */
#include "tools/handwrite/hand_codes.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <stdexcept>

#include "tools/handwrite/hand_strokes.h"

namespace {
// 87 rows of 94 codes make 8178 classes; these 2657 and the appended one bring the table to the
// 10836 checked at the end.
constexpr int kGroup7 = 2657;

// The lead byte sits low: lead B0 with trail A1 gives 0xA1B0. Comparing codes as plain numbers
// therefore compares trail bytes first.
uint16_t code(unsigned lead, unsigned trail) { return (uint16_t)(lead | trail << 8); }
unsigned lead_of(uint16_t c) { return c & 0xFF; }
// GBK order: lead byte, then trail byte.
unsigned order_of(uint16_t c) { return (c & 0xFF) << 8 | c >> 8; }

// Lead bytes 81-A0 and AA-FE outside the GB 2312 rows: GBK's further characters.
bool further_area(uint16_t c) {
    const unsigned lead = lead_of(c), trail = c >> 8;
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    if (lead >= 0x81 && lead <= 0xA0) return true;
    // From trail A1 on, these lead bytes would run into rows the table already holds, so group 7
    // cannot repeat a class.
    return lead >= 0xAA && lead <= 0xFE && trail <= 0xA0;
}

std::string quoted(const std::string& path) {
    std::string q = "'";
    // Inside single quotes the shell has no escape, so a quote closes the string, adds an escaped
    // quote and reopens it: a'b becomes 'a'\''b'.
    for (char ch : path) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// Traditional forms (opencc s2t) of the given characters, in their order, one per character.
std::vector<std::string> traditional_forms(const std::vector<uint16_t>& hanzi, const std::string& work_dir) {
    const std::string in_path = work_dir + "/s2t.in", out_path = work_dir + "/s2t.out";
    {
        // The enclosing block destroys the stream, which flushes and closes the file before opencc
        // reads it.
        std::ofstream in(in_path);
        for (uint16_t c : hanzi) in << hand_gbk_to_utf8(c) << '\n';
        if (!in) throw std::runtime_error("cannot write " + in_path);
    }
    const std::string cmd = "opencc -c s2t -i " + quoted(in_path) + " -o " + quoted(out_path);
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("opencc failed (is Debian's opencc installed?)");
    std::ifstream out(out_path);
    std::vector<std::string> forms;
    std::string line;
    while (std::getline(out, line)) forms.push_back(line);
    // The caller pairs forms[k] with hanzi[k], so one line more or less would shift the pairs.
    if (forms.size() != hanzi.size()) throw std::runtime_error("opencc gave another number of lines");
    return forms;
}
}  // namespace

HandClasses hand_classes(const std::string& data_dir, const std::string& work_dir) {
    HandClasses h;
    for (unsigned lead = 0xA1; lead <= 0xF7; lead++)
        for (unsigned trail = 0xA1; trail <= 0xFE; trail++) h.codes.push_back(code(lead, trail));
    const std::vector<uint16_t>& symbols = hand_symbol_codes();
    // Row B0 is the 16th, so its first class is 15 * 94 = 1410.
    const size_t first_hanzi = (size_t)(0xB0 - 0xA1) * 94;
    std::vector<uint16_t> gb_hanzi;
    for (size_t c = 0; c < h.codes.size(); c++) {
        const uint16_t code_c = h.codes[c];
        const size_t s = (size_t)(std::find(symbols.begin(), symbols.end(), code_c) - symbols.begin());
        if (s < symbols.size()) {
            h.members[hand_symbol_group(s)].push_back((int)c);
        } else if (c >= first_hanzi && !hand_gbk_to_utf8(code_c).empty()) {
            if (!hand_has_medians(data_dir, code_c))
                throw std::runtime_error("hanzi-writer-data lacks " + hand_gbk_to_utf8(code_c));
            h.members[lead_of(code_c) < 0xD8 ? 4 : 5].push_back((int)c);
            gb_hanzi.push_back(code_c);
        }
    }

    // Group 7: traditional forms first, filled up by code.
    std::set<uint16_t> chosen;
    uint16_t lacking = 0;  // a traditional form that has no pen strokes: the appended class
    const std::vector<std::string> forms = traditional_forms(gb_hanzi, work_dir);
    for (size_t k = 0; k < forms.size() && (int)chosen.size() < kGroup7; k++) {
        const uint16_t t = hand_utf8_to_gbk(forms[k]);
        // Skips forms that are not one GBK character (0), are unchanged by opencc, lie in the rows
        // already listed, have no BIG5 form or were chosen for an earlier hanzi.
        if (t == 0 || t == gb_hanzi[k] || !further_area(t) || !hand_has_big5(t) || chosen.count(t)) continue;
        if (hand_has_medians(data_dir, t)) chosen.insert(t);
        else if (lacking == 0) lacking = t;
    }
    h.traditional = (int)chosen.size();
    std::vector<uint16_t> further;
    for (unsigned lead = 0x81; lead <= 0xFE; lead++)
        for (unsigned trail = 0x40; trail <= 0xFE; trail++)
            if (further_area(code(lead, trail)) && !hand_gbk_to_utf8(code(lead, trail)).empty())
                further.push_back(code(lead, trail));
    for (bool big5 : {true, false})
        for (uint16_t c : further) {
            // Leaves only the inner loop; if the first pass fills the group, the second stops here
            // at once and without_big5 stays 0.
            if ((int)chosen.size() >= kGroup7) break;
            if (chosen.count(c) || hand_has_big5(c) != big5 || !hand_has_medians(data_dir, c)) continue;
            chosen.insert(c);
            (big5 ? h.more_big5 : h.without_big5)++;
        }
    if ((int)chosen.size() < kGroup7) throw std::runtime_error("too few further characters for group 7");
    std::vector<uint16_t> group7(chosen.begin(), chosen.end());
    // The set iterates by number, trail byte first; the classes need lead byte first.
    std::sort(group7.begin(), group7.end(), [](uint16_t a, uint16_t b) { return order_of(a) < order_of(b); });
    for (uint16_t c : group7) {
        h.members[6].push_back((int)h.codes.size());
        h.codes.push_back(c);
    }
    if (lacking == 0)
        for (uint16_t c : further)
            if (!chosen.count(c)) {
                lacking = c;
                break;
            }
    h.appended = lacking;
    // Appended to codes only and entered in no group's members, so no group search lists it.
    h.codes.push_back(lacking);
    if (h.codes.size() != 10836) throw std::runtime_error("the code table has " + std::to_string(h.codes.size()));
    return h;
}
