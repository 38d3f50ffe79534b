// The whole machine as a guest reads its lists, on the demo songs (public play on). The 3-D
// skin: the bar's ordered-songs button is drawn, and neither its count nor the ordered-songs
// panel takes the public-play song that plays for an order; the song page's "All" tab and its
// selected tab bring the whole list back. The classic skin: the main page's carousel turns, the
// ordered page gives the public-play song no number and no delete button, and the Others
// pop-up's staff call answers on a plate of the strip.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/skin_captions.h"
#include "system/three_d_demo.h"
#include "system/touch_peer.h"
#include "tools/skin_layout.h"

namespace {
// ---- the 3-D skin ----
// The bar's ordered-songs button (110 wide from x 868) with its badge box, the spot of its face
// below its label; the ordered-songs panel (from (780, 90)): a spot of its header's plate, the
// title of the song that plays, the first row's number, the close button.
constexpr int kOrderedX = 868 + 52, kBarY = 652 + 31;
constexpr int kOrderedFaceX = 868 + 20, kOrderedFaceY = 652 + 52;
constexpr uint32_t kOrderedFace = 0xFFB0552F;
constexpr int kBadgeX = 868 + 78, kBadgeY = 652 + 14, kBadge = 24;
constexpr int kPanelSpotX = 780 + 300, kPanelSpotY = 90 + 85;
// Just inside the panel's left edge: its plate shows there only once the panel has slid in all
// the way (a frame of the slide shows the page's background there, and its left edge over the
// rows' numbers).
constexpr int kPanelInX = 780 + 10;
constexpr uint32_t kPanelPlate = 0xFF283C58;
constexpr int kTitleX = 780 + 123, kTitleY = 90 + 32, kTitleW = 250, kTitleH = 28;
constexpr int kNumberX = 795, kNumberY = 230 + 15, kNumberW = 24, kNumberH = 20;
constexpr int kPanelCloseX = 1188 + 36, kPanelCloseY = 578 + 17;

struct PanelLook {
    std::vector<uint32_t> title, number, badge;
};
PanelLook panel_look(const std::string& png) {
    return {pixels(png, kTitleX, kTitleY, kTitleW, kTitleH), pixels(png, kNumberX, kNumberY, kNumberW, kNumberH),
            pixels(png, kBadgeX, kBadgeY, kBadge, kBadge)};
}

TEST(GuestLists, APublicPlaySongIsNoOrderOnTheBarNorOnTheOrderedPanel) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err().substr(0, 20000);
    const auto button_drawn = [](const std::string& png) {
        return shown_at(png, kOrderedFaceX, kOrderedFaceY) == kOrderedFace;
    };
    ASSERT_TRUE(m.snaps.until([](int) {}, button_drawn, "guest_lists_bar.png", 20)) << "the ordered-songs button shows";
    const auto panel_open = [](const std::string& png) {
        return shown_at(png, kPanelSpotX, kPanelSpotY) == kPanelPlate && shown_at(png, kPanelInX, kPanelSpotY) == kPanelPlate;
    };
    // A public-play song plays (before it, the public-play picture shows and the list is empty).
    const auto public_song_at = [&](size_t at) {
        return [&m, at] { return m.kvod.err().find("g_play_path = /mnt/net1/song/1/20/1200", at) != std::string::npos; };
    };
    ASSERT_TRUE(peer_wait_until(public_song_at(0), 30000));
    const auto row_written = [](const std::string& png) {
        const std::vector<uint32_t> number = pixels(png, kNumberX, kNumberY, kNumberW, kNumberH);
        return !number.empty() && std::any_of(number.begin(), number.end(), [&](uint32_t p) { return p != number[0]; });
    };
    // The bar's button again only while the panel has not opened and no tap of it waits for the
    // main page's turn to end: the button closes an open panel.
    const auto may_tap_again = [&] {
        const std::string log = m.kvod.err();
        if (log.find("(vga_3th_read_order_icon): Reading Picture") != std::string::npos) return false;
        const size_t kept = log.rfind("bar tap 13 kept");
        return kept == std::string::npos || log.find("bar tap 13 dropped", kept) != std::string::npos;
    };
    ASSERT_TRUE(m.snaps.until([&](int k) { if (k % 4 == 0 && may_tap_again()) tap(m.panel, kOrderedX, kBarY); },
                              [&](const std::string& png) { return panel_open(png) && row_written(png); },
                              "guest_lists_panel_public.png"));
    // (The pointer stays on the bar's button, at the badge's foot: the same in every snapshot.)
    const PanelLook public_song = panel_look(m.snaps.last);

