// A guest at the remote: the demo machine with kvod-peer, whose FIFO carries the remote's keys
// by name. Typing a song number and OK orders the song; it plays after the running item, with
// its start and end on the front panel, is written to the play log, and the idle playing comes
// back after it. Volume, pause and next keys act while it plays, wall-board keys in their turn.
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_common.h"
#include "playback/vexo_player_tv.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/tv_picture.h"

namespace fs = std::filesystem;

namespace {
const std::string kBuilt = "(player_build_chain): g_play_path = ";
const std::string kGuestSong = "/mnt/net1/song/1/23/12345.mpg";


size_t count_from(const std::string& text, const std::string& what, size_t from) {
    size_t n = 0;
    for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The volume keys (2 up, 3 down) the dispatcher took from the offset on, in order.
std::vector<int> volume_keys_taken(const std::string& log, size_t from) {
    std::vector<std::pair<size_t, int>> taken;  // where in the log, the key
    for (int key : {2, 3}) {
        const std::string line = "IR_KEY = 0x0" + std::to_string(key) + ", Multi_PublicPlayFlag";
        for (size_t at = log.find(line, from); at != std::string::npos; at = log.find(line, at + 1))
            taken.emplace_back(at, key);
    }
    std::sort(taken.begin(), taken.end());
    std::vector<int> keys;
    for (const auto& t : taken) keys.push_back(t.second);
    return keys;
}

std::string hex_byte(unsigned v) {
    char b[4];
    snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
}
}  // namespace

TEST(KvodRemote, AGuestOrdersASongByNumberAndItPlaysWithTheKeysActingOnIt) {
    TestRoot root;
    const std::string make = demo_songs_command(root.dir());
    ASSERT_EQ(system(make.c_str()), 0);
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps"});
    auto logged = [&](const std::string& text, size_t from = 0) { return kvod.err().find(text, from) != std::string::npos; };

    // Idle: the public-play songs run.
    ASSERT_TRUE(peer_wait_until([&] { return logged(kBuilt + "/mnt/net1/song/1/20/1200"); }, 60000)) << kvod.err();
    // The sound-reset key the new machine posts itself is taken: a key read before it would be
    // dropped as one that comes while another is pending.
    ASSERT_TRUE(peer_wait_until([&] { return logged("IR_KEY = 0x70,"); }, 30000)) << kvod.err();

    // The number appears on the TV as it is typed.
    peer.say("keys 1 2 3 4 5");
    ASSERT_TRUE(peer_wait_until([&] { return logged("IR_KEY = 0x35, Multi_PublicPlayFlag"); }, 10000));
    // The key is logged before its echo is drawn: take pictures until the echo shows.
    TvShots tv(kvod);
    const TvShots::Shown echo = tv.first([](const TvPicture& page) { return is_blue(page.at(600, 290)); });
    EXPECT_TRUE(echo.seen) << std::hex << TvPicture(echo.png).at(600, 290);

    // OK orders 00012345 and ends the idle item; the song plays next.
    const size_t panel_before = peer.log().size();
    peer.say("keys ok");
    ASSERT_TRUE(peer_wait_until([&] { return logged(kBuilt + kGuestSong); }, 20000)) << kvod.err();
    const size_t started = kvod.err().find(kBuilt + kGuestSong);
    ASSERT_TRUE(peer_wait_until([&] { return logged("g_BBEVolume = ", started); }, 10000));
    const size_t at = kvod.err().find("g_BBEVolume = ", started);
    const int volume = std::stoi(kvod.err().substr(at + 14));
    // The item's start is logged before its first frame is shown: take pictures until it shows.
    EXPECT_TRUE(tv.first([](const TvPicture& page) {
        return std::any_of(page.px.begin(), page.px.end(), [&](uint32_t p) { return p != page.px[0]; });
    }).seen);

    // Volume down: the front panel gets the lower level at once.
    peer.say("keys vol-");
    const std::string lower = "front panel <- 81 " + hex_byte(BBEVolumeTable[(volume - 5) / 5]) + "\n";
    EXPECT_TRUE(peer_wait_until([&] { return peer.log().find(lower, panel_before) != std::string::npos; }, 10000))
        << peer.log().substr(panel_before);
    // Pause and play again: both go to the player.
    peer.say("keys pause pause");
    // (each press is logged by the dispatcher and by the hand-over to the player)
    EXPECT_TRUE(peer_wait_until([&] { return count_from(kvod.err(), "IR_KEY = 0x59", started) >= 4; }, 10000));
    // Two volume-down keys of the key box's remote and a wall-board key behind them (0x11, volume
    // up), all come at once: each acts, in the order they came.
    const size_t burst = kvod.err().size();
    peer.say("raw-box 0x97 0x03 0x97 0x03 0xD0 0x11");
    EXPECT_TRUE(peer_wait_until([&] { return volume_keys_taken(kvod.err(), burst).size() >= 3; }, 10000));
    EXPECT_EQ(volume_keys_taken(kvod.err(), burst), (std::vector<int>{0x03, 0x03, 0x02}));

    // After the song, the idle playing comes back; next ends what runs then.
    ASSERT_TRUE(peer_wait_until(
        [&] { return kvod.err().find(kBuilt, kvod.err().find(kBuilt + kGuestSong) + 1) != std::string::npos; }, 30000))
        << kvod.err();
    peer.say("keys next");
    EXPECT_TRUE(peer_wait_until([&] { return logged("IR_KEY = 0x19, Multi_PublicPlayFlag", started); }, 10000));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);

    // The song's start (vocal channel) and end (fade to silence) reached the front panel.
    const std::string panel = peer.log().substr(panel_before);
    EXPECT_NE(panel.find("front panel <- 9D\n"), std::string::npos) << panel;
    const std::string silence = "front panel <- 81 " + hex_byte(BBEVolumeTable[0]) + "\n";
    EXPECT_NE(panel.find(silence + silence), std::string::npos) << panel;
    // The play log holds the ordered song.
    EXPECT_NE(root.read("/mnt/vod_tolm/song123456789_8.txt").find("00012345"), std::string::npos);
    EXPECT_EQ(kvod.err().find("Press DVD-ROM eject key"), std::string::npos);
}
