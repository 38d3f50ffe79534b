// An evening on a new demo machine, on each skin, with the README's commands through kvod-peer:
// a song by number, the disc (a video CD left with back, a DVD left with the disc key), a song
// ordered from a tablet while the video CD plays and the disc then taken out, a USB stick (two
// videos, a picture, a tune, then pulled while its videos play), the setup key on the idle
// page, the TV setup with a change of language, the touch setup and the skin switch. After
// every step both screens are looked at as a guest would: a song or a disc moves on the TV (much
// of the picture changes, not a label over a frozen frame), each mode shows its own picture,
// and within 5 s of leaving a mode the touch screen shows a page again (not black, not the
// full-screen video, not the TV's "saving" notice) without a tap.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "support/test_media.h"
#include "support/test_pictures.h"
#include "system/both_screens.h"
#include "system/kvod_process.h"
#include "system/main_page_seen.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace fs = std::filesystem;

namespace {
constexpr int kDiscKey = 215;
// An ordered song handed over, and the public play handed over again after it.
const std::string kOrderedTaken = ", F9_Flag = 0, OrderSongCount = ";
const std::string kPublicTaken = ", F9_Flag = 1, OrderSongCount = ";

// The demo machine on a copy of the test run's demo root with its optical drive; the stick's
// files where the peer plugs it. All its waits are on what the machine logs or shows.
class Evening {
public:
    explicit Evening(bool classic)
        : classic_(classic), demo_(classic), peer(demo_.root, {"--drive"}),
          kvod({"--root", demo_.root, "--snapshot-dir", "snaps"}),
          screens(kvod, "evening-" + skin() + "-") {}
    bool classic() const { return classic_; }
    const std::string& root() const { return demo_.root; }
    std::string skin() const { return classic_ ? "classic" : "3d"; }

    // The public play runs and the machine took its own start-up key.
    bool idle() {
        if (!demo_.copied || !peer.ready()) return false;
        return peer_wait_until(
            [&] { return logged_after(0, "IR_KEY = 0x70,") && logged_after(0, kPublicTaken); }, 90000);
    }
    size_t log_size() const { return kvod.err().size(); }
    bool logged_after(size_t from, const std::string& text) const {
        return kvod.err().find(text, from) != std::string::npos;
    }
    bool wait_log(size_t from, const std::string& text, int ms = 30000) const {
        return peer_wait_until([&] { return logged_after(from, text); }, ms);
    }
    Shot take() { return screens.take(); }
    bool tv_moves(const std::string& name) { return screens.tv_moves(name); }
    bool tv_shows(const std::string& name, const std::function<bool(const TvPicture&)>& seen) {
        return screens.tv_shows(name, seen);
    }
    bool touch_shows(const std::string& name, const std::function<bool(const std::string&)>& seen, int ms = 60000) {
        return screens.touch_shows(name, seen, ms);
    }
    // A page of the skin on the touch screen within 5 s, without a tap: after leaving a mode, as
    // a guest would wait. The classic skin's main page; a page of the 3-D skin with its bar (the
    // main page, or the USB browser its main page opens when it sees a stick).
    bool page_shown(const std::string& name) { return touch_shows(name, classic_ ? items_drawn : bar_drawn, 5000); }
    // A finger through the FIFO, held as a finger is.
    void tap(int x, int y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        peer.say("press " + at);
        usleep(300000);
        peer.say("release " + at);
    }

private:
    bool classic_;
    DemoRootCopy demo_;  // made first, removed last: after kvod and the peer have ended

public:
    PeerTool peer;
    KvodProcess kvod;
    BothScreens screens;
};

// A song by number plays; the public play comes back after it.
void song_by_number(Evening& e) {
    const size_t from = e.log_size();
    ASSERT_TRUE(press_names(e.peer, e.kvod, "1 2 3 4 5 ok")) << e.kvod.err().substr(from);
    ASSERT_TRUE(e.wait_log(from, kOrderedTaken)) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.tv_moves("song"));
    const size_t ordered = e.kvod.err().find(kOrderedTaken, from);
    ASSERT_TRUE(e.wait_log(ordered, kPublicTaken, 60000)) << e.kvod.err().substr(from);
}

