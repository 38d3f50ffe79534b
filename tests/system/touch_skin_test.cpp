// The whole machine on the generated classic skin: what the touch screen shows after start-up.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "support/test_root.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

namespace {
// A root whose "vexo" holds the generated classic skins and their cursors.
std::string root_with_classic_skin() {
    char tmpl[] = "/tmp/kvod-skin-XXXXXX";
    std::string root = mkdtemp(tmpl);
    std::string vexo = root + "/mnt/vod_tolm/vexo";
    for (const char* part : {"img1", "img2", "data/mouse", "data/mouse1"})
        place_build_tree(std::string(KVOD_TEST_SKIN) + "/" + part, vexo + "/" + part);
    return root;
}

TEST(TouchSkin, AfterStartUpTheTouchScreenShowsTheMainPageBackgroundWithTheCursor) {
    std::string root = root_with_classic_skin();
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
            if (!same && (x >= 32 || y >= 32)) differ++;
            if (!same && x < 32 && y < 32) cursor++;
        }
    EXPECT_EQ(differ, 0) << "outside the cursor the screen is the background";
    EXPECT_GT(cursor, 50) << "the cursor is drawn at the top-left";
    fs::remove_all(root);
}
}  // namespace
