// Start-up and reload of the 3-D skin, and the picture worker it starts once per process.
#include <atomic>
#include <cstdlib>
#include <pthread.h>

#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "gl/render_requests.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vga_pages.h"

// Cleanup (main thread) sets it; the picture worker reads it.
std::atomic<bool> g_songlist_pic_stop{false};

namespace {
constexpr unsigned kStartedMark = 0xABCD;

// Main thread only: the worker is started once; its handle is kept so that Cleanup can stop it.
unsigned g_songlist_guard;
bool g_songlist_running;
pthread_t g_songlist_thread;

void destroy(NEXUS_SurfaceHandle& h) {
    if (h != nullptr) NEXUS_Surface_Destroy(h);
    h = nullptr;
}

// Favourites pictures are loaded when first needed: a release destroys them, a load forgets them.
void favourites_surfaces(int flag) {
    if (flag == 1) {
        for (Surface& s : g_fancier_buf) destroy(s.surface);
        for (Surface& s : collection.login_buf) destroy(s.surface);
        VGA_3th_Favor_buf_read(1);
        VGA_3th_Favor_order_read(1);
        return;
    }
    for (Surface& s : g_fancier_buf) s.surface = nullptr;
    for (Surface& s : collection.login_buf) s.surface = nullptr;
    for (Surface& s : collection.favor_buf) s.surface = nullptr;
    for (Surface& s : collection.favor_order) s.surface = nullptr;
}

void open_main_page(void) {
    disp_icon_only();
    vga_3th_play_BG_video();
    main_3th.cur_cate = 0;
    vga_3th_init_main(0);
    g_BG_play_flag = 1;
    g_need_chang_msg = 1;
    g_chang_msg_index = 2;
    g_msg_back_index = 1;
    vga_3th_reset_pip(1);
    g_control_msg = 2;  // the strip may run again
}
}  // namespace

void vga_3th_init(int flag) {
    g_vga_picture_index = 1;
    DPRINTF(1, "***** switch to 3th vga *****\n");
    vga_3th_skin_packs(flag);
    favourites_surfaces(flag);
    if (flag == 0) destroy(g_tmp_tbuf.surface[1]);
    if (flag != 0) {
        for (auto& h : ADV_Surface) destroy(h);
        free_switch_surface();
        Quit_3D_API();
    } else {
        init_3D_API();
    }
    if (flag == 0) open_main_page();
    g_vga_picture_index = 1;
    g_VGA_Current_Language = '1';
    song.opt_select = 0;
    singer.opt_select = 7;
    if (vexo_create_thread_proc_songlist() == -1) exit(-1);
}

int vexo_create_thread_proc_songlist(void) {
    if (g_songlist_guard == kStartedMark) return 0;
    // Marked before the attempt: a failed start is not tried again.
    g_songlist_guard = kStartedMark;
    if (vexo_start_thread(vexo_songlist_proc_pic, "picture worker", "", __FILE_NAME__, __LINE__, &g_songlist_thread) != 0)
        return -1;
    g_songlist_running = true;
    return 0;
}

bool vexo_songlist_pic_stop(unsigned timeout_ms) {
    if (!g_songlist_running) return true;
    g_songlist_pic_stop = true;
    song_pic_wake();
    if (!vexo_join_thread(g_songlist_thread, timeout_ms)) {
        DPRINTF(2, "the picture worker did not stop within %u ms", timeout_ms);
        return false;
    }
    g_songlist_running = false;
    return true;
}

void free_switch_surface(void) {
    for (auto& h : main_3th.switch_surface) destroy(h);
}
