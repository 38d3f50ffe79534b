// The whole machine plays: the boot video, then the filler again and again while nothing is
// ordered, on both screens, with the front panel hearing each start and end; and it shuts down
// cleanly while an item plays.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "platform/display/plat_png.h"
#include "playback/vexo_player_tv.h"
#include "support/test_media.h"
#include "support/test_root.h"
#include "support/volume_bytes.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

namespace fs = std::filesystem;
using Bytes = PeerPanel::Bytes;

namespace {
size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// Where a byte string first occurs in another from a position on; npos when it does not.
size_t find_bytes(const Bytes& hay, const Bytes& needle, size_t from) {
    auto it = std::search(hay.begin() + (long)std::min(from, hay.size()), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : (size_t)(it - hay.begin());
}

std::string hex(const Bytes& b) {
    std::string out;
    char x[4];
    for (uint8_t c : b) {
        snprintf(x, sizeof x, "%02X ", c);
        out += x;
    }
    return out;
}

}  // namespace

TEST(KvodPlayer, BootVideoThenTheFillerPlayOnBothScreensWithTheirVolumeBytes) {
    TestRoot root;
    put_media(root, "song_2s.mpg", "/mnt/vod_tolm/boot.mpg");
    put_media(root, "song_2s.mpg", "/mnt/vod_tolm/conti0.mpg");
    // The classic skin: its main page shows the touch screen's video through its window.
    for (const char* part : {"img1", "img2", "data/mouse", "data/mouse1"})
        place_build_tree(std::string(KVOD_TEST_SKIN) + "/" + part, root.host("/mnt/vod_tolm/vexo/") + part);
    PeerPanel peer(root.dir());
    ASSERT_EQ(peer.start(), 0);
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps"});

    // The boot video and two fillers have ended; a third filler plays.
    ASSERT_TRUE(peer_wait_until([&] { return count_of(kvod.err(), "exit player loop") >= 3; }, 60000)) << kvod.err();
    ASSERT_TRUE(kvod.wait_for_log("(player_build_chain): g_play_path = /mnt/vod_tolm/conti0.mpg", 1000));
    kvod.signal(SIGUSR1);
    const std::string snaps = kvod.scratch() + "/snaps/";
    wait_for_file(snaps + "touch-0001.png", 10000);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const std::string log = kvod.err();
    EXPECT_NE(log.find("(player_build_chain): g_play_path = /mnt/vod_tolm/boot.mpg"), std::string::npos);
    EXPECT_NE(log.find("player exit"), std::string::npos);
    EXPECT_EQ(log.find("the player did not stop"), std::string::npos);

    // The system volume the filler fades to, as the player logs it at each start.
    size_t at = log.find("g_BBEVolume = ", log.find("/mnt/vod_tolm/conti0.mpg"));
    ASSERT_NE(at, std::string::npos);
    const int volume = std::stoi(log.substr(at + 14));
    // Each filler: the vocal channel (0x9D), a fade in to the volume, the song start's pair and a
    // fade out to 0, each fade closed by its pair; the fillers follow one another on the link.
    const Bytes filler = cat({{0x9D}, fade_bytes(0, volume), volume_pair(volume), volume_pair(volume),
                              fade_bytes(volume, 0), volume_pair(0)});
    const Bytes sent = peer.received(PeerPanel::FrontPanel);
    size_t first = find_bytes(sent, filler, 0);
    ASSERT_NE(first, std::string::npos) << hex(sent);
    EXPECT_EQ(find_bytes(sent, filler, first + filler.size()), first + filler.size()) << hex(sent);

    EXPECT_TRUE(shows_a_picture(snaps + "tv-0001.png"));
    EXPECT_TRUE(shows_a_picture(snaps + "touch-0001.png"));
    // Each filler start shows the TV's information strip: its blue bar over the video, above the
    // text (OSD (300, 31) on the 1920x1080 picture).
    int w = 0, h = 0;
    std::vector<uint32_t> tv;
    ASSERT_EQ(plat_png_read((snaps + "tv-0001.png").c_str(), &w, &h, &tv), 0);
    ASSERT_EQ(w, 1920);
    EXPECT_EQ(tv[(size_t)70 * w + 800] & 0xFFFFFFu, 0x0000FFu);
}

// The demo machine's public-play list: its three songs on drive 1 are found through the loaded
// catalogue and the drive count, and play one after another, each with its start and end on
// the front panel, until the machine is stopped. The list starts at an entry drawn at each start,
// so the first song can be any of the three; the others follow it in the list's order.
TEST(KvodPlayer, PublicPlaySongsFromTheCatalogueAndDrivePlayInTurn) {
    TestRoot root;
    const std::string make = demo_songs_command(root.dir());
    ASSERT_EQ(system(make.c_str()), 0);
    PeerPanel peer(root.dir());
    ASSERT_EQ(peer.start(), 0);
    KvodProcess kvod({"--root", root.dir()});

    const std::vector<std::string> songs = {"/mnt/net1/song/1/20/12001.mpg", "/mnt/net1/song/1/20/12002.mpg",
                                            "/mnt/net1/song/1/20/12003.mpg"};
    const std::string built = "(player_build_chain): g_play_path = /mnt/net1/song/";
    // The songs the player has built, in the order it built them.
    auto played = [&] {
        std::vector<std::string> out;
        const std::string log = kvod.err();
        for (size_t at = log.find(built); at != std::string::npos; at = log.find(built, at + 1)) {
            const size_t from = at + built.size() - strlen("/mnt/net1/song/");
            out.push_back(log.substr(from, log.find_first_of(",\n", from) - from));
        }
        return out;
    };
    ASSERT_TRUE(peer_wait_until([&] { return played().size() >= 3; }, 60000)) << kvod.err();
    // The third song has started, so the boot video and two songs have ended.
    ASSERT_TRUE(peer_wait_until([&] { return count_of(kvod.err(), "exit player loop") >= 3; }, 20000));
    // The loop's end is logged before the fade to silence: wait for the third fade's bytes.
    const Bytes silence = volume_pair(0);
    auto fades = [&] {
        const Bytes sent = peer.received(PeerPanel::FrontPanel);
        size_t ends = 0;
        for (size_t p = find_bytes(sent, silence, 0); p != std::string::npos; p = find_bytes(sent, silence, p + 1))
            ends++;
        return ends;
    };
    EXPECT_TRUE(peer_wait_until([&] { return fades() >= 3; }, 20000));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const std::string log = kvod.err();
    const std::vector<std::string> order = played();
    ASSERT_GE(order.size(), 3u);
    const auto first = std::find(songs.begin(), songs.end(), order[0]);
    ASSERT_NE(first, songs.end()) << order[0];
    for (size_t i = 1; i < 3; i++)
        EXPECT_EQ(order[i], songs[((size_t)(first - songs.begin()) + i) % songs.size()]) << i << "\n" << log;
    EXPECT_EQ(log.find("can't open file"), std::string::npos);
    EXPECT_NE(log.find("player exit"), std::string::npos);
    // Every song start sends the vocal channel byte and every end fades to 0 with its pair.
    const Bytes sent = peer.received(PeerPanel::FrontPanel);
    EXPECT_GE(std::count(sent.begin(), sent.end(), (uint8_t)0x9D), 3) << hex(sent);
    EXPECT_GE(fades(), 3u) << hex(sent);
}

// A guest who orders while the boot video still plays gets that song as soon as the boot video
// ends, with public play on (the demo machine's setting): the order is not stepped over as if
// it had just played.
TEST(KvodPlayer, ASongOrderedDuringTheBootVideoPlaysWhenItEnds) {
    TestRoot root;
    ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
    // A boot video long enough for a guest to type a number while it plays.
    const std::string boot = root.host("/mnt/vod_tolm/boot.mpg");
    const std::string cut = "ffmpeg -loglevel error -y -i '" + media_path("song_60s.mpg") + "' -t 8 -c copy '" + boot + "'";
    ASSERT_EQ(system(cut.c_str()), 0) << cut;
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log("g_play_path = /mnt/vod_tolm/boot.mpg", 30000)) << kvod.err();
    ASSERT_TRUE(kvod.wait_for_log("IR_KEY = 0x70,", 30000)) << kvod.err();
    peer.say("keys 1 0 0 0 1 ok");
    const std::string ended = "boot video window closed", built = "(player_build_chain): g_play_path = ";
    // The item built after the boot video: its path.
    auto next_item = [&] {
        const std::string log = kvod.err();
        const size_t end = log.find(ended), at = end == std::string::npos ? end : log.find(built, end);
        if (at == std::string::npos) return std::string();
        return log.substr(at + built.size(), log.find(',', at) - at - built.size());
    };
    ASSERT_TRUE(peer_wait_until([&] { return !next_item().empty(); }, 60000)) << kvod.err();
    const std::string log = kvod.err();
    EXPECT_LT(log.find("IR_KEY = 0x51,"), log.find(ended)) << "the OK key was taken during the boot video\n" << log;
    EXPECT_EQ(next_item(), "/mnt/net1/song/1/00/10001.mpg") << log;
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
