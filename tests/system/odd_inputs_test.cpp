// Start-up against inputs that are not regular files: a FIFO would block an open for ever, a
// link to an endless device would never end a read loop, a folder reads as nothing. Each is
// taken as missing, with a line saying so, and the machine reaches its main loop.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

namespace {
const char* const kInputs[] = {
    "/mnt/vod_tolm/basicsetting123456789.dat", "/mnt/vod_tolm/setup123456789.dat",
    "/mnt/vod_tolm/volume123456789.txt",
    "/mnt/vod_tolm/song_vexo_8.txt",           "/mnt/vod_tolm/singer_vexo.txt",
    "/proc/partitions",                        "/proc/version",
};

enum class Kind { Fifo, DevZero, DevUrandom, Folder };

void plant(const std::string& host, Kind kind) {
    fs::create_directories(fs::path(host).parent_path());
    switch (kind) {
    case Kind::Fifo: ASSERT_EQ(mkfifo(host.c_str(), 0600), 0) << host; break;
    case Kind::DevZero: fs::create_symlink("/dev/zero", host); break;
    case Kind::DevUrandom: fs::create_symlink("/dev/urandom", host); break;
    case Kind::Folder: fs::create_directories(host + "/inner"); break;
    }
}
}  // namespace

class OddInputs : public ::testing::TestWithParam<Kind> {};

TEST_P(OddInputs, StartUpTakesThemAsMissingAndReachesTheMainLoop) {
    TestRoot root;
    PeerPanel peer(root.dir());
    ASSERT_EQ(peer.start(), 0);
    for (const char* p : kInputs) plant(root.host(p), GetParam());
    KvodProcess kvod({"--root", root.dir()});
    // A generous limit: the sanitizer build's start-up takes 7-15 s on a host with load 40.
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 60000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const bool link = GetParam() == Kind::DevZero || GetParam() == Kind::DevUrandom;
    const std::string said = link ? " links to nothing inside the machine" : " is not a regular file";
    for (const char* p : kInputs)
        EXPECT_NE(kvod.err().find(std::string("kvod: ") + p + said), std::string::npos) << p;
}

std::string kind_name(const ::testing::TestParamInfo<Kind>& info) {
    static const char* const kNames[] = {"Fifo", "LinkToDevZero", "LinkToDevUrandom", "Folder"};
    return kNames[(int)info.param];
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddInputs,
                         ::testing::Values(Kind::Fifo, Kind::DevZero, Kind::DevUrandom, Kind::Folder), kind_name);
