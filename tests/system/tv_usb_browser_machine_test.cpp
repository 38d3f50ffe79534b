// The TV USB browser on the whole machine: the kvod built so that the remote's USB key opens it,
// the demo's songs on the classic skin, kvod-peer playing the remote and plugging a stick.
// A guest moves the focus, enters a folder, plays its videos in order (time selection by minutes,
// the name tip), views a picture, opens the help and leaves; the TV's pictures are kept.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"
#include "tools/skin3d_usb_layout.h"

namespace {
using namespace skin::usb_tv;

bool is_focus_text(uint32_t p) { return tv_channel(p, 8) > 0xE0 && tv_channel(p, 16) < 0x40 && tv_channel(p, 0) < 0x40; }
// The knob's and the filled part's green (0x30C060).
bool is_bar_green(uint32_t p) {
    return std::abs(tv_channel(p, 16) - 0x30) < 0x18 && std::abs(tv_channel(p, 8) - 0xC0) < 0x18 &&
           std::abs(tv_channel(p, 0) - 0x60) < 0x18;
}
bool is_tip(uint32_t p) { return tv_channel(p, 0) > 0xC0 && tv_channel(p, 8) < 0x40 && tv_channel(p, 16) < 0x40; }

// The share (0 to 1) of the rectangle's pixels in the colour.
double share(const TvPicture& p, int x0, int y0, int x1, int y1, bool (*ink)(uint32_t)) {
    int in = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) in += ink(p.at(x, y)) ? 1 : 0;
    return (double)in / ((x1 - x0) * (y1 - y0));
}

// Two and a half minutes of small grey pictures (no colour the checks look for): long enough to seek by
// minutes, and few bytes, so that the player's look through the file ends well inside the
// browser's wait on a loaded host.
bool make_long_clip(const std::string& path) { return make_flat_clip(path, "0x404040", 150); }

// The TV browser's generated pictures, one song disk, and the stick's files where it will be
// mounted; the browser lists videos and pictures.
void prepare(const TestRoot& root) {
    place_build_tree(std::string(KVOD_TEST_SKIN) + "/tv", root.dir() + "/mnt/vod_tolm/vexo/tv");
    song_disk_mounted(root);
    root.write("/mnt/vod_tolm/vexo/tv/usbplay_setting.txt", std::string("\x01\x00\x00\x00\x01", 5));
    // Two long videos: whichever the listing puts first plays first.
    std::filesystem::create_directories(root.dir() + "/mnt/net2/movies");
    const std::string a = root.dir() + "/mnt/net2/movies/a.mpg";
    ASSERT_TRUE(make_long_clip(a));
    ASSERT_EQ(system(("cp '" + a + "' '" + root.dir() + "/mnt/net2/movies/b.mpg'").c_str()), 0);
    root.write("/mnt/net2/photo.bmp", two_colour_bmp());
}

// Where row r of the list lies on the TV.
int row_y(int r) { return SKIN[1] + ROW_Y + r * ROW_STEP; }

