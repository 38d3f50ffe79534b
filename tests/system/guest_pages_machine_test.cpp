// Pages a guest meets drawn whole, on the whole machine: the 3-D skin's notes picture with
// nothing drawn over it while songs are ordered, the QR-code page's title clear of the code, the
// ordered-songs panel over a list page beside whole search tabs; the classic skin's ordered page
// without a delete button on the song that plays.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/skin_captions.h"
#include "system/touch_peer.h"
#include "tools/skin3d_gen.h"
#include "tools/skin_canvas.h"

namespace {
// The service panel's icons (centres): the advanced page, the QR code; the advanced page's notes.
constexpr int kAdvancedX = 455 + 58, kAdvancedY = 224 + 53;
constexpr int kQrX = 701 + 58, kQrY = 348 + 53;
constexpr int kNotesX = 756 + 84, kNotesY = 225 + 112;

// The same rectangle of a raw full-screen picture of the skin (1280 x 720 words, little-endian).
std::vector<uint32_t> raw_pixels(const std::string& bytes, int x, int y, int w, int h) {
    std::vector<uint32_t> out;
    if (bytes.size() < 1280u * 720 * 4) return out;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + ((size_t)j * 1280 + i) * 4;
            out.push_back(0xFF000000u | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0]);
        }
    return out;
}

// The scrolling strip's band and the bar's ordered-songs button with its badge, where the
// notes picture must stay as it is.
struct Band {
    int x, y, w, h;
};
constexpr Band kNotesBands[2] = {{290, 20, 468, 32}, {868, 652, 110, 62}};

TEST(ThreeDGuestPages, NothingIsDrawnOverTheNotesPictureWhileSongsAreOrdered) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    const std::string notes = read_host_file(m.root.host("/mnt/vod_tolm/vexo/tip.pcx"));
    ASSERT_GE(notes.size(), 1280u * 720 * 4);
    ASSERT_TRUE(open_service_panel(m.panel, m.snaps, "guest_pages_service_panel.png"));
    ASSERT_TRUE(m.tap_until(kAdvancedX, kAdvancedY, "fuwu_gaoji.pcx")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.tap_until(kNotesX, kNotesY, "/tip.pcx")) << m.kvod.err().substr(0, 20000);
    const auto notes_whole = [&](const std::string& png) {
        for (const Band& b : kNotesBands)
            if (pixels(png, b.x, b.y, b.w, b.h) != raw_pixels(notes, b.x, b.y, b.w, b.h)) return false;
        return true;
    };
    ASSERT_TRUE(m.shown_within_deadline(notes_whole, "guest_pages_notes.png"));
    // Two songs ordered by number meanwhile: one plays, the bar's count changes; the strip runs.
    const size_t from = m.kvod.err().size();
    for (const char* no : {"1", "2"})
        for (const int code : std::vector<int>{'2', '0', '0', '0', '0', '0', '0', *no, 81}) {
            const size_t before = key_taken_count(m.kvod, code);
            bool taken = false;
            for (int attempt = 0; attempt < 3 && !taken; attempt++) {
                ASSERT_EQ(m.panel.send_remote_key((uint8_t)code), 0);
                taken = peer_wait_until([&] { return key_taken_count(m.kvod, code) > before; }, 10000);
            }
            ASSERT_TRUE(taken) << code;
        }
    ASSERT_TRUE(m.demo_song_plays(from)) << m.kvod.err().substr(from);
    for (int k = 0; k < 10; k++) {
        const std::string png = m.snaps.take();
        ASSERT_FALSE(png.empty());
        EXPECT_TRUE(notes_whole(png)) << png;
        usleep(200000);
    }
    EXPECT_EQ(m.stop(), 0);
}

// Whether the snapshot shows the caption as the generator draws it and nothing else white in its
// box: the pixels the text leaves untouched are not white (no white square under the text).
bool caption_alone(const std::string& png, int x, int y, int w, int h, int size, const std::string& text) {
    if (!caption_shown(png, x, y, w, h, size, text)) return false;
    static const skin::Font font;
    skin::Canvas expected(w, h);
    expected.caption(font, text, 0, 0, w, h, size, 0xFFFFFFFF);
    const std::vector<uint32_t> px = snapshot_pixels(png);
    for (int cy = 0; cy < h; cy++)
        for (int cx = 0; cx < w; cx++)
            if (expected.at(cx, cy) == 0 && px[(size_t)(y + cy) * 1280 + x + cx] == 0xFFFFFFFF) return false;
    return true;
}

