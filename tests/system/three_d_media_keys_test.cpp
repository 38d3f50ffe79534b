// The remote's disc and USB keys on the 3-D skin, while its main page's carousel turns with the
// video in its small window: the disc key plays the video CD in the drive, and the USB key opens
// the TV's USB media menu on a plugged stick.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "system/remote_press.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace {
// The generated skins with the 3-D one (a new machine starts it), the song disk and a stick's
// file, and the build's video CD in the drive; minute-long public-play songs, so that the disc
// mode is entered while one plays.
void three_d_with_drive(const TestRoot& root) {
    place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
    song_disk_mounted(root);
    root.write("/mnt/net2/pic.bmp", two_colour_bmp());
    use_minute_long_songs(root);
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
    PlatCdromState s;
    s.disc = std::string(KVOD_TEST_DISCS) + "/vcd.cue";
    plat_cdrom_set_state(s);
}

bool menu_white(uint32_t p) { return tv_channel(p, 16) > 0xF0 && tv_channel(p, 8) > 0xF0 && tv_channel(p, 0) > 0xF0; }
bool menu_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

TEST(ThreeDMediaKeys, DiscAndUsbKeysOpenTheirModesWhileTheCarouselTurns) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", three_d_with_drive);
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(m.kvod.wait_for_log("render_mode=10", 30000)) << "the 3-D main page's carousel";

    // The key comes while an icon of the resting carousel switches (the renderer draws it).
    size_t from = m.kvod.err().size();
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find("icon switch: index", from) != std::string::npos; }, 30000));
    from = m.kvod.err().size();
    ASSERT_TRUE(press(m.peer, m.kvod, "disc", 215));
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find("disc mode on: CD_Flag = 1", from) != std::string::npos; },
                                30000))
        << m.kvod.err().substr(from);
    // The disc key again leaves: the public-play songs come back.
    const std::string leave = "Proc_DVDModeIR: IR_KEY = 215,";
    from = m.kvod.err().size();
    ASSERT_TRUE(again_until([&] { m.peer.say("keys disc"); },
                            [&] { return m.kvod.err().find(leave, from) != std::string::npos; }, 10000))
        << m.kvod.err().substr(from);
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find(kTvIdle, from) != std::string::npos; }, 30000))
        << m.kvod.err().substr(from);

    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "usb")) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) {
        return p.has(5, 5, 60, 60, menu_white) && p.has(220, 80, 420, 128, menu_yellow);
    })) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
