#include "tools/handwrite/hand_strokes.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace {
// Converts between two character sets with iconv; empty when the text has no form there.
std::string convert(const char* to, const char* from, const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) throw std::runtime_error(std::string("iconv cannot convert to ") + to);
    std::string in_copy = text;
    char out_buf[16];
    char* in = in_copy.data();
    char* out = out_buf;
    size_t in_left = in_copy.size(), out_left = sizeof out_buf;
    const size_t r = iconv(cd, &in, &in_left, &out, &out_left);
    iconv_close(cd);
    if (r == (size_t)-1 || in_left != 0) return {};
    return std::string(out_buf, sizeof out_buf - out_left);
}

std::string gbk_bytes(uint16_t code) { return std::string{(char)(code & 0xFF), (char)(code >> 8)}; }

std::string median_file(const std::string& dir, uint16_t code) {
    const std::string utf8 = hand_gbk_to_utf8(code);
    return utf8.empty() ? std::string() : dir + "/" + utf8 + ".json";
}

// Reads the "medians" array of a character file: strokes of [x, y] points, y growing upwards
// with the baseline's top at 900.
struct MedianParser {
    const std::string& s;
    size_t at;
    void skip() {
        while (at < s.size() && isspace((unsigned char)s[at])) at++;
    }
    void expect(char c) {
        skip();
        if (at >= s.size() || s[at] != c) throw std::runtime_error("unexpected text in a medians array");
        at++;
    }
    bool next(char close) {
        skip();
        if (at < s.size() && s[at] == ',') {
            at++;
            return true;
        }
        if (at < s.size() && s[at] == close) return false;
        return true;
    }
    double number() {
        skip();
        char* end = nullptr;
        const double v = strtod(s.c_str() + at, &end);
        if (end == s.c_str() + at) throw std::runtime_error("number expected in a medians array");
        at = (size_t)(end - s.c_str());
        return v;
    }
    HandStrokes strokes() {
        HandStrokes out;
        expect('[');
        skip();
        while (at < s.size() && s[at] != ']') {
            HandStroke stroke;
            expect('[');
            skip();
            while (at < s.size() && s[at] != ']') {
                expect('[');
                const double x = number();
                expect(',');
                const double y = number();
                expect(']');
                stroke.push_back({x, 900.0 - y});
                if (!next(']')) break;
            }
            expect(']');
            out.push_back(stroke);
            if (!next(']')) break;
        }
        expect(']');
        return out;
    }
};
}  // namespace

std::string hand_gbk_to_utf8(uint16_t code) { return convert("UTF-8", "GBK", gbk_bytes(code)); }

uint16_t hand_utf8_to_gbk(const std::string& utf8) {
    const std::string g = convert("GBK", "UTF-8", utf8);
    if (g.size() != 2) return 0;
    return (uint16_t)((unsigned char)g[0] | (unsigned char)g[1] << 8);
}

bool hand_has_big5(uint16_t code) {
    const std::string utf8 = hand_gbk_to_utf8(code);
    return !utf8.empty() && convert("BIG5", "UTF-8", utf8).size() == 2;
}

bool hand_has_medians(const std::string& data_dir, uint16_t code) {
    const std::string path = median_file(data_dir, code);
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool hand_median_strokes(const std::string& data_dir, uint16_t code, HandStrokes& out) {
    const std::string path = median_file(data_dir, code);
    if (path.empty()) return false;
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t key = s.find("\"medians\"");
    const size_t colon = key == std::string::npos ? key : s.find(':', key);
    if (colon == std::string::npos) throw std::runtime_error(path + " has no medians");
    MedianParser p{s, colon + 1};
    out = p.strokes();
    return !out.empty();
}

bool hand_character_strokes(const std::string& data_dir, uint16_t code, HandStrokes& out) {
    return hand_symbol_strokes(code, out) || hand_median_strokes(data_dir, code, out);
}
