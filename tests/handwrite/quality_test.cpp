// How well the machine's dictionary recognises synthesised writing: undistorted writing of 300
// classes over all groups, held-out writing (another seed, stronger distortions), and a contact
// sheet of 40 held-out characters for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "handwrite/HSEngine.h"
#include "handwrite/HSRecog.h"
#include "handwrite/handwrite_data.h"
#include "platform/display/plat_png.h"
#include "tools/handwrite/hand_synth.h"

namespace {
constexpr int kCallerFlags = 4583;
constexpr uint64_t kHeldOutSeed = 0x484F4C44;
constexpr double kHeldOutStrength = 1.5;
constexpr int kGroupFirst[8] = {0, 10, 36, 62, 93, 3848, 6856, 9513};  // group starts in group order

struct Sample {
    int cls, group;
    uint16_t code;
    HandStrokes strokes;
};

class HandQuality : public ::testing::Test {
protected:
    std::vector<int> listed;  // class indices in group order, as the pattern set lists them
    void SetUp() override {
        ASSERT_EQ(HSStartCharRecogEngine(g_hand_lib_buffer, 1), 1);
        const uint8_t* groups = pRecogPATTERN->templates + HS_PAT_GROUPS;
        for (int i = 0; i < 9513; i++) listed.push_back(hs_read16(groups + 35 * (size_t)i));
    }
    void TearDown() override { HSEndCharRecogEngine(); }

