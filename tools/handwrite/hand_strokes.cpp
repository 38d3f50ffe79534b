#include "tools/handwrite/hand_strokes.h"

#include <cctype>
#include <cmath>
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
constexpr double kTickLength = 100.0;  // box units: the most a brush's entry or exit mark takes
constexpr double kTickTurn = 20.0;     // degrees a mark turns at least from the stroke's way
constexpr double kHookTurn = 60.0;     // an exit that turns further is a hook, which stays
constexpr double kWayLength = 250.0;   // box units over which a stroke's way is taken
constexpr double kEndReach = 40.0;     // box units from a median's end to its stroke's end

double heading(HandPoint a, HandPoint b) { return std::atan2(b.y - a.y, b.x - a.x) * 180.0 / M_PI; }
double turn(double a, double b) {
    const double d = std::fabs(a - b);
    return d > 180 ? 360 - d : d;
}
double length(HandPoint a, HandPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The point a stroke's way is taken towards from point `from` on: kWayLength along it, or
// its end (step -1 walks backwards).
HandPoint way_point(const HandStroke& s, size_t from, int step) {
    double along = 0;
    for (long k = (long)from; k + step >= 0 && k + step < (long)s.size(); k += step) {
        along += length(s[k], s[k + step]);
        if (along >= kWayLength) return s[k + step];
    }
    return step > 0 ? s.back() : s.front();
}

// A median stops half a brush width short of its stroke's end, where a stroke often runs into
// another; a finger draws on to it. Lengthens the end along the stroke's way. (Its start stays:
// a stroke that starts on another starts at it.)
void reach_stroke_end(HandStroke& s) {
    if (s.size() < 2) return;
    const HandPoint b = way_point(s, s.size() - 1, -1);
    const double lb = length(b, s.back());
    if (lb > 0) s.back() = {s.back().x + (s.back().x - b.x) * kEndReach / lb, s.back().y + (s.back().y - b.y) * kEndReach / lb};
}

// A median follows the brush: it starts with the mark of the brush set down and often ends with
// its lift, short bends off the stroke's way that a finger on a pad does not draw. Drops them.
void drop_brush_marks(HandStroke& s) {
    while (s.size() >= 3 && length(s[0], s[1]) < kTickLength &&
           turn(heading(s[0], s[1]), heading(s[1], way_point(s, 1, 1))) > kTickTurn)
        s.erase(s.begin());
    const size_t n = s.size();
    if (n >= 3 && length(s[n - 2], s[n - 1]) < kTickLength) {
        const double t = turn(heading(way_point(s, n - 2, -1), s[n - 2]), heading(s[n - 2], s[n - 1]));
        if (t > kTickTurn && t < kHookTurn) s.pop_back();
    }
}
constexpr double kLevelSlope = 0.3;  // a stroke this near level or plumb for the order variant

bool level(const HandStroke& s) {
    const double dx = s.back().x - s.front().x, dy = s.back().y - s.front().y;
    return std::fabs(dy) <= kLevelSlope * std::fabs(dx) && dx != 0;
}
bool plumb(const HandStroke& s) {
    const double dx = s.back().x - s.front().x, dy = s.back().y - s.front().y;
    return std::fabs(dx) <= kLevelSlope * std::fabs(dy) && dy != 0;
}
bool crosses(const HandStroke& h, const HandStroke& v) {
    const double x = (v.front().x + v.back().x) / 2, y = (h.front().y + h.back().y) / 2;
    return std::min(h.front().x, h.back().x) < x && x < std::max(h.front().x, h.back().x) &&
           std::min(v.front().y, v.back().y) < y && y < std::max(v.front().y, v.back().y);
}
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
    for (HandStroke& stroke : out) {
        drop_brush_marks(stroke);
        reach_stroke_end(stroke);
    }
    return !out.empty();
}

bool hand_character_strokes(const std::string& data_dir, uint16_t code, HandStrokes& out) {
    return hand_symbol_strokes(code, out) || hand_median_strokes(data_dir, code, out);
}

bool hand_character_variants(const std::string& data_dir, uint16_t code, std::vector<HandStrokes>& out) {
    out.clear();
    HandStrokes main;
    if (!hand_character_strokes(data_dir, code, main)) return false;
    out.push_back(main);
    hand_symbol_other_forms(code, out);
    for (size_t k = 0; k + 1 < main.size(); k++)
        if (level(main[k]) && plumb(main[k + 1]) && crosses(main[k], main[k + 1])) {
            HandStrokes swapped = main;
            std::swap(swapped[k], swapped[k + 1]);
            out.push_back(swapped);
            break;
        }
    return true;
}
