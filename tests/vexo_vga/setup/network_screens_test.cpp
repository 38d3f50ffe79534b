// The address, access-point and Wi-Fi network screens of the system tab, pushed over the setup
// home and driven by taps on the generated skins, against the command server and the scripted
// Wi-Fi world.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_wifi.h"
#include "setup_rig.h"
#include "support/test_root.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/setup/wifi_store.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/setup/network_screens.h"

namespace {
using namespace setup_layout;

// Select_Ssid and Passwd are the places to fill in. They stand in comment lines and again inside
// the network block; the keyboard test looks for the filled ssid and psk lines.
constexpr const char* kClientTemplate =
    "##\n#Select_Ssid\n#Passwd\nctrl_interface=/var/run/wpa_supplicant\nnetwork={\n"
    "\tssid=\"Select_Ssid\"\n\tpsk=\"Passwd\"\n}\n";
// The two files differ just in the # before wpa_passphrase: that sign is the state of the password
// switch, and the passphrase itself stays in the file while it is off.
constexpr const char* kApOn = "ssid=ZQ-F47_6789\nwpa_passphrase=90817265\n";
constexpr const char* kApOff = "ssid=ZQ-F47_6789\n#wpa_passphrase=90817265\n";
// Expected after a change to the access-point file, in this order; the passphrase test appends it
// to the change commands of a case.
const std::vector<std::string> kRestart = {"killall udhcpc", "brctl addbr br0", "killall hostapd", "killall udhcpd",
                                           "/mnt/wifi/wifi.sh"};

// The setup home with the command server, the Wi-Fi templates and the dongle plugged.
class NetworkScreens : public CatalogueSetupRig {
protected:
    // The files and the dongle are in place before the setup opens, and the mark comes last, so
    // commands run while opening do not count for a test. The link globals are set by hand because
    // they would otherwise carry the state of an earlier test.
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
        root.write("/mnt/wifi/wpa_supplicant.conf", kClientTemplate);
        root.write("/mnt/wifi/hostapd.conf", kApOn);
        plat_mkdir("/mnt/prog_tolm");
        plat_wifi_plug(root.dir(), true);
        wlan0_mode = 0;
        wlan_exist_flag = true;
        security_mode = '0';
        memset(essid_buf, 0, sizeof essid_buf);
        memset(essid_buf_bak, 0, sizeof essid_buf_bak);
        memset(g_net_passwd, 0, sizeof g_net_passwd);
        strcpy(host_ip, "192.168.1.50");
        g_basic_setting.WifiPasswdFlag = 1;
        open_setup();
        to_setup_home();
        mark();
    }
    // The order matters: the screens go first, then a link job still running gets up to 5 s to
    // end, and then the command server stops, since a job may still be sending it commands. The
    // queue id is reset so that nothing uses the old queue.
    void TearDown() override {
        CatalogueSetupRig::TearDown();
        EXPECT_TRUE(wifi_link_job_stop(5000));
        plat_cmdserver_stop();
        command_msg_id = -1;
        wlan0_mode = 0;
        wlan_exist_flag = false;
    }

    template <class R>
    R* push(void (*init)(screen_stru*)) {
        // The local record lives just for this call. The returned pointer is to the record on top
        // of the stack and holds until that screen leaves.
        screen_stru scr{};
        init(&scr);
        EXPECT_EQ(screen_push(&scr, nullptr), 0);
        return top<R>();
    }
    // World lines: net KIND SIGNAL PASSWORD NAME (tab-separated).
    void world(const std::vector<std::string>& lines) {
        // Each call replaces the whole world. An empty list writes an empty file: a world without
        // networks, not a missing one.
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        root.write(PLAT_WIFI_WORLD, text);
    }
    // For example net("wpa", 55, "secret99", "Home") gives the fields net, wpa, 55, secret99 and
    // Home. The tests write "-" as the password of an open network.
    static std::string net(const char* kind, int signal, const char* password, const std::string& name) {
        return std::string("net\t") + kind + "\t" + std::to_string(signal) + "\t" + password + "\t" + name;
    }
    // The command lines the server saw since the mark.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        // The mark is a byte offset into a log that may only grow: substr throws if the log has
        // become shorter than the mark. Lines with neither prefix are skipped, and the prefix is
        // cut from the others.
        std::istringstream in(root.read(PLAT_COMMAND_LOG).substr(mark_));
        std::string line;
        while (std::getline(in, line))
            for (const char* p : {"recorded: ", "run: "})
                if (line.rfind(p, 0) == 0) out.push_back(line.substr(strlen(p)));
        return out;
    }
    void mark() { mark_ = root.read(PLAT_COMMAND_LOG).size(); }
    // The frame is 1280 pixels wide and stored row by row; the coordinates are not checked.
    static uint32_t at(int x, int y) { return screen()[y * 1280 + x]; }
    bool ran(const std::string& c) const {
        for (const std::string& x : commands())
            if (x == c) return true;
        return false;
    }
    // Every command of want ran, in that order.
    bool ran_in_order(const std::vector<std::string>& want) const {
        std::vector<std::string> c = commands();
        // Other commands may stand between the wanted ones: a, x, b satisfies {a, b}, but b, a
        // does not. An empty list is satisfied by any log, so a test for "nothing ran" must look
        // at commands() itself.
        size_t at = 0;
        for (const std::string& x : c)
            if (at < want.size() && x == want[at]) at++;
        return at == want.size();
    }