    // Every step-th class of each group from `first` on, with its strokes.
    std::vector<Sample> pick(const int step[7]) {
        std::vector<Sample> out;
        for (int g = 0; g < 7; g++)
            for (int i = kGroupFirst[g]; i < kGroupFirst[g + 1]; i += step[g]) {
                Sample s{listed[i], g, HSIndexTransformCode((uint16_t)listed[i]), {}};
                if (!hand_character_strokes(KVOD_HANZI_WRITER_DATA, s.code, s.strokes)) {
                    ADD_FAILURE() << "no strokes for " << std::hex << s.code << " in " << KVOD_HANZI_WRITER_DATA
                                  << " (scripts/setup-deps fetches them)";
                    return {};
                }
                out.push_back(std::move(s));
            }
        return out;
    }
    // Rank of the sample's code among the candidates of its writing, -1 when absent.
    static int rank(const Sample& s, std::vector<int16_t> writing) {
        uint16_t codes[11];
        int32_t scores[11];
        const int n = HSCharRecognize(writing.data(), codes, scores, kCallerFlags | (s.group == 3 ? 0x8 : 0));
        for (int k = 0; k < n; k++)
            if (codes[k] == s.code) return k;
        return -1;
    }
    static std::vector<int16_t> held_out(const Sample& s) {
        return hand_write(s.strokes, {kHeldOutStrength, hand_seed(kHeldOutSeed, s.cls, 1)});
    }
};

// What a sample is counted as: digits and hanzi, Latin letters, or punctuation (which the pads
// never search; the rates take it with its group bit, as a caller that asks for it does).
enum Kind { kDigitsAndHanzi, kLetters, kPunctuation, kKinds };
Kind kind_of(const Sample& s) { return s.group == 0 || s.group >= 4 ? kDigitsAndHanzi : s.group == 3 ? kPunctuation : kLetters; }
const char* const kKindNames[kKinds] = {"digits and hanzi", "letters", "punctuation"};

struct Tally {
    int top1[kKinds] = {}, top10[kKinds] = {}, count[kKinds] = {};
    void add(Kind k, int rank) {
        top1[k] += rank == 0;
        top10[k] += rank >= 0 && rank < 10;
        count[k]++;
    }
    double percent(const int* hits, Kind k) const { return 100.0 * hits[k] / count[k]; }
};

TEST_F(HandQuality, UndistortedWritingComesBackInTheFirstTen) {
    const int step[7] = {1, 1, 1, 1, 47, 43, 47};
    const std::vector<Sample> samples = pick(step);
    ASSERT_EQ(samples.size(), 300u);
    Tally t;
    for (const Sample& s : samples) {
        const int r = rank(s, hand_write(s.strokes, {0.0, 0}));
        EXPECT_TRUE(r >= 0 && r < 10) << std::hex << s.code << std::dec << " at " << r;
        t.add(kind_of(s), r);
    }
    RecordProperty("top1_percent", 100 * (t.top1[0] + t.top1[1] + t.top1[2]) / (int)samples.size());
    // A letter may yield first place to a digit or a more common hanzi it looks like (Ｏ to ０, Ｉ
    // to 工, ｚ to 乙), as the prior ranks them, or to its other case (Ｖ and ｖ are one shape).
    const double floor[kKinds] = {97.0, 80.0, 93.5};
    for (int k = 0; k < kKinds; k++)
        EXPECT_GE(t.percent(t.top1, (Kind)k), floor[k]) << "top-1 of " << t.count[k] << " " << kKindNames[k];
}

// The docs quote the builder's rates over all 9513 classes; this guards a spread of about 700.
TEST_F(HandQuality, HeldOutWritingRates) {
    const int step[7] = {1, 1, 1, 1, 19, 15, 13};
    const std::vector<Sample> samples = pick(step);
    ASSERT_GT(samples.size(), 600u);
    Tally t;
    for (const Sample& s : samples) t.add(kind_of(s), rank(s, held_out(s)));
    int top1 = 0, top10 = 0;
    for (int k = 0; k < kKinds; k++) {
        top1 += t.top1[k];
        top10 += t.top10[k];
        printf("held-out %s (%d): top-1 %.1f%%, top-10 %.1f%%\n", kKindNames[k], t.count[k], t.percent(t.top1, (Kind)k),
               t.percent(t.top10, (Kind)k));
    }
    const double n = (double)samples.size();
    printf("held-out writing of %zu classes: top-1 %.1f%%, top-10 %.1f%%\n", samples.size(), 100 * top1 / n,
           100 * top10 / n);
    EXPECT_GE(100 * top10 / n, 88.0);
    EXPECT_GE(100 * top1 / n, 78.0);
    struct Floor {
        Kind kind;
        double top1, top10;
    };
    const Floor floors[] = {{kDigitsAndHanzi, 88.0, 96.0}, {kLetters, 42.0, 75.0}, {kPunctuation, 77.4, 96.0}};
    for (const Floor& f : floors) {
        EXPECT_GE(t.percent(t.top1, f.kind), f.top1) << kKindNames[f.kind];
        EXPECT_GE(t.percent(t.top10, f.kind), f.top10) << kKindNames[f.kind];
    }
}

// 40 held-out characters, each framed green when it came first, yellow in the first ten, red
// otherwise; stroke starts in red.
TEST_F(HandQuality, ContactSheet) {
    const int step[7] = {3, 9, 9, 11, 350, 350, 350};
    std::vector<Sample> samples = pick(step);
    ASSERT_GE(samples.size(), 40u);
    samples.resize(40);
    constexpr int kCell = 160, kCols = 8, W = kCell * kCols, H = kCell * 5;
    std::vector<uint32_t> px((size_t)W * H, 0xFFFFFFFFu);
    auto dot = [&](int x, int y, uint32_t c, int r) {
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++)
                if (x + dx >= 0 && x + dx < W && y + dy >= 0 && y + dy < H) px[(size_t)(y + dy) * W + x + dx] = c;
    };
    for (size_t i = 0; i < samples.size(); i++) {
        const int x0 = (int)(i % kCols) * kCell, y0 = (int)(i / kCols) * kCell;
        const std::vector<int16_t> w = held_out(samples[i]);
        const int r = rank(samples[i], w);
        const uint32_t frame = r == 0 ? 0xFF20A040u : r > 0 && r < 10 ? 0xFFE0B000u : 0xFFD02020u;
        for (int k = 0; k < kCell; k++) {
            dot(x0 + k, y0 + 1, frame, 1);
            dot(x0 + k, y0 + kCell - 2, frame, 1);
            dot(x0 + 1, y0 + k, frame, 1);
            dot(x0 + kCell - 2, y0 + k, frame, 1);
        }
        // The writing fitted into the cell.
        int lo_x = 1 << 15, hi_x = 0, lo_y = 1 << 15, hi_y = 0;
        for (size_t k = 0; k + 1 < w.size(); k += 2)
            if (w[k] != -1)
                lo_x = std::min(lo_x, (int)w[k]), hi_x = std::max(hi_x, (int)w[k]), lo_y = std::min(lo_y, (int)w[k + 1]),
                hi_y = std::max(hi_y, (int)w[k + 1]);
        const int span = std::max({hi_x - lo_x, hi_y - lo_y, 1});
        auto at = [&](int16_t x, int16_t y) {
            return std::pair<int, int>{x0 + kCell / 2 + (2 * x - lo_x - hi_x) * 120 / (2 * span),
                                       y0 + kCell / 2 + (2 * y - lo_y - hi_y) * 120 / (2 * span)};
        };
        bool first = true;
        for (size_t k = 0; k + 1 < w.size() && w[k + 1] != -1; k += 2) {
            if (w[k] == -1) {
                first = true;
                continue;
            }
            auto [x, y] = at(w[k], w[k + 1]);
            if (!first && w[k - 2] != -1) {
                auto [px0, py0] = at(w[k - 2], w[k - 1]);
                const int steps = std::max(std::abs(x - px0), std::abs(y - py0)) + 1;
                for (int t = 0; t <= steps; t++) dot(px0 + (x - px0) * t / steps, py0 + (y - py0) * t / steps, 0xFF202020u, 1);
            }
            if (first) dot(x, y, 0xFFE02020u, 2);
            first = false;
        }
    }
    const char* dir = getenv("KVOD_SNAPSHOT_DIR");
    const std::string path = std::string(dir != nullptr ? dir : ".") + "/handwrite_contact_sheet.png";
    EXPECT_EQ(plat_png_write(path.c_str(), px.data(), W, H), 0) << path;
}
}  // namespace