// The disc key plays the disc in the drive from its start: its picture moves on the TV (a
// pause meant for the song it interrupts must not hold it); the leave key ends it and the page
// comes back.
void disc(Evening& e, const char* image, int cd_flag, const std::string& leave) {
    SCOPED_TRACE(image);
    e.peer.say("disc insert " + std::string(KVOD_TEST_DISCS) + "/" + image);
    const size_t from = e.log_size();
    ASSERT_TRUE(press(e.peer, e.kvod, "disc", kDiscKey));
    const std::string item = "g_DVD_Mode = 1, CD_Flag = " + std::to_string(cd_flag) + ", copy_disc_flag";
    ASSERT_TRUE(e.wait_log(from, item)) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.tv_moves(image)) << e.kvod.err().substr(from);
    const size_t before = e.log_size();
    ASSERT_TRUE(press_names(e.peer, e.kvod, leave)) << e.kvod.err().substr(before);
    // The songs again: the next item is built with the disc mode off.
    ASSERT_TRUE(e.wait_log(before, "g_DVD_Mode = 0, CD_Flag")) << e.kvod.err().substr(before);
    EXPECT_TRUE(e.page_shown(std::string(image) + "-left"));
}

// A song ordered from a tablet while the video CD plays, then the disc taken out of the drive:
// the disc mode ends by itself as at the disc's end, the page comes back, and the tablet's song
// plays once the disc has gone.
void order_then_eject(Evening& e) {
    e.peer.say("disc insert " + std::string(KVOD_TEST_DISCS) + "/vcd.cue");
    size_t from = e.log_size();
    ASSERT_TRUE(press(e.peer, e.kvod, "disc", kDiscKey));
    ASSERT_TRUE(e.wait_log(from, "g_DVD_Mode = 1, CD_Flag = 1, copy_disc_flag")) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.tv_moves("vcd-before-the-order")) << e.kvod.err().substr(from);
    from = e.log_size();
    const size_t said = e.peer.log().size();
    e.peer.say("tablet order 12345");
    ASSERT_TRUE(peer_wait_until([&] { return e.peer.log().find("done: tablet order 12345", said) != std::string::npos; },
                                15000))
        << e.peer.log().substr(said);
    ASSERT_EQ(e.peer.log().find("tablet reply: none", said), std::string::npos) << "the tablet heard nothing";
    EXPECT_TRUE(e.tv_moves("vcd-after-the-order")) << "the disc plays on: " << e.kvod.err().substr(from);
    from = e.log_size();
    e.peer.say("disc eject");
    ASSERT_TRUE(e.wait_log(from, "g_DVD_Mode = 0, CD_Flag", 15000)) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.page_shown("vcd-ejected-left"));
    ASSERT_TRUE(e.wait_log(from, "g_play_path = /mnt/net1/song/1/23/12345.mpg")) << e.kvod.err().substr(from);
    // As the guest's order, not as public play (whose label the TV would show over it).
    const std::string item = "path = /mnt/net1/song/1/23/12345.mpg, ";
    const size_t at = e.kvod.err().find(item, from);
    ASSERT_NE(at, std::string::npos) << e.kvod.err().substr(from);
    EXPECT_EQ(e.kvod.err().find(", F9_Flag = 0, OrderSongCount = ", at), e.kvod.err().find(", F9_Flag = ", at))
        << e.kvod.err().substr(at, 400);
    EXPECT_TRUE(e.tv_moves("ordered-during-the-disc"));
    ASSERT_TRUE(e.wait_log(from, kPublicTaken, 60000)) << e.kvod.err().substr(from);
}

void songs_and_discs(bool classic) {
    Evening e(classic);
    ASSERT_TRUE(e.idle()) << e.kvod.err();
    ASSERT_TRUE(e.page_shown("start"));
    song_by_number(e);
    disc(e, "vcd.cue", 1, "back");
    disc(e, "dvd.iso", 2, "disc");
    order_then_eject(e);
    e.kvod.signal(SIGTERM);
    EXPECT_EQ(e.kvod.wait(), 0);
}

bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; }
bool is_black(uint32_t p) { return (p & 0xFFFFFF) == 0; }

