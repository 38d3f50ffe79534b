// What a guest reads and sees on the demo machine's 3-D skin: the song page's language tabs,
// the tiles of other languages and the empty places after a list, the page bar on page 1, the
// scrolling strip up to the search tabs, the second tab's cards, the chart list's title, the
// cloud page's search bar, the special categories page, and the ordered-songs panel with the
// bar's video button, none left lit after a tap.
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/peers/remote_keys.h"
#include "system/remote_press.h"
#include "system/skin_captions.h"
#include "system/touch_peer.h"
#include "tools/skin3d_gen.h"
#include "tools/skin_labels.h"

namespace {
using skin::kTints;

// The song page: the carousel's third icon; the tab strip and the tiles' grid of its packs.
constexpr int kSongIconX = 425, kSongIconY = 330;
constexpr int kTabX = 100, kTabStep = 100, kTabY = 100, kTabW = 96, kTabH = 40;
constexpr int kTileX[3] = {100, 490, 880}, kTileY[3] = {150, 295, 440};
// Where a tile names its song's language: under its picture, (12, 104) 76 x 16 inside the tile.
bool language_named(const std::string& png, int tile) {
    return !plain(png, kTileX[tile % 3] + 12, kTileY[tile / 3] + 104, 76, 16);
}
// A tab as its pack draws it: the caption in the face's box, 20 pixels high.
bool tab_says(const std::string& png, int tab, const char* text) {
    return caption_shown(png, kTabX + kTabStep * tab + 2, kTabY + 1, kTabW - 4, kTabH - 2, 20, text);
}
// The page bar's thumb: its face (60 x 24, centred on the track 240..1040 at y 600); the
// previous-page arrow left of the track.
constexpr int kPrevArrowX = 215, kPageBarY = 600;
bool thumb_at_left(const std::string& png) { return shown_at(png, 246, kPageBarY) == kTints[2]; }
// The scrolling strip's green text right of x 700, where it reached no more before.
bool strip_reaches_the_tabs(const std::string& png) {
    const std::vector<uint32_t> px = snapshot_pixels(png);
    for (int y = 20; y < 52 && !px.empty(); y++)
        for (int x = 700; x < 760; x++) {
            const uint32_t p = px[(size_t)y * 1280 + x];
            if ((p >> 8 & 0xFF) > 0xC0 && (p >> 16 & 0xFF) < 0x40 && (p & 0xFF) < 0x40) return true;
        }
    return false;
}

TEST(ThreeDCaptions, TheSongPageNamesItsLanguagesAndShowsWhereItsListBegins) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kSongIconX, kSongIconY, "index = 2 ===")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.shown_within_deadline([](const std::string& png) { return tab_says(png, 0, "国语"); },
                                        "three_d_song_tabs.png"));
    const std::string tabs = m.snaps.last;
    for (int tab : {1, 3, 7, 8, 9}) EXPECT_TRUE(tab_says(tabs, tab, skin::kLanguageTabs[tab][0])) << "tab " << tab;
    // The strip scrolls its line up to the search tabs.
    EXPECT_TRUE(m.snaps.until([](int) {}, strip_reaches_the_tabs, "three_d_strip.png"));

    // The English tab: its songs' tiles (of the background class every other language shares)
    // name their language too; on page 1 the bar's thumb stands at the track's left end.
    ASSERT_TRUE(m.tap_until(kTabX + kTabStep * 3 + 48, kTabY + 20, "i = 3, opt_disp_i"));
    const auto english_page_one = [](const std::string& png) {
        for (int t = 0; t < 9; t++)
            if (!language_named(png, t)) return false;
        return thumb_at_left(png);
    };
    EXPECT_TRUE(m.shown_within_deadline(english_page_one, "three_d_english_tab.png"));
    // Back from page 1 to the last page: its songs' tiles come first, each named, and its
    // empty places after them name nothing.
    tap(m.panel, kPrevArrowX, kPageBarY);
    EXPECT_TRUE(m.shown_within_deadline(
        [](const std::string& png) {
            if (thumb_at_left(png)) return false;
            int named = 0;
            while (named < 9 && language_named(png, named)) named++;
            for (int t = named; t < 9; t++)
                if (language_named(png, t)) return false;
            return named > 0;
        },
        "three_d_english_last_page.png"));
    EXPECT_EQ(m.stop(), 0);
}

