// Characters drawn by hand, point by point, as people write them with a finger on a pad: 40
// common hanzi and the ten digits, by two or three writers each. Nothing here comes from the
// pen strokes the dictionary is trained on; these are the writing the recogniser must read.
// The dictionary was tuned on this set (the finger forms of 乙 了 八 were added for writings of
// it that failed; its look-alike pairs are the failures it showed), so its rates are development
// figures: the tests guard against a change that reads it worse, not how unseen writing is read.
//
// A writing is its strokes in order, separated by '|'; a stroke is x y pairs in a 100 x 100
// box (y down), the places the finger passed, in the order it passed them. Writer A writes
// carefully, writer B quickly (straight strokes dead level, corners cut), writer C with habits
// of its own (another stroke order, strokes run together, a flag on the one).
//
// drawn_touches() turns a writing into the reports of a touch panel: a press at the start of
// each stroke, moves at a finger's uneven pace, a release at its end.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <vector>

struct DrawnCharacter {
    const char* text;        // the character (GBK in the system's tests)
    const char* writers[3];  // A, B and C; nullptr where that writer did not write it
};

// Groups of the report: the hanzi first, then the digits.
inline const std::vector<DrawnCharacter>& drawn_characters() {
    static const std::vector<DrawnCharacter> set = {
        {"一", {"8 52 30 50 55 49 80 48 93 50", "12 50 50 50 90 50", "5 55 40 52 70 51 95 47"}},
        {"二", {"25 30 50 29 75 28|8 70 50 69 92 68", "28 32 72 32|10 68 90 68", "30 28 55 30 70 27|12 66 45 67 88 64 92 66"}},
        {"三", {"20 18 50 17 78 16|28 48 50 48 70 47|8 82 50 81 92 80", "22 20 76 20|26 50 72 50|8 82 92 82", nullptr}},
        {"十", {"8 42 50 41 92 40|50 5 50 50 51 95", "10 45 90 45|50 5 50 95", "50 5 49 50 48 95|10 44 50 43 90 40"}},
        {"八", {"40 12 38 40 30 65 15 88|58 12 62 40 72 65 92 88", "42 15 35 50 12 85|56 18 70 55 90 84",
                "45 10 40 45 30 70 10 90|60 15 63 45 75 70 95 90 98 88"}},
        {"丁", {"8 15 50 14 92 13|52 14 52 50 52 88 48 95 40 90", "10 15 90 15|50 15 50 92 42 85",
                "12 18 88 14|50 16 51 60 50 90 44 96 38 92"}},
        {"了", {"15 12 50 11 80 10 62 26 48 38|50 36 52 60 52 88 46 96 38 92", "18 14 82 14 52 40|52 40 52 92 42 86",
                "16 10 78 12 55 35 50 40 52 60 52 90 44 95 36 90"}},
        {"乙", {"18 15 50 14 75 14 48 45 25 70 22 85 35 90 70 90 88 88 90 72", "20 18 78 18 30 68 28 86 60 88 90 86 92 70",
                "15 20 72 16 40 50 20 78 25 90 55 92 85 90 88 78"}},
        {"人", {"52 8 48 35 38 60 22 80 8 92|45 42 60 62 75 80 95 92", "50 5 44 45 26 75 8 92|46 40 65 68 92 90",
                "55 10 50 40 35 70 10 90|48 45 62 66 78 82 96 88"}},
        {"大", {"10 35 50 34 90 33|52 5 50 40 40 65 25 82 10 95|54 42 65 62 80 80 95 93",
                "12 38 88 36|50 6 46 50 28 80 8 94|52 45 70 72 94 92", nullptr}},
        {"天", {"22 15 50 14 78 13|10 45 50 44 90 43|50 14 48 50 38 70 22 85 8 95|52 52 65 70 80 84 95 94",
                "25 18 75 16|10 46 90 45|50 16 46 55 28 82 8 95|52 56 72 78 94 92", nullptr}},
        {"小", {"50 5 51 40 51 75 50 92 42 88|28 35 22 52 12 68|72 35 80 50 90 66", "50 6 50 90 42 84|30 38 14 66|70 36 90 64",
                nullptr}},
        {"山", {"50 8 50 50 50 85|15 35 15 60 16 88 50 87 85 86|85 30 85 60 85 88", "50 6 50 86|16 34 17 88 84 88|84 30 84 90",
                nullptr}},
        {"口", {"15 20 16 50 17 85|16 20 50 19 85 18 84 50 83 85|18 82 50 82 82 82", "18 22 18 84|18 22 82 20 82 84|20 82 80 82",
                nullptr}},
        {"日", {"25 8 25 50 26 92|26 8 50 7 75 7 75 50 74 92|27 48 50 48 72 47|27 89 50 88 72 88",
                "28 8 28 92|28 8 72 8 72 92|30 50 70 50|30 90 70 90", "26 10 27 90|27 9 74 6 75 50 73 92|29 50 71 48|28 88 72 89"}},
        {"中", {"18 30 18 50 19 68|19 30 50 29 82 28 81 50 80 66|20 64 50 64 79 64|50 5 50 50 51 95",
                "20 32 20 66|20 32 80 30 80 66|22 64 78 64|50 6 50 95", nullptr}},
        {"子", {"22 12 50 11 76 10 55 30 48 38|50 36 50 60 50 86 44 94 36 90|8 52 50 50 92 48",
                "24 14 78 12 50 38|50 38 50 90 40 86|8 54 92 50", nullptr}},
        {"手", {"78 8 55 14 30 18|22 36 50 35 78 34|10 58 50 57 90 56|50 16 51 50 51 86 45 95 36 90",
                "75 8 30 18|20 38 80 36|10 60 90 58|50 18 50 88 40 84", nullptr}},
        {"门", {"25 8 30 16 34 24|18 25 18 60 18 95|40 20 60 20 82 20 82 55 82 88 78 94 70 90",
                "24 8 32 22|18 26 18 94|40 20 82 20 82 90 72 86", nullptr}},
        {"工", {"20 15 50 14 80 13|50 15 50 50 50 84|8 86 50 85 92 84", "22 16 78 16|50 16 50 84|10 85 90 85", nullptr}},
        {"土", {"22 40 50 39 78 38|50 8 50 50 50 86|8 88 50 87 92 86", "24 42 76 40|50 8 50 86|8 88 92 88", nullptr}},
        {"下", {"8 12 50 11 92 10|48 12 48 50 49 95|55 38 64 48 72 58", "10 14 90 14|48 14 48 94|54 40 70 56", nullptr}},
        {"上", {"45 8 45 50 45 88|46 46 60 45 78 45|8 90 50 89 92 88", "46 8 46 88|46 48 76 48|8 90 92 90", nullptr}},
        {"王", {"15 12 50 11 85 10|22 48 50 47 78 46|50 12 50 50 50 86|8 88 50 87 92 86",
                "18 14 82 14|24 48 76 48|50 14 50 88|10 88 90 88", nullptr}},
        {"木", {"8 32 50 31 92 30|50 5 50 50 50 95|48 34 38 55 22 72 8 84|53 36 66 54 80 68 94 78",
                "10 34 90 32|50 6 50 96|48 36 26 68 8 82|54 38 72 60 94 76", nullptr}},
        {"月", {"25 8 25 40 24 70 15 95|26 8 50 7 75 7 75 50 75 85 70 94 62 90|27 36 50 36 73 36|27 62 50 62 73 61",
                "26 10 26 60 14 94|26 10 74 8 74 90 64 86|28 38 72 38|28 62 72 62", nullptr}},
        {"水", {"50 5 50 50 50 86 44 95 36 90|12 35 35 34 20 62 8 75|86 22 70 36 58 44|56 40 68 62 82 80 95 92",
                "50 6 50 90 40 84|12 36 34 36 8 74|84 24 58 46|56 42 72 70 94 92", nullptr}},
        {"火", {"25 30 30 42 32 52|78 25 70 38 62 48|50 5 49 40 40 65 24 84 8 95|52 56 66 72 82 86 95 94",
                "24 30 32 50|78 26 62 48|50 6 44 54 26 84 8 96|52 58 74 80 94 92", nullptr}},
        {"心", {"22 35 28 45 30 55|32 28 34 50 38 75 48 88 65 88 80 86 82 70|52 22 56 30 60 38|78 32 86 42 94 52",
                "20 38 28 56|34 30 38 78 50 88 80 88 84 70|52 24 58 38|78 34 92 52", nullptr}},
        {"女", {"45 5 35 35 25 58 50 70 70 80 82 92|68 22 62 50 45 75 20 94|5 48 50 46 95 44",
                "44 6 26 60 60 76 86 92|68 24 50 70 18 94|6 48 94 46", nullptr}},
        {"田", {"12 12 13 50 14 90|13 12 50 11 88 10 87 50 86 90|14 50 50 50 86 49|50 12 50 50 50 88|15 88 50 88 86 88",
                "14 14 14 88|14 14 86 12 86 90|16 50 84 50|50 14 50 88|16 88 86 88", nullptr}},
        {"目", {"25 5 25 50 26 95|26 5 50 4 74 4 74 50 73 95|27 35 50 35 72 35|27 64 50 63 72 63|27 92 50 92 72 92",
                "28 6 28 94|28 6 72 4 72 94|30 34 70 34|30 64 70 64|30 92 70 92", nullptr}},
        {"不", {"8 12 50 11 92 10|55 12 45 32 30 50 12 66|50 38 50 65 50 95|58 45 70 55 82 66",
                "10 14 90 12|54 14 36 44 10 66|50 38 50 96|58 46 84 66", nullptr}},
        {"也", {"15 35 50 30 80 26 80 50 78 62 70 60|48 10 48 50 48 72|22 25 22 60 24 88 40 92 75 92 92 90 94 75",
                "16 38 80 28 78 62 66 58|48 12 48 74|22 26 22 88 40 94 90 92 94 76", nullptr}},
        {"文", {"48 5 52 12 55 20|10 28 50 27 90 26|75 30 65 50 45 72 25 88 8 95|28 30 40 52 60 75 80 88 95 94",
                "48 6 56 20|10 30 90 28|74 32 48 72 8 96|28 32 52 66 94 94", nullptr}},
        {"方", {"50 3 54 10 56 18|8 25 50 24 92 23|36 46 56 45 76 44 75 70 72 88 64 96 56 90|40 26 38 50 30 72 10 94",
                "50 4 56 18|10 26 90 24|36 48 76 46 72 90 60 88|40 28 28 76 8 94", nullptr}},
        {"力", {"15 30 50 29 82 28 82 55 80 80 75 94 62 90|50 5 48 40 40 65 25 84 8 95",
                "16 32 82 30 80 88 66 88|50 6 44 52 26 84 8 96", nullptr}},
        {"我", {"42 8 28 14 12 18|8 38 50 36 92 34|35 14 36 50 36 80 30 90 22 86|8 70 25 62 45 52|"
                "50 5 55 40 66 70 82 90 90 80|85 42 72 58 55 72|72 10 78 16 82 22",
                "40 8 12 18|8 40 92 36|34 16 36 88 24 84|8 72 46 52|50 6 58 50 90 92 94 78|84 44 54 74|72 12 82 24", nullptr}},
        {"你", {"28 5 22 20 8 40|20 28 20 60 20 95|52 6 48 18 40 32|44 24 70 23 90 22 84 38|66 36 66 70 66 90 60 94 54 88|"
                "50 55 45 66 38 76|80 54 86 64 92 74",
                "28 6 6 42|20 30 20 96|52 8 38 34|44 26 90 22 82 40|66 38 66 92 56 86|50 56 36 78|80 56 94 74", nullptr}},
        {"好", {"25 8 18 35 12 55 30 64 45 76|36 24 32 48 22 72 8 88|5 45 25 44 45 42|55 14 70 13 88 12 75 28 70 34|"
                "72 32 72 60 72 86 66 94 58 90|52 52 72 50 95 48",
                "24 8 12 56 44 76|36 26 24 70 6 88|6 46 44 42|56 16 88 14 72 34|72 34 72 90 60 86|52 54 96 50", nullptr}},
        {"的", {"28 5 25 12 22 18|12 20 12 50 13 88|12 20 26 20 40 20 40 50 40 88|13 52 26 52 39 52|13 86 26 86 39 86|"
                "62 5 58 18 50 34|56 22 75 22 92 22 91 50 90 75 84 95 74 88|62 48 67 55 72 62",
                "28 6 22 18|12 20 12 88|12 20 40 20 40 88|14 52 38 52|14 86 38 86|62 6 50 34|56 24 92 22 88 94 74 86|62 50 74 64",
                nullptr}},
        {"０", {"50 5 32 10 20 28 15 50 20 75 32 92 50 96 68 92 80 75 85 50 80 25 68 10 52 5 48 8",
                "52 6 30 14 18 45 22 80 45 96 70 90 84 60 80 25 60 8 46 10", nullptr}},
        {"１", {"48 5 49 50 50 95", "40 15 52 5 52 50 51 95", "55 5 50 95"}},
        {"２", {"20 25 30 10 50 5 70 10 78 28 70 48 45 70 20 92 50 92 82 92", "22 22 40 6 66 8 76 28 60 55 18 94 85 92",
                nullptr}},
        {"３", {"20 15 40 5 62 6 75 18 70 35 50 45 70 52 80 70 72 88 50 96 25 88",
                "22 12 50 4 74 16 66 38 46 46 76 58 78 84 50 96 20 86", nullptr}},
        {"４", {"60 5 40 35 15 65 50 65 88 65|65 35 65 65 65 95", "58 6 14 66 90 64|66 30 66 96", nullptr}},
        {"５", {"30 8 28 30 26 45 45 40 65 45 78 62 75 82 55 95 30 90|30 8 55 8 78 8",
                "28 8 26 46 50 40 76 56 74 86 48 96 24 88|28 8 78 6", nullptr}},
        {"６", {"68 5 48 18 30 40 22 65 28 85 48 96 68 90 76 70 66 55 48 52 30 62 24 72",
                "66 6 36 32 22 68 32 92 58 96 76 76 66 54 40 54 24 70", nullptr}},
        {"７", {"15 8 50 8 85 8 65 40 50 65 40 95", "16 10 84 8 40 96", nullptr}},
        {"８", {"70 18 55 5 35 8 25 22 35 40 50 50 70 62 75 80 62 95 40 95 25 80 32 62 50 50 65 38 74 22 70 15",
                "68 16 50 4 28 14 32 36 70 62 72 88 48 96 26 84 34 60 66 36 70 18", nullptr}},
        {"９", {"75 25 65 8 45 5 28 15 25 35 38 48 58 48 75 35 76 25 76 50 74 95",
                "74 22 56 6 30 14 26 38 48 50 74 30 74 60 72 96", nullptr}},
    };
    return set;
}

