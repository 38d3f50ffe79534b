// The whole machine on the classic skin with the song video filling the touch screen (a tap on
// the main page's video window): a remote key's banner shows on the TV and stays off the touch
// screen.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "support/test_pictures.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"

namespace fs = std::filesystem;

namespace {
TEST(FullScreenVideo, ATvBannerStaysOffTheTouchScreen) {
    const std::string root = root_with_classic_skins();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err().substr(0, 20000);
    // The first skin's video window is (425, 7, 400, 225); a press while the main page still
    // turns in is not the window's, so it taps until the window fills the screen.
    bool full = false;
    for (int n = 0; n < 10 && !full; n++) {
        tap(panel, 625, 120);
        full = kvod.wait_for_log("===set pip", 3000);
    }
    ASSERT_TRUE(full) << kvod.err().substr(0, 20000);

    // Pitch up: the green banner at (470, 110, 138, 38) of the TV, which would land scaled at
    // (835, 165, 246, 57) of the touch screen.
    ASSERT_EQ(panel.send_remote_key(67), 0);
    TvShots tv(kvod);
    // The touch-screen picture taken with the first TV picture that shows it.
    const TvShots::Shown shot = tv.first([](const TvPicture& page) { return is_green(page.at(480, 130)); });
    ASSERT_TRUE(shot.seen) << "the banner shows on the TV";
    const size_t name = shot.png.rfind("tv-");
    const std::string touch = shot.png.substr(0, name) + "touch-" + shot.png.substr(name + 3);
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(peer_wait_until([&] { return plat_png_read(touch.c_str(), &w, &h, &px) == 0 && w == 1280; }, 10000));
    std::error_code ec;
    fs::copy_file(touch, test_picture_path("machine_full_screen_video_tv_banner.png"),
                  fs::copy_options::overwrite_existing, ec);
    int green = 0;
    for (int y = 165; y < 222; y++)
        for (int x = 835; x < 1081; x++) green += is_green(px[(size_t)y * 1280 + x]);
    EXPECT_EQ(green, 0);

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