TEST(KvodTvUsbBrowser, ListsPlaysShowsAPictureAndTheHelp) {
    TestRoot root;
    ASSERT_TRUE(make_tv_demo_root(root, false, "fnt24chs.txt fnt32chs.txt fnt48chs.txt"));
    ASSERT_NO_FATAL_FAILURE(prepare(root));
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod(KVOD_TV_USB_BINARY, {"--root", root.dir(), "--snapshot-dir", "snaps"});
    TvShots tv(kvod);
    const auto logged = [&](const std::string& text) { return kvod.err().find(text) != std::string::npos; };
    const auto wait_log = [&](const std::string& text) {
        return peer_wait_until([&] { return logged(text); }, 20000);
    };
    const auto keys = [&](const std::string& names) { return press_read(peer, kvod, names); };
    const auto keep = [&](const char* name, auto seen) {
        const TvShots::Shown shown = tv.first(seen);
        if (!shown) return false;
        const TvPicture picture(shown.png);
        EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
        return true;
    };
    ASSERT_TRUE(peer_wait_until([&] { return logged(kTvIdle) && logged(kFirstKeyTaken); }, 60000)) << kvod.err();
    peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return root.read("/tmp/mount_count") == "2"; }, 15000)) << kvod.err();

    // The USB key opens the browser on the disk list: "USB0" focused.
    ASSERT_TRUE(keys("usb")) << kvod.err();
    EXPECT_TRUE(keep("kvod_tv_usb_disks.png", [](const TvPicture& p) {
        return p.has(SKIN[0] + ROW_X, row_y(0), SKIN[0] + ROW_X + 200, row_y(0) + ROW_H, is_focus_text);
    })) << kvod.err();

    // Into the stick: the folder first, then the picture; down moves the focus.
    ASSERT_TRUE(keys("ok")) << kvod.err();
    ASSERT_TRUE(wait_log("PATH[/mnt/net2]")) << kvod.err();
    ASSERT_TRUE(keys("down")) << kvod.err();
    EXPECT_TRUE(keep("kvod_tv_usb_list.png", [](const TvPicture& p) {
        return p.has(SKIN[0] + ROW_X, row_y(1), SKIN[0] + ROW_X + 200, row_y(1) + ROW_H, is_focus_text) &&
               !p.has(SKIN[0] + ROW_X, row_y(0), SKIN[0] + ROW_X + 200, row_y(0) + ROW_H, is_focus_text);
    })) << kvod.err();

    // The picture, fitted on black over the whole screen.
    ASSERT_TRUE(keys("ok")) << kvod.err();
    EXPECT_TRUE(keep("kvod_tv_usb_picture.png", [](const TvPicture& p) {
        return p.has(100, 200, 300, 280, is_red) && p.has(420, 200, 620, 280, is_blue);
    })) << kvod.err();
    // Back: the picture is gone from the whole TV, above the skin too, where the paused song's
    // picture shows again (its own specks of red and blue are no picture's halves).
    ASSERT_TRUE(keys("back")) << kvod.err();
    EXPECT_TRUE(keep("kvod_tv_usb_back_from_picture.png", [](const TvPicture& p) {
        return share(p, 100, 2, 300, SKIN[1] - 2, is_red) < 0.5 && share(p, 420, 2, 620, SKIN[1] - 2, is_blue) < 0.5 &&
               p.has(SKIN[0] + ROW_X, row_y(1), SKIN[0] + ROW_X + 200, row_y(1) + ROW_H, is_focus_text);
    })) << kvod.err();

    // Into the folder and play: the videos in order.
    ASSERT_TRUE(keys("up")) << kvod.err();
    ASSERT_TRUE(keys("ok")) << kvod.err();
    ASSERT_TRUE(wait_log("PATH[/mnt/net2/movies]")) << kvod.err();
    ASSERT_TRUE(keys("pause")) << kvod.err();
    ASSERT_TRUE(wait_log("get song count:[2]")) << kvod.err();
    ASSERT_TRUE(wait_log("g_play_path = /mnt/net2/movies/")) << kvod.err();
    EXPECT_TRUE(keep("kvod_tv_usb_play_bar.png", [](const TvPicture& p) {
        return p.has(BAR[0] + BAR_FILL[0] - KNOB[2], BAR[1], BAR[0] + BAR[2], BAR[1] + BAR_FILL[1] + BAR_FILL[3] + KNOB[3],
                     is_bar_green);
    })) << kvod.err();
    // The bar goes down after the first seconds.
    const int fill_x = BAR[0] + BAR_FILL[0], fill_y = BAR[1] + BAR_FILL[1];
    ASSERT_TRUE(peer_wait_until(
        [&] { return !TvPicture(tv.take()).has(fill_x, fill_y, fill_x + BAR_FILL[2], fill_y + BAR_FILL[3], is_bar_green); },
        30000))
        << kvod.err();
    // Time selection: minute 1 of 2 typed; the entry takes effect when its tip ends.
    ASSERT_TRUE(keys("mic 1")) << kvod.err();
    EXPECT_TRUE(keep("kvod_tv_usb_time_selection.png",
                     [](const TvPicture& p) { return p.has(60, 32, 400, 64, is_tip); }))
        << kvod.err();
    ASSERT_TRUE(wait_log("play times mode:3, times:60")) << kvod.err();
    // OK: the file's name as the tip, and the bar with it, at 1:00 of 2:30 after the seek.
    ASSERT_TRUE(keys("ok")) << kvod.err();
    EXPECT_TRUE(keep("kvod_tv_usb_name_tip.png", [&](const TvPicture& p) {
        return p.has(60, 32, 60 + 16 * 5, 64, is_tip) &&
               p.has(fill_x + BAR_FILL[2] * 35 / 100, fill_y, fill_x + BAR_FILL[2] * 40 / 100, fill_y + BAR_FILL[3], is_bar_green);
    })) << kvod.err();
    ASSERT_TRUE(keys("down")) << kvod.err();  // the next video
    ASSERT_TRUE(peer_wait_until([&] { return count_of(kvod.err(), "g_play_path = /mnt/net2/movies/") >= 2; }, 20000))
        << kvod.err();
    ASSERT_TRUE(keys("back")) << kvod.err();

    // The help: from the first row up to the help icon.
    ASSERT_TRUE(keys("up")) << kvod.err();
    ASSERT_TRUE(keys("ok")) << kvod.err();
    EXPECT_TRUE(keep("kvod_tv_usb_help.png", [](const TvPicture& p) {
        return p.has(HELP[0], HELP[1], HELP[0] + HELP[2], HELP[1] + 6, is_gold);
    })) << kvod.err();
    ASSERT_TRUE(keys("ok")) << kvod.err();

    // Back up to the disk list and out.
    ASSERT_TRUE(keys("back")) << kvod.err();
    ASSERT_TRUE(keys("back")) << kvod.err();
    ASSERT_TRUE(keys("back")) << kvod.err();
    ASSERT_TRUE(wait_log("(tv_usb_read_surface): =====================")) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0) << kvod.err();
}
}  // namespace
