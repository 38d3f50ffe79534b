/*
 * Checks the platform clock in its manual and real modes, and the events and mutexes used with it.
 * Under manual time a sleep or an event timeout moves the platform clock and returns early, while
 * plat_real_ms keeps counting real time and so shows that nothing waited. Setting the time of day
 * shifts only the platform's clock, which the test puts back afterwards.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"

namespace {
// Holds manual time for one scope; the destructor restores real time even when a failed ASSERT
// leaves the test early.
struct ManualClock {
    ManualClock() { plat_clock_set_manual(true); }
    ~ManualClock() { plat_clock_set_manual(false); }
};
}  // namespace

TEST(Clock, ManualSleepAdvancesTimeWithoutWaiting) {
    ManualClock manual;
    uint64_t real0 = plat_real_ms();
    uint64_t t0 = plat_clock_ms();
    timeval tod0;
    plat_gettimeofday(&tod0);
    BKNI_Sleep(20000);
    BKNI_Delay(500);
    EXPECT_GE(plat_clock_ms() - t0, 20000u);
    timeval tod1;
    plat_gettimeofday(&tod1);
    EXPECT_NEAR((double)(tod1.tv_sec - tod0.tv_sec), 20.0, 1.0);
    EXPECT_LT(plat_real_ms() - real0, 1000u);
}

TEST(Clock, RealSleepWaits) {
    uint64_t t0 = plat_clock_ms();
    BKNI_Sleep(30);
    EXPECT_GE(plat_clock_ms() - t0, 30u);
}

TEST(Clock, SetTimeOfDayMovesOnlyTheMachineClock) {
    timeval want{1500000000, 250000};  // 2017-07-14
    ASSERT_EQ(plat_settimeofday(&want), 0);
    timeval got;
    plat_gettimeofday(&got);
    EXPECT_NEAR((double)got.tv_sec, 1500000000.0, 2.0);
    timeval host;
    gettimeofday(&host, nullptr);
    EXPECT_GT(host.tv_sec, 1700000000);  // the host clock is untouched
    // Microseconds must stay below 1000000, so this value is refused.
    timeval bad{0, 2000000};
    EXPECT_EQ(plat_settimeofday(&bad), -1);
    gettimeofday(&host, nullptr);
    plat_settimeofday(&host);  // back to host time for the other tests
}

TEST(Kernel, EventWaitTimesOutOrTakesTheEvent) {
    BKNI_EventHandle ev;
    ASSERT_EQ(BKNI_CreateEvent(&ev), BERR_SUCCESS);
    EXPECT_EQ(BKNI_WaitForEvent(ev, 5), BERR_TIMEOUT);
    BKNI_SetEvent(ev);
    EXPECT_EQ(BKNI_WaitForEvent(ev, 0), BERR_SUCCESS);
    EXPECT_EQ(BKNI_WaitForEvent(ev, 0), BERR_TIMEOUT);  // taking it cleared it
    std::thread setter([&] {
        BKNI_Sleep(10);
        BKNI_SetEvent(ev);
    });
    // Real time applies here: the wait ends only when the other thread sets the event.
    EXPECT_EQ(BKNI_WaitForEvent(ev, BKNI_INFINITE), BERR_SUCCESS);
    setter.join();
    {
        ManualClock manual;
        uint64_t real0 = plat_real_ms();
        EXPECT_EQ(BKNI_WaitForEvent(ev, 60000), BERR_TIMEOUT);
        EXPECT_LT(plat_real_ms() - real0, 30000u);
    }
    BKNI_DestroyEvent(ev);
}

TEST(Kernel, TryAcquireSeesAHeldMutex) {
    BKNI_MutexHandle m;
    ASSERT_EQ(BKNI_CreateMutex(&m), BERR_SUCCESS);
    ASSERT_EQ(BKNI_AcquireMutex(m), BERR_SUCCESS);
    std::atomic<BERR_Code> other{BERR_SUCCESS};
    // The attempt is made from another thread while this one holds the mutex; join() ensures the
    // result is stored before it is read.
    std::thread([&] { other = BKNI_TryAcquireMutex(m); }).join();
    EXPECT_EQ(other.load(), BERR_TIMEOUT);
    BKNI_ReleaseMutex(m);
    std::thread([&] {
        other = BKNI_TryAcquireMutex(m);
        // The thread that took the mutex releases it, so it is free when destroyed.
        if (other == BERR_SUCCESS) BKNI_ReleaseMutex(m);
    }).join();
    EXPECT_EQ(other.load(), BERR_SUCCESS);
    BKNI_DestroyMutex(m);
}
