// An evening on the classic demo machine with its log written by kvod itself (--log): a song
// ordered by number with an atmosphere sound over it, a stick plugged and a tablet asking for a
// chart, the touch screen's first row of the ordered page tapped (an edit it refuses). None of
// that is a failure, and the log marks none of it "error: ".
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/plat_random.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_tablet.h"
#include "platform/peers/remote_keys.h"
#include "support/test_root.h"
#include "system/kvod_log.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"

namespace fs = std::filesystem;

namespace {
using Log = KvodLog;

// A finger on the touch screen: pressed until the machine took the press, then released.
bool tap(PeerTool& peer, const Log& log, int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    const auto presses = [&] { return log.count("========== index") + log.count("========== -2"); };
    const size_t pressed = presses(), released = log.count("release mouse");
    bool taken = false;
    for (int k = 0; k < 40 && !taken; k++) {
        peer.say("press " + at);
        taken = peer_wait_until([&] { return presses() > pressed; }, 250);
    }
    if (!taken) return false;
    peer.say("release " + at);
    return peer_wait_until([&] { return log.count("release mouse") > released; }, 20000);
}

// Taps until the log shows what the tap does (up to a minute).
bool again_until_logged(PeerTool& peer, const Log& log, int x, int y, const std::string& what, size_t from) {
    for (int k = 0; k < 10; k++) {
        if (!tap(peer, log, x, y)) return false;
        if (log.wait(what, from, 5000)) return true;
    }
    return false;
}

constexpr int kOrderedPageX = 695, kClassicBarY = 643, kFirstRowX = 220, kFirstRowY = 141;

TEST(ErrorLines, AnEveningLogsNoErrorForWhatIsNoFailure) {
    DemoRootCopy demo(true);
    ASSERT_TRUE(demo.copied);
    std::ofstream(demo.root + PLAT_RANDOM_FIXED_FILE) << "0x00012340\n";  // pairing code 04321
    PeerTool peer(demo.root, {"--drive"});  // the machine's optical drive, empty
    ASSERT_TRUE(peer.ready());
    PeerTablet tablet(demo.root);
    ASSERT_TRUE(tablet.ok());
    KvodProcess kvod({"--root", demo.root, "--snapshot-dir", "snaps", "--log", "kvod.log"});
    const Log log{kvod.scratch() + "/kvod.log"};
    ASSERT_TRUE(log.wait("F9_Flag = 1, OrderSongCount", 0, 90000)) << log.text().substr(0, 20000);
    ASSERT_TRUE(log.wait("IR_KEY = 0x70,", 0, 30000));

    // On the ordered page: a song by number, and the fourth atmosphere sound over it to its end.
    ASSERT_TRUE(tap(peer, log, kOrderedPageX, kClassicBarY));
    ASSERT_TRUE(log.wait("[Vexo_VGA_Init_Inquery]"));
    size_t from = log.size();
    ASSERT_TRUE(log_keys(peer, log, "2 0 0 0 0 0 0 1 ok")) << log.text().substr(from);
    ASSERT_TRUE(log.wait("g_play_path = /mnt/net1/song/20/", from)) << log.text().substr(from);
    // The sound is handed to the player once the song runs (a key while the player starts it
    // waits for it).
    from = log.size();
    bool taken = false;
    for (int k = 0; k < 10 && !taken; k++) {
        ASSERT_TRUE(log_keys(peer, log, "effect4")) << log.text().substr(from);
        taken = log.wait("): ===/mnt/vod_tolm/effect/", from, 2000);
    }
    ASSERT_TRUE(taken) << log.text().substr(from);
    EXPECT_TRUE(log.wait("read_size = ", from)) << log.text().substr(from);

    // A stick, and a tablet asking for the first chart: the stick has none.
    fs::create_directories(demo.root + "/mnt/net2");
    peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return read_host_file(demo.root + "/tmp/mount_count") == "2"; }, 15000));
    from = log.size();
    ASSERT_EQ(tablet.request(248), (PeerTablet::Bytes{0x08, 0x00, 0x8B, 0xF8, 'T', 'O', 'L', 'M'}));
    tablet.request(11);
    tablet.request(12, {'0', '4', '3', '2', '1'});
    const PeerTablet::Bytes chart = tablet.request(245, {1});
    ASSERT_GE(chart.size(), 4u);
    EXPECT_EQ(chart[3], 244);
    EXPECT_TRUE(log.has("/mnt/net2/vod_tolm/top1_8.txt", from)) << log.text().substr(from);

    // The first row of the ordered page (the song that plays) tapped: nothing to move. Tapped
    // again while public play hands over its next song and the list is empty for a moment.
    from = log.size();
    EXPECT_TRUE(again_until_logged(peer, log, kFirstRowX, kFirstRowY, "queue edit 0 of 0 refused", from))
        << log.text().substr(from);

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_EQ(error_lines(log.text()), std::vector<std::string>{});
}
}  // namespace
