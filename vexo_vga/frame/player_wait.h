// Bounded waits of the touch pages on an answer of the player thread (or the strip thread).
#pragma once
#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/player_pace.h"

// Wakes the player, then waits in steps of step_us while busy() holds, at most limit_ms of the
// platform clock and not past a shutdown request; false (logged with what) when the limit ran out.
template <typename Busy>
bool vga_wait_player(Busy busy, unsigned step_us, unsigned limit_ms, const char* what) {
    player_wake();  // the request just written is seen at once, not at the watching pace
    const uint64_t until = plat_clock_ms() + limit_ms;
    while (busy()) {
        if (plat_clock_ms() >= until || vexo_shutdown_requested()) {
            DPRINTF(2, "the player did not answer %s within %u ms", what, limit_ms);
            return false;
        }
        BKNI_Delay(step_us);
    }
    return true;
}
