// Pen strokes of the full-width digits, letters and symbols, as a person writes them on the pad.
// Each entry: strokes separated by '|'; a stroke is x y pairs in a 100 x 100 box (y down), where
// "a cx cy rx ry from to" adds an elliptic arc from angle `from` to `to` (degrees, 0 to the right,
// 90 downwards; decreasing angles turn anticlockwise on the screen).
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tools/handwrite/hand_strokes.h"

namespace {
struct Symbol {
    uint16_t code;  // GBK, lead byte low
    const char* strokes;
};

constexpr uint16_t gbk(unsigned lead, unsigned trail) { return (uint16_t)(lead | trail << 8); }

const Symbol kSymbols[] = {
    // Group 1: digits.
    {gbk(0xA3, 0xB0), "a 50 50 25 50 -90 -450"},
    {gbk(0xA3, 0xB1), "50 0 50 100"},
    {gbk(0xA3, 0xB2), "a 50 30 24 26 190 380 27 100 77 100"},
    {gbk(0xA3, 0xB3), "a 48 27 22 23 210 450 a 48 73 25 27 270 490"},
    {gbk(0xA3, 0xB4), "55 0 22 68 82 68|62 30 62 100"},
    {gbk(0xA3, 0xB5), "30 0 27 45 a 50 68 25 30 -115 155|30 0 75 0"},
    {gbk(0xA3, 0xB6), "70 0 45 20 30 50 27 75 a 50 75 23 25 180 -180"},
    {gbk(0xA3, 0xB7), "25 0 75 0 40 100"},
    {gbk(0xA3, 0xB8), "a 50 26 20 24 -20 -270 a 50 74 24 26 -90 270"},
    {gbk(0xA3, 0xB9), "a 48 28 22 26 -10 -370 72 30 70 100"},
    // Group 2: capitals.
    {gbk(0xA3, 0xC1), "50 0 15 100|50 0 85 100|30 62 70 62"},
    {gbk(0xA3, 0xC2), "22 0 22 100|22 0 a 22 25 28 25 -90 90 a 22 75 32 25 -90 90"},
    {gbk(0xA3, 0xC3), "a 55 50 35 50 -40 -320"},
    {gbk(0xA3, 0xC4), "22 0 22 100|22 0 a 22 50 55 50 -90 90"},
    {gbk(0xA3, 0xC5), "25 0 25 100|25 0 78 0|25 50 70 50|25 100 80 100"},
    {gbk(0xA3, 0xC6), "25 0 25 100|25 0 78 0|25 48 70 48"},
    {gbk(0xA3, 0xC7), "a 55 50 35 50 -40 -360 60 50"},
    {gbk(0xA3, 0xC8), "22 0 22 100|78 0 78 100|22 50 78 50"},
    {gbk(0xA3, 0xC9), "30 0 70 0|50 0 50 100|30 100 70 100"},
    {gbk(0xA3, 0xCA), "70 0 70 75 a 45 75 25 25 0 180"},
    {gbk(0xA3, 0xCB), "25 0 25 100|78 0 25 58|40 45 80 100"},
    {gbk(0xA3, 0xCC), "25 0 25 100 80 100"},
    {gbk(0xA3, 0xCD), "15 100 20 0 50 70 80 0 85 100"},
    {gbk(0xA3, 0xCE), "22 100 22 0 78 100 78 0"},
    {gbk(0xA3, 0xCF), "a 50 50 35 50 -90 -450"},
    {gbk(0xA3, 0xD0), "25 0 25 100|25 0 a 25 27 35 27 -90 90"},
    {gbk(0xA3, 0xD1), "a 50 48 35 48 -90 -450|58 70 85 100"},
    {gbk(0xA3, 0xD2), "25 0 25 100|25 0 a 25 27 35 27 -90 90 80 100"},
    {gbk(0xA3, 0xD3), "a 50 26 26 25 -20 -270 a 50 75 28 25 -90 140"},
    {gbk(0xA3, 0xD4), "10 0 90 0|50 0 50 100"},
    {gbk(0xA3, 0xD5), "22 0 22 65 a 50 65 28 35 180 0 78 0"},
    {gbk(0xA3, 0xD6), "15 0 50 100 85 0"},
    {gbk(0xA3, 0xD7), "10 0 30 100 50 30 70 100 90 0"},
    {gbk(0xA3, 0xD8), "20 0 80 100|80 0 20 100"},
    {gbk(0xA3, 0xD9), "15 0 50 50 50 100|85 0 50 50"},
    {gbk(0xA3, 0xDA), "20 0 80 0 20 100 80 100"},
    // Group 3: small letters (x-height from 40, ascenders from 0, descenders to 100).
    {gbk(0xA3, 0xE1), "a 48 70 25 30 -20 -360 73 40 73 100"},
    {gbk(0xA3, 0xE2), "28 0 28 100|a 50 72 22 28 -180 180"},
    {gbk(0xA3, 0xE3), "a 52 70 25 30 -40 -320"},
    {gbk(0xA3, 0xE4), "a 48 70 24 30 -10 -360|72 0 72 100"},
    {gbk(0xA3, 0xE5), "28 70 75 70 a 50 70 25 30 0 -320"},
    {gbk(0xA3, 0xE6), "a 62 15 15 15 -30 -180 47 100|30 45 68 45"},
    {gbk(0xA3, 0xE7), "a 48 48 23 20 -10 -370|71 30 71 82 a 48 82 23 18 0 160"},
    {gbk(0xA3, 0xE8), "28 0 28 100|28 65 a 50 65 22 22 -180 0 72 100"},
    {gbk(0xA3, 0xE9), "50 40 50 100|50 18 51 22"},
    {gbk(0xA3, 0xEA), "58 40 58 85 a 40 85 18 15 0 170|58 18 59 22"},
    {gbk(0xA3, 0xEB), "28 0 28 100|70 40 28 75|42 65 75 100"},
    {gbk(0xA3, 0xEC), "50 0 50 100"},
    {gbk(0xA3, 0xED), "20 40 20 100 20 55 a 35 55 15 15 -180 0 50 100 50 55 a 65 55 15 15 -180 0 80 100"},
    {gbk(0xA3, 0xEE), "25 40 25 100 25 60 a 48 60 23 20 -180 0 71 100"},
    {gbk(0xA3, 0xEF), "a 50 70 25 30 -90 -450"},
    {gbk(0xA3, 0xF0), "28 30 28 100|a 50 48 22 18 -180 180"},
    {gbk(0xA3, 0xF1), "a 48 48 22 18 -10 -370|70 30 70 100"},
    {gbk(0xA3, 0xF2), "30 40 30 100 30 62 a 52 62 22 20 -180 -45"},
    {gbk(0xA3, 0xF3), "a 50 55 20 15 -20 -270 a 50 85 22 15 -90 150"},
    {gbk(0xA3, 0xF4), "45 10 45 90 a 60 90 15 10 180 60|28 38 70 38"},
    {gbk(0xA3, 0xF5), "25 40 25 75 a 48 75 23 25 180 0 71 40 71 100"},
    {gbk(0xA3, 0xF6), "20 40 50 100 80 40"},
    {gbk(0xA3, 0xF7), "15 40 32 100 50 55 68 100 85 40"},
    {gbk(0xA3, 0xF8), "25 40 75 100|75 40 25 100"},
    {gbk(0xA3, 0xF9), "20 30 48 72|78 30 40 100"},
    {gbk(0xA3, 0xFA), "25 40 75 40 25 100 75 100"},
    // Group 4: punctuation and symbols of rows A1 and A3.
    {gbk(0xA1, 0xA2), "40 60 60 80"},
    {gbk(0xA1, 0xA3), "a 50 75 12 12 -90 -450"},
    {gbk(0xA1, 0xAB), "15 58 30 45 50 55 70 65 85 50"},
    {gbk(0xA1, 0xB6), "55 10 20 50 55 90|80 10 45 50 80 90"},
    {gbk(0xA1, 0xB7), "20 10 55 50 20 90|45 10 80 50 45 90"},
    {gbk(0xA1, 0xBE), "65 5 35 5 35 95 65 95|42 10 42 90"},
    {gbk(0xA1, 0xBF), "35 5 65 5 65 95 35 95|58 10 58 90"},
    {gbk(0xA3, 0xA1), "50 0 50 70|50 90 51 94"},
    {gbk(0xA3, 0xA3), "35 5 28 95|68 5 61 95|15 35 85 35|12 65 82 65"},
    {gbk(0xA3, 0xA4), "a 50 33 22 18 -20 -270 a 50 67 24 18 -90 160|50 0 50 100"},
    {gbk(0xA3, 0xA5), "80 5 20 95|a 28 22 12 14 -90 -450|a 72 78 12 14 -90 -450"},
    {gbk(0xA3, 0xA6), "85 95 30 40 30 15 45 5 58 18 25 70 35 95 60 90 80 60"},
    {gbk(0xA3, 0xA8), "a 80 50 30 50 -120 -240"},
    {gbk(0xA3, 0xA9), "a 20 50 30 50 -60 60"},
    {gbk(0xA3, 0xAA), "50 20 50 80|25 35 75 65|75 35 25 65"},
    {gbk(0xA3, 0xAB), "15 50 85 50|50 15 50 85"},
    {gbk(0xA3, 0xAC), "52 80 50 92 42 100"},
    {gbk(0xA3, 0xAD), "25 50 75 50"},
    {gbk(0xA3, 0xAE), "48 88 52 92"},
    {gbk(0xA3, 0xAF), "80 0 20 100"},
    {gbk(0xA3, 0xBA), "48 40 52 44|48 80 52 84"},
    {gbk(0xA3, 0xBB), "48 40 52 44|52 78 50 90 42 98"},
    {gbk(0xA3, 0xBC), "80 15 20 50 80 85"},
    {gbk(0xA3, 0xBD), "20 38 80 38|20 62 80 62"},
    {gbk(0xA3, 0xBE), "20 15 80 50 20 85"},
    {gbk(0xA3, 0xBF), "a 50 25 22 22 -160 90 50 70|50 90 51 94"},
    {gbk(0xA3, 0xC0), "a 52 52 14 16 0 -360 68 66 82 58 a 50 50 35 42 -10 -330"},
    {gbk(0xA3, 0xDB), "65 5 35 5 35 95 65 95"},
    {gbk(0xA3, 0xDC), "20 0 80 100"},
    {gbk(0xA3, 0xDD), "35 5 65 5 65 95 35 95"},
    {gbk(0xA3, 0xDF), "10 100 90 100"},
};

// Other ways people write some of them, in the same notation.
const Symbol kOtherForms[] = {
    {gbk(0xA3, 0xB1), "36 18 52 0 52 100"},                           // 1 with a flag
    {gbk(0xA3, 0xB4), "30 0 25 60 85 60|65 20 65 100"},                 // 4 open at the top
    {gbk(0xA3, 0xB7), "22 0 78 0 45 100|35 52 65 50"},                  // 7 with a bar
    {gbk(0xA3, 0xB9), "a 48 28 22 26 -10 -370 72 30 72 100"},          // 9 with a straight stem
    {gbk(0xA3, 0xB9), "a 48 28 22 26 0 360|70 28 68 100"},             // 9 as a loop and a stem
};

// Hanzi of few strokes as a finger writes them where the brush's strokes differ: turns drawn
// sharp, strokes of even length, in the same notation.
const Symbol kFingerForms[] = {
    {gbk(0xD2, 0xD2), "24 20 70 18 26 78 60 80 84 78 86 62"},                    // 乙 as a Z with a hook
    {gbk(0xC1, 0xCB), "22 18 70 14 52 33|51 33 53 60 53 86 44 80"},              // 了 with a plumb stem, a short hook
    {gbk(0xB0, 0xCB), "40 21 36 45 27 62 10 77|47 21 55 34 68 55 82 68 98 75"},  // 八, both strokes from the top
};

// One stroke of the notation above, scaled to the 1000 box.
HandStroke parse_stroke(const std::string& text) {
    HandStroke stroke;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "a") {
            double cx, cy, rx, ry, from, to;
            if (!(in >> cx >> cy >> rx >> ry >> from >> to)) throw std::runtime_error("bad arc: " + text);
            const int steps = (int)std::ceil(std::fabs(to - from) / 15.0);
            for (int k = 0; k <= steps; k++) {
                const double a = (from + (to - from) * k / steps) * M_PI / 180.0;
                stroke.push_back({10 * (cx + rx * std::cos(a)), 10 * (cy + ry * std::sin(a))});
            }
            continue;
        }
        double y;
        if (!(in >> y)) throw std::runtime_error("odd coordinates: " + text);
        stroke.push_back({10 * std::atof(word.c_str()), 10 * y});
    }
    return stroke;
}