private:
    size_t mark_ = 0;
};

// --- the address screen ---

class SetIp : public NetworkScreens {
protected:
    // Points into the record on the screen stack, so it is fetched again after another screen has
    // covered this one.
    set_ip_stru* s = nullptr;
    void SetUp() override {
        NetworkScreens::SetUp();
        // Change_Message() has to follow the language, since it loads the texts; the notices below
        // are compared in English.
        g_SetupData.Language = '2';
        Change_Message();
        s = push<set_ip_stru>(init_set_ip_screen_para);
        ASSERT_NE(s, nullptr);
    }
    void type(const std::string& text) {
        // A digit is its own key number and the dot is key 10, so the text may hold nothing but
        // digits and dots.
        for (char c : text) tap(ip_key(c == '.' ? 10 : c - '0'));
    }
    // "1" for each enabled key: digits 0-9, dot, delete, delete-all, confirm.
    std::string mask() const {
        // An empty field gives "1111111111 0000": all digits can be tapped, and the four other
        // keys are grey.
        std::string m;
        for (const tri_pic_button_stru& d : s->digit) m += d.enable ? '1' : '0';
        m += ' ';
        for (const tri_pic_button_stru* k : {&s->dot, &s->del, &s->del_all, &s->confirm}) m += k->enable ? '1' : '0';
        return m;
    }
};

// The keypad keeps the text a possible address after each key, so most bad input cannot be typed
// at all. After "25" the keys 0 to 5 stay enabled, as 250 to 255 are the values left. The dot goes
// grey once three dots are there, and confirm opens with the first digit of the fourth part.
TEST_F(SetIp, KeysFollowTheAddressBeingTyped) {
    struct Case {
        const char* typed;
        const char* mask;  // digits 0-9, then dot, delete, delete-all, confirm
    } cases[] = {
        {"", "1111111111 0000"},
        {"1", "1111111111 1110"},
        {"25", "1111110000 1110"},    // 250-255 only
        {"255", "0000000000 1110"},   // no fourth digit
        {"0", "0000000000 1110"},     // no leading zero
        {"192.168.1.", "1111111111 0110"},
        {"192.168.1.9", "1111111111 0111"},
        {"1.2.3.0", "0000000000 0111"},
    };
    for (const Case& c : cases) {
        tap(ip_key(12));  // delete-all (grey on an empty field: nothing)
        type(c.typed);
        EXPECT_STREQ(s->ip, c.typed);
        EXPECT_EQ(mask(), c.mask) << c.typed;
    }
    // A grey key ignores the tap: "256" cannot be typed, delete takes one character.
    tap(ip_key(12));
    type("256");
    EXPECT_STREQ(s->ip, "25");
    tap(ip_key(11));
    EXPECT_STREQ(s->ip, "2");
    // The shown label must follow the text after a delete as well.
    EXPECT_EQ(text_of(s->ip_label), "2");
}

