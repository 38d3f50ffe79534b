#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "support/test_root.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

// Start-up reads the side files of the data directory and leaves them repaired.
TEST(KvodSideFiles, StartUpMovesTheF9ListAndRebuildsThePublicFile) {
    TestRoot root;
    root.write("/mnt/vod_tolm/99999.txt", "12345\r\n67890\r\n");
    for (const char* d : {"img1", "img2"}) root.write(std::string("/mnt/vod_tolm/vexo/") + d + "/coordinate.txt", "");
    root.write("/mnt/vod_tolm/Version.txt", "HD-2024");
    root.write("/proc/version", "Linux version 3.3.8\n");

    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);

    std::string err = kvod.err();
    EXPECT_NE(err.find("is skin directory, g_VGA_BG_Count = 2"), std::string::npos);
    EXPECT_NE(err.find("HDD VERSION is HD-2024"), std::string::npos);
    EXPECT_EQ(root.read("/mnt/vod_tolm/999999.txt"), "00012345\r\n00067890\r\n");
    // No catalogue is loaded yet: the F9 songs are not found and their numbers are cleared.
    int public_files = 0;
    for (const auto& e : fs::directory_iterator(root.host("/mnt/vod_tolm"))) {
        std::string name = e.path().filename();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        if (name.rfind("public", 0) != 0) continue;
        public_files++;
        std::string f = root.read("/mnt/vod_tolm/" + name);
        ASSERT_EQ(f.size(), 1002u) << name;
        // Start-up writes the switch on; the next-song thread then finds no playable entry and
        // turns public play off again, so either may be on disk when the machine stops.
        EXPECT_LE(f[0], 1);
        EXPECT_EQ(f[1], '\x64');
        EXPECT_EQ(f.substr(2), std::string(1000, '\0'));
    }
    EXPECT_EQ(public_files, 1);
}
