#include <filesystem>
#include <gtest/gtest.h>

#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "support/test_root.h"

// What the command server's shell does with the lines the machine sends.
TEST(CommandShell, RunsFileToolsUnderTheRootAndRecordsEverythingElse) {
    TestRoot root;
    root.write("/mnt/vod_tolm/a.txt", "alpha\n");
    root.write("/proc/partitions", "   8        1    1000 sda1\n");
    root.write("/mnt/net2/.keep", "");
    struct Case {
        const char* line;
        int status;
    } cases[] = {
        {"echo restart > /tmp/restart", 0},
        {"mkdir -p /mnt/net1/song && cp /mnt/vod_tolm/a.txt /mnt/net1/song/b.txt", 0},
        {"cat /mnt/vod_tolm/missing.txt", 1},
        {"cat /mnt/vod_tolm/missing.txt || echo fallback >> /tmp/or.txt", 0},
        {"sed -i s/alpha/beta/ /mnt/net1/song/b.txt", 0},
        {"reboot", 0},
        {"mount -t vfat /dev/sda1 /mnt/net2", 0},
        {"ls /mnt | grep net", 0},
        {"cp /../../etc/hostname /tmp/host", 1},
        {"rm -rf ../..", 1},
        {"touch /mnt/vod_tolm/x1 /mnt/vod_tolm/x2; rm -f /mnt/vod_tolm/x*", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plat_shell_run(c.line), c.status) << c.line;

    EXPECT_EQ(root.read("/tmp/restart"), "restart\n");
    EXPECT_EQ(root.read("/mnt/net1/song/b.txt"), "beta\n");
    EXPECT_EQ(root.read("/tmp/or.txt"), "fallback\n");
    EXPECT_FALSE(root.exists("/tmp/host"));
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/x1"));
    EXPECT_TRUE(root.exists("/mnt/vod_tolm/a.txt"));

    std::string log = root.read(PLAT_COMMAND_LOG);
    EXPECT_NE(log.find("recorded: reboot\n"), std::string::npos);
    EXPECT_NE(log.find("recorded: mount -t vfat /dev/sda1 /mnt/net2\n"), std::string::npos);
    EXPECT_NE(log.find("recorded: ls /mnt | grep net\n"), std::string::npos);
    EXPECT_NE(log.find("refused: rm -rf ../..\n"), std::string::npos);
}

TEST(CommandShell, SedScriptsCannotWriteOrRunAnything) {
    TestRoot root;
    root.write("/f.txt", "x\n");
    EXPECT_NE(plat_shell_run("sed -i 1e/bin/true /f.txt"), 0);
    EXPECT_NE(plat_shell_run("sed -n w/tmp/kvod-sed-escape /f.txt"), 0);
    EXPECT_FALSE(std::filesystem::exists("/tmp/kvod-sed-escape"));
}

// "cd DIR;" moves the line's relative names (arguments and redirection targets) into a machine
// directory; it never leads out of the root.
TEST(CommandShell, ChangesDirectoryForTheRestOfTheLine) {
    TestRoot root;
    root.write("/mnt/vod_tolm/a.txt", "alpha\n");
    root.write("/secret.txt", "top\n");
    struct Case {
        const char* line;
        int status;
        const char* made;  // machine path the line must have made, or null
    } cases[] = {
        {"cd /mnt/vod_tolm/;md5sum a.txt > MD5.txt", 0, "/mnt/vod_tolm/MD5.txt"},
        {"cd /mnt/vod_tolm && cat a.txt > copy.txt", 0, "/mnt/vod_tolm/copy.txt"},
        {"cd /mnt; cd vod_tolm; cp a.txt b.txt", 0, "/mnt/vod_tolm/b.txt"},
        {"cd /mnt/none && touch c.txt", 1, nullptr},
        {"cd .. && cat secret.txt > /tmp/leak.txt", 1, nullptr},
        {"cd /mnt/vod_tolm; cat ../../secret.txt > /tmp/leak2.txt", 1, nullptr},
        {"cat /mnt/vod_tolm/a.txt > rel.txt", 1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat_shell_run(c.line), c.status) << c.line;
        if (c.made != nullptr) {
            EXPECT_TRUE(root.exists(c.made)) << c.line;
        }
    }
    EXPECT_NE(root.read("/mnt/vod_tolm/MD5.txt").find("  a.txt\n"), std::string::npos);
    EXPECT_FALSE(root.exists("/tmp/leak.txt"));
    EXPECT_FALSE(root.exists("/tmp/leak2.txt"));
    EXPECT_FALSE(root.exists("/rel.txt"));
    // A later line starts at the root again.
    EXPECT_EQ(plat_shell_run("touch fresh.txt"), 0);
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/fresh.txt"));
}

// What a file tool prints where the line leaves its output names machine paths: the log of the
// machine never shows where its root lies on the host.
TEST(CommandShell, ToolMessagesNameMachinePaths) {
    TestRoot root;
    root.write("/mnt/net2/.keep", "");
    root.write("/mnt/vod_tolm/a.txt", "alpha\n");
    const struct {
        const char* line;
        int fd;  // where the message goes
        const char* machine;  // what it names
    } cases[] = {
        {"touch /mnt/net2/vod_tolm/song_vexo.txt", 2, "'/mnt/net2/vod_tolm/song_vexo.txt'"},
        {"md5sum /mnt/vod_tolm/a.txt", 1, "  /mnt/vod_tolm/a.txt\n"},
        {"ls /mnt/vod_tolm/none 2>&1", 1, "'/mnt/vod_tolm/none'"},
    };
    for (const auto& c : cases) {
        CaptureFd out(c.fd);
        plat_shell_run(c.line);
        const std::string said = out.finish();
        EXPECT_NE(said.find(c.machine), std::string::npos) << c.line << ": " << said;
        EXPECT_EQ(said.find(root.dir()), std::string::npos) << c.line << ": " << said;
    }
}