// The main page's tabs; the middle card of the second tab, whose dark caption spans its name.
constexpr int kPicksTabX = 390, kCloudTabX = 790, kTabsY = 528;
constexpr int kBarHomeX = 569, kBarY = 683;
int dark_caption_width(const std::string& png) {
    const std::vector<uint32_t> px = snapshot_pixels(png);
    int left = 1280, right = -1;
    for (int y = 250; y < 350 && !px.empty(); y++)
        for (int x = 500; x < 780; x++) {
            const uint32_t p = px[(size_t)y * 1280 + x];
            if ((p >> 16 & 0xFF) < 0x40 && (p >> 8 & 0xFF) < 0x40 && (p & 0xFF) < 0x40) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right - left;
}
// The chart carousel's icon and front disc; the title band of a chart's list (its background
// at (356, 56), the title in (60, 24) 447 x 50 of it, 30 pixels high).
constexpr int kChartIconX = 1075, kChartIconY = 335, kFrontDiscX = 640, kFrontDiscY = 480;
bool chart_titled(const std::string& png, const char* title) { return caption_shown(png, 416, 80, 447, 50, 30, title); }
// The cloud page's search bar: the toggle, then the four method tabs, 96 x 42 a key from x 764.
bool cloud_key_says(const std::string& png, int key, const char* text) {
    return caption_shown(png, 764 + 100 * key + 2, 53, 92, 40, 21, text);
}

TEST(ThreeDCaptions, CardsChartsAndTheCloudPageNameWhatTheyOpen) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    // The second tab's cards: the middle one names its list across most of its width.
    ASSERT_TRUE(m.tap_until(kPicksTabX, kTabsY, "main_3th.cur_cate = 1"));
    EXPECT_TRUE(m.shown_within_deadline([](const std::string& png) { return dark_caption_width(png) > 150; },
                                        "three_d_picks.png"))
        << dark_caption_width(m.snaps.last);

    // The front disc of the chart carousel opens the overall chart, whose list says so.
    tap(m.panel, kBarHomeX, kBarY);
    ASSERT_TRUE(m.tap_until(kChartIconX, kChartIconY, "index = 5 ===")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.tap_until(kFrontDiscX, kFrontDiscY, "top_disk_sl_9.pcx")) << m.kvod.err().substr(0, 20000);
    EXPECT_TRUE(m.shown_within_deadline([](const std::string& png) { return chart_titled(png, "总排行"); },
                                        "three_d_chart_list_title.png"));

    // The cloud page's search bar stands clear of its tiles, its toggle and tabs named.
    tap(m.panel, kBarHomeX, kBarY);
    ASSERT_TRUE(m.tap_until(kCloudTabX, kTabsY, "main_3th.cur_cate = 3"));
    EXPECT_TRUE(m.shown_within_deadline(
        [](const std::string& png) {
            return cloud_key_says(png, 0, "查歌名") && cloud_key_says(png, 1, "拼音") && cloud_key_says(png, 4, "笔画");
        },
        "three_d_cloud_search_bar.png"));
    EXPECT_EQ(m.stop(), 0);
}

// The special categories page: its back button and layout button are never under a bubble;
// the grid layout names the categories.
constexpr int kSpecialIconX = 205, kSpecialIconY = 335;
constexpr int kBackX = 60, kBackY = 120, kLayoutX = 1210, kLayoutY = 118;

