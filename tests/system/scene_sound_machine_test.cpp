// Scene sounds started and left again in quick succession, from a tablet on the machine's
// network and from the touch screen of both skins: each time the scene is left just as the
// player builds the scene's item. The player plays every item as it was made, the machine lives
// on without a sanitizer report and shuts down cleanly.
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/demo_fonts.h"
#include "system/kvod_process.h"
#include "system/remote_press.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "tools/skin_layout.h"

namespace fs = std::filesystem;

namespace {
constexpr int kRounds = 12;

// The player's item builds so far (each logs the scene of the item before it).
size_t builds(const KvodProcess& kvod) { return count_of(kvod.err(), "old_SceneMode = "); }

// Rounds of start(), a wait until the player builds the next item (the scene's), and leave()
// at once; false (with the round in the failure) when the player built nothing more: the
// machine died.
bool scenes_in_and_out(KvodProcess& kvod, const std::function<bool()>& start, const std::function<bool()>& leave) {
    for (int round = 1; round <= kRounds; round++) {
        const size_t before = builds(kvod);
        if (!start()) {
            ADD_FAILURE() << "round " << round << ": the scene was not taken";
            return false;
        }
        if (!peer_wait_until([&] { return builds(kvod) > before; }, 30000)) {
            ADD_FAILURE() << "round " << round << ": no item built for the scene";
            return false;
        }
        if (!leave()) {
            ADD_FAILURE() << "round " << round << ": the scene was not left";
            return false;
        }
    }
    return true;
}

void shut_down(KvodProcess& kvod) {
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(no_fault_in(kvod.err()));
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
}

// The demo's songs and scene sounds with the two classic skins, and the TV's 48-pixel font of
// the scene banners.
std::string classic_scene_root() {
    const std::string root = root_with_classic_skins();
    EXPECT_EQ(system(demo_songs_command(root).c_str()), 0);
    EXPECT_TRUE(link_demo_fonts(root, "fnt48chs.txt"));
    return root;
}

// A press at the point, and its release on the machine's pass; the release acts.
struct Finger {
    PeerPanel& panel;
    const KvodProcess& kvod;
    bool tap(int x, int y) { return finger_tap(panel, kvod, x, y); }
};
}  // namespace

// Command 48 starts the meeting scene, 53 leaves it (the Others pop-up of the classic skin); a
// scene left to play shows its banner on the TV, and leaving it brings the songs back.
TEST(SceneSoundMachine, ATabletStartsAndLeavesScenesQuickly) {
    const std::string root = classic_scene_root();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    PeerTablet tablet(root);
    ASSERT_TRUE(tablet.ok());
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(peer_wait_until([&] { return kvod.out().find("Bind 7603 Sussess") != std::string::npos; }, 60000));
    ASSERT_TRUE(kvod.wait_for_log("(player_build_chain): g_play_path = /mnt/net1/song/1/20/1200", 60000));
    const auto answered = [&](uint8_t cmd) { return tablet.request(cmd, {}, 10000) == PeerTablet::Bytes{4, 0, 0x8B, cmd}; };
    EXPECT_TRUE(scenes_in_and_out(kvod, [&] { return answered(48); }, [&] { return answered(53); }));
    // A scene left to play: its banner on the TV, blue round the text in the middle.
    const size_t before = builds(kvod);
    ASSERT_TRUE(answered(48));
    ASSERT_TRUE(peer_wait_until([&] { return builds(kvod) > before; }, 30000));
    TvShots tv(kvod);
    const TvShots::Shown banner = tv.first([](const TvPicture& page) { return is_blue(page.at(88, 240)); });
    if (banner) fs::copy_file(banner.png, test_picture_path("machine-scene-banner.png"), fs::copy_options::overwrite_existing);
    EXPECT_TRUE(banner.seen);
    // Leaving it, the songs play again.
    const size_t left_at = kvod.err().size();
    EXPECT_TRUE(answered(53));
    EXPECT_TRUE(peer_wait_until([&] { return kvod.err().find("open media file '/mnt/net1/song/", left_at) != std::string::npos; },
                                30000));
    EXPECT_TRUE(no_fault_in(kvod.err()));
    shut_down(kvod);
    fs::remove_all(root);
}

// The Others pop-up: its scene level's first item, then the bar's button that steps back to the
// first level (which ends the scene) and the scene level again.
TEST(SceneSoundMachine, TheOthersPopUpsSceneItemsTappedQuickly) {
    const std::string root = classic_scene_root();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 60000));
    Finger finger{panel, kvod};
    const skin::Box more = skin::common_button(6);
    const int more_x = (more.l + more.r) / 2, more_y = (more.t + more.b) / 2;
    constexpr int kSceneLevelX = (480 + 592) / 2, kMeetingX = (258 + 370) / 2, kIconY = 475;
    const auto level_opened = [&](int level) {
        return kvod.wait_for_log("Others pop-up level " + std::to_string(level), 1);
    };
    // The bar's button until the pop-up shows (a press while the main page still turns in is
    // not the bar's).
    ASSERT_TRUE(again_until([&] { finger.tap(more_x, more_y); }, [&] { return level_opened(1); }, 5000, 60000));
    const auto start = [&] {
        const size_t levels = count_of(kvod.err(), "Others pop-up level 4");
        if (!finger.tap(kSceneLevelX, kIconY) ||
            !peer_wait_until([&] { return count_of(kvod.err(), "Others pop-up level 4") > levels; }, 10000))
            return false;
        return finger.tap(kMeetingX, kIconY);
    };
    const auto leave = [&] {
        const size_t levels = count_of(kvod.err(), "Others pop-up level 1");
        return finger.tap(more_x, more_y) &&
               peer_wait_until([&] { return count_of(kvod.err(), "Others pop-up level 1") > levels; }, 10000);
    };
    EXPECT_TRUE(scenes_in_and_out(kvod, start, leave));
    EXPECT_TRUE(no_fault_in(kvod.err()));
    shut_down(kvod);
    fs::remove_all(root);
}

// The 3-D skin's scene panel from the bar: its meeting icon, then its exit icon; both act on the
// press.
TEST(SceneSoundMachine, TheScenePanelsIconsTappedQuickly) {
    TestRoot root;
    ASSERT_TRUE(make_3d_demo_root(root));
    ThreeDMachine m(root.dir());
    ASSERT_TRUE(m.ready());
    constexpr int kSceneX = 670 + 31, kBarY = 652 + 31;  // the bar's scene button
    constexpr int kMeetingX = 703 + 54, kMeetingY = 202 + 47, kExitX = 800 + 54, kExitY = 424 + 47;
    const auto seen = [&](const char* text) { return count_of(m.kvod.err(), text); };
    // Taps until the log shows what the tap does (a tap while a page still draws is dropped).
    const auto tap_until = [&](int x, int y, const char* text) {
        const size_t before = seen(text);
        return again_until([&] { tap(m.panel, x, y); }, [&] { return seen(text) > before; }, 3000, 60000);
    };
    const auto start = [&] {
        return tap_until(kSceneX, kBarY, "scene panel opened") &&
               tap_until(kMeetingX, kMeetingY, "scene_audio/meeting.mp3");
    };
    const auto leave = [&] { return tap_until(kExitX, kExitY, "IR_KEY = 0x01"); };
    EXPECT_TRUE(scenes_in_and_out(m.kvod, start, leave));
    EXPECT_TRUE(no_fault_in(m.kvod.err()));
    shut_down(m.kvod);
}

// The scene panel's applause during public play, tapped right as one of its short songs ends: the
// TV shows the applause picture (said on standard output) and the player is handed the sound
// once the next song starts, each time (a tap between two songs showed the picture and lost the
// sound).
TEST(SceneSoundMachine, TheApplauseBetweenTwoPublicPlaySongsIsHeard) {
    TestRoot root;
    ASSERT_TRUE(make_3d_demo_root(root));
    ThreeDMachine m(root.dir());
    ASSERT_TRUE(m.ready());
    constexpr int kSceneX = 670 + 31, kBarY = 652 + 31;  // the bar's scene button
    constexpr int kApplauseX = 401 + 44, kApplauseY = 207 + 42;
    const char* const kPicture = "changjing_tv/hecai.pcx open";
    const char* const kSound = "===/mnt/vod_tolm/effect/effect01.wav";
    const auto in_err = [&](const char* text, size_t from) { return count_of(m.kvod.err().substr(from), text); };
    const auto in_out = [&](const char* text, size_t from) { return count_of(m.kvod.out().substr(from), text); };
    ASSERT_TRUE(again_until([&] { tap(m.panel, kSceneX, kBarY); }, [&] { return in_err("scene panel opened", 0) > 0; },
                            3000, 60000));
    // Once the panel takes taps (a tap while it still jiggles in is dropped).
    ASSERT_TRUE(again_until([&] { tap(m.panel, kApplauseX, kApplauseY); }, [&] { return in_out(kPicture, 0) > 0; }, 3000,
                            60000));
    for (int round = 1; round <= 3; round++) {
        SCOPED_TRACE(round);
        const size_t from = m.kvod.err().size();
        ASSERT_TRUE(peer_wait_until([&] { return in_err("exit player loop", from) > 0; }, 30000));
        const size_t tapped = m.kvod.err().size(), tapped_out = m.kvod.out().size();
        tap(m.panel, kApplauseX, kApplauseY);
        ASSERT_TRUE(peer_wait_until([&] { return in_out(kPicture, tapped_out) > 0; }, 10000)) << m.kvod.out().substr(tapped_out);
        EXPECT_TRUE(peer_wait_until([&] { return in_err(kSound, tapped) > 0; }, 5000)) << m.kvod.err().substr(tapped);
        // The next round's tap comes after this song.
        ASSERT_TRUE(peer_wait_until([&] { return in_err("enter player loop", tapped) > 0; }, 30000));
    }
    EXPECT_TRUE(no_fault_in(m.kvod.err()));
    shut_down(m.kvod);
}
