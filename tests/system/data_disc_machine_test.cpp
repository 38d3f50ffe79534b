// The demo machine with a data disc in its drive (a picture and a clip, neither a video CD nor a
// DVD): the disc key shows the disc's files in the TV USB media mode; leaving it stops the drive
// and takes the disc's mount off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_devices.h"
#include "support/test_media.h"
#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace {
constexpr int kDiscKey = 215;
constexpr const char* kDiscImage = "/disc-image";  // the disc's folder, in the machine root

bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xF0 && tv_channel(p, 8) > 0xF0 && tv_channel(p, 0) > 0xF0; }
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

void with_data_disc(const TestRoot& root) {
    root.write(std::string(kDiscImage) + "/PICTURES/TWO.BMP", two_colour_bmp());
    put_media(root, "mpeg2_ps.mpg", std::string(kDiscImage) + "/CLIP.MPG");
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
    PlatCdromState s;
    s.disc = root.host(kDiscImage);
    plat_cdrom_set_state(s);
}

TEST(DataDiscMachineTest, TheDiscKeyBrowsesADataDiscAndLeavesItStoppedAndUnmounted) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", with_data_disc);
    ASSERT_TRUE(m.made);
    ASSERT_TRUE(m.idle());
    const auto mounted = [&] { return m.root.read("/proc/mounts").find(" /mnt/cdrom ") != std::string::npos; };
    const auto stops = [] {
        const std::vector<std::string> log = plat_cdrom_log();
        return std::count(log.begin(), log.end(), std::string("stop"));
    };

    ASSERT_TRUE(press(m.peer, m.kvod, std::to_string(kDiscKey), kDiscKey)) << m.kvod.err();
    // Neither a video CD nor a DVD: the disc is browsed from its mount point.
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("rt = -1, MOUNT_CDROM_PATH = /mnt/cdrom"); }, 30000)) << m.kvod.err();
    EXPECT_TRUE(mounted());
    EXPECT_EQ(m.root.read("/mnt/cdrom/clip.mpg").size(), m.root.read(std::string(kDiscImage) + "/CLIP.MPG").size());
    // The mode pauses the song first: a key that came as an item ended waits for the next item
    // to take the pause (up to the player's wait), so the menu is looked for in real time.
    const TvShots::Shown shown =
        m.tv.first([](const TvPicture& page) { return page.has(5, 5, 60, 60, is_white) && page.has(220, 80, 420, 128, is_yellow); });
    const bool menu = shown.seen;
    if (menu) {
        const TvPicture page(shown.png);
        EXPECT_EQ(plat_png_write(test_picture_path("kvod_data_disc_menu.png").c_str(), page.px.data(), page.w, page.h), 0);
    }
    EXPECT_TRUE(menu) << "the USB media mode's menu" << m.kvod.err();

    // Leaving the menu leaves the disc stopped and its mount taken off.
    const long stops_before = stops();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    EXPECT_TRUE(peer_wait_until([&] { return !mounted(); }, 30000)) << m.root.read("/proc/mounts") << m.kvod.err();
    EXPECT_GT(stops(), stops_before);
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}
}  // namespace
