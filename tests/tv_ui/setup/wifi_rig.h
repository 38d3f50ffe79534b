// The Wi-Fi link layer against the scripted Wi-Fi world: a machine root with its command server,
// the Wi-Fi templates, the dongle plugged, the manual clock and the link state as at start.
#pragma once
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_wifi.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "support/wait_real.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_menu.h"

// The client configuration template as the demo machine ships it.
inline const char kClientTemplate[] =
    "##\n#Select_Ssid\n#Passwd\nctrl_interface=/var/run/wpa_supplicant\nnetwork={\n"
    "\tssid=\"Select_Ssid\"\n\tpsk=\"Passwd\"\n}\n";

class WifiRig : public ::testing::Test {
protected:
    TestRoot root;
    ManualClock clock;

    void SetUp() override {
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
        root.write("/mnt/wifi/wpa_supplicant.conf", kClientTemplate);
        root.write("/mnt/wifi/hostapd.conf", "ssid=ZQ-F47_6789\nwpa_passphrase=90817265\n");
        for (const char* dir : {"/mnt/vod_tolm", "/mnt/prog_tolm"}) plat_mkdir(dir);
        plat_wifi_plug(root.dir(), true);
        wlan0_mode = 0;
        thread_flag = 1;
        security_mode = '0';
        memset(essid_buf, 0, sizeof essid_buf);
        memset(essid_buf_bak, 0, sizeof essid_buf_bak);
        memset(g_net_passwd, 0, sizeof g_net_passwd);
        strcpy(host_ip, "192.168.1.99");
    }
    void TearDown() override {
        EXPECT_TRUE(wifi_link_job_stop(5000));
        plat_cmdserver_stop();
        command_msg_id = -1;
    }

    // World lines: net KIND SIGNAL PASSWORD NAME, lease DEVICE ADDRESS (tab-separated).
    void world(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        root.write(PLAT_WIFI_WORLD, text);
    }
    // The command lines the server saw, in order, from the mark on.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        std::istringstream in(root.read(PLAT_COMMAND_LOG).substr(mark_));
        std::string line;
        while (std::getline(in, line)) {
            for (const char* p : {"recorded: ", "run: "})
                if (line.rfind(p, 0) == 0) out.push_back(line.substr(strlen(p)));
        }
        return out;
    }
    bool ran(const std::string& command) const {
        for (const std::string& c : commands())
            if (c == command) return true;
        return false;
    }
    // Index of the first command at or after from that equals command, or -1.
    int index_of(const std::string& command, int from = 0) const {
        std::vector<std::string> c = commands();
        for (int i = from; i < (int)c.size(); i++)
            if (c[i] == command) return i;
        return -1;
    }
    void mark() { mark_ = root.read(PLAT_COMMAND_LOG).size(); }
    static bool job_ended() {
        return wait_real([] { return !wifi_link_job_busy(); }, 20000);
    }

private:
    size_t mark_ = 0;
};
