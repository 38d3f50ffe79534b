// The chart page on the generated skin: the list pages' rig with the chart packs, the common bar
// and the back button, chart files of the test's own songs, a scripted pointer, and a double of
// the renderer that puts the discs at rest a few passes after an effect starts (or never).
#pragma once
#include <string>
#include <vector>

#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/chart_page.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"

// The renderer as the chart page meets it, at the main thread's sleeps: with finish_after n, an
// effect that runs is put at rest (render_3d_on 0, frame_count idle) after n sleeps; -1 never.
// With frame_every_us set it also hands the compositor a frame each time that much sleep has
// passed while the effect runs, up to frame_limit frames (frames counts them; compositor()
// sets up what they need).
// Every sleep is recorded (us).
struct ChartRenderer {
    static inline int finish_after = 3, slept_while_on = 0;
    static inline uint64_t frame_every_us = 0, slept_since_frame = 0;
    static inline int frames = 0, frame_limit = -1;  // -1: frames without end
    static inline NEXUS_SurfaceHandle frame = nullptr;  // what the frames hold: nothing
    static inline std::vector<uint64_t> sleeps;
    static void hook(uint64_t us) {
        PictureWorkerDouble::answer(us);
        if (std::this_thread::get_id() != PictureWorkerDouble::owner) return;
        sleeps.push_back(us);
        if (render_3d_on != 1) return;
        if (frame_every_us != 0 && frames != frame_limit && (slept_since_frame += us) >= frame_every_us) {
            slept_since_frame = 0;
            frames++;
            ThreedWindowThread& w = windowThread[0];
            w.current_3d_surface = frame;
            w.current_3d_context = &w;
            w.current_3d_mode = render_mode;
        }
        if (finish_after >= 0 && ++slept_while_on >= finish_after) {
            slept_while_on = 0;
            render_3d_on = 0;
            frame_count = -3;
        }
    }
    // The locks the compositor takes, as a running renderer has them (none: false).
    static void compositor(bool on) {
        if (on) {
            BKNI_CreateMutex(&surface_mutex);
            BKNI_CreateMutex(&context_mutex);
            frame = vexo_surface_create(1280, 720);
            return;
        }
        NEXUS_Surface_Destroy(frame);
        frame = nullptr;
        BKNI_DestroyMutex(surface_mutex);
        BKNI_DestroyMutex(context_mutex);
        surface_mutex = context_mutex = nullptr;
        windowThread[0].current_3d_surface = nullptr;
        windowThread[0].current_3d_context = nullptr;
    }
};

class ChartRig : public SongListRig {
protected:
    static constexpr int PRESS = 9, RELEASE = 8;
    SONGDATA* work_table = nullptr;

    void SetUp() override {
        SongListRig::SetUp();
        real_fonts();
        Change_Message();
        NEXUS_Memory_Allocate(TOP_TABLE_ROWS * sizeof(SONGDATA), nullptr, reinterpret_cast<void**>(&work_table));
        g_SongData_For_Top_Or_Other = work_table;
        for (void (*load)(int) : kChartPacks) load(0);
        ChartRenderer::finish_after = 3;
        ChartRenderer::slept_while_on = 0;
        ChartRenderer::frame_every_us = ChartRenderer::slept_since_frame = 0;
        ChartRenderer::frames = 0;
        ChartRenderer::frame_limit = -1;
        ChartRenderer::sleeps.clear();
        plat_clock_set_sleep_hook(ChartRenderer::hook);
        top_page_reset_press();
        top_flip_state() = TopFlipState{};
        iocn_pos_index = 0;
        for (int i = 0; i < 9; i++) top_index[i] = i;
        render_3d_on = 0;
        frame_count = -3;
        totalDrawCount = 0;
        g_song_change = 0;
        g_keyflag = 0;
        for (auto& s : g_Play_List) memset(&s, ' ', sizeof s);
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        g_time_out_3th = -1;
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VEXO_CUR_PROC_MOUSE = vga_3th_proc_main_mouse;
    }
    void TearDown() override {
        vga_3th_read_top_song_base(1);
        free_singer_surfaces();
        for (void (*load)(int) : kChartPacks) load(1);
        g_SongData_For_Top_Or_Other = nullptr;
        NEXUS_Memory_Free(work_table);
        top_song = {};
        up_down = {};
        top_base = {};
        comm = {};
        render_3d_on = 0;
        frame_count = -3;
        render_mode = -1;
        g_song_change = 0;
        OrderSongCount = 0;
        g_cur_point = g_save_point = 0;
        top_page_reset_press();
        leave_page();
        SongListRig::TearDown();
    }

    // The chart file name of code (as the list builder reads it) holding n songs "<tag>N".
    void chart_file(char code, int n, const std::string& tag) {
        std::string bytes;
        for (int i = 1; i <= n; i++) {
            SONGDATA s = song_of(70000 + i, (tag + std::to_string(i)).c_str(), ("singer" + std::to_string(i)).c_str(), '1');
            bytes.append(reinterpret_cast<const char*>(&s), sizeof s);
        }
        root.write(std::string("/mnt/vod_tolm/") + top_string_8[code - '1'], bytes);
    }
    // Opens the carousel page from the main page, its discs at rest.
    static void open_carousel() { VGA_3th_Init_Top(0); }
    // Opens the list of chart code.
    static void open_list(char code) {
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Top;
        VEXO_CUR_PROC_MOUSE = VGA_3th_Top_Proc;
        VEXO_ESC_PROC = vga_3th_init_main;
        g_VGA_Current_Top = code;
        init_top_song_list(0);
    }

    // One pass of the current page with the pointer at (x, y) and event (0: none).
    static void pass(int event, int x, int y) { pointer_pass(event, x, y); }
    static void tap(int x, int y) { pointer_tap(x, y); }
    static void swipe(int x, int y, int dx, int dy) {
        pass(PRESS, x, y);
        pass(PRESS, x + dx / 2, y + dy / 2);
        pass(RELEASE, x + dx, y + dy);
    }
    // The middle of row r of the list on the screen.
    static int row_y(int r) { return kTopListY + top_row_top[r] + 10; }
    // A point on the back button inside the carousel's touch area.
    static int back_x() { return singer.other_d[3].x + singer.other_d[3].w - 8; }
    static int back_y() { return singer.other_d[3].y + singer.other_d[3].h / 2; }
    // Name of the song ordered last.
    static std::string last_ordered() {
        if (OrderSongCount == 0) return "";
        const SONGDATA& s = g_Play_List[(g_save_point + PLAY_LIST_ROWS - 1) % PLAY_LIST_ROWS];
        std::string n(s.SongName, sizeof s.SongName);
        return n.substr(0, n.find_first_of(std::string(" \0", 2)));
    }
    // The name of row r of the current page as listed.
    static std::string listed(int r) {
        const SONGDATA& s = g_SongBuffer[search_song_result[VGA_Current_Page * kTopRows + r]];
        std::string n(s.SongName, sizeof s.SongName);
        return n.substr(0, n.find_first_of(std::string(" \0", 2)));
    }

private:
    static constexpr void (*kChartPacks[])(int) = {vga_3th_read_comm_icon, vga_3th_read_backicon,
                                                   vga_3th_read_top_singer, vga_3th_read_top_up_down,
                                                   vga_3gh_read_top_icon};
};
