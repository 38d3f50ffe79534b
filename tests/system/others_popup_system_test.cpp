// The whole machine on the generated classic skin: a guest opens the Others pop-up from the
// common bar, chooses the lighting and its "Effect" mode; the key box gets the light command
// and the TV shows the green banner for five seconds. On a root whose 3-D skin folder holds no
// pictures the machine starts the classic skin and its skin key goes round the classic skins.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "tools/skin_layout.h"

namespace fs = std::filesystem;

namespace {
// Opens the Others pop-up from the common bar; a press while the main page still turns in is
// not the bar's, so it taps until the pop-up says it opened.
bool open_others(PeerPanel& panel, KvodProcess& kvod) {
    const skin::Box more = skin::common_button(6);
    const size_t before = kvod.err().size();
    for (int n = 0; n < 10; n++) {
        tap(panel, (more.l + more.r) / 2, (more.t + more.b) / 2);
        for (int waited = 0; waited < 5000; waited += 50) {
            if (kvod.err().find("Others pop-up level 1", before) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return false;
}

TEST(OthersPopupMachine, LightingEffectReachesTheKeyBoxAndTheTvBannerStaysFiveSeconds) {
    const std::string root = root_with_classic_skins();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000));
    auto logged = [&](const std::string& text) { return kvod.wait_for_log(text, 5000); };
    ASSERT_TRUE(open_others(panel, kvod)) << kvod.err().substr(0, 20000);
    tap(panel, (716 + 816) / 2, 475);  // the first level's lighting icon
    ASSERT_TRUE(logged("Others pop-up level 6"));
    panel.clear_received();
    tap(panel, (258 + 370) / 2, 475);  // "Effect", light mode 1
    EXPECT_TRUE(peer_wait_until([&] { return holds(panel.received(PeerPanel::KeyBox), {0xD8, 0x00}); }, 10000));
    const auto lit = std::chrono::steady_clock::now();  // the banner follows the bytes at once

    TvShots tv(kvod);
    const bool shown = tv.shows([](const TvPicture& p) { return is_green(p.at(480, 140)); });
    EXPECT_TRUE(shown) << "the banner shows";
    if (getenv("KVOD_PICTURE_DIR") != nullptr) {
        const std::string png = tv.take();
        fs::copy_file(png, std::string(getenv("KVOD_PICTURE_DIR")) + "/machine-others-light-banner.png",
                      fs::copy_options::overwrite_existing);
    }
    std::this_thread::sleep_until(lit + std::chrono::milliseconds(3500));
    EXPECT_TRUE(is_green(TvPicture(tv.take()).at(480, 140))) << "still there after 3.5 s";
    std::this_thread::sleep_until(lit + std::chrono::milliseconds(6500));
    EXPECT_FALSE(is_green(TvPicture(tv.take()).at(480, 140))) << "gone after 6.5 s";
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace

namespace {
// The skin byte of the settings record the machine keeps ("setup<SN>.dat"); -1 without one.
int stored_skin(const std::string& root) {
    for (const auto& e : fs::directory_iterator(root + "/mnt/vod_tolm")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("setup", 0) != 0 || e.path().extension() != ".dat") continue;
        const std::string record = read_host_file(e.path().string());
        return record.size() == 20 ? (unsigned char)record[7] : -1;
    }
    return -1;
}

// The classic skins, and the 3-D skin's folder without its pictures.
std::string root_without_3d_pictures() {
    const std::string root = root_with_classic_skins();
    fs::create_directories(root + "/mnt/vod_tolm/vexo/img3");
    return root;
}

// Others pop-up, its service icon, then its skin key: true once the settings hold skin `to`.
bool change_skin(PeerPanel& panel, KvodProcess& kvod, const std::string& root, int to) {
    if (!open_others(panel, kvod)) return false;
    tap(panel, (240 + 350) / 2, 475);  // the first level's service icon
    if (!kvod.wait_for_log("Others pop-up level 2", 5000)) return false;
    tap(panel, (708 + 816) / 2, 475);  // its skin key
    return peer_wait_until([&] { return stored_skin(root) == to; }, 10000);
}

// The 3-D skin's folder is there without its pictures: a new machine, which would take the 3-D
// skin, starts the classic one. The skin key goes to the second classic skin, then passes the
// 3-D skin over back to the first; the machine runs on and shuts down cleanly.
TEST(OthersPopupMachine, TheSkinKeyGoesRoundTheClassicSkinsWithoutThe3DSkin) {
    const std::string root = root_without_3d_pictures();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err().substr(0, 20000);
    EXPECT_TRUE(kvod.wait_for_log("skin 2 cannot be shown: the classic skin starts", 1000));
    for (int to : {1, 0}) EXPECT_TRUE(change_skin(panel, kvod, root, to)) << to << ": " << stored_skin(root);
    EXPECT_TRUE(kvod.wait_for_log("skin 2 passed over", 1000));
    EXPECT_EQ(kvod.err().find("switch to 3th vga"), std::string::npos);
    // Still running: pictures of both screens on request show the first skin's main page once
    // it has turned in.
    const std::string page = read_host_file(std::string(KVOD_TEST_SKIN) + "/img1/one.pcx");
    ASSERT_EQ(page.size(), 1280u * 720u * 4u);
    uint32_t background = 0;
    memcpy(&background, page.data() + (300 * 1280 + 20) * 4, 4);
    std::string touch;
    bool first_skin = false;
    for (int n = 1; n <= 40 && !first_skin; n++) {
        kvod.signal(SIGUSR1);
        touch = kvod.scratch() + "/snaps/touch-" + std::string(n < 10 ? "000" : "00") + std::to_string(n) + ".png";
        ASSERT_TRUE(peer_wait_until([&] { return shown_at(touch, 20, 300) != 0; }, 10000));
        first_skin = shown_at(touch, 20, 300) == background;
    }
    EXPECT_TRUE(first_skin);
    std::error_code ec;
    fs::copy_file(touch, test_picture_path("machine_skin_round_first_skin.png"), fs::copy_options::overwrite_existing,
                  ec);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
    fs::remove_all(root);
}
}  // namespace

namespace {
// The byte of the basic settings ("basicsetting<SN>.dat") the main page's mode is kept in; -1
// without the file.
int stored_mode(const std::string& root) {
    for (const auto& e : fs::directory_iterator(root + "/mnt/vod_tolm")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("basicsetting", 0) != 0) continue;
        const std::string record = read_host_file(e.path().string());
        return record.size() == 26 ? (unsigned char)record[17] : -1;
    }
    return -1;
}

// The main page's five items show in a snapshot, and no disc covers an item's caption (the
// middle row of the caption under each disc holds no item's colour).
bool items_shown_apart(const std::string& png) {
    for (int k = 0; k < 5; k++) {
        const Spot item = colour_spot(png, skin::item_colour(k), 340, 230, 980, 540);
        if (!item.shown) return false;
        for (int x = item.x - 70; x <= item.x + 50; x += 4)
            for (int j = 0; j < 5; j++)
                if (shown_at(png, x, item.y + 70) == skin::item_colour(j)) return false;
    }
    return true;
}

// The mode button twice: the still path. The main page each change of skin opens (to the
// second classic skin and back) shows the five items, and so does the next start of the machine,
// with each item's caption in view.
TEST(OthersPopupMachine, TheStillPathShowsItsItemsAfterEachChangeOfSkinAndAtTheNextStart) {
    const std::string root = root_without_3d_pictures();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    {
        KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
        ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err().substr(0, 20000);
        for (int mode : {1, 2}) {
            ASSERT_TRUE(finger_tap(panel, kvod, 1220, 45)) << mode;
            ASSERT_TRUE(peer_wait_until([&] { return stored_mode(root) == mode; }, 10000)) << stored_mode(root);
        }
        Snapshots snaps{kvod, 0, {}};
        const auto items_shown = [](const std::string& png) {
            for (int k = 0; k < 5; k++)
                if (!colour_spot(png, skin::item_colour(k), 340, 230, 980, 540).shown) return false;
            return true;
        };
        ASSERT_TRUE(snaps.until([](int) {}, items_shown, "machine_still_path.png"));
        for (int to : {1, 0}) {
            SCOPED_TRACE(to);
            ASSERT_TRUE(change_skin(panel, kvod, root, to)) << stored_skin(root);
            EXPECT_TRUE(snaps.until([](int) {}, items_shown,
                                    to == 1 ? "machine_still_path_second_skin.png" : "machine_still_path_skin_back.png"));
        }
        kvod.signal(SIGTERM);
        EXPECT_EQ(kvod.wait(), 0);
    }
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err().substr(0, 20000);
    Snapshots snaps{kvod, 0, {}};
    EXPECT_TRUE(snaps.until([](int) {}, items_shown_apart, "machine_still_path_next_start.png"));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
