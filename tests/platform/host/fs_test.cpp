#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "support/test_root.h"

TEST(MachineRoot, MapsPathsUnderTheRootAndNeverLeavesIt) {
    TestRoot root;
    struct Case {
        const char* machine;
        const char* under_root;  // nullptr: refused
    } cases[] = {
        {"/mnt/vod_tolm/setup.dat", "/mnt/vod_tolm/setup.dat"},
        {"/mnt/./net1//song/../vod_tolm", "/mnt/net1/vod_tolm"},
        {"relative/file", "/relative/file"},
        {"/", "/"},
        {"", "/"},
        {"/mnt/..", "/"},
        {"/..", nullptr},
        {"/../etc/passwd", nullptr},
        {"/mnt/../../etc", nullptr},
        {"..", nullptr},
        {"/tmp/a/../../..", nullptr},
    };
    for (const Case& c : cases) {
        char out[PATH_MAX];
        int rc = plat_map_path(c.machine, out, sizeof out);
        if (c.under_root == nullptr) {
            EXPECT_EQ(rc, -1) << c.machine;
        } else {
            ASSERT_EQ(rc, 0) << c.machine;
            EXPECT_EQ(std::string(out), root.dir() + c.under_root) << c.machine;
        }
    }
}

TEST(MachineRoot, RefusesAPathThatDoesNotFitTheBuffer) {
    TestRoot root;
    char small[8];
    EXPECT_EQ(plat_map_path("/mnt/vod_tolm", small, sizeof small), -1);
}

// A folder opened to read (as a rename is made durable by flushing its folder) opens with any
// mode given, and flushes.
TEST(MachineRoot, AFolderOpensToBeFlushed) {
    TestRoot root;
    root.write("/mnt/vod_tolm/file", "x");
    for (const char* dir : {"/mnt/vod_tolm", "/mnt/vod_tolm/"}) {
        SCOPED_TRACE(dir);
        const int fd = plat_open(dir, O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0) << strerror(errno);
        EXPECT_EQ(fsync(fd), 0);
        close(fd);
    }
}

TEST(MachineRoot, WrappersWorkInsideTheRootOnly) {
    TestRoot root;
    FILE* f = plat_fopen("/tmp/mount_count", "w");
    ASSERT_NE(f, nullptr);
    fputs("2", f);
    fclose(f);
    EXPECT_EQ(root.read("/tmp/mount_count"), "2");
    EXPECT_TRUE(plat_exists("/tmp/mount_count"));
    EXPECT_EQ(plat_rename("/tmp/mount_count", "/tmp/moved"), 0);
    EXPECT_TRUE(root.exists("/tmp/moved"));

    // A climb out of the root fails before anything is opened or created.
    EXPECT_EQ(plat_fopen("/../kvod-escape", "w"), nullptr);
    EXPECT_EQ(plat_mkdir("/../kvod-escape-dir"), -1);
    EXPECT_EQ(plat_rename("/tmp/moved", "/../../kvod-escape"), -1);
    EXPECT_FALSE(std::filesystem::exists(root.dir() + "/../kvod-escape"));
    EXPECT_TRUE(root.exists("/tmp/moved"));

    DIR* d = plat_opendir("/tmp");
    ASSERT_NE(d, nullptr);
    closedir(d);
    struct statfs sf;
    EXPECT_EQ(plat_statfs("/tmp", &sf), 0);
    EXPECT_EQ(plat_remove("/tmp/moved"), 0);
    EXPECT_FALSE(plat_exists("/tmp/moved"));
}

// A link inside the root that points out of it (a drive folder linked to a host folder) leads
// nowhere: neither the wrappers nor the command server's tools reach the host folder. A link
// to a machine path ("/mnt/vod_tolm") is taken inside the root, as on the machine.
TEST(MachineRoot, LinksAreResolvedInsideTheRoot) {
    TestRoot root;
    char tmpl[] = "/tmp/kvod-outside-XXXXXX";
    const std::string outside = mkdtemp(tmpl);
    root.write("/mnt/vod_tolm/a.txt", "alpha");
    FILE* k = fopen((outside + "/keep").c_str(), "w");
    ASSERT_NE(k, nullptr);
    fputs("kept", k);
    fclose(k);
    std::filesystem::create_symlink(outside, root.host("/mnt/net1"));
    std::filesystem::create_symlink("/mnt/vod_tolm", root.host("/mnt/alias"));
    std::filesystem::create_symlink(outside + "/new", root.host("/mnt/vod_tolm/dangling"));

    EXPECT_EQ(plat_fopen("/mnt/net1/new", "w"), nullptr);
    EXPECT_EQ(plat_fopen("/mnt/vod_tolm/dangling", "w"), nullptr);
    EXPECT_EQ(plat_mkdir("/mnt/net1/dir"), -1);
    EXPECT_EQ(plat_rename("/mnt/vod_tolm/a.txt", "/mnt/net1/a.txt"), -1);
    EXPECT_EQ(plat_remove("/mnt/net1/keep"), -1);
    EXPECT_EQ(plat_truncate("/mnt/net1/keep", 0), -1);
    EXPECT_FALSE(plat_exists("/mnt/net1/keep"));
    for (const char* line : {"touch /mnt/net1/new", "cp /mnt/vod_tolm/a.txt /mnt/net1/", "rm -f /mnt/net1/keep",
                             "touch /mnt/vod_tolm/dangling", "echo x > /mnt/net1/new", "rm -f /mnt/*/keep"})
        EXPECT_EQ(plat_shell_run(line), 1) << line;

    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(outside))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"keep"});
    EXPECT_EQ(read_host_file(outside + "/keep"), "kept");
    std::filesystem::remove_all(outside);

    FILE* f = plat_fopen("/mnt/alias/a.txt", "r");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 5u);
    fclose(f);
    // The host's tools would follow it to the host's own folder: refused.
    EXPECT_EQ(plat_shell_run("cp /mnt/alias/a.txt /tmp/b.txt"), 1);
}

// A path through a ".." link (drive 1's lists linked to "../vod_tolm", as on the machine) is
// found while the host renames files elsewhere, as the safe file writes of other programs do:
// a rename during the walk is no reason to call the path missing.
TEST(MachineRoot, ALinkUpwardsResolvesWhileTheHostRenamesFiles) {
    TestRoot root;
    root.write("/mnt/vod_tolm/song_vexo_8.txt", "list");
    std::filesystem::create_directories(root.host("/mnt/net1"));
    std::filesystem::create_symlink("../vod_tolm", root.host("/mnt/net1/vod_tolm"));
    char tmpl[] = "/tmp/kvod-renames-XXXXXX";
    const std::string elsewhere = mkdtemp(tmpl);
    FILE* k = fopen((elsewhere + "/a").c_str(), "w");
    ASSERT_NE(k, nullptr);
    fclose(k);
    std::atomic<bool> done{false};
    std::thread renamer([&] {
        const std::string a = elsewhere + "/a", b = elsewhere + "/b";
        while (!done) {
            std::rename(a.c_str(), b.c_str());
            std::rename(b.c_str(), a.c_str());
        }
    });
    int missing = 0;
    for (int i = 0; i < 20000; i++) missing += plat_exists("/mnt/net1/vod_tolm/song_vexo_8.txt") ? 0 : 1;
    done = true;
    renamer.join();
    std::filesystem::remove_all(elsewhere);
    EXPECT_EQ(missing, 0);
}
