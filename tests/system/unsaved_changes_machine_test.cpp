// Changes a full data disk (kvod --disk-space) refuses, on the running demo machine with kvod-peer
// playing the remote and the touch screen: each page says that its change was not saved, and
// what it shows is what the files hold. A favourite added on the 3-D skin or removed on the TV,
// the singers' new order, and an open Wi-Fi network's link.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/three_d_demo.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "system/wifi_world.h"

namespace {
const std::vector<std::string> kFullDisk = {"--disk-space", "/mnt/net1:0:120"};

void keep_tv(TvShots& tv, const std::string& name) {
    std::error_code ec;
    std::filesystem::copy_file(tv.take(), test_picture_path(name), std::filesystem::copy_options::overwrite_existing, ec);
}

bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

// Member 77777 keeps the first two new songs (68-byte records) as favourites.
constexpr const char* kFavourites = "/mnt/vod_tolm/collection/love77777_8.txt";
void two_favourites(const TestRoot& root) {
    root.write(kFavourites, root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt").substr(0, 2 * 68));
}
// Row r (from 0) of a TV song list holds a song: its blue text.
bool row_shown(const TvPicture& p, int r) { return p.has(83, 75 + 35 * r, 400, 105 + 35 * r, is_blue); }

TEST(KvodUnsavedChanges, ATvFavouriteTheDiskRefusesKeepsItsRowAndTheListSaysSo) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", two_favourites, kFullDisk);
    ASSERT_TRUE(m.idle());
    const std::string before = m.root.read(kFavourites);
    ASSERT_EQ(before.size(), 2u * 68);
    ASSERT_TRUE(press_read(m.peer, m.kvod, "close menu 7 7 7 7 7 7 right ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& p) { return row_shown(p, 0) && row_shown(p, 1) && !row_shown(p, 2); }))
        << m.kvod.err();
    const size_t from = m.kvod.log_size();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "delete 1")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_log(from, "favourites of 77777 not saved")) << m.kvod.since(from);
    // Both rows stay, and the bottom line says why (yellow, left of the log-off items' boxes).
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) {
        return row_shown(p, 0) && row_shown(p, 1) && p.has(100, 300, 180, 330, is_yellow);
    })) << m.kvod.since(from);
    keep_tv(m.tv, "kvod_unsaved_tv_favourite.png");
    EXPECT_EQ(m.root.read(kFavourites), before);
    EXPECT_EQ(m.stop(), 0);
}

TEST(KvodUnsavedChanges, SingersInANewOrderTheDiskRefusesWaitOnTheSavePrompt) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", nullptr, kFullDisk);
    ASSERT_TRUE(m.idle());
    const std::string singers = "/mnt/vod_tolm/singer_vexo.txt", before = m.root.read(singers);
    ASSERT_GT(before.size(), 2u * 17);
    ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.err();
    // Song data maintenance, its singers, category 1; 7 moves the first singer down.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "down down ok down ok ok 7")) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& p) { return p.has(80, 175, 100, 245, is_red); })) << m.kvod.err();
    const size_t from = m.kvod.log_size();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_log(from, "keeps the singers it had: the edits wait on the save prompt")) << m.kvod.since(from);
    // The prompt again, not the categories: OK tries again, back lets the edits go.
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return p.has(80, 175, 100, 245, is_red); })) << m.kvod.since(from);
    keep_tv(m.tv, "kvod_unsaved_singers_prompt.png");
    EXPECT_EQ(m.root.read(singers), before);
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return p.has(100, 150, 300, 175, is_blue); })) << m.kvod.err();
    EXPECT_EQ(m.root.read(singers), before);
    EXPECT_EQ(m.stop(), 0);
}

