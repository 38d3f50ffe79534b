// The operator switches the UI language from the TV setup on a copy of the demo root, as a new
// user gets it: English, traditional Chinese, then simplified Chinese again, on the 3-D skin that
// a new machine starts and on the classic skin. After each switch the TV's setup page draws its
// title in the language (the traditional title in other glyphs than the simplified one: its
// simplified characters in their traditional forms), and once the setup is left the touch
// screen's main page is drawn again from the language's pictures, and the 3-D skin's service
// panel names its functions in the language; no picture, pack or font cell the machine reads is
// missing.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/test_pictures.h"
#include "system/main_page_seen.h"
#include "system/peer_tool.h"
#include "system/skin_captions.h"
#include "system/remote_press.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "tools/skin_layout.h"

namespace fs = std::filesystem;

namespace {
bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}
// The basic settings' first sub-page (its counter "1/5" in blue) with the red title starting at
// x: the English title is longer and starts further left (174) than the Chinese ones (186); a
// font without the title's characters leaves the title blank.
bool basic_page_titled_at(const TvPicture& page, int x) {
    return is_panel(page.at(85, 400)) && page.has(580, 95, 640, 130, is_blue) && page.has(x, 85, x + 10, 133, is_red) &&
           (x == 174 || !page.has(174, 85, 184, 133, is_red));
}

// How many pixels of the setup page's title band differ between two TV pictures.
int title_pixels_apart(const TvPicture& a, const TvPicture& b) {
    int apart = 0;
    for (int y = 85; y < 133; y++)
        for (int x = 186; x < 560; x++) apart += a.at(x, y) != b.at(x, y);
    return apart;
}

// The service panel of the 3-D skin, opened from the bar, with its first icon captioned as the
// skin generator draws it (tools/skin3d_service.cpp): the icon at (332, 224), its caption box
// (6, 4, 105, 99) inside it, 22 pixels high.
constexpr int kServiceX = 767, kServiceY = 683, kPanelCloseX = 958, kPanelCloseY = 186;
bool favourites_icon_says(const std::string& png, const char* text) { return caption_shown(png, 338, 228, 105, 99, 22, text); }

// The classic bar's label under its ordered-songs button (row 5 of the labels, 53 x 32 at
// (663, 681)), which names the button in the language of the pictures shown.
std::vector<uint32_t> classic_queue_label(const std::string& png) {
    const std::vector<uint32_t> px = snapshot_pixels(png);
    std::vector<uint32_t> out;
    for (int y = 681; y < 713 && !px.empty(); y++)
        out.insert(out.end(), px.begin() + y * 1280 + 663, px.begin() + y * 1280 + 716);
    return out;
}

struct Language {
    const char* name;
    char code;         // of the setup record
    int title_x;       // where the setup page's title starts
    const char* dir;   // the folder of the language's pictures
    const char* favourites;  // the service panel's first icon
};
// The language row's order: simplified, English, traditional, simplified.
const Language kLanguages[] = {{"english", '2', 174, "/english/", "Favorites"},
                               {"traditional", '1', 186, "/cht/", "我的最愛"},
                               {"simplified", '0', 186, nullptr, "我的最爱"}};

// The setup key (it waits while the 3-D skin's main page turns an icon), again until the first
// digit of the password comes to the open password page; then the rest.
bool open_setup_page(PeerTool& peer, KvodProcess& kvod) {
    for (int tries = 0; tries < 30; tries++) {
        if (!press(peer, kvod, "setup", 71)) return false;
        const size_t from = kvod.err().size();
        if (!press(peer, kvod, "5", '5')) return false;
        if (kvod.err().find("g_SetupFlag = 0x1, TVMenu = 0, IR_KEY = 0x35", from) != std::string::npos)
            return press_names(peer, kvod, "9 2 0 1 8 ok");
    }
    return false;
}

// A picture of the run kept with the tests' other pictures.
void keep(const std::string& png, const std::string& name) {
    std::error_code ec;
    fs::copy_file(png, test_picture_path(name), fs::copy_options::overwrite_existing, ec);
}

// A finger on the touch screen through kvod-peer's FIFO, held as a finger is (tap() of the
// touch panel's tests).
void fifo_tap(PeerTool& peer, int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    peer.say("press " + at);
    usleep(300000);
    peer.say("release " + at);
}

