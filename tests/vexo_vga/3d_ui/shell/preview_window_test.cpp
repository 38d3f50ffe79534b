// The song preview window of the 3-D skin: growth, drag limits, taps, its buttons, docking and
// the right button, with the generated button pack.
#include <algorithm>
#include <string>

#include "platform/display/plat_png.h"
#include "platform/display/nexus_video_window.h"
#include "support/test_pictures.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// Drives vga_3th_preview_proc one pass at a time and checks what each pass does to the preview
// window. SetUp leaves the window open and fully grown at (300, 100) with its buttons loaded, so a
// test changes only the globals its case needs. Each call of pass() stores an event code and a
// cursor position in the shared globals and runs the handler: 9 is a press, 8 a release, 10 the
// right button and 0 no event. Results are read back from those same globals, from the video
// window's own settings through placed(), and from closed().
class PreviewWindow : public ShellScreen {
protected:
    ManualClock clock;
    void SetUp() override {
        ShellScreen::SetUp();
        use_generated_skin();
        open_touch_display();
        g_window_VGA_Preview = NEXUS_VideoWindow_Open(g_display_VGA, 0);
        ASSERT_NE(g_window_VGA_Preview, nullptr);
        g_BG_play_flag = 0;
        g_preview_x = 300, g_preview_y = 100;
        // 320 + 84 is 404, past the full width of 400, so the window counts as grown and no pass
        // spends itself on growth.
        g_preview_width_step = 84;  // grown
        g_preview_alpha = 255;
        g_preview_sindex_bak = 4;
        g_preview_slide_flag = 0;
        g_save_mousex = g_save_mousey = -1;
        g_registration_flag = 0;
        preview_press_flag = false;
        g_tpflag = 0;
        comm.click_state = 3;
        // A short wait keeps closing quick; TearDown puts 3000 back because the global outlives
        // the test.
        g_preview_wait_ms = 50;
        prev_button_sur_create();
    }
    void TearDown() override {
        // The buttons and the window go before the base fixture's teardown, since the window was
        // opened on the display that the fixture set up.
        prev_button_sur_free();
        NEXUS_VideoWindow_Close(g_window_VGA_Preview);
        g_window_VGA_Preview = nullptr;
        g_preview_wait_ms = 3000;
        ShellScreen::TearDown();
    }
    // g_msflag is left as the handler leaves it, so a test can see whether the event was consumed.
    static void pass(int code, int x, int y) {
        g_msflag = code;
        g_cur_mousex = x, g_cur_mousey = y;
        vga_3th_preview_proc();
    }
    static NEXUS_Rect placed() {
        NEXUS_VideoWindowSettings s;
        NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &s);
        return s.position;
    }
    // Both signs are needed: background playback is on again and the button pack has been
    // released.
    static bool closed() { return g_BG_play_flag == 1 && prev_button_base_sur == nullptr; }
    // Centre of button i on the screen.
    static int bx(int i) { return g_preview_x + prev_button_rect[i].x + prev_button_rect[i].w / 2; }
    static int by(int i) { return g_preview_y + prev_button_rect[i].y + prev_button_rect[i].h / 2; }
};

TEST_F(PreviewWindow, GrowsInTwelveStepsAtLeastFiveMillisecondsApart) {
    g_preview_width_step = 0;
    g_preview_alpha = 127;
    g_preview_time_out = 0;
    int steps = 0;
    NEXUS_Rect first{};
    // The bound of 40 ends the loop if the window never grows. Each step adds 7 to the width:
    // eleven give 397, the twelfth 404, which is shown as 400.
    for (int n = 0; n < 40 && g_preview_width_step + 320 < 400; n++) {
        const int before = g_preview_width_step;
        pass(9, 500, 200);  // a press while growing is ignored
        EXPECT_FALSE(preview_press_flag);
        pass(0, 0, 0);      // the same millisecond: no step
        if (g_preview_width_step != before) {
            if (steps++ == 0) first = placed();
            // One step for each round of two passes: a second step in the same millisecond would
            // raise alpha by 40 and break this sum. The cap is reached at the seventh step, where
            // 127 + 140 is 267.
            EXPECT_EQ(g_preview_alpha, std::min(255, 127 + 20 * steps));
        }
        plat_clock_advance_us(6000);
    }
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(first.width, 327);
    EXPECT_EQ(first.height, 183);
    EXPECT_EQ(placed().width, 400);
    EXPECT_EQ(placed().height, 225);
}