TEST(ThreeDCaptions, TheSpecialPagesBubblesLeaveItsButtonsAndItsGridNamesTheCategories) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kSpecialIconX, kSpecialIconY, "index = 1 ===")) << m.kvod.err().substr(0, 20000);
    // The page is drawn a moment after it is logged; from then on no bubble covers its buttons.
    ASSERT_TRUE(m.shown_within_deadline(
        [](const std::string& png) {
            return shown_at(png, kBackX - 30, kBackY - 10) == kTints[1] && shown_at(png, kLayoutX - 50, kLayoutY - 10) == kTints[5];
        },
        "three_d_special_page.png"));
    for (int i = 0; i < 20; i++) {
        const std::string png = m.snaps.take();
        ASSERT_FALSE(png.empty());
        EXPECT_EQ(shown_at(png, kBackX - 30, kBackY - 10), kTints[1]) << png;
        EXPECT_EQ(shown_at(png, kLayoutX - 50, kLayoutY - 10), kTints[5]) << png;
    }
    ASSERT_TRUE(m.tap_until(kLayoutX, kLayoutY, "TeseTypeFlag:0"));
    // A touch below the pictures, clear of the bar's buttons: the pictures stand at their places
    // rather than grow round the pointer.
    tap(m.panel, 1058, 712);
    EXPECT_TRUE(m.shown_within_deadline(
        [](const std::string& png) {
            return caption_shown(png, 142, 151, 176, 98, 26, skin::kSpecialCategories[0][0]) &&
                   caption_shown(png, 942, 481, 176, 98, 26, skin::kSpecialCategories[19][0]);
        },
        "three_d_special_grid.png"));
    EXPECT_EQ(m.stop(), 0);
}
// Remote keys one by one, each taken before the next (a key that comes while the machine draws
// is lost and sent again).
bool remote_keys(ThreeDDemo& m, const std::string& names) {
    std::istringstream in(names);
    for (std::string name; in >> name;) {
        const int code = remote_key_code(name.c_str());
        const size_t before = key_taken_count(m.kvod, code);
        bool taken = false;
        for (int attempt = 0; attempt < 3 && !taken; attempt++) {
            m.panel.send_remote_key((uint8_t)code);
            taken = peer_wait_until([&] { return key_taken_count(m.kvod, code) > before; }, 10000);
        }
        if (!taken) return false;
    }
    return true;
}

// The ordered-songs panel (the bar's button 13) and its parts on the screen: the photo of the
// playing song's singer in its header band, the close button at the end of the rows' column,
// the random order button; the bar's video button (button 0).
constexpr int kVideoButtonX = 41;
constexpr uint32_t kHeaderBand = 0xFF283C58;
constexpr int kRowsRight = 1265;
bool close_button_shown(const std::string& png) { return caption_shown(png, 1190, 579, 68, 32, 17, "关闭"); }
// The rightmost pixel of the close button's face on its middle row.
int close_button_right(const std::string& png) {
    int right = -1;
    for (int x = 1150; x < 1280; x++)
        if (shown_at(png, x, 595) == kTints[1]) right = x;
    return right;
}

TEST(ThreeDCaptions, TheOrderedPanelShowsItsPartsAndNoButtonStaysLitAfterATap) {
    ThreeDDemo m;
    // No singer has a photo of his own on this root.
    for (const auto& e : std::filesystem::directory_iterator(m.root.host("/mnt/vod_tolm/vexo/singer")))
        if (e.path().filename().string().rfind("singer_", 0) != 0) std::filesystem::remove(e.path());
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    // Four twelve-second songs: one playing, three waiting.
    for (const char* no : {"1", "2", "3", "4"})
        ASSERT_TRUE(remote_keys(m, std::string("2 0 0 0 0 0 0 ") + no + " ok")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.demo_song_plays(0));
    // Paused while the panel is looked at: on a loaded host the pictures can outlast the songs,
    // and with fewer than three songs left the random button has nothing to shuffle.
    ASSERT_TRUE(remote_keys(m, "pause"));
    // The bar's video button opens the panel in its video view and is drawn normal again.
    ASSERT_TRUE(m.tap_until(kVideoButtonX, kBarY, "order_song.state = 2"));
    EXPECT_TRUE(m.shown_within_deadline([](const std::string& png) { return shown_at(png, 16, 660) == kTints[0]; },
                                        "three_d_video_button.png"));
    // The panel's ordered view.
    ASSERT_TRUE(m.tap_until(795 + 55, 188 + 18, "order_song.state = 0"));
    ASSERT_TRUE(m.shown_within_deadline(close_button_shown, "three_d_ordered_panel.png"));
    const std::string panel = m.snaps.last;
    // No black box where the singer has no photo: the band goes on.
    EXPECT_EQ(shown_at(panel, 896, 142), kHeaderBand);
    // The close button ends inside the rows' column like the panel's other buttons.
    EXPECT_GT(close_button_right(panel), 1200);
    EXPECT_LE(close_button_right(panel), kRowsRight);
    // Random order: the button then says that a tap puts the order back, in its plain colour,
    // not lit under the finger.
    tap(m.panel, 1165 + 47, 188 + 18);
    EXPECT_TRUE(m.shown_within_deadline(
        [](const std::string& png) {
            return caption_shown(png, 1167, 189, 91, 34, 18, "恢复顺序") && shown_at(png, 1173, 193) == kTints[0];
        },
        "three_d_ordered_random.png"));
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
