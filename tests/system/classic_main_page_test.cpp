// The classic skins' main page on the demo machine as a guest sees it: over the skin's background
// video one background behind the items (no part of the page's own picture stands out of the
// video) with the mode button drawn, on both classic skins; in the path modes the items' captions
// keep the shape of their letters after the machine scales them down, in simplified and
// traditional Chinese. From there to the singer list and on to the 3-D skin, the machine finds
// every file it reads: the log names no missing one.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/setup.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/skin_captions.h"
#include "system/touch_peer.h"
#include "tools/skin_labels.h"
#include "tools/skin_layout.h"

namespace {
// A copy of the demo root whose machine starts the classic skin `skin` (0 blue, 1 purple) in
// the UI language `language` ('0' simplified, '1' traditional). The basic settings name the
// language: a new machine writes them with simplified Chinese, so another language takes a first
// run that writes them and a change of that byte.
struct ClassicDemo {
    DemoRootCopy demo{true};
    bool made = false;
    bool new_machine = true;
    ClassicDemo(unsigned char skin, char language) {
        if (!demo.copied) return;
        choose_classic_skin(demo.root, skin, language);
        if (language == '0') {
            made = true;
            return;
        }
        new_machine = false;
        PeerTool peer(demo.root);
        KvodProcess first({"--root", demo.root});
        if (!peer.ready() || !first.wait_for_log("enter main loop", 60000)) return;
        first.signal(SIGTERM);
        made = first.wait() == 0 && set_basic_setting(demo.root, sizeof(SYSTME_BASICSETTING),
                                                      offsetof(SYSTME_BASICSETTING, system_language), language);
    }
};

// The machine on a ClassicDemo's root with its snapshots in snaps/, its peer beside it.
struct ClassicMachine {
    PeerTool peer;
    KvodProcess kvod;
    bool new_machine;
    explicit ClassicMachine(const ClassicDemo& m)
        : peer(m.demo.root), kvod({"--root", m.demo.root, "--snapshot-dir", "snaps"}), new_machine(m.new_machine) {}
    // Idle (the demo's public play; a new machine has taken its own start-up key), then on the
    // still path: the mode button twice (the moving path, then the still path) and a tap away
    // from it.
    bool to_still_path() {
        if (!peer.ready() || !(new_machine ? kvod.demo_idle() : kvod.public_play())) return false;
        for (int i = 0; i < 2; i++)
            if (!fifo_tap(peer, kvod, 1220, 45)) return false;
        return fifo_tap(peer, kvod, 1100, 160);
    }
};

// The page's own picture of a skin (1280 x 720 words), as the demo root holds it.
std::vector<uint32_t> page_picture(int skin) {
    const std::string bytes = read_host_file(demo_root() + "/mnt/vod_tolm/vexo/img" + std::to_string(skin + 1) + "/one.pcx");
    std::vector<uint32_t> px(bytes.size() / 4);
    for (size_t i = 0; i < px.size(); i++)
        px[i] = (uint8_t)bytes[4 * i] | (uint8_t)bytes[4 * i + 1] << 8 | (uint8_t)bytes[4 * i + 2] << 16;
    return px;
}

// The share of a rectangle's pixels that show the page's own picture (colour for colour).
double share_of_picture(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& picture, int x0, int x1, int y0,
                        int y1) {
    int same = 0, all = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++, all++) same += (shown[(size_t)y * 1280 + x] & 0xFFFFFF) == picture[(size_t)y * 1280 + x];
    return all > 0 ? (double)same / all : 1.0;
}

// Below the carousel and the base picture's glow, above the scrolling strip: the rows where the
// page draws nothing of its own, across the base picture's width (x 348 to 953) and beside it.
constexpr int kRowsTop = 520, kRowsBottom = 560, kBandLeft = 348, kBandRight = 954;

class ClassicPageOverVideo : public ::testing::TestWithParam<int> {};