TEST_F(PreviewWindow, ADragStopsAtTheScreenEdgesAndStaysOpen) {
    const struct {
        // The first two targets lie far off the screen and give the limits of the corner. The
        // third is free: the finger holds the window 50 pixels in from its corner, so the corner
        // ends at (590, 250).
        int to_x, to_y, x, y;
    } cases[] = {{-500, -500, 5, 8}, {2000, 2000, 874, 345}, {640, 300, 640 - 50, 300 - 50}};
    for (const auto& c : cases) {
        g_preview_x = 300, g_preview_y = 100;
        pass(9, 350, 150);
        g_cur_mousex = c.to_x, g_cur_mousey = c.to_y;
        // The cursor stays inside the window as the finger drags it.
        pass(9, std::clamp(c.to_x, g_preview_x + 1, g_preview_x + 399), std::clamp(c.to_y, g_preview_y + 1, g_preview_y + 224));
        // The clamped cursor moves the window only part of the way in a pass. To the left it gains
        // at most 49 pixels, so the 295 from x 300 to 5 need seven passes.
        for (int n = 0; n < 20; n++)
            pass(9, std::clamp(c.to_x, g_preview_x + 1, g_preview_x + 399),
                 std::clamp(c.to_y, g_preview_y + 1, g_preview_y + 224));
        EXPECT_EQ(g_preview_x, c.x);
        EXPECT_EQ(g_preview_y, c.y);
        EXPECT_EQ(g_preview_slide_flag, 1);
        // The same release without a drag before it would close the window, as the tap test shows.
        pass(8, g_preview_x + 50, g_preview_y + 50);
        EXPECT_FALSE(closed());
        EXPECT_FALSE(preview_press_flag);
    }
}

TEST_F(PreviewWindow, ATapOnTheVideoCloses) {
    pass(9, 400, 200);
    pass(8, 400, 200);
    EXPECT_TRUE(closed());
    // SetUp left click_state at 3, so -1 proves that closing reset it.
    EXPECT_EQ(comm.click_state, -1);
    EXPECT_EQ(g_save_mousex, -1);
}

TEST_F(PreviewWindow, APressOutsideTheWindowAndTheBarCloses) {
    // Left of the window, which starts at x 300, and below its bottom edge at y 325. The press
    // alone closes, with no release to follow.
    pass(9, 100, 600);
    EXPECT_TRUE(closed());
    EXPECT_FALSE(preview_press_flag);
}

TEST_F(PreviewWindow, TheButtonUnderTheReleaseCounts) {
    ASSERT_NE(prev_button_base_sur, nullptr);
    g_cur_mousex = 0, g_cur_mousey = 0;
    save_prev_button_bg();
    draw_prev_button();
    pass(9, bx(1), by(1));
    EXPECT_EQ(prev_button_hili_state[1], 1);
    plat_png_write(test_picture_path("preview_window_bar.png").c_str(), back(), 1280, 720);
    // Pressed on button 1 but released on button 0: the release decides, and the window closes.
    pass(8, bx(0), by(0));
    EXPECT_TRUE(closed());
    EXPECT_FALSE(preview_press_flag);
}

TEST_F(PreviewWindow, APressBetweenButtonsHighlightsNothing) {
    // The rectangle's last column is x + w - 1, so this is the second pixel past button 0.
    const int gap_x = g_preview_x + prev_button_rect[0].x + prev_button_rect[0].w + 1;
    pass(9, gap_x, by(0));
    for (int s : prev_button_hili_state) EXPECT_EQ(s, 0);
    pass(8, gap_x, by(0));
    // The gap still belongs to the bar, so neither the press nor the release counts as outside the
    // window.
    EXPECT_FALSE(closed());
}

TEST_F(PreviewWindow, LeftNearTheTopRightCornerItDocksAndOrdersTheSong) {
    const struct {
        int x, y;
        bool docks;
    } cases[] = {{872, 100, true}, {874, 200, false}};
    for (const auto& c : cases) {
        g_BG_play_flag = 0;
        // Docking in the first case released the buttons, so the second needs them loaded again.
        prev_button_sur_create();
        g_preview_x = c.x, g_preview_y = c.y;
        // Stops early once docked. The case that must not dock runs all 60 passes and has to be
        // where it started at the end.
        for (int n = 0; n < 60 && !closed(); n++) pass(0, 0, 0);
        EXPECT_EQ(closed(), c.docks) << c.x << "," << c.y;
        if (c.docks) {
            EXPECT_EQ(g_preview_x, 880);
            EXPECT_EQ(g_preview_y, 20);
        } else {
            EXPECT_EQ(g_preview_x, c.x);
            EXPECT_EQ(g_preview_y, c.y);
        }
    }
}

TEST_F(PreviewWindow, TheRightButtonStopsWithoutShrinkingAndGoesBack) {
    g_tpflag = 1;
    const NEXUS_Rect before = placed();
    pass(10, 400, 200);
    EXPECT_EQ(g_page_back_calls, 1);
    EXPECT_EQ(g_BG_play_flag, 1);
    EXPECT_EQ(prev_button_base_sur, nullptr);
    // pass() does not clear the code, so a zero here means the handler consumed the right click.
    EXPECT_EQ(g_msflag, 0);
    EXPECT_EQ(placed().width, before.width);
}

// With a bare test root there is no pack to load, so both surfaces stay null and every call below
// has to cope with that. -1 is the answer for no button under the cursor.
TEST(PreviewButtons, AMissingPackDrawsAndHitsNothing) {
    TestRoot root;
    prev_button_sur_create();
    EXPECT_EQ(prev_button_base_sur, nullptr);
    EXPECT_EQ(prev_button_saving_sur, nullptr);
    g_cur_mousex = g_cur_mousey = 0;
    EXPECT_EQ(prev_button_proc(), -1);
    save_prev_button_bg();
    draw_prev_button();
    restore_prev_button_bg(0, 0);
    prev_button_sur_free();
}
}  // namespace
