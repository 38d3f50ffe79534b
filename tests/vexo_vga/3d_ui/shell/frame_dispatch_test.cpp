// One frame of the 3-D skin: who gets the pass's input while the video fills the screen, a
// preview plays or the volume pop-up is open, the right button, and the touch hold.
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/vga_pages.h"

namespace {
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
}  // namespace
