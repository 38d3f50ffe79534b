// The machine's flush (sync() after its writes, and the "sync" command line) must not flush the
// host's file systems: such a flush waits for every other writer of the host (seconds under a
// build or a big copy), which a shutdown under the watchdog's limit, or a key answered while a
// setting is saved, cannot afford.
#include <csignal>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/host/plat_cmdserver.h"
#include "support/test_root.h"

namespace {
// Ends the calling process, and every process it starts, at a system call that flushes a host
// file system (sync, syncfs). False when the kernel refuses the filter.
bool forbid_host_flushes() {
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_sync, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_syncfs, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{(unsigned short)(sizeof code / sizeof code[0]), code};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The wait status of a child process that runs flush under forbid_host_flushes(): exit 0 when
// flush returned 0, 1 when it returned another value, 2 when the filter was refused.
int status_of_watched(const std::function<int()>& flush) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!forbid_host_flushes()) _exit(2);
        _exit(flush() == 0 ? 0 : 1);
    }
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return status;
}
}  // namespace

TEST(MachineFlush, FlushesNoHostFileSystem) {
    TestRoot root;
    root.write("/mnt/vod_tolm/setup.dat", "saved");
    enum Outcome { kDone, kEnded, kToolEnded };
    struct Case {
        const char* name;
        std::function<int()> flush;
        Outcome outcome;
    } cases[] = {
        // The watch sees a host flush, in the process and in a tool it starts.
        {"the host's own sync", [] { return (int)syscall(SYS_sync); }, kEnded},
        {"a tool's flush of the file system", [] { return plat_shell_run("sync -f /mnt/vod_tolm/setup.dat"); }, kToolEnded},
        {"sync()",
         [] {
             sync();
             return 0;
         },
         kDone},
        {"the sync command", [] { return plat_shell_run("sync"); }, kDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = status_of_watched(c.flush);
        ASSERT_NE(status, -1);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "the kernel refused the filter";
        const bool ended = WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        switch (c.outcome) {
            case kDone: EXPECT_EQ(code, 0) << (ended ? "flushed a host file system" : "failed") << ", status " << status; break;
            case kEnded: EXPECT_TRUE(ended) << "status " << status; break;
            case kToolEnded: EXPECT_EQ(code, 1) << "status " << status; break;
        }
    }
}