// The role chooses the interface: 2 (client) is wlan0, 1 (access point) is br0 and 0 is eth0. The
// last three addresses can be typed, so confirm has to refuse them itself: all zeros, a last part
// of 255, and a multicast address.
TEST_F(SetIp, ConfirmAppliesOnlyAValidAddressToTheInterfaceOfTheRole) {
    struct Case {
        const char* typed;
        unsigned char mode;
        const char* device;
        bool applied;
    } cases[] = {
        {"192.168.1.99", 2, "wlan0", true},
        {"10.0.0.7", 1, "br0", true},
        {"172.16.5.4", 0, "eth0", true},
        {"0.0.0.0", 0, "eth0", false},     // the keypad lets these through
        {"10.0.0.255", 2, "wlan0", false},
        {"224.1.1.1", 0, "eth0", false},
    };
    for (const Case& c : cases) {
        wlan0_mode = c.mode;
        // Copied before the tap, because host_ip is a buffer that a confirm overwrites, and each
        // case starts from what the last one left.
        const std::string before = host_ip;
        const std::string file_before = root.read("/mnt/prog_tolm/palmip.txt");
        const std::string device_before = plat_net_address(c.device);
        type(c.typed);
        tap(ip_key(13));
        EXPECT_EQ(popup_text(s->pop_label), c.applied ? "Set IP success" : "Set IP Failed") << c.typed;
        // Emptied on success and on failure alike, which is why the next case can type without
        // deleting first.
        EXPECT_STREQ(s->ip, "") << c.typed;
        EXPECT_EQ(text_of(s->ip_label), "");
        EXPECT_EQ(mask(), "1111111111 0000");
        // Three places must agree after a success: the global, the file and the interface. After a
        // refusal none of them may have changed.
        if (c.applied) {
            EXPECT_STREQ(host_ip, c.typed);
            EXPECT_EQ(root.read("/mnt/prog_tolm/palmip.txt"), c.typed);  // no line end
            EXPECT_EQ(plat_net_address(c.device), c.typed);
        } else {
            EXPECT_EQ(host_ip, before) << c.typed;
            EXPECT_EQ(root.read("/mnt/prog_tolm/palmip.txt"), file_before) << c.typed;
            EXPECT_EQ(plat_net_address(c.device), device_before) << c.typed;
        }
    }
}

// The interface refuses the address (the dongle was pulled while its role stayed client): the
// failure shows and the machine keeps the address it had.
TEST_F(SetIp, AnAddressTheInterfaceRefusesLeavesTheOldOne) {
    // Given content first, so that an untouched file can be told from one that was never written.
    root.write("/mnt/prog_tolm/palmip.txt", "192.168.1.50");
    wlan0_mode = 2;
    ASSERT_EQ(plat_wifi_plug(root.dir(), false), 0);
    // The address itself is valid, so the failure comes from the interface. The global and the
    // file must then still hold the old address, although the keypad and the address check let the
    // new one through.
    type("192.168.1.99");
    tap(ip_key(13));
    EXPECT_EQ(popup_text(s->pop_label), "Set IP Failed");
    EXPECT_STREQ(host_ip, "192.168.1.50");
    EXPECT_EQ(root.read("/mnt/prog_tolm/palmip.txt"), "192.168.1.50");
    EXPECT_EQ(plat_net_address("wlan0"), "");
    EXPECT_STREQ(s->ip, "");
    EXPECT_EQ(mask(), "1111111111 0000");
}

TEST_F(SetIp, NoticeHidesAfterTwoSecondsAndTypedTextOutlivesACoveringScreen) {
    type("192.168.1.99");
    tap(ip_key(13));
    ASSERT_EQ(popup_text(s->pop_label), "Set IP success");
    // The clock is moved by hand to 1 ms past the two seconds, and the notice goes with the next
    // pass.
    plat_clock_advance_us(2001 * 1000);
    pass(0, 0, 0);
    EXPECT_EQ(popup_text(s->pop_label), "");

    type("10.1.2");
    // Any screen would do as the cover; what counts is that the one below comes back with its
    // text, its label and its key states.
    push<set_router_stru>(init_set_router_screen_para);
    tap(kNetBack);
    ASSERT_EQ(stack().back(), (int)SCREEN_ID_SETUP_SET_IP);
    // Taken again from the stack, as the pointer from before the push is not to be relied on.
    s = top<set_ip_stru>();
    EXPECT_STREQ(s->ip, "10.1.2");
    EXPECT_EQ(text_of(s->ip_label), "10.1.2");
    EXPECT_EQ(mask(), "1111111111 1110");
    snapshot("setup_ip_screen.png");
    tap(kNetBack);
    EXPECT_EQ(stack().back(), (int)SCREEN_ID_SETUP_HOME);
}

// --- the access-point screen ---

class SetRouter : public NetworkScreens {
protected:
    set_router_stru* s = nullptr;
    void open() { s = push<set_router_stru>(init_set_router_screen_para); }
    void digits(const std::string& d) {
        for (char c : d) tap(tab_key(c - '0'));
    }
    // A tap on the half of the switch that turns it over.
    void flip() {
        const Area& a = kApSwitch;
        // The left half of the switch turns it off and the right half turns it on, so the half to
        // tap depends on the state just before the tap.
        tap(Area{a.x + (s->route_switch.state == SWITCH_STATE_ON ? 0 : a.w / 2), a.y, a.w / 2, a.h});
    }
};

