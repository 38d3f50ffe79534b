// The random source: fixed values for tests in turn and over again, and the host's entropy
// within range otherwise.
#include <gtest/gtest.h>
#include <set>

#include "platform/host/plat_random.h"

namespace {
TEST(PlatRandom, FixedValuesComeInTurnAndRepeat) {
    const uint32_t values[] = {7, 142, 99};
    plat_random_fix(values, 3);
    std::vector<int> got;
    for (int i = 0; i < 4; i++) got.push_back(plat_random_below(100));
    EXPECT_EQ(got, (std::vector<int>{7, 42, 99, 7}));
    EXPECT_EQ(plat_random_u32(), 142u);
    plat_random_fix(nullptr, 0);
}

TEST(PlatRandom, HostDrawsStayInRangeAndVary) {
    plat_random_fix(nullptr, 0);
    std::set<int> seen;
    for (int i = 0; i < 200; i++) {
        const int r = plat_random_below(100);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 100);
        seen.insert(r);
    }
    EXPECT_GT(seen.size(), 50u) << "200 draws of 100 values hit far more than half of them";
    EXPECT_EQ(plat_random_below(1), 0);
}
}  // namespace
