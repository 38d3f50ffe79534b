// The demo machine with an optical drive holding the build's test DVD: start-up finds the drive,
// the eject key opens the tray, the same key closes it again under its " Read Disc..." box and the
// disc is mounted; the service manager's stop unmounts it.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "system/tv_picture.h"

namespace {
constexpr int kEjectKey = 210;

void with_drive(const TestRoot& root) {
    // The demo's two-second songs would clear the drive's messages before anyone saw them.
    use_minute_long_songs(root);
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
    PlatCdromState s;
    s.disc = std::string(KVOD_TEST_DISCS) + "/dvd.iso";
    plat_cdrom_set_state(s);
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The eject key, seen taken (pressed again when the loaded machine missed it).
bool press_eject(TvDemo& m) {
    const char* taken = "IR_KEY = 0xd2,";
    const size_t before = count_of(m.kvod.err(), taken);
    for (int attempt = 0; attempt < 3; attempt++) {
        m.peer.say("keys " + std::to_string(kEjectKey));
        if (peer_wait_until([&] { return count_of(m.kvod.err(), taken) > before; }, 10000)) return true;
    }
    ADD_FAILURE() << "the eject key was never taken";
    return false;
}

bool disc_mounted(const TvDemo& m) { return m.root.read("/proc/mounts").find(" /mnt/cdrom iso9660 ro,") != std::string::npos; }

TEST(KvodDrive, EjectKeyMovesTheTrayAndTheDiscIsMountedUntilShutdown) {
    TvDemo m(false, "fnt32chs.txt", with_drive);
    ASSERT_TRUE(m.idle());
    EXPECT_TRUE(m.logged("DVD-ROM OK, DEVICE_CDROM_PATH = /dev/sr0")) << m.kvod.err();
    // The first public-play song has started (after the boot video), so no song start clears the
    // TV picture for a minute.
    ASSERT_TRUE(peer_wait_until([&] { return count_of(m.kvod.err(), "enter player loop !!!") >= 2; }, 30000)) << m.kvod.err();

    ASSERT_TRUE(press_eject(m));
    ASSERT_TRUE(peer_wait_until([] { return plat_cdrom_state().tray_open; }, 15000)) << m.kvod.err();
    EXPECT_FALSE(disc_mounted(m));

    ASSERT_TRUE(press_eject(m));
    // The tray closes under " Read Disc..." in its red box for 3 s, then the disc is mounted.
    ASSERT_TRUE(peer_wait_until([] { return !plat_cdrom_state().tray_open; }, 15000)) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) {
        return p.has(126, 236, 136, 246, is_red) && p.has(514, 262, 524, 272, is_red) && !is_red(p.at(120, 230));
    })) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return disc_mounted(m); }, 30000)) << m.kvod.err();
    EXPECT_FALSE(plat_cdrom_state().tray_open);
    EXPECT_TRUE(m.root.exists("/mnt/cdrom/video_ts/vts_01_1.vob"));

    EXPECT_EQ(m.stop(), 0);
    EXPECT_FALSE(disc_mounted(m));
    const std::vector<std::string> log = plat_cdrom_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "closetray"), 1) << m.kvod.err();
    EXPECT_EQ(std::count(log.begin(), log.end(), "eject"), 1);
}
}  // namespace