// The stick: two videos (the song 12345, then a public-play clip), a picture and a tune. Its
// videos play one after the other, the next key going on to the second; the picture shows whole
// (no band of the video left along its top, no pause label over it); the tune shows its
// now-playing line. Back after each leaves the mode, and the page comes back.
void stick(Evening& e) {
    fs::create_directories(e.root() + "/mnt/net2");
    fs::copy_file(e.root() + "/mnt/net1/song/1/23/12345.mpg", e.root() + "/mnt/net2/a.mpg");
    fs::copy_file(e.root() + "/mnt/net1/song/1/20/12001.mpg", e.root() + "/mnt/net2/b.mpg");
    {
        std::ofstream(e.root() + "/mnt/net2/c.bmp", std::ios::binary) << two_colour_bmp();
    }
    fs::copy_file(std::string(KVOD_TEST_MEDIA) + "/song.mp3", e.root() + "/mnt/net2/d.mp3");
    e.peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return read_host_file(e.root() + "/tmp/mount_count") == "2"; }, 15000));
    const auto keys = [&](const std::string& names) { return press_read(e.peer, e.kvod, names); };
    const auto left = [&](size_t from, int mode) {
        return e.wait_log(from, "IR_KEY = 0x40, g_USB_Mode = " + std::to_string(mode), 10000);
    };

    size_t from = e.log_size();
    ASSERT_TRUE(keys("usb 1")) << e.kvod.err().substr(from);
    ASSERT_TRUE(e.wait_log(from, "g_USB_file_list[0] = /mnt/net2/a.mpg, tmp = .mpg, g_USB_Mode = 1"));
    EXPECT_TRUE(e.tv_moves("stick-video"));
    ASSERT_TRUE(keys("next")) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.wait_log(from, "g_USB_file_list[1] = /mnt/net2/b.mpg, tmp = .mpg, g_USB_Mode = 1"))
        << e.kvod.err().substr(from);
    ASSERT_TRUE(keys("back")) << e.kvod.err().substr(from);
    ASSERT_TRUE(left(from, 1)) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.page_shown("stick-video-left"));

    from = e.log_size();
    ASSERT_TRUE(keys("usb 2")) << e.kvod.err().substr(from);
    // Red on the left, blue on the right, from the top line down, in every picture of the
    // first five seconds.
    const auto whole = [](const TvPicture& p) {
        return is_red(p.at(100, 45)) && is_blue(p.at(620, 45)) && is_red(p.at(120, 270)) && is_red(p.at(230, 290)) &&
               is_blue(p.at(620, 440));
    };
    ASSERT_TRUE(e.tv_shows("stick-picture", whole)) << e.kvod.err().substr(from);
    for (int k = 0; k < 5; k++) {
        const Shot s = e.take();
        EXPECT_TRUE(whole(TvPicture(s.tv))) << s.tv;
        usleep(1000000);
    }
    ASSERT_TRUE(keys("back")) << e.kvod.err().substr(from);
    ASSERT_TRUE(left(from, 2)) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.page_shown("stick-picture-left"));

    from = e.log_size();
    ASSERT_TRUE(keys("usb 3")) << e.kvod.err().substr(from);
    ASSERT_TRUE(e.wait_log(from, "g_play_path = /mnt/net2/d.mp3")) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.tv_shows("stick-tune", [](const TvPicture& p) {
        return is_black(p.at(360, 122)) && p.has(200, 126, 520, 156, is_white);
    }));
    ASSERT_TRUE(keys("back")) << e.kvod.err().substr(from);
    ASSERT_TRUE(left(from, 3)) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.page_shown("stick-tune-left"));

    // The videos again, and the stick pulled while they play (kvod-peer takes its files away):
    // the mode ends by itself at the end of the video, and the songs and the page come back.
    from = e.log_size();
    ASSERT_TRUE(keys("usb 1")) << e.kvod.err().substr(from);
    ASSERT_TRUE(e.wait_log(from, "g_USB_file_list[0] = /mnt/net2/a.mpg, tmp = .mpg, g_USB_Mode = 1"));
    from = e.log_size();
    e.peer.say("disk unplug sdc1");
    ASSERT_TRUE(e.wait_log(from, "the USB disk is gone: the USB media mode ends")) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.page_shown("stick-pulled-left"));
    EXPECT_TRUE(e.wait_log(from, "(player_build_chain): g_play_path = /mnt/net1/song/")) << e.kvod.err().substr(from);
    EXPECT_TRUE(e.tv_moves("stick-pulled-left"));
}

