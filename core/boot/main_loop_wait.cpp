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

// What keeps the 1 ms pace even without input: a timer of the TV pages is running (it ends
// a banner or an entry at its time), or the clock page is up (its display refreshes every
// 250 passes).
bool machine_busy() {
    return JOBFlag1 != 0 || JOBFlagEC != 0 || InputTimer != 0 || AudioEffect_Timer != 0 ||
           TVSelectSongTime != 0 || SetupPageFlag == kClockPage;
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
    unsigned wait = vexo_main_loop_pace(g_pace, plat_clock_ms(), busy, g_due_ms);
    // Tests hold the manual clock: every pass moves it 1 ms, as the loop always did.
    if (plat_clock_is_manual()) wait = 1;
    g_due_ms = UINT_MAX;
    g_woken = plat_main_wait(wait);
}
