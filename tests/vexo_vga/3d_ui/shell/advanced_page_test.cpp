// The advanced service page: its zoom from the panel's icon, the calibration prompt and its
// removal once the calibration finished, and the notes picture over the whole screen that only
// the top right corner (touch) or any mouse press closes, with the bar idle meanwhile.
#include "service_rig.h"
#include "vexo_vga/3d_ui/shell/sound_panel.h"

namespace {
struct AdvancedPage : ServiceRig {
    void open_page() {
        open();
        VGA_3th_FUWU_advance();
        ASSERT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_FUWU_advance_proc);
    }
    static void touch(int code, int x, int y, int source) {
        g_tpflag = source;
        event(code, x, y);
    }
    static uint32_t shown_at(int x, int y) { return static_cast<uint32_t*>(g_VGA_surface_addr)[y * 1280 + x]; }
    uint32_t notes_at(int x, int y) {
        const std::string bytes = root.read("/mnt/vod_tolm/vexo/tip.pcx");
        uint32_t p = 0;
        memcpy(&p, bytes.data() + ((size_t)y * 1280 + x) * 4, 4);
        return p;
    }
};

TEST_F(AdvancedPage, ZoomsUpFromTheAdvancedIcon) {
    open();
    plat_graphics2d_record(true);
    const uint64_t t0 = clock_ms();
    VGA_3th_FUWU_advance();
    EXPECT_EQ(clock_ms() - t0, 20u * 10);
    std::vector<NEXUS_Rect> steps;
    for (const PlatG2dRecord& r : blits_from(g_surface_tbuf))
        if (r.output == g_surface_VGA && same(r.source_rect, PANEL)) steps.push_back(r.output_rect);
    plat_graphics2d_record(false);
    ASSERT_EQ(steps.size(), 20u);
    EXPECT_LT(steps[0].width, 200);  // from the advanced icon (117 x 107)
    EXPECT_TRUE(same(steps.back(), PANEL));
}

TEST_F(AdvancedPage, TheCalibrationPromptShowsAtThePressAndGoesWhenItFinished) {
    g_SetupData.Language = '0';
    Change_Message();
    real_fonts();
    open_page();
    plat_graphics2d_record(true);
    press(g_fuwu_d_5[11]);
    std::vector<NEXUS_Rect> text;
    for (const PlatG2dRecord& r : blits_from(song.sl_base[0].surface))
        if (r.output == g_surface_tbuf) text.push_back(r.output_rect);
    plat_graphics2d_record(false);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_TRUE(same(text[0], {696, 460, 288, 48}));
    EXPECT_EQ(g_WaitForTouchScreenData, 1u);
    EXPECT_EQ(g_WaitForTouchScreenData_flag, 1);
    const uint32_t under = panel_at(g_fuwu_base, 10, 10);  // what the prompt covers, kept
    release(g_fuwu_d_5[11]);
    event(0, 1250, 600);  // passes while the calibration waits: the prompt stays
    EXPECT_EQ(g_WaitForTouchScreenData, 1u);
    g_WaitForTouchScreenData_flag = 2;  // the calibration finished
    event(0, 1250, 600);
    EXPECT_EQ(g_WaitForTouchScreenData, 0u);
    EXPECT_EQ(g_WaitForTouchScreenData_flag, 0);
    EXPECT_EQ(back_at(696 + 10, 460 + 10), under);
}

TEST_F(AdvancedPage, TheNotesPictureClosesOnlyFromTheCornerOrWithTheMouse) {
    struct Case {
        int x, y, source;
        bool closes;
    } const cases[] = {{1200, 50, 1, true}, {1000, 50, 1, false}, {500, 400, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " source " << c.source);
        open_page();
        press(g_fuwu_d_5[12]);
        ASSERT_EQ(g_fuwu_adv_disp, 1);
        EXPECT_EQ(shown_at(640, 100), notes_at(640, 100));
        EXPECT_EQ(shown_at(5, 715), notes_at(5, 715));
        // The bar is idle: its sound button does not open the sound panel.
        g_tpflag = 1;
        Proc_VGA_3th(1, 9, 0);
        Proc_VGA_3th(1, 8, 0);
        EXPECT_TRUE(panel_open());
        EXPECT_EQ(g_fuwu_adv_disp, 1);
        touch(9, c.x, c.y, c.source);
        EXPECT_EQ(g_fuwu_adv_disp, c.closes ? 0 : 1);
        if (c.closes) {
            EXPECT_EQ(shown_at(640, 100), back_at(640, 100));
        }
        g_fuwu_adv_disp = 0;
        vga_lend_screen(false);
        VGA_3th_FUWU_esc(0);
    }
}

// While the notes fill the screen, what the pages publish meanwhile (the bar's ordered-songs
// badge, a whole-screen repaint, the cursor) stays in the back buffer; the notes close onto it.
TEST_F(AdvancedPage, NothingIsDrawnOverTheNotes) {
    open_page();
    press(g_fuwu_d_5[12]);
    ASSERT_EQ(g_fuwu_adv_disp, 1);
    VGA_3th_Update_SongCount();
    update_disp(0, 0, 1280, 720);
    g_cur_mousex = 600, g_cur_mousey = 300;
    Vexo_show_mouse();
    for (const auto& [x, y] : {std::pair{640, 100}, std::pair{5, 715}, std::pair{900, 680}, std::pair{610, 310}})
        EXPECT_EQ(shown_at(x, y), notes_at(x, y)) << x << "," << y;
    touch(9, 1200, 50, 1);
    EXPECT_EQ(g_fuwu_adv_disp, 0);
    EXPECT_EQ(shown_at(640, 100), back_at(640, 100));
}

TEST_F(AdvancedPage, APressedLookShowsAgainAfterTheNextOpening) {
    const Rect& r = g_fuwu_d_5[10];
    for (int opening = 0; opening < 2; opening++) {
        open_page();
        press(r);  // the exit route: only the look
        EXPECT_EQ(back_at(r.x + 20, r.y + 20), panel_at(g_fuwu_buf[24], 20, 20)) << opening;
        VGA_3th_FUWU_esc(0);
        press_flag = false;
    }
}

TEST_F(AdvancedPage, ACalibrationStartedElsewhereIsDroppedByTheNotes) {
    open_page();
    g_WaitForTouchScreenData = 1;
    g_WaitForTouchScreenData_flag = 0;
    press(g_fuwu_d_5[12]);
    EXPECT_EQ(g_WaitForTouchScreenData, 0u);
    EXPECT_EQ(g_fuwu_adv_disp, 1);
}

TEST_F(AdvancedPage, APressOutsideOrOnTheCloseButtonClosesThePanel) {
    for (const Rect& at : {Rect{100, 300, 1, 1}, g_fuwu_d_5[13]}) {
        open_page();
        press(at);
        EXPECT_FALSE(panel_open());
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
        EXPECT_EQ(g_msflag, 0);
        press_flag = false;
    }
}
}  // namespace
