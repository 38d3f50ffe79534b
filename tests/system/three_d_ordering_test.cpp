// The whole machine on the generated 3-D skin with the demo songs: a guest opens the new-song page
// from the carousel and taps a song's tile; the song is ordered, plays at once in place of the
// public-play song, and its tile stays on the page.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"

namespace {
// The carousel's new-song icon at rest; the fifth tile of the new-song page (its body, and a
// spot of its base that no text or button covers).
constexpr int kNewSongIconX = 1215, kNewSongIconY = 340;
constexpr int kTileX = 640, kTileY = 330;
constexpr int kTileBaseX = 600, kTileBaseY = 415;
constexpr size_t kRecord = 68;  // a record of the new-song list

bool tile_shown(const std::string& png) { return (shown_at(png, kTileBaseX, kTileBaseY) & 0xFFFFFF) != 0; }

TEST(ThreeDOrdering, ANewSongTileTappedIsOrderedPlaysAndStaysOnThePage) {
    TestRoot root;
    ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
    place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
    // The touch screen's fonts, linked from the demo root of the test run.
    ASSERT_EQ(system(("cp -al '" + demo_root() + "/mnt/vod_tolm/font' '" + root.dir() + "/mnt/vod_tolm/'").c_str()), 0);
    const std::string list = root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt");
    ASSERT_GE(list.size(), 5 * kRecord);
    const std::string fifth = list.substr(4 * kRecord, 8);

    PeerPanel panel{root.dir()};
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000) && kvod.wait_for_log("render_mode=10", 30000)) << kvod.err();
    Snapshots snaps{kvod};
    // The icon takes a tap once the carousel has turned in.
    bool opened = false;
    for (int i = 0; i < 20 && !opened; i++) {
        tap(panel, kNewSongIconX, kNewSongIconY);
        opened = kvod.wait_for_log("index = 6 ===", 3000);
    }
    ASSERT_TRUE(opened) << kvod.err().substr(0, 20000);
    ASSERT_TRUE(snaps.until([](int) {}, tile_shown, "three_d_new_song_page.png"));

    tap(panel, kTileX, kTileY);
    // Ordered behind the public-play song, which stops for it.
    ASSERT_TRUE(kvod.wait_for_log("g_play_path = /mnt/net1/song/20/00/01/" + fifth + ".mpg", 30000))
        << kvod.err().substr(0, 20000);
    EXPECT_TRUE(kvod.wait_for_log("fly_song_tile", 10000));
    // The tile flew to the ordered-songs button and is still drawn where it was.
    EXPECT_TRUE(snaps.until([](int) {}, tile_shown, "three_d_new_song_ordered.png", 10));

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_EQ(kvod.written_outside(), std::vector<std::string>{});
}
}  // namespace
