// Starting and stopping the setup screens' workers.
#include "vexo_vga/setup/setup_worker.h"

#include <mutex>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_thread.h"

namespace {
// The worker started last and not yet stopped (one batch screen at a time); guarded by its lock.
std::mutex g_running_lock;
setup_worker_stru* g_running = nullptr;
}  // namespace

int setup_worker_start(setup_worker_stru* w, void* (*body)(void*), void* arg, const char* name) {
    w->exit_flag = 0;
    w->started = 0;
    if (plat_thread_create(&w->thread, nullptr, body, arg, name) != 0) {
        DPRINTF(1, "setup worker not started");
        return -1;
    }
    w->started = 1;
    std::lock_guard<std::mutex> hold(g_running_lock);
    g_running = w;
    return 0;
}

bool setup_worker_stop(setup_worker_stru* w, unsigned limit_ms) {
    {
        std::lock_guard<std::mutex> hold(g_running_lock);
        if (g_running == w) g_running = nullptr;
    }
    if (w->started == 0) return true;
    if (w->started == 2) return false;  // left running before: it may still read its record
    w->exit_flag = 1;
    // Real time: under a test's manual clock the polls alone would use the limit up at once.
    const uint64_t end = plat_real_ms() + limit_ms;
    while (w->exit_flag.load() != 0 && plat_real_ms() < end) plat_sleep_us(1000);
    if (w->exit_flag.load() != 0) {
        DPRINTF(1, "setup worker did not end within %u ms: left detached", limit_ms);
        pthread_detach(w->thread);
        w->started = 2;
        return false;
    }
    w->started = 0;
    pthread_join(w->thread, nullptr);
    return true;
}

bool setup_worker_should_end(setup_worker_stru* w) {
    if (w->exit_flag.load() == 0) return false;
    w->exit_flag = 0;
    return true;
}

bool setup_worker_stop_running(unsigned limit_ms) {
    setup_worker_stru* w;
    {
        std::lock_guard<std::mutex> hold(g_running_lock);
        w = g_running;
    }
    return w == nullptr || setup_worker_stop(w, limit_ms);
}
