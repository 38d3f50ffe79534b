// The demo machine with the build's video CD in its drive: the disc key plays the disc in the
// disc playback mode, the mode's keys step tracks, open the entry boxes and show the clock and
// tips on the TV, the leave key brings back the ordered songs and the eject key opens the tray.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
constexpr int kDiscKey = 215;

void with_vcd(const TestRoot& root) {
    (void)root;
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
    PlatCdromState s;
    s.disc = std::string(KVOD_TEST_DISCS) + "/vcd.cue";
    plat_cdrom_set_state(s);
}

bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; }
// The entry boxes' colour (0080C0).
bool is_box(uint32_t p) {
    return tv_channel(p, 16) < 0x30 && tv_channel(p, 8) > 0x60 && tv_channel(p, 8) < 0xA0 && tv_channel(p, 0) > 0xA0;
}

// Keeps a picture for a person to look at when KVOD_PICTURE_DIR names a folder.
void keep(const std::string& png, const std::string& name) {
    const char* dir = getenv("KVOD_PICTURE_DIR");
    if (dir == nullptr) return;
    std::filesystem::copy_file(png, std::string(dir) + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

class DiscModeMachine : public ::testing::Test {
protected:
    TvDemo m{false, "fnt32chs.txt fnt48chs.txt", with_vcd};

    // A key of the mode, sent until the player's handler logs it.
    bool mode_key(int code) {
        const std::string seen = "Proc_DVDModeIR: IR_KEY = " + std::to_string(code) + ",";
        const size_t before = count_of(m.kvod.err(), seen);
        for (int attempt = 0; attempt < 3; attempt++) {
            char key[16];
            snprintf(key, sizeof key, "keys 0x%02x", code);  // by code: "2" would name the digit
            m.peer.say(key);
            if (peer_wait_until([&] { return count_of(m.kvod.err(), seen) > before; }, 10000)) return true;
        }
        ADD_FAILURE() << "key " << code << " never reached the disc mode";
        return false;
    }
    // Pictures until one shows what a key drew; kept under name.
    template <class Seen>
    bool shows(const std::string& name, Seen&& seen) {
        for (int tries = 0; tries < 20; tries++) {
            const std::string png = m.tv.take();
            if (seen(TvPicture(png))) {
                keep(png, name);
                return true;
            }
        }
        return false;
    }
    bool logged_after(size_t from, const std::string& text) {
        return peer_wait_until([&] { return m.kvod.err().find(text, from) != std::string::npos; }, 30000);
    }
    // Enters the disc mode; true once the player took the disc.
    bool enter() {
        const size_t from = m.kvod.err().size();
        if (!press(m.peer, m.kvod, std::to_string(kDiscKey), kDiscKey)) return false;
        return logged_after(from, "disc mode on: CD_Flag = 1, chapters = 4") && logged_after(from, "g_DVD_Mode = 1, CD_Flag = 1, copy_disc_flag");
    }
};

TEST_F(DiscModeMachine, VideoCdPlaysStepsTracksAndLeavesForTheOrderedSongs) {
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(enter()) << m.kvod.err();

    // The clock at the top right: white digits on a darkened box.
    ASSERT_TRUE(mode_key(10));
    EXPECT_TRUE(shows("disc-mode-clock.png", [](const TvPicture& p) {
        return p.has(535, 53, 660, 85, is_white);
    })) << m.kvod.err();

    // The chapter box: track 2 of 4 typed and carried out.
    ASSERT_TRUE(mode_key(69));
    EXPECT_TRUE(shows("disc-mode-chapter-box.png", [](const TvPicture& p) {
        return is_box(p.at(60, 52)) && is_box(p.at(265, 88)) && p.has(59, 55, 270, 87, is_white);
    }));
    size_t from = m.kvod.err().size();
    ASSERT_TRUE(mode_key('2'));
    ASSERT_TRUE(mode_key(81));
    EXPECT_TRUE(logged_after(from, "entry carried out: moved = 1, g_DVD_cur_cell = 1")) << m.kvod.err();

    // Next chapter: track 3.
    from = m.kvod.err().size();
    ASSERT_TRUE(mode_key(150));
    EXPECT_TRUE(logged_after(from, "chapter: g_DVD_cur_cell = 2")) << m.kvod.err();

    // The time box, closed again by back.
    ASSERT_TRUE(mode_key(67));
    EXPECT_TRUE(shows("disc-mode-time-box.png", [](const TvPicture& p) {
        return is_box(p.at(60, 52)) && is_box(p.at(425, 88));
    }));
    ASSERT_TRUE(mode_key(64));

    // The volume and repeat tips.
    ASSERT_TRUE(mode_key(2));
    EXPECT_TRUE(shows("disc-mode-volume-tip.png", [](const TvPicture& p) {
        return is_blue(p.at(290, 240)) && p.has(100, 200, 292, 248, is_white);
    }));
    ASSERT_TRUE(mode_key(27));
    EXPECT_TRUE(shows("disc-mode-single-repeat.png", [](const TvPicture& p) {
        return is_blue(p.at(360, 240)) && p.has(100, 200, 364, 248, is_white);
    }));

    // Leaving: the public-play songs come back.
    from = m.kvod.err().size();
    ASSERT_TRUE(mode_key(76));
    EXPECT_TRUE(logged_after(from, kTvIdle)) << m.kvod.err();

    // Again into the mode, and out by the eject key: the tray opens.
    ASSERT_TRUE(enter()) << m.kvod.err();
    ASSERT_TRUE(mode_key(210));
    EXPECT_TRUE(peer_wait_until([] { return plat_cdrom_state().tray_open; }, 30000)) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