// The name counts as running only with both the access-point role and the dongle. The third case
// lacks the role and the fourth the dongle, and both read as not started.
TEST_F(SetRouter, NameLineTellsWhetherTheAccessPointRuns) {
    struct Case {
        unsigned char mode;
        bool dongle;
        char language;
        const char* name;
    } cases[] = {
        {1, true, '2', "WIFI turning on:ZQ-F47_6789"},
        {1, true, '0', "已启动WIFI:ZQ-F47_6789"},
        {2, true, '2', "WIFI Not Started "},
        {1, false, '2', "WIFI Not Started "},
    };
    for (const Case& c : cases) {
        wlan0_mode = c.mode;
        wlan_exist_flag = c.dongle;
        g_SetupData.Language = c.language;
        Change_Message();
        // Opened anew for each case, after the globals and the texts are set, so the line is built
        // from them.
        open();
        EXPECT_EQ(text_of(s->route_name), c.name) << (int)c.mode << c.dongle << c.language;
        tap(kNetBack);
    }
}

// Each case writes the file, opens the page, plays its steps and compares the commands, the
// setting and the page. Turning the switch on runs nothing by itself: without eight confirmed
// digits the file stays off. Turning it off needs no digits and has taken effect once the page is
// left.
TEST_F(SetRouter, PassphraseChangesReachTheFileOnlyThroughConfirmOrTheSwitchOff) {
    g_SetupData.Language = '2';
    Change_Message();
    const std::string on = "sed -i 's/#wpa/wpa/g' /mnt/wifi/hostapd.conf";
    const std::string off = "sed -i 's/wpa/#wpa/g' /mnt/wifi/hostapd.conf";
    // The pattern contains the old passphrase, so the page can replace only what it read from the
    // file when it opened.
    const std::string replace = "sed -i 's/wpa_passphrase=90817265/wpa_passphrase=12345678/g' /mnt/wifi/hostapd.conf";
    enum Step { SWITCH, CONFIRM, BACK };
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::pair<Step, const char*>> steps;  // SWITCH toggles; digits typed before the step
        std::vector<std::string> commands;                // in order; empty: nothing run
        unsigned char flag;                               // WifiPasswdFlag after
        // Worth noting: the same eight digits count as saved, with the notice and an emptied
        // field, yet run no command. Digits typed while the switch is off are not taken. Turning
        // it on and confirming runs the on command before the replacement.
        bool saved;                                       // a confirm was taken: notice shown, field emptied
    } cases[] = {
        {"7 digits", kApOn, {{CONFIRM, "1234567"}}, {}, 1, false},
        {"8 new digits", kApOn, {{CONFIRM, "12345678"}}, {replace}, 1, true},
        {"same 8 digits", kApOn, {{CONFIRM, "90817265"}}, {}, 1, true},
        {"off and back", kApOn, {{SWITCH, ""}, {BACK, ""}}, {off}, 0, false},
        {"on and back", kApOff, {{SWITCH, ""}, {BACK, ""}}, {}, 0, false},
        {"digits while off", kApOff, {{CONFIRM, "12345678"}}, {}, 0, false},
        {"on and 8 digits", kApOff, {{SWITCH, ""}, {CONFIRM, "12345678"}}, {on, replace}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root.write("/mnt/wifi/hostapd.conf", c.file);
        // This compares pointers, not text. It works because the cases hold the constants
        // themselves; a case with its own literal would count as off.
        g_basic_setting.WifiPasswdFlag = c.file == kApOn ? 1 : 0;
        open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->route_switch.state, c.file == kApOn ? SWITCH_STATE_ON : SWITCH_STATE_OFF);
        // Set after opening, so that just the commands of the steps are compared.
        mark();
        std::string typed;
        for (const auto& [step, d] : c.steps) {
            digits(d);
            // What the field should hold: nothing while the switch is off, otherwise the digits of
            // this step, eight at most. It is worked out before the step's own tap, because a
            // confirm empties the field and the switch changes what is accepted.
            typed = s != nullptr && s->pswd_switch == 1 ? std::string(d).substr(0, 8) : "";
            EXPECT_EQ(text_of(s->pswd_label), std::string(typed.size(), '*'));
            if (step == SWITCH) flip();
            if (step == CONFIRM) tap(kApConfirm);
            if (step == BACK) tap(kNetBack);
        }
        std::vector<std::string> want = c.commands;
        // A change is followed by the restart: the "off and back" case expects the off command and
        // then the five restart commands, six in all.
        if (!want.empty()) want.insert(want.end(), kRestart.begin(), kRestart.end());
        // Tested apart, since ran_in_order() is true for an empty list whatever was run.
        if (want.empty()) EXPECT_TRUE(commands().empty()) << commands().size();
        else EXPECT_TRUE(ran_in_order(want));
        EXPECT_EQ(g_basic_setting.WifiPasswdFlag, c.flag);
        // After a back step the page is gone and s must not be read, so these checks are for the
        // cases that stayed on it.
        if (stack().back() == (int)SCREEN_ID_SETUP_SET_ROUTER) {
            // A confirm that saved empties the field; one that did nothing keeps the digits.
            EXPECT_EQ(s->pswd, c.saved ? std::string() : typed);
            EXPECT_EQ(text_of(s->tip_label), c.saved ? "Data saving , wait!" : "");
            // By the time the tap returns the label is disabled again, but it keeps its text,
            // which is how the test can still see that the notice was set.
            EXPECT_FALSE(s->tip_label.enabled);
            tap(kNetBack);
        }
        ASSERT_EQ(stack().back(), (int)SCREEN_ID_SETUP_HOME);
    }
}

