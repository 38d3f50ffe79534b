// The whole machine on the generated 3-D skin with the demo's songs, kvod-peer playing the touch
// panel and a USB stick: the stick plugged on the main page opens the USB browser, a guest
// enters a folder, holds a row, switches videos off; the stick pulled gives the found panel, and
// plugged again the browser, over which the bar's service button opens the service panel.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_common.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/demo_fonts.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/touch_peer.h"
#include "tools/skin3d_usb_layout.h"

namespace fs = std::filesystem;

namespace {
using namespace skin::usb;
constexpr uint32_t kPageColour = 0xFF142030, kHighlight = 0xFF203850;
constexpr int kVideoIcon = 3;
// Spots of plain page: between the rows and the icons, and left of the found panel's icon.
constexpr int kPageX = PAGE[0] + 590, kPageY = PAGE[1] + 370;
// And on the bottom row right of the page-down button, where the song list's page bar would lie.
constexpr int kBottomX = PAGE[0] + ICONS[2][0] + ICONS[2][2] + 90, kBottomY = PAGE[1] + ICONS[2][1] + ICONS[2][3] / 2;
constexpr int kFoundX = FOUND[0] + 30, kFoundY = FOUND[1] + 170;
// The common bar's service button; a spot of the service panel's face.
constexpr int kBarServiceX = 736 + 31, kBarY = 652 + 31;
constexpr int kServicePanelX = 292 + 30, kServicePanelY = 160 + 150;
constexpr uint32_t kServicePanelFace = 0xFF182438;
int row_x() { return PAGE[0] + ROW_X + ROW_W / 2; }
int row_y(int r) { return PAGE[1] + ROW_Y + r * ROW_STEP + ROW_H / 2; }
int icon_x(int i) { return PAGE[0] + ICONS[i][0] + ICONS[i][2] / 2; }
int icon_y(int i) { return PAGE[1] + ICONS[i][1] + ICONS[i][3] / 2; }

class UsbBrowserMachine : public ::testing::Test {
protected:
    TestRoot root;
    void SetUp() override {
        ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
        ASSERT_TRUE(link_demo_fonts(root.dir(), "fnt*.txt"));
        place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
        // The song disk known to the kernel and mounted; the stick's files where it will be.
        root.write("/proc/partitions",
                   "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n");
        const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n";
        root.write("/etc/mtab", mtab);
        root.write("/proc/mounts", mtab);
        fs::create_directories(root.host("/mnt/vod_tolm/vexo/tv"));  // the TV pictures' folder
        root.write("/mnt/net2/clips/party.avi", "x");
        root.write("/mnt/net2/clips/dance.mp4", "x");
        root.write("/mnt/net2/clips/song.mp3", "x");
        root.write("/mnt/net2/intro.avi", "x");
    }
};

TEST_F(UsbBrowserMachine, AStickOpensTheBrowserAndPulledGivesTheFoundPanel) {
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps"});
    Snapshots snaps{kvod};
    const auto logged = [&](const std::string& text) { return count_of(kvod.err(), text); };
    const auto wait_for = [&](const std::string& text, size_t count = 1) {
        return peer_wait_until([&] { return logged(text) >= count; }, 20000);
    };
    const auto touch = [&](const char* what, int x, int y) {
        peer.say(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    };
    const auto keep_when = [&](const char* name, int x, int y, uint32_t colour) {
        std::string kept;
        EXPECT_TRUE(snaps.until([](int) {},
                                [&](const std::string& png) {
                                    kept = png;
                                    return shown_at(png, x, y) == colour;
                                },
                                name, 60))
            << name << " " << kept << "\n" << kvod.err().substr(kvod.err().size() > 6000 ? kvod.err().size() - 6000 : 0);
        if (!kept.empty()) fs::copy_file(kept, test_picture_path(name), fs::copy_options::overwrite_existing);
        return kept;
    };
    // Nothing of the page below drawn over the browser's bottom row.
    const auto bottom_row_clean = [&](const std::string& png) {
        if (!png.empty()) { EXPECT_EQ(shown_at(png, kBottomX, kBottomY), kPageColour) << png; }
    };
    ASSERT_TRUE(kvod.wait_for_log("switch to 3th vga", 30000)) << kvod.err();
    ASSERT_TRUE(kvod.wait_for_log("render_mode=10", 30000));

    // Plugged on the main page: the browser opens on the disk list by itself.
    peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return root.read("/tmp/mount_count") == "2"; }, 15000)) << kvod.err();
    ASSERT_TRUE(wait_for("(vga_usb_init): total = 1")) << kvod.err();
    keep_when("machine-usb-browser-disks.png", kPageX, kPageY, kPageColour);

    // Into the disk, then into its one folder (folders come first).
    for (const char* path : {"PATH[/mnt/net2]", "PATH[/mnt/net2/clips]"}) {
        touch("press", row_x(), row_y(0));
        touch("release", row_x(), row_y(0));
        ASSERT_TRUE(wait_for(path)) << kvod.err();
    }
    // A finger held on the second row highlights it.
    touch("press", row_x(), row_y(1));
    touch("move", row_x(), row_y(1));
    bottom_row_clean(keep_when("machine-usb-browser-row.png", PAGE[0] + ROW_X + ROW_W - 20, row_y(1), kHighlight));
    touch("release", kPageX, kPageY + 100);

    // Videos off: only the music was listed, and it is not shown either.
    const size_t reads = logged("usb_data->total = ");
    touch("press", icon_x(kVideoIcon), icon_y(kVideoIcon));
    touch("release", icon_x(kVideoIcon), icon_y(kVideoIcon));
    ASSERT_TRUE(wait_for("usb_data->total = ", reads + 1)) << kvod.err();
    EXPECT_TRUE(wait_for("usb_data->total = 0"));
    bottom_row_clean(keep_when("machine-usb-browser-no-videos.png", kPageX, kPageY, kPageColour));

    // Pulled: the found panel; plugged again: the browser.
    peer.say("disk unplug sdc1");
    ASSERT_TRUE(wait_for("vga_usb_found.pcx")) << kvod.err();
    keep_when("machine-usb-found.png", kFoundX, kFoundY, kPageColour);
    peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(wait_for("Found USB")) << kvod.err();
    ASSERT_TRUE(wait_for("(vga_usb_init): total = 1", 2)) << kvod.err();
    EXPECT_EQ(root.read("/mnt/vod_tolm/vexo/tv/usbplay_setting.txt").substr(0, 1), std::string(1, '\0'));

    // The bar's service button tapped over the browser: the browser leaves for the main page, as
    // a release outside it does, and the service panel opens there.
    touch("press", kBarServiceX, kBarY);
    touch("release", kBarServiceX, kBarY);
    keep_when("machine-usb-browser-service-panel.png", kServicePanelX, kServicePanelY, kServicePanelFace);

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace
