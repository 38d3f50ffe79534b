/*
 * Turns the text dictionary into a flat array indexed by GBK code, so that a lookup is one range
 * check and one array read. The first lookup of a code in range triggers the load; codes outside
 * the range get 0 without touching the file. Each entry goes through iconv to find its slot, then
 * its first stroke letter sets the class. A load that throws leaves the static table unset, so the
 * next call tries again.
 */
#include "tools/stroke_classes.h"

#include <cstring>
#include <fstream>
#include <iconv.h>
#include <stdexcept>
#include <string>

namespace {
const char* const kDictionary = "/usr/share/rime-data/stroke.dict.yaml";

int class_of_letter(char c) {
    switch (c) {
    case 'h': return 1;
    case 's': return 2;
    case 'p': return 3;
    case 'n': return 4;
    case 'z': return 5;
    default: return 0;
    }
}

// GBK code of one UTF-8 character, or 0 when GBK has no double-byte code for it.
unsigned gbk_code(iconv_t cd, const std::string& utf8) {
    char in_buf[8] = {}, out_buf[8] = {};
    if (utf8.size() >= sizeof in_buf) return 0;
    memcpy(in_buf, utf8.data(), utf8.size());
    char* in = in_buf;
    char* out = out_buf;
    size_t in_left = utf8.size(), out_left = sizeof out_buf;
    // Puts the shared descriptor back in its initial state, so a failed conversion of the previous
    // entry can't affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A phrase of two Chinese characters gives 4 bytes and is refused here; two ASCII letters give
    // 2 bytes, but their code lies below STROKE_FIRST_CODE and read_table drops it.
    if (iconv(cd, &in, &in_left, &out, &out_left) == (size_t)-1 || sizeof out_buf - out_left != 2) return 0;
    return (unsigned)(unsigned char)out_buf[0] << 8 | (unsigned char)out_buf[1];
}

std::vector<uint8_t> read_table() {
    std::ifstream in(kDictionary);
    if (!in) throw std::runtime_error(std::string("cannot read the stroke dictionary ") + kDictionary);
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == (iconv_t)-1) throw std::runtime_error("iconv has no GBK");
    std::vector<uint8_t> table(STROKE_LAST_CODE - STROKE_FIRST_CODE + 1, 0);
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
        if (!body) {
            body = line == "...";  // the YAML header ends here
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab + 1 >= line.size()) continue;
        const unsigned code = gbk_code(cd, line.substr(0, tab));
        if (code < STROKE_FIRST_CODE || code > STROKE_LAST_CODE) continue;
        uint8_t& slot = table[code - STROKE_FIRST_CODE];
        // The first entry of a character is its main code.
        if (slot == 0) slot = (uint8_t)class_of_letter(line[tab + 1]);
    }
    iconv_close(cd);
    return table;
}
}  // namespace

const std::vector<uint8_t>& stroke_class_table() {
    static const std::vector<uint8_t> table = read_table();
    return table;
}

int stroke_class(uint16_t gbk_code) {
    if (gbk_code < STROKE_FIRST_CODE || gbk_code > STROKE_LAST_CODE) return 0;
    return stroke_class_table()[gbk_code - STROKE_FIRST_CODE];
}
