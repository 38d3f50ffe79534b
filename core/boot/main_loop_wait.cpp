#include "core/boot/main_loop_wait.h"

#include <algorithm>
#include <climits>

#include "core/setup.h"
#include "gl/render_mode.h"
#include "library/disc.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_wake.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/pass_rest.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/tv_menu.h"

namespace {
// Main thread only.
MainLoopPace g_pace;
bool g_woken = false;           // the last wait ended on the wake event
unsigned g_due_ms = UINT_MAX;   // soonest time a step of this pass asked for
bool g_in_pass = false;         // between vexo_main_loop_pass_begins and the pass's wait
uint64_t g_pass_begun_ms = 0;   // when the pass in progress began
unsigned g_pause_us = 0;        // pauses of this pass's steps, left to its final wait

constexpr int kClockPage = 84;  // the clock setting page

// What keeps the 1 ms pace even without input: a timer of the TV menus is running (it ends
// an entry or a page at its time), or the clock page is up (its display refreshes every 250
// passes).
bool machine_busy() {
    return InputTimer != 0 || AudioEffect_Timer != 0 || TVSelectSongTime != 0 || SetupPageFlag == kClockPage;
}

// A banner job (shown for seconds after a song starts or a setting changes) ends at its time:
// the wait ends then, so it ends in the same pass as at the 1 ms pace, without the pace. Before
// its count starts, or once it is due but held, the next pass comes after 1 ms.
unsigned job_due_in(char kind, char step, uint32_t start, uint32_t length, uint32_t now) {
    if (kind == 0) return UINT_MAX;
    if (step != 1) return 1;
    const uint32_t elapsed = now - start;
    return elapsed >= length ? 1 : length - elapsed + 1;
}
}  // namespace

// What keeps the idle pace of a screen's frame: the TV picture mirrored onto the touch screen
// (setup, USB and disc modes, the touch screen's setup screens), the 3-D renderer asked for
// frames, the end of a timed public play, the microphone sampled at every pass, and the touch
// screen's own timed work (see vga_pass_at_rest).
bool vexo_main_loop_at_rest(void) {
    if (g_SetupFlag != 0 || g_USB_Mode != 0 || g_DVD_Mode != 0 || vga_setup_flag != 0) return false;
    if (render_3d_on != 0 || Multi_PublicPlayFlag_timeout != 0) return false;
    if ((g_audio_flag == 4 || g_basic_setting.ScoreOn == 1) && !g_paused_flag) return false;
    return vga_pass_at_rest();
}

unsigned vexo_main_loop_pace(MainLoopPace& pace, uint64_t now_ms, bool busy, bool rest, unsigned due_ms) {
    if (busy || !pace.seen) {
        pace.seen = true;
        pace.last_busy_ms = now_ms;
        pace.wait_ms = 1;
    } else if (now_ms - pace.last_busy_ms >= MAIN_LOOP_BUSY_HOLD_MS) {
        pace.wait_ms = std::min(pace.wait_ms * 2, MAIN_LOOP_IDLE_MS);
    }
    const unsigned wait = rest && pace.wait_ms == MAIN_LOOP_IDLE_MS ? MAIN_LOOP_REST_MS : pace.wait_ms;
    return std::max(1u, std::min(wait, due_ms));
}

void vexo_main_loop_due_in(unsigned ms) { g_due_ms = std::min(g_due_ms, ms); }

void vexo_main_loop_pass_begins(void) {
    g_in_pass = true;
    g_pass_begun_ms = plat_clock_ms();
}

bool vexo_main_loop_in_pass(uint64_t* since_ms) {
    if (since_ms != nullptr) *since_ms = g_pass_begun_ms;
    return g_in_pass;
}

unsigned vexo_main_loop_next_due(void) { return g_due_ms; }

void vexo_main_loop_pause_us(unsigned us) {
    if (!g_in_pass || plat_clock_is_manual()) {
        plat_sleep_us(us);
        return;
    }
    g_pause_us += us;
}

void vexo_main_loop_wait(void) {
    const bool busy = g_woken || machine_busy();
    const uint64_t now = plat_clock_ms();
    vexo_main_loop_due_in(job_due_in(JOBFlag1, JOBStep1, Clean_Start, Clean_Sec, tv_clock_ms32()));
    vexo_main_loop_due_in(job_due_in(JOBFlagEC, JOBStepEC, Clean_StartEC, Clean_SecEC, tv_clock_ms32()));
    const bool rest = !busy && vexo_main_loop_at_rest();
    unsigned wait = vexo_main_loop_pace(g_pace, now, busy, rest, g_due_ms);
    // The steps' pauses come on top of the pace, but never past a step's due time.
    wait = std::min(wait + (g_pause_us + 500) / 1000, std::max(wait, g_due_ms));
    // Tests hold the manual clock: every pass moves it 1 ms, as the loop always did.
    if (plat_clock_is_manual()) wait = 1;
    g_due_ms = UINT_MAX;
    g_pause_us = 0;
    g_in_pass = false;
    g_woken = plat_main_wait(wait);
}
