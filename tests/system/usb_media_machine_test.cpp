// The TV USB media mode on the running demo machine, with kvod-peer playing the remote and a USB
// stick holding a picture, a clip and a song: the menu, the slide show, a clip played, the list
// and a song picked from it.
#include <gtest/gtest.h>

#include <string>

#include "support/test_media.h"
#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xF0 && tv_channel(p, 8) > 0xF0 && tv_channel(p, 0) > 0xF0; }
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }
bool is_selected(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}

// A 640 x 480 BMP, red on the left half and blue on the right, 24 bits, rows bottom-up.
std::string two_colour_bmp() {
    const int w = 640, h = 480, row = w * 3;
    std::string b(54 + (size_t)row * h, '\0');
    auto put = [&](int at, uint32_t v) { for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    put(2, (uint32_t)b.size());
    put(10, 54);
    put(14, 40);
    put(18, w);
    put(22, h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) b[54 + (size_t)y * row + x * 3 + (x < w / 2 ? 2 : 0)] = (char)0xFF;
    return b;
}

// One song disk known to the kernel and mounted; the stick's files under the mount point it
// will get.
void stick(const TestRoot& root) {
    root.write("/proc/partitions", "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n");
    const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n";
    root.write("/etc/mtab", mtab);
    root.write("/proc/mounts", mtab);
    root.write("/tmp/mount_count", "1");
    root.write("/mnt/net2/pic.bmp", two_colour_bmp());
    put_media(root, "mpeg2_ps.mpg", "/mnt/net2/clip.mpg");
    put_media(root, "song.mp3", "/mnt/net2/music/a.mp3");
}

void keep(TvShots& tv, const std::string& name) {
    TvPicture picture(tv.take());
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
}

TEST(KvodUsbMedia, TheMenuTheSlideShowAClipAndASongPickedFromTheList) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", stick);
    ASSERT_TRUE(m.idle());
    m.peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "2"; }, 15000)) << m.kvod.err();
    const auto keys = [&](const std::string& names) { return press_read(m.peer, m.kvod, names); };
    const auto menu = [](const TvPicture& page) {
        return page.has(5, 5, 60, 60, is_white) && page.has(220, 80, 420, 128, is_yellow) &&
               page.has(220, 400, 420, 448, is_yellow);
    };
    const auto left = [&](int mode) {
        return peer_wait_until([&] { return m.logged("IR_KEY = 0x40, g_USB_Mode = " + std::to_string(mode)); }, 10000);
    };

    ASSERT_TRUE(keys("usb")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(menu)) << m.kvod.err();
    keep(m.tv, "kvod_usb_menu.png");

    // '2': the picture, fitted and centred on black.
    ASSERT_TRUE(keys("2")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(100, 200, 300, 280, is_red) && page.has(420, 200, 620, 280, is_blue);
    })) << m.kvod.err();
    keep(m.tv, "kvod_usb_slide_show.png");
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    ASSERT_TRUE(left(2)) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return !page.has(100, 200, 300, 280, is_red); }));

    // '1': the clip plays, until [Back].
    ASSERT_TRUE(keys("usb")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(menu)) << m.kvod.err();
    ASSERT_TRUE(keys("1")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("g_play_path = /mnt/net2/clip.mpg"); }, 15000)) << m.kvod.err();
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    ASSERT_TRUE(left(1)) << m.kvod.err();

    // '4': the list, sorted; the second row picked plays the song.
    ASSERT_TRUE(keys("usb")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(menu)) << m.kvod.err();
    ASSERT_TRUE(keys("4")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(70, 64, 90, 96, is_selected) && page.has(600, 30, 690, 62, is_yellow);
    })) << m.kvod.err();
    keep(m.tv, "kvod_usb_list.png");
    ASSERT_TRUE(keys("down")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return !page.has(70, 64, 90, 96, is_selected) && page.has(70, 99, 90, 131, is_selected);
    })) << m.kvod.err();
    ASSERT_TRUE(keys("ok")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("g_play_path = /mnt/net2/music/a.mp3"); }, 15000)) << m.kvod.err();
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    ASSERT_TRUE(left(4)) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}
}  // namespace
