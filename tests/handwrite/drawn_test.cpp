// The machine's dictionary on writing drawn by hand (drawn_characters.h), handed to the engine
// as a pad of its own records it: the rates by group, and the common character ahead of its rare
// look-alike.
#include <gtest/gtest.h>

#include <string>

#include "handwrite/HSEngine.h"
#include "handwrite/drawn_characters.h"
#include "handwrite/handwrite_data.h"

namespace {
constexpr int kCallerFlags = 4583;

class HandDrawn : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(HSStartCharRecogEngine(g_hand_lib_buffer, 1), 1); }
    void TearDown() override { HSEndCharRecogEngine(); }
    // The candidates of a writing on a 400 x 300 pad.
    static std::vector<uint16_t> candidates(const char* writing, int writer) {
        std::vector<int16_t> list = drawn_point_list(drawn_touches(writing, drawn_place(0, 0, 400, 300, writer)));
        uint16_t codes[11];
        int32_t scores[11];
        const int n = HSCharRecognize(list.data(), codes, scores, kCallerFlags);
        return std::vector<uint16_t>(codes, codes + n);
    }
};

TEST_F(HandDrawn, FirstAndShownRates) {
    drawn_expect_rates(candidates, 10, "engine");
}

TEST_F(HandDrawn, OneAndTwoStrokeCharactersComeFirst) {
    drawn_expect_simple_first(candidates);
}

// Each writing of a common character against the rare look-alike it came after before.
TEST_F(HandDrawn, TheCommonCharacterGoesBeforeItsRareLookAlike) {
    struct Pair {
        const char *common, *rare;
    };
    const Pair pairs[] = {{"子", "孑"}, {"手", "乎"}, {"门", "冂"}, {"工", "Ｉ"}, {"土", "Ｉ"}, {"下", "丌"},
                          {"人", "入"}, {"口", "Ｄ"}, {"１", "ｌ"}, {"０", "ｏ"}, {"９", "ｑ"}, {"日", "曰"},
                          {"天", "夫"}, {"中", "由"}, {"了", "丁"}};
    int writings = 0, ahead = 0;
    std::string behind;
    for (const Pair& p : pairs)
        for (const DrawnCharacter& c : drawn_characters()) {
            if (std::string(c.text) != p.common) continue;
            const uint16_t rare = (uint16_t)((unsigned char)p.rare[0] | (unsigned char)p.rare[1] << 8);
            for (int w = 0; w < 3; w++) {
                if (c.writers[w] == nullptr) continue;
                const std::vector<uint16_t> got = candidates(c.writers[w], w);
                size_t at_common = got.size(), at_rare = got.size();
                for (size_t k = 0; k < got.size(); k++) {
                    if (got[k] == drawn_code(c) && at_common == got.size()) at_common = k;
                    if (got[k] == rare && at_rare == got.size()) at_rare = k;
                }
                writings++;
                if (at_common < at_rare) ahead++;
                else behind += drawn_utf8(drawn_code(c)) + (char)('A' + w) + " ";
            }
        }
    printf("the common character ahead in %d of %d writings; behind: %s\n", ahead, writings, behind.c_str());
    EXPECT_GE(ahead, writings * 9 / 10) << "behind: " << behind;
}
}  // namespace
