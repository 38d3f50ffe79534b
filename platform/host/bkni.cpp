#include "platform/host/bkni.h"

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
};

void BKNI_Sleep(unsigned int millisec) { plat_sleep_us((uint64_t)millisec * 1000u); }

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
    // Real time: wait on the condition for what is left of the time-out, in slices of at most
    // kSliceMs so that a switch to the manual clock is seen (a waiter that woke every
    // millisecond would cost an idle machine a thousand wake-ups a second). Manual clock: give
    // a setter on another thread one real millisecond, then let the whole time-out pass at
    // once, as a sleep does.
    constexpr uint64_t kSliceMs = 100;
    uint64_t start = plat_clock_ms();
    std::unique_lock<std::mutex> lk(event->m);
    for (;;) {
        if (event->set) {
            event->set = false;
            return BERR_SUCCESS;
        }
        uint64_t waited = plat_clock_ms() - start;
        if (timeoutMsec != BKNI_INFINITE && waited >= (uint64_t)timeoutMsec) return BERR_TIMEOUT;
        const bool manual = plat_clock_is_manual();
        uint64_t slice = manual ? 1 : kSliceMs;
        if (!manual && timeoutMsec != BKNI_INFINITE) slice = std::min(slice, (uint64_t)timeoutMsec - waited);
        event->cv.wait_for(lk, std::chrono::milliseconds(slice));
        if (manual && timeoutMsec != BKNI_INFINITE && !event->set)
            plat_clock_advance_us(((uint64_t)timeoutMsec - waited) * 1000u);
    }
}
