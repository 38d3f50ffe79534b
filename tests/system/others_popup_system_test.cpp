// The whole machine on the generated classic skin: a guest opens the Others pop-up from the
// common bar, chooses the lighting and its "Effect" mode; the key box gets the light command
// and the TV shows the green banner for five seconds.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "tools/skin_layout.h"

namespace fs = std::filesystem;

namespace {
bool is_green(uint32_t p) { return tv_channel(p, 8) > 0xE0 && tv_channel(p, 16) < 0x30 && tv_channel(p, 0) < 0x30; }

TEST(OthersPopupMachine, LightingEffectReachesTheKeyBoxAndTheTvBannerStaysFiveSeconds) {
    char tmpl[] = "/tmp/kvod-others-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    for (const char* part : {"img1", "img2", "data/mouse", "data/mouse1"})
        place_build_tree(std::string(KVOD_TEST_SKIN) + "/" + part, root + "/mnt/vod_tolm/vexo/" + part);
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000));
    auto logged = [&](const std::string& text) { return kvod.wait_for_log(text, 5000); };
    const skin::Box more = skin::common_button(6);
    // A press while the main page still turns in is not the bar's: tap until the pop-up opens.
    bool open = false;
    for (int n = 0; n < 10 && !open; n++) {
        tap(panel, (more.l + more.r) / 2, (more.t + more.b) / 2);
        open = logged("Others pop-up level 1");
    }
    ASSERT_TRUE(open) << kvod.err().substr(0, 20000);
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
