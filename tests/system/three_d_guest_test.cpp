// The whole machine on the generated 3-D skin with the demo songs, as a guest meets it: the
// favourite button of a song tile with nobody logged in.
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"
#include "system/three_d_demo.h"
#include "system/touch_peer.h"

namespace {
// The fifth tile's favourite button; the bar's home button.
constexpr int kHeartX = 760, kHeartY = 400;
constexpr int kHomeX = 538 + 31, kHomeY = 652 + 31;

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
    ASSERT_TRUE(again_until([&] { tap(m.panel, kHomeX, kHomeY); },
                            [&] { return m.kvod.err().find("release ==> distance", err_from) != std::string::npos; }, 3000));
    EXPECT_EQ(m.kvod.out().find("Select Song", from), std::string::npos) << m.kvod.out().substr(from);
    EXPECT_EQ(m.stop(), 0);
    EXPECT_EQ(m.kvod.written_outside(), std::vector<std::string>{});
}
}  // namespace
