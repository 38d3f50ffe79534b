// The machine's flush (sync() after its writes, and the "sync" command line) must not wait for
// the host's other writers: a shutdown ends with one under the watchdog's limit, and a setting
// saved while a build or a big copy runs beside the machine must not hold up the keys.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_cmdserver.h"
#include "support/test_root.h"

namespace {
// Leaves bytes megabytes of unflushed data in a host file on the root's file system, as another
// process of the host would.
bool leave_host_backlog(const std::string& path, size_t megabytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> chunk(1 << 20, 'x');
    bool ok = true;
    for (size_t i = 0; i < megabytes && ok; ++i) ok = write(fd, chunk.data(), chunk.size()) == (ssize_t)chunk.size();
    return close(fd) == 0 && ok;
}

int64_t ms_taken(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

TEST(MachineFlush, DoesNotWaitForTheHostsOtherWrites) {
    TestRoot root;
    root.write("/mnt/vod_tolm/setup.dat", "saved");
    struct Case {
        const char* name;
        std::function<void()> flush;
    } cases[] = {
        {"sync()", [] { sync(); }},
        {"the sync command", [] { EXPECT_EQ(plat_shell_run("sync"), 0); }},
    };
    const std::string backlog = root.dir() + "/host-backlog";
    for (const Case& c : cases) {
        // Half a gigabyte takes a host flush a good part of a second even on a fast idle disk.
        ASSERT_TRUE(leave_host_backlog(backlog, 512)) << c.name;
        const int64_t ms = ms_taken(c.flush);
        unlink(backlog.c_str());
        EXPECT_LT(ms, 100) << c.name << " waited for the host's writes";
        // What the machine wrote stays as it was.
        EXPECT_EQ(root.read("/mnt/vod_tolm/setup.dat"), "saved") << c.name;
    }
}
