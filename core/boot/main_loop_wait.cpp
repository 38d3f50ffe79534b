#include "core/boot/main_loop_wait.h"

#include <algorithm>
#include <climits>

#include "platform/host/plat_clock.h"
#include "platform/host/plat_wake.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/tv_menu.h"

namespace {
// Main thread only.
MainLoopPace g_pace;
bool g_woken = false;           // the last wait ended on the wake event
unsigned g_due_ms = UINT_MAX;   // soonest time a step of this pass asked for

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

unsigned vexo_main_loop_pace(MainLoopPace& pace, uint64_t now_ms, bool busy, unsigned due_ms) {
    if (busy || !pace.seen) {
        pace.seen = true;
        pace.last_busy_ms = now_ms;
        pace.wait_ms = 1;
    } else if (now_ms - pace.last_busy_ms >= MAIN_LOOP_BUSY_HOLD_MS) {
        pace.wait_ms = std::min(pace.wait_ms * 2, MAIN_LOOP_IDLE_MS);
    }
    return std::max(1u, std::min(pace.wait_ms, due_ms));
}

void vexo_main_loop_due_in(unsigned ms) { g_due_ms = std::min(g_due_ms, ms); }

void vexo_main_loop_wait(void) {
    const bool busy = g_woken || machine_busy();
    const uint64_t now = plat_clock_ms();
    vexo_main_loop_due_in(job_due_in(JOBFlag1, JOBStep1, Clean_Start, Clean_Sec, tv_clock_ms32()));
    vexo_main_loop_due_in(job_due_in(JOBFlagEC, JOBStepEC, Clean_StartEC, Clean_SecEC, tv_clock_ms32()));
    unsigned wait = vexo_main_loop_pace(g_pace, now, busy, g_due_ms);
    // Tests hold the manual clock: every pass moves it 1 ms, as the loop always did.
    if (plat_clock_is_manual()) wait = 1;
    g_due_ms = UINT_MAX;
    g_woken = plat_main_wait(wait);
}