TEST_P(ClassicPageOverVideo, ShowsOneBackgroundAndTheModeButton) {
    const int skin = GetParam();
    ClassicDemo m((unsigned char)skin, '0');
    ASSERT_TRUE(m.made);
    const std::vector<uint32_t> picture = page_picture(skin);
    ASSERT_EQ(picture.size(), 1280u * 720u);
    ClassicMachine machine(m);
    ASSERT_TRUE(machine.peer.ready());
    KvodProcess& kvod = machine.kvod;
    const std::string video = "play file: /mnt/net_bs/img" + std::to_string(skin + 1) + "/BG.mpg";
    ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find(video) != std::string::npos; }, 90000))
        << kvod.err().substr(0, 20000);
    // Once the video shows beside the base picture's width, it shows across it too.
    Snapshots snaps{kvod, 0, {}};
    double beside = 1, across = 1;
    ASSERT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                const std::vector<uint32_t> px = snapshot_pixels(png);
                                if (px.empty()) return false;
                                beside = std::max(share_of_picture(px, picture, 260, kBandLeft, kRowsTop, kRowsBottom),
                                                  share_of_picture(px, picture, kBandRight, 1020, kRowsTop, kRowsBottom));
                                across = share_of_picture(px, picture, kBandLeft, kBandRight, kRowsTop, kRowsBottom);
                                // The page is drawn (its mode button) and its video shows beside the base.
                                return beside < 0.5 && caption_shown(png, 1174, 3, 92, 84, 28, skin::kMainModeButton[0]);
                            },
                            skin == 0 ? "classic_main_over_video_blue.png" : "classic_main_over_video_purple.png"))
        << "the page never showed its video";
    EXPECT_LT(across, 0.5) << "the page's own picture across the base: " << across << " of its pixels, beside it "
                           << beside << " (" << snaps.last << ")";
    EXPECT_TRUE(caption_shown(snaps.last, 1174, 3, 92, 84, 28, skin::kMainModeButton[0])) << snaps.last;
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothClassicSkins, ClassicPageOverVideo, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? std::string("Blue") : std::string("Purple"); });

// The white ink of a caption plate in a w x h box: its height and the width its glyphs span.
struct Ink {
    int height = 0, width = 0;
};
Ink ink_in(const std::vector<uint32_t>& px, int x, int y, int w, int h) {
    int x0 = x + w, x1 = -1, y0 = y + h, y1 = -1;
    for (int j = std::max(0, y); j < std::min(720, y + h); j++)
        for (int i = std::max(0, x); i < std::min(1280, x + w); i++) {
            const uint32_t p = px[(size_t)j * 1280 + i];
            if ((p >> 16 & 0xFF) < 200 || (p >> 8 & 0xFF) < 200 || (p & 0xFF) < 200) continue;
            x0 = std::min(x0, i), x1 = std::max(x1, i), y0 = std::min(y0, j), y1 = std::max(y1, j);
        }
    return x1 < x0 ? Ink{} : Ink{y1 - y0 + 1, x1 - x0 + 1};
}

// Characters of a UTF-8 text.
int characters(const std::string& text) {
    return (int)std::count_if(text.begin(), text.end(), [](char c) { return ((unsigned char)c & 0xC0) != 0x80; });
}

class ClassicPathCaptions : public ::testing::TestWithParam<char> {};

