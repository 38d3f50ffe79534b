// The marquee thread: loads the singers at start-up, then slides the pre-drawn strips through
// the band at the top of the TV, one pixel every 20 ms; and the start, stop and restart that
// the pages use around their drawing.
#include <algorithm>
#include <ctime>
#include <pthread.h>

#include "core/catalogue/catalogue.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/settings/side_settings.h"
#include "core/boot/platform_init.h"
#include "core/vexo_main.h"
#include "net/zav_thread_communication.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_wake.h"
#include "platform/host/plat_clock.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/marquee_strips.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"

std::atomic<char> g_Marquee_Flag{MARQUEE_IDLE};
std::atomic<char> g_Marquee_Mode{0};
std::atomic<char> g_Marquee_exit{0};
std::atomic<int> g_Marquee_point{1};
std::atomic<char> g_Marquee_Surface{0};
// Written by the thread before it publishes the addresses, destroyed by it at its end.
NEXUS_SurfaceHandle g_NextSongSurface, g_MessageSurface, g_HandWriteSurface;
std::atomic<void*> g_nextsong_addr{nullptr}, g_message_addr{nullptr};
std::atomic<int> g_nextsong_length{0}, g_message_length{0}, g_handwrite_length{0};
std::atomic<char> handwrite_show_count{0};
void (*marquee_load_singers)(void) = Open_Singer;

