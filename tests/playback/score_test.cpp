// The singing score: its draw, its frames and how long it holds the player.
#include <cstdlib>
#include <gtest/gtest.h>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "playback/score.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"

TEST(Score, DrawnAboveTheBaseAndShownAtLeastAsHigh) {
    struct Case {
        int base, low, high;  // range of the final number shown
        int score_low, score_high;
    } cases[] = {{75, 76, 99, 76, 95}, {0, 1, 99, 1, 95}, {200, 76, 99, 76, 95}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 2000; seed++) {
            srand(seed);
            const ScoreDraw d = score_draw(c.base);
            ASSERT_GE(d.score, c.score_low) << c.base << " seed " << seed;
            ASSERT_LE(d.score, c.score_high);
            const int shown = score_frame_number(49, d.score);
            ASSERT_GE(shown, std::max(c.low, d.score));
            ASSERT_LE(shown, c.high);
        }
    }
    // Rolling frames show any two digits.
    srand(7);
    for (int i = 0; i < 200; i++) ASSERT_LT(score_frame_number(0, 90), 100);
}

// Rolling takes 1350 ms whatever keys come; the hold of 2 s ends at a key.
TEST(Score, RollsFor1350MsAndHoldsUntilAKey) {
    TestRoot root;
    ManualClock clock;
    Create_Surface();
    Change_Message();
    for (uint8_t key : {0, 27}) {
        g_ir_key_received = key;
        const uint64_t start = plat_clock_ms();
        CalculateScore();
        EXPECT_EQ(plat_clock_ms() - start, key != 0 ? 1350u : 3350u) << (int)key;
        EXPECT_EQ(g_ir_key_received, key);  // left for the player
    }
    g_ir_key_received = 0;
    close_bringup();
}
