// The machine run by a user whose PATH starts with a folder of their own: the command server
// runs the system's file tools, never one found there.
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "support/test_root.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

TEST(KvodConfined, AToolFirstInTheCallersPathNeverRuns) {
    TestRoot root;
    root.write("/mnt/vod_tolm/.keep", "");
    const std::string bin = root.dir() + ".bin", marker = root.dir() + ".ran";
    fs::create_directories(bin);
    std::ofstream(bin + "/touch") << "#!/bin/sh\necho ran > " << marker << "\n";
    fs::permissions(bin + "/touch", fs::perms::owner_all);
    const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin + ":" + old_path).c_str(), 1);
    KvodProcess kvod({"--root", root.dir()});
    setenv("PATH", old_path.c_str(), 1);
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);

    EXPECT_FALSE(fs::exists(marker));
    // Start-up made a missing song list with the real tool.
    EXPECT_NE(root.read("/var/log/command_server.log").find("run: touch '/mnt/vod_tolm/song_vexo_8.txt'"),
              std::string::npos);
    EXPECT_TRUE(root.exists("/mnt/vod_tolm/song_vexo_8.txt"));
    fs::remove_all(bin);
    fs::remove(marker);
}
