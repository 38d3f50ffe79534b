// The whole machine on the generated 3-D skin, as a guest meets it: the favourite button of a
// song tile with nobody logged in; the bar after the download-queue panel; quick swipes over
// the song page; the main page's carousel after a fling; a Latin singer on a Korean song's tile;
// the sound panel's buttons; the service panel's status lines over a song page; a tile's delete
// mark once its song is listed.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "platform/peers/peer_panel.h"
#include "support/test_pictures.h"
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

// The light pixels (white or light grey letters) of a w x h rectangle at (x, y) of a snapshot,
// row by row.
std::vector<bool> letters_at(const std::string& png, int x, int y, int w, int h) {
    int pw = 0, ph = 0;
    std::vector<uint32_t> px;
    std::vector<bool> out;
    if (plat_png_read(png.c_str(), &pw, &ph, &px) != 0 || pw != 1280 || ph != 720) return out;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) out.push_back((px[(size_t)j * 1280 + i] & 0xC0C0C0u) == 0xC0C0C0u);
    return out;
}

// Takes snapshots until the pixels region picks out are the same in two in a row and ready
// holds for the second: what came in has stopped moving. The still pixels; empty when they
// never stood still.
std::vector<bool> until_still(Snapshots& snaps, const std::function<std::vector<bool>(const std::string&)>& region,
                              const std::function<bool(const std::string&, const std::vector<bool>&)>& ready,
                              const char* name) {
    std::vector<bool> before;
    const bool still = snaps.until([](int) {},
                                   [&](const std::string& png) {
                                       std::vector<bool> now = region(png);
                                       const bool same = now == before && ready(png, now);
                                       before = std::move(now);
                                       return same;
                                   },
                                   name);
    return still ? before : std::vector<bool>{};
}
bool tiles_in(const std::string& png, const std::vector<bool>&) { return tile_shown(png); }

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
    // The first tile's name and singer, once the tiles stand still.
    const auto first_tile = [](const std::string& png) { return letters_at(png, 100, 150, 300, 80); };
    const std::vector<bool> tile = until_still(m.snaps, first_tile, tiles_in, "three_d_guest_new_songs.png");
    ASSERT_FALSE(tile.empty());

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
    // The tip saying it is saved stands at the end of the title row, not over the first tile. It
    // shows for three seconds from the song's saving: the pictures are taken from the OK key on
    // (a picture asked for once the saved file is seen comes seconds later on a loaded host).
    EXPECT_TRUE(m.snaps.until([](int) {},
                              [](const std::string& png) {
                                  const std::vector<bool> tip = letters_at(png, 400, 76, 290, 24);
                                  return !ten_keys::shown(png) && std::count(tip.begin(), tip.end(), true) > 50;
                              },
                              "three_d_guest_logged_in.png", 10));
    EXPECT_TRUE(first_tile(m.snaps.last) == tile);
    EXPECT_TRUE(peer_wait_until([&] { return m.root.read(favourites).find(hearted) != std::string::npos; }, 20000))
        << m.kvod.err().substr(0, 20000);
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
    // Tapped again only until the bar has taken a release (it acts on each one it logs, at once
    // or once a transition ends): a slow first toggle is waited for, never toggled back.
    const size_t released = count_of(m.kvod.err(), "release ==> distance");
    ASSERT_TRUE(again_until([&] { tap(m.panel, kCloudX, kBarY); },
                            [&] { return count_of(m.kvod.err(), "release ==> distance") > released; }));
    ASSERT_TRUE(peer_wait_until([&] { return toggled() >= 1; }, 20000));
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
// The seven icons of the carousel at rest as the renderer draws them, where each shows alone
// (in front of its neighbours): every one in one colour along a row below their captions. An
// icon cross-faded only in part shows two.
bool carousel_whole(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return false;
    constexpr int kRow = 420;
    const int spans[7][2] = {{30, 99}, {99, 313}, {313, 529}, {537, 744}, {751, 967}, {967, 1182}, {1182, 1250}};
    for (const auto& s : spans) {
        std::vector<std::pair<uint32_t, int>> colours;
        for (int x = s[0] + 4; x < s[1] - 4; x++) {
            const uint32_t c = px[(size_t)kRow * 1280 + x];
            auto it = std::find_if(colours.begin(), colours.end(), [&](const auto& e) { return e.first == c; });
            if (it == colours.end()) colours.emplace_back(c, 1);
            else it->second++;
        }
        if (std::count_if(colours.begin(), colours.end(), [](const auto& e) { return e.second >= 8; }) != 1) return false;
    }
    return true;
}