// The file read back is the save's result: a passphrase the file did not take (its line changed
// under the page, or the file gone) is said unsaved, and the page and the setting follow the file.
TEST_F(SetRouter, AChangeTheFileDidNotTakeIsSaidUnsaved) {
    g_SetupData.Language = '2';
    Change_Message();
    const struct {
        const char* name;
        const char* file;  // the file as the confirm finds it; null: gone
        unsigned char on_after;
    } cases[] = {{"another passphrase", "ssid=ZQ-F47_6789\nwpa_passphrase=11112222\n", 1}, {"file gone", nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.write("/mnt/wifi/hostapd.conf", kApOn);
        g_basic_setting.WifiPasswdFlag = 1;
        open();
        ASSERT_NE(s, nullptr);
        // Changed after the page has read 90817265: the replacement then looks for a passphrase
        // that is no longer in the file and alters nothing.
        if (c.file != nullptr) root.write("/mnt/wifi/hostapd.conf", c.file);
        else plat_remove("/mnt/wifi/hostapd.conf");
        digits("12345678");
        tap(kApConfirm);
        EXPECT_EQ(text_of(s->tip_label), "Not saved: I/O error");
        // With 11112222 the line is still active, so the page stays on. Without a file there is no
        // passphrase, so page and setting go to off.
        EXPECT_EQ(s->old_pswd_switch, c.on_after);
        EXPECT_EQ(g_basic_setting.WifiPasswdFlag, c.on_after);
        tap(kNetBack);
    }
}

// A missing file reads as switched off with an empty old passphrase. The switch has to be turned
// over first, as digits are not taken while it is off.
TEST_F(SetRouter, MissingConfigurationStartsOffAndDigitsStayMasked) {
    plat_remove("/mnt/wifi/hostapd.conf");
    open();
    EXPECT_EQ(s->old_pswd_switch, 0);
    EXPECT_STREQ(s->old_pswd, "");
    EXPECT_EQ(s->route_switch.state, SWITCH_STATE_OFF);
    flip();
    digits("4321");
    // The record holds the plain digits; the stars are made for the label alone.
    EXPECT_STREQ(s->pswd, "4321");
    EXPECT_EQ(text_of(s->pswd_label), "****");
    snapshot("setup_access_point_screen.png");
}

// --- the Wi-Fi network screen ---

class SelectWifi : public NetworkScreens {
protected:
    select_wifi_stru* s = nullptr;
    void SetUp() override {
        NetworkScreens::SetUp();
        g_SetupData.Language = '2';
        Change_Message();
    }
    void open() { s = push<select_wifi_stru>(init_select_wifi_screen_para); }
    std::string page() const { return text_of(s->page_label); }
    // Stops at the row count, since entries past it are not part of the page.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int r = 0; r < s->cur_count; r++) out.push_back(s->wifi_list[r].name);
        return out;
    }
    void type(const std::string& text) {
        // Letters a to z are keys 0 to 25 and digits 0 to 9 are keys 26 to 35, so "h" is 7 and "2"
        // is 28. Any other character would give a wrong key.
        for (char c : text) tap(letter_key(c >= 'a' && c <= 'z' ? c - 'a' : 26 + (c - '0')));
    }
};

