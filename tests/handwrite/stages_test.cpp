// The recogniser's stages alone: geometry, normalisation, structure and pattern features.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "handwrite/HSRecog.h"
#include "hand_lists.h"

namespace {
struct Dire {
    int x2, y2, degrees;
};

TEST(HandGeometry, LineDirectionsAndDistance) {
    for (const Dire& d : {Dire{5, 0, 0}, Dire{-5, 0, 180}, Dire{0, 5, 90}, Dire{0, -5, 270}, Dire{5, 5, 45},
                          Dire{-5, 5, 135}, Dire{-5, -5, 225}, Dire{5, -5, 315}})
        EXPECT_EQ(HSLineDire(0, 0, d.x2, d.y2), d.degrees) << d.x2 << "," << d.y2;
    EXPECT_EQ(HSArctg100(75), 38);
    EXPECT_EQ(HSArctg100(150), 45);
    EXPECT_EQ(g_iSecant[38], 12690);
    EXPECT_EQ(HSGetDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(HSGetDistance(2, 9, 2, 1), 8);
    EXPECT_EQ(HSGetDistance(0, 0, 10, 10), 14);
}

TEST(HandGeometry, DistanceTables) {
    EXPECT_EQ(g_iSqrt[0], 1000);
    EXPECT_EQ(g_iSqrt[3 * 64 + 4], 5099);  // 1000 * sqrt(26)
    EXPECT_EQ(g_iSqrt[4095], 89101);
    EXPECT_EQ(g_iSquare[0], 65025);
    EXPECT_EQ(g_iSquare[255], 0);
    EXPECT_EQ(g_iSquare[510], 65025);
}

// Runs the machine's normalisation on a copy of the list.
HandPts normalised(std::vector<int16_t> list) {
    HSNonLinearNormalization_DotDensity(list.data(), 64, 64, 2, 2, 2);
    return hand_elements(list.data());
}

TEST(HandNormal, TapsRepeatsAndEmptyLists) {
    EXPECT_EQ(normalised(hand_list({{{300, 200}}})), (HandPts{{10, 10}, {-1, 0}, {-1, -1}}));
    EXPECT_EQ(normalised(hand_list({{{300, 200}, {300, 200}}})), (HandPts{{10, 10}, {-1, 0}, {-1, -1}}));
    EXPECT_EQ(normalised(hand_list({})), (HandPts{{-1, -1}}));
    EXPECT_EQ(normalised({-1, 0, -1, 0, -1, -1}), (HandPts{{-1, -1}}));
}

// Extent of the pen positions of a list: min x, max x, min y, max y.
std::array<int, 4> extent(const HandPts& list) {
    std::array<int, 4> e{64, -1, 64, -1};
    for (auto [x, y] : list)
        if (x >= 0) e = {std::min(e[0], x), std::max(e[1], x), std::min(e[2], y), std::max(e[3], y)};
    return e;
}

TEST(HandNormal, SquareCharactersSpanTheGridThinOnesDoNot) {
    const auto square = extent(normalised(hand_list({hand_line(100, 100, 300, 100), hand_line(300, 100, 300, 300)})));
    EXPECT_EQ(square[0], 0);
    EXPECT_EQ(square[1], 63);
    EXPECT_EQ(square[2], 0);
    // A bar three times as high as wide keeps to the middle columns.
    const auto thin = extent(normalised(hand_list({hand_line(200, 100, 200, 400), hand_line(180, 400, 280, 400)})));
    EXPECT_GT(thin[0], 0);
    EXPECT_LT(thin[1], 63);
    EXPECT_EQ(thin[2], 0);
}

// A scribble of full-width moves along one row puts more mass on that row than 32 bits hold:
// the cells saturate and every point still lands on the grid.
TEST(HandNormal, FranticScribbleStaysOnTheGrid) {
    HandPts scribble;
    for (int k = 0; k < 1000; k++) scribble.push_back({k % 2 ? 30000 : 0, 500});
    scribble.push_back({15000, 510});
    for (auto [x, y] : normalised(hand_list({scribble})))
        if (x >= 0) {
            EXPECT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 64) << x << "," << y;
        }
}

struct Segments {
    int count;
    std::vector<int32_t> ends;  // x1, y1, x2, y2 of each
};

Segments structure(std::vector<int16_t> list) {
    HSNonLinearNormalization_DotDensity(list.data(), 64, 64, 2, 2, 2);
    int32_t out[4 * HS_MAX_SEGMENTS];
    const int n = HSSTRUCTComputeFeature(list.data(), out);
    return {n, std::vector<int32_t>(out, out + 4 * n)};
}

int direction(const Segments& s, int k) {
    return 360 - HSLineDire(s.ends[4 * k], s.ends[4 * k + 1], s.ends[4 * k + 2], s.ends[4 * k + 3]);
}

TEST(HandStructure, StrokesBecomeSegments) {
    const Segments straight = structure(hand_list({hand_line(100, 200, 300, 210)}));
    ASSERT_EQ(straight.count, 1);
    EXPECT_EQ(straight.ends[0], 0);
    EXPECT_EQ(straight.ends[2], 63);

    HandPts ell = hand_line(100, 100, 300, 100);
    for (auto p : hand_line(300, 104, 300, 300)) ell.push_back(p);
    const Segments corner = structure(hand_list({ell}));
    ASSERT_EQ(corner.count, 2);
    EXPECT_EQ(direction(corner, 0), 360);
    EXPECT_EQ(direction(corner, 1), 270);

    // A bend of under 74 degrees is one segment.
    HandPts bend = hand_line(100, 100, 300, 100);
    for (auto p : hand_line(300, 100, 450, 160)) bend.push_back(p);
    EXPECT_EQ(structure(hand_list({bend})).count, 1);
}

TEST(HandStructure, UpwardAndUnclosedStrokesAreDropped) {
    EXPECT_EQ(structure(hand_list({hand_line(200, 400, 200, 100), hand_line(100, 250, 300, 250)})).count, 1);
    const Segments down = structure(hand_list({hand_line(200, 100, 200, 400)}));
    ASSERT_EQ(down.count, 1);
    EXPECT_EQ(direction(down, 0), 270);
    // The last stroke without its stroke end.
    std::vector<int16_t> open = hand_list({hand_line(100, 250, 300, 250), hand_line(200, 100, 200, 400)});
    open.erase(open.end() - 4, open.end() - 2);
    EXPECT_EQ(structure(open).count, 1);
}

TEST(HandPattern, RowOfEastStepsMeetsTheRowScansAtOnce) {
    std::vector<int16_t> list = {0, 20, 63, 20, -1, 0, -1, -1};
    uint16_t raw[HS_RAW_FEATURES];
    HSPATTERNComputeFeature(list.data(), raw);
    for (int x = 0; x < 64; x++) EXPECT_EQ(g_pBuffer[20 * 64 + x], 1) << x;
    int set = 0;
    for (int c = 0; c < 64 * 64; c++) set += g_pBuffer[c] != 0;
    EXPECT_EQ(set, 64);
    // East bit (k = 0) of cell 20 / 8 from the left and 16 + 20 / 8 from the right, first crossing.
    EXPECT_EQ(raw[0 * 32 + 2], 1);
    EXPECT_EQ(raw[0 * 32 + 16 + 2], 1);
    // Each column scan meets the row once: 64 columns in 8 cells from the top and 8 from below.
    int from_top = 0;
    for (int c = 8; c < 16; c++) from_top += raw[c];
    EXPECT_EQ(from_top, 64);
    for (int k = 256; k < 512; k++) EXPECT_EQ(raw[k], 0) << "second crossing " << k;
}

TEST(HandPattern, ProjectionIsClampedAndOffset) {
    uint8_t head[256] = {};
    const int32_t values[] = {27646, 32, 1024, 32};
    memcpy(head + 68, values, sizeof values);
    std::vector<int16_t> matrix(32 * 1024, 0);
    matrix[0 * 1024 + 5] = 30000;   // 30000 * 2 / 27646 = 2
    matrix[1 * 1024 + 5] = -32000;  // far below -128 with raw 200
    matrix[1 * 1024 + 6] = -32000;
    uint16_t raw[1024] = {};
    raw[5] = 2;
    raw[6] = 200;
    int32_t out[32];
    HSPATTERNTransformFeature(matrix.data(), head, raw, out);
    EXPECT_EQ(out[0], 385);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 383);
}
}  // namespace