// After a fling over the carousel, the icons change their pictures one at a time while the
// page is idle; after each change the carousel is drawn whole before the next begins.
TEST(ThreeDGuests, AFlungCarouselSettlesWholeAfterEveryIconSwitch) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    Snapshots snaps{m.kvod};
    stroke(m.panel, 1000, 330, 400, 330, 6);
    for (size_t round = 1; round <= 3; round++) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(peer_wait_until([&] { return count_of(m.kvod.err(), "icon switch over") >= round; }, 60000))
            << m.kvod.err().substr(0, 20000);
        bool whole = false;
        for (const uint64_t start = plat_real_ms(); !whole && plat_real_ms() - start < 20000;) {
            if (count_of(m.kvod.err(), "icon switch: icon ") > round) break;  // the next one has begun
            const std::string png = snaps.take();
            whole = carousel_whole(png);
        }
        EXPECT_TRUE(whole) << snaps.last;
        std::error_code ec;
        std::filesystem::copy_file(snaps.last, test_picture_path("three_d_guest_carousel_" + std::to_string(round) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
// The song page lists every song; ten quick swipes to the left (each a tenth of a second, a
// tenth of a second apart, as a guest leafs through) turn ten pages.
constexpr int kSongIconX = 420, kSongIconY = 330;
TEST(ThreeDGuests, EveryQuickSwipeTurnsAPage) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kSongIconX, kSongIconY, "index = 2 ===")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find("song page 1/") != std::string::npos; }, 30000));
    ASSERT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_guest_song_page.png"));
    const std::string log = m.kvod.err();
    const size_t first = log.rfind("song page 1/");
    const int pages = atoi(log.c_str() + first + 12);
    ASSERT_GT(pages, 11);
    for (int k = 0; k < 10; k++) {
        // A press, moves and a release, as the panel sends a stroke.
        for (int x = 900; x >= 500; x -= 100) {
            ASSERT_EQ(m.panel.send_screen_touch(x, 350, x == 900 ? 0x81 : 0x82), 0);
            usleep(20000);
        }
        ASSERT_EQ(m.panel.send_screen_touch(500, 350, 0x84), 0);
        usleep(100000);
    }
    const std::string eleventh = "song page 11/" + std::to_string(pages);
    EXPECT_TRUE(peer_wait_until([&] { return m.kvod.err().find(eleventh, first) != std::string::npos; }, 60000))
        << m.kvod.err().substr(first);
    EXPECT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_guest_song_page_11.png"));
    EXPECT_EQ(m.stop(), 0);
}

