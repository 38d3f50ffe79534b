// The main loop's wake event. Every source of input the main loop polls (serial readers, the
// mouse reader, keys posted by other threads, messages for the main thread, the shutdown
// request) sets it when input arrives, so that the loop can wait long while nothing happens
// and still answer a key at once.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"

// Sets the event. Any thread; safe inside a signal handler (one write to an eventfd).
void plat_main_wake(void);

// Waits until the event is set or timeout_ms passes, and clears it; true when it was set.
// Main loop only (one waiter). Under the manual clock it sleeps timeout_ms as BKNI_Sleep does
// (the clock moves at once, nothing really waits) and only reports whether the event was set.
bool plat_main_wait(unsigned timeout_ms);

// The pause of an idle thread: its wakers set the event when there is something for it, and the
// pause waits for that up to idle_ms. Under the manual clock it sleeps poll_ms and does not look
// at the event, so a test's clock moves in steps of poll_ms. Made before main and kept for the
// life of the process (a waker may come before the thread starts or after it ended); one
// waiter per event.
class PlatIdleEvent {
public:
    PlatIdleEvent();
    PlatIdleEvent(const PlatIdleEvent&) = delete;
    PlatIdleEvent& operator=(const PlatIdleEvent&) = delete;
    void wake();                                  // any thread
    void pause(unsigned poll_ms, unsigned idle_ms);  // the waiting thread

private:
    BKNI_EventHandle event_ = nullptr;
};

// A pause of ms on the machine's clock that a stop request ends early. On the real clock it is
// one wait on the event, which the stopper wakes; under the manual clock it sleeps in slices of
// slice_ms and looks at stopping() after each. False when stopping() ended it.
template <typename Stopping>
bool plat_pause_unless(PlatIdleEvent& event, unsigned ms, unsigned slice_ms, Stopping stopping) {
    const uint64_t until = plat_clock_ms() + ms;
    while (!stopping()) {
        const uint64_t now = plat_clock_ms();
        if (now >= until) return true;
        const unsigned left = (unsigned)(until - now);
        event.pause(std::min(slice_ms, left), left);
    }
    return false;
}

// The pause of a thread that waits on real time whatever the clock (it keeps no time of the
// system, and under the tests' manual clock its waits must not move the clock): its wakers set
// the event, and the pause waits for that up to idle_ms of real time. One waiter per event.
class PlatRealEvent {
public:
    void wake();                 // any thread
    void pause(unsigned idle_ms);  // the waiting thread; clears the event

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool set_ = false;  // guarded by m_
};
