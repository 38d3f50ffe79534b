// The hand-over between the next-song thread and the player, and its use by the tools that
// hold the player between items.
#include "core/vexo_main.h"
#include "platform/host/bkni.h"
#include "playback/next_song.h"
#include "playback/next_song_picks.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/text_convert.h"

#include <cstdio>

// Published with release order by its writers and read with acquire order (see next_song.h).
std::atomic<char> g_song_play_status{1};
// The next-song thread writes both; any thread reads them.
std::atomic<uint32_t> g_handover_item{0};
std::atomic<bool> g_handover_head_held{false};
// Next-song thread writes them before status 3; the player reads them after.
char g_play_path[256];
std::atomic<char> g_video_type;
char g_song_type;
char g_current_vocal_type;
short g_wav_flag;
int g_dance_flag;
char g_mp3_name[4];
std::atomic<unsigned char> first_play{1};
std::atomic<int> stop_flag{0};
std::atomic<int> Device_Effect_Flag{0};

namespace {
constexpr unsigned char KEY_STOP = 25;

// Ends the running item: the stop key is posted again until the player takes it, unless the
// item ends on its own meanwhile (song_restart), so no stale stop key is left for the next one.
void stop_running_item(void) {
    while (!SendIR_Taken(KEY_STOP)) {
        if (song_restart != 0) return;
    }
}
}  // namespace

void next_song_publish(void) {
    g_handover_head_held = false;
    g_handover_item.fetch_add(1);
    g_song_play_status.store(3, std::memory_order_release);
    player_wake();
}

void next_song_publish_path(const char* path, char video_type) {
    snprintf(g_play_path, sizeof g_play_path, "%s", path);
    g_video_type = video_type;
    next_song_publish();
}

void next_song_hand_over(const char* path, char video_type, char song_type, char vocal_type) {
    g_song_type = song_type;
    g_current_vocal_type = vocal_type;
    next_song_publish_path(path, video_type);
}

void next_song_hand_over_filler(const char* path) { next_song_hand_over(path, 1, '8', 0); }

bool handover_wait_next_item(const std::atomic<bool>* give_up) {
    auto giving_up = [give_up] { return give_up != nullptr && give_up->load(); };
    for (;;) {
        // A tool may write 4 at any moment: ask only from the state just seen.
        char seen = g_song_play_status.load(std::memory_order_acquire);
        if (seen != 4 && g_song_play_status.compare_exchange_weak(seen, 1)) {
            next_song_wake();
            break;
        }
        if (giving_up()) return false;
        BKNI_Sleep(1);
    }
    // The next-song thread wakes the player when it publishes the item.
    while (g_song_play_status.load(std::memory_order_acquire) != 3) {
        if (giving_up()) return false;
        player_pass_pause(false);
    }
    return true;
}

bool handover_hold_next_item(void) {
    for (;;) {
        // The main thread must reach its shutdown point: a stuck player ends the wait.
        if (vexo_shutdown_requested()) return false;
        char seen = g_song_play_status.load(std::memory_order_acquire);
        // A pick that holds a guest's song for a mode leaves the player waiting at 1.
        const bool waits = seen == 0 || seen == 4 || (seen == 1 && g_handover_head_held);
        if (waits && g_song_play_status.compare_exchange_strong(seen, 4)) return seen == 0;
        BKNI_Sleep(1);
    }
}

void handover_hold_player(void) {
    if (handover_hold_next_item()) stop_running_item();
}

void handover_release_player(void) {
    char held = 4;
    if (g_song_play_status.compare_exchange_strong(held, 1))
        next_song_wake();
    else
        stop_running_item();
}