    // 12345 ordered by number: it plays at once, row 1, and the bar counts one song.
    const size_t from = m.kvod.err().size();
    const int number_then_ok[] = {'1', '2', '3', '4', '5', 81};
    for (int code : number_then_ok) ASSERT_EQ(m.panel.send_remote_key((uint8_t)code), 0);
    ASSERT_TRUE(peer_wait_until(
        [&] { return m.kvod.err().find("g_play_path = /mnt/net1/song/1/23/12345.mpg", from) != std::string::npos; },
        30000))
        << m.kvod.err().substr(from);
    // Paused while the panel is looked at: on a loaded host the pictures could outlast the clip.
    constexpr uint8_t kPause = 0x59;
    ASSERT_EQ(m.panel.send_remote_key(kPause), 0);
    PanelLook ordered;
    EXPECT_TRUE(m.snaps.until([](int) {},
                              [&](const std::string& png) {
                                  ordered = panel_look(png);
                                  return panel_open(png) && ordered.title != public_song.title &&
                                         ordered.badge != public_song.badge;
                              },
                              "guest_lists_panel_ordered.png"));
    ASSERT_EQ(m.panel.send_remote_key(kPause), 0);
    // Its six seconds over, public play goes on: the song is no order again. (Between the two
    // the panel shows the public-play picture over an empty list for a moment, and it takes the
    // new song on a later pass than the one that starts it: the row is waited for.)
    ASSERT_TRUE(peer_wait_until(public_song_at(m.kvod.err().size()), 30000));
    PanelLook again;
    EXPECT_TRUE(m.snaps.until([](int) {},
                              [&](const std::string& png) {
                                  again = panel_look(png);
                                  return panel_open(png) && row_written(png) && again.title != ordered.title;
                              },
                              "guest_lists_panel_public_again.png"));
    // The song that plays is marked P., ordered or not: the count on the bar tells an order.
    EXPECT_EQ(again.number, public_song.number);
    EXPECT_EQ(ordered.number, public_song.number);
    EXPECT_EQ(again.badge, public_song.badge) << "no song ordered";
    EXPECT_NE(again.badge, ordered.badge);
    tap(m.panel, kPanelCloseX, kPanelCloseY);
    EXPECT_EQ(m.stop(), 0);
}

// The song page from the main page's first tab, its pinyin panel open; its page number (the
// page and the count of pages) right of its page bar; the tabs.
constexpr int kSongTabX = 190, kSongTabY = 529;
constexpr int kPinyinTabX = 826, kPinyinTabY = 72, kKeyDX = 413, kKeyDY = 564, kPanelShutX = 1043, kPanelShutY = 619;
constexpr int kAllTabX = 1047, kOtherTabX = 947, kTabY = 120;
constexpr int kPagesX = 1095, kPagesY = 588, kPagesW = 70, kPagesH = 26;

TEST(GuestLists, TheAllTabAndTheSelectedTabBringTheWholeListBack) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err().substr(0, 20000);
    const auto pages = [](const std::string& png) { return pixels(png, kPagesX, kPagesY, kPagesW, kPagesH); };
    const auto lit = [](const std::vector<uint32_t>& px) {
        int n = 0;
        for (uint32_t p : px) n += (p & 0xC0C0C0u) == 0xC0C0C0u;
        return n;
    };
    // The page opens on every song with its pinyin panel; shut, the whole list's page number.
    ASSERT_TRUE(m.tap_until(kSongTabX, kSongTabY, "i = 0  main_3th.cur_cate = 0"));
    std::vector<uint32_t> whole;
    ASSERT_TRUE(m.snaps.until(
        [&](int k) { if (k % 6 == 2) tap(m.panel, kPanelShutX, kPanelShutY); },
        [&](const std::string& png) {
            const std::vector<uint32_t> now = pages(png);
            const bool still = now == whole && lit(now) > 20;
            whole = now;
            return still;
        },
        "guest_lists_all_songs.png"));
    struct Step {
        std::vector<std::pair<int, int>> taps;
        bool whole_list;  // the page number of the whole list afterwards, else another
        const char* picture;
    } steps[] = {
        {{{kPinyinTabX, kPinyinTabY}, {kKeyDX, kKeyDY}, {kPanelShutX, kPanelShutY}}, false, "guest_lists_d.png"},
        {{{kAllTabX, kTabY}}, true, "guest_lists_all_again.png"},  // "All" is the selected tab
        {{{kOtherTabX, kTabY}}, false, "guest_lists_other.png"},
        {{{kAllTabX, kTabY}}, true, "guest_lists_all_tab.png"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.picture);
        std::vector<uint32_t> before = pages(m.snaps.last);
        for (const auto& [x, y] : s.taps) {
            tap(m.panel, x, y);
            const auto changed = [&](const std::string& png) { return pages(png) != before; };
            m.snaps.until([](int) {}, changed, s.picture, 10, 3000);
            before = pages(m.snaps.last);
        }
        EXPECT_TRUE(m.snaps.until([](int) {},
                                  [&](const std::string& png) { return (pages(png) == whole) == s.whole_list; },
                                  s.picture, 10, 10000));
    }
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace

