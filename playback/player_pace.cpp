#include "playback/player_pace.h"

#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"

namespace {
// Made at the first use and kept for the life of the process: setters on any thread may come
// before the player starts or after it ended. One waiter: the player thread.
BKNI_EventHandle player_event() {
    static const BKNI_EventHandle event = [] {
        BKNI_EventHandle e = nullptr;
        BKNI_CreateEvent(&e);
        return e;
    }();
    return event;
}
}  // namespace

void player_wake(void) {
    if (BKNI_EventHandle e = player_event()) BKNI_SetEvent(e);
}

void player_pass_pause(bool feeding) {
    BKNI_EventHandle e = player_event();
    if (feeding || e == nullptr || plat_clock_is_manual()) {
        BKNI_Sleep(1);
        return;
    }
    BKNI_WaitForEvent(e, (int)PLAYER_IDLE_MS);
}
