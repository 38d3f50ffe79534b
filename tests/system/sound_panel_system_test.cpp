// The whole machine on the generated 3-D skin: a guest opens the sound panel from the common
// bar and taps treble up (the front panel gets the treble command and the settings file the new
// value) or reset (the next item plays at the reset volume).
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "support/test_media.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
// The generated bar's sound button and the karaoke screen's treble-up button (centres), and a
// spot of plain panel background.
constexpr int kSoundX = 604 + 31, kSoundY = 652 + 31;
constexpr int kTrebleUpX = 298 + 90 + 30, kTrebleUpY = 120 + 118 + 20;
constexpr int kResetX = 298 + 440 + 55, kResetY = 120 + 402 + 22;
constexpr int kPanelX = 298 + 10, kPanelY = 120 + 200;
constexpr uint32_t kPanelColour = 0xFF182840;

// Taps the bar's sound button until the panel shows. The bar takes presses once the main page
// has turned in: a press during the turn is not the bar's, so the guest taps again until the
// panel shows (a tap on the open panel's own button does nothing).
::testing::AssertionResult open_sound_panel(ThreeDMachine& m) {
    for (int n = 1; n <= 30; n++) {
        if (n % 3 == 1) tap(m.panel, kSoundX, kSoundY);
        m.kvod.signal(SIGUSR1);
        char name[32];
        snprintf(name, sizeof name, "/snaps/touch-%04d.png", n);
        const std::string png = m.kvod.scratch() + name;
        if (!wait_for_file(png, 10000)) return ::testing::AssertionFailure() << "no snapshot " << png;
        if (shown_at(png, kPanelX, kPanelY) != kPanelColour) continue;
        // KVOD_PICTURE_DIR: the machine's touch screen with the panel open, to be looked at.
        if (getenv("KVOD_PICTURE_DIR") != nullptr)
            fs::copy_file(png, std::string(getenv("KVOD_PICTURE_DIR")) + "/machine-sound-panel.png",
                          fs::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess();
    }
    m.kvod.signal(SIGTERM);
    m.kvod.wait();
    return ::testing::AssertionFailure() << "the sound panel did not open; " << m.kvod.scratch() << "\n"
                                         << m.kvod.err().substr(0, 20000);
}

TEST(SoundPanelMachine, TheBarOpensThePanelAndTrebleUpReachesTheFrontPanelAndTheFile) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready());
    const std::string& root = m.root;
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    ASSERT_TRUE(open_sound_panel(m));
    panel.clear_received();
    tap(panel, kTrebleUpX, kTrebleUpY);
    EXPECT_TRUE(peer_wait_until([&] { return holds(panel.received(PeerPanel::FrontPanel), {0x83, 2}); }, 10000));
    const std::string file = root + "/mnt/vod_tolm/audio123456789.dat";
    EXPECT_TRUE(peer_wait_until([&] { return read_host_file(file).rfind("1,", 0) == 0; }, 10000))
        << read_host_file(file);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}

// The panel's reset puts the music volume to 50; the filler that starts next plays at 50, not
// at the volume the machine had before the reset.
TEST(SoundPanelMachine, AfterTheResetTheNextItemStartsAtTheResetVolume) {
    const std::string root = root_with_3d_skin();
    fs::create_directories(root + "/mnt/vod_tolm");
    fs::copy_file(media_path("song_2s.mpg"), root + "/mnt/vod_tolm/conti0.mpg");
    ThreeDMachine m(root);
    ASSERT_TRUE(m.ready());
    const std::string said = "g_BBEVolume = ";
    auto volume_after = [&](size_t from) {
        const std::string log = m.kvod.err();
        const size_t at = log.find(said, from);
        return at == std::string::npos ? std::make_pair(-1, at) : std::make_pair(std::stoi(log.substr(at + said.size())), at);
    };
    // Before the reset the fillers play at the machine's volume (100 on a new machine).
    ASSERT_TRUE(peer_wait_until([&] { return volume_after(0).first >= 0; }, 30000)) << m.kvod.err();
    EXPECT_NE(volume_after(0).first, 50);
    ASSERT_TRUE(open_sound_panel(m));
    tap(m.panel, kResetX, kResetY);
    // The reset has run once the panel saved its values after the reset's log line; an item that
    // started while it ran may still have its old volume, the one after it cannot.
    ASSERT_TRUE(m.kvod.wait_for_log("index = 23 =", 10000)) << m.kvod.err();
    size_t reset = std::string::npos;
    ASSERT_TRUE(peer_wait_until([&] {
        const std::string log = m.kvod.err();
        return (reset = log.find("buffer = [0,0,4,4,4,3,5,4]", log.find("index = 23 ="))) != std::string::npos;
    }, 10000)) << m.kvod.err();
    size_t next = std::string::npos;
    ASSERT_TRUE(peer_wait_until([&] {
        const auto first = volume_after(reset);
        return first.first >= 0 && (next = volume_after(first.second + 1).second) != std::string::npos;
    }, 30000)) << m.kvod.err();
    EXPECT_EQ(volume_after(next).first, 50);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
