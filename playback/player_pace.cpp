/*
 * Keeps a separate wake event for each of the two waiting threads, so waking the player does not
 * cut short the next-song thread's pause, nor the reverse.
 */
#include "playback/player_pace.h"

#include "platform/host/bkni.h"
#include "platform/host/plat_wake.h"

namespace {
PlatIdleEvent g_player_idle;      // waiter: the player thread
PlatIdleEvent g_next_song_idle;   // waiter: the next-song thread
}  // namespace

void player_wake(void) { g_player_idle.wake(); }

void player_pass_pause(bool feeding, unsigned watch_ms) {
    if (feeding) {
        BKNI_Sleep(1);
        return;
    }
    g_player_idle.pause(1, watch_ms);
}

void next_song_wake(void) { g_next_song_idle.wake(); }

void next_song_pause(void) { g_next_song_idle.pause(10, NEXT_SONG_IDLE_MS); }
