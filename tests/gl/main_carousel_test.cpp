// The main page's carousel drawn by the render thread and put on the touch screen.
#include "gl_rig.h"

#include "gl/render/gl_window.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"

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

// The ordered-songs panel opened over the main page: the carousel's frames are laid around it,
// never over it (the saved page under the panel holds the main page, not the panel).
TEST_F(MainCarousel, TheOrderedSongsPanelStaysWholeOverTheCarousel) {
    constexpr uint32_t kPanel = 0xFF803010, kHeader = 0xFFF0F0F0;
    const Rect panel{780, 90, 480, 560};
    order_song.icon_d[0] = panel;
    vga_3th_surface_fill(&g_surface_tbuf, Rect{0, 0, 1280, 720}, kBackground);
    vga_3th_surface_fill(&g_surface_tbuf, panel, kPanel);
    vga_3th_surface_fill(&g_surface_tbuf, Rect{panel.x, panel.y, panel.w, 90}, kHeader);
    VEXO_CUR_INIT_PROC = VGA_3th_Iint_order;
    start_effect(10, 0);
    const bool rested = run_until_rest(true);
    VEXO_CUR_INIT_PROC = nullptr;
    order_song.icon_d[0] = Rect{};
    ASSERT_TRUE(rested);
    struct Point {
        const char* what;
        int x, y;
        uint32_t colour;
    } points[] = {
        {"the panel's header band", 800, 100, kHeader},   {"the header's right end", 1250, 170, kHeader},
        {"the panel over icon 4", 857, 340, kPanel},      {"the panel below the effect", 1000, 600, kPanel},
        {"icon 3 beside the panel", 640, 330, icon_colour(3, 0)}, {"icon 2", 423, 340, icon_colour(2, 0)},
        {"the page above the icons", 640, 90, kBackground},
    };
    for (const Point& p : points)
        EXPECT_PRED2(near_colour, pixel_of(g_surface_tbuf, p.x, p.y), p.colour) << p.what;
    EXPECT_EQ(pixel_of(g_surface_VGA, 800, 100), pixel_of(g_surface_tbuf, 800, 100)) << "published";
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(g_surface_tbuf, &m);
    plat_png_write(test_picture_path("carousel_under_order_panel.png").c_str(),
                   static_cast<const uint32_t*>(m.buffer), 1280, 720);
}

// The bands of an area around a hole cover every pixel of the area outside the hole once and
// none inside it.
TEST(EffectArea, BandsAroundAHoleCoverTheRestOnce) {
    const GL_rect area{10, 20, 40, 30};
    const struct {
        const char* what;
        Rect hole;
        int parts;
    } cases[] = {
        {"inside", {20, 30, 10, 10}, 4},       {"over the right edge", {40, 25, 30, 10}, 3},
        {"over the top-left corner", {0, 0, 20, 30}, 2}, {"outside", {60, 20, 10, 10}, 1},
        {"empty", {20, 30, 0, 10}, 1},          {"covering it", {0, 0, 100, 100}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GL_rect out[4];
        const int n = gl_area_around(area, c.hole, out);
        EXPECT_EQ(n, c.parts);
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 80; x++) {
                int covered = 0;
                for (int i = 0; i < n; i++)
                    covered += x >= out[i].x && x < out[i].x + out[i].w && y >= out[i].y && y < out[i].y + out[i].h;
                const bool in_area = x >= 10 && x < 50 && y >= 20 && y < 50;
                const bool in_hole = x >= c.hole.x && x < c.hole.x + c.hole.w && y >= c.hole.y && y < c.hole.y + c.hole.h;
                ASSERT_EQ(covered, in_area && !in_hole ? 1 : 0) << x << "," << y;
            }
    }
}
}  // namespace
