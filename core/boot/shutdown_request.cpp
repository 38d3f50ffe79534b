// The shutdown request. The signal handler only records it (an atomic and a byte down a pipe,
// both safe inside a handler); the main thread runs Cleanup at its next safe point (a pass of
// the main loop or a start-up step), where it holds no lock that Cleanup takes. A watchdog
// thread reads the pipe and ends the process if the shutdown has not finished in time.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_thread.h"
#include "platform/host/plat_wake.h"

namespace {
// Signal of the first request, 0 while none; written by the handler on any thread.
std::atomic<int> g_request_signo{0};
// Read end [0] for the watchdog, write end [1] for the handler; made on the main thread as its
// process's watchdog starts.
int g_wake[2] = {-1, -1};
// The process whose watchdog reads g_wake, 0 before the first Signal_Initial (main thread). A
// forked child holds its parent's pipe and no watchdog of its own: its request must not wake the
// parent's watchdog, which would end the parent.
std::atomic<pid_t> g_watchdog_pid{0};
// Set as the main thread begins Cleanup: a wait inside Cleanup takes the main thread's turn
// (core/boot/main_held.h), which must not begin it again. Main thread only.
bool g_cleanup_begun = false;

// A crash leaves the process in an unknown state: its clean-up gets less time.
constexpr unsigned kCrashLimitMs = 3000;
constexpr unsigned kRequestLimitMs = 10000;

bool is_crash(int signo) { return signo == SIGSEGV || signo == SIGILL || signo == SIGABRT; }

// Never stopped: it lives as long as the process and is the last resort that ends it.
void* watchdog(void*) {
    plat_thread_name("shutdown watch");
    unsigned char signo = 0;
    for (;;) {
        ssize_t n = read(g_wake[0], &signo, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return nullptr;  // pipe gone: nothing left to watch
    }
    // Real time: a test may hold the machine's manual clock still.
    plat_real_sleep_ms(is_crash(signo) ? kCrashLimitMs : kRequestLimitMs);
    // Past the log's writer: the shutdown may be stuck inside it.
    DPRINTF_SIGNAL_SAFE(2, "shutdown did not finish in time");
    _exit(128 + signo);
}

void start_watchdog() {
    const pid_t self = getpid();
    const pid_t owner = g_watchdog_pid.exchange(self);
    if (owner == self) return;
    if (owner != 0) {  // the parent's pipe: this process watches its own
        close(g_wake[0]);
        close(g_wake[1]);
        g_wake[0] = g_wake[1] = -1;
    }
    if (pipe2(g_wake, O_CLOEXEC) != 0) {
        DPRINTF(2, "no shutdown watchdog: %s", strerror(errno));
        return;
    }
    // Signals go to the other threads: the handler must never run on the watchdog.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    pthread_t t;
    if (pthread_create(&t, nullptr, watchdog, nullptr) == 0) {
        pthread_detach(t);
    } else {
        DPRINTF(2, "no shutdown watchdog");
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}
}  // namespace

void vexo_shutdown_init(void) { start_watchdog(); }

void vexo_request_shutdown(int signo) {
    int none = 0;
    if (!g_request_signo.compare_exchange_strong(none, signo)) return;
    plat_main_wake();  // the main loop's next safe point comes at once
    if (g_wake[1] >= 0 && g_watchdog_pid.load() == getpid()) {
        unsigned char b = (unsigned char)signo;
        ssize_t n = write(g_wake[1], &b, 1);
        (void)n;
    }
}

bool vexo_shutdown_requested(void) { return g_request_signo.load(std::memory_order_acquire) != 0; }

void vexo_shutdown_point(void) {
    if (!vexo_shutdown_requested() || g_cleanup_begun) return;
    g_cleanup_begun = true;
    DPRINTF_TRACE(2, "catch signal signo = %d", g_request_signo.load());
    Cleanup();
}

void vexo_shutdown_point_in_wait(void) {
    // A crash's request is the crashing thread's: its Cleanup runs already, on this thread too
    // when it was the one that crashed.
    if (is_crash(g_request_signo.load())) return;
    vexo_shutdown_point();
}

bool vexo_sleep_unless_shutdown(unsigned ms) {
    constexpr unsigned kSlice = 100;
    for (unsigned slept = 0; slept < ms; slept += kSlice) {
        vexo_main_held_turn();  // a wait that holds the main loop: on the main thread a stop ends it here
        if (vexo_shutdown_requested()) return false;
        BKNI_Sleep(ms - slept < kSlice ? ms - slept : kSlice);
    }
    return !vexo_shutdown_requested();
}