namespace {
constexpr int STEP_MS = 20, PAUSE_SLEEPS = 1000;
constexpr int BAND_END = MARQUEE_BAND_X + MARQUEE_BAND_W;  // 690, first column past the band
constexpr int TV_WIDTH = 720;  // pixels a row of the TV surface
// Limits of the waits on the thread; their expiry is logged.
constexpr unsigned NOTICE_WAIT_MS = 5000, STOP_WAIT_MS = 2000, LOAD_WAIT_MS = 60000;

// The thread's handle for the shutdown's join (written once by Marquee_thread_create).
pthread_t g_thread;
std::atomic<bool> g_started{false}, g_done{false};
// Mode 3 shows the message next when 1 (marquee thread only).
int g_toggle;

bool exiting() { return g_Marquee_exit != 0; }
bool running() { return g_Marquee_Flag == MARQUEE_RUNNING; }

// Waits (1 ms polls) while pred holds, at most limit_ms; false on expiry. The limit only guards
// against a thread that stopped answering, so it is counted in real time: under a test's manual
// clock the polls alone would use it up while the other thread is still drawing.
template <typename Pred>
bool wait_while(Pred pred, unsigned limit_ms) {
    const uint64_t until = plat_real_ms() + limit_ms;
    while (pred()) {
        if (plat_real_ms() >= until) return false;
        BKNI_Sleep(1);
    }
    return true;
}

bool loading(char s) {
    return s == MARQUEE_LOADING || s == MARQUEE_NOTICE_SHOWN || s == MARQUEE_NOTICE_DRAWING;
}

// The idle thread's pause: every change of the state, of the message and the exit wake it,
// so it need not look every millisecond while nothing scrolls (waiter: the marquee thread).
// It still looks once a second in case a writer of the mode did not wake it.
PlatIdleEvent g_idle;
constexpr unsigned IDLE_MS = 1000;

// Moves the state from `from` to `to` only if it still is `from`.
bool hand_over(char from, char to) {
    const bool moved = g_Marquee_Flag.compare_exchange_strong(from, to);
    if (moved) g_idle.wake();
    return moved;
}

// One step's drawing on the OSD: held per step only, never across a sleep.
struct Step {
    OsdDrawTurn turn{g_osd_draw_mutex};
};

void copy_to_band(NEXUS_SurfaceHandle strip, int from_x, int width, int to_x) {
    if (width <= 0) return;  // a width of 0 would mean the whole strip
    vga_copy(&strip, from_x, 0, &g_surface_TV, to_x, MARQUEE_BAND_Y, width, MARQUEE_ROWS);
}

void clear_band_column(int x) {
    if (x < MARQUEE_BAND_X || x >= BAND_END) return;
    MTBox_vol(x, MARQUEE_BAND_Y, x + 1, MARQUEE_BAND_Y + MARQUEE_ROWS, 0);
}

void clear_band() {
    Step s;
    MTBox_vol(MARQUEE_BAND_X, MARQUEE_BAND_Y, BAND_END, MARQUEE_BAND_Y + MARQUEE_ROWS, 0);
    Shwo_TVContentOnHDSurface();
}

// A pass cut short by a stop: the band is cleared, the point kept, the stop answered.
void answer_stop(int point) {
    clear_band();
    g_Marquee_point = point;
    const char s = g_Marquee_Flag;
    if (s == MARQUEE_STOPPING || s == MARQUEE_RUNNING) hand_over(s, MARQUEE_IDLE);
    DPRINTF_TRACE(2, "g_Marquee_Flag = %d", (int)g_Marquee_Flag);
}

struct Strip {
    NEXUS_SurfaceHandle surface;
    int width;  // pixels
};

// The strip of the next pass; surface null when the message is empty (no pass).
Strip choose_strip() {
    const char mode = g_Marquee_Mode;
    if (handwrite_show_count != 0) {
        g_Marquee_Surface = 2;
        return {g_HandWriteSurface, 16 * g_handwrite_length};
    }
    if (mode == 1 || (mode == 3 && g_toggle == 0)) {
        g_Marquee_Surface = 0;
        return {g_NextSongSurface, 16 * g_nextsong_length};
    }
    g_Marquee_Surface = 1;
    if (g_message_length == 0) {
        g_toggle = mode == 3 ? !g_toggle : 0;
        return {nullptr, 0};
    }
    return {g_MessageSurface, 16 * g_message_length};
}

// Entering phase: the head moves in from the right edge. The point reached, or -1 at exit.
int enter(const Strip& s, int p) {
    for (; p < MARQUEE_BAND_W; p++) {
        {
            Step step;
            const int w = std::min({p, s.width, MARQUEE_BAND_W});
            copy_to_band(s.surface, 0, w, BAND_END - p);
            if (p >= s.width && w < MARQUEE_BAND_W) clear_band_column(BAND_END - p + s.width);
            Shwo_TVContentOnHDSurface();
        }
        BKNI_Sleep(STEP_MS);
        if (exiting()) return -1;
        if (!running()) return p + 1;
    }
    return p;
}

// Leaving phase: the text slides out at the left edge. The column reached, or -1 at exit.
int leave(const Strip& s, int q) {
    for (; q < s.width && running(); q++) {
        {
            Step step;
            const int w = std::min(s.width - q, MARQUEE_BAND_W);
            copy_to_band(s.surface, q, w, MARQUEE_BAND_X);
            if (w < MARQUEE_BAND_W) clear_band_column(MARQUEE_BAND_X + w);
            Shwo_TVContentOnHDSurface();
        }
        if (exiting()) return -1;
        BKNI_Sleep(STEP_MS);
    }
    return q;
}

// True when every pixel of the band is clear (colour 0), as every pass and stop leaves it.
bool band_is_clear() {
    Step step;
    const auto* px = static_cast<const uint32_t*>(g_TV_surface_addr);
    if (px == nullptr) return false;
    for (int y = MARQUEE_BAND_Y; y < MARQUEE_BAND_Y + MARQUEE_ROWS; y++)
        for (int x = MARQUEE_BAND_X; x < BAND_END; x++)
            if (px[y * TV_WIDTH + x] != 0) return false;
    return true;
}

// The entering phase of a strip with nothing to show (no text yet) over a clear band: each
// step would only clear a clear column and hand an unchanged TV picture to the touch screen,
// so the steps are not drawn, only waited out on the thread's event, which a stop and the
// exit set. The point reached, or -1 at exit, as enter() gives them.
int wait_out_entering(int p) {
    const int from = p;
    const uint64_t start_ms = plat_clock_ms();
    while (p < MARQUEE_BAND_W) {
        // Under the manual clock one pause is one step's sleep, as in enter().
        g_idle.pause(STEP_MS, (unsigned)(MARQUEE_BAND_W - p) * STEP_MS);
        if (exiting()) return -1;
        const int steps = (int)((plat_clock_ms() - start_ms) / STEP_MS);
        if (!running()) return std::min(from + std::max(steps, 1), MARQUEE_BAND_W);
        p = from + steps;
    }
    return p;
}

// The pause after a pass: 1 s, ended early by a stop or the exit, which wake the event.
void pause_after_pass() {
    const uint64_t until = plat_clock_ms() + PAUSE_SLEEPS;
    for (int i = 0; i < PAUSE_SLEEPS && !exiting(); i++) {
        if (!running()) {
            hand_over(g_Marquee_Flag, MARQUEE_IDLE);
            break;
        }
        const uint64_t now = plat_clock_ms();
        if (now >= until) break;
        g_idle.pause(1, (unsigned)(until - now));  // the manual clock: 1000 sleeps of 1 ms
    }
}

// One pass of a strip through the band, then the pause. false when the thread must end.
bool run_pass() {
    const Strip s = choose_strip();
    if (s.surface == nullptr) return true;
    const int start = std::max(1, g_Marquee_point.load());
    // Nothing to scroll over a clear band: the pass keeps its time and draws nothing.
    const bool quiet = s.width == 0 && band_is_clear();
    int p = start;
    if (start < MARQUEE_BAND_W) {
        p = quiet ? wait_out_entering(start) : enter(s, start);
        if (p < 0) return false;
        if (!running()) {
            answer_stop(p);
            return true;
        }
    }
    const int q = leave(s, start >= MARQUEE_BAND_W ? start - MARQUEE_BAND_W : 0);
    if (q < 0) return false;
    if (!running()) {
        answer_stop(q + MARQUEE_BAND_W);
        return true;
    }
    if (!quiet) {
        Step step;
        clear_band_column(MARQUEE_BAND_X);
        Shwo_TVContentOnHDSurface();
    }
    if (handwrite_show_count != 0) {
        handwrite_show_count--;
    } else {
        g_toggle = g_Marquee_Mode == 3 ? !g_toggle : 0;
    }
    pause_after_pass();
    g_Marquee_point = 1;
    return !exiting();
}

// End of the singer load: 3 -> 0; a notice being drawn is waited for, a shown one taken off.
void end_loading() {
    if (hand_over(MARQUEE_LOADING, MARQUEE_IDLE)) return;
    if (!wait_while([] { return g_Marquee_Flag == MARQUEE_NOTICE_DRAWING; }, NOTICE_WAIT_MS))
        DPRINTF(2, "the loading notice was not drawn within %u ms", NOTICE_WAIT_MS);
    marquee_clear_loading_notice();
    hand_over(MARQUEE_LOADING, MARQUEE_IDLE);
}

void idle_loop() {
    while (!exiting()) {
        const char s = g_Marquee_Flag;
        if (s == MARQUEE_RUNNING && g_Marquee_Mode != 0) {
            if (!run_pass()) return;
        } else if (s == MARQUEE_RUNNING || s == MARQUEE_STOPPING) {
            if (hand_over(s, MARQUEE_IDLE)) DPRINTF_TRACE(2, "g_Marquee_Flag = %d", (int)g_Marquee_Flag);
        } else if (s == MARQUEE_NOTICE_SHOWN) {
            marquee_clear_loading_notice();
        }
        g_idle.pause(1, IDLE_MS);
    }
}

NEXUS_SurfaceHandle make_strip(int width) {
    return vexo_surface_create(width, MARQUEE_ROWS);
}

void* pixels_of(NEXUS_SurfaceHandle s) {
    if (s == nullptr) return nullptr;
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(s, &mem);
    return mem.buffer;
}

void destroy_strips() {
    g_nextsong_addr = nullptr;
    g_message_addr = nullptr;
    for (NEXUS_SurfaceHandle* s : {&g_NextSongSurface, &g_MessageSurface, &g_HandWriteSurface}) {
        if (*s != nullptr) NEXUS_Surface_Destroy(*s);
        *s = nullptr;
    }
}

void* MarqueeThread(void*) {
    g_NextSongSurface = make_strip(MARQUEE_STRIP_W);
    g_MessageSurface = make_strip(MARQUEE_STRIP_W);
    g_HandWriteSurface = make_strip(MARQUEE_HANDWRITE_W);
    marquee_strip_clear(g_HandWriteSurface);
    g_nextsong_addr = pixels_of(g_NextSongSurface);
    g_message_addr = pixels_of(g_MessageSurface);
    marquee_load_singers();
    end_loading();
    g_Marquee_Mode = marquee_mode_rule();
    g_toggle = 0;
    idle_loop();
    g_Marquee_Flag = MARQUEE_IDLE;
    destroy_strips();
    DPRINTF(1, "MarqueeThread exit = %d", (int)g_Marquee_exit);
    g_done = true;
    return nullptr;
}

bool covered() {
    return MainMenu_Flag != 0 || Show_BBE_SetupMenu_Flag != 0 || MT_Info_Flag != 0 || vga_setup_flag != 0 ||
           g_SetupFlag != 0;
}
}  // namespace

