// The main loop's wake event. Every source of input the main loop polls (serial readers, the
// mouse reader, keys posted by other threads, messages for the main thread, the shutdown
// request) sets it when input arrives, so that the loop can wait long while nothing happens
// and still answer a key at once.
#pragma once
#include "platform/host/bkni.h"

// Sets the event. Any thread; safe inside a signal handler (one write to an eventfd).
void plat_main_wake(void);

// Waits until the event is set or timeout_ms passes, and clears it; true when it was set.
// Main loop only (one waiter). Under the manual clock it sleeps timeout_ms as BKNI_Sleep does
// (the clock moves at once, nothing really waits) and only reports whether the event was set.
bool plat_main_wait(unsigned timeout_ms);

// The pause of a thread that used to poll on a short sleep while idle: its wakers set the
// event when there is something for it, and the pause waits for that up to idle_ms. Under the
// manual clock it sleeps poll_ms, exactly as the poll did. Made before main and kept for the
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
