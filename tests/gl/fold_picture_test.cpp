// What the song page fold shows, drawn on this thread (it plays the render thread) and put on
// the screen by the compositor.
#include "gl_rig.h"

#include "platform/display/plat_png.h"
#include "support/test_pictures.h"

namespace {
constexpr int kAreaX = 190, kAreaY = 160, kTileW = 300, kTileH = 133;

// Tile t of page p: its top half and bottom half in colours of their own.
uint32_t tile_colour(int page, int t, bool top) {
    uint32_t c = 0xFF000000u | (uint32_t)(40 + 80 * page) << 16 | (uint32_t)(20 + 25 * t) << 8 | (top ? 0x20u : 0xE0u);
    return c;
}

class FoldPicture : public EffectState {
protected:
    NEXUS_SurfaceHandle pages[3] = {};
    bool ready = false;

    void SetUp() override {
        EffectState::SetUp();
        Create_Surface();
        Vexo_Create_Tmp_Vga_Surface(0);
        const Rect whole = {0, 0, 1280, 720};
        vga_3th_surface_fill(&g_tmp_tbuf.surface[0], whole, 0xFF101010);
        song.area = {kAreaX, kAreaY, 3 * kTileW, 3 * kTileH};
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.width = 3 * kTileW;
        cs.height = 3 * kTileH;
        for (int p = 0; p < 3; p++) {
            pages[p] = NEXUS_Surface_Create(&cs);
            for (int t = 0; t < 9; t++)
                for (int half = 0; half < 2; half++) {
                    Rect r = {kTileW * (t % 3), kTileH * (t / 3) + half * (kTileH / 2), kTileW,
                              half == 0 ? kTileH / 2 : kTileH - kTileH / 2};
                    vga_3th_surface_fill(&pages[p], r, tile_colour(p, t, half == 0));
                }
        }
        gl_platform_begin();
        ready = gl_window_begin(&windowThread[0]);
        render_mode = 0;
        // Objects 0-8 the current page, 9-17 the previous, 18-26 the next.
        for (int i = 0; i < 27; i++) {
            int t = i % 9;
            GL_rect rect = {(uint16_t)(kAreaX + kTileW * (t % 3)), (uint16_t)(kAreaY + kTileH * (t / 3)), kTileW, kTileH};
            GL_rect sur = {(uint16_t)(kTileW * (t % 3)), (uint16_t)(kTileH * (t / 3)), kTileW, kTileH};
            GL_Object[i] = CreatOject(&windowThread[0], &pages[i / 9], &rect, &sur, i);
        }
        totalDrawCount = 45;
        frame_count = 44;  // the objects exist
        direction = 0;
        render_3d_on = 1;
    }
    void TearDown() override {
        gl_window_end(&windowThread[0]);
        gl_platform_end();
        for (NEXUS_SurfaceHandle& p : pages) NEXUS_Surface_Destroy(p);
        Vexo_Create_Tmp_Vga_Surface(1);
        close_bringup();
        EffectState::TearDown();
    }
    // One frame with the pointer dragged dx to the right of where it was pressed.
    void frame_at(int dx) {
        g_save_mousex = 300;
        g_save_mousey = 300;
        g_cur_mousex = 300 + dx;
        g_cur_mousey = 300;
        gl_draw_frame(&windowThread[0]);
        Render_3D_ES20();
    }
    static uint32_t screen_at_tile(int t, bool top) {
        return pixel_of(g_surface_VGA, kAreaX + kTileW * (t % 3) + kTileW / 2,
                        kAreaY + kTileH * (t / 3) + (top ? 20 : kTileH - 20));
    }
};

TEST_F(FoldPicture, TheFoldTurnsThePageOverToThePreviousPageUpright) {
    ASSERT_TRUE(ready);
    frame_at(0);
    for (int t = 0; t < 9; t++) {
        EXPECT_PRED2(near_colour, screen_at_tile(t, true), tile_colour(0, t, true)) << t;
        EXPECT_PRED2(near_colour, screen_at_tile(t, false), tile_colour(0, t, false)) << t;
    }
    frame_at(450);  // mid-turn: a picture to look at
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(g_surface_VGA, &m);
    plat_png_write(test_picture_path("fold_mid_turn.png").c_str(),
                   static_cast<const uint32_t*>(m.buffer), 1280, 720);
    frame_at(900);  // the whole width: the backs show the previous page, top still at the top
    for (int t = 0; t < 9; t++) {
        EXPECT_PRED2(near_colour, screen_at_tile(t, true), tile_colour(1, t, true)) << t;
        EXPECT_PRED2(near_colour, screen_at_tile(t, false), tile_colour(1, t, false)) << t;
    }
    EXPECT_EQ(plat_egl_buffers_out(), 0);
}
}  // namespace
