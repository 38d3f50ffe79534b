// The TV USB media mode on the running demo machine, with kvod-peer playing the remote and a USB
// stick holding a picture, a clip and a song: the menu, the slide show, a clip played, the list
// and a song picked from it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/test_media.h"
#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace {
bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xF0 && tv_channel(p, 8) > 0xF0 && tv_channel(p, 0) > 0xF0; }
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }
bool is_lit(uint32_t p) { return tv_channel(p, 16) > 0x20 || tv_channel(p, 8) > 0x20 || tv_channel(p, 0) > 0x20; }
bool is_selected(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}

// One song disk known to the kernel and mounted; the stick's files under the mount point it
// will get.
void stick(const TestRoot& root) {
    song_disk_mounted(root);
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
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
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

// The USB key pressed right after the stick is plugged, before the timed drive check has
// mounted it: the key mounts it and opens its menu, as it does a moment later.
TEST(KvodUsbMedia, TheUsbKeyRightAfterTheStickIsPluggedOpensItsMenu) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", stick);
    ASSERT_TRUE(m.idle());
    const size_t from = m.kvod.err().size();
    m.peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/proc/partitions").find("sdc1") != std::string::npos; }, 5000));
    ASSERT_TRUE(press_read(m.peer, m.kvod, "usb")) << m.kvod.err().substr(from);
    EXPECT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(5, 5, 60, 60, is_white) && page.has(220, 80, 420, 128, is_yellow);
    })) << m.kvod.err().substr(from);
    EXPECT_EQ(m.kvod.err().find("IR_KEY = 0xd7", from), std::string::npos) << "the key fell through to the disc";
    EXPECT_EQ(m.root.read("/tmp/mount_count"), "2");
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}

// The music mode's screen is its two lines on black: nothing of the song it paused stays behind
// them, above, below or beside them.
TEST(KvodUsbMedia, MusicShowsItsLinesOnBlackNotTheFrozenSong) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", stick);
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    const auto keys = [&](const std::string& names) { return press_read(m.peer, m.kvod, names); };
    // The song's picture lights the TV where the music mode's lines are not.
    const auto song = [](const TvPicture& page) { return page.has(0, 300, 720, 480, is_lit); };
    ASSERT_TRUE(m.tv.shows(song)) << m.kvod.err();

    ASSERT_TRUE(keys("usb 3")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("g_play_path = /mnt/net2/music/a.mp3"); }, 15000)) << m.kvod.err();
    // The name and the time over their black boxes (the menu and the scan before are white).
    const auto lines = [](const TvPicture& page) {
        return !is_lit(page.at(236, 140)) && !is_lit(page.at(266, 240)) && page.has(250, 124, 470, 156, is_white) &&
               page.has(270, 224, 450, 256, is_white);
    };
    ASSERT_TRUE(m.tv.shows(lines)) << m.kvod.err();
    const TvPicture music(m.tv.take());
    EXPECT_EQ(plat_png_write(test_picture_path("kvod_usb_music.png").c_str(), music.px.data(), music.w, music.h), 0);
    EXPECT_TRUE(lines(music));
    // The name's last character is whole: no banner's time-out cut its top off.
    EXPECT_TRUE(music.has(466, 121, 482, 138, is_white));
    for (const auto& [x0, y0, x1, y1] : {std::array{0, 0, 720, 110}, {0, 270, 720, 480}, {0, 110, 150, 270}, {570, 110, 720, 270}})
        EXPECT_FALSE(music.has(x0, y0, x1, y1, is_lit)) << x0 << "," << y0 << " to " << x1 << "," << y1;
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    EXPECT_TRUE(peer_wait_until([&] { return m.logged("IR_KEY = 0x40, g_USB_Mode = 3"); }, 10000)) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}
}  // namespace
