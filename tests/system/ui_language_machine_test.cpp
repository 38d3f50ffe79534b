// The operator switches the UI language from the TV setup on a copy of the demo root, as a new
// user gets it: English, traditional Chinese, then simplified Chinese again, on the 3-D skin that
// a new machine starts and on the classic skin. After each switch the TV's setup page draws its
// title in the language, and once the setup is left the touch screen's main page is drawn again
// from the language's pictures; no picture, pack or font cell the machine reads is missing.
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

struct Language {
    const char* name;
    char code;         // of the setup record
    int title_x;       // where the setup page's title starts
    const char* dir;   // the folder of the language's pictures
};
// The language row's order: simplified, English, traditional, simplified.
const Language kLanguages[] = {
    {"english", '2', 174, "/english/"}, {"traditional", '1', 186, "/cht/"}, {"simplified", '0', 186, nullptr}};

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
        for (const Language& l : kLanguages) {
            SCOPED_TRACE(l.name);
            if (!classic) {
                ASSERT_TRUE(list_page());
            }
            ASSERT_TRUE(open_setup_page(peer, kvod)) << kvod.err();
            // The basic settings (item 4), the language row's next value.
            ASSERT_TRUE(press_names(peer, kvod, "down down down ok right"));
            // A loaded host takes seconds to draw the page in another language.
            const bool titled = peer_wait_until([&] { return basic_page_titled_at(TvPicture(tv.take()), l.title_x); }, 60000);
            keep(tv.take(), "language-" + skin + "-" + l.name + "-tv.png");
            ASSERT_TRUE(titled) << kvod.err();
            // Back writes the settings, back again leaves the setup: the touch screen is made anew.
            const size_t from = kvod.err().size();
            ASSERT_TRUE(press_names(peer, kvod, "back back"));
            const std::string left = "g_SetupData.Language = " + std::to_string((int)l.code) + ",";
            ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find(left, from) != std::string::npos; }, 30000));
            // The 3-D skin comes back over the full-screen video: a tap on it (where the main page
            // has nothing) shows the main page.
            const auto tap_video = [&](int k) { if (!classic && k % 4 == 3) fifo_tap(peer, 1100, 530); };
            const std::string name = "language-" + skin + "-" + l.name + "-touch.png";
            if (!touch.until(tap_video, main_page, name.c_str())) {
                ADD_FAILURE() << "the main page after the switch";
                keep(touch.last, name);
            }
        }
        kvod.signal(SIGTERM);
        EXPECT_EQ(kvod.wait(), 0);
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