// The character's code as the recogniser returns it: lead byte low.
inline uint16_t drawn_code(const DrawnCharacter& c) {
    return (uint16_t)((unsigned char)c.text[0] | (unsigned char)c.text[1] << 8);
}
inline bool drawn_is_digit(const DrawnCharacter& c) { return drawn_code(c) >> 8 >= 0xB0 && (drawn_code(c) & 0xFF) == 0xA3; }

using DrawnStroke = std::vector<std::pair<double, double>>;
inline std::vector<DrawnStroke> drawn_strokes(const char* writing) {
    std::vector<DrawnStroke> out(1);
    const char* p = writing;
    while (*p != '\0') {
        if (*p == '|') {
            out.emplace_back();
            p++;
            continue;
        }
        char* end = nullptr;
        const double x = strtod(p, &end);
        if (end == p) {
            p++;
            continue;
        }
        const double y = strtod(end, &end);
        out.back().push_back({x, y});
        p = end;
    }
    return out;
}

// A touch report: where the finger is, and whether it is the press, a move or the release.
struct DrawnTouch {
    enum Kind { kPress, kMove, kRelease } kind;
    int x, y;
};

// Where a writing lands on a pad: the 100 x 100 box's top-left corner and its size in pixels.
struct DrawnPlace {
    int left, top, size;
};

