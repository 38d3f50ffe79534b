// A setup screen's worker is stopped before the record it reads is freed: it is granted its time
// in real time, also under a test's manual clock, where the stop's own polls take none; one that
// was left running stays so for every later stop.
#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/manual_clock.h"
#include "vexo_vga/setup/setup_worker.h"

namespace {
std::atomic<bool> g_ended{false};

// Between its checks a job of 0.2 s of real time: a copy step on a slow disk.
void* slow_worker(void* arg) {
    auto* w = static_cast<setup_worker_stru*>(arg);
    do usleep(200000);
    while (!setup_worker_should_end(w));
    g_ended = true;
    return nullptr;
}
}  // namespace

TEST(SetupWorker, AWorkerThatAnswersWithinItsRealTimeIsJoinedUnderTheManualClock) {
    ManualClock clock;
    setup_worker_stru w{};
    ASSERT_EQ(setup_worker_start(&w, slow_worker, &w, "slow worker"), 0);
    EXPECT_TRUE(setup_worker_stop(&w, 5000));
    EXPECT_TRUE(g_ended);  // joined: it has ended
    EXPECT_EQ(w.started, 0);
    EXPECT_TRUE(setup_worker_stop(&w, 5000));  // nothing left to stop
}

TEST(SetupWorker, AWorkerLeftRunningIsNeverTakenAsStopped) {
    static setup_worker_stru w{};  // the detached worker may read it after the test
    g_ended = false;
    ASSERT_EQ(setup_worker_start(&w, slow_worker, &w, "slow worker"), 0);
    EXPECT_FALSE(setup_worker_stop(&w, 10));
    EXPECT_FALSE(setup_worker_stop(&w, 5000));
}
