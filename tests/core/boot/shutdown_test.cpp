// A terminate signal that lands while the main thread holds a lock the shutdown takes must
// still end the machine with "EXIT" and status 0 in time.
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <thread>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "platform/display/nexus_display_impl.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_wake.h"
#include "platform/media/nexus_media_impl.h"
#include "playback/vexo_player_tv.h"
#include "support/test_root.h"
#include "support/thread_wakeups.h"
#include "support/wait_real.h"
#include "tv_ui/osd_font.h"

namespace {
std::atomic<bool> g_holding{false};

void block_terminate(int how) {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(how, &term, nullptr);
}

// Holds the lock until the request is seen (as a drawing or a heap call would end soon).
void hold_until_requested(std::mutex& m) {
    std::lock_guard<std::mutex> lk(m);
    g_holding = true;
    uint64_t start = plat_real_ms();
    while (!vexo_shutdown_requested() && plat_real_ms() - start < 3000) plat_real_sleep_ms(1);
}

// The command server never answers: exec_command waits holding its lock.
void wait_for_a_silent_server(std::mutex&) {
    g_holding = true;
    EXPECT_EQ(exec_command("echo never answered"), -1);
}

struct LockCase {
    const char* name;
    std::mutex& (*lock)();
    void (*hold)(std::mutex&);
};
std::mutex g_unused;
const LockCase kCases[] = {
    {"command runner", [] () -> std::mutex& { return g_unused; }, wait_for_a_silent_server},
    {"fonts", [] () -> std::mutex& { return g_font_mutex; }, hold_until_requested},
    {"platform heap", plat_heap_mutex, hold_until_requested},
    {"displays", plat_display_mutex, hold_until_requested},
    {"media objects", media_mutex, hold_until_requested},
};

// The child: a platform with displays and a decoder, so that the shutdown takes every lock.
[[noreturn]] void terminate_while_holding(const LockCase& c, int queue) {
    alarm(60);  // a hang ends the child by SIGALRM, which the test sees as a failure
    block_terminate(SIG_BLOCK);  // threads started now leave the signal to the main thread
    Signal_Initial();
    command_msg_id = queue;
    g_exec_command_timeout_ms = 600000;
    Platform_Initial();
    video_format_switch(0);
    audioDecoder = NEXUS_AudioDecoder_Open(0, nullptr);
    std::thread sender([] {
        while (!g_holding) plat_real_sleep_ms(1);
        plat_real_sleep_ms(50);
        kill(getpid(), SIGTERM);
    });
    alarm(30);  // from the signal on, the shutdown has 30 seconds (a sanitized build on a loaded machine)
    block_terminate(SIG_UNBLOCK);
    c.hold(c.lock());
    sender.join();
    vexo_shutdown_point();
    exit(3);
}
}  // namespace

TEST(ShutdownDeathTest, TerminateWhileTheMainThreadHoldsALockEndsCleanly) {
    for (const LockCase& c : kCases) {
        TestRoot root;
        int queue = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(queue, 0);
        EXPECT_EXIT(terminate_while_holding(c, queue), ::testing::ExitedWithCode(0), "EXIT") << c.name;
        msgctl(queue, IPC_RMID, nullptr);
    }
}

TEST(ShutdownDeathTest, ARequestDuringTheStartUpWaitEndsItAtOnce) {
    TestRoot root;
    root.write("/tmp/restart0", "");
    EXPECT_EXIT(
        {
            alarm(60);  // a hang
            Signal_Initial();
            std::thread([] {
                plat_real_sleep_ms(100);
                kill(getpid(), SIGTERM);
            }).detach();
            // Its 20 s wait ends on the request. The marker's removal is flushed to the disk
            // first, which on a host busy writing can take seconds of its own: the bound is
            // well under the wait, not a fixed few seconds.
            uint64_t began = plat_real_ms();
            vexo_check_restart_marker();
            if (plat_real_ms() - began >= 15000) _exit(4);
            vexo_shutdown_point();
            exit(3);
        },
        ::testing::ExitedWithCode(0), "EXIT");
}

TEST(ShutdownDeathTest, ARequestWakesTheIdleMainLoop) {
    EXPECT_EXIT(
        {
            alarm(30);
            plat_main_wait(0);
            std::thread([] {
                plat_real_sleep_ms(50);
                vexo_request_shutdown(SIGTERM);
            }).detach();
            _exit(plat_main_wait(60000) ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// A process forked from one whose watchdog runs has its own: a stop the child asks for and never
// finishes ends the child, and never wakes the parent's watchdog, which would end the parent.
TEST(ShutdownDeathTest, AForkedChildsStopIsWatchedInTheChildAlone) {
    vexo_shutdown_init();
    // The parent's watchdog at rest in its read before the fork, as a machine's is long before
    // anything forks: a fork while the new thread is still starting can copy a heap lock it holds
    // into the child, where nothing ever releases it (seen under load: the child's own watchdog
    // stuck in the allocator).
    ASSERT_TRUE(wait_real([] { return thread_waits_in("shutdown watch", "pipe_read"); }, 10000));
    EXPECT_EXIT(
        {
            alarm(60);  // no watchdog of its own
            vexo_shutdown_init();
            vexo_request_shutdown(SIGTERM);
            for (;;) plat_real_sleep_ms(100);  // a shutdown stuck for good
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "shutdown did not finish in time");
}

TEST(Shutdown, SlicedSleepRunsItsTimeWithoutARequest) {
    plat_clock_set_manual(true);
    uint64_t t0 = plat_clock_ms();
    EXPECT_TRUE(vexo_sleep_unless_shutdown(1234));
    EXPECT_EQ(plat_clock_ms() - t0, 1234u);
    plat_clock_set_manual(false);
}
