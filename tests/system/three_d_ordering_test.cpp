// The whole machine on the generated 3-D skin with the demo songs: a guest orders from the
// new-song page and from a chart's list; each song is ordered, plays at once in place of the
// public-play song, and the page stays as it was drawn.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/three_d_demo.h"
#include "system/touch_peer.h"

namespace {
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
// The carousel's featured-category icon.
constexpr int kSpecialIconX = 205, kSpecialIconY = 335;

bool list_shown(const std::string& png) { return (shown_at(png, kListX, kListY) & 0xFFFFFF) != 0; }

TEST(ThreeDOrdering, AChartRowTappedIsOrderedAndPlays) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kChartIconX, kChartIconY, "index = 5 ===")) << m.kvod.err().substr(0, 20000);
    // The renderer's nine discs settle into the carousel: the front disc in place, nothing left
    // of it where the discs swing in.
    EXPECT_TRUE(m.shown_within_deadline([](const std::string& png) {
        return (shown_at(png, kFrontDiscX, kFrontDiscY) & 0xFFFFFF) != 0 && (shown_at(png, 20, 450) & 0xFFFFFF) == 0;
    }, "three_d_chart_carousel.png"));
    // However slowly a loaded host draws the flight, the discs are not left half-way.
    EXPECT_EQ(m.kvod.err().find("entry effect stopped"), std::string::npos);
    ASSERT_TRUE(m.tap_until(kFrontDiscX, kFrontDiscY, "top_disk_sl_9.pcx")) << m.kvod.err().substr(0, 20000);
    // The chart's list over its own background, whose title stands in the band above the rows
    // (the background lies at (356, 56), the first row 91 rows lower), not behind them.
    ASSERT_TRUE(m.shown_within_deadline(list_shown, "three_d_chart_list.png"));
    EXPECT_TRUE(text_in(m.snaps.last, {416, 80, 447, 50}));

    const size_t from = m.kvod.err().size();
    tap(m.panel, kFirstRowX, kFirstRowY);
    EXPECT_TRUE(m.demo_song_plays(from)) << m.kvod.err().substr(from);
    EXPECT_TRUE(m.snaps.until([](int) {}, list_shown, "three_d_chart_ordered.png", 10));
    EXPECT_EQ(m.stop(), 0);
    EXPECT_EQ(m.kvod.written_outside(), std::vector<std::string>{});
}

// The middle of a bubble of the featured-category page in a snapshot: a point whose 61 x 61
// surroundings are one colour that is not the black background, inside the bubbles' field clear
// of the back button and the volume bar; not shown when none is.
Spot bubble_in(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return {};
    const auto same = [&](int x, int y) {
        const uint32_t c = px[(size_t)y * 1280 + x];
        if ((c & 0xFFFFFF) == 0) return false;
        for (int dy = -30; dy <= 30; dy += 10)
            for (int dx = -30; dx <= 30; dx += 10)
                if (px[(size_t)(y + dy) * 1280 + x + dx] != c) return false;
        return true;
    };
    for (int y = 200; y < 540; y += 10)
        for (int x = 160; x < 940; x += 10)
            if (same(x, y)) return {true, x, y};
    return {};
}

// The featured-category page opens with its bubbles after start-up; a bubble tapped opens its
// category's songs, and a song tile there is ordered and plays.
TEST(ThreeDOrdering, ABubbleOpensItsCategoryWhoseTileIsOrderedAndPlays) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kSpecialIconX, kSpecialIconY, "index = 1 ===")) << m.kvod.err().substr(0, 20000);
    // The featured page turns in with its bubbles; on a loaded host that takes many pictures.
    bool opened = false;
    const uint64_t start = plat_real_ms();
    for (int i = 0; !opened && (i < 10 || plat_real_ms() - start < 60000); i++) {
        const std::string png = m.snaps.take();
        const Spot b = bubble_in(png);
        if (i == 0 && getenv("KVOD_PICTURE_DIR") != nullptr)
            std::filesystem::copy_file(png, std::string(getenv("KVOD_PICTURE_DIR")) + "/three_d_special_bubbles.png",
                                       std::filesystem::copy_options::overwrite_existing);
        if (!b.shown) continue;
        tap(m.panel, b.x, b.y);
        opened = peer_wait_until([&] { return m.kvod.out().find("[vga_3th_tese_cmd]") != std::string::npos; }, 3000);
    }
    ASSERT_TRUE(opened) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_special_songs.png"));
    // The title names the page and the category ("特色点歌>" and the song type) beside the back
    // button: its text reaches past the page's name alone.
    const std::string titled = m.snaps.take();
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_EQ(plat_png_read(titled.c_str(), &w, &h, &px), 0);
    int rightmost = 0;
    for (int y = 76; y < 100; y++)
        for (int x = 20; x < 400; x++)
            if ((px[(size_t)y * 1280 + x] & 0xFFFFFF) != 0) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 150);
    const size_t from = m.kvod.err().size();
    tap(m.panel, kTileX, kTileY);
    EXPECT_TRUE(m.demo_song_plays(from)) << m.kvod.err().substr(from);
    EXPECT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_special_ordered.png", 10));
    EXPECT_EQ(m.stop(), 0);
    EXPECT_EQ(m.kvod.written_outside(), std::vector<std::string>{});
}

