// The main page's carousel drawn by the render thread and put on the touch screen.
#include "gl_rig.h"

#include "platform/display/plat_png.h"
#include "support/test_pictures.h"

namespace {
// Icon i (0..6) in a colour of its own; the second picture of each is darker.
uint32_t icon_colour(int i, int pair) {
    static const uint32_t kColours[7] = {0xFFE03030, 0xFF30E030, 0xFF3030E0, 0xFFE0E030,
                                         0xFFE030E0, 0xFF30E0E0, 0xFFF0A040};
    return pair == 0 ? kColours[i] : (kColours[i] & 0xFF7F7F7F);
}

class MainCarousel : public GlRig {
protected:
    void SetUp() override {
        GlRig::SetUp();
        for (int i = 0; i < 7; i++)
            for (int pair = 0; pair < 2; pair++)
                root.write("/mnt/vod_tolm/vexo/img3/main_" + std::to_string(pair) + "_" + std::to_string(i + 1) + ".pcx",
                           flat_picture(218 * 293, icon_colour(i, pair)));
        const Rect whole = {0, 0, 1280, 720};
        vga_3th_surface_fill(&g_tmp_tbuf.surface[0], whole, kBackground);
    }
    static constexpr uint32_t kBackground = 0xFF204060;
};

TEST_F(MainCarousel, EntranceWaitsForTheVideoTakes44FramesAndRestsWithEveryBufferBack) {
    // No frames while the video fills the screen; the effect resumes afterwards.
    g_pip_status = 2;
    unsigned before = plat_egl_frames();
    start_effect(10, 0);
    EXPECT_FALSE(wait_real([&] { return plat_egl_frames() != before; }, 60));
    g_pip_status = 0;
    ASSERT_TRUE(run_until_rest(true));
    EXPECT_EQ(plat_egl_frames() - before, 44u);
    EXPECT_EQ(step_index, 0);
    EXPECT_EQ(render_3d_on, 0);
    EXPECT_EQ(windowThread[0].current_3d_context, nullptr);
    // At rest slot p shows icon p; the middle one stands a little higher. Points well inside
    // each icon; the area's background shows between them.
    EXPECT_PRED2(near_colour, pixel_of(g_surface_tbuf, 640, 330), icon_colour(3, 0));
    EXPECT_PRED2(near_colour, pixel_of(g_surface_tbuf, 423, 340), icon_colour(2, 0));
    EXPECT_PRED2(near_colour, pixel_of(g_surface_tbuf, 857, 340), icon_colour(4, 0));
    EXPECT_PRED2(near_colour, pixel_of(g_surface_tbuf, 84, 342), icon_colour(0, 0));
    EXPECT_PRED2(near_colour, pixel_of(g_surface_tbuf, 640, 90), kBackground);
    // The whole screen was published at the end.
    EXPECT_EQ(pixel_of(g_surface_VGA, 640, 330), pixel_of(g_surface_tbuf, 640, 330));
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(g_surface_tbuf, &m);
    plat_png_write(test_picture_path("carousel_at_rest.png").c_str(),
                   static_cast<const uint32_t*>(m.buffer), 1280, 720);
}

TEST_F(MainCarousel, IconSwitchKeepsBothPicturesAndPublishesTheScreen) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = 218;
    cs.height = 293;
    for (int i = 0; i < 2; i++) main_3th.switch_surface[i] = NEXUS_Surface_Create(&cs);
    main_3th.req_icon_switch_index = 2;
    main_3th.switch_step = 0;
    start_effect(10, 2);
    ASSERT_TRUE(run_until_rest(true));
    EXPECT_EQ(main_3th.switch_step, 2);
    EXPECT_EQ(main_3th.main_req_icon[2], 1);
    // Icon 2 rests at slot 2, whose rectangle is 199 x 256.
    EXPECT_PRED2(near_colour, pixel_of(main_3th.switch_surface[0], 99, 128), icon_colour(2, 0));
    EXPECT_PRED2(near_colour, pixel_of(main_3th.switch_surface[1], 99, 128), icon_colour(2, 1));
    for (int i = 0; i < 2; i++) NEXUS_Surface_Destroy(main_3th.switch_surface[i]);
}
}  // namespace
