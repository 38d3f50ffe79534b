// The whole machine on the generated classic skin: what the touch screen shows after start-up.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_mouse.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/skin_captions.h"
#include "system/touch_peer.h"
#include "tools/skin_labels.h"
#include "tools/skin_layout.h"

namespace fs = std::filesystem;

namespace {
// What the main page draws over its background, left out of the comparisons: the video window
// (whatever the TV shows), the carousel's frame over its base picture, the sparkles coming and
// going in their two areas, and the common bar's buttons with their state pictures.
bool drawn_by_page(int x, int y) {
    auto in = [&](skin::Rect r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
    const bool sparkles = (x < 260 && y < 500) || (x >= 1000 && x < 1247 && y >= 130 && y < 500);
    return in(skin::main_video_window(1)) || in(skin::kCarousel) || in(skin::Rect{348, 327, 606, 225}) || sparkles ||
           y >= skin::kCommonTop - 8;
}

// The pixels of a touch-screen picture that differ from the skin's main-page background lie
// in the 32x32 cursor square at (x, y), and some do.
::testing::AssertionResult cursor_alone_at(const std::string& png, int x, int y) {
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    if (plat_png_read(png.c_str(), &w, &h, &shown) != 0 || w * h != 1280 * 720)
        return ::testing::AssertionFailure() << "no picture " << png;
    const std::string background = read_host_file(std::string(KVOD_TEST_SKIN) + "/img1/one.pcx");
    auto drawn = reinterpret_cast<const uint32_t*>(background.data());
    int inside = 0, outside = 0, ox = -1, oy = -1;
    for (int py = 0; py < 720; py++)
        for (int px = 0; px < 1280; px++) {
            const size_t i = (size_t)py * 1280 + px;
            if ((shown[i] & 0xFFFFFF) == (drawn[i] & 0xFFFFFF)) continue;
            if (px >= x && px < x + 32 && py >= y && py < y + 32) {
                inside++;
            } else if (!drawn_by_page(px, py)) {
                outside++;
                ox = px, oy = py;
            }
        }
    if (inside > 50 && outside == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inside << " changed pixels under the cursor, " << outside
                                         << " elsewhere (last at " << ox << "," << oy << ")";
}

// Takes snapshots until the still path's five item discs stand where they stood in the picture
// before (the middle of each disc's colour, which its turning shade moves by a few pixels); keeps
// that one as name. discs: where each stands.
bool still_path_shown(Snapshots& snaps, const char* name, std::vector<Spot>& discs) {
    discs.clear();
    return snaps.until([](int) {},
                       [&](const std::string& png) {
                           std::vector<Spot> now;
                           for (int k = 0; k < 5; k++)
                               now.push_back(colour_spot(png, skin::item_colour(k), 340, 230, 980, 540));
                           bool still = discs.size() == now.size();
                           for (size_t k = 0; k < now.size() && still; k++)
                               still = now[k].shown && std::abs(now[k].x - discs[k].x) <= 4 &&
                                       std::abs(now[k].y - discs[k].y) <= 4;
                           discs = now;
                           return still;
                       },
                       name);
}

TEST(TouchSkin, AfterStartUpTheTouchScreenShowsTheMainPageBackgroundWithTheCursor) {
    std::string root = root_with_classic_skins();
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000));
    kvod.signal(SIGUSR1);
    std::string png = kvod.scratch() + "/snaps/touch-0001.png";
    ASSERT_TRUE(wait_for_file(png, 10000));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_NE(kvod.out().find("Read the Coordinate.txt ok"), std::string::npos);

    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    ASSERT_EQ(plat_png_read(png.c_str(), &w, &h, &shown), 0);
    ASSERT_EQ(w * h, 1280 * 720);
    std::string background = read_host_file(std::string(KVOD_TEST_SKIN) + "/img1/one.pcx");
    ASSERT_EQ(background.size(), 1280u * 720u * 4u);
    auto drawn = reinterpret_cast<const uint32_t*>(background.data());
    int differ = 0, cursor = 0;
    for (int y = 0; y < 720; y++)
        for (int x = 0; x < 1280; x++) {
            bool same = (shown[(size_t)y * 1280 + x] & 0xFFFFFF) == (drawn[(size_t)y * 1280 + x] & 0xFFFFFF);
            const bool under_cursor = x >= 623 && x < 655 && y >= 343 && y < 375;
            if (!same && !under_cursor && !drawn_by_page(x, y)) differ++;
            if (!same && under_cursor) cursor++;
        }
    EXPECT_EQ(differ, 0) << "outside the cursor the screen is the background";
    EXPECT_GT(cursor, 50) << "the cursor is drawn at its start point";
    fs::remove_all(root);
}

// The main page's path standing still: none of its five items covers another's caption, the
// mode button says what it does and no empty box stands in the top-left corner.
TEST(TouchSkin, TheStillPathShowsEveryCaptionAndTheModeButtonSaysWhatItDoes) {
    const std::string root = root_with_classic_skins();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000));
    // The mode button twice: the moving path, then the still path; then a touch away from the
    // button, which leaves the cursor off its caption.
    for (int i = 0; i < 2; i++) ASSERT_TRUE(finger_tap(panel, kvod, 1220, 45));
    ASSERT_TRUE(finger_tap(panel, kvod, 1100, 160));
    Snapshots snaps{kvod};
    std::vector<Spot> before;
    ASSERT_TRUE(still_path_shown(snaps, "classic_still_path.png", before));
    const std::string png = snaps.last;
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_EQ(plat_png_read(png.c_str(), &w, &h, &px), 0);
    for (int k = 0; k < 5; k++) {
        // Item k's caption plate below its disc; no other item's colour shows on it.
        const Spot& s = before[k];
        for (int y = s.y + 54; y < s.y + 86; y++)
            for (int x = s.x - 62; x < s.x + 42; x++)
                for (int j = 0; j < 5; j++)
                    if (j != k && px[(size_t)y * 1280 + x] == skin::item_colour(j))
                        FAIL() << "item " << j << " covers the caption of item " << k << " at " << x << "," << y;
    }
    EXPECT_TRUE(caption_shown(png, 1174, 3, 92, 84, 28, skin::kMainModeButton[0]));
    EXPECT_EQ(shown_at(png, 118, 28), shown_at(png, 300, 28));  // the corner is the plain background
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}