char marquee_mode_rule(void) {
    const bool message = setting_load(g_basic_setting.MessageOnTV) != 0 || (wechat_bind_id_held() && g_wechat_id_time_out);
    const char show = setting_load(g_SetupData.VGA_ShowMsg);
    if (show == '0') return message ? 2 : 0;
    return message ? 3 : 1;
}

void marquee_restart_in_mode(void) {
    const char mode = marquee_mode_rule();
    if (mode != g_Marquee_Mode) {
        g_Marquee_Mode = mode;
        Restart_Marquee();
    }
    UpdateNextSongContent();
    UpdateMessageContent();
    Start_Marquee();
}

int Marquee_thread_create(void) {
    g_Marquee_Flag = MARQUEE_LOADING;
    g_Marquee_exit = 0;
    g_done = false;
    if (vexo_start_thread(MarqueeThread, "marquee", "Can't create thread", "tv_marquee", __LINE__, &g_thread) != 0) {
        g_Marquee_Flag = MARQUEE_IDLE;
        return -1;
    }
    g_started = true;
    printf("Create thread OK\n");
    return 0;
}

void Start_Marquee(void) {
    if (covered()) return;
    // A stop still waiting for its answer is let through first, so the start is not lost.
    const bool waited = wait_while(
        [] { return loading(g_Marquee_Flag) || (g_started && g_Marquee_Flag == MARQUEE_STOPPING); }, LOAD_WAIT_MS);
    if (!waited) {
        DPRINTF(2, "the marquee is still busy after %u ms: it stays off", LOAD_WAIT_MS);
        return;
    }
    if (g_Marquee_Mode != 0) {
        hand_over(MARQUEE_IDLE, MARQUEE_RUNNING);
    } else {
        hand_over(MARQUEE_RUNNING, MARQUEE_IDLE);
    }
}

