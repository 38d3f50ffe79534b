/*
 * Ends a thread's wait early when something arrives for it. The main loop blocks in poll on an
 * eventfd that plat_main_wake writes to, while the two event classes wait on a BKNI event or on a
 * flag with a condition variable. Under the manual clock the first two sleep on that clock
 * instead.
 */
#include "platform/host/plat_wake.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/host/plat_clock.h"

namespace {
// Made before main and never closed: a signal handler may write to it at any time.
const int g_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

// Reading an eventfd resets its counter to zero, so several wakes before one wait count as one.
bool take_wake() {
    uint64_t count;
    return g_wake_fd >= 0 && read(g_wake_fd, &count, sizeof count) == (ssize_t)sizeof count;
}
}  // namespace

void plat_main_wake(void) {
    if (g_wake_fd < 0) return;
    const uint64_t one = 1;
    ssize_t n = write(g_wake_fd, &one, sizeof one);
    (void)n;  // only fails when the counter is full, and then the event is set anyway
}

bool plat_main_wait(unsigned timeout_ms) {
    if (plat_clock_is_manual() || g_wake_fd < 0) {
        plat_sleep_us((uint64_t)timeout_ms * 1000u);
        return take_wake();
    }
    const uint64_t end = plat_clock_ms() + timeout_ms;
    pollfd p{g_wake_fd, POLLIN, 0};
    for (;;) {
        // The time left is worked out anew after a signal interrupts poll, so interruptions do not
        // stretch the wait.
        const uint64_t now = plat_clock_ms();
        const int left = now >= end ? 0 : (int)(end - now);
        const int ready = poll(&p, 1, left);
        if (ready == 0) return false;
        if (ready > 0 || errno != EINTR) break;
    }
    return take_wake();
}

PlatIdleEvent::PlatIdleEvent() { BKNI_CreateEvent(&event_); }

void PlatIdleEvent::wake() {
    if (event_ != nullptr) BKNI_SetEvent(event_);
}

void PlatIdleEvent::pause(unsigned poll_ms, unsigned idle_ms) {
    if (event_ == nullptr || plat_clock_is_manual()) {
        BKNI_Sleep(poll_ms);
        return;
    }
    BKNI_WaitForEvent(event_, (int)idle_ms);
}

void PlatRealEvent::wake() {
    {
        std::lock_guard<std::mutex> lk(m_);
        set_ = true;
    }
    cv_.notify_one();
}

void PlatRealEvent::pause(unsigned idle_ms) {
    std::unique_lock<std::mutex> lk(m_);
    // The flag is tested before waiting, so a wake that came before the pause still ends it.
    cv_.wait_for(lk, std::chrono::milliseconds(idle_ms), [this] { return set_; });
    set_ = false;
}
