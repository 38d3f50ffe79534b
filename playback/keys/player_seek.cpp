// The seek request slot of the running file item.
#include "playback/keys/player_seek.h"

#include <atomic>

#include "core/log/vexo_debug.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"

namespace {
// The slot: 0 free, 1 posted, 2 being served, 3 answered. The main thread posts (writing
// mode and seconds first) and frees it; the player thread takes it and answers. Atomics.
enum { SLOT_FREE, SLOT_POSTED, SLOT_SERVING, SLOT_ANSWERED };
std::atomic<int> g_seek_slot{SLOT_FREE};
std::atomic<int> g_seek_mode{0}, g_seek_seconds{0}, g_seek_result{0};

// Positions from the decoder are in milliseconds and are cut to whole seconds. With 95 s played of
// a 100 s file, a forward step gives 105 and is held to 99.
int seek_running_item(int mode, int seconds) {
    const PlayerItem& it = g_player_item;
    if (it.pcm_item || it.wav_song || it.disc_item || it.scene || g_video_type == 5) return PLAYER_SEEK_UNSUPPORTED;
    NEXUS_PlaybackStatus status{};
    if (playback == nullptr || NEXUS_Playback_GetStatus(playback, &status) != NEXUS_SUCCESS ||
        status.state == NEXUS_PlaybackState_eStopped)
        return PLAYER_SEEK_NOTHING;
    const long long now = status.position / 1000, last = status.last / 1000;
    long long target = mode == PLAYER_SEEK_REWIND    ? now - PLAYER_SEEK_STEP_SEC
                       : mode == PLAYER_SEEK_FORWARD ? now + PLAYER_SEEK_STEP_SEC
                                                     : seconds;
    if (target > last - 1) target = last - 1;
    // This follows the upper limit on purpose: a file shorter than one second gives a target of -1
    // there, which becomes 0 here.
    if (target < 0) target = 0;
    if (NEXUS_Playback_Seek(playback, (uint32_t)(target * 1000)) != NEXUS_SUCCESS) return PLAYER_SEEK_UNSUPPORTED;
    return (int)target;
}
}  // namespace

int player_seek_request(int mode, int seconds) {
    int state = g_seek_slot.load();
    // A request that gave up while the player was serving it leaves its answer behind; only the
    // next request clears it.
    if (state == SLOT_ANSWERED) g_seek_slot.compare_exchange_strong(state, SLOT_FREE);  // a late answer
    if (g_seek_slot.load() != SLOT_FREE) return PLAYER_SEEK_NOTHING;
    g_seek_mode = mode;
    g_seek_seconds = seconds;
    g_seek_slot = SLOT_POSTED;
    player_wake();
    const uint64_t until = plat_clock_ms() + PLAYER_SEEK_WAIT_MS;
    while (g_seek_slot.load() != SLOT_ANSWERED) {
        if (plat_clock_ms() >= until) {
            int posted = SLOT_POSTED;
            // A failed exchange loads the real state into posted. SLOT_SERVING gives up and leaves
            // the slot taken until the player answers; SLOT_ANSWERED means the answer came at the
            // last moment and is still used.
            if (g_seek_slot.compare_exchange_strong(posted, SLOT_FREE) || posted != SLOT_ANSWERED) {
                DPRINTF(2, "the player did not answer the seek within %u ms", PLAYER_SEEK_WAIT_MS);
                return PLAYER_SEEK_NOTHING;
            }
            break;
        }
        BKNI_Sleep(2);
    }
    // Read before the slot is freed, since the result belongs to whoever holds the slot.
    const int result = g_seek_result;
    g_seek_slot = SLOT_FREE;
    return result;
}

void player_serve_seek(void) {
    int posted = SLOT_POSTED;
    // Taking the slot by exchange decides the race with a request that is just being withdrawn:
    // only one side wins.
    if (!g_seek_slot.compare_exchange_strong(posted, SLOT_SERVING)) return;
    g_seek_result = seek_running_item(g_seek_mode, g_seek_seconds);
    // Set after the result, because the waiting thread reads the result as soon as it sees this
    // state.
    g_seek_slot = SLOT_ANSWERED;
}
