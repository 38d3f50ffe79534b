// The main loop's wake event: set from any thread or a signal handler, it ends the loop's wait
// at once; under the manual clock the wait moves the clock exactly as a sleep does. The platform's
// event waits: set, timed out, and woken by a switch to the manual clock.
#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <thread>

#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_wake.h"
#include "support/manual_clock.h"

namespace {
void wake_on_signal(int) { plat_main_wake(); }
}  // namespace

TEST(MainWake, AWakeFromAnotherThreadOrASignalEndsTheWait) {
    plat_main_wait(0);  // drop a wake left by an earlier test
    std::thread waker([] {
        BKNI_Sleep(20);
        plat_main_wake();
    });
    const uint64_t real0 = plat_real_ms();
    EXPECT_TRUE(plat_main_wait(60000));
    EXPECT_LT(plat_real_ms() - real0, 30000u);
    waker.join();

    struct sigaction sa{}, old{};
    sa.sa_handler = wake_on_signal;
    sigemptyset(&sa.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR2, &sa, &old), 0);
    raise(SIGUSR2);
    EXPECT_TRUE(plat_main_wait(60000));
    sigaction(SIGUSR2, &old, nullptr);

    plat_main_wake();
    plat_main_wake();  // two wakes before one wait are one
    EXPECT_TRUE(plat_main_wait(0));
    EXPECT_FALSE(plat_main_wait(0));
}

TEST(MainWake, UnderTheManualClockTheWaitMovesTheClockAsASleep) {
    ManualClock manual;
    plat_main_wait(0);
    const uint64_t real0 = plat_real_ms();
    const uint64_t t0 = plat_clock_us();
    plat_main_wake();
    EXPECT_TRUE(plat_main_wait(1));
    EXPECT_EQ(plat_clock_us() - t0, 1000u);
    EXPECT_FALSE(plat_main_wait(16));
    EXPECT_EQ(plat_clock_us() - t0, 17000u);
    EXPECT_FALSE(plat_main_wait(60000));  // nothing really waits
    EXPECT_LT(plat_real_ms() - real0, 30000u);
}

TEST(Kernel, ALongEventWaitEndsWhenSetAndAfterItsTime) {
    BKNI_EventHandle ev;
    ASSERT_EQ(BKNI_CreateEvent(&ev), BERR_SUCCESS);
    uint64_t t0 = plat_clock_ms();
    EXPECT_EQ(BKNI_WaitForEvent(ev, 250), BERR_TIMEOUT);
    EXPECT_GE(plat_clock_ms() - t0, 250u);
    std::thread setter([&] {
        BKNI_Sleep(20);
        BKNI_SetEvent(ev);
    });
    t0 = plat_real_ms();
    EXPECT_EQ(BKNI_WaitForEvent(ev, 60000), BERR_SUCCESS);
    EXPECT_LT(plat_real_ms() - t0, 30000u);
    setter.join();
    BKNI_DestroyEvent(ev);
}

namespace {
// The thread's scheduler state letter from /proc ('S' while it sleeps in a wait).
char thread_state(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}
}  // namespace

TEST(Kernel, ARealTimeEventWaitEndsOnTheManualClockOnceATestSwitchesToIt) {
    BKNI_EventHandle ev;
    ASSERT_EQ(BKNI_CreateEvent(&ev), BERR_SUCCESS);
    std::atomic<pid_t> tid{0};
    std::atomic<BERR_Code> result{BERR_SUCCESS};
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        tid = (pid_t)syscall(SYS_gettid);
        result = BKNI_WaitForEvent(ev, 600000);
        done = true;
    });
    // Asleep in its ten-minute wait on the real clock before the switch.
    const uint64_t real0 = plat_real_ms();
    while ((tid == 0 || thread_state(tid) != 'S') && plat_real_ms() - real0 < 30000) plat_real_sleep_ms(1);
    ManualClock manual;
    while (!done && plat_real_ms() - real0 < 30000) plat_real_sleep_ms(1);
    EXPECT_TRUE(done.load()) << "the wait did not see the switch";
    waiter.join();
    EXPECT_EQ(result.load(), BERR_TIMEOUT);
    BKNI_DestroyEvent(ev);
}
