// The advertisement gallery and the blessing page on the generated 3-D skin in English, with
// the touch fonts of the build, the shared text surface, the manual clock, and a stand-in for
// the preview chain where a test needs one.
#pragma once
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/display/nexus_graphics2d.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "playback/preview_player.h"
#include "strings/vexo_all_strings.h"
#include "support/test_pictures.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/text_fixture.h"
#include "vexo_vga/frame/vga_frame.h"

struct AdvRig : ShellScreen {
    static constexpr uint32_t PAGE = 0xFF204060;
    ManualClock clock;

    void SetUp() override {
        ShellScreen::SetUp();
        use_generated_skin();
        g_SetupData.Language = '2';
        g_Language_Index = 2;
        Change_Message();
        Vexo_Create_Mouse_Surface(0);
        song = {};
        song.sl_b[0] = Rect{0, 0, 512, 32};
        song.sl_base[0] = pack_surface(1024, 32);
        background_surface = pack_surface(1280, 720);
        fill(background_surface.surface, 0xFF000000);
        for (NEXUS_SurfaceHandle s : {g_tmp_tbuf.surface[0], g_tmp_tbuf.surface[2], g_tmp_tbuf.surface[3], g_surface_tbuf})
            fill(s, PAGE);
        singer.other_d[3] = Rect{1100, 60, 80, 40};
        h_bar.bar_s[4].h = 40;
        comm = {};
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        g_play_mp3_flag = 0;
        g_adv_video_wait_ms = 20;
        g_msflag = 0;
        g_mouse_release_flag = 0;
        place_build_tree(fonts(), root.host("/mnt/vod_tolm/font"));
        touch_fonts::load();
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        for (NEXUS_SurfaceHandle& h : ADV_Surface) pack_free(&h);
        for (Surface* s : {&song.sl_base[0], &background_surface, &hand_write_surface}) pack_free(s);
        song = {};
        g_adv_video_wait_ms = 3000;
        g_play_mp3_flag = 0;
        g_proc_preview_flag = 0;
        singer.other_d[3] = Rect{};
        h_bar.bar_s[4] = Rect{};
        g_Language_Index = 0;
        g_SetupData.Language = '0';
        Change_Message();
        touch_fonts::unload();
        ShellScreen::TearDown();
    }

    // The fonts of the build (the traditional ones draw Chinese in English), made once a run.
    static const std::string& fonts() {
        struct Dir {
            std::string path = ::testing::TempDir() + "/adv_fonts_" + std::to_string(getpid());
            Dir() {
                std::filesystem::create_directories(path);
                const std::string cmd =
                    std::string(KVOD_MAKE_FONTS) + " " + path + " fnt24chs.txt fnt32chs.txt fnt32cht.txt gbkbig5.ind";
                EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
            }
            ~Dir() { std::filesystem::remove_all(path); }
        };
        static const Dir dir;
        return dir.path;
    }
    // One pass of the current page's handler with event code at (x, y); the dispatcher's
    // pointing-hand flag starts clear as it does on the machine.
    static void event(int code, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = code;
        g_chang_mouse_flag = 0;
        VEXO_CUR_PROC_MOUSE();
        g_msflag = 0;
    }
    static void tap(int x, int y) {
        event(9, x, y);
        event(8, x, y);
    }
    static void pass() { event(0, g_cur_mousex, g_cur_mousey); }
    static void advance_ms(uint64_t ms) { plat_clock_advance_us(ms * 1000); }

    static std::vector<PlatG2dRecord> blits_to(NEXUS_SurfaceHandle out) {
        std::vector<PlatG2dRecord> found;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == out) found.push_back(r);
        return found;
    }
    static bool blit_at(NEXUS_SurfaceHandle out, int x, int y, int w, int h) {
        for (const PlatG2dRecord& r : blits_to(out))
            if (r.output_rect.x == x && r.output_rect.y == y && r.output_rect.width == w && r.output_rect.height == h)
                return true;
        return false;
    }
    static uint32_t at_screen(int x, int y) { return screen()[y * 1280 + x]; }
    static uint32_t at_back(int x, int y) { return back()[y * 1280 + x]; }

    // The screen as a person sees it, written to KVOD_SNAPSHOT_DIR (or the build's picture
    // folder).
    static void snapshot(const char* name) { plat_png_write(test_picture_path(name).c_str(), screen(), 1280, 720); }
};

// Answers the preview chain's requests as the player thread does (1 becomes 3 playing, 2
// becomes 0) with the clock in real time, so the page's bounded waits see the answers.
class PreviewStandIn {
public:
    PreviewStandIn() {
        plat_clock_set_manual(false);
        thread_ = std::thread([this] {
            while (!stop_) {
                int request = g_vga_preview_flag;
                if (request == 1) {
                    g_preview_playing = 1;
                    g_vga_preview_flag = 3;
                    starts++;
                } else if (request == 2) {
                    g_preview_playing = 0;
                    g_vga_preview_flag = 0;
                    stops++;
                }
                usleep(200);
            }
        });
    }
    ~PreviewStandIn() {
        stop_ = true;
        thread_.join();
        plat_clock_set_manual(true);
    }
    std::atomic<int> starts{0}, stops{0};

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
