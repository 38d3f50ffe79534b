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

int setup_worker_start(setup_worker_stru* w, void* (*body)(void*), void* arg) {
    w->exit_flag = 0;
    w->started = 0;
    if (plat_thread_create(&w->thread, nullptr, body, arg) != 0) {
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
    w->exit_flag = 1;
    const uint64_t end = plat_clock_ms() + limit_ms;
    while (w->exit_flag.load() != 0 && plat_clock_ms() < end) plat_sleep_us(1000);
    w->started = 0;
    if (w->exit_flag.load() != 0) {
        DPRINTF(1, "setup worker did not end within %u ms: left detached", limit_ms);
        pthread_detach(w->thread);
        return false;
    }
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
