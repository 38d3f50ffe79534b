// The main page's entry, its handler's idle icon switch and the cross-fade of the switch.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/boot/main_loop_wait.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "platform/display/plat_png.h"
#include "support/test_pictures.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr uint32_t OLD_ICON = 0xFFC03020, NEW_ICON = 0xFF2040C0;

class MainEntry : public ShellScreen {
protected:
    ManualClock clock;
    void SetUp() override {
        ShellScreen::SetUp();
        use_generated_skin();
        g_SetupFlag = 0;
        main_3th.cur_cate = 0;
        render_3d_on = 0;
        iocn_pos_index = 0;
        vga_3th_main_reset_switch();
        vga_3th_main_reset_press();
    }
    void TearDown() override {
        free_switch_surface();
        render_3d_on = 0;
        render_mode = -1;
        frame_count = -3;
        VEXO_CUR_INIT_PROC = nullptr;
        ShellScreen::TearDown();
    }
    // The main page entered and the renderer idle, as after the carousel's entrance.
    void enter() {
        VEXO_CUR_INIT_PROC = nullptr;
        vga_3th_init_main(0);
        render_3d_on = 0;
        g_msflag = 0;
    }
    static void pass(int code = 0) {
        g_msflag = code;
        vga_3th_proc_main_mouse();
    }
    // A pass at the idle pace: one step of the fade.
    static void idle_pass() {
        plat_clock_advance_us(20 * 1000);
        pass();
    }
    static void paint(NEXUS_SurfaceHandle s, uint32_t argb) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        auto* p = static_cast<uint32_t*>(m.buffer);
        for (int i = 0; i < 208 * 278; i++) p[i] = argb;
        NEXUS_Surface_Flush(s);
    }
    // The compositor's two captures: the old and the new picture of icon k.
    static void captured(uint32_t old_pic, uint32_t new_pic) {
        paint(main_3th.switch_surface[0], old_pic);
        paint(main_3th.switch_surface[1], new_pic);
        main_3th.switch_step = 2;
        render_3d_on = 0;
    }
    static void write_png(const char* name) {
        plat_png_write(test_picture_path(name).c_str(), back(), 1280, 720);
    }
};

TEST_F(MainEntry, EntryInstallsThePageAndStartsTheCarousel) {
    g_save_mousex = g_save_mousey = 40;
    g_cur_mousex = g_cur_mousey = 300;
    VEXO_CUR_INIT_PROC = nullptr;
    vga_3th_init_main(0);
    EXPECT_EQ(VEXO_CUR_PROC, vga_3th_viod);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, vga_3th_proc_main_mouse);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
    EXPECT_EQ(g_cur_mousex, 0);
    EXPECT_EQ(g_cur_mousey, 688);
    EXPECT_EQ(render_mode, 10);
    EXPECT_EQ(frame_count, 999);
    EXPECT_EQ(totalDrawCount, 999);
    EXPECT_EQ(g_save_mousex, -1);
    EXPECT_EQ(g_save_mousey, -1);
    EXPECT_EQ(main_3th.click_state, -2);
    EXPECT_EQ(main_3th.req_icon_switch_index, -1);
    for (NEXUS_SurfaceHandle s : main_3th.switch_surface) EXPECT_NE(s, nullptr);
    write_png("main_page_at_rest.png");

    // Entered again while current, outside the setup menu: only the trace line.
    VEXO_CUR_PROC = shell_test_idle;
    g_cur_mousex = 500;
    vga_3th_init_main(0);
    EXPECT_EQ(VEXO_CUR_PROC, shell_test_idle);
    EXPECT_EQ(g_cur_mousex, 500);
}

TEST_F(MainEntry, TwoIdleSecondsStartTheSwitchOfOneIcon) {
    enter();
    pass();
    const uint32_t t0 = main_3th.last_action_time;
    ASSERT_NE(t0, 0u);
    plat_clock_advance_us(2000 * 1000);
    pass();
    EXPECT_EQ(main_3th.req_icon_switch_index, -1);
    plat_clock_advance_us(1 * 1000);
    pass();
    EXPECT_EQ(main_3th.req_icon_switch_index, (int)((t0 + 2001) % 7));
    EXPECT_EQ(main_3th.switch_step, 0);
    EXPECT_EQ(direction, 2);
    EXPECT_EQ(render_3d_on, 1);

    // The cross-fade runs from step 2 and the switch is over at 573.
    captured(OLD_ICON, NEW_ICON);
    for (int n = 0; n < 571; n++) idle_pass();
    EXPECT_EQ(main_3th.switch_step, 573);
    idle_pass();
    EXPECT_EQ(main_3th.req_icon_switch_index, -1);
    EXPECT_EQ(main_3th.last_action_time, 0u);
}