// The still path: under each item's disc its caption plate, whose Chinese characters stand about
// as high as they are wide (scaled down flat they were little more than half as high).
TEST_P(ClassicPathCaptions, KeepTheShapeOfTheirCharacters) {
    const char language = GetParam();
    const int lang = language - '0';
    ClassicDemo m(0, language);
    ASSERT_TRUE(m.made);
    ClassicMachine machine(m);
    KvodProcess& kvod = machine.kvod;
    ASSERT_TRUE(machine.to_still_path()) << kvod.err().substr(0, 20000);
    Snapshots snaps{kvod, 0, {}};
    std::vector<Spot> discs;
    const auto still = [&](const std::string& png) {
        std::vector<Spot> now;
        for (int k = 0; k < 5; k++) now.push_back(colour_spot(png, skin::item_colour(k), 340, 230, 980, 540));
        bool same = discs.size() == now.size();
        for (size_t k = 0; k < now.size() && same; k++)
            same = now[k].shown && std::abs(now[k].x - discs[k].x) <= 4 && std::abs(now[k].y - discs[k].y) <= 4;
        discs = now;
        return same;
    };
    ASSERT_TRUE(snaps.until([](int) {}, still, lang == 0 ? "classic_path_captions.png" : "classic_path_captions_cht.png"));
    const std::vector<uint32_t> px = snapshot_pixels(snaps.last);
    ASSERT_FALSE(px.empty());
    for (int k = 0; k < 5; k++) {
        // The caption plate stands 50 rows below the disc's path point, 130 x 40 round it.
        const Ink ink = ink_in(px, discs[k].x - 75, discs[k].y + 45, 150, 50);
        const int glyphs = characters(skin::kMainItems[k][lang]);
        ASSERT_GT(ink.width, 0) << "item " << k << " has no caption in " << snaps.last;
        EXPECT_GE(ink.height * glyphs * 10, ink.width * 8)
            << skin::kMainItems[k][lang] << ": " << ink.height << " high over " << ink.width << " wide in " << snaps.last;
    }
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(ChineseLanguages, ClassicPathCaptions, ::testing::Values('0', '1'), [](const auto& info) {
    return info.param == '0' ? std::string("Simplified") : std::string("Traditional");
});
// The still path: its singer item, the category page's "all singers" element (both standing
// still in this mode), the singer list with singers the demo has no picture for; then the Others
// pop-up's skin key from the second classic skin to the 3-D skin. Nothing the machine prints
// says a file is missing: a singer without a picture is no failure, and the 3-D skin's folder
// holds what the switch reads.
TEST(ClassicDemoFiles, TheSingerListAndTheSwitchToThe3DSkinMissNoFile) {
    ClassicDemo m(1, '0');
    ASSERT_TRUE(m.made);
    ClassicMachine machine(m);
    PeerTool& peer = machine.peer;
    KvodProcess& kvod = machine.kvod;
    ASSERT_TRUE(machine.to_still_path()) << kvod.err().substr(0, 20000);
    Snapshots snaps{kvod, 0, {}};
    // Where a colour stands still in two snapshots running; taps it.
    const auto tap_still = [&](uint32_t colour, const char* name) {
        const Spot s = snaps.at_rest(colour, 150, 230, 1100, 590, name);
        return s.shown && fifo_tap(peer, kvod, s.x, s.y);
    };
    ASSERT_TRUE(tap_still(skin::item_colour(1), "classic_files_main.png"));
    ASSERT_TRUE(peer_wait_until([&] { return kvod.out().find("[Vexo_VGA_Init_Singer]") != std::string::npos; }, 20000));
    ASSERT_TRUE(tap_still(skin::element_colour(1, 7), "classic_files_singer_categories.png"));
    ASSERT_TRUE(peer_wait_until([&] { return kvod.out().find("[Vexo_VGA_Init_Singer1]") != std::string::npos; }, 20000));
    ASSERT_FALSE(snaps.take().empty());  // the main loop's next pass: the list is drawn
    const skin::Box more = skin::common_button(6);
    ASSERT_TRUE(again_until([&] { fifo_tap(peer, kvod, (more.l + more.r) / 2, (more.t + more.b) / 2); },
                            [&] { return kvod.err().find("Others pop-up level 1") != std::string::npos; }, 5000, 60000));
    ASSERT_TRUE(fifo_tap(peer, kvod, (240 + 350) / 2, 475));  // the service icon
    ASSERT_TRUE(kvod.wait_for_log("Others pop-up level 2", 10000));
    ASSERT_TRUE(fifo_tap(peer, kvod, (708 + 816) / 2, 475));  // the skin key
    ASSERT_TRUE(kvod.wait_for_log("render_mode=10", 60000)) << "the 3-D skin did not start";
    EXPECT_EQ(missing_file_lines(kvod.out() + kvod.err()), std::vector<std::string>{});
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace
