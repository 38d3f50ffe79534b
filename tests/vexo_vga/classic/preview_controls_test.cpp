// The preview window's frame with its button row, and its close: the window shrinks and fades
// in steps, then the player is asked to stop it, waiting no longer than the limit.
#include <vector>

#include "list_page_fixture.h"
#include "platform/display/nexus_video_window.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/select_song.h"
#include "vexo_vga/frame/preview_player_stub.h"

namespace {
// Checks how the preview closes and how its frame is drawn, on a real video window opened for each
// test. The closing tests set the shared globals (position, width step, alpha, state flag), run
// Preview_Exit, then compare the window's logged settings and the globals left behind. The frame
// tests draw with Disp_preview_tip and compare whole pictures: page() reads the back surface,
// shown() the screen. Disp_preview_tip takes 1 to draw, 2 to follow the window and 0 to put the
// page back.
class PreviewControls : public ListPage {
protected:
    void SetUp() override {
        ListPage::SetUp();
        open_touch_display();
        g_window_VGA_Preview = NEXUS_VideoWindow_Open(g_display_VGA, 0);
        ASSERT_NE(g_window_VGA_Preview, nullptr);
        vga_3th_read_preview_icon(0);
        ASSERT_NE(preview_surface[0].surface, nullptr);
        g_preview_x = 120;
        g_preview_y = 125;
        g_align = 0;
        g_preview_alpha = 127;
        g_preview_width_step = 80;
        g_preview_tipx = g_preview_tipy = 0;
        g_preview_wait_ms = 3000;
    }
    // The log is detached and the frame taken down while the window and the button pictures still
    // exist; only then are those given up. The wait limit goes back to 3000 because one test
    // shortens it.
    void TearDown() override {
        plat_window_log_settings(nullptr);
        Disp_preview_tip(0);
        vga_3th_read_preview_icon(1);
        NEXUS_VideoWindow_Close(g_window_VGA_Preview);
        g_window_VGA_Preview = nullptr;
        g_vga_preview_flag = 0;
        g_preview_width_step = g_proc_preview_flag = 0;
        g_preview_alpha = 127;
        g_preview_wait_ms = 3000;
        ListPage::TearDown();
    }
    static std::vector<uint32_t> page() { return block(g_surface_tbuf, 0, 0, 1280, 720); }
    static std::vector<uint32_t> shown() { return block(g_surface_VGA, 0, 0, 1280, 720); }
};

// The first width is 320 plus the width step, so 80 gives 400 and 14 gives 334; each step then
// takes off 10. In the half-open case alpha drops by 8 a step, from 167 to 159, 151 and 143.
TEST_F(PreviewControls, ExitShrinksAndFadesFromWhereTheWindowIs) {
    struct Case {
        const char* name;
        int width_step, alpha, y, align;
        std::vector<int> widths, alphas;
        int first_y;  // top edge of the first step
    } const cases[] = {
        {"a full window", 80, 127, 125, 0, {400, 390, 380, 370, 360, 350, 340, 330, 320},
         {184, 176, 168, 160, 152, 144, 136, 128, 79}, 125},
        {"a window still opening", 14, 167, 125, 0, {334, 324, 314}, {159, 151, 143}, 125},
        {"a window that grew upwards keeps its bottom edge", 80, 127, 200, 1, {400, 390, 380, 370, 360, 350, 340, 330, 320},
         {184, 176, 168, 160, 152, 144, 136, 128, 79}, 200 + 180 - 225 / 2 - 225 / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_preview_width_step = c.width_step;
        g_preview_alpha = c.alpha;
        g_preview_y = c.y;
        g_align = c.align;
        g_proc_preview_flag = 1;
        g_vga_preview_flag = 3;
        // Set inside the loop because each case expects a log with its own steps only.
        plat_window_log_settings(g_window_VGA_Preview);
        {
            PreviewPlayer player(3);
            Preview_Exit();
            EXPECT_EQ(player.stops, 1);
        }
        const auto log = plat_window_settings_log();
        // Must stop the test on a mismatch, since the loop below indexes widths and alphas by the
        // log's size.
        ASSERT_EQ(log.size(), c.widths.size());
        const int w0 = c.widths[0];
        // The centre stays fixed while the window shrinks. For the full window it is x 120 + 200 =
        // 320 and y 125 + 112 = 237, so the last step, 320 by 180, lies at (160, 147).
        const int cx = 120 + w0 / 2, cy = c.first_y + w0 * 90 / 160 / 2;
        for (size_t i = 0; i < log.size(); i++) {
            const int w = c.widths[i], h = w * 90 / 160;
            EXPECT_EQ(log[i].position.width, w) << i;
            EXPECT_EQ(log[i].position.height, h) << i;
            EXPECT_EQ(log[i].position.x, cx - w / 2) << i;
            EXPECT_EQ(log[i].position.y, cy - h / 2) << i;
            EXPECT_EQ(log[i].alpha, c.alphas[i]) << i;
        }
        EXPECT_EQ(g_vga_preview_flag, 0);
        EXPECT_EQ(g_preview_alpha, 127);
        EXPECT_EQ(g_preview_width_step, 0);
        EXPECT_EQ(g_proc_preview_flag, 0);
        EXPECT_EQ(g_preview_time_out, 0);
    }
}

// No player answers here, so the flag stays at 2 instead of reaching 0, yet alpha and width step
// are still reset. Just the lower bound of the wait is checked.
TEST_F(PreviewControls, ExitReturnsAfterTheLimitWhenThePlayerIsSilent) {
    g_preview_wait_ms = 200;
    g_vga_preview_flag = 3;
    const uint64_t start = plat_clock_ms();
    Preview_Exit();
    EXPECT_GE(plat_clock_ms() - start, 200u);
    EXPECT_EQ(g_vga_preview_flag, 2) << "the stop request stays for the player";
    EXPECT_EQ(g_preview_alpha, 127);
    EXPECT_EQ(g_preview_width_step, 0);
}

TEST_F(PreviewControls, FrameComesAndGoesLeavingThePageAsItWas) {
    const auto before = page(), before_shown = shown();
    Disp_preview_tip(0);  // nothing shown: nothing changes
    EXPECT_EQ(page(), before);
    EXPECT_EQ(shown(), before_shown);

    Disp_preview_tip(1);
    const auto framed = page();
    EXPECT_NE(framed, before);
    // Published: frame and button row (115, 117 .. 411 and 52 high below) on the screen.
    EXPECT_EQ(block(g_surface_VGA, 115, 117, 411, 241 + 52), block(g_surface_tbuf, 115, 117, 411, 241 + 52));
    // A second draw must not save the framed page as background, or the closing call below would
    // bring the frame back.
    Disp_preview_tip(1);  // drawn again over itself
    EXPECT_EQ(page(), framed);
    Disp_preview_tip(0);
    EXPECT_EQ(page(), before);
    EXPECT_EQ(shown(), before_shown);
}

// The frame starts 5 left of and 8 above the window, then is held within 1280 by 720: x 876 gives
// 871, cut to 869.
TEST_F(PreviewControls, FrameFollowsTheWindowAndKeepsOnTheScreen) {
    struct Case {
        const char* name;
        int x, y;
        int frame_x, frame_y;
        int row_y;  // top of the button row
    } const cases[] = {
        {"row under the frame", 300, 300, 295, 292, 292 + 241},
        {"row above when it would reach the bar", 300, 320, 295, 312, 312 - 52},
        {"at x 2 the frame starts at 0", 2, 100, 0, 92, 92 + 241},
        {"at the right and bottom edges", 876, 491, 1280 - 411, 720 - 241, 720 - 241 - 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = page();
        g_preview_x = c.x;
        g_preview_y = c.y;
        Disp_preview_tip(1);
        const auto framed = page();
        // The frame's rim is drawn from its corner on, and nothing left of or above it.
        auto at = [](const std::vector<uint32_t>& p, int x, int y) { return p[(size_t)y * 1280 + x]; };
        EXPECT_NE(at(framed, c.frame_x + 20, c.frame_y), at(before, c.frame_x + 20, c.frame_y));
        EXPECT_NE(at(framed, c.frame_x, c.frame_y + 20), at(before, c.frame_x, c.frame_y + 20));
        // At x 0 the index would land on the last pixel of the line above.
        if (c.frame_x > 0) {
            EXPECT_EQ(at(framed, c.frame_x - 1, c.frame_y + 20), at(before, c.frame_x - 1, c.frame_y + 20));
        }
        if (c.frame_y > 0) {
            EXPECT_EQ(at(framed, c.frame_x + 20, c.frame_y - 1), at(before, c.frame_x + 20, c.frame_y - 1));
        }
        // The dispatcher finds the buttons where the row is drawn.
        EXPECT_EQ(g_preview_tipx, c.frame_x + (411 - 256) / 2);
        // With the row below the window g_preview_tipy lies 40 under the row's top: 573 stands for
        // 533 in the first case. With the row above, it is the top itself.
        const int ty = g_preview_tipy > g_preview_y ? g_preview_tipy - 40 : g_preview_tipy;
        EXPECT_EQ(ty, c.row_y);
        EXPECT_NE(at(framed, g_preview_tipx + 10, c.row_y + 26), at(before, g_preview_tipx + 10, c.row_y + 26));
        Disp_preview_tip(2);  // moved by 0: the same picture
        EXPECT_EQ(page(), framed);
        // Each case takes its own picture of the page first, so a frame left here would spoil the
        // next comparison.
        Disp_preview_tip(0);
        EXPECT_EQ(page(), before);
    }
}

TEST_F(PreviewControls, PictureOfTheFramedPreview) {
    list_of(12);
    Show_SongList(0);
    g_preview_x = 300;
    g_preview_y = 172;
    Disp_preview_tip(1);
    picture("preview_frame.png");
}
}  // namespace
