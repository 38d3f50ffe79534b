#include <climits>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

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
