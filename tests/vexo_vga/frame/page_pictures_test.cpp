// The classic pages of the generated skin as the touch monitor shows them, with the song video
// playing in the window below the page; written as PNG to KVOD_SNAPSHOT_DIR when it is set.
#include <string>
#include <unistd.h>

#include "platform/display/plat_png.h"
#include "platform/display/plat_screen.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "support/media_chain.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

namespace {
void entry(int) {}

// Opens a display with a video window and the touch framebuffer, then plays a looping clip in that
// window. The tests compare the composed picture with the page surfaces, so they see both layers
// together.
class PagePictures : public TouchScreen {
protected:
    MediaChain chain;
    void SetUp() override {
        TouchScreen::SetUp();
        use_generated_skin();
        NEXUS_DisplaySettings ds;
        NEXUS_Display_GetDefaultSettings(&ds);
        ds.format = NEXUS_VideoFormat_e720p;
        g_display_VGA = NEXUS_Display_Open(1, &ds);
        g_window_VGA = NEXUS_VideoWindow_Open(g_display_VGA, 1);
        NEXUS_GraphicsSettings gs;
        NEXUS_Display_GetGraphicsSettings(g_display_VGA, &gs);
        gs.enabled = true;
        // Places the graphics above the video, so that the clip shows only through the transparent
        // hole of the page.
        gs.zorder = 2;
        NEXUS_Display_SetGraphicsSettings(g_display_VGA, &gs);
        NEXUS_Display_SetGraphicsFramebuffer(g_display_VGA, g_surface_VGA);
        make_page_surfaces();
        ASSERT_EQ(ReadVGACoordinate(), 0);
        ASSERT_TRUE(chain.open(root, "mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_eLoop));
        ASSERT_EQ(chain.start_video(0xE0, NEXUS_VideoCodec_eMpeg2), NEXUS_SUCCESS);
        ASSERT_EQ(NEXUS_VideoWindow_AddInput(g_window_VGA, NEXUS_VideoDecoder_GetConnector(chain.video)), NEXUS_SUCCESS);
        ASSERT_EQ(chain.start(), NEXUS_SUCCESS);
        // Waits for three shown frames, for at most five seconds of real time. Without a frame in
        // the window the comparisons with the page would have no video to find.
        for (uint64_t t0 = plat_real_ms(); chain.video_status().numDisplayed < 3 && plat_real_ms() - t0 < 5000;)
            usleep(5000);  // the decoder runs on real time
        g_cur_mousex = 1000;
        g_cur_mousey = 500;
        g_vga_preview_flag = 0;
        g_basic_setting.VGA_BG_Video_flag = 0;
        g_first_show_vga_flag = 0;
        g_pic_name_index = 0;
    }
    void TearDown() override {
        // The window lets go of the decoder here, while chain is still alive; as a member it is
        // destroyed only after TearDown.
        NEXUS_VideoWindow_RemoveAllInputs(g_window_VGA);
        if (g_malloc_point != nullptr) NEXUS_Memory_Free(g_malloc_point);
        g_malloc_point = nullptr;
        VEXO_ESC_PROC = nullptr;
        TouchScreen::TearDown();
    }
    // The composed touch picture, written as name when snapshots are asked for.
    PlatPicture shot(const char* name) {
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has
        // a result.
        PlatPicture p;
        EXPECT_TRUE(plat_display_picture(g_display_VGA, &p));
        if (const char* dir = getenv("KVOD_SNAPSHOT_DIR"))
            plat_png_write((std::string(dir) + "/" + name).c_str(), p.pixels.data(), p.width, p.height);
        return p;
    }
    static uint32_t at(const PlatPicture& p, int x, int y) { return p.pixels[(size_t)y * p.width + x]; }
};

TEST_F(PagePictures, TheMainAndAListPageShowTheSongVideoInTheirWindow) {
    VEXO_ESC_PROC = nullptr;
    Show_VGA(1);
    const PlatPicture main_page = shot("classic-main.png");
    const short* v = VGA_Pip_Position[0];
    // The table holds x, y, width and height, so this is the middle of the video window.
    const int cx = v[0] + v[2] / 2, cy = v[1] + v[3] / 2;
    // The composed picture is opaque, while the page may be transparent here. Setting the alpha
    // bits leaves only the colours to compare.
    EXPECT_NE(at(main_page, cx, cy), word(g_tmp_tbuf.mem[2], cx, cy) | 0xFF000000u);  // the video, not the page
    EXPECT_EQ(at(main_page, 20, 300), word(g_tmp_tbuf.mem[2], 20, 300) | 0xFF000000u);

    VEXO_ESC_PROC = entry;
    g_vga_navigation_flag = 2;
    // Sets the odd bits from 1 to 25, which is 13 of 26.
    g_spare_mask_bit = 0x2AAAAAA;  // every other letter still leads to a song
    Show_VGA(3);
    const PlatPicture list_page = shot("classic-list.png");
    // The list page has its own window entry, 1, where the main page uses 0.
    const short* w = VGA_Pip_Position[1];
    EXPECT_NE(at(list_page, w[0] + w[2] / 2, w[1] + w[3] / 2), word(g_tmp_tbuf.mem[4], w[0] + w[2] / 2, w[1] + w[3] / 2) | 0xFF000000u);
}
}  // namespace