// The first new song renamed in Korean ("사랑"), the second left with its Latin name; both sung by
// MIKE WONG: his name reads the same on both tiles.
TEST(ThreeDGuests, ALatinSingerReadsTheSameOnAKoreanSongsTile) {
    ThreeDDemo m;
    const std::string file = "/mnt/net1/vod_tolm/NewAddSong_8.txt";
    std::string list = m.root.read(file);
    ASSERT_GE(list.size(), 2 * kRecord);
    constexpr size_t kLanguage = 9, kName = 10, kSinger = 30;
    list.replace(kLanguage, 1, "6");
    list.replace(kName, 20, std::string("\xBB\xE7\xB6\xFB") + std::string(16, ' '));
    for (size_t r : {0, 1}) list.replace(r * kRecord + kSinger, 10, "MIKE WONG ");
    std::filesystem::remove(m.root.host(file));  // a file of this root's own, not a link's
    m.root.write(file, list);
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kNewSongIconX, kNewSongIconY, "index = 6 ===")) << m.kvod.err().substr(0, 20000);
    // The singer's place on the first two tiles (the tiles 390 pixels apart), once the tiles
    // have come in and stand still.
    const auto singer = [](const std::string& png, int tile) { return letters_at(png, 200 + 390 * tile, 200, 150, 26); };
    const auto any_letter = [](const std::string&, const std::vector<bool>& now) {
        return std::count(now.begin(), now.end(), true) > 0;
    };
    ASSERT_FALSE(until_still(m.snaps, [&](const std::string& png) { return singer(png, 1); }, any_letter,
                             "three_d_guest_korean_tile.png")
                     .empty());
    EXPECT_TRUE(singer(m.snaps.last, 0) == singer(m.snaps.last, 1));
    EXPECT_EQ(m.stop(), 0);
}
// A new song's delete mark tapped: the song is listed and its tile's mark says so (drawn on a
// red square), after the touch has left the tile and after the page has been turned away and
// back; the second tile, not listed, keeps its plain mark.
int red_pixels(const std::string& png, int x, int y, int w, int h) {
    int pw = 0, ph = 0, n = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &pw, &ph, &px) != 0 || pw != 1280 || ph != 720) return -1;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) {
            const uint32_t c = px[(size_t)j * 1280 + i];
            if ((c >> 16 & 0xFF) >= 0xC0 && (c >> 8 & 0xFF) <= 0x50 && (c & 0xFF) <= 0x50) n++;
        }
    return n;
}
TEST(ThreeDGuests, ADeleteMarkTappedLeavesItsSignOnTheTile) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kNewSongIconX, kNewSongIconY, "index = 6 ===")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find("song page 1/") != std::string::npos; }, 30000));
    // The mark of tile t (a square of 30 pixels around where it is touched).
    const auto mark_red = [](const std::string& png, int t) {
        return red_pixels(png, (t == 0 ? kTile0MarkX : kTile1MarkX) - 18, kTile0MarkY - 18, 36, 36);
    };
    ASSERT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_guest_delete_before.png"));
    ASSERT_LT(mark_red(m.snaps.last, 0), 50);
    tap(m.panel, kTile0MarkX, kTile0MarkY);
    // Once the tile's flight to the bar is over: the same red in two snapshots in a row.
    int red = -1;
    EXPECT_TRUE(m.snaps.until([](int) {},
                              [&](const std::string& png) {
                                  const int now = mark_red(png, 0), before = red;
                                  red = now;
                                  return now > 200 && now == before;
                              },
                              "three_d_guest_delete_marked.png", 20))
        << m.snaps.last;
    EXPECT_LT(mark_red(m.snaps.last, 1), 50);
    // To the next page and back: the tile is drawn again, still marked.
    const size_t from = m.kvod.err().size();
    stroke(m.panel, 900, 450, 400, 450);
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find("song page 2/", from) != std::string::npos; }, 30000));
    const size_t back = m.kvod.err().size();
    stroke(m.panel, 400, 450, 900, 450);
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find("song page 1/", back) != std::string::npos; }, 30000));
    EXPECT_TRUE(m.snaps.until([](int) {},
                              [&](const std::string& png) { return tile_shown(png) && mark_red(png, 0) > 200; },
                              "three_d_guest_delete_marked_again.png", 20))
        << m.snaps.last;
    EXPECT_LT(mark_red(m.snaps.last, 1), 50);
    EXPECT_EQ(m.stop(), 0);
}
// The sound panel's karaoke screen: the music, treble and bass columns' + and - buttons are
// live (blue faces), the six microphone and echo columns' take no touch and are drawn greyed.
bool greyed(uint32_t c) {
    const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) <= 24 && std::max({r, g, b}) < 0x80;
}
// The face of each column's + button (panel (298, 120), columns 72 apart from 18, the buttons at
// row 118) and - button (row 356), beside their signs; whether it is drawn as slot's should be.
bool sound_button_right(const std::string& png, int slot, int row) {
    return greyed(shown_at(png, 298 + 18 + 72 * slot + 8, 120 + row + 8)) == (slot >= 3);
}
bool sound_buttons_right(const std::string& png) {
    for (int slot = 0; slot < 9; slot++)
        for (int row : {118, 356})
            if (!sound_button_right(png, slot, row)) return false;
    return true;
}
TEST(ThreeDGuests, TheSoundPanelGreysTheButtonsThatDoNothing) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    Snapshots snaps{m.kvod};
    ASSERT_TRUE(snaps.until([&](int k) { if (k % 3 == 0) tap(m.panel, kSoundX, kBarY); },
                            [](const std::string& png) { return shown_at(png, kSoundPanelX, kSoundPanelY) == kSoundPanelFace; },
                            "three_d_guest_sound_panel.png"));
    // The panel's columns are drawn after its face: the buttons are looked at once all are drawn.
    const bool right = snaps.until([](int) {}, sound_buttons_right, "three_d_guest_sound_panel.png");
    for (int slot = 0; slot < 9 && !right; slot++)
        for (int row : {118, 356})
            EXPECT_TRUE(sound_button_right(snaps.last, slot, row)) << "column " << slot << ", row " << row;
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
// The service panel over the song page: its status lines (address, Wi-Fi) stand on the panel,
// beside its title, and nothing is written over the page's tabs and search keys.
TEST(ThreeDGuests, TheServicePanelsStatusLinesStayOnThePanel) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kSongIconX, kSongIconY, "index = 2 ===")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find("song page 1/") != std::string::npos; }, 30000));
    // The page's top rows: its tabs and its search keys.
    const auto top_rows = [](const std::string& png) { return letters_at(png, 100, 45, 1170, 100); };
    const std::vector<bool> page = until_still(m.snaps, top_rows, tiles_in, "three_d_guest_song_page_top.png");
    ASSERT_FALSE(page.empty());
    ASSERT_TRUE(open_service_panel(m.panel, m.snaps, "three_d_guest_service_panel.png"));
    EXPECT_TRUE(top_rows(m.snaps.last) == page);
    const std::vector<bool> lines = letters_at(m.snaps.last, 292 + 285, 160 + 10, 355, 50);
    EXPECT_GT(std::count(lines.begin(), lines.end(), true), 100);
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
