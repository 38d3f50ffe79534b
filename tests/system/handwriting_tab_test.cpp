// The whole machine on the generated classic skin: a guest opens the song-name page, takes the
// handwriting tab and writes one level stroke with a finger through the touch panel (press,
// moves, release). The stroke is typed as 一 and the list narrows; a second 一 leads to no song,
// which the page says on its tip line; the delete key beside the text takes it back.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "tools/skin_layout.h"

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kTabFace = 0xFF455A64, kPadFace = 0xFF263238;

// The light pixels (text) inside (l, t)-(r, b) of a snapshot: their box, and how many.
struct Ink {
    int count = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
bool yellow(uint32_t p) { return (p & 0xE0E000) == 0xE0E000 && (p & 0xFF) < 0x80; }
bool white(uint32_t p) { return (p & 0xE0E0E0) == 0xE0E0E0; }
Ink ink(const std::string& png, int l, int t, int r, int b, bool (*lit)(uint32_t)) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    Ink out;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return out;
    for (int y = t; y < b; y++)
        for (int x = l; x < r; x++)
            if (lit(px[(size_t)y * 1280 + x])) {
                out.count++;
                out.x0 = std::min(out.x0, x), out.x1 = std::max(out.x1, x);
                out.y0 = std::min(out.y0, y), out.y1 = std::max(out.y1, y);
            }
    return out;
}
// The typed text (yellow, where the page's white title was), the tip line under it (yellow), the
// song names of the list.
Ink typed(const std::string& png) { return ink(png, 244, 28, 560, 62, yellow); }
Ink tip(const std::string& png) { return ink(png, 100, 77, 420, 109, yellow); }
Ink rows(const std::string& png) { return ink(png, 120, 116, 440, 532, white); }

TEST(HandwritingTab, LevelStrokesAreTypedAsOneANoSongTipAndTheDeleteKey) {
    const std::string root = root_with_classic_skins();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    classic_catalogue_and_settings(root);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(make_touch_fonts(root));

    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    Snapshots snaps{kvod, 0, ""};
    const auto touch = [&](int x, int y) { return finger_tap(panel, kvod, x, y); };
    const Spot songs = snaps.at_rest(skin::item_colour(0), 340, 230, 980, 540, "handwriting-main-page.png");
    ASSERT_TRUE(songs.shown) << "the main page shows the song-name item";
    ASSERT_TRUE(touch(songs.x, songs.y)) << "the song-name item at " << songs.x << "," << songs.y;
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return rows(png).count > 0; },
                            "handwriting-song-name-page.png"))
        << "the song-name page lists its songs";
    const skin::Point tab = skin::kNavTabAt[0];
    ASSERT_TRUE(touch(tab.x + skin::kNavTabs[0].w / 2, tab.y + skin::kNavTabs[0].h / 2)) << "the handwriting tab";
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return shown_at(png, 1000, 520) == kPadFace; },
                            "handwriting-tab.png"))
        << "the tab shows its writing pad";
    // The edit keys beside the text, each with its face: the tab's delete key among them.
    for (const skin::EditKey& k : skin::kEditKeys)
        EXPECT_EQ(shown_at(snaps.last, k.at.l + 8, k.at.t + 10), kTabFace) << k.caption[2] << " key";

    // One level stroke across the pad, as a finger draws it, then the finger rests: 一 is typed
    // and the list narrows to the songs that start with it.
    stroke(panel, 950, 470, 1190, 470, 12);
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return typed(png).count > 0; },
                            "handwriting-one-typed.png"))
        << "a character is typed after the pause";
    const Ink one = typed(snaps.last);
    EXPECT_GE(one.width(), 16) << "一 is a level bar";
    EXPECT_LE(one.height(), 4) << "一 is a level bar, not 亠 or 二";
    EXPECT_GT(rows(snaps.last).count, 0) << "a generated song starts with 一";
    EXPECT_EQ(tip(snaps.last).count, 0);

    // Another 一: no song starts with 一一, and the page says so instead of going blank silently.
    stroke(panel, 950, 470, 1190, 470, 12);
    ASSERT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return typed(png).width() > one.width() + 16; },
                            "handwriting-two-typed.png"))
        << "the second character is typed";
    EXPECT_TRUE(snaps.until([](int) {},
                            [](const std::string& png) { return rows(png).count == 0 && tip(png).count > 100; },
                            "handwriting-no-song.png", 10, 3000))
        << "the list is blank and the page says that no song starts with the characters";

    const skin::Box del = skin::kEditKeys[1].at;
    ASSERT_TRUE(touch((del.l + del.r) / 2, (del.t + del.b) / 2)) << "the delete key";
    EXPECT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                const Ink left = typed(png);
                                return left.count > 0 && left.width() <= one.width() && rows(png).count > 0 &&
                                       tip(png).count == 0;
                            },
                            "handwriting-deleted.png"))
        << "the delete key takes the second character back, the songs return and the tip goes";
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