// The main page's tabs below the carousel: 精选 (a carousel of three cards, the first listing
// the songs of mode 'C') and 特色 (the HD songs, song type 'h').
constexpr int kPicksTabX = 160 + 200 * 1 - 60 + 90, kHdTabX = 160 + 200 * 2 - 60 + 90, kTabY = 505 + 24;
constexpr int kFirstCardX = 330, kFirstCardY = 330;

// The HD tab lists the HD songs; a tile tapped is ordered and plays. An HD song has its
// accompaniment on the first channel, as a type-'1' song: its start sends the front panel the
// standard channel's command (0x9D), never the other one (0x9C, which a type-'2' song's start
// sends; the public-play songs are of type '1').
TEST(ThreeDOrdering, TheHdTabListsTheHdSongsAndOneTappedPlaysOnTheStandardChannel) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kHdTabX, kTabY, "main_3th.cur_cate = 2")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.snaps.until([](int) {}, tile_shown, "three_d_hd_songs.png")) << m.kvod.err().substr(0, 20000);
    m.panel.clear_received();
    const size_t from = m.kvod.err().size();
    tap(m.panel, kTileX, kTileY);
    ASSERT_TRUE(m.demo_song_plays(from)) << m.kvod.err().substr(from);
    const size_t at = m.kvod.err().find("g_play_path = /mnt/net1/song/20/", from);
    const std::string no = m.kvod.err().substr(m.kvod.err().find(".mpg", at) - 8, 8);
    const std::string songs = m.root.read("/mnt/vod_tolm/song_vexo_8.txt");
    const size_t record = songs.find(no);
    ASSERT_NE(record, std::string::npos) << no;
    EXPECT_EQ(songs[record + 8], 'h') << no;
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find("(item_start): g_BBEVolume = ", at) != std::string::npos; },
                                20000));
    const std::vector<PeerPanel::Bytes> sent = m.panel.commands();
    EXPECT_NE(std::find(sent.begin(), sent.end(), PeerPanel::Bytes{0x9D}), sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(), PeerPanel::Bytes{0x9C}), sent.end());
    EXPECT_EQ(m.stop(), 0);
}

// The demo's songs of one song mode given another before the machine starts: the catalogue's
// records (SongMode at 134 of the eight-digit list's 173 bytes, at 46 of the five-digit list's 65).
void no_songs_of_mode(const TestRoot& root, char mode) {
    for (const auto& [file, size, at] : {std::tuple{"/mnt/vod_tolm/song_vexo_8.txt", 173, 134},
                                         std::tuple{"/mnt/vod_tolm/song_vexo.txt", 65, 46}}) {
        std::string list = root.read(file);
        for (size_t r = 0; (r + 1) * size <= list.size(); r++)
            if (list[r * size + at] == mode) list[r * size + at] = '1';
        std::filesystem::remove(root.host(file));
        root.write(file, list);
    }
}

// A card of the 精选 carousel whose song mode no song has opens a page that says it has no
// song, in the middle of the tiles' field, as the TV's lists do.
TEST(ThreeDOrdering, ACardWithoutSongsOpensAPageThatSaysSo) {
    TestRoot root;
    ASSERT_TRUE(make_3d_demo_root(root));
    no_songs_of_mode(root, 'C');  // the first card's
    ThreeDMachine machine{root.dir()};
    Snapshots snaps{machine.kvod};
    ASSERT_TRUE(machine.ready()) << machine.kvod.err();
    ASSERT_TRUE(again_until([&] { tap(machine.panel, kPicksTabX, kTabY); },
                            [&] { return machine.kvod.err().find("main_3th.cur_cate = 1") != std::string::npos; }, 3000))
        << machine.kvod.err().substr(0, 20000);
    ASSERT_TRUE(again_until([&] { tap(machine.panel, kFirstCardX, kFirstCardY); },
                            [&] { return machine.kvod.out().find("[VGA_3th_Init_special_song]") != std::string::npos; }))
        << machine.kvod.err().substr(0, 20000);
    const auto words = [](const std::string& png) {
        int w = 0, h = 0;
        std::vector<uint32_t> px;
        if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return false;
        int yellow = 0;
        for (int y = 340; y < 380; y++)
            for (int x = 540; x < 740; x++) {
                const uint32_t c = px[(size_t)y * 1280 + x];
                yellow += (c >> 16 & 0xFF) > 0xC0 && (c >> 8 & 0xFF) > 0xC0 && (c & 0xFF) < 0x40;
            }
        return yellow > 200;
    };
    EXPECT_TRUE(snaps.until([](int) {}, words, "three_d_empty_list.png")) << machine.kvod.err().substr(0, 20000);
    machine.kvod.signal(SIGTERM);
    EXPECT_EQ(machine.kvod.wait(), 0);
}

// Two new songs marked for deletion on their tiles, the bar's delete button, the panel's
// "delete songs" and the operator's password: both songs' files and records are gone and the
// panel says so under its emptied list; on a full disk that kept no room aside for the deletion
// both stay whole, listed on the panel (each row's remove mark), which says why in yellow.
constexpr int kBarDeleteX = 833, kBarDeleteY = 683;
constexpr int kDeleteSongsX = 360, kDeleteSongsY = 592;
constexpr int kPanelFaceX = 500, kPanelFaceY = 400;
constexpr uint32_t kPanelFace = 0xFF2FA0A0;
constexpr int kRowMarkX = 958, kRowMarkY = 178;  // the first row's remove mark

// Glyph pixels of the panel's last list row, where it says what the deletion did.
int said_pixels(const std::string& png, bool yellow) {
    int w = 0, h = 0, n = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280) return 0;
    for (int y = 478; y < 506; y++)
        for (int x = 480; x < 800; x++) {
            const uint32_t c = px[(size_t)y * 1280 + x];
            const bool r = (c >> 16 & 0xFF) > 0xC0, g = (c >> 8 & 0xFF) > 0xC0, b = (c & 0xFF) > 0xC0;
            n += r && g && (yellow ? (c & 0xFF) < 0x40 : b);
        }
    return n;
}

TEST(ThreeDOrdering, TwoMarkedSongsAreDeletedWithTheOperatorPasswordOrKeptOnAFullDiskAndItIsSaid) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        bool deleted;
    } cases[] = {{"a disk with room", {}, true}, {"a full disk with no room kept", {"--disk-space", "/mnt/net1:0:120"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestRoot root;
        ASSERT_TRUE(make_3d_demo_root(root));
        ThreeDMachine m(root.dir(), c.args);
        Snapshots snaps{m.kvod};
        ASSERT_TRUE(m.ready()) << m.kvod.err();
        const auto tap_until = [&](int x, int y, const std::string& logged) {
            return again_until([&] { tap(m.panel, x, y); }, [&] { return m.kvod.err().find(logged) != std::string::npos; },
                               3000);
        };
        const std::string list = root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt");
        ASSERT_GE(list.size(), 2 * kRecord);
        std::vector<std::string> media;
        for (int k = 0; k < 2; k++) {
            const std::string no = list.substr(k * kRecord, 8);
            media.push_back("/mnt/net1/song/" + no.substr(0, 2) + "/" + no.substr(2, 2) + "/" + no.substr(4, 2) + "/" + no + ".mpg");
            ASSERT_TRUE(std::filesystem::exists(root.host(media.back()))) << media.back();
        }
        ASSERT_TRUE(tap_until(kNewSongIconX, kNewSongIconY, "index = 6 ===")) << m.kvod.err().substr(0, 20000);
        ASSERT_TRUE(snaps.until([](int) {}, tile_shown, "three_d_delete_page.png"));
        // Each tile's mark turns red once its song is listed, the tile itself at rest (lit, it
        // would look ordered).
        for (int t : {0, 1}) {
            const int x = t == 0 ? kTile0MarkX : kTile1MarkX, y = t == 0 ? kTile0MarkY : kTile1MarkY;
            const uint32_t unmarked = shown_at(snaps.take(), x, y);
            tap(m.panel, x, y);
            ASSERT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return shown_at(png, x, y) != unmarked; },
                                    "three_d_delete_marked.png", 10))
                << t;
        }
        tap(m.panel, kBarDeleteX, kBarDeleteY);
        ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return shown_at(png, kPanelFaceX, kPanelFaceY) == kPanelFace; },
                                "three_d_delete_list.png"));
        tap(m.panel, kDeleteSongsX, kDeleteSongsY);
        ASSERT_TRUE(snaps.until([](int) {}, ten_keys::shown, "three_d_delete_password.png", 10));
        // The default operator password.
        ten_keys::type(m.panel, "592018");
        tap(m.panel, ten_keys::kOkX, ten_keys::kOkY);
        ASSERT_TRUE(m.kvod.wait_for_log("3-D deletion: ", 30000)) << m.kvod.err().substr(0, 20000);
        // The panel again, its list as the deletion left it, and its word on what it did.
        const bool deleted = c.deleted;
        EXPECT_TRUE(snaps.until([](int) {},
                                [&](const std::string& png) {
                                    return !ten_keys::shown(png) && shown_at(png, kPanelFaceX, kPanelFaceY) == kPanelFace &&
                                           (shown_at(png, kRowMarkX, kRowMarkY) == kPanelFace) == deleted &&
                                           said_pixels(png, !deleted) > 50;
                                },
                                deleted ? "three_d_deleted_said.png" : "three_d_kept_said.png", 10))
            << m.kvod.err().substr(0, 20000);
        for (const std::string& f : media) {
            if (deleted)
                EXPECT_TRUE(peer_wait_until([&] { return !std::filesystem::exists(root.host(f)); }, 20000)) << f;
            else
                EXPECT_TRUE(std::filesystem::exists(root.host(f))) << f;
        }
        // Their records have left the catalogue's list, or are all there.
        const std::string songs = root.read("/mnt/vod_tolm/song_vexo_8.txt");
        for (int k = 0; k < 2; k++) EXPECT_EQ(songs.find(list.substr(k * kRecord, 8)) == std::string::npos, deleted) << k;
        m.kvod.signal(SIGTERM);
        EXPECT_EQ(m.kvod.wait(), 0);
        EXPECT_EQ(m.kvod.written_outside(), std::vector<std::string>{});
    }
}

// The singer list page: the carousel's singers icon at rest; the category row's "Group" (category
// 6: the demo's four bands, "NIGHT BUS" the only one whose initials begin with N); the letter
// bar's N (the right column's first key); the song tile of a singer's songs in the first column,
// second row.
constexpr int kSingersIconX = 640, kSingersIconY = 324;
constexpr int kGroupX = 100 + 110 * 6 + 53, kGroupY = 160;
// The letter bar where the page hit-tests its keys: at (1140, 165), 56 x 398, two columns of
// thirteen keys; its face and white letters.
constexpr int kBarX = 1140, kBarY = 165, kBarW = 56, kBarH = 398;
constexpr uint32_t kBarFace = 0xFF1C2C48;
constexpr int kLetterNX = kBarX + kBarW * 3 / 4, kLetterNY = kBarY + kBarH / 26;
constexpr int kFirstSongX = kTileX - 390, kFirstSongY = kTileY;
// The middle of singer tile j of the first row, and whether its photo shows there at full size: a
// spot near the photo's top, bright where a photo is, dark on an empty tile's plain face and
// black while the tiles still fly in.
int singer_tile_x(int j) { return 81 + 172 * j + 66; }
constexpr int kSingerTileY = 240;
bool photo_at(const std::string& png, int j) {
    const uint32_t c = shown_at(png, 81 + 172 * j + 20, 200);
    return std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) >= 0x60;
}