// The fade takes a step every 20 ms (a pass at the idle pace) whatever the pace of the passes:
// passes every millisecond do not hurry it, and the main loop may wait from one drawn step to
// the next (it is asked back for that time); a pass that comes late draws the step it owes, and
// the next drawn one comes a full interval after it: no frame is left out.
TEST_F(MainEntry, TheFadeKeepsItsStepsOnTheClockWhateverThePace) {
    const struct {
        int type, every;  // steps between drawn ones
    } types[] = {{0, 10}, {4, 30}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        vga_3th_main_reset_switch();
        enter();
        main_3th.req_icon_switch_index = 3;
        vga_3th_main_switch_type(t.type);
        captured(OLD_ICON, NEW_ICON);
        vexo_main_loop_wait();  // no time asked from before
        pass();                 // step 0, drawn at once
        EXPECT_EQ(main_3th.switch_step, 3);
        EXPECT_EQ(vexo_main_loop_next_due(), 20u * t.every) << "back for the next drawn step";
        for (int ms = 1; ms <= 40; ms++) {  // forty passes within 40 ms: two steps
            plat_clock_advance_us(1000);
            pass();
        }
        EXPECT_EQ(main_3th.switch_step, 5);
        vexo_main_loop_wait();
        plat_clock_advance_us(20 * 1000 * (t.every - 2));  // at the next drawn step's time
        pass();
        EXPECT_EQ(main_3th.switch_step, 3 + t.every);
        vexo_main_loop_wait();
        plat_clock_advance_us(5000 * 1000);  // a pass five seconds late: one frame, the one owed
        pass();
        EXPECT_EQ(main_3th.switch_step, 3 + 2 * t.every);
        EXPECT_EQ(vexo_main_loop_next_due(), 20u * t.every);
        vexo_main_loop_wait();
    }
}

// The main page at its idle lets the main loop rest (the common bar's look and the timed steps
// say when they want the next pass); anything under way on it keeps the idle frame pace.
TEST_F(MainEntry, OnlyTheIdleMainPageLetsTheMainLoopRest) {
    const struct {
        const char* what;
        void (*set)();
        bool rest;
    } cases[] = {
        {"the main page at its idle", [] {}, true},
        {"a fade between two drawn steps", [] { main_3th.req_icon_switch_index = 3, main_3th.switch_step = 40; }, true},
        {"the compositor capturing the switch",
         [] { main_3th.req_icon_switch_index = 3, main_3th.switch_step = 1; },
         false},
        {"frames asked of the renderer", [] { render_3d_on = 1; }, false},
        {"the hot category cards", [] { main_3th.cur_cate = 1; }, false},
        {"a song preview playing", [] { g_vga_preview_flag = 3, g_BG_play_flag = 0; }, false},
        {"the background video playing", [] { g_vga_preview_flag = 3, g_BG_play_flag = 1; }, true},
        {"the volume pop-up rolling", [] { comm.vol_disp_step = 1; }, false},
        {"a deletion tip", [] { Del_End_Tip_Flag = true; }, false},
        {"another page", [] { VEXO_CUR_PROC_MOUSE = nullptr; }, false},
        {"the logo replaying",  // its still frame, then ten seconds later its first frame
         [] { VGA_DrawLogoAnimation(), plat_clock_advance_us(10100 * 1000), VGA_DrawLogoAnimation(); }, false},
    };
    press_flag = false;
    // The logo's 70 frames (their pixels do not matter here).
    const std::string logo = root.host("/mnt/vod_tolm/vexo/LOGO.pcx");
    std::ofstream{logo};
    std::filesystem::resize_file(logo, 70 * 256 * 50 * 4);
    for (const auto& c : cases) {
        vga_logo_animation_reset();
        SCOPED_TRACE(c.what);
        enter();
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        comm.vol_disp_step = 0;
        Del_End_Tip_Flag = false;
        c.set();
        EXPECT_EQ(vga_3th_pass_at_rest(), c.rest);
        main_3th.req_icon_switch_index = -1;
        main_3th.switch_step = -1;
        main_3th.cur_cate = 0;
        render_3d_on = 0;
    }
    g_vga_preview_flag = 0;
    g_BG_play_flag = 0;
    comm.vol_disp_step = 0;
    Del_End_Tip_Flag = false;
    vga_logo_animation_reset();
}

