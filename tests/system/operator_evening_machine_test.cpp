// An operator's evening on the TV setup of the whole machine: what the log calls a failure as a
// recording page is left, and a full data disk (kvod --disk-space) that refuses the settings.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_media.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace {
constexpr const char* kSettingsFile = "/mnt/vod_tolm/basicsetting123456789.dat";

// The lines of kvod's output at the error level (its red, without --log) that hold text.
std::vector<std::string> error_level_lines(const std::string& err, const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("\33[0;31m", 0) == 0 && line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

// A stick whose only clip cannot be played: its preview never runs.
void stick_of_nothing_playable(const TestRoot& root) {
    song_disk_mounted(root);
    root.write("/mnt/net2/clips/one.mpg", std::string(4096, (char)0x55));
}

// The USB recording's pages entered and left with nothing playing (the player held by the setup,
// then a preview that cannot start): the stop keys left posted have nothing to stop, which is no
// failure. The log keeps them as information.
TEST(OperatorEvening, LeavingTheUsbRecordingWithNothingPlayingIsNoError) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", stick_of_nothing_playable);
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    const auto keys = [&](const std::string& names) { return press_names(m.peer, m.kvod, names); };
    ASSERT_TRUE(keys("setup 5 9 2 0 1 8 ok down ok")) << m.kvod.err();
    ASSERT_TRUE(keys("down down down ok")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("usb_list_total_count = 1"); }, 30000)) << m.kvod.err();
    // Into the stick and its folder; the preview is tried and never runs.
    ASSERT_TRUE(keys("ok ok")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("g_play_path = /mnt/net2/clips/one.mpg"); }, 30000))
        << m.kvod.err();
    // Back to the stick, to the drives, out of the recording, out of the setup.
    ASSERT_TRUE(keys("back back back")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("(MTUSB_Exit_Process)"); }, 30000)) << m.kvod.err();
    ASSERT_TRUE(keys("back back")) << m.kvod.err();
    const std::string err = m.kvod.err();
    EXPECT_EQ(error_level_lines(err, "key 0x19"), std::vector<std::string>{});
    EXPECT_NE(err.find("key 0x19 left posted: no item plays now"), std::string::npos) << err;
    EXPECT_EQ(m.stop(), 0);
}

// A machine whose data disk is full (drive 1 given no free space): a basic setting changed on
// the TV is not written (the file keeps its bytes; on the host's disk it would have been) and the
// page says so; the machine plays on.
TEST(OperatorEvening, AFullDataDiskKeepsTheSettingsFileAsItWas) {
    TestRoot root;
    ASSERT_TRUE(make_tv_demo_root(root, false, "fnt32chs.txt fnt48chs.txt"));
    std::string before;
    {
        // A first start writes the settings file.
        PeerTool peer(root.dir());
        ASSERT_TRUE(peer.ready());
        KvodProcess kvod({"--root", root.dir()});
        ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find(kTvIdle) != std::string::npos; }, 60000)) << kvod.err();
        kvod.signal(SIGTERM);
        ASSERT_EQ(kvod.wait(), 0);
        before = root.read(kSettingsFile);
        ASSERT_EQ(before.size(), 26u);
    }
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--disk-space", "/mnt/net1:0:120"});
    const auto logged = [&](const std::string& text) { return kvod.err().find(text) != std::string::npos; };
    // Its sound settings are there now: no key of its own to wait for, the songs play.
    ASSERT_TRUE(peer_wait_until([&] { return logged(kTvIdle) && logged("enter main loop"); }, 60000)) << kvod.err();
    const auto keys = [&](const std::string& names) { return press_names(peer, kvod, names); };
    // The basic settings, their second page, its fifth item (the next-song hint) switched.
    ASSERT_TRUE(keys("setup 5 9 2 0 1 8 ok down down down ok")) << kvod.err();
    ASSERT_TRUE(keys("page+ down down down down right")) << kvod.err();
    ASSERT_TRUE(keys("back")) << kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return logged(std::string("can't replace ") + kSettingsFile + ": No space left on device"); }, 30000))
        << kvod.err();
    EXPECT_EQ(root.read(kSettingsFile), before);
    ASSERT_TRUE(keys("back")) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_EQ(root.read(kSettingsFile), before) << "nothing written at the shutdown either";
}
}  // namespace