// The skin byte of the machine's settings record ("setup<SN>.dat", 20 bytes) set to skin; false
// without one.
bool store_skin(const std::string& root, unsigned char skin) {
    for (const auto& e : fs::directory_iterator(root + "/mnt/vod_tolm")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("setup", 0) != 0 || name == "setup.dat" || e.path().extension() != ".dat" ||
            fs::file_size(e.path()) != 20)
            continue;
        std::string record = read_host_file(e.path().string());
        record[7] = (char)skin;
        FILE* f = fopen(e.path().c_str(), "wb");
        if (f == nullptr) return false;
        const bool written = fwrite(record.data(), 1, record.size(), f) == record.size();
        return fclose(f) == 0 && written;
    }
    return false;
}

// The second classic skin's main page with its path standing still: below the middle of the
// carousel's base picture (606 x 225 at (348, 327)), away from the items and their captions,
// the screen is the skin's own background; no part of the base stands there as a lighter shape.
TEST(TouchSkin, TheSecondSkinsStillPathHasNoShapeBehindItsItems) {
    const std::string root = root_with_classic_skins();
    // The panel gives the machine its serial number, which names its settings record.
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    {
        KvodProcess first({"--root", root});
        ASSERT_TRUE(first.wait_for_log("enter main loop", 20000));
        first.signal(SIGTERM);
        ASSERT_EQ(first.wait(), 0);
    }
    ASSERT_TRUE(store_skin(root, 1));
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000));
    for (int i = 0; i < 2; i++) ASSERT_TRUE(finger_tap(panel, kvod, 1220, 45));
    ASSERT_TRUE(finger_tap(panel, kvod, 1100, 160));
    const std::string page = read_host_file(std::string(KVOD_TEST_SKIN) + "/img2/one.pcx");
    ASSERT_EQ(page.size(), 1280u * 720u * 4u);
    const auto* background = reinterpret_cast<const uint32_t*>(page.data());
    Snapshots snaps{kvod};
    std::vector<Spot> before;
    ASSERT_TRUE(still_path_shown(snaps, "classic_second_skin_still_path.png", before));
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_EQ(plat_png_read(snaps.last.c_str(), &w, &h, &px), 0);
    int differ = 0, fx = -1, fy = -1;
    for (int y = 327 + 113; y < 327 + 225; y++)
        for (int x = 348; x < 348 + 606; x++) {
            bool near_item = false;
            for (const Spot& s : before) near_item = near_item || (std::abs(x - s.x) < 95 && y > s.y - 70 && y < s.y + 110);
            const size_t i = (size_t)y * 1280 + x;
            if (near_item || (px[i] & 0xFFFFFF) == (background[i] & 0xFFFFFF)) continue;
            differ++;
            fx = x, fy = y;
        }
    EXPECT_EQ(differ, 0) << "last at " << fx << "," << fy << " in " << snaps.last;
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}

