// The whole machine on the generated 3-D skin: a guest opens the service panel from the common
// bar, opens the QR-code page with the machine's pairing code, and closes everything with a
// press outside.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
// The generated bar's service button, the QR-code icon (row 8), a spot of panel background and
// a spot of the QR-code page's white square (page at the panel's corner + (104, 10)).
constexpr int kServiceX = 736 + 31, kServiceY = 652 + 31;
constexpr int kQrIconX = 701 + 58, kQrIconY = 348 + 50;
constexpr int kPanelX = 292 + 30, kPanelY = 160 + 150;
constexpr uint32_t kPanelColour = 0xFF182438;
constexpr int kQrPageX = 292 + 104 + 170, kQrPageY = 160 + 10 + 38;
// The blessing icon (row 2) and a spot of the blessing page's writing pad.
constexpr int kBlessingIconX = 579 + 58, kBlessingIconY = 224 + 50;
constexpr int kPadX = 312 + 255, kPadY = 100 + 370;
constexpr uint32_t kPadColour = 0xFFF8F8F8;

TEST(ServicePanelMachine, TheBarOpensThePanelItsQrPageShowsTheCodeAPressOutsideClosesAndItsBlessingPageOpens) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready());
    const std::string& root = m.root;
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    Snapshots snaps{kvod};
    const auto panel_shown = [](const std::string& png) { return shown_at(png, kPanelX, kPanelY) == kPanelColour; };
    // The QR-code icon's white frame in its place: the icons have all dropped in.
    const auto icons_in = [](const std::string& png) { return shown_at(png, 701 + 17, 348 + 3) == 0xFFFFFFFF; };
    // A press during the main page's turn is not the bar's: the guest taps again until it shows.
    const bool opened = snaps.until([&](int k) { if (k % 3 == 0) tap(panel, kServiceX, kServiceY); },
                                    [&](const std::string& png) { return panel_shown(png) && icons_in(png); },
                                    "machine-service-panel.png");
    if (!opened) {
        kvod.signal(SIGTERM);
        kvod.wait();
        FAIL() << "the service panel did not open; " << kvod.scratch() << "\n" << kvod.err().substr(0, 20000);
    }
    tap(panel, kQrIconX, kQrIconY);
    EXPECT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return shown_at(png, kQrPageX, kQrPageY) == 0xFFFFFFFF; },
                            "machine-service-qr-page.png", 10));
    ASSERT_EQ(panel.send_screen_touch(100, 300, 0x81), 0);  // closes at the press
    usleep(300000);
    ASSERT_EQ(panel.send_screen_touch(100, 300, 0x84), 0);
    EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) {
        return !panel_shown(png) && shown_at(png, kQrPageX, kQrPageY) != 0xFFFFFFFF;
    }, "machine-service-closed.png", 10));
    // Opened again, the panel's blessing icon opens the handwritten blessing page with its pad.
    ASSERT_TRUE(snaps.until([&](int k) { if (k % 3 == 0) tap(panel, kServiceX, kServiceY); },
                            [&](const std::string& png) { return panel_shown(png) && icons_in(png); },
                            "machine-service-panel-again.png"));
    tap(panel, kBlessingIconX, kBlessingIconY);
    EXPECT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return shown_at(png, kPadX, kPadY) == kPadColour; },
                            "machine-blessing-page.png", 10));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
