// The background video: which file is asked for, what the screen gets without one, and a stop
// followed by a start that leaves the page as it was, against a stand-in for the player thread.
#include <atomic>
#include <thread>
#include <unistd.h>

#include "playback/preview_player.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"

namespace {
class BackgroundVideo : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        g_bg_start_wait_ms = 50;
        g_vga_preview_flag = 0;
        g_need_chang_msg = 0;
        g_play_preview_path[0] = '\0';
    }
    void TearDown() override {
        g_bg_start_wait_ms = 10000;
        ShellScreen::TearDown();
    }
    static void fill(NEXUS_SurfaceHandle s, uint32_t argb) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        std::fill_n(static_cast<uint32_t*>(m.buffer), m.bufferSize / 4, argb);
    }
    static std::vector<uint32_t> pixels(NEXUS_SurfaceHandle s) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        auto* p = static_cast<uint32_t*>(m.buffer);
        return std::vector<uint32_t>(p, p + m.bufferSize / 4);
    }
};

TEST_F(BackgroundVideo, AMissingNumberedVideoFallsBackToTheDefault) {
    ManualClock clock;
    root.write("/mnt/net_bs/img_D83/BG.mpg", "video");
    root.write("/mnt/net_bs/img4/BG2.mpg", "video");
    struct Case {
        unsigned char index;
        const char* path;
        unsigned char index_after;
    } const cases[] = {{3, "/mnt/net_bs/img_D83/BG.mpg", 0},
                       {2, "/mnt/net_bs/img4/BG2.mpg", 2},
                       {0, "/mnt/net_bs/img_D83/BG.mpg", 0}};
    for (const Case& c : cases) {
        g_basic_setting.VGA_BG_Video_index = c.index;
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        vga_3th_play_BG_video();  // nobody answers: the wait ends at its limit
        EXPECT_STREQ(g_play_preview_path, c.path);
        EXPECT_EQ(g_basic_setting.VGA_BG_Video_index, c.index_after);
        EXPECT_EQ(g_vga_preview_flag, 1);
        EXPECT_EQ(g_BG_play_flag, 1);
    }
}

TEST_F(BackgroundVideo, WithoutAnyVideoOnlyTheMessageStripIsReset) {
    ManualClock clock;
    fill(g_tmp_tbuf.surface[2], 0xFF112233);
    fill(g_tmp_tbuf.surface[0], 0xFF000000);
    g_BG_play_flag = 0;
    vga_3th_play_BG_video();
    EXPECT_EQ(g_BG_play_flag, 1);
    EXPECT_EQ(g_vga_preview_flag, 0);
    EXPECT_EQ(g_need_chang_msg, 1);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 432, 20), 0xFF112233u);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 899, 51), 0xFF112233u);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 431, 20), 0xFF000000u);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 432, 52), 0xFF000000u);
}

TEST_F(BackgroundVideo, AStopWithNothingPlayingOnlyClearsThePlayFlag) {
    ManualClock clock;
    g_BG_play_flag = 1;
    g_vga_preview_flag = 0;
    g_BG_save_flag = 0;
    vga_3th_stop_BG();
    EXPECT_EQ(g_BG_play_flag, 0);
    EXPECT_EQ(g_BG_save_flag, 0);
    EXPECT_EQ(g_vga_preview_flag, 0);
}

// The player's side of the handshakes: a start request plays, a capture freezes a grey frame
// into work surface 3, a stop request stops.
class PlayerSide {
public:
    PlayerSide() : thread_([this] { run(); }) {}
    ~PlayerSide() {
        stop_ = true;
        thread_.join();
    }

private:
    void run() {
        while (!stop_) {
            if (g_vga_preview_flag == 1) g_vga_preview_flag = 3;
            if (g_vga_preview_flag == 2) g_vga_preview_flag = 0;
            if (g_BG_save_flag == 255) {
                NEXUS_SurfaceMemory m;
                NEXUS_Surface_GetMemory(g_tmp_tbuf.surface[3], &m);
                std::fill_n(static_cast<uint32_t*>(m.buffer), m.bufferSize / 4, 0xFF808080u);
                g_BG_save_flag = 1;
            }
            usleep(500);
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(BackgroundVideo, AStopAPreviewAndAStartLeaveThePageAsBefore) {
    root.write("/mnt/net_bs/img_D83/BG.mpg", "video");
    // A page with a window (transparent) onto the video at the top, opaque below.
    fill(g_surface_tbuf, 0xFF204060);
    Rect window{0, 0, 1280, 300};
    vga_3th_surface_fill(&g_surface_tbuf, window, 0x00000000);
    fill(g_tmp_tbuf.surface[2], 0xFF204060);
    vga_3th_surface_fill(&g_tmp_tbuf.surface[2], window, 0x00000000);
    const std::vector<uint32_t> page = pixels(g_surface_tbuf);
    g_vga_preview_flag = 3;
    PlayerSide player;
    vga_3th_stop_BG();
    EXPECT_EQ(g_BG_play_flag, 0);
    EXPECT_EQ(g_vga_preview_flag, 0);
    // The screen and the page background show the frozen frame through the window.
    EXPECT_EQ(word(g_surface_VGA, 10, 10) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(word(g_surface_VGA, 10, 500), 0xFF204060u);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 10, 10) & 0xFFFFFF, 0x808080u);
    // A preview draws over the page; then the background video starts again.
    Rect preview{100, 400, 300, 200};
    vga_3th_surface_fill(&g_surface_tbuf, preview, 0xFFFF0000);
    vga_3th_play_BG_video();
    EXPECT_EQ(g_vga_preview_flag, 3);
    EXPECT_EQ(g_BG_save_flag, 0);
    EXPECT_TRUE(pixels(g_surface_tbuf) == page);
    EXPECT_TRUE(pixels(g_tmp_tbuf.surface[0]) == pixels(g_tmp_tbuf.surface[2]));
}
}  // namespace