// Every key of the letter bar shows the bar's face and its letter (nothing of the page lies over
// it), and the bar's buttons stand apart on the page's background (nothing lies over them): the
// gaps between buttons 0 to 12 all show one colour. Names the first fault, empty when none.
std::string singer_controls_fault(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return "no snapshot";
    const auto at = [&](int x, int y) { return px[(size_t)y * 1280 + x]; };
    for (int i = 0; i < 26; i++) {
        const int kx = kBarX + i / 13 * (kBarW / 2), ky = kBarY + i % 13 * kBarH / 13;
        int face = 0, letter = 0;
        for (int y = ky; y < ky + kBarH / 13; y++)
            for (int x = kx; x < kx + kBarW / 2; x++) {
                const uint32_t c = at(x, y);
                face += c == kBarFace;
                letter += (c & 0x808080) == 0x808080;
            }
        if (face < 200 || letter < 8) return std::string("key ") + (char)('A' + i) + " covered";
    }
    constexpr int kGapY = 683;
    const uint32_t gap = at(10 + 62, kGapY);
    for (int i = 1; i < 12; i++)
        if (at(10 + 66 * i + 62, kGapY) != gap) return "bar button " + std::to_string(i) + " covered";
    return "";
}

TEST(ThreeDOrdering, ASingerFoundByCategoryAndLetterOpensHisSongsAndOneIsOrderedAndPlays) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kSingersIconX, kSingersIconY, "index = 3 ===")) << m.kvod.err().substr(0, 20000);
    // Every singer, the tiles flown in: the first row full of photos.
    ASSERT_TRUE(m.shown_within_deadline([](const std::string& png) {
        for (int j = 0; j < 6; j++)
            if (!photo_at(png, j)) return false;
        return true;
    }, "three_d_singer_list.png")) << m.kvod.err().substr(0, 20000);
    // The four bands: the fifth tile's photo goes.
    ASSERT_TRUE(m.snaps.until([&](int k) { if (k % 3 == 0) tap(m.panel, kGroupX, kGroupY); },
                              [](const std::string& png) { return photo_at(png, 3) && !photo_at(png, 4); },
                              "three_d_singer_group.png"))
        << m.kvod.err().substr(0, 20000);
    // N narrows them to NIGHT BUS alone.
    ASSERT_TRUE(m.snaps.until([&](int k) { if (k % 3 == 0) tap(m.panel, kLetterNX, kLetterNY); },
                              [](const std::string& png) { return photo_at(png, 0) && !photo_at(png, 1); },
                              "three_d_singer_narrowed.png"))
        << m.kvod.err().substr(0, 20000);
    // With the letter typed and its input box shown, the letter bar, the volume bar, the page
    // label and the common bar each keep their own place.
    EXPECT_EQ(singer_controls_fault(m.snaps.take()), "");
    size_t from = m.kvod.err().size();
    ASSERT_TRUE(again_until([&] { tap(m.panel, singer_tile_x(0), kSingerTileY); },
                            [&] { return m.kvod.err().find("Select singer: NIGHT BUS", from) != std::string::npos; }, 3000))
        << m.kvod.err().substr(from);
    // His songs turned in: the first column's top two tiles in their places, the gap between
    // them black.
    ASSERT_TRUE(m.shown_within_deadline([](const std::string& png) {
        return shown_at(png, kFirstSongX, kFirstSongY) != 0 && shown_at(png, kFirstSongX, 190) != 0 &&
               (shown_at(png, kFirstSongX, 287) & 0xFFFFFF) == 0;
    }, "three_d_singer_songs.png"));

    // A song tile of his is ordered once the page has turned in (its tile flies to the
    // ordered-songs button), and plays in place of the public-play song.
    from = m.kvod.err().size();
    ASSERT_TRUE(again_until([&] { tap(m.panel, kFirstSongX, kFirstSongY); },
                            [&] { return m.kvod.err().find("fly_song_tile", from) != std::string::npos; }, 3000))
        << m.kvod.err().substr(from);
    // The player names a file of the band's songs: a demo song, not one of the public-play
    // songs (1200x).
    const auto song_plays = [&] {
        const std::string log = m.kvod.err();
        for (size_t at = log.find("g_play_path = /mnt/net1/song/", from); at != std::string::npos;
             at = log.find("g_play_path = /mnt/net1/song/", at + 1))
            if (log.compare(at, 38, "g_play_path = /mnt/net1/song/1/20/1200") != 0) return true;
        return false;
    };
    EXPECT_TRUE(peer_wait_until(song_plays, 30000)) << m.kvod.err().substr(from);
    EXPECT_EQ(m.stop(), 0);
    EXPECT_EQ(m.kvod.written_outside(), std::vector<std::string>{});
}
}  // namespace
