// The Wi-Fi world the whole-machine network tests start from: the Wi-Fi files of the demo
// machine, an open network "Cafe", a WPA network "Home" with its password, the leases, and the
// dongle plugged.
#pragma once
#include <filesystem>
#include <string>

#include "platform/host/plat_wifi.h"
#include "support/test_root.h"

constexpr const char* kHomePassword = "86421357";

inline void wifi_world(const TestRoot& root) {
    root.write("/mnt/wifi/wpa_supplicant.conf",
               "##\n#Select_Ssid\n#Passwd\nctrl_interface=/var/run/wpa_supplicant\nnetwork={\n\tssid=\"Select_Ssid\"\n"
               "\tpsk=\"Passwd\"\n}\n");
    root.write("/mnt/wifi/hostapd.conf", "ssid=ZQ-F47_0000\nwpa_passphrase=90817265\n");
    root.write(PLAT_WIFI_WORLD, "net\topen\t35\t-\tCafe\nnet\twpa\t75\t" + std::string(kHomePassword) +
                                    "\tHome\nlease\twlan0\t192.168.8.20\nlease\teth0\t192.168.1.50\n");
    std::filesystem::create_directories(root.host("/mnt/prog_tolm"));
    plat_wifi_plug(root.dir(), true);
}