void switch_languages(bool classic) {
    DemoRootCopy demo(classic);
    ASSERT_TRUE(demo.copied);
    const std::string& root = demo.root;
    {
        PeerTool peer(root);
        KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
        TvShots tv(kvod);
        Snapshots touch{kvod, 0, {}};
        const auto main_page = classic ? items_drawn : carousel_drawn;
        ASSERT_TRUE(peer.ready());
        ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find(kTvIdle) != std::string::npos; }, 90000)) << kvod.err();
        const std::string skin = classic ? "classic" : "3d";
        ASSERT_TRUE(touch.until([](int) {}, main_page, ("language-" + skin + "-simplified-touch-start.png").c_str()));
        // The 3-D main page's carousel turns its icons without end, and the setup key waits for
        // it: the operator opens a list page first (the carousel's middle icon), which shows in
        // two pictures in a row (not a frame of a page turning).
        // The carousel's middle icon tapped until the main page takes it: a tap once it has (the
        // page still turning in) would land on the page's first tile and order its song, and the
        // setup key is refused while songs are ordered.
        const auto list_page = [&] {
            int without = 0;
            const size_t from = kvod.err().size();
            const auto taken = [&] { return kvod.err().find("(vga_3th_proc_main): index = 3 ", from) != std::string::npos; };
            return touch.until([&](int k) { if (k % 4 == 0 && carousel_drawn(touch.last) && !taken()) fifo_tap(peer, 640, 330); },
                               [&](const std::string& png) { return (without = carousel_drawn(png) ? 0 : without + 1) >= 2; },
                               "language-3d-list-page.png");
        };
        std::vector<TvPicture> titles;  // the setup page of each language so far
        std::vector<uint32_t> label_before = classic_queue_label(touch.last);
        for (const Language& l : kLanguages) {
            SCOPED_TRACE(l.name);
            if (!classic) {
                ASSERT_TRUE(list_page());
            }
            ASSERT_TRUE(open_setup_page(peer, kvod)) << kvod.err();
            // The basic settings (item 4), the language row's next value.
            ASSERT_TRUE(press_names(peer, kvod, "down down down ok right"));
            // A loaded host takes seconds to draw the page in another language.
            // The page drawn anew in the language: its title stands where the language puts it,
            // in other glyphs than the language before (the traditional title is not the
            // simplified one, nor the simplified the traditional one).
            std::string page;
            const bool titled = peer_wait_until(
                [&] {
                    page = tv.take();
                    const TvPicture p(page);
                    return basic_page_titled_at(p, l.title_x) && (titles.empty() || title_pixels_apart(p, titles.back()) > 200);
                },
                60000);
            keep(page, "language-" + skin + "-" + l.name + "-tv.png");
            ASSERT_TRUE(titled) << "the setup page's title in " << l.name << "\n" << kvod.err();
            titles.emplace_back(page);
            // Back writes the settings, back again leaves the setup: the touch screen is made anew.
            const size_t from = kvod.err().size();
            ASSERT_TRUE(press_names(peer, kvod, "back back"));
            const std::string left = "g_SetupData.Language = " + std::to_string((int)l.code) + ",";
            ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find(left, from) != std::string::npos; }, 30000));
            // The 3-D skin comes back over the full-screen video: a tap on it (where the main page
            // has nothing) shows the main page.
            const auto tap_video = [&](int k) { if (!classic && k % 4 == 3) fifo_tap(peer, 1100, 530); };
            const std::string name = "language-" + skin + "-" + l.name + "-touch.png";
            // The classic main page drawn anew from the language's pictures, not the page of the
            // language before, which stays on the screen for a while: its bar labels differ.
            const auto drawn_anew = [&](const std::string& png) {
                return main_page(png) && (!classic || classic_queue_label(png) != label_before);
            };
            if (!touch.until(tap_video, drawn_anew, name.c_str())) {
                ADD_FAILURE() << "the main page after the switch";
                keep(touch.last, name);
            }
            label_before = classic_queue_label(touch.last);
            if (!classic) {
                // The service panel in the language, then closed: the main page again.
                const std::string panel = "language-3d-" + std::string(l.name) + "-service.png";
                const auto says = [&](const std::string& png) { return favourites_icon_says(png, l.favourites); };
                if (!touch.until([&](int k) { if (k % 8 == 0) fifo_tap(peer, kServiceX, kServiceY); }, says, panel.c_str())) {
                    ADD_FAILURE() << "the service panel says " << l.favourites;
                    keep(touch.last, panel);
                }
                // The close button again only while the panel still shows (below it lies the
                // main page's carousel).
                const auto close = [&](int k) {
                    if (k % 8 == 0 && favourites_icon_says(touch.last, l.favourites)) fifo_tap(peer, kPanelCloseX, kPanelCloseY);
                };
                const auto closed = [&](const std::string& png) { return main_page(png) && !favourites_icon_says(png, l.favourites); };
                ASSERT_TRUE(touch.until(close, closed, "language-3d-service-closed.png"));
            }
        }
        kvod.signal(SIGTERM);
        EXPECT_EQ(kvod.wait(), 0) << kvod.err().substr(kvod.err().size() > 8000 ? kvod.err().size() - 8000 : 0);
        // Standard output (the classic pictures' readers name each file) reaches its file at the
        // end; the 3-D skin's readers name only the files they miss.
        const std::string said = kvod.out() + kvod.err();
        EXPECT_EQ(missing_file_lines(said), std::vector<std::string>{});
        for (const Language& l : kLanguages) {
            if (classic && l.dir != nullptr) {
                EXPECT_NE(said.find(std::string("/img1") + l.dir), std::string::npos) << "the pictures of " << l.name;
            }
        }
    }
}
}  // namespace

TEST(UiLanguages, EachLanguageOfTheTvSetupDrawsBothScreensOfTheThreeDSkin) { switch_languages(false); }

TEST(UiLanguages, EachLanguageOfTheTvSetupDrawsBothScreensOfTheClassicSkin) { switch_languages(true); }