// The reports of a finger writing a character at place: along each stroke a report every 5 to
// 12 pixels (the pace changes as a finger's does), the corners passed as they come.
inline std::vector<DrawnTouch> drawn_touches(const char* writing, DrawnPlace at) {
    static const double kPace[] = {7, 11, 6, 9, 12, 5, 8, 10};
    std::vector<DrawnTouch> out;
    int step = 0;
    for (const DrawnStroke& s : drawn_strokes(writing)) {
        if (s.empty()) continue;
        auto px = [&](std::pair<double, double> p) {
            return std::pair<int, int>{(int)std::lround(at.left + p.first * at.size / 100.0),
                                       (int)std::lround(at.top + p.second * at.size / 100.0)};
        };
        auto [x0, y0] = px(s[0]);
        out.push_back({DrawnTouch::kPress, x0, y0});
        double want = kPace[step++ % 8];
        for (size_t k = 1; k < s.size(); k++) {
            auto [ax, ay] = px(s[k - 1]);
            auto [bx, by] = px(s[k]);
            const double len = std::hypot(bx - ax, by - ay);
            double at_len = 0;
            while (len - at_len > want) {
                at_len += want;
                out.push_back({DrawnTouch::kMove, (int)std::lround(ax + (bx - ax) * at_len / len),
                               (int)std::lround(ay + (by - ay) * at_len / len)});
                want = kPace[step++ % 8];
            }
            want -= len - at_len;
            out.push_back({DrawnTouch::kMove, bx, by});
        }
        auto [x1, y1] = px(s.back());
        out.push_back({DrawnTouch::kRelease, x1, y1});
    }
    return out;
}

// The point list of the touches as a pad that keeps every pressed report writes it.
inline std::vector<int16_t> drawn_point_list(const std::vector<DrawnTouch>& touches) {
    std::vector<int16_t> out;
    for (const DrawnTouch& t : touches) {
        if (t.kind == DrawnTouch::kRelease) {
            out.push_back(-1);
            out.push_back(0);
            continue;
        }
        out.push_back((int16_t)t.x);
        out.push_back((int16_t)t.y);
    }
    out.push_back(-1);
    out.push_back(-1);
    return out;
}

// Where writer w puts a character on a pad (left, top, right, bottom): a writer of their own
// size and place, inside the pad's margin.
inline DrawnPlace drawn_place(int l, int t, int r, int b, int w) {
    static const double kShare[3] = {0.72, 0.84, 0.64};   // of the pad's shorter side
    static const double kAcross[3] = {0.5, 0.35, 0.62};   // where the box's middle lies
    const int side = (r - l < b - t ? r - l : b - t) - 12;
    const int size = (int)(side * kShare[w]);
    const int left = l + (int)((r - l) * kAcross[w]) - size / 2;
    const int top = t + (b - t - size) / 2 + (w == 1 ? -(b - t - size) / 4 : w == 2 ? (b - t - size) / 4 : 0);
    return {left, top, size};
}

