// The whole machine on the generated 3-D skin: it starts the skin, runs its frame dispatcher
// with touches, and shuts down with the picture worker stopped.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

namespace {
// A root whose "vexo" holds every generated skin: with a third skin directory a new machine
// chooses the 3-D skin.
std::string root_with_3d_skin() {
    char tmpl[] = "/tmp/kvod-3d-XXXXXX";
    std::string root = mkdtemp(tmpl);
    place_build_tree(KVOD_TEST_SKIN, root + "/mnt/vod_tolm/vexo");
    return root;
}

// Pixels that are not black in the 32 x 32 square at (x, y), and elsewhere above the common bar
// (the bar draws its volume and status pictures from row 550 down).
constexpr int kBarTop = 550;

void count_drawn(const std::string& png, int x, int y, int* inside, int* outside) {
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    *inside = *outside = -1;
    if (plat_png_read(png.c_str(), &w, &h, &shown) != 0 || w * h != 1280 * 720) return;
    *inside = *outside = 0;
    for (int py = 0; py < 720; py++)
        for (int px = 0; px < 1280; px++) {
            if ((shown[(size_t)py * 1280 + px] & 0xFFFFFF) == 0 || py >= kBarTop) continue;
            const bool in = px >= x && px < x + 32 && py >= y && py < y + 32;
            (in ? *inside : *outside) += 1;
        }
}

TEST(ThreeDSkin, StartsTheSkinFollowsTouchesAndStopsItsPictureWorker) {
    const std::string root = root_with_3d_skin();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("switch to 3th vga", 30000));
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000));
    // The main page draws nothing yet: above the common bar the screen shows only the cursor,
    // which follows a touch.
    int inside = -1, outside = -1;
    for (int n = 1; n <= 20 && !(inside > 50 && outside == 0); n++) {
        ASSERT_EQ(panel.send_screen_touch(200, 150, 0x81), 0);
        ASSERT_EQ(panel.send_screen_touch(200, 150, 0x84), 0);
        kvod.signal(SIGUSR1);
        char name[32];
        snprintf(name, sizeof name, "/snaps/touch-%04d.png", n);
        const std::string png = kvod.scratch() + name;
        ASSERT_TRUE(wait_for_file(png, 10000));
        count_drawn(png, 200, 150, &inside, &outside);
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const std::string log = kvod.err();
    EXPECT_NE(log.find("PIP OFF"), std::string::npos);
    EXPECT_EQ(log.find("unbuilt: vga_3th_init\33"), std::string::npos);
    EXPECT_EQ(log.find("the picture worker did not stop"), std::string::npos);
    fs::remove_all(root);
}
}  // namespace
