// Page turns and the chart carousel drawn by the render thread.
#include "gl_rig.h"

#include <cmath>


class PageTurn : public GlRig {};

TEST_F(PageTurn, ReleasedFoldCompletesRightAt50PixelsAFrame) {
    song.area = {100, 150, 900, 400};
    render_mode = 0;
    direction = 0;
    totalDrawCount = frame_count = 45;
    g_save_mousex = 200;
    g_save_mousey = 300;
    g_cur_mousex = 300;  // 100 px to the right
    g_cur_mousey = 300;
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