// Strokes separated by '|'.
HandStrokes parse_strokes(const std::string& all) {
    HandStrokes out;
    size_t at = 0;
    while (at <= all.size()) {
        const size_t bar = all.find('|', at);
        out.push_back(parse_stroke(all.substr(at, bar == std::string::npos ? std::string::npos : bar - at)));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    return out;
}

// The strokes of every entry of the table for the code, appended to out.
template <size_t N>
void append_forms(const Symbol (&table)[N], uint16_t code, std::vector<HandStrokes>& out) {
    for (const Symbol& s : table)
        if (s.code == code) out.push_back(parse_strokes(s.strokes));
}
}  // namespace

const std::vector<uint16_t>& hand_symbol_codes() {
    static const std::vector<uint16_t> codes = [] {
        std::vector<uint16_t> v;
        for (const Symbol& s : kSymbols) v.push_back(s.code);
        return v;
    }();
    return codes;
}

int hand_symbol_group(size_t index) { return index < 10 ? 0 : index < 36 ? 1 : index < 62 ? 2 : 3; }

bool hand_symbol_strokes(uint16_t code, HandStrokes& out) {
    for (const Symbol& s : kSymbols)
        if (s.code == code) {
            out = parse_strokes(s.strokes);
            return true;
        }
    return false;
}

void hand_symbol_other_forms(uint16_t code, std::vector<HandStrokes>& out) { append_forms(kOtherForms, code, out); }

void hand_finger_forms(uint16_t code, std::vector<HandStrokes>& out) { append_forms(kFingerForms, code, out); }
