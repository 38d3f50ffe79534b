/*
 * These tests check how calls to Vexo_Set_Pip_Position, by mode number, move, hide or uncover two
 * video windows, and when Disp_tv_vga copies the TV surface into the page. The fixture paints the
 * screen and the back buffer in two different opaque colours, so one pixel tells which buffer it
 * came from, and a zero alpha marks a hole for the video. The calls share global flags and window
 * handles, so the fixture sets these before each test and closes the preview window after it. The
 * derived fixture adds a TV picture of one colour for the copy tests.
 */
#include <cstring>

#include "platform/display/nexus_video_window.h"
#include "platform/host/plat_clock.h"
#include "tv_ui/remote/key_injection.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kW = 1280, kH = 720;

NEXUS_VideoWindowSettings settings_of(NEXUS_VideoWindowHandle w) {
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(w, &ws);
    return ws;
}
bool same_rect(const NEXUS_Rect& r, int x, int y, int w, int h) {
    return r.x == x && r.y == y && r.width == w && r.height == h;
}

// An opaque page on the screen and in the back buffer, the song window placed in row 0.
class VideoWindow : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        open_touch_display();
        // A fatal failure here ends SetUp and skips the test body, which reads this window's
        // settings.
        ASSERT_NE(g_window_VGA, nullptr);
        Vexo_Create_Mouse_Surface(0);
        for (int i = 0; i < kW * kH; i++) screen()[i] = 0xFF203040u;
        for (int i = 0; i < kW * kH; i++) back()[i] = 0xFF506070u;
        g_cur_mousex = g_old_cur_mousex = 600;
        g_cur_mousey = g_old_cur_mousey = 300;
        pip_open_flag = 0;
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        g_TVtoVGA_Fresh = 0;
        g_SetupFlag = 0;
        const short* r = VGA_Pip_Position[0];
        Vexo_Set_Pip_Position(r[0], r[1], r[2], r[3], 0);
    }
    // A test may end with the preview window still open, as the return from full screen does, so
    // it is closed here before the base fixture is torn down.
    void TearDown() override {
        if (g_window_VGA_Preview != nullptr) NEXUS_VideoWindow_Close(g_window_VGA_Preview);
        g_window_VGA_Preview = nullptr;
        pip_open_flag = 0;
        g_TVtoVGA_Fresh = 0;
        TouchScreen::TearDown();
    }
    // The alpha is the top byte of a pixel: 0xFF203040 gives 255 and 0x00203040 gives 0.
    static int alpha(int x, int y) { return (int)(screen()[y * kW + x] >> 24); }
};

TEST_F(VideoWindow, FullScreenModesOpenWindowZeroOnceAndHoleTheWholeScreen) {
    for (int mode : {1, 4}) {
        SCOPED_TRACE(mode);
        Vexo_Set_Pip_Position(0, 0, kW, kH, mode);
        ASSERT_NE(g_window_VGA_Preview, nullptr);
        const NEXUS_VideoWindowHandle first = g_window_VGA_Preview;
        Vexo_Set_Pip_Position(0, 0, kW, kH, mode);  // a second time keeps the window
        EXPECT_EQ(g_window_VGA_Preview, first);
        EXPECT_EQ(pip_open_flag, 1);
        const NEXUS_VideoWindowSettings full = settings_of(g_window_VGA_Preview);
        EXPECT_TRUE(same_rect(full.position, 0, 0, kW, kH));
        EXPECT_EQ(full.zorder, 0u);
        EXPECT_EQ(full.alpha, 255);
        EXPECT_TRUE(full.visible);
        EXPECT_EQ(settings_of(g_window_VGA).alpha, 0);  // the song shows only through window 0
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(alpha(kW - 1, kH - 1), 0);
        EXPECT_EQ(screen()[0] & 0xFFFFFFu, 0x203040u);  // colour kept under the hole
        EXPECT_EQ(back()[0], 0xFF506070u);              // the page waits in the back buffer
        // Closing the window and clearing its flag makes the next mode open a window of its own
        // instead of finding this one.
        NEXUS_VideoWindow_Close(g_window_VGA_Preview);
        g_window_VGA_Preview = nullptr;
        pip_open_flag = 0;
    }
}