bool marquee_request_stop(unsigned limit_ms) {
    if (!g_started) {  // no thread to answer: nothing scrolls
        hand_over(MARQUEE_RUNNING, MARQUEE_IDLE);
        return true;
    }
    hand_over(MARQUEE_RUNNING, MARQUEE_STOPPING);
    const bool stopped = wait_while([] { return g_Marquee_Flag == MARQUEE_STOPPING; }, limit_ms);
    if (!stopped) DPRINTF(2, "the marquee did not stop within %u ms", limit_ms);
    return stopped;
}

void marquee_strip_clear(NEXUS_SurfaceHandle strip) {
    if (strip == nullptr) return;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(strip, &cs);
    vga_3th_surface_fill(&strip, Rect{0, 0, cs.width, cs.height}, 0);
}

void Stop_Marquee(void) {
    if (!wait_while([] { return loading(g_Marquee_Flag); }, LOAD_WAIT_MS))
        DPRINTF(2, "the singers still load after %u ms", LOAD_WAIT_MS);
    marquee_request_stop(STOP_WAIT_MS);
}

void Restart_Marquee(void) { g_Marquee_point = 1; }

void marquee_wake(void) { g_idle.wake(); }

bool marquee_thread_started(void) { return g_started; }

bool marquee_thread_stop(unsigned timeout_ms) {
    if (!g_started) return true;
    g_Marquee_exit = 1;
    marquee_wake();
    hand_over(MARQUEE_RUNNING, MARQUEE_STOPPING);
    DPRINTF(1, "g_Marquee_Flag = %d, g_Marquee_point = %d", (int)g_Marquee_Flag, (int)g_Marquee_point);
    // Real time: the shutdown may run while a test holds the manual clock.
    const uint64_t until = plat_real_ms() + timeout_ms;
    while (!g_done) {
        if (plat_real_ms() >= until) {
            DPRINTF(2, "the marquee did not stop within %u ms", timeout_ms);
            return false;
        }
        plat_real_sleep_ms(2);
    }
    pthread_join(g_thread, nullptr);
    g_started = false;
    return true;
}