// A GBK code (lead byte low) as UTF-8, for messages a person reads.
inline std::string drawn_utf8(uint16_t code) {
    char in[2] = {(char)(code & 0xFF), (char)(code >> 8)}, out[8] = {};
    char *i = in, *o = out;
    size_t il = 2, ol = sizeof out - 1;
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == (iconv_t)-1) return "?";
    iconv(cd, &i, &il, &o, &ol);
    iconv_close(cd);
    return out;
}

// First and shown rates of the set, hanzi and digits apart, through recognise(writing, writer),
// which returns the candidates best first; with the writings that did not come first.
struct DrawnRates {
    int n[2] = {}, first[2] = {}, shown[2] = {};
    std::string misses;
    double first_share(int g) const { return n[g] != 0 ? (double)first[g] / n[g] : 0; }
    double shown_share(int g) const { return n[g] != 0 ? (double)shown[g] / n[g] : 0; }
};
template <typename Recognise>
DrawnRates drawn_rates(Recognise recognise, int shown) {
    DrawnRates r;
    for (const DrawnCharacter& c : drawn_characters())
        for (int w = 0; w < 3; w++) {
            if (c.writers[w] == nullptr) continue;
            const std::vector<uint16_t> got = recognise(c.writers[w], w);
            int rank = -1;
            for (size_t k = 0; k < got.size() && rank < 0; k++)
                if (got[k] == drawn_code(c)) rank = (int)k;
            const int g = drawn_is_digit(c) ? 1 : 0;
            r.n[g]++;
            r.first[g] += rank == 0;
            r.shown[g] += rank >= 0 && rank < shown;
            if (rank != 0) {
                r.misses += drawn_utf8(drawn_code(c)) + (char)('A' + w) + ":";
                for (uint16_t code : got) r.misses += drawn_utf8(code);
                r.misses += " ";
            }
        }
    return r;
}

