#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <thread>
#include <vector>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_cmdserver.h"
#include "support/test_root.h"

namespace {
// A machine root with its command server running and the queue opened by the system.
struct WithServer : ::testing::Test {
    TestRoot root;
    void SetUp() override {
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
    }
    void TearDown() override {
        plat_cmdserver_stop();
        command_msg_id = -1;
    }
};
}  // namespace

TEST_F(WithServer, ReturnsTheCommandsStatus) {
    root.write("/mnt/vod_tolm/a.txt", "a");
    EXPECT_EQ(exec_command("cp /mnt/vod_tolm/a.txt /tmp/b.txt"), 0);
    EXPECT_EQ(root.read("/tmp/b.txt"), "a");
    EXPECT_EQ(exec_command("cat /mnt/vod_tolm/none.txt"), 1);
}

TEST_F(WithServer, RecordsARebootWithoutRunningIt) {
    EXPECT_EQ(exec_command("reboot"), 0);
    EXPECT_NE(root.read(PLAT_COMMAND_LOG).find("recorded: reboot\n"), std::string::npos);
}

TEST_F(WithServer, DiscardsAStaleReplyBeforeSending) {
    // A reply left by an earlier caller that echoes the same text with another status.
    comand_msg_st stale{};
    stale.msg_type = 901;
    stale.ret_system = 77;
    strcpy(stale.content, "cat /mnt/none");
    ASSERT_EQ(msgsnd(command_msg_id, &stale, strlen(stale.content) + 8, 0), 0);
    CaptureFd err(2);
    EXPECT_EQ(exec_command("cat /mnt/none"), 1);
    EXPECT_NE(err.finish().find("==========="), std::string::npos);
}

TEST_F(WithServer, ConcurrentCallersEachGetTheirOwnStatus) {
    root.write("/mnt/ok.txt", "x");
    // Without the runner's lock a caller could wait for a reply another one took: fail fast.
    unsigned saved = g_exec_command_timeout_ms;
    g_exec_command_timeout_ms = 5000;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; i++) {
                bool ok = (t + i) % 2 == 0;
                int rc = exec_command(ok ? "cat /mnt/ok.txt" : "cat /mnt/missing.txt");
                if (rc != (ok ? 0 : 1)) wrong++;
            }
        });
    }
    for (auto& th : threads) th.join();
    g_exec_command_timeout_ms = saved;
    EXPECT_EQ(wrong.load(), 0);
}

TEST(CommandRunner, WithoutTheQueueReturnsMinusOneAtOnce) {
    TestRoot root;  // no server under this root
    EXPECT_EQ(init_command_msg(), -1);
    EXPECT_EQ(exec_command("echo x > /tmp/x"), -1);
    EXPECT_FALSE(root.exists("/tmp/x"));
}

TEST(CommandRunner, GivesUpWhenNoReplyComes) {
    TestRoot root;
    // A queue nobody serves.
    int qid = msgget((key_t)plat_command_queue_key(), IPC_CREAT | 0600);
    ASSERT_GE(qid, 0);
    ASSERT_EQ(init_command_msg(), qid);
    unsigned saved = g_exec_command_timeout_ms;
    g_exec_command_timeout_ms = 100;
    CaptureFd err(2);
    EXPECT_EQ(exec_command("sync"), -1);
    err.finish();
    g_exec_command_timeout_ms = saved;
    msgctl(qid, IPC_RMID, nullptr);
    command_msg_id = -1;
}
