#include "platform/host/bkni.h"
#include "platform/host/bkni_clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/host/plat_clock.h"

struct BKNI_MutexObj {
    std::mutex m;
};

struct BKNI_EventObj {
    std::mutex m;
    std::condition_variable cv;
    bool set = false;  // guarded by m
    // Waiters in the list of g_waiting (guarded by its mutex).
    BKNI_EventObj* next_waiting = nullptr;
    int waiters = 0;
};

namespace {
// The events a thread waits on in real time, so that a switch of the clock wakes them: such a
// waiter sleeps until its event or its time-out and would otherwise miss the manual clock.
// Lock order: g_waiting.m before an event's m; a waiter holds neither while it takes the other.
struct Waiting {
    std::mutex m;
    BKNI_EventObj* head = nullptr;  // guarded by m
} g_waiting;

void enter_waiting(BKNI_EventObj* e) {
    std::lock_guard<std::mutex> lk(g_waiting.m);
    if (e->waiters++ == 0) {
        e->next_waiting = g_waiting.head;
        g_waiting.head = e;
    }
}

void leave_waiting(BKNI_EventObj* e) {
    std::lock_guard<std::mutex> lk(g_waiting.m);
    if (--e->waiters != 0) return;
    for (BKNI_EventObj** p = &g_waiting.head; *p != nullptr; p = &(*p)->next_waiting) {
        if (*p == e) {
            *p = e->next_waiting;
            break;
        }
    }
    e->next_waiting = nullptr;
}
}  // namespace

void bkni_clock_switched(void) {
    std::lock_guard<std::mutex> lk(g_waiting.m);
    for (BKNI_EventObj* e = g_waiting.head; e != nullptr; e = e->next_waiting) {
        { std::lock_guard<std::mutex> ek(e->m); }  // a waiter between its check and its wait is in it now
        e->cv.notify_all();
    }
}

void BKNI_Sleep(unsigned int millisec) {
    plat_long_sleep_begins(millisec);
    void (*turn)(void) = plat_long_sleep_turn();
    if (millisec < PLAT_LONG_SLEEP_MS || turn == nullptr) {
        plat_sleep_us((uint64_t)millisec * 1000u);
        return;
    }
    // A long sleep in slices, each after the system's turn: a notice left up by work that holds
    // the main loop still lets the main thread answer what waits for it.
    while (millisec > 0) {
        turn();
        const unsigned slice = std::min(millisec, PLAT_SLEEP_SLICE_MS);
        plat_sleep_us((uint64_t)slice * 1000u);
        millisec -= slice;
    }
}

void BKNI_Delay(unsigned int microsec) { plat_sleep_us(microsec); }

BERR_Code BKNI_CreateMutex(BKNI_MutexHandle* mutex) {
    *mutex = new (std::nothrow) BKNI_MutexObj;
    return *mutex ? BERR_SUCCESS : BERR_OS_ERROR;
}

void BKNI_DestroyMutex(BKNI_MutexHandle mutex) { delete mutex; }

BERR_Code BKNI_AcquireMutex(BKNI_MutexHandle mutex) {
    mutex->m.lock();
    return BERR_SUCCESS;
}

BERR_Code BKNI_TryAcquireMutex(BKNI_MutexHandle mutex) {
    return mutex->m.try_lock() ? BERR_SUCCESS : BERR_TIMEOUT;
}

void BKNI_ReleaseMutex(BKNI_MutexHandle mutex) { mutex->m.unlock(); }

BERR_Code BKNI_CreateEvent(BKNI_EventHandle* event) {
    *event = new (std::nothrow) BKNI_EventObj;
    return *event ? BERR_SUCCESS : BERR_OS_ERROR;
}

void BKNI_DestroyEvent(BKNI_EventHandle event) { delete event; }

void BKNI_SetEvent(BKNI_EventHandle event) {
    {
        std::lock_guard<std::mutex> lk(event->m);
        event->set = true;
    }
    event->cv.notify_all();
}

void BKNI_ResetEvent(BKNI_EventHandle event) {
    std::lock_guard<std::mutex> lk(event->m);
    event->set = false;
}

BERR_Code BKNI_WaitForEvent(BKNI_EventHandle event, int timeoutMsec) {
    // Real time: one wait on the condition until the event or the end of the time-out; a switch
    // to the manual clock wakes it (bkni_clock_switched). Manual clock: give a setter on another
    // thread one real millisecond, then let the whole time-out pass at once, as a sleep does.
    const uint64_t start = plat_clock_ms();
    enter_waiting(event);
    BERR_Code result = BERR_TIMEOUT;
    {
        std::unique_lock<std::mutex> lk(event->m);
        for (;;) {
            if (event->set) {
                event->set = false;
                result = BERR_SUCCESS;
                break;
            }
            const uint64_t waited = plat_clock_ms() - start;
            if (timeoutMsec != BKNI_INFINITE && waited >= (uint64_t)timeoutMsec) break;
            if (!plat_clock_is_manual()) {
                if (timeoutMsec == BKNI_INFINITE)
                    event->cv.wait(lk);
                else
                    event->cv.wait_for(lk, std::chrono::milliseconds((uint64_t)timeoutMsec - waited));
                continue;
            }
            event->cv.wait_for(lk, std::chrono::milliseconds(1));
            if (timeoutMsec != BKNI_INFINITE && !event->set && plat_clock_is_manual())
                plat_clock_advance_us(((uint64_t)timeoutMsec - waited) * 1000u);
        }
    }
    leave_waiting(event);
    return result;
}
