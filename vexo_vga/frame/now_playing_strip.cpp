// The strip thread: one pass holds, answers the pause hand-over, rebuilds the line when asked,
// takes a new area, moves the line one pixel and publishes the strip with the cursor.
#include <pthread.h>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "core/boot/platform_init.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_wake.h"
#include "tv_ui/osd/play_strings.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/strip_text.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vexo_vga.h"

short VGA_Msg_Area[3][3] = {{432, 564, 468}, {240, 552, 468}, {290, 20, 368}};
std::atomic<int> g_vga_scoll_x_end{290}, g_vga_scoll_y{564}, g_vga_scoll_width{468}, g_vga_scoll_x_start{900},
    g_vga_scoll_x{900};
std::atomic<int> g_need_chang_msg{0}, g_chang_msg_index{0}, g_msg_back_index{0};
std::atomic<int> g_control_msg{0};
int g_vga_picture_index;

namespace {
constexpr int M = 32;  // margin of the composition surface around the strip
constexpr unsigned PAUSE_LIMIT_MS = 1000;
// Longest hold between looks: a pause request and the stop wake the strip at once; the rest
// (the video leaving the full screen) may start the line this much later.
constexpr unsigned HOLD_IDLE_MS = 100;
PlatIdleEvent g_strip_idle;  // waiter: the strip thread

// Strip thread state.
bool g_built;
int g_text_width, g_repeats;
bool g_message_line;                  // the line is a handwritten message
std::atomic<int> g_message_passes{0};  // its passes through the strip so far; any thread reads
// Stop request of Cleanup, and the thread's own marks (set by the thread, read by the stopper).
std::atomic<bool> g_stop{false}, g_started{false}, g_done{false};
pthread_t g_thread;

bool stopping() { return g_stop.load(); }

NEXUS_SurfaceHandle* strip(int i) { return &g_vga_msg_scoll[i].surface; }

void copy(NEXUS_SurfaceHandle* from, int fx, int fy, int w, int h, NEXUS_SurfaceHandle* to, int tx, int ty) {
    if (w <= 0 || h <= 0) return;  // 0 would mean the whole surface
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, fx, fy, w, h, nullptr, 0, 0, 0, 0, to, tx, ty, w, h,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

// Text columns tx.. blended over background columns bx.. into the composition at column bx.
void blend_text(int tx, int bx, int w) {
    if (w <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, strip(1), tx, 0, w, 32, strip(0), bx, 0, w, 32, strip(2), M + bx, M,
                     w, 32, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}
void background(int bx, int w) { copy(strip(0), bx, 0, w, 32, strip(2), M + bx, M); }

void answer_request() {
    int one = 1;
    g_control_msg.compare_exchange_strong(one, 3);
}

void sleep_answering(unsigned ms) {
    BKNI_Sleep(ms);
    answer_request();
}

// Step 2: no text yet and none asked for, or the video fills the screen. Looked at again when
// a page asks for a pause (it waits for the answer) or at the latest after HOLD_IDLE_MS (10 ms
// under the manual clock): an idle machine, where the strip holds for good, stays quiet.
void hold() {
    while (!stopping() && ((!g_built && g_need_update_vga_msg != 1) || g_pip_status == 2)) {
        g_strip_idle.pause(10, HOLD_IDLE_MS);
        answer_request();
    }
}

// Step 3: a page's pause request is answered and waited out.
void answer_pause() {
    int one = 1;
    g_control_msg.compare_exchange_strong(one, 3);
    if (g_control_msg != 3) return;
    while (!stopping() && g_control_msg != 2) sleep_answering(1);
    g_control_msg = 0;
}

void rebuild() {
    g_built = true;
    g_need_update_vga_msg = 0;
    g_message_line = g_current_play_string[0] == 3;
    if (g_message_line) g_message_passes = 0;
    g_text_width = strip_build_text(&g_repeats);
    g_vga_scoll_x = g_vga_scoll_x_start.load();
}

void take_area() {
    const int i = g_chang_msg_index;
    const short* a = VGA_Msg_Area[i < 0 || i > 2 ? 0 : i];
    int width = a[2];
    const bool three_d = setting_load(g_SetupData.VGA_BG) == 2;
    if (three_d) {
        width = vga_strip_3d_width(vga_3th_strip_icon_x());
        VGA_Msg_Area[2][2] = (short)width;
        a = VGA_Msg_Area[2];
    }
    g_need_chang_msg = 0;
    g_vga_scoll_x_end = a[0];
    g_vga_scoll_y = a[1];
    g_vga_scoll_x_start = a[0] + width;
    g_vga_scoll_width = width;
    const bool own_screen = three_d || (setting_load(g_basic_setting.VGA_BG_Video_flag) == 1 && g_vga_picture_index != 3);
    const int back = own_screen ? 0 : g_msg_back_index + 1;
    copy(&g_tmp_tbuf.surface[back < 0 || back > 4 ? 0 : back], a[0], a[1], width, 32, strip(0), 0, 0);
    if (g_vga_scoll_x + g_text_width < g_vga_scoll_x_end) g_vga_scoll_x = g_vga_scoll_x_start.load();
    if (setting_load(g_SetupData.VGA_ShowMsg) == '0') {
        if (g_vga_scoll_x != g_vga_scoll_x_start) {
            copy(&g_tmp_tbuf.surface[0], a[0], a[1], width, 32, &g_surface_tbuf, a[0], a[1]);
            copy(&g_tmp_tbuf.surface[0], a[0], a[1], width, 32, &g_surface_VGA, a[0], a[1]);
        }
        g_vga_scoll_x = g_vga_scoll_x_start.load();
    }
}

void cycle_ended() {
    g_vga_scoll_x = g_vga_scoll_x_start.load();
    if (g_message_line) g_message_passes++;
    if (g_repeats > 0) {
        g_repeats--;
        DPRINTF(3, "show_count = %d ************ ", g_repeats);
        return;
    }
    if (OrderSongCount == 0) {
        std::lock_guard<std::mutex> lock(g_play_string_mutex);
        g_next_play_string[0] = 0;
    }
    g_need_update_vga_msg = 1;
}

// Step 8: the line one pixel further left, composed over the saved background.
void scroll_step() {
    const int x = --g_vga_scoll_x, L = g_text_width, E = g_vga_scoll_x_end, S = g_vga_scoll_x_start, W = S - E;
    if (E < x && x < S) {
        const int d = S - x;
        background(0, W - d);
        if (x + L < S) {
            blend_text(0, W - d, L);
            background(W - d + L, d - L);
        } else {
            blend_text(0, W - d, d);
        }
    } else if (x + L > E) {
        const int v = L - (E - x);
        if (x + L < S) {
            blend_text(E - x, 0, v);
            background(v, W - v);
        } else {
            blend_text(E - x, 0, W);
        }
    } else {
        cycle_ended();
    }
}

// Steps 9 and 10: the cursor into the composition, then the strip to the back buffer and screen
// (not while the screen is lent to a picture).
void publish() {
    if (vga_screen_lent()) return;
    const int E = g_vga_scoll_x_end, S = g_vga_scoll_x_start, top = g_vga_scoll_y;
    const int mx = g_cur_mousex, my = g_cur_mousey;
    if (E - 32 < mx && mx <= S && top - 32 < my && my <= top + 32) {
        NEXUS_SurfaceHandle* cursor = g_chang_mouse_flag ? &g_mouse_surface1 : &g_mouse_surface;
        const int cx = M + mx - E, cy = M + my - top;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, cursor, 0, 0, 32, 32, strip(2), cx, cy, 32, 32, strip(2), cx, cy,
                         32, 32, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    copy(strip(2), M, M, S - E, 32, &g_surface_tbuf, E, top);
    copy(strip(2), M, M, S - E, 32, &g_surface_VGA, E, top);
}

uint32_t now_ms() {
    struct timeval tv;
    plat_gettimeofday(&tv);
    return (uint32_t)((uint64_t)tv.tv_sec * 1000 + (uint64_t)tv.tv_usec / 1000);
}

void pass() {
    vga_strip_link_watch(now_ms());
    hold();
    answer_pause();
    if (g_vga_msg_start_flag == 0) {
        BKNI_Sleep(1);
        return;
    }
    if (g_need_update_vga_msg == 1 && (g_current_play_string[0] == 3 || g_repeats == 0)) rebuild();
    if (g_need_chang_msg == 1) take_area();
    if (g_vga_scoll_x > g_vga_scoll_x_start) g_vga_scoll_x = g_vga_scoll_x_start.load();
    if (setting_load(g_SetupData.VGA_ShowMsg) == '0' && g_vga_scoll_x == g_vga_scoll_x_start) {
        BKNI_Sleep(10);
        return;
    }
    scroll_step();
    publish();
    BKNI_Sleep(10);
}
}  // namespace

int vga_strip_3d_width(int icon_x) {
    const int w = icon_x - VGA_Msg_Area[2][0] - 10;
    return w < 0 ? 0 : w > 468 ? 468 : w;
}

void* vexo_vga_scolling(void*) {
    g_thread = pthread_self();
    g_done = false;
    g_started = true;
    g_built = false;
    g_repeats = 0;
    g_message_line = false;
    vga_strip_link_watch_start(now_ms());
    while (!stopping()) pass();
    g_done = true;
    return nullptr;
}

bool vga_strip_stop(unsigned timeout_ms) {
    if (!g_started) return true;
    g_stop = true;
    vga_strip_wake();
    const uint64_t until = plat_clock_ms() + timeout_ms;
    while (!g_done && plat_clock_ms() < until) BKNI_Sleep(1);
    if (!g_done) {
        DPRINTF(2, "the strip thread did not stop within %u ms", timeout_ms);
        return false;
    }
    pthread_join(g_thread, nullptr);
    g_started = false;
    g_stop = false;
    return true;
}

void vga_strip_pause(void) {
    if (!g_started) return;  // no strip thread to answer
    g_control_msg = 1;
    vga_strip_wake();
    const uint64_t until = plat_clock_ms() + PAUSE_LIMIT_MS;
    while (g_control_msg == 1 && plat_clock_ms() < until) BKNI_Delay(1);
    if (g_control_msg == 1) DPRINTF(2, "the strip did not answer the pause within %u ms", PAUSE_LIMIT_MS);
}

void vga_strip_resume(void) { g_control_msg = 2; }

void vga_strip_wake(void) { g_strip_idle.wake(); }

int vga_strip_message_passes(void) { return g_message_passes; }