// The skin's background video gives window 0 up as the video fills the screen (the setup key's
// page): between two songs, when the player answers no request, it is stopped at once; while a
// song runs, the player is asked to stop it.
TEST_F(VideoWindow, FullScreenStopsTheBackgroundVideoAtOnceBetweenTwoSongs) {
    const unsigned kept_wait = g_pip_wait_ms;
    g_pip_wait_ms = 200;
    // Both cases start with preview flag 3. With no item running it must drop to 0 in less than
    // the 200 ms wait; with item 7 running it must end at 2.
    const struct {
        const char* name;
        uint32_t running;
        int flag_after;
    } cases[] = {{"between two songs", 0, 0}, {"a song runs", 7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_player_running_item = c.running;
        g_BG_play_flag = 1;
        g_vga_preview_flag = 3;
        const uint64_t start = plat_real_ms();
        Vexo_Set_Pip_Position(0, 0, kW, kH, 1);
        if (c.running == 0) {
            EXPECT_LT(plat_real_ms() - start, (uint64_t)g_pip_wait_ms);
        }
        EXPECT_EQ((int)g_vga_preview_flag, c.flag_after);
        EXPECT_EQ(g_BG_play_flag, 0);
        ASSERT_NE(g_window_VGA_Preview, nullptr);
        NEXUS_VideoWindow_Close(g_window_VGA_Preview);
        g_window_VGA_Preview = nullptr;
        pip_open_flag = 0;
    }
    // The fixture sets neither the running item nor the wait time, so the test puts them back
    // itself.
    g_player_running_item = 0;
    g_vga_preview_flag = 0;
    g_pip_wait_ms = kept_wait;
}

TEST_F(VideoWindow, BackFromFullScreenRestoresThePageWithTheHoleInTheRow) {
    Vexo_Set_Pip_Position(0, 0, kW, kH, 1);
    // Row 1 differs from the row 0 that SetUp placed, so the position check proves that this call
    // moved the window.
    const short* r = VGA_Pip_Position[1];
    Vexo_Set_Pip_Position(r[0], r[1], r[2], r[3], 2);
    const NEXUS_VideoWindowSettings pip = settings_of(g_window_VGA);
    EXPECT_TRUE(same_rect(pip.position, r[0], r[1], r[2], r[3]));
    EXPECT_EQ(pip.zorder, 1u);
    EXPECT_EQ(pip.alpha, 255);
    EXPECT_TRUE(pip.visible);
    EXPECT_EQ(screen()[10 * kW + 10], 0xFF506070u);  // the page is back
    EXPECT_EQ(alpha(r[0], r[1]), 0);                 // the row's hole
    // The last pixel inside is start plus size minus one: x 904 with width 339 ends at column
    // 1242. The next check, one column left of the hole, shows that it spreads no further that
    // way.
    EXPECT_EQ(alpha(r[0] + r[2] - 1, r[1] + r[3] - 1), 0);
    EXPECT_EQ(alpha(r[0] - 1, r[1]), 255);
    EXPECT_EQ(g_control_msg, 2);  // the strip goes on
    EXPECT_NE(g_window_VGA_Preview, nullptr);  // the caller closes window 0
}

TEST_F(VideoWindow, HideKeepsThePositionAndOtherModesChangeNothing) {
    // Mode 3 must ignore the rectangle passed with it; the window keeps the one SetUp gave it from
    // row 0.
    Vexo_Set_Pip_Position(1, 2, 3, 4, 3);
    NEXUS_VideoWindowSettings hidden = settings_of(g_window_VGA);
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(same_rect(hidden.position, 425, 7, 400, 225));
    for (int mode : {5, -1, 9}) Vexo_Set_Pip_Position(0, 0, kW, kH, mode);
    EXPECT_EQ(g_window_VGA_Preview, nullptr);
    EXPECT_FALSE(settings_of(g_window_VGA).visible);
    EXPECT_EQ(screen()[0], 0xFF203040u);
    // Mode 0 both moves the window and makes it visible again after the hide.
    Vexo_Set_Pip_Position(904, 27, 339, 168, 0);
    EXPECT_TRUE(settings_of(g_window_VGA).visible);
    EXPECT_TRUE(same_rect(settings_of(g_window_VGA).position, 904, 27, 339, 168));
}

// The TV display, one colour, lands scaled in the video rectangle of the layout.
class TvCopy : public VideoWindow {
protected:
    void SetUp() override {
        VideoWindow::SetUp();
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(g_surface_TV, &m);
        // The pitch is in bytes and a pixel takes four, so the row step is pitch / 4, which may be
        // more than 720. With a single colour, scaling cannot change the value a test samples.
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 720; x++) static_cast<uint32_t*>(m.buffer)[y * (m.pitch / 4) + x] = 0xFF00FF00u;
        g_cur_mousex = 10;  // the cursor away from the rectangles
        g_cur_mousey = 600;
    }
};

TEST_F(TvCopy, CopiesIntoTheRowOfTheLayoutOnlyWhenFresh) {
    struct Case {
        int pip_status;
        int row;
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pip_status);
        g_pip_status = c.pip_status;
        const short* r = VGA_Pip_Position[c.row];
        // The second case also needs this point untouched by the first case's copy into the other
        // row.
        Disp_tv_vga();  // not fresh: nothing
        EXPECT_EQ(screen()[(r[1] + 5) * kW + r[0] + 5], 0xFF203040u);
        g_TVtoVGA_Fresh = 1;
        Disp_tv_vga();
        EXPECT_EQ(g_TVtoVGA_Fresh, 0);
        EXPECT_EQ(back()[(r[1] + 5) * kW + r[0] + 5], 0xFF00FF00u);
        EXPECT_EQ(screen()[(r[1] + r[3] - 1) * kW + r[0] + r[2] - 1], 0xFF00FF00u);
        // The first line below the rectangle keeps the page colour, so the copy does not run over
        // its bottom edge.
        EXPECT_EQ(screen()[(r[1] + r[3]) * kW + r[0]], 0xFF203040u);
    }
}

TEST_F(TvCopy, FullScreenVideoAndTheThreeDSkinWithoutItsVideoViewLeaveItFresh) {
    g_TVtoVGA_Fresh = 1;
    g_pip_status = 2;
    Disp_tv_vga();
    EXPECT_EQ(g_TVtoVGA_Fresh, 1);
    // The status goes back to 0 so that only the skin setting can hold the copy back in the second
    // half.
    g_pip_status = 0;
    g_SetupData.VGA_BG = 2;
    Disp_tv_vga();
    EXPECT_EQ(g_TVtoVGA_Fresh, 1);
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 921600 of them.
    for (int i = 0; i < kW * kH; i++) ASSERT_EQ(screen()[i], 0xFF203040u);
}
}  // namespace
