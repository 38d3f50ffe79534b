// The preview window's opening and the common-bar button frames, each paced on the clock.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "support/manual_clock.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Drives the animation steps by hand: a test moves the manual clock, calls one step function and
// looks at the globals or the back buffer. Nothing moves between those calls, so the limits can be
// tested to the millisecond.
class PassAnimations : public TouchScreen {
protected:
    ManualClock clock;
    void SetUp() override {
        TouchScreen::SetUp();
        Vexo_Create_Tmp_Vga_Surface(0);
        Vexo_1st_ui_furface(0);
        g_vga_picture_index = 0;
        g_pip_status = 0;
        MuteFlag = 0;
    }
    // The animation state is global, so a button or an opening left halfway would run on in the
    // next test.
    void TearDown() override {
        for (short& e : g_mouse_effect) e = 0;
        for (long long& t : g_mouse_effect_time_out) t = 0;
        g_proc_preview_flag = 0;
        g_preview_alpha = 127;
        g_preview_time_out = 0;
        g_paused_flag = false;
        TouchScreen::TearDown();
    }
    // The colour only: the alpha is the saved background's.
    static uint32_t rgb(int x, int y) { return back()[y * 1280 + x] & 0xFFFFFFu; }
    static void advance_ms(unsigned ms) { plat_clock_advance_us(ms * 1000ull); }
};

// The alpha gives the count: twelve steps of 10 take it from 127 to 247, and the thirteenth ends
// the opening and puts it back to 127.
TEST_F(PassAnimations, TheOpeningTakesThirteenStepsAtLeastFiveMillisecondsApart) {
    g_proc_preview_flag = 1;
    g_preview_width_step = 0;
    g_preview_alpha = 127;
    g_preview_time_out = 0;
    g_align = 1;  // placed above its row: the bottom edge stays at 300 + 180
    g_preview_x = 100;
    g_preview_y = 300;
    int steps = 0;
    // Each turn makes two steps, so step 13 is the first call of the seventh turn and leaves
    // through the break. The bound of 50 keeps an opening that does not end from hanging the test.
    while (g_proc_preview_flag == 1 && steps < 50) {
        const int alpha = g_preview_alpha;
        advance_ms(6);
        vga_anim_preview_open();
        steps++;
        if (g_proc_preview_flag == 0) break;
        EXPECT_EQ(g_preview_alpha, alpha + 10);
        advance_ms(5);  // not more than 5 ms later: no step
        vga_anim_preview_open();
        EXPECT_EQ(g_preview_alpha, alpha + 10);
        advance_ms(1);
        vga_anim_preview_open();
        steps++;
        EXPECT_TRUE(g_proc_preview_flag == 0 || g_preview_alpha == alpha + 20);
    }
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(g_preview_width_step, 80);  // full width, 400
    // Gives 255, and 255 + 225 is again the bottom edge of 480.
    EXPECT_EQ(g_preview_y, 300 - 225 + 180);  // 225 high
    EXPECT_EQ(g_align, 0);
    EXPECT_EQ(g_preview_alpha, 127);
    EXPECT_EQ(g_preview_time_out, 0);
}

TEST_F(PassAnimations, ButtonFramesComeEveryNinetyMillisecondsFromTheStateDirectory) {
    constexpr uint32_t PAUSED = 0xFF0000FFu, PLAYING = 0xFF00FF00u;
    root.write("/mnt/vod_tolm/vexo/img1/ico1/1.png", solid_picture(80, 80, PAUSED));
    root.write("/mnt/vod_tolm/vexo/img1/ico11/0.png", solid_picture(80, 80, PLAYING));
    const int x = 186 + 40, y = 603 + 40;
    // The counter runs down and the frame number is one less than it: 2 draws 1.png from the
    // paused directory, then 1 draws 0.png from the playing one.
    g_mouse_effect[1] = 2;
    g_paused_flag = true;
    vga_anim_button_frames();
    EXPECT_EQ(rgb(x, y), PAUSED & 0xFFFFFF);
    EXPECT_EQ(g_mouse_effect[1], 1);
    g_paused_flag = false;
    advance_ms(90);
    vga_anim_button_frames();
    EXPECT_EQ(g_mouse_effect[1], 1) << "not faster than every 90 ms";
    advance_ms(1);
    // The frame is already due at 91 ms, so only the full-screen state holds it back. Once that is
    // cleared, the same moment draws it without another advance.
    g_pip_status = 2;
    vga_anim_button_frames();
    EXPECT_EQ(g_mouse_effect[1], 1) << "rests while the video fills the screen";
    g_pip_status = 0;
    vga_anim_button_frames();
    EXPECT_EQ(rgb(x, y), PLAYING & 0xFFFFFF);
    EXPECT_EQ(g_mouse_effect[1], 0);
    EXPECT_EQ(g_mouse_effect_time_out[1], 0);
}

// The generated skin has every frame the animations read, at their exact sizes; with
// KVOD_KEEP_PICTURES set the main page is kept with pressed buttons and sparkles drawn.
TEST_F(PassAnimations, TheGeneratedSkinHasEveryFrame) {
    use_generated_skin();
    // SetUp made these surfaces before the generated skin was in place, so they are made again
    // from it.
    Vexo_Create_Tmp_Vga_Surface(1);
    Vexo_Create_Tmp_Vga_Surface(0);
    const std::string dir = "/mnt/vod_tolm/vexo/img1/";
    for (const char* sub : {"ico0", "ico1", "ico11", "ico2", "ico3", "ico33", "ico4", "ico5", "ico6", "ico7", "ico8",
                            "ico9"})
        for (int k = 0; k <= 10; k++)
            EXPECT_EQ(std::filesystem::file_size(root.host(dir + sub + "/" + std::to_string(k) + ".png")), 25600u)
                << sub << "/" << k;
    EXPECT_EQ(std::filesystem::file_size(root.host(dir + "xingxing.pcx")), 5u * 160000u);

    g_vga_picture_index = 1;  // the main page on screen
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
    // Taken before any button is drawn, as the colour to compare with at the end.
    const uint32_t page = rgb(common_bar[0][0] + 4, common_bar[0][1] + 40);
    vga_sparkles_reset();
    // A fixed seed gives the sparkles the same places in each run.
    srand(3);
    for (int i = 0; i < 10; i += 3) g_mouse_effect[i] = 11;
    for (int step = 0; step < 3; step++) {
        // More than 90 ms, so each of the three turns draws a new frame. The counters start at 11,
        // which makes the frames 10, 9 and 8.
        advance_ms(100);
        vga_anim_button_frames();
        XingXing_disp();
    }
    EXPECT_NE(rgb(common_bar[0][0] + 4, common_bar[0][1] + 40), page) << "button 0 lit by its third frame";
    const char* keep = getenv("KVOD_KEEP_PICTURES");
    if (keep != nullptr) plat_png_write((std::string(keep) + "/pass_animations.png").c_str(), back(), 1280, 720);
    vga_sparkles_reset();
}
}  // namespace
