// The recogniser's interface and pipeline on small dictionary images of the machine's layout.
#include <gtest/gtest.h>

#include <cstring>

#include "handwrite/HSEngine.h"
#include "handwrite/HSRecog.h"
#include "hand_lists.h"
#include "small_dictionary.h"

namespace {
// Checks the recogniser end to end and stage by stage against tiny SmallDictionary images whose
// prototypes lie at chosen distances. The fixture keeps the image, start() hands it to the engine
// and TearDown() ends the engine after each test. recognise() takes a point list all the way to
// codes, while other tests call the pattern or structure stage directly on a list they have
// normalised themselves. Two tests also read g_pFeature, the global buffer the pattern stage
// leaves its features in.
constexpr int kCallerFlags = 4583;

class HandEngine : public ::testing::Test {
protected:
    // A member rather than a local of start(), so that the bytes handed to the engine stay in
    // place until TearDown() has ended it.
    std::vector<uint8_t> image;
    void start(const SmallDictionary& d) {
        image = d.image();
        // A failed ASSERT leaves only this helper; the calling test would carry on with an engine
        // that is not started.
        ASSERT_EQ(HSStartCharRecogEngine(image.data(), 1), 1);
    }
    void TearDown() override { HSEndCharRecogEngine(); }
    // The codes of a recognition, or {-1} when it wrote nothing.
    static std::vector<int> recognise(std::vector<int16_t> list, int flags = kCallerFlags) {
        uint16_t codes[11];
        int32_t scores[11];
        // The filler separates two kinds of empty result: a call that wrote nothing leaves 0xEEEE
        // and gives {-1}, while a search without candidates writes the closing 0 and gives {}.
        std::fill(codes, codes + 11, 0xEEEE);
        const int n = HSCharRecognize(list.data(), codes, scores, flags);
        if (n == 0 && codes[0] == 0xEEEE) return {-1};
        // Ten codes at most and a closing 0, hence the 11 slots.
        EXPECT_EQ(codes[n], 0);
        for (int k = 1; k < n; k++) EXPECT_GE(scores[k - 1], scores[k]);
        return std::vector<int>(codes, codes + n);
    }
};

const std::vector<int16_t> kStroke = hand_list({hand_line(100, 100, 300, 100)});

TEST_F(HandEngine, StartTypeRecogniseAndEnd) {
    SmallDictionary d;
    d.prototype(0, 3, 1).prototype(4, 2000, 2);
    image = d.image();
    // Type 2 is refused. Here it must leave the engine stopped; further down the same refusal must
    // leave a running engine running.
    EXPECT_EQ(HSStartCharRecogEngine(image.data(), 2), 0);
    EXPECT_EQ(recognise(kStroke), std::vector<int>{-1}) << "never started";
    ASSERT_EQ(HSStartCharRecogEngine(image.data(), 1), 1);
    EXPECT_EQ(HSStartCharRecogEngine(image.data(), 2), 0);
    // 0x21 searches groups 0 and 4 alone. Without 0x40 no seeded classes join, so just the two
    // prototypes come back, each as class index plus one.
    EXPECT_EQ(recognise(kStroke, 0x21), (std::vector<int>{4, 2001})) << "still started";
    EXPECT_EQ(HSEndCharRecogEngine(), 1);
    EXPECT_EQ(recognise(kStroke), std::vector<int>{-1});
    // Ending twice still returns 1, which the fixture relies on when a test has already ended the
    // engine before TearDown().
    EXPECT_EQ(HSEndCharRecogEngine(), 1);
    uint16_t codes[11];
    int32_t scores[11];
    ASSERT_EQ(HSStartCharRecogEngine(image.data(), 1), 1);
    EXPECT_EQ(HSCharRecognize(nullptr, codes, scores, kCallerFlags), 0);
    EXPECT_EQ(HSCharRecognize(const_cast<int16_t*>(kStroke.data()), nullptr, scores, kCallerFlags), 0);
}

TEST_F(HandEngine, GroupFlagsChooseWhatIsSearched) {
    SmallDictionary d;
    const int classes[7] = {203, 1000, 1100, 10, 1500, 5000, 9000};
    // The third argument grows with the group, so the expected codes stand in group order.
    for (int g = 0; g < 7; g++) d.prototype(g, classes[g], g + 1);
    start(d);
    struct Case {
        int flags;
        std::vector<int> codes;
    };
    // 4583 is 0x11E7, which lacks 0x8, so class 10 of group 3 is missing until 0x8 is asked for.
    // With 0x40 set, the six prototypes found leave four of the ten places, and the seeded classes
    // 7232 to 7235 fill them. The bits 0x1000, 0x100 and 0x10 select no group.
    for (const Case& c : {Case{kCallerFlags, {204, 1001, 1101, 1501, 5001, 9001, 7233, 7234, 7235, 7236}},
                          Case{kCallerFlags & ~0x40, {204, 1001, 1101, 1501, 9001}},
                          Case{kCallerFlags & ~0x20 & ~0x40, {204, 1001, 1101, 9001}}, Case{0x8, {11}},
                          Case{0x1000 | 0x100 | 0x10, {}}, Case{0, {}}})
        EXPECT_EQ(recognise(kStroke, c.flags), c.codes) << c.flags;
}

TEST_F(HandEngine, SeededClassesOpenTheLevelTwoList) {
    struct Case {
        const char* what;
        int measured;  // a seeded class with a prototype at distance 0, or -1
        int want[8], at[8];
    };
    const Case cases[] = {
        {"nothing within 2000", -1, {7232, 7233, 7234, 7235, 7231, 7230, 7229, 7225},
         {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007}},
        {"a seeded class measured nearer moves up", 7234, {7234, 7232, 7233, 7235, 7231, 7230, 7229, 7225},
         {0, 2000, 2001, 2003, 2004, 2005, 2006, 2007}},
    };
    for (const Case& c : cases) {
        SmallDictionary d;
        // 2048 lies just beyond the last seed's 2007, so these classes can only follow the eight
        // seeds. There are 200 of them, more than enough to fill the list of 100.
        for (int cls = 6000; cls < 6200; cls++) d.prototype(5, cls, 8);  // 2048 from every writing
        d.prototype(4, 1500, 0);                                       // level 1: not searched
        // Measuring 7234 at 0 must replace its seeded entry at 2002, not add a second one; the
        // other seeds keep their distances, which leaves the gap between 2001 and 2003.
        if (c.measured >= 0) d.prototype(5, c.measured, 0);
        start(d);
        uint16_t idx[102];
        int32_t dist[101];
        std::vector<int16_t> list = kStroke;
        HSNonLinearNormalization_DotDensity(list.data(), 64, 64, 2, 2, 2);
        ASSERT_EQ(HSPATTERNRecog(pRecogPATTERN, list.data(), idx, dist, 100, 0x40), 100) << c.what;
        for (int k = 0; k < 8; k++) {
            EXPECT_EQ(idx[k], c.want[k]) << c.what << " " << k;
            EXPECT_EQ(dist[k], c.at[k]) << c.what << " " << k;
        }
        // All the unseeded classes tie at 2048, so the first one in the dictionary stays in front.
        EXPECT_EQ(idx[8], 6000) << c.what;
        EXPECT_EQ(dist[8], 2048) << c.what;
        for (int v = 0; v < 32; v++) EXPECT_EQ(reinterpret_cast<int32_t*>(g_pFeature)[v], 383);
        // Ends the engine before the next case's start() replaces the image it was given.
        HSEndCharRecogEngine();
    }
}

TEST_F(HandEngine, TemplatesWithinTenPointsAreMatched) {
    // One straight stroke: one segment, two points. Templates of those two points, of them
    // six times over (ten more), seven times (twelve more) and of no points at all.
    std::vector<int16_t> list = kStroke;
    HSNonLinearNormalization_DotDensity(list.data(), 64, 64, 2, 2, 2);
    std::vector<int16_t> copy = list;
    int32_t seg[4 * HS_MAX_SEGMENTS];
    ASSERT_EQ(HSSTRUCTComputeFeature(copy.data(), seg), 1);
    // A segment is four numbers, the x and y of its two ends, so the one segment yields the points
    // a and b.
    const std::array<uint8_t, 2> a{(uint8_t)seg[0], (uint8_t)seg[1]}, b{(uint8_t)seg[2], (uint8_t)seg[3]};
    std::vector<std::array<uint8_t, 2>> twelve;
    for (int k = 0; k < 6; k++) twelve.insert(twelve.end(), {a, b});
    std::vector<std::array<uint8_t, 2>> fourteen = twelve;
    fourteen.insert(fourteen.end(), {a, b});
    SmallDictionary d;
    // The writing has two points: 12 is ten more and still matched, 14 is twelve more and skipped.
    // Class 102 has no points and 104 no template, so two of the five candidates remain.
    d.segments(100, twelve).segments(101, fourteen).segments(102, {}).segments(103, {a, b});
    start(d);
    const uint16_t candidates[] = {100, 101, 102, 103, 104, HS_LIST_END};
    uint16_t idx[102];
    int32_t dist[101];
    ASSERT_EQ(HSSTRUCTRecog(pRecogSTRUCT, list.data(), idx, dist, 100, candidates, kCallerFlags), 2);
    EXPECT_EQ(idx[0], 103);
    // 1000 is the distance of identical point sets, the smallest expected here.
    EXPECT_EQ(dist[0], 1000);
    EXPECT_EQ(idx[1], 100);
}

// The working copy keeps at most 1024 elements: a longer list is cut to its first 1022 points
// and closed, and the caller's list is read no further.
TEST_F(HandEngine, LongListsAreCutToTheWorkingCopy) {
    SmallDictionary d;
    d.prototype(0, 203, 0);
    start(d);
    struct Case {
        const char* what;
        int elements;  // of the caller's list, its end included (none: unterminated)
        bool ended;
        int kept;      // pen positions in the working copy
    };
    for (const Case& c : {Case{"1024 elements", 1024, true, 1022}, Case{"1025 elements", 1025, true, 1022},
                          Case{"1024 and no end", 1024, false, 1022}, Case{"1023 elements", 1023, true, 1021}}) {
        // Pen positions along a diagonal, the 1023rd far out so that it shows when it is kept.
        std::vector<int16_t> list;
        // An ended list spends two elements on the stroke close and the end, so 1024 elements
        // carry 1022 points. The unterminated one is points throughout, and looking for its end
        // would run past the vector.
        const int points = c.ended ? c.elements - 2 : c.elements;
        for (int k = 0; k < points; k++) {
            list.push_back((int16_t)(k == 1022 ? 5000 : k));
            list.push_back((int16_t)(k == 1022 ? 5000 : k / 2));
        }
        if (c.ended) list.insert(list.end(), {-1, 0, -1, -1});
        ASSERT_EQ(list.size(), (size_t)c.elements * 2) << c.what;
        uint16_t codes[11];
        int32_t scores[11];
        // Flag 1 searches group 0 alone, which holds the single prototype.
        ASSERT_EQ(HSCharRecognize(list.data(), codes, scores, 1), 1) << c.what;

        uint16_t seen[HS_RAW_FEATURES];
        // The raw features follow 32 values of four bytes each, so they start 128 bytes in.
        memcpy(seen, g_pFeature + 32 * 4, sizeof seen);

        // Builds the cut list by hand and takes it through the same normalisation; equal raw
        // features show that the engine kept exactly these points.
        std::vector<int16_t> expect(list.begin(), list.begin() + 2 * c.kept);
        expect.insert(expect.end(), {-1, 0, -1, -1});
        HSNonLinearNormalization_DotDensity(expect.data(), 64, 64, 2, 2, 2);
        uint16_t raw[HS_RAW_FEATURES];
        HSPATTERNComputeFeature(expect.data(), raw);
        EXPECT_EQ(memcmp(seen, raw, sizeof raw), 0) << c.what;
    }
}

TEST(HandEngineLength, StrokeBufferLength) {
    const std::vector<int16_t> list = hand_list({{{1, 2}, {3, 4}}, {{5, 6}}});
    // The length counts single int16 values with the markers included: three points, two stroke
    // closes and the end make six pairs, so 12.
    EXPECT_EQ(HSGetStrokeBufferLength(list.data()), 12);
    const int16_t odd_end[] = {7, 8, 9, -1};
    // A y of -1 ends the list whatever its x is, so (9, -1) counts as the end.
    EXPECT_EQ(HSGetStrokeBufferLength(odd_end), 4);
}
}  // namespace