// The QR-code page (486 x 304 at (396, 170)): its title above the white quiet zone of the code.
TEST(ThreeDGuestPages, TheQrCodePagesTitleStandsWholeAboveTheCode) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(open_service_panel(m.panel, m.snaps, "guest_pages_service_panel_qr.png"));
    const auto quiet_zone = [](const std::string& png) { return shown_at(png, 396 + 175, 170 + 45) == 0xFFFFFFFF; };
    ASSERT_TRUE(m.snaps.until([&](int k) { if (k % 5 == 0) tap(m.panel, kQrX, kQrY); }, quiet_zone,
                              "guest_pages_qr_page.png"));
    EXPECT_TRUE(m.shown_within_deadline(
        [](const std::string& png) { return caption_alone(png, 396, 170 + 4, 486, 30, 24, "扫码点歌"); },
        "guest_pages_qr_title.png"));
    EXPECT_EQ(m.stop(), 0);
}

// The song page with the ordered-songs panel opened over it (the bar's button 13): the panel
// (from y 90 at x 780) meets the search bar's lower edge. None of the bar's or its tabs' faces
// shows in the panel's top rows or its rounded corners, and every tab is whole, its lower rim
// below its face.
constexpr int kSongIconX = 425, kSongIconY = 330, kOrderedButtonX = 10 + 66 * 13 + 55, kBarButtonsY = 652 + 31;
constexpr int kPanelTop = 90;
bool panel_alone_over_bar(const std::string& png) {
    const std::vector<uint32_t> px = snapshot_pixels(png);
    if (px.empty()) return false;
    for (int y = kPanelTop; y < kPanelTop + 12; y++)
        for (int x = 760; x < 1280; x++)
            if (std::find(std::begin(skin::kTints), std::end(skin::kTints), px[(size_t)y * 1280 + x]) !=
                std::end(skin::kTints))
                return false;
    return true;
}
bool search_tabs_whole(const std::string& png) {
    const std::vector<uint32_t> px = snapshot_pixels(png);
    if (px.empty()) return false;
    for (int i = 0; i < 4; i++) {
        const int x = 766 + 126 * i + 61;
        int last = -1;
        for (int y = 40; y < 110; y++)
            if (px[(size_t)y * 1280 + x] == skin::kTints[i]) last = y;
        if (last < 0 || last + 3 >= 720) return false;
        bool rim = false;
        for (int y = last + 1; y <= last + 3; y++) rim = rim || px[(size_t)y * 1280 + x] == 0xFF181818;
        if (!rim) return false;
    }
    return true;
}

TEST(ThreeDGuestPages, TheOrderedPanelOverAListPageLeavesTheSearchTabsWhole) {
    ThreeDDemo m;
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    ASSERT_TRUE(m.tap_until(kSongIconX, kSongIconY, "index = 2 ===")) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(m.shown_within_deadline(search_tabs_whole, "guest_pages_song_page.png"));
    // The panel's close button, written as the generator writes it.
    const auto panel_open = [](const std::string& png) { return caption_shown(png, 1190, 579, 68, 32, 17, "关闭"); };
    ASSERT_TRUE(m.snaps.until([&](int k) { if (k % 5 == 0) tap(m.panel, kOrderedButtonX, kBarButtonsY); }, panel_open,
                              "guest_pages_ordered_over_songs.png"));
    const std::string png = m.snaps.last;
    EXPECT_TRUE(panel_alone_over_bar(png)) << png;
    EXPECT_TRUE(search_tabs_whole(png)) << png;
    EXPECT_EQ(m.stop(), 0);
}

// ---- the classic skin ----
// The ordered page with an ordered song playing: its row (the first) has no delete button, as
// the TV's list has none.
constexpr int kOrderedPageX = 695, kClassicBarY = 643;
using namespace classic_ordered;

TEST(ClassicGuestPages, ThePlayingRowOfTheOrderedPageHasNoDeleteButton) {
    DemoRootCopy demo(true);
    ASSERT_TRUE(demo.copied);
    PeerTool peer(demo.root);
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", demo.root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.demo_idle()) << kvod.err().substr(0, 20000);
    // A demo song by number, paused while the page is looked at.
    const size_t from = kvod.err().size();
    ASSERT_TRUE(press_read(peer, kvod, "2 0 0 0 0 0 0 1 ok")) << kvod.err().substr(from);
    ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find("g_play_path = /mnt/net1/song/20/", from) != std::string::npos; },
                                30000))
        << kvod.err().substr(from);
    ASSERT_TRUE(press_read(peer, kvod, "pause")) << kvod.err().substr(from);
    ASSERT_TRUE(fifo_tap(peer, kvod, kOrderedPageX, kClassicBarY));
    Snapshots snaps{kvod, 0, {}};
    EXPECT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                const bool written =
                                    pixels(png, kRowX, kRowY, 200, 32) != pixels(png, kRowX, kRowY + kRowStep, 200, 32);
                                return written &&
                                       near_colour(png, kPlayedX, kPlayedY, kPlayedW, kPlayedH, kPlayedFace) > 500;
                            },
                            "guest_pages_classic_ordered.png"))
        << snaps.last;
    EXPECT_LT(near_colour(snaps.last, kDeleteX, kDeleteY, kDeleteSide, kDeleteSide, kDeleteFace), 20) << snaps.last;
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace
