// The whole machine on the generated 3-D skin: it starts the skin on its main page, follows
// touches on the carousel and the common bar, and shuts down with the picture worker stopped,
// having written nothing outside its root.
#include <algorithm>
#include <chrono>
#include <thread>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "support/test_pictures.h"
#include "playback/vexo_player_tv.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
// Pixels that are not black in a rectangle of a snapshot (-1: no snapshot).
int drawn(const std::string& png, int x0, int y0, int w, int h) {
    int pw = 0, ph = 0;
    std::vector<uint32_t> shown;
    if (plat_png_read(png.c_str(), &pw, &ph, &shown) != 0 || pw * ph != 1280 * 720) return -1;
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) n += (shown[(size_t)y * 1280 + x] & 0xFFFFFF) != 0;
    return n;
}

bool bytes_end_with(const std::vector<uint8_t>& all, const std::vector<uint8_t>& tail) {
    return all.size() >= tail.size() && std::equal(tail.begin(), tail.end(), all.end() - (long)tail.size());
}

class ThreeDSkin : public ::testing::Test {
protected:
    std::string root = root_with_3d_skin();
    PeerPanel panel{root};
    void TearDown() override { fs::remove_all(root); }
    // Snapshot n of the touch screen, kept beside the test's other pictures under name.
    std::string snapshot(KvodProcess& kvod, int n, const char* name) {
        kvod.signal(SIGUSR1);
        char file[32];
        snprintf(file, sizeof file, "/snaps/touch-%04d.png", n);
        const std::string png = kvod.scratch() + file;
        if (!wait_for_file(png, 10000)) return "";
        std::error_code ec;
        fs::copy_file(png, test_picture_path(name), fs::copy_options::overwrite_existing, ec);
        return png;
    }
};

// The main page of the generated skin: the slider sets the volume (the front panel sees it), the
// bar's pause button reaches the player, and a tap on the carousel's middle icon opens its page.
TEST_F(ThreeDSkin, AGuestUsesTheMainPageAndTheCommonBar) {
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("switch to 3th vga", 30000));
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000));
    ASSERT_TRUE(kvod.wait_for_log("render_mode=10", 30000));
    // The carousel turns in; at rest its seven icons fill most of the frame (on a loaded host the
    // turn can take many snapshots: they are taken until it rests or a minute has passed).
    std::string rest;
    int n = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int carousel = 0; carousel < 200000 && std::chrono::steady_clock::now() < until; n++) {
        rest = snapshot(kvod, n + 1, "three_d_main_page.png");
        ASSERT_FALSE(rest.empty());
        carousel = drawn(rest, 17, 175, 1246, 321);
    }
    EXPECT_GT(drawn(rest, 17, 175, 1246, 321), 200000);
    EXPECT_GT(drawn(rest, 0, 652, 1280, 62), 10000);     // the common bar's buttons
    EXPECT_GT(drawn(rest, 160, 505, 180, 48), 5000);     // the first category tab

    // The volume bar at (1070, 662, 200, 40): x 1090 is (1090 - 1070) * 100 / 192 = 10 %.
    // (The page drops a tap that comes while it draws its idle icon exchange, which a loaded
    // host can stretch over seconds: the guest taps again until the tap does something.)
    panel.clear_received();
    const std::vector<uint8_t> ten = {0x81, (uint8_t)BBEVolumeTable[2]};
    EXPECT_TRUE(again_until([&] { tap(panel, 1090, 682); },
                            [&] { return bytes_end_with(panel.received(PeerPanel::FrontPanel), ten); }))
        << testing::PrintToString(panel.received(PeerPanel::FrontPanel));

    // Button 1 of the bar (x 76, y 652, 62 x 62) posts the remote's pause key (0x59), which the
    // key dispatcher takes.
    const auto logged = [&](const char* text) { return kvod.err().find(text) != std::string::npos; };
    EXPECT_TRUE(again_until([&] { tap(panel, 107, 683); }, [&] { return logged("IR_KEY = 0x59"); }));
    snapshot(kvod, n + 1, "three_d_main_page_later.png");

    // The middle icon of the carousel opens the singer page.
    EXPECT_TRUE(again_until([&] { tap(panel, 640, 320); }, [&] { return logged("index = 3 ==="); }));

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const std::string log = kvod.err();
    EXPECT_NE(log.find("PIP OFF"), std::string::npos);
    EXPECT_EQ(log.find("the picture worker did not stop"), std::string::npos);
    // The skin's renderer compiled its shaders, and wrote nothing outside the root: its own
    // home, cache folder and temporary directory stay empty.
    EXPECT_EQ(kvod.written_outside(), std::vector<std::string>{});
}
}  // namespace
