// The whole machine on the generated 3-D skin with the touch panel played by the peer: an
// operator opens the touch setup, switches the UI to English, changes the serial peripheral
// through its dialog, calibrates the panel with the four targets and goes back; the touches
// after that land where the panel is touched. A tap on a switch turns it over.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "tools/skin_setup_layout.h"
#include "tools/skin_system_layout.h"

namespace fs = std::filesystem;
using namespace system_layout;

namespace {
constexpr uint32_t kKeyFace = 0xFF37474F, kGoFace = 0xFF2E7D32, kTargetRed = 0xFFE53935;

// The first file in dir whose name starts with prefix; empty when none.
std::string file_in(const std::string& dir, const std::string& prefix) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return e.path().string();
    return "";
}

// The system settings tab shows: its language row's first option (not current in English) in
// the key face, where no sub-screen draws anything.
bool tab_shown(const std::string& png) {
    const Area a = row_option(0, 0);
    return shown_at(png, a.x + 12, a.y + 8) == kKeyFace;
}

TEST(SystemTabMachine, EnglishPeripheralAndCalibrationThenTouchesLandWhereAimed) {
    const std::string root = root_with_3d_skin();
    ASSERT_TRUE(make_touch_fonts(root));
    ThreeDMachine m(root);
    ASSERT_TRUE(m.ready()) << m.stop("not ready");
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    Snapshots snaps{kvod};
    const auto stop = [&](const std::string& what) { return m.stop(what); };
    const std::string missing = open_touch_setup_home(panel, snaps, "machine-system");
    ASSERT_EQ(missing, "") << stop(missing);
    // A press, and the release 300 ms later, at the middle of a.
    const auto tap_at = [&](const Area& a) {
        tap(panel, a.cx(), a.cy());
        return !::testing::Test::HasFatalFailure();
    };

    // English: the settings files are written at once, the tab is drawn again.
    ASSERT_TRUE(tap_at(row_option(0, 2))) << stop("English not taken");
    const std::string basic = file_in(root + "/mnt/vod_tolm", "basicsetting");
    ASSERT_FALSE(basic.empty()) << stop("no basic settings written");
    EXPECT_TRUE(snaps.until([](int) {},
                            [](const std::string& png) { return tab_shown(png) && text_in(png, kIpLabel); },
                            "machine-system-english.png", 20))
        << "the tab in English with its labels";

    // The peripheral through its dialog.
    ASSERT_TRUE(tap_at(row_option(1, 2))) << stop("peripheral not taken");
    ASSERT_TRUE(snaps.until([](int) {},
                            [](const std::string& png) {
                                return shown_at(png, kPeripheralConfirm.x + 12, kPeripheralConfirm.y + 8) == kGoFace;
                            },
                            "machine-system-peripheral.png", 10))
        << stop("no peripheral dialog");
    ASSERT_TRUE(tap_at(kPeripheralConfirm)) << stop("confirm not taken");
    EXPECT_TRUE(kvod.wait_for_log("Set baudRate = 9600", 10000)) << "the key box port at the new speed";

    // The calibration: the four targets, each shown before it is touched.
    ASSERT_TRUE(snaps.until([](int) {}, tab_shown, "machine-system-back.png", 10)) << stop("the tab did not come back");
    ASSERT_TRUE(tap_at(sub_button(0))) << stop("calibration not taken");
    for (int i = 0; i < 4; i++) {
        const Area t = calibration_target(i);
        ASSERT_TRUE(snaps.until([](int) {},
                                [&](const std::string& png) { return shown_at(png, t.x + 8, t.y + 8) == kTargetRed; },
                                ("machine-system-target-" + std::to_string(i) + ".png").c_str(), 10))
            << stop("target " + std::to_string(i) + " not shown");
        ASSERT_TRUE(tap_at(t)) << stop("target touch not taken");
    }
    const std::string ts_dir = root + "/mnt/vod_tolm/ts";
    ASSERT_TRUE(peer_wait_until([&] { return !file_in(ts_dir, "ts").empty(); }, 10000)) << stop("no calibration file");
    snaps.until([](int) {}, [](const std::string&) { return true; }, "machine-system-calibrated.png", 1);
    ASSERT_TRUE(tap_at(kBack)) << stop("back not taken");
    ASSERT_TRUE(snaps.until([](int) {}, tab_shown, "machine-system-after.png", 10)) << stop("no tab after calibration");

    // Touches 4 px inside a button open it, 4 px outside do nothing: the calibrated touches
    // land within 2 px of where the panel was touched.
    const Area info = sub_button(2);
    struct Case {
        const char* name;
        int x, y;
        bool opens;
    };
    const Case cases[] = {
        {"left of the button", info.x - 4, info.cy(), false},
        {"above the button", info.cx(), info.y - 4, false},
        {"inside its upper left corner", info.x + 4, info.y + 4, true},
        {"inside its lower right corner", info.x + info.w - 5, info.y + info.h - 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tap(panel, c.x, c.y);
        if (c.opens) {
            EXPECT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return !tab_shown(png); },
                                    "machine-system-opened.png", 10));
        } else {
            // Three snapshots in a row, the last well after the release: the tab stays.
            for (int k = 0; k < 3; k++) EXPECT_TRUE(tab_shown(snaps.take())) << k;
        }
        if (c.opens) {
            ASSERT_TRUE(tap_at(kBack));
            ASSERT_TRUE(snaps.until([](int) {}, tab_shown, "machine-system-again.png", 10));
        }
    }
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}

// Each of the tab's switches turns over at a tap on its knob, and back at the next: a guest taps
// the switch where it is drawn, not the half it would slide to.
TEST(SystemTabMachine, ATapOnASwitchsKnobTurnsItOver) {
    constexpr uint32_t kOffFace = 0xFF546E7A, kOnFace = kGoFace;
    const std::string root = root_with_3d_skin();
    ASSERT_TRUE(make_touch_fonts(root));
    ThreeDMachine m(root);
    ASSERT_TRUE(m.ready()) << m.stop("not ready");
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    Snapshots snaps{kvod};
    const auto stop = [&](const std::string& what) { return m.stop(what); };
    const std::string missing = open_touch_setup_home(panel, snaps, "machine-switch");
    ASSERT_EQ(missing, "") << stop(missing);
    // The switch's face at the middle of its top edge, clear of the knob and the caption.
    const auto face = [](const std::string& png, const Area& a) { return shown_at(png, a.cx(), a.y + 2); };
    for (int i : {2, 0}) {  // the next-song hint, the singer pictures
        SCOPED_TRACE(i);
        const Area sw = sys_switch(i);
        for (int turn = 0; turn < 2; turn++) {
            const uint32_t before = face(snaps.take(), sw);
            ASSERT_TRUE(before == kOffFace || before == kOnFace) << std::hex << before << " " << snaps.last;
            const bool on = before == kOnFace;
            // The knob: left while off, right while on.
            tap(panel, on ? sw.x + sw.w - sw.h / 2 : sw.x + sw.h / 2, sw.cy());
            EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return face(png, sw) == (on ? kOffFace : kOnFace); },
                                    "machine-switch-turned.png"))
                << "turn " << turn << " from " << (on ? "on" : "off") << " " << snaps.last;
        }
    }
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
