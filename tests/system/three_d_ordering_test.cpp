// The whole machine on the generated 3-D skin with the demo songs: a guest orders from the
// new-song page and from a chart's list; each song is ordered, plays at once in place of the
// public-play song, and the page stays as it was drawn.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/touch_peer.h"

namespace {
// The demo's songs with the 3-D skin and the touch screen's fonts (linked from the demo root of
// the test run), the front panel and touch screen played by the peer.
struct ThreeDDemo {
    TestRoot root;
    bool made = system(demo_songs_command(root.dir()).c_str()) == 0 &&
                (place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo"), true) &&
                system(("cp -al '" + demo_root() + "/mnt/vod_tolm/font' '" + root.dir() + "/mnt/vod_tolm/'").c_str()) == 0;
    PeerPanel panel{root.dir()};
    int panel_status = panel.start();
    KvodProcess kvod{{"--root", root.dir(), "--snapshot-dir", "snaps"}};
    Snapshots snaps{kvod};

    bool ready() {
        return made && panel_status == 0 && kvod.wait_for_log("enter main loop", 30000) &&
               kvod.wait_for_log("render_mode=10", 30000);
    }
    // Taps (x, y) until kvod logs what the tap does: the carousels take taps once they rest.
    bool tap_until(int x, int y, const std::string& logged) {
        for (int i = 0; i < 20; i++) {
            tap(panel, x, y);
            if (kvod.wait_for_log(logged, 3000)) return true;
        }
        return false;
    }
    // A demo song (numbers 2000xxxx; the public-play songs are 1200x) starts playing after
    // the log's first `from` bytes.
    bool demo_song_plays(size_t from) {
        return peer_wait_until([&] { return kvod.err().find("g_play_path = /mnt/net1/song/20/", from) != std::string::npos; },
                               30000);
    }
    int stop() {
        kvod.signal(SIGTERM);
        return kvod.wait();
    }
};

// The carousel's new-song icon at rest; the fifth tile of the new-song page (its body, and a
// spot of its base that no text or button covers).
constexpr int kNewSongIconX = 1215, kNewSongIconY = 340;
constexpr int kTileX = 640, kTileY = 330;
constexpr int kTileBaseX = 600, kTileBaseY = 415;
constexpr size_t kRecord = 68;  // a record of the new-song list

bool tile_shown(const std::string& png) { return (shown_at(png, kTileBaseX, kTileBaseY) & 0xFFFFFF) != 0; }

TEST(ThreeDOrdering, ANewSongTileTappedIsOrderedPlaysAndStaysOnThePage) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    const std::string list = m.root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt");
    ASSERT_GE(list.size(), 5 * kRecord);
    const std::string fifth = list.substr(4 * kRecord, 8);
    ASSERT_TRUE(m.tap_until(kNewSongIconX, kNewSongIconY, "index = 6 ===")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_new_song_page.png"));

    tap(m.panel, kTileX, kTileY);
    // Ordered behind the public-play song, which stops for it.
    ASSERT_TRUE(m.kvod.wait_for_log("g_play_path = /mnt/net1/song/20/00/01/" + fifth + ".mpg", 30000))
        << m.kvod.err().substr(0, 20000);
    EXPECT_TRUE(m.kvod.wait_for_log("fly_song_tile", 10000));
    // The tile flew to the ordered-songs button and is still drawn where it was.
    EXPECT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_new_song_ordered.png", 10));
    EXPECT_EQ(m.stop(), 0);
    EXPECT_EQ(m.kvod.written_outside(), std::vector<std::string>{});
}

// The carousel's chart icon; the chart carousel's front disc (chart code '9'); the list's first
// row and a spot of the list's background beside the rows.
constexpr int kChartIconX = 1075, kChartIconY = 335;
constexpr int kFrontDiscX = 640, kFrontDiscY = 480;
constexpr int kFirstRowX = 500, kFirstRowY = 160;
constexpr int kListX = 380, kListY = 300;

bool list_shown(const std::string& png) { return (shown_at(png, kListX, kListY) & 0xFFFFFF) != 0; }

TEST(ThreeDOrdering, AChartRowTappedIsOrderedAndPlays) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kChartIconX, kChartIconY, "index = 5 ===")) << m.kvod.err().substr(0, 20000);
    // The renderer's nine discs settle into the carousel: the front disc in place, nothing left
    // of it where the discs swing in.
    EXPECT_TRUE(m.snaps.until([](int) {}, [](const std::string& png) {
        return (shown_at(png, kFrontDiscX, kFrontDiscY) & 0xFFFFFF) != 0 && (shown_at(png, 20, 450) & 0xFFFFFF) == 0;
    }, "three_d_chart_carousel.png"));
    ASSERT_TRUE(m.tap_until(kFrontDiscX, kFrontDiscY, "top_disk_sl_9.pcx")) << m.kvod.err().substr(0, 20000);
    // The chart's list over its own background.
    ASSERT_TRUE(m.snaps.until([](int) {}, list_shown, "three_d_chart_list.png"));

    const size_t from = m.kvod.err().size();
    tap(m.panel, kFirstRowX, kFirstRowY);
    EXPECT_TRUE(m.demo_song_plays(from)) << m.kvod.err().substr(from);
    EXPECT_TRUE(m.snaps.until([](int) {}, list_shown, "three_d_chart_ordered.png", 10));
    EXPECT_EQ(m.stop(), 0);
    EXPECT_EQ(m.kvod.written_outside(), std::vector<std::string>{});
}
}  // namespace