// The one- and two-stroke characters that must come first whoever writes them.
inline bool drawn_must_come_first(const DrawnCharacter& c) {
    for (const char* s : {"一", "二", "十", "人", "八", "丁", "了", "乙"})
        if (std::string(s) == c.text) return true;
    return false;
}

// The rates of the set through recognise (as drawn_rates), printed as where's, and held to at
// least 90% first and 98% among the `shown` candidates, hanzi and digits each.
template <typename Recognise>
void drawn_expect_rates(Recognise recognise, int shown, const char* where) {
    const DrawnRates r = drawn_rates(recognise, shown);
    printf("%s: hanzi first %.1f%% among %d %.1f%% (%d), digits first %.1f%% among %d %.1f%% (%d)\n", where,
           100 * r.first_share(0), shown, 100 * r.shown_share(0), r.n[0], 100 * r.first_share(1), shown,
           100 * r.shown_share(1), r.n[1]);
    for (int g = 0; g < 2; g++) {
        EXPECT_GE(r.first_share(g), 0.90) << where << (g ? " digits" : " hanzi") << "; not first: " << r.misses;
        EXPECT_GE(r.shown_share(g), 0.98) << where << (g ? " digits" : " hanzi");
    }
}

// Each writing of the one- and two-stroke characters through recognise comes first.
template <typename Recognise>
void drawn_expect_simple_first(Recognise recognise) {
    for (const DrawnCharacter& c : drawn_characters()) {
        if (!drawn_must_come_first(c)) continue;
        for (int w = 0; w < 3; w++)
            if (c.writers[w] != nullptr) {
                const std::vector<uint16_t> got = recognise(c.writers[w], w);
                const size_t at = (size_t)(std::find(got.begin(), got.end(), drawn_code(c)) - got.begin());
                EXPECT_EQ(at, 0u) << drawn_utf8(drawn_code(c)) << " by writer " << (char)('A' + w) << " came "
                                  << (at < got.size() ? std::to_string(at + 1) : std::string("nowhere"));
            }
    }
}