namespace {
// ---- the classic skin ----
// The bar's 其他 and 已点; the Others pop-up's service icon, its first icon (the staff call) and
// its close icon; the tip line above the strip, a spot of its tab left of its text (its margin,
// at its foot), and the strip's face it is cut from.
constexpr int kMoreX = 808, kOrderedPageX = 695, kClassicBarY = 643;
constexpr int kServiceX = 295, kCallX = 314, kIconY = 475, kCloseX = 948, kCloseY = 441;
constexpr int kTipX = 300, kTipY = 380, kPlateSpotX = 297, kPlateSpotY = 417;
constexpr uint32_t kStripFace = 0xFF2E3C44;
using namespace classic_ordered;

int yellow_in(const std::string& png, int x, int y, int w, int h) {
    int n = 0;
    for (uint32_t p : pixels(png, x, y, w, h))
        n += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) < 0x60;
    return n;
}

TEST(GuestLists, TheClassicCarouselTurnsAndItsOrderedPageAndStaffCallSpeakPlainly) {
    DemoRootCopy demo(true);
    ASSERT_TRUE(demo.copied);
    PeerTool peer(demo.root);
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", demo.root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.demo_idle()) << kvod.err().substr(0, 20000);
    Snapshots snaps{kvod, 0, {}};
    // The main page's carousel turns on the demo root: its first item is seen at two places.
    Spot first;
    EXPECT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                const Spot now = colour_spot(png, skin::item_colour(0), 396, 212, 931, 512);
                                const bool moved = first.shown && now.shown && std::abs(now.x - first.x) > 8;
                                if (!first.shown) first = now;
                                return moved;
                            },
                            "guest_lists_classic_carousel.png"));
    // The staff call answers as drinks, meals and the bill do, on a plate of the strip.
    ASSERT_TRUE(fifo_tap(peer, kvod, kMoreX, kClassicBarY));
    ASSERT_TRUE(kvod.wait_for_log("Others pop-up level 1", 10000));
    ASSERT_TRUE(fifo_tap(peer, kvod, kServiceX, kIconY));
    ASSERT_TRUE(kvod.wait_for_log("Others pop-up level 2", 10000));
    ASSERT_TRUE(fifo_tap(peer, kvod, kCallX, kIconY));
    EXPECT_TRUE(snaps.until([](int) {},
                            [](const std::string& png) {
                                return yellow_in(png, kTipX, kTipY, 300, 32) > 50 &&
                                       shown_at(png, kPlateSpotX, kPlateSpotY) == kStripFace;
                            },
                            "guest_lists_classic_call.png", 10, 5000));
    ASSERT_TRUE(fifo_tap(peer, kvod, kCloseX, kCloseY));
    const auto no_plate = [](const std::string& png) { return shown_at(png, kPlateSpotX, kPlateSpotY) != kStripFace; };
    EXPECT_TRUE(snaps.until([](int) {}, no_plate, "guest_lists_classic_call_closed.png", 10, 5000))
        << "the plate goes with the pop-up";
    // The ordered page while a public-play song plays: its row, written, has no delete button.
    ASSERT_TRUE(fifo_tap(peer, kvod, kOrderedPageX, kClassicBarY));
    EXPECT_TRUE(snaps.until([](int) {},
                            [](const std::string& png) {
                                const bool written = pixels(png, kRowX, kRowY, 200, 32) !=
                                                     pixels(png, kRowX, kRowY + kRowStep, 200, 32);
                                const int face = near_colour(png, kDeleteX, kDeleteY, kDeleteSide, kDeleteSide,
                                                             kDeleteFace);
                                const bool page = near_colour(png, kPlayedX, kPlayedY, kPlayedW, kPlayedH,
                                                              kPlayedFace) > 500;
                                return page && written && face < 20;
                            },
                            "guest_lists_classic_ordered.png"));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace
