// The whole machine on the generated 3-D skin: a guest opens the sound panel from the common
// bar and taps treble up; the front panel gets the treble command and the settings file the new
// value.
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
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
// The generated bar's sound button and the karaoke screen's treble-up button (centres), and a
// spot of plain panel background.
constexpr int kSoundX = 604 + 31, kSoundY = 652 + 31;
constexpr int kTrebleUpX = 298 + 90 + 30, kTrebleUpY = 120 + 118 + 20;
constexpr int kPanelX = 298 + 10, kPanelY = 120 + 200;
constexpr uint32_t kPanelColour = 0xFF182840;

TEST(SoundPanelMachine, TheBarOpensThePanelAndTrebleUpReachesTheFrontPanelAndTheFile) {
    // The bar takes presses once the main page has turned in: a press during the turn is not
    // the bar's, so the guest taps again until the panel shows (a tap on the open panel's own
    // button does nothing).
    ThreeDMachine m;
    ASSERT_TRUE(m.ready());
    const std::string& root = m.root;
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    bool open = false;
    for (int n = 1; n <= 30 && !open; n++) {
        if (n % 3 == 1) tap(panel, kSoundX, kSoundY);
        kvod.signal(SIGUSR1);
        char name[32];
        snprintf(name, sizeof name, "/snaps/touch-%04d.png", n);
        const std::string png = kvod.scratch() + name;
        ASSERT_TRUE(wait_for_file(png, 10000));
        open = shown_at(png, kPanelX, kPanelY) == kPanelColour;
        // KVOD_PICTURE_DIR: the machine's touch screen with the panel open, to be looked at.
        if (open && getenv("KVOD_PICTURE_DIR") != nullptr)
            fs::copy_file(png, std::string(getenv("KVOD_PICTURE_DIR")) + "/machine-sound-panel.png",
                          fs::copy_options::overwrite_existing);
    }
    if (!open) {
        kvod.signal(SIGTERM);
        kvod.wait();
        FAIL() << "the sound panel did not open; " << kvod.scratch() << "\n" << kvod.err().substr(0, 20000);
    }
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
}  // namespace
