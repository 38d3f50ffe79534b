// Page turns and the chart carousel drawn by the render thread.
#include "gl_rig.h"

#include <cmath>
#include <utility>

#include "gl/gl_3d.h"
#include "gl/render/gl_window.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "platform/host/plat_clock.h"


class PageTurn : public GlRig {
protected:
    // A song list page held by a finger 100 px right of where it went down, 45 frames to turn.
    static void fold_under_a_finger() {
        song.area = {100, 150, 900, 400};
        render_mode = 0;
        direction = 0;
        totalDrawCount = frame_count = 45;
        g_save_mousex = 200;
        g_save_mousey = 300;
        g_cur_mousex = 300;
        g_cur_mousey = 300;
    }
};

TEST_F(PageTurn, ReleasedFoldCompletesRightAt50PixelsAFrame) {
    fold_under_a_finger();
    unsigned before = plat_egl_frames();
    render_3d_on = 1;
    ASSERT_TRUE(wait_real([&] { drain(); return plat_egl_frames() > before; }, 20000));
    render_3d_on = 0;
    ASSERT_TRUE(run_until_rest(false));
    EXPECT_EQ(frame_count, 44);
    g_save_mousex = g_save_mousey = -1;  // released
    before = plat_egl_frames();
    render_3d_on = 1;
    ASSERT_TRUE(run_until_rest(false));
    EXPECT_EQ(plat_egl_frames() - before, 17u);
    EXPECT_EQ(g_es2.bak_mousex, 200 + 900);
    EXPECT_EQ(frame_count, -3);
    EXPECT_EQ(slide_direction.load(), 0);
}

// A list page turning under a finger as a key gives the touch screen to the video (the setup
// or a TV mode): the render thread draws no more, the frame it finished after that is given back
// unseen instead of being laid over the screen the video and the TV's picture now hold, and the
// turn goes on to its end once the page has the screen again.
TEST_F(PageTurn, AFrameFinishedAfterTheVideoTookTheScreenStaysOffIt) {
    fold_under_a_finger();
    const unsigned before = plat_egl_frames();
    render_3d_on = 1;
    ASSERT_TRUE(wait_real([&] { return plat_egl_frames() > before; }, 20000));
    g_pip_status = 2;
    // Two passes of the thread's loop from here: the frame it was in is finished and waits.
    const unsigned passes = gl_render_passes() + 2;
    ASSERT_TRUE(wait_real([&] { return gl_render_passes() >= passes; }, 20000));
    const unsigned drawn = plat_egl_frames();
    ASSERT_NE(windowThread[0].current_3d_context, nullptr);
    constexpr uint32_t kTvPicture = 0xFF0080C0;
    vga_3th_surface_fill(&g_surface_VGA, Rect{0, 0, 1280, 720}, kTvPicture);
    Render_3D_ES20();
    EXPECT_EQ(windowThread[0].current_3d_context, nullptr);
    for (const auto& [x, y] : {std::pair{150, 200}, {550, 350}, {990, 540}})
        EXPECT_EQ(pixel_of(g_surface_VGA, x, y), kTvPicture) << x << "," << y;
    EXPECT_EQ(plat_egl_frames(), drawn);
    // The page back, the finger up: the turn ends.
    g_pip_status = 0;
    g_save_mousex = g_save_mousey = -1;
    ASSERT_TRUE(run_until_rest(false));
    EXPECT_GT(plat_egl_frames(), drawn);
    EXPECT_EQ(frame_count, -3);
    EXPECT_EQ(slide_direction.load(), 0);
}

TEST_F(PageTurn, ChartEntranceLandsTheDisksOnTheEllipse) {
    render_mode = 8;
    step_index = 0;
    unsigned before = plat_egl_frames();
    start_effect(8, 0);
    ASSERT_TRUE(run_until_rest(true));
    EXPECT_EQ(plat_egl_frames() - before, 60u);
    EXPECT_EQ(step_index, 1);
    EXPECT_EQ(frame_count, -3);
    EXPECT_FLOAT_EQ(fPositionX[4], 0);
    EXPECT_FLOAT_EQ(fPositionZ[4], 0);
    EXPECT_FLOAT_EQ(fPositionY[4], -120);
    EXPECT_FLOAT_EQ(fPositionX[0], -180);
    EXPECT_FLOAT_EQ(fPositionZ[0], -300);
    EXPECT_NEAR(fPositionY[0], 444.2, 0.05);
}

class NoEgl : public GlRig {
protected:
    void SetUp() override {
        plat_egl_set_fail(true);
        GlRig::SetUp();
    }
    void TearDown() override {
        GlRig::TearDown();
        plat_egl_set_fail(false);
    }
};

TEST_F(NoEgl, TheThreadIdlesAndStillStops) {
    unsigned before = plat_egl_frames();
    start_effect(10, 0);
    EXPECT_FALSE(wait_real([&] { return plat_egl_frames() != before; }, 60));
    EXPECT_EQ(render_3d_on, 1);
}

// The driver's start outlasting a stop (software GL on a loaded host takes seconds inside one
// Mesa call, which nothing can interrupt).
class SlowDriverStart : public GlRig {
protected:
    static constexpr unsigned kStartMs = 1500;
    void TearDown() override {
        plat_egl_set_start_delay(0);
        GlRig::TearDown();
    }
    // A frame asked for: the thread begins its set-up and sits in the driver's start.
    static void into_the_start() {
        plat_egl_set_start_delay(kStartMs);
        const unsigned asks = plat_egl_display_asks();
        start_effect(10, 0);
        ASSERT_TRUE(wait_real([&] { return plat_egl_display_asks() != asks; }, 10000));
    }
};

// The exit does not wait for it: the thread is left to the call (it reads nothing the exit
// frees), and once the call returns it draws nothing and ends; the renderer can start again.
TEST_F(SlowDriverStart, TheExitsStopLeavesTheThreadInTheCallAndItEndsWithoutDrawing) {
    const unsigned frames = plat_egl_frames();
    into_the_start();
    const uint64_t asked = plat_real_ms();
    EXPECT_TRUE(gl_renderer_stop_at_exit(100));
    EXPECT_LT(plat_real_ms() - asked, (uint64_t)kStartMs);
    EXPECT_TRUE(gl_renderer_left_running());
    // The thread ends on its own once the call returns; the stop after it joins it.
    plat_egl_set_start_delay(0);
    EXPECT_TRUE(wait_real(
        [] {
            gl_renderer_stop(0);
            return !gl_renderer_left_running();
        },
        10000));
    EXPECT_EQ(plat_egl_frames(), frames);
    // Started again, it draws.
    init_OpenGL_ES20(0);
    start_effect(10, 0);
    EXPECT_TRUE(wait_real([&] { drain(); return plat_egl_frames() != frames; }, 30000));
}
