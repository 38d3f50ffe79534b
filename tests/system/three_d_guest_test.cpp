// The whole machine on the generated 3-D skin, as a guest meets it: the favourite button of a
// song tile with nobody logged in; the bar after the download-queue panel.
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"
#include "system/three_d_demo.h"
#include "system/touch_peer.h"

namespace {
// The fifth tile's favourite button; the bar's home, sound and cloud-queue buttons.
constexpr int kHeartX = 760, kHeartY = 400;
constexpr int kBarY = 652 + 31;
constexpr int kHomeX = 538 + 31, kSoundX = 604 + 31, kCloudX = 982 + 31;
// A spot of the sound panel's plain background.
constexpr int kSoundPanelX = 298 + 10, kSoundPanelY = 120 + 200;
constexpr uint32_t kSoundPanelFace = 0xFF182840;

// The whole ten-key dialog over the song tiles: the key faces of its corners (7 and 9 of the
// pad's third row, the backspace key and the cancel key), where no caption reaches.
bool dialog_whole(const std::string& png) {
    const int corners[4][2] = {{470, 414}, {700, 414}, {470, 476}, {755, 160}};
    for (const auto& c : corners)
        if (shown_at(png, c[0] + 8, c[1] + 6) != ten_keys::kKeyFace) return false;
    return true;
}

// The field of the dialog shows more than a few digits' width of white text: a sentence.
bool field_says_something(const std::string& png) { return light_columns(png, {560, 236, 200, 24}).columns > 100; }

TEST(ThreeDGuests, AHeartWithNobodyLoggedInLogsTheMemberInAndSavesTheSongOrderingNothing) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    const std::string list = m.root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt");
    ASSERT_GE(list.size(), 5 * kRecord);
    const std::string hearted = list.substr(4 * kRecord, 8);
    const std::string favourites = "/mnt/vod_tolm/collection/love88888_8.txt";
    ASSERT_EQ(m.root.read(favourites).find(hearted), std::string::npos);
    ASSERT_TRUE(m.tap_until(kNewSongIconX, kNewSongIconY, "index = 6 ===")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_guest_new_songs.png"));

    tap(m.panel, kHeartX, kHeartY);
    EXPECT_TRUE(m.snaps.until([](int) {}, dialog_whole, "three_d_guest_heart_login.png", 20)) << m.snaps.last;
    // Four digits are no member number, and the dialog says so.
    ten_keys::type(m.panel, "1234");
    tap(m.panel, ten_keys::kOkX, ten_keys::kOkY);
    EXPECT_TRUE(m.snaps.until([](int) {}, field_says_something, "three_d_guest_short_number.png", 10)) << m.snaps.last;
    // The demo's member, five digits: logged in, the hearted song saved.
    const size_t from = m.kvod.out().size();
    ten_keys::type(m.panel, "88888");
    tap(m.panel, ten_keys::kOkX, ten_keys::kOkY);
    EXPECT_TRUE(peer_wait_until([&] { return m.root.read(favourites).find(hearted) != std::string::npos; }, 20000))
        << m.kvod.err().substr(0, 20000);
    EXPECT_TRUE(m.snaps.until([](int) {}, [](const std::string& png) { return !ten_keys::shown(png) && tile_shown(png); },
                              "three_d_guest_logged_in.png", 10));
    // The bar's home button released after the OK key: by then the OK key's release has been
    // taken too, and it ordered no tile below.
    const size_t err_from = m.kvod.err().size();
    ASSERT_TRUE(again_until([&] { tap(m.panel, kHomeX, kBarY); },
                            [&] { return m.kvod.err().find("release ==> distance", err_from) != std::string::npos; }, 3000));
    EXPECT_EQ(m.kvod.out().find("Select Song", from), std::string::npos) << m.kvod.out().substr(from);
    EXPECT_EQ(m.stop(), 0);
    EXPECT_EQ(m.kvod.written_outside(), std::vector<std::string>{});
}
// The bar's cloud-queue button opens the download-queue panel and closes it again; the next
// tap on the bar, the first, opens the sound panel.
TEST(ThreeDGuests, AfterTheDownloadQueueClosesTheFirstBarTapActs) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    Snapshots snaps{m.kvod};
    const auto toggled = [&] { return count_of(m.kvod.out(), "[VGA_3th_Cloud_Iint_order]"); };
    ASSERT_TRUE(again_until([&] { tap(m.panel, kCloudX, kBarY); }, [&] { return toggled() >= 1; }));
    tap(m.panel, kCloudX, kBarY);
    ASSERT_TRUE(peer_wait_until([&] { return toggled() >= 2; }, 20000));
    tap(m.panel, kSoundX, kBarY);
    EXPECT_TRUE(snaps.until([](int) {},
                            [](const std::string& png) { return shown_at(png, kSoundPanelX, kSoundPanelY) == kSoundPanelFace; },
                            "three_d_guest_sound_after_queue.png", 20, 20000));
    EXPECT_EQ(toggled(), 2);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
}  // namespace
