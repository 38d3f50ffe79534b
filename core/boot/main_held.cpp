#include "core/boot/main_held.h"

#include <atomic>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/boot/main_loop_wait.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/vexo_main.h"
#include "net/relay/wechat.h"
#include "net/tablet/palm.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "tv_ui/play_list.h"

namespace {
// Written by the main thread; read through vexo_main_held, on any thread.
std::atomic<bool> g_held{false};
// Main thread only.
uint64_t g_served_ms = 0;  // the last turn of the remote clients, held or not
int g_turns = 0;           // RemoteClientsTurn scopes open

// Set by the flush thread as its sync() returns; the main thread waits for it (one at a time).
std::atomic<bool> g_flushed{true};

void* flush_disks(void*) {
    sync();
    g_flushed.store(true, std::memory_order_release);
    return nullptr;
}

}  // namespace

bool vexo_on_main_thread(void) {
    thread_local const bool main = syscall(SYS_gettid) == getpid();
    return main;
}

void vexo_main_held_turn(void) {
    if (!vexo_on_main_thread()) return;
    // An order reads the catalogue and writes the ring, and the shutdown frees both: neither
    // comes while this thread changes one.
    if (play_list_lock_held() || catalogue_edit_held()) return;
    // A stop ends the wait here, as at the main loop's own safe point: whatever the loop waits
    // for (a key, a player, a peer), it never sees the stop as an answer.
    vexo_shutdown_point_in_wait();
    if (vexo_shutdown_requested()) return;  // the shutdown's own waits: nothing is served now
    uint64_t begun = 0;
    if (g_turns > 0 || !vexo_main_loop_in_pass(&begun)) return;
    const uint64_t now = plat_clock_ms();
    const uint64_t last = g_served_ms > begun ? g_served_ms : begun;
    if (now - last < (g_held ? MAIN_HELD_TURN_MS : MAIN_HELD_MS)) return;
    g_held = true;
    g_served_ms = now;
    RemoteClientsTurn turn;
    palm_serve_held();
    wechat_main_drain();
}

RemoteClientsTurn::RemoteClientsTurn() { g_turns++; }
RemoteClientsTurn::~RemoteClientsTurn() { g_turns--; }

bool vexo_main_held(void) { return g_held.load(std::memory_order_relaxed); }

bool vexo_main_served(void) {
    g_served_ms = plat_clock_ms();
    return g_held.exchange(false);
}

void vexo_main_sync(void) {
    if (!vexo_on_main_thread()) {
        sync();
        return;
    }
    pthread_t flush;
    g_flushed.store(false, std::memory_order_relaxed);
    if (vexo_start_thread(flush_disks, "disk flush", "no flush thread", __FILE_NAME__, __LINE__, &flush) != 0) {
        sync();
        return;
    }
    while (!g_flushed.load(std::memory_order_acquire)) {
        // A turn that cannot take the stop (an edit under way) leaves the wait to the flush.
        if (!vexo_sleep_unless_shutdown(1)) BKNI_Sleep(1);
    }
    pthread_join(flush, nullptr);
}
