// The operator joins a Wi-Fi network from the touch setup of the running machine on the
// generated 3-D skin, the dongle plugged and the networks "Cafe" (open) and "Home" (WPA) around:
// the system tab's address screen, the access-point screen, then the client's network screen
// lists the scan, "Home" opens the keyboard, the password typed and connected. The next start
// links to "Home" by itself.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/plat_cmdserver.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "system/wifi_world.h"
#include "tools/skin_setup_layout.h"
#include "tools/skin_system_layout.h"

namespace {
using namespace setup_layout;
using system_layout::kIpSet;
using system_layout::row_option;
constexpr uint32_t kKeyFace = 0xFF37474F, kGoFace = 0xFF2E7D32, kLitSignal = 0xFF66BB6A;

bool face_at(const std::string& png, const Area& a, uint32_t colour) { return shown_at(png, a.x + 12, a.y + 8) == colour; }

// The row of a network on the first page of the list the scan wrote (name, security and signal
// lines a network; hidden ones are not listed); -1 when it is not there.
int row_of(const std::string& list, const std::string& name) {
    std::istringstream in(list);
    std::string line, crypt, signal;
    int row = 0;
    while (std::getline(in, line) && std::getline(in, crypt) && std::getline(in, signal)) {
        if (line.size() < 1) continue;
        if (line == name) return row < 4 ? row : -1;
        row++;
    }
    return -1;
}

bool grep(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(WifiTouchMachine, TheOperatorJoinsHomeFromTheSystemTabAndTheNextStartReconnects) {
    TestRoot root;
    place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
    ASSERT_TRUE(make_touch_fonts(root.dir()));
    wifi_world(root);
    {
        ThreeDMachine m(root.dir());
        ASSERT_TRUE(m.ready()) << m.kvod.err();
        Snapshots snaps{m.kvod};
        const auto stop = [&](const std::string& what) { return m.stop(what); };
        const std::string missing = open_touch_setup_home(m.panel, snaps, "machine-wifi");
        ASSERT_EQ(missing, "") << stop(missing);
        // The tab: its language row's second option (not the language in force) in the key face.
        const auto tab_shown = [](const std::string& png) { return face_at(png, row_option(0, 1), kKeyFace); };
        // Opens a screen with a tap, again while it does not show when the place is harmless on
        // the next screen (a tap while a page draws can be lost); keeps its picture as name.
        const auto open = [&](const Area& a, const std::function<bool(const std::string&)>& shown, const char* name,
                              bool again = true) {
            return snaps.until([&](int k) { if (k == 0 || (again && k % 8 == 0)) tap(m.panel, a.cx(), a.cy()); }, shown, name);
        };
        // Back once: a second touch there would open the tab's calibration.
        const auto back_to_tab = [&] { return open(kNetBack, tab_shown, "machine-wifi-tab.png", false); };

        // The address screen: its digits lit, the rest grey until an address is typed.
        ASSERT_TRUE(open(kIpSet, [](const std::string& png) { return face_at(png, ip_key(1), kKeyFace); },
                         "machine-wifi-address.png"))
            << stop("no address screen");
        ASSERT_TRUE(back_to_tab()) << stop("the address screen did not go back");

        // The access point: its keypad and confirm; the switch on, as the file has a passphrase.
        ASSERT_TRUE(open(row_option(3, 1), [](const std::string& png) { return face_at(png, kApConfirm, kGoFace); },
                         "machine-wifi-access-point.png"))
            << stop("no access-point screen");
        ASSERT_TRUE(back_to_tab()) << stop("the access-point screen did not go back");

        // The client: the network screen scans and lists; "Home" has no stored password, so the
        // keyboard opens.
        ASSERT_TRUE(open(row_option(3, 0),
                         [](const std::string& png) { return shown_at(png, wifi_signal(0).x + 5, wifi_signal(0).cy()) == kLitSignal; },
                         "machine-wifi-networks.png"))
            << stop("no network list");
        const int home = row_of(root.read("/mnt/wifi/essidlist.txt"), "Home");
        ASSERT_GE(home, 0) << root.read("/mnt/wifi/essidlist.txt");
        const auto keyboard_shown = [](const std::string& png) {
            return face_at(png, letter_key(0), kKeyFace) && face_at(png, letter_key(26), kKeyFace);
        };
        ASSERT_TRUE(open(wifi_row(home), keyboard_shown, "machine-wifi-keyboard.png")) << stop("no keyboard");
        // Each digit seen typed (one more mark in the text line) before the next.
        const std::string password = kHomePassword;
        for (size_t i = 0; i < password.size(); i++) {
            const Area key = letter_key(26 + (password[i] - '0'));
            ASSERT_TRUE(snaps.until([&](int k) { if (k % 8 == 0) tap(m.panel, key.cx(), key.cy()); },
                                    [&](const std::string& png) { return light_columns(png, kKeyboardText).runs == (int)i + 1; },
                                    "machine-wifi-typed.png"))
                << stop("digit " + std::to_string(i) + " not typed");
        }
        // Connect: the link comes up with the typed password, the list marks "Home" as linked.
        tap(m.panel, letter_key(41).cx(), letter_key(41).cy());
        ASSERT_TRUE(peer_wait_until([&] { return root.read("/mnt/vod_tolm/wpa_supplicant.conf").rfind("#1", 0) == 0; }, 30000))
            << stop("no link");
        EXPECT_EQ(root.read("/mnt/vod_tolm/netpasswd"), std::string("Home\0\n86421357\0          \0\n", 27));
        EXPECT_EQ(root.read("/sys/class/net/wlan0/operstate"), "up\n");
        const Area bar = wifi_signal(home);
        const Area mark = {bar.x + kWifiMarkOffset.x, bar.y + kWifiMarkOffset.y, kWifiMarkOffset.w, kWifiMarkOffset.h};
        EXPECT_TRUE(snaps.until([](int) {},
                                [&](const std::string& png) {
                                    return !keyboard_shown(png) &&
                                           colour_spot(png, kGoFace, mark.x, mark.y, mark.x + mark.w, mark.y + mark.h).shown;
                                },
                                "machine-wifi-linked.png"))
            << "the linked mark beside Home";
        EXPECT_FALSE(grep(m.kvod.err(), password)) << "the password is never logged";
        m.kvod.signal(SIGTERM);
        EXPECT_EQ(m.kvod.wait(), 0);
    }

    // The next start: the dongle watch links to "Home" with the stored password.
    const size_t before = root.read(PLAT_COMMAND_LOG).size();
    ThreeDMachine again(root.dir());
    ASSERT_TRUE(again.ready()) << again.kvod.err();
    EXPECT_TRUE(peer_wait_until([&] { return grep(again.kvod.err(), "essid_buf = Home"); }, 30000)) << again.kvod.err();
    EXPECT_TRUE(peer_wait_until([&] { return grep(root.read(PLAT_COMMAND_LOG).substr(before), "udhcpc -n -i wlan0"); }, 30000));
    EXPECT_FALSE(grep(again.kvod.err(), kHomePassword)) << "the password is never logged";
    again.kvod.signal(SIGTERM);
    EXPECT_EQ(again.kvod.wait(), 0);
}
}  // namespace