TEST(KvodUnsavedChanges, AnOpenNetworkLinkedWhileItsChoiceIsNotWrittenSaysItLastsUntilTheRestart) {
    // A first start writes the settings files; the next one has a full disk.
    TvDemo m(true, "fnt32chs.txt fnt48chs.txt", wifi_world);
    ASSERT_TRUE(m.idle());
    ASSERT_EQ(m.stop(), 0);
    KvodProcess kvod(TvDemo::with_args({"--root", m.root.dir(), "--snapshot-dir", "snaps"}, kFullDisk));
    TvShots tv(kvod);
    ASSERT_TRUE(kvod.wait_for_log(kTvIdle, 60000)) << kvod.err();
    // The dongle watch tried the stored network at start: there is none.
    ASSERT_TRUE(kvod.wait_for_log("open /mnt/vod_tolm/wpa_supplicant.conf fail!", 30000)) << kvod.err();
    ASSERT_TRUE(open_setup(m.peer, kvod)) << kvod.err();
    // The basic settings, the Wi-Fi item of sub-page 5: OK lists the networks.
    for (int i = 0; i < 3; i++) ASSERT_TRUE(press(m.peer, kvod, "down", 29));
    ASSERT_TRUE(press(m.peer, kvod, "ok", 81));
    ASSERT_TRUE(press(m.peer, kvod, "page-", 23));
    ASSERT_TRUE(press(m.peer, kvod, "up", 68));
    ASSERT_TRUE(press(m.peer, kvod, "ok", 81));
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/mnt/wifi/essidlist.txt").find("Cafe\n") != std::string::npos; }, 15000))
        << kvod.err();
    // Three lines a network, the first chosen: down to "Cafe", then OK links it (no password).
    const std::string list = m.root.read("/mnt/wifi/essidlist.txt");
    const long row = std::count(list.begin(), list.begin() + (long)list.find("Cafe\n"), '\n') / 3;
    for (long i = 0; i < row; i++) ASSERT_TRUE(press(m.peer, kvod, "down", 29));
    const std::string config = m.root.read("/mnt/vod_tolm/wpa_supplicant.conf");
    const size_t from = kvod.log_size();
    ASSERT_TRUE(press(m.peer, kvod, "ok", 81));
    ASSERT_TRUE(kvod.wait_log(from, "linked to Cafe until the restart: its choice is not written")) << kvod.since(from);
    EXPECT_TRUE(tv.shows([](const TvPicture& p) { return p.has(80, 250, 100, 305, is_red); })) << kvod.since(from);
    keep_tv(tv, "kvod_unsaved_wifi_link.png");
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/wpa_supplicant.conf"), config);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

TEST(KvodUnsavedChanges, AThreeDFavouriteTheDiskRefusesIsNotAddedAndTheTipSaysSo) {
    TestRoot root;
    ASSERT_TRUE(make_3d_demo_root(root));
    const std::string favourites = "/mnt/vod_tolm/collection/love88888_8.txt", before = root.read(favourites);
    ThreeDMachine m(root.dir(), kFullDisk);
    ASSERT_TRUE(m.ready()) << m.kvod.err().substr(0, 20000);
    Snapshots snaps{m.kvod};
    ASSERT_TRUE(again_until([&] { tap(m.panel, kNewSongIconX, kNewSongIconY); },
                            [&] { return m.kvod.err().find("index = 6 ===") != std::string::npos; }, 3000));
    ASSERT_TRUE(snaps.until([](int) {}, tile_shown, "kvod_unsaved_3d_new_songs.png", 40));
    // The fifth tile's heart, nobody logged in: the member number, then the song is added.
    tap(m.panel, 760, 400);
    ASSERT_TRUE(snaps.until([](int) {}, ten_keys::shown, "kvod_unsaved_3d_login.png", 20));
    ten_keys::type(m.panel, "88888");
    const size_t from = m.kvod.log_size();
    tap(m.panel, ten_keys::kOkX, ten_keys::kOkY);
    // The store says the disk's refusal once, as the error, and takes the song back.
    EXPECT_TRUE(m.kvod.wait_log(from, "favourites of 88888 not saved: No space left on device")) << m.kvod.since(from);
    EXPECT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return !ten_keys::shown(png); },
                            "kvod_unsaved_3d_favourite.png", 10));
    EXPECT_EQ(root.read(favourites), before);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
}  // namespace
