// One frame of the 3-D skin: who gets the pass's input while the video fills the screen, a
// preview plays or the volume pop-up is open, the right button, and the touch hold.
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/vga_pages.h"

namespace {
// A panel over the test page that closes on a press, as 退出情景 closes the scene panel.
int g_panel_calls;
void closing_panel(void) {
    g_panel_calls++;
    if ((g_msflag & 0xF) == 9) popup_give_page_back();
}

class FrameDispatch : public ShellScreen {
protected:
    // The player of these tests never answers a preview's stop: on the manual clock its wait
    // would take three million steps of a microsecond, which a loaded host stretches past the
    // tests' time limit.
    FrameDispatch() { g_preview_wait_ms = 50; }
    ~FrameDispatch() override { g_preview_wait_ms = 3000; }
    ManualClock clock;
};

TEST_F(FrameDispatch, WhileTheVideoFillsTheScreenOnlyAPressCountsAndBringsItBack) {
    struct Case {
        int source;
        unsigned msflag;
        uint8_t touch_flag;
        int status_after;
    } const cases[] = {
        {1, 9, 1, 1},  // touch press: back to the window, consumed
        {2, 9, 0, 1},  // mouse button held
        {2, 8, 0, 2},  // mouse move without a button: nothing
        {0, 0, 0, 2},  // no event
    };
    for (const Case& c : cases) {
        g_pip_status = 2;
        g_pip_mode_back = 1;
        DataFlag = DataFlag1 = c.touch_flag;
        DataX = DataY = 100;
        g_page_handler_calls = 0;
        Proc_VGA_3th(c.source, c.msflag, 0);
        EXPECT_EQ(g_pip_status, c.status_after) << c.source << "/" << c.msflag;
        EXPECT_EQ(g_page_handler_calls, 0);
        if (c.status_after == 1) {
            EXPECT_EQ(DataX, 0xFFFF);
            EXPECT_EQ(DataY, 0xFFFF);
            EXPECT_EQ(DataFlag, 0);
        }
    }
}

TEST_F(FrameDispatch, TheRightButtonGoesBackUnlessAMemberLoginIsPending) {
    struct Case {
        int source, bg_playing, login_pending, backs;
    } const cases[] = {
        {2, 1, 0, 1},
        {2, 1, 1, 0},
        {2, 0, 0, 1},  // a preview plays: its own right button stops it and goes back
        {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        g_page_back_calls = 0;
        g_BG_play_flag = c.bg_playing;
        g_registration_flag_prev = c.login_pending;
        Proc_VGA_3th(c.source, 10, 0);
        EXPECT_EQ(g_page_back_calls, c.backs) << c.source << c.bg_playing << c.login_pending;
        g_vga_preview_flag = 3;
    }
}

TEST_F(FrameDispatch, APressIsForgottenTwentyOnePassesAfterTheLastTouch) {
    Proc_VGA_3th(1, 9, 0);
    press_flag = true;
    for (int pass = 1; pass <= 20; pass++) Proc_VGA_3th(0, 0, 0);
    EXPECT_TRUE(press_flag);
    Proc_VGA_3th(0, 0, 0);
    EXPECT_FALSE(press_flag);
    // A mouse holds nothing: only touch reports arm the count.
    press_flag = true;
    for (int pass = 0; pass < 30; pass++) Proc_VGA_3th(pass == 0 ? 2 : 0, 9, 0);
    EXPECT_TRUE(press_flag);
}

TEST_F(FrameDispatch, APreviewOrTheVolumePopUpKeepsInputFromThePage) {
    struct Case {
        int preview_flag, bg_playing, width_step, vol_popup, handler_calls;
    } const cases[] = {
        {3, 1, 80, 0, 1},   // the background video: the page takes the pass
        {3, 0, 79, 0, 0},   // a song preview still growing: progress and cursor only
        {3, 0, 80, 0, 0},   // a preview at full size: its window takes the pass
        {3, 1, 80, 1, 0},   // the volume pop-up is open
    };
    for (const Case& c : cases) {
        g_vga_preview_flag = c.preview_flag;
        g_BG_play_flag = c.bg_playing;
        g_preview_width_step = c.width_step;
        comm.vol_disp_step = c.vol_popup;
        g_page_handler_calls = 0;
        Proc_VGA_3th(1, 9, 0);
        EXPECT_EQ(g_page_handler_calls, c.handler_calls) << c.bg_playing << "/" << c.width_step << "/" << c.vol_popup;
    }
}

TEST_F(FrameDispatch, TheMainPageAndSingerSongsReleaseTheSingerSurfacesOnce) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = cs.height = 8;
    g_SingerBase_Surface = NEXUS_Surface_Create(&cs);
    g_SingerPicture_Surface[1] = NEXUS_Surface_Create(&cs);
    singer.total = 12;
    g_Singer_Surface[11] = NEXUS_Surface_Create(&cs);
    VEXO_CUR_INIT_PROC = VGA_3th_Init_Tese;  // another page keeps them
    Proc_VGA_3th(0, 0, 0);
    EXPECT_NE(g_SingerBase_Surface, nullptr);
    VEXO_CUR_INIT_PROC = vga_3th_init_main;
    Proc_VGA_3th(0, 0, 0);
    EXPECT_EQ(g_SingerBase_Surface, nullptr);
    EXPECT_EQ(g_SingerPicture_Surface[1], nullptr);
    EXPECT_EQ(g_Singer_Surface[11], nullptr);
    singer.total = 16;
}
// The touch that closed a panel, and a touch that begins a moment later where the panel was,
// do not reach the page below; a touch after the moment does.
TEST_F(FrameDispatch, ATapJustAfterAPanelClosesDoesNotActUnderIt) {
    g_panel_calls = 0;
    popup_take_page(shell_test_back, closing_panel, nullptr);
    Proc_VGA_3th(1, 9, 0);  // the press that closes the panel
    EXPECT_EQ(g_panel_calls, 1);
    ASSERT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    const struct {
        const char* what;
        unsigned msflag;
        uint64_t later_ms;  // after the panel closed
        int page_calls;
    } passes[] = {
        {"the closing finger moves", 9, 0, 0},
        {"and lifts", 8, 0, 0},
        {"a press a moment later", 9, POPUP_CLOSED_HOLD_MS / 2, 0},
        {"its release, after the moment", 8, POPUP_CLOSED_HOLD_MS + 100, 0},
        {"a press after the moment", 9, POPUP_CLOSED_HOLD_MS + 100, 1},
        {"its release", 8, POPUP_CLOSED_HOLD_MS + 100, 2},
    };
    const uint64_t closed = plat_clock_ms();
    for (const auto& p : passes) {
        SCOPED_TRACE(p.what);
        const uint64_t now = plat_clock_ms();
        if (closed + p.later_ms > now) plat_clock_advance_us((closed + p.later_ms - now) * 1000);
        Proc_VGA_3th(1, p.msflag, 0);
        EXPECT_EQ(g_page_handler_calls, p.page_calls);
    }
    EXPECT_EQ(g_panel_calls, 1);
}
}  // namespace