// Nine networks make pages of 4, 4 and 1. Previous on the first page and next on the last stay
// where they are. An empty key in the walk checks the page without a tap.
TEST_F(SelectWifi, PagesOfFourAndHiddenNetworksLeftOut) {
    struct Case {
        int networks;
        bool hidden;
        std::vector<std::pair<const char*, std::string>> walk;  // key, page label after
    } cases[] = {
        {9, false, {{"", "1/3"}, {"pre", "1/3"}, {"next", "2/3"}, {"next", "3/3"}, {"next", "3/3"}, {"pre", "2/3"}}},
        {4, false, {{"", "1/1"}, {"next", "1/1"}}},
        {5, true, {{"", "2/2"}, {"next", "2/2"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> w;
        for (int i = 0; i < c.networks; i++) {
            // A network with an empty name goes in before Net2. The scan then has six lines, but
            // the count stays 5 and the names run on without a gap.
            if (c.hidden && i == 2) w.push_back(net("open", 50, "-", ""));
            w.push_back(net("open", 50, "-", "Net" + std::to_string(i)));
        }
        world(w);
        open();
        // The hidden case starts its walk on page two, where the missing line would show as a
        // shifted name.
        if (c.hidden) tap(kWifiNext);
        for (const auto& [key, label] : c.walk) {
            if (std::string(key) == "pre") tap(kWifiPrev);
            if (std::string(key) == "next") tap(kWifiNext);
            EXPECT_EQ(page(), label) << c.networks << " " << key;
            const int first = s->cur_index;
            // On the last page of nine the first index is 8, so min(4, 9 - 8) leaves one row.
            const int want = std::min(4, c.networks - first);
            ASSERT_EQ(s->cur_count, want);
            for (int r = 0; r < want; r++) EXPECT_EQ(s->wifi_list[r].name, "Net" + std::to_string(first + r));
        }
        EXPECT_EQ(s->all_count, c.networks);
        tap(kNetBack);
    }
}

// The page is checked by its pixels: one sample for each bar segment, one in the lock and one in
// the mark. A colour must be there when the case says so and absent when it does not.
TEST_F(SelectWifi, RowsShowLockSignalAndTheMarkOfTheLastLink) {
    world({net("wpa", 55, "secret99", "Home"), net("open", 100, "-", "Cafe"), net("open", 0, "-", "Dark"),
           net("wep", 100, "12345", "Old")});
    {
        // The link is set up by hand, without connecting. The name is written under its own mutex
        // and before the page opens, because opening reads the list with its marks.
        std::lock_guard<std::mutex> lk(essid_buf_bak_mutex);
        strcpy(essid_buf_bak, "Home");  // the link standing now
    }
    wlan0_mode = 2;
    open();
    ASSERT_EQ(rows(), (std::vector<std::string>{"Home", "Cafe", "Dark", "Old"}));
    // Changed in the record after the list was read, so the page has to be drawn again by hand.
    s->wifi_list[1].strength = 150;  // past what a scan gives: still the whole bar, no more
    draw_wifi(s);
    const uint32_t lit = 0xFF66BB6Au;
    struct Case {
        int row;
        int lit_tenths;  // segments of the bar lit
        // A signal of 55 lights six of the ten segments, 0 lights none, and 150 lights ten like
        // 100. The mark belongs to "Home" alone, the name written above.
        bool lock, mark;
    } cases[] = {{0, 6, true, true}, {1, 10, false, false}, {2, 0, false, false}, {3, 10, true, false}};
    for (const Case& c : cases) {
        const Area bar = wifi_signal(c.row);
        // Segments are 10 pixels wide and are sampled in the middle, at 5, 15, 25 and so on, away
        // from their edges.
        for (int t = 0; t < 10; t++)
            EXPECT_EQ(at(bar.x + t * 10 + 5, bar.cy()) == lit, t < c.lit_tenths) << c.row << " segment " << t;
        const Area lock = wifi_lock(c.row);
        EXPECT_EQ(at(lock.cx(), lock.y + 26) == 0xFFFFCA28u, c.lock) << c.row;
        const Area m{bar.x + kWifiMarkOffset.x, bar.y + kWifiMarkOffset.y, kWifiMarkOffset.w, kWifiMarkOffset.h};
        EXPECT_EQ(at(m.x + 6, m.cy()) == 0xFF2E7D32u, c.mark) << c.row;
    }
    snapshot("setup_wifi_screen.png");
}

TEST_F(SelectWifi, ConnectingAnOpenNetworkAndItsFailure) {
    world({net("open", 80, "-", "Cafe"), net("open", 70, "-", "Gone")});
    open();
    tap(wifi_row(0));
    EXPECT_EQ(popup_text(s->pop_label), "Connection success");
    EXPECT_EQ(wlan0_mode.load(), 2);
    EXPECT_TRUE(ran("iwconfig wlan0 essid 'Cafe'")) << commands().size();
    // The row was not linked when the page opened, so a set flag shows that the list was read
    // after the link stood.
    EXPECT_EQ(s->wifi_list[0].linked, 1);  // the page was read again
    EXPECT_EQ(s->input_state, INPUT_TYPE_NULL);

    // The page still shows its old list, so row 1 can be tapped although its network no longer
    // exists.
    world({net("open", 80, "-", "Cafe")});  // "Gone" left after the scan
    // Lets the success notice run out, so the next text can only come from the second attempt.
    plat_clock_advance_us(2001 * 1000);
    tap(wifi_row(1));
    EXPECT_EQ(popup_text(s->pop_label), "Connection faile! ");
    EXPECT_EQ(s->input_state, INPUT_TYPE_NULL);

    // A row without a network does nothing.
    mark();
    // The page has two networks, so row 3 is empty.
    tap(wifi_row(3));
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(s->input_state, INPUT_TYPE_NULL);
}

// The mark stands on the network linked now: pulling the dongle takes it away, as the TV page
// then says the client is not linked.
TEST_F(SelectWifi, TheLinkMarkGoesWithTheDongle) {
    world({net("open", 80, "-", "Cafe"), net("open", 70, "-", "Bar")});
    open();
    tap(wifi_row(0));
    ASSERT_EQ(wlan0_mode.load(), 2);
    ASSERT_EQ(s->wifi_list[0].linked, 1);
    plat_wifi_plug(root.dir(), false);
    // The dongle check is called by hand, with the flag set just for this call so that it does not
    // stay on for later tests.
    wlan_boot_flag = true;
    wifi_dongle_check();
    wlan_boot_flag = false;
    setup_wifi_stru list[WIFI_ROWS];
    // The list is asked directly, not through the page. Both networks are still returned; just the
    // mark has gone.
    ASSERT_EQ(get_wifi_list(0, WIFI_ROWS, list, nullptr), 2);
    EXPECT_EQ(list[0].linked, 0);
    EXPECT_EQ(list[1].linked, 0);
}

// The password is looked for where it must not be, in the output and the whole command log, and
// where it belongs, in the client configuration and the link's own buffer.
TEST_F(SelectWifi, APasswordTypedOnTheKeyboardReachesOnlyTheLink) {
    world({net("wpa", 90, "home2024", "Home")});
    open();
    tap(wifi_row(0));
    ASSERT_EQ(s->input_state, INPUT_TYPE_LOWERCASE_INPUT);
    snapshot("setup_wifi_keyboard.png");
    std::string log;
    {
        // Both standard output and standard error are captured from the first key to the end of
        // the connection, as a key handler could print the text as easily as the link.
        CaptureFd out(1), err(2);
        type("home2024");
        EXPECT_STREQ(s->input_text, "home2024");
        tap(letter_key(WIFI_LETTER_INPUT_KEY_CONNECT));
        log = out.finish() + err.finish();
    }
    EXPECT_EQ(s->input_state, INPUT_TYPE_NULL);
    EXPECT_EQ(popup_text(s->pop_label), "Connection success");
    EXPECT_EQ(log.find("home2024"), std::string::npos);
    EXPECT_EQ(root.read(PLAT_COMMAND_LOG).find("home2024"), std::string::npos);
    const std::string config = root.read(kClientConfig);
    EXPECT_NE(config.find("ssid=\"Home\""), std::string::npos);
    EXPECT_NE(config.find("psk=\"home2024\""), std::string::npos);
    // Held to the end of the test, because the linked name and the password buffer are read while
    // link code may still use them.
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    EXPECT_TRUE(Check_Islinked("Home"));
    EXPECT_STREQ(g_net_passwd, "home2024");
}

// The keyboard covers every row of the list but the first: the chosen network takes that row while
// the password is typed, and the page is back in its order once the keyboard goes.
TEST_F(SelectWifi, TheKeyboardKeepsTheChosenNetworksNameInSight) {
    // The third name has 30 characters, close to the 32 a network name may have, so the snapshot
    // also shows how a long one fits.
    const std::vector<std::string> order = {"Home", "Office", "KTV-Palace-Second-Floor-VIP-88", "Lobby"};
    world({net("wpa", 90, "a", order[0]), net("wpa", 80, "b", order[1]), net("wpa", 30, "c", order[2]),
           net("wpa", 60, "d", order[3])});
    open();
    tap(wifi_row(2));
    ASSERT_EQ(s->input_state, INPUT_TYPE_LOWERCASE_INPUT);
    // Name and signal have to move together: a first row with the chosen name but a signal of 90
    // would still belong to "Home".
    EXPECT_STREQ(s->wifi_item[0].text, order[2].c_str()) << "the first row, above the keyboard";
    EXPECT_EQ(s->wifi_list[0].strength, 30) << "with its own signal";
    snapshot("setup_wifi_keyboard_chosen.png");
    tap(letter_key(WIFI_LETTER_INPUT_KEY_CLOSE));
    EXPECT_EQ(s->input_state, INPUT_TYPE_NULL);
    EXPECT_EQ(rows(), order);
}

TEST_F(SelectWifi, AWrongStoredPasswordOpensTheKeyboardAndKeyboardsSwitch) {
    world({net("wpa", 90, "right", "Home")});
    {
        // The lock ends with this block, before the tap, so that the link can take it while
        // connecting.
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        ASSERT_TRUE(wifi_store_password("Home", "wrong"));
    }
    open();
    tap(wifi_row(0));
    // A password the network refuses leaves the role at 0, and the keyboard opens in place of the
    // failure notice so that a new one can be typed.
    EXPECT_EQ(wlan0_mode.load(), 0);
    EXPECT_EQ(s->input_state, INPUT_TYPE_LOWERCASE_INPUT);
    EXPECT_EQ(popup_text(s->pop_label), "");
    type("ab");
    // Each case starts on the keyboard the one before left open: lower case, upper case,
    // punctuation, lower case, closed. Reordering the rows would tap keys on the wrong layout.
    struct Case {
        int key;  // on the keyboard shown
        bool punc_layout;
        INPUT_TYPE_ENUM after;
    } cases[] = {
        {WIFI_LETTER_INPUT_KEY_CHANGE_CASE, false, INPUT_TYPE_UPPERCASE_INPUT},
        {WIFI_LETTER_INPUT_KEY_CHANGE_PUNC, false, INPUT_TYPE_PUNCTUATION_INPUT},
        {WIFI_PUNC_INPUT_KEY_CHANGE_INPUT, true, INPUT_TYPE_LOWERCASE_INPUT},
        {WIFI_LETTER_INPUT_KEY_CLOSE, false, INPUT_TYPE_NULL},
    };
    for (const Case& c : cases) {
        // Key numbers belong to a layout, so the punctuation keyboard needs its own positions.
        tap(c.punc_layout ? punc_key(c.key) : letter_key(c.key));
        EXPECT_EQ(s->input_state, c.after) << c.key;
        EXPECT_STREQ(s->input_text, "ab");  // kept across keyboards
    }
}

TEST_F(SelectWifi, MissingListShowsNoRowsAndPagesNowhere) {
    plat_wifi_plug(root.dir(), false);
    open();
    // Removed after opening, so the page keys meet a list that has vanished under the page.
    plat_remove("/mnt/wifi/essidlist.txt");
    setup_wifi_stru list[WIFI_ROWS];
    // Starts at 7 so that the 0 below proves the count is written on failure too. The list is left
    // unset for the same reason: its first name must come back empty.
    int all = 7;
    EXPECT_EQ(get_wifi_list(0, WIFI_ROWS, list, &all), -1);
    EXPECT_EQ(all, 0);
    EXPECT_STREQ(list[0].name, "");
    tap(kWifiNext);
    tap(kWifiPrev);
    // Neither key may move the index below or past an empty list, and no rows still counts as page
    // one of one.
    EXPECT_EQ(s->cur_count, 0);
    EXPECT_EQ(s->cur_index, 0);
    EXPECT_EQ(page(), "1/1");
    EXPECT_EQ(text_of(s->tip_label), "No network found");
    EXPECT_TRUE(s->tip_label.enabled);
}

// A scan that found nothing reads as its one page and says so, in each language.
TEST_F(SelectWifi, AnEmptyScanSaysNoNetworkWasFound) {
    // The scan works here and finds nothing, unlike the test above, where the list file itself is
    // gone.
    world({});
    for (const char* language : {"0", "1", "2"}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language[0];
        Change_Message();
        open();
        EXPECT_EQ(s->all_count, 0);
        EXPECT_EQ(page(), "1/1");
        // Compared with the table that Change_Message() has just loaded, so one check serves all
        // three languages.
        EXPECT_EQ(text_of(s->tip_label), WifiMsg[20]);
        EXPECT_TRUE(s->tip_label.enabled);
        tap(kNetBack);
    }
}
}  // namespace