TEST_F(MainEntry, AMissingSwitchSurfaceSkipsTheSwitch) {
    enter();
    NEXUS_Surface_Destroy(main_3th.switch_surface[2]);
    main_3th.switch_surface[2] = nullptr;
    pass();
    plat_clock_advance_us(5000 * 1000);
    pass();
    EXPECT_EQ(main_3th.req_icon_switch_index, -1);
    EXPECT_EQ(render_3d_on, 0);
}

TEST_F(MainEntry, APressDuringTheFadeBringsTheOldPictureBackAtOnce) {
    enter();
    main_3th.req_icon_switch_index = 3;  // the middle position while the carousel is unturned
    vga_3th_main_switch_type(4);
    captured(OLD_ICON, NEW_ICON);
    for (int n = 0; n < 91; n++) idle_pass();  // steps 0..90: the new picture is fading in
    write_png("main_page_cross_fade.png");
    const uint32_t mid = back()[(size_t)320 * 1280 + 640];
    EXPECT_NE(mid & 0xFFFFFF, OLD_ICON & 0xFFFFFF);

    g_cur_mousex = 20, g_cur_mousey = 20;
    pass(9);
    EXPECT_EQ(back()[(size_t)320 * 1280 + 640] & 0xFFFFFF, OLD_ICON & 0xFFFFFF);
    EXPECT_EQ(main_3th.req_icon_switch_index, -1);
    EXPECT_EQ(main_3th.switch_step, -1);
    pass(8);
}

TEST(MainFade, StepsWipeAndFadeByTheirEffect) {
    struct Case {
        int s, type;
        bool draw;
        int wipe, alpha_old, alpha_new;
        Rect source;
        int dest_x, dest_y;
    } const cases[] = {
        {0, 0, true, 1, 12, 242, {200 - 5, 0, 5, 100}, 0, 0},
        {10, 1, true, 2, 12, 242, {0, 100 - 5, 200, 5}, 0, 0},
        {15, 2, false, 2, 12, 242, {0, 0, 10, 100}, 190, 0},
        {60, 3, true, 7, 38, 216, {0, 0, 200, 17}, 0, 83},
        {30, 4, true, 4, 25, 229, {0, 0, 200, 100}, 0, 0},
        {40, 4, false, 5, 25, 229, {0, 0, 200, 100}, 0, 0},
        {570, 0, true, 40, 255, 0, {0, 0, 200, 100}, 0, 0},
    };
    for (const Case& c : cases) {
        const MainFadeStep f = main_fade_step(c.s, c.type, 200, 100);
        EXPECT_EQ(f.draw, c.draw) << c.s;
        EXPECT_EQ(f.wipe, c.wipe) << c.s;
        EXPECT_EQ(f.alpha_old, c.alpha_old) << c.s;
        EXPECT_EQ(f.alpha_new, c.alpha_new) << c.s;
        EXPECT_EQ(f.source.x, c.source.x) << c.s;
        EXPECT_EQ(f.source.y, c.source.y) << c.s;
        EXPECT_EQ(f.source.w, c.source.w) << c.s;
        EXPECT_EQ(f.source.h, c.source.h) << c.s;
        EXPECT_EQ(f.dest_x, c.dest_x) << c.s;
        EXPECT_EQ(f.dest_y, c.dest_y) << c.s;
    }
}
}  // namespace

namespace {
TEST_F(MainEntry, TheTwoDimensionalFormLoadsItsSixIconsWhereThereArePictures) {
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img_new/main5.pcx"));
    Load_MainPage_Icon();
    const int sizes[6][2] = {{313, 197}, {214, 242}, {230, 185}, {258, 152}, {181, 146}, {274, 162}};
    for (int i = 0; i < 5; i++) {
        ASSERT_NE(main_3th.vga_3th_surface[i].surface, nullptr) << i;
        EXPECT_EQ(main_3th.pos_c[i].w, sizes[i][0]);
        EXPECT_EQ(main_3th.pos_c[i].h, sizes[i][1]);
        // The picture's corner is the generator's black, opaque; its middle is the tint.
        EXPECT_EQ(word(main_3th.vga_3th_surface[i].surface, 0, 0), 0xFF000000u) << i;
        EXPECT_NE(word(main_3th.vga_3th_surface[i].surface, 20, sizes[i][1] / 2) & 0xFFFFFF, 0u) << i;
    }
    EXPECT_EQ(main_3th.vga_3th_surface[5].surface, nullptr);
    EXPECT_EQ(main_3th.pos_c[5].x, 23);
    for (Surface& s : main_3th.vga_3th_surface) pack_free(&s);
}
}  // namespace
