// Candidate lists, the elastic match and the fusion.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "handwrite/HSRecog.h"

namespace {
// A list of `limit` with room for the spare slot, filled by inserting (class, distance) pairs.
struct List {
    // The most entries kept. idx gets two slots beyond it and dist one, the same room the engine
    // tests give a list of 100 with idx[102] and dist[101].
    int limit;
    std::vector<uint16_t> idx;
    std::vector<int32_t> dist;
    // Set before the constructor's body runs, so the first add() starts from an empty list.
    int count = 0;
    explicit List(int l, std::initializer_list<std::pair<int, int>> entries = {})
        : limit(l), idx(l + 2, 0xEEEE), dist(l + 1, -7) {
        for (auto [c, d] : entries) add(c, d);
    }
    // The insert returns the new count, which has to be passed back in on the next call.
    void add(int cls, int d) { count = HSSaveResultWithSameCode((uint16_t)cls, d, idx.data(), dist.data(), count, limit); }
    std::vector<std::pair<int, int>> entries() const {
        std::vector<std::pair<int, int>> v;
        for (int k = 0; k < count; k++) v.push_back({idx[k], dist[k]});
        return v;
    }
};

using Entries = std::vector<std::pair<int, int>>;

TEST(HandLists, InsertKeepsOrderAndOneEntryPerClass) {
    struct Case {
        const char* what;
        std::pair<int, int> insert;
        Entries after;
    };
    // Each case starts from the same three entries in a list of five, so nothing is pushed out and
    // only order and duplicates are tested. Ties go behind the entries already there, and a listed
    // class moves only for a strictly smaller distance.
    const Case cases[] = {
        {"new class between", {9, 25}, {{1, 10}, {2, 20}, {9, 25}, {3, 30}}},
        {"new class after equal ones", {9, 20}, {{1, 10}, {2, 20}, {9, 20}, {3, 30}}},
        {"listed class, smaller distance: moves up", {3, 5}, {{3, 5}, {1, 10}, {2, 20}}},
        {"listed class, smaller but equal to one above: stays after it", {3, 20}, {{1, 10}, {2, 20}, {3, 20}}},
        {"listed class, equal distance: nothing", {2, 20}, {{1, 10}, {2, 20}, {3, 30}}},
        {"listed class, larger distance: nothing", {1, 15}, {{1, 10}, {2, 20}, {3, 30}}},
        {"negative distance: nothing", {9, -1}, {{1, 10}, {2, 20}, {3, 30}}},
    };
    for (const Case& c : cases) {
        List l(5, {{1, 10}, {2, 20}, {3, 30}});
        l.add(c.insert.first, c.insert.second);
        EXPECT_EQ(l.entries(), c.after) << c.what;
    }
}

TEST(HandLists, FullListPushesOutItsLast) {
    List full(100);
    for (int k = 0; k < 100; k++) full.add(k, 1000 + k);
    const Entries before = full.entries();
    full.add(500, 5000);
    EXPECT_EQ(full.entries(), before);
    // Class 50 already holds 1050, so 501 lands behind it at index 51. Classes 51 to 98 shift down
    // one place and class 99, the last, drops out.
    full.add(501, 1050);
    ASSERT_EQ(full.count, 100);
    EXPECT_EQ(full.entries()[51], (std::pair<int, int>{501, 1050}));
    EXPECT_EQ(full.entries()[99], (std::pair<int, int>{98, 1098}));
    EXPECT_EQ(HSGetResultIndex(99, full.idx.data(), full.count), -1);
}

// Builds a record from points; count starts at 0 through r{} and serves as the write index.
HSStructRecord record(std::initializer_list<std::pair<int, int>> points) {
    HSStructRecord r{};
    for (auto [x, y] : points) {
        r.points[r.count][0] = x;
        r.points[r.count][1] = y;
        r.count++;
    }
    return r;
}

TEST(HandMatch, ElasticDistance) {
    const HSStructRecord a = record({{0, 0}, {63, 0}, {63, 0}, {63, 63}, {10, 30}, {50, 30}});
    // A perfect match costs 1000, not 0, so the fusion can divide by a structure distance.
    EXPECT_EQ(HSSTRUCTMatch(&a, &a), 1000);
    HSStructRecord moved = a;
    // Shifts the points left by 3 but stops at 0, the lower edge of the coordinates: 63 becomes 60
    // and 0 stays. Both records keep six points, so the rise in distance comes from position
    // alone.
    for (int k = 0; k < moved.count; k++) moved.points[k][0] = std::max(0, moved.points[k][0] - 3);
    const int near = HSSTRUCTMatch(&a, &moved);
    EXPECT_GT(near, 1000);
    const HSStructRecord other = record({{0, 63}, {63, 63}, {0, 0}, {0, 63}, {40, 0}, {40, 50}});
    EXPECT_GT(HSSTRUCTMatch(&a, &other), near);
}

TEST(HandMatch, RecordsReadFromTheirThreeByteGroups) {
    // Points (1, 2), (3, 4) packed as one 24-bit value, then (63, 63), (0, 63).
    const uint32_t v1 = 1 | 2 << 6 | 3 << 12 | 4 << 18, v2 = 63 | 63 << 6 | 0 << 12 | 63u << 18;
    // The first five bytes are passed over by reading from offset 5. There the class follows as
    // two bytes, low byte first (9, 0), then the point count 4, then two points in every three
    // bytes.
    const uint8_t area[] = {7, 0, 9, 0, 4, 9, 0, 4,
                            (uint8_t)v1, (uint8_t)(v1 >> 8), (uint8_t)(v1 >> 16),
                            (uint8_t)v2, (uint8_t)(v2 >> 8), (uint8_t)(v2 >> 16)};
    HSStructRecord r;
    // The return value is the offset after the record: 5, plus 3 for class and count, plus 6 for
    // four points, gives 14.
    EXPECT_EQ(HSSTRUCTReadBuffer(area, &r, 5), 14);
    EXPECT_EQ(r.class_index, 9);
    EXPECT_EQ(r.count, 4);
    const int want[4][2] = {{1, 2}, {3, 4}, {63, 63}, {0, 63}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(r.points[k][0], want[k][0]) << k;
        EXPECT_EQ(r.points[k][1], want[k][1]) << k;
    }
}

TEST(HandFusion, ScoresAndOrder) {
    std::vector<uint16_t> table(20);
    // Class k gets the code 0x100 + k, so the expected codes show which class took each place.
    for (int k = 0; k < 20; k++) table[k] = (uint16_t)(0x100 + k);
    g_pCodeTab = table.data();
    struct Case {
        const char* what;
        std::vector<uint16_t> p_idx;
        std::vector<int32_t> p_dist;
        std::vector<uint16_t> s_idx;
        std::vector<int32_t> s_dist;
        std::vector<uint16_t> codes;
        std::vector<int32_t> scores;
    };
    const int32_t M = INT_MAX;
    // A score is M / pattern distance plus 30 * (M / structure distance), in integer division. In
    // the first case class 1 has only 2147483, while class 2 gets 1952257 + 30 * 1073741 =
    // 34164487 and overtakes it. A pattern distance of 0 cannot be divided by, and its score is
    // held at M.
    const Case cases[] = {
        {"structure term lifts the second", {1, 2}, {1000, 1100}, {2}, {2000}, {0x102, 0x101},
         {M / 1100 + 30 * (M / 2000), M / 1000}},
        {"a pattern distance of 0 with a structure match comes first, capped", {5, 6}, {0, 1000}, {5, 6},
         {1000, 1000}, {0x105, 0x106}, {M, M / 1000 + 30 * (M / 1000)}},
        {"no structure list ranks by pattern", {3, 4, 7}, {10, 20, 30}, {}, {}, {0x103, 0x104, 0x107},
         {M / 10, M / 20, M / 30}},
        {"equal scores keep the pattern order", {8, 9}, {50, 50}, {}, {}, {0x108, 0x109}, {M / 50, M / 50}},
    };
    // Copied per case because the array is const; the copy's data() gives writable pointers.
    for (Case c : cases) {
        uint16_t codes[11] = {};
        int32_t scores[11] = {};
        const int n = HSFusionRecog(codes, scores, (int)c.p_idx.size(), c.p_idx.data(), c.p_dist.data(),
                                    (int)c.s_idx.size(), c.s_idx.data(), c.s_dist.data());
        EXPECT_EQ(std::vector<uint16_t>(codes, codes + n), c.codes) << c.what;
        EXPECT_EQ(std::vector<int32_t>(scores, scores + n), c.scores) << c.what;
    }
    // Twelve candidates: the best ten.
    std::vector<uint16_t> idx;
    std::vector<int32_t> dist;
    // Distances 100 to 111 give falling scores, so classes 0 to 9 remain and the tenth code is
    // 0x109. With a structure count of 0 the two list pointers may be null.
    for (int k = 0; k < 12; k++) idx.push_back((uint16_t)k), dist.push_back(100 + k);
    uint16_t codes[11];
    int32_t scores[11];
    EXPECT_EQ(HSFusionRecog(codes, scores, 12, idx.data(), dist.data(), 0, nullptr, nullptr), 10);
    EXPECT_EQ(codes[9], 0x109);
}
}  // namespace