// The TV setup opens with the README's line: the setup key on the idle page shows the password
// page within a second and a half (on the 3-D skin the carousel's icon switch gives way to it).
// English is chosen on the basic settings and the setup left: the touch screen is made anew in
// English and a page shows.
void tv_setup_language(Evening& e) {
    const size_t from = e.log_size();
    const uint64_t pressed = plat_real_ms();
    e.peer.say("keys setup");
    ASSERT_TRUE(e.wait_log(from, "Key_Pause, g_paused_flag = 1", 15000)) << e.kvod.err().substr(from);
    EXPECT_LE(plat_real_ms() - pressed, 1500u) << "the password page came late";
    ASSERT_TRUE(press_names(e.peer, e.kvod, "5 9 2 0 1 8 ok")) << e.kvod.err().substr(from);
    ASSERT_TRUE(press_names(e.peer, e.kvod, "down down down ok right back back")) << e.kvod.err().substr(from);
    ASSERT_TRUE(e.wait_log(from, "g_SetupData.Language = 50,")) << e.kvod.err().substr(from);
    EXPECT_EQ(e.kvod.err().find("Can't find song 00592018", from), std::string::npos) << "the password went nowhere else";
    EXPECT_TRUE(e.page_shown("setup-left"));
}

// The 3-D bar's service button until the service panel shows with its icons.
bool service_panel(Evening& e, const std::string& name) { return service_panel_by_fifo(e, name); }

// The 3-D skin's touch setup: its password screen from the service panel, left with its exit;
// then the panel's skin switch: the classic skin's main page.
void touch_setup_and_skin(Evening& e) {
    using namespace setup_layout;
    ASSERT_TRUE(service_panel(e, "service-panel"));
    e.tap(455 + 58, 348 + 53);  // the panel's setup icon
    ASSERT_TRUE(e.touch_shows("touch-setup", [](const std::string& png) {
        return shown_at(png, pswd_key(1).x + 12, pswd_key(1).y + 8) == 0xFF37474F;
    }));
    e.tap(kPswdExit.cx(), kPswdExit.cy());
    EXPECT_TRUE(e.page_shown("touch-setup-left"));
    ASSERT_TRUE(service_panel(e, "service-panel-again"));
    e.tap(390, 401);  // 换肤
    EXPECT_TRUE(e.touch_shows("skin-switched", items_drawn));
}

// The classic skin's skin key (the Others pop-up's service icon, then its skin key): the second
// classic skin's main page.
void classic_skin_switch(Evening& e) {
    const skin::Box more = skin::common_button(6);
    size_t from = e.log_size();
    ASSERT_TRUE(again_until([&] { e.tap((more.l + more.r) / 2, (more.t + more.b) / 2); },
                            [&] { return e.logged_after(from, "Others pop-up level 1"); }, 5000, 60000));
    from = e.log_size();
    e.tap((240 + 350) / 2, 475);  // the first level's service icon
    ASSERT_TRUE(e.wait_log(from, "Others pop-up level 2", 10000));
    e.tap((708 + 816) / 2, 475);  // its skin key
    EXPECT_TRUE(e.touch_shows("skin-switched", items_drawn));
}

void stick_setups_and_skins(bool classic) {
    Evening e(classic);
    ASSERT_TRUE(e.idle()) << e.kvod.err();
    ASSERT_TRUE(e.page_shown("start"));
    stick(e);
    tv_setup_language(e);
    if (classic)
        classic_skin_switch(e);
    else
        touch_setup_and_skin(e);
    e.kvod.signal(SIGTERM);
    EXPECT_EQ(e.kvod.wait(), 0);
}
}  // namespace

TEST(DemoEvening, ASongAndTwoDiscsOnTheThreeDSkinLeaveBothScreensWhole) { songs_and_discs(false); }
TEST(DemoEvening, ASongAndTwoDiscsOnTheClassicSkinLeaveBothScreensWhole) { songs_and_discs(true); }
TEST(DemoEvening, AStickTheSetupsAndTheSkinSwitchOnTheThreeDSkinLeaveBothScreensWhole) {
    stick_setups_and_skins(false);
}
TEST(DemoEvening, AStickTheSetupAndTheSkinKeyOnTheClassicSkinLeaveBothScreensWhole) { stick_setups_and_skins(true); }