// Touches of the serial panel and packets of the USB mouse, sent by the peers that kvod-peer
// plays, move the cursor on the touch screen.
TEST(TouchSkin, TouchesAndMouseMovesMoveTheCursor) {
    std::string root = root_with_classic_skins();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    PeerMouse mouse(root);
    ASSERT_EQ(mouse.plug(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000));
    // The newest touch-screen picture after one more SIGUSR1 (signals sent close together may
    // give one picture), or "" when none comes.
    const std::string snaps = kvod.scratch() + "/snaps";
    auto picture = [&]() -> std::string {
        auto newest = [&] {
            std::string last;
            std::error_code ec;
            if (fs::exists(snaps, ec))
                for (const auto& e : fs::directory_iterator(snaps, ec)) {
                    const std::string name = e.path().filename().string();
                    if (name.rfind("touch-", 0) == 0 && name > last) last = name;
                }
            return last;
        };
        const std::string before = newest();
        kvod.signal(SIGUSR1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            const std::string now = newest();
            if (now != before) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the writer finish
                return snaps + "/" + now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    };
    // Takes pictures until the cursor stands alone at (x, y), for up to 30 s; the last picture
    // decides.
    auto cursor_reaches = [&](int x, int y) {
        ::testing::AssertionResult last = ::testing::AssertionFailure() << "no picture";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!last && std::chrono::steady_clock::now() < until) {
            const std::string png = picture();
            if (!png.empty()) last = cursor_alone_at(png, x, y);
        }
        return last;
    };
    ASSERT_TRUE(cursor_reaches(623, 343)) << "the cursor starts in the middle";
    EXPECT_TRUE(finger_tap(panel, kvod, 200, 150));
    EXPECT_TRUE(cursor_reaches(200, 150));
    ASSERT_TRUE(kvod.wait_for_log("now read the usbmouse data", 20000));
    // The mouse peer takes the machine's connection on its own thread: the wheel-mode bytes
    // show that it has.
    ASSERT_TRUE(mouse.wait_for_received(6, 10000));
    ASSERT_EQ(mouse.move(0x08, 40, 0, 0), 0);
    EXPECT_TRUE(cursor_reaches(240, 150));
    ASSERT_EQ(mouse.move(0x28, 0, -30, 0), 0);  // the mouse moved towards the user: down
    EXPECT_TRUE(cursor_reaches(240, 180));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
