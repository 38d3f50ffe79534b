/*
 * Runs the Wi-Fi scan, join, password store and wire fallback against a scripted set of networks,
 * and checks the files, globals and commands that come out. A typical test writes net and lease
 * lines with world, scans, puts the name and password into essid_buf and g_net_passwd, calls
 * Check_Passwd_Mode, builds a command with wifi_connect_command and hands it to Link_Get_IP. The
 * steps share their state through globals, so their order matters; SetUp of the rig puts the main
 * ones back before a fixture test. Commands are read back from the server's log, and mark hides
 * those already seen. Two plain tests check the address and backslash helpers without the rig.
 */
#include <sys/stat.h>

#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "support/test_root.h"
#include "tv_ui/setup/wifi_rig.h"

namespace {
// The name is the last field, after the tabs; open networks are given "-" in the password field.
std::string net(const char* kind, int signal, const char* password, const std::string& name) {
    return std::string("net\t") + kind + "\t" + std::to_string(signal) + "\t" + password + "\t" + name;
}
std::string lease(const char* device, const char* ip) { return std::string("lease\t") + device + "\t" + ip; }

using WifiLink = WifiRig;

TEST_F(WifiLink, ScanListsEveryCellAndTellsTheSecurityOfWholeNames) {
    // The name holds a quote and text that looks like a signal field. Its real signal is 5, so a
    // scan reader that trusted the text inside the name would report 9.
    const std::string odd = "a\"b Signal level=9";
    world({net("open", 80, "-", "Cafe"), net("wpa", 55, "secret12", "Home"), net("wep", 30, "12345", "Old"),
           net("open", 10, "-", ""), net("wpa", 90, "x", "Net"), net("open", 45, "-", "Network"),
           net("wep", 5, "k", odd)});
    ASSERT_TRUE(wifi_scan());
    // A cell gives three lines: name, off or on for encryption, and the signal with two trailing
    // spaces. The nameless cell keeps its place with an empty first line, so the groups of three
    // stay aligned.
    EXPECT_EQ(root.read("/mnt/wifi/essidlist.txt"),
              "Cafe\noff\n80/100  \nHome\non\n55/100  \nOld\non\n30/100  \n\noff\n10/100  \nNet\non\n90/100  \n"
              "Network\noff\n45/100  \n" + odd + "\non\n5/100  \n");
    const struct {
        std::string name;
        // '0' is open, '1' WPA and '2' WEP. The plain 0 for "Ne" is the NUL byte, not the digit:
        // the name is only the start of Net and Network, so it has no mode. Net and Network differ
        // in security, so a prefix match would show up here.
        char mode;
    } cases[] = {{"Cafe", '0'}, {"Home", '1'}, {"Old", '2'}, {"Net", '1'}, {"Network", '0'}, {odd, '2'}, {"Ne", 0}};
    for (const auto& c : cases) {
        snprintf(essid_buf, sizeof essid_buf, "%s", c.name.c_str());
        EXPECT_EQ(Check_Passwd_Mode(), c.mode) << c.name;
    }
    // No mark was set, so this is the whole log since the start: the look-ups above read the saved
    // scan and issue no command of their own.
    EXPECT_EQ(commands(), std::vector<std::string>{"iwlist wlan0 scan > /mnt/wifi/wlan0.txt"});
}

TEST_F(WifiLink, AnOpenNameFromTheAirIsOneWordOfTheConnectCommand) {
    // The quote would end a double-quoted argument, and the semicolon would then start a second
    // command.
    const char* name = "a\"; reboot";
    world({net("open", 60, "-", name), lease("wlan0", "192.168.5.20")});
    ASSERT_TRUE(wifi_scan());
    strcpy(essid_buf, name);
    ASSERT_EQ(Check_Passwd_Mode(), '0');
    char cmd[160];
    ASSERT_TRUE(wifi_connect_command('0', cmd, sizeof cmd));
    // Inside single quotes the shell takes the double quote and the semicolon as plain characters,
    // so the name stays one argument.
    EXPECT_STREQ(cmd, "iwconfig wlan0 essid 'a\"; reboot'");
    EXPECT_TRUE(Link_Get_IP(1, cmd));
    // ran compares whole command lines, so the essid command that merely contains the word does
    // not count.
    EXPECT_FALSE(ran("reboot"));
    EXPECT_EQ(std::string(essid_buf_bak), name);
    EXPECT_EQ(std::string(host_ip), "192.168.5.20");
    // An open network stores no password.
    EXPECT_EQ(root.read("/mnt/vod_tolm/netpasswd"), "");
}

TEST_F(WifiLink, AWpaLinkStoresThePasswordAndTheClientConfiguration) {
    world({net("wpa", 70, "secret12", "Home"), lease("wlan0", "10.0.0.9")});
    ASSERT_TRUE(wifi_scan());
    strcpy(essid_buf, "Home");
    strcpy(g_net_passwd, "secret12");
    ASSERT_EQ(Check_Passwd_Mode(), '1');
    char cmd[160];
    ASSERT_TRUE(wifi_connect_command('1', cmd, sizeof cmd));
    // Leaves the scan command out of the list compared below.
    mark();
    ASSERT_TRUE(Link_Get_IP(1, cmd));
    EXPECT_EQ(wlan0_mode, 2);
    EXPECT_EQ(thread_flag, 1);
    EXPECT_STREQ(essid_buf_bak, "Home");
    // The entry for Home is 4 name bytes, NUL, newline, a 19-byte password field, NUL, newline: 27
    // in all. The 8-letter password is followed by its own NUL and 10 spaces to fill the 19. The
    // length is passed because the string constructor would otherwise stop at the first NUL.
    EXPECT_EQ(root.read("/mnt/vod_tolm/netpasswd"), std::string("Home\0\nsecret12\0          \0\n", 27));
    // The first three template lines become the security digit, the name and the password, each
    // behind a #. The 30 characters are 3 + 6 + 10 for those lines and 11 of the line after.
    EXPECT_EQ(root.read("/mnt/vod_tolm/wpa_supplicant.conf").substr(0, 30),
              std::string("#1\n#Home\n#secret12\nctrl_interf"));
    for (const char* secret : {"/mnt/vod_tolm/netpasswd", "/mnt/vod_tolm/wpa_supplicant.conf"}) {
        struct stat st{};
        ASSERT_EQ(stat(root.host(secret).c_str(), &st), 0);
        // Both files hold the password in clear text, so only the owner may read or write them.
        // The mask drops the file type bits from st_mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << secret;
    }
    // The order counts: the bridge is taken apart and the wire put down before the radio comes up,
    // and the connect command comes last.
    const std::vector<std::string> want = {"brctl delif br0 wlan0", "ifconfig br0 down", "brctl delbr br0",
                                           "ifconfig eth0 down", "iwconfig wlan0 essid \"kvod-none\"",
                                           "ifconfig wlan0 up", cmd};
    std::vector<std::string> got = commands();
    // Commands after the connect are not compared. A list that came out too short is padded with
    // empty strings and so still fails.
    got.resize(want.size());
    EXPECT_EQ(got, want);

    // Linking again replaces the entry in place.
    strcpy(g_net_passwd, "other123");
    // There is no lease line this time, and the link is still expected to succeed.
    world({net("wpa", 70, "other123", "Home")});
    ASSERT_TRUE(Link_Get_IP(1, cmd));
    // Still 27 bytes; an appended second entry would make it 54.
    EXPECT_EQ(root.read("/mnt/vod_tolm/netpasswd"), std::string("Home\0\nother123\0          \0\n", 27));
}

// A data disk with no room left: joining an open network keeps the stored client configuration
// whole (the room's network, linked again at the next start), and the join with the right
// password, whose link reads that configuration, is not tried on the old one: the page is told
// it was not saved, the log says why, and nothing of the link in use is torn down.
TEST_F(WifiLink, AFullDataDiskKeepsTheConfigurationAndAJoinThatNeedsItIsNotTried) {
    const char* open_name = "CafeOnTheCornerOfTheStreet";
    world({net("wpa", 70, "secret12", "Home"), net("open", 60, "-", open_name), lease("wlan0", "10.0.0.9")});
    ASSERT_TRUE(wifi_scan());
    // Follows the order the link code needs: name and password into the globals, mode look-up,
    // command, link. It uses EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    const auto join = [&](const char* name, const char* password, char mode) {
        strcpy(essid_buf, name);
        strcpy(g_net_passwd, password);
        Check_Passwd_Mode();
        char cmd[160];
        EXPECT_TRUE(wifi_connect_command(mode, cmd, sizeof cmd));
        return Link_Get_IP(1, cmd);
    };
    ASSERT_TRUE(join("Home", "secret12", '1'));
    const std::string config = root.read("/mnt/vod_tolm/wpa_supplicant.conf"), store = root.read("/mnt/vod_tolm/netpasswd");
    // The space goes only after the first join, so there is a complete configuration and store to
    // compare with later.
    plat_mount_set_space("/mnt/vod_tolm", 0, 1ull << 30);
    {
        CaptureFd err(2);
        EXPECT_TRUE(join(open_name, "", '0'));
        const std::string said = err.finish();
        EXPECT_NE(said.find("wpa_supplicant.conf not written"), std::string::npos) << said;
        size_t errors = 0;
        // Counts the red colour sequence that opens an error line; searching on from at + 1 keeps
        // the same one from being counted twice.
        for (size_t at = said.find("\33[0;31m"); at != std::string::npos; at = said.find("\33[0;31m", at + 1)) errors++;
        // The configuration fails: one error line, what follows from it said beside as
        // information. The old network's configuration is not marked with this link's security.
        EXPECT_EQ(errors, 1u) << "one error line a failed write:\n" << said;
    }
    // An open link does not read the configuration, so only the general unsaved flag is raised
    // here. The refused WPA join further down raises this one too.
    EXPECT_FALSE(wifi_link_config_unsaved());
    EXPECT_TRUE(wifi_link_unsaved()) << "the link stands until the restart, and the page says so";
    EXPECT_EQ(root.read("/mnt/vod_tolm/wpa_supplicant.conf"), config);
    // From here the log must stay empty, which shows the join is refused before its first command,
    // teardown included.
    mark();
    {
        CaptureFd err(2);
        EXPECT_FALSE(join("Home", "secret12", '1'));
        const std::string said = err.finish();
        EXPECT_NE(said.find("link to Home not tried"), std::string::npos) << said;
    }
    EXPECT_TRUE(wifi_link_config_unsaved());
    EXPECT_EQ(commands(), std::vector<std::string>{});
    // Still client mode, from the open link that the refused join left standing.
    EXPECT_EQ(wlan0_mode, 2);
    plat_mount_clear_space();
    EXPECT_EQ(root.read("/mnt/vod_tolm/wpa_supplicant.conf"), config);
    EXPECT_EQ(root.read("/mnt/vod_tolm/netpasswd"), store);
}

// A password holds any byte a network's passphrase may: stored on the first join (appended) and
// on a later one (replaced in place), it comes back whole and the next join with it succeeds.
TEST_F(WifiLink, AStoredPasswordKeepsItsSpacesForTheNextJoin) {
    // The lengths 19 and 20 sit at the edge of the 19-byte field: 19 characters fill it with no
    // room for a NUL of their own, and 20 are one more than it holds.
    const char* const passwords[] = {"my pass 1", " lead", "trail  ", "twenty chars w space", "nineteen chars w sp"};
    for (const char* password : passwords) {
        SCOPED_TRACE(std::string("[") + password + "]");
        // The first round types the password and appends an entry; the second takes it from the
        // store and replaces that entry.
        for (int join = 0; join < 2; join++) {
            world({net("wpa", 70, password, "Home"), lease("wlan0", "10.0.0.9")});
            ASSERT_TRUE(wifi_scan());
            strcpy(essid_buf, "Home");
            // Cleared so that in the second round the password can only come from Check_Islinked.
            memset(g_net_passwd, 0, sizeof g_net_passwd);
            if (join == 0) strcpy(g_net_passwd, password);
            else ASSERT_TRUE(Check_Islinked("Home"));  // the operator picks the stored network
            EXPECT_STREQ(g_net_passwd, password) << join;
            Check_Passwd_Mode();
            char cmd[160];
            ASSERT_TRUE(wifi_connect_command('1', cmd, sizeof cmd));
            EXPECT_TRUE(Link_Get_IP(1, cmd)) << join;
        }
        // Without this the next password would find an entry for Home, and its first round would
        // replace instead of append.
        plat_remove("/mnt/vod_tolm/netpasswd");
    }
    // An entry an older program rewrote in place: the password padded with spaces, no NUL of its own.
    root.write("/mnt/vod_tolm/netpasswd", std::string("Home\0\nabc                \0\n", 27));
    ASSERT_TRUE(Check_Islinked("Home"));
    // With no NUL inside the field the trailing spaces count as padding: 3 letters and 16 spaces
    // give "abc". Above, "trail  " keeps its two spaces because a NUL follows them.
    EXPECT_STREQ(g_net_passwd, "abc");
}

TEST_F(WifiLink, PasswordsGoIntoTheConfigurationAsTypedAndComeBackTheSame) {
    // Holds characters special to the shell or to pattern matching, both kinds of quote, a
    // backslash and a slash.
    const char* password = "a$b&c*d[e'f\\g\"h/";
    world({net("wpa", 70, password, "Home")});
    ASSERT_TRUE(wifi_scan());
    strcpy(essid_buf, "Home");
    strcpy(g_net_passwd, password);
    ASSERT_EQ(Check_Passwd_Mode(), '1');
    char cmd[160];
    ASSERT_TRUE(wifi_connect_command('1', cmd, sizeof cmd));
    ASSERT_TRUE(Link_Get_IP(1, cmd));
    // With both globals empty, what Auto_Link leaves in them must have been read from the
    // configuration file.
    memset(g_net_passwd, 0, sizeof g_net_passwd);
    memset(essid_buf, 0, sizeof essid_buf);
    CaptureFd err(2);
    // The join above ran commands too; the mark makes the wpa_supplicant check below speak for
    // Auto_Link alone.
    mark();
    EXPECT_TRUE(Auto_Link());
    const std::string log = err.finish();
    EXPECT_STREQ(g_net_passwd, password);
    EXPECT_STREQ(essid_buf, "Home");
    EXPECT_EQ(log.find(password), std::string::npos) << "the password is never logged";
    EXPECT_TRUE(ran("wpa_supplicant -Dwext -iwlan0 -c /mnt/vod_tolm/wpa_supplicant.conf -B"));
}

TEST_F(WifiLink, AWepKeyIsQuotedAndNeverLogged) {
    world({net("wep", 40, "k3y$1", "Old")});
    ASSERT_TRUE(wifi_scan());
    strcpy(essid_buf, "Old");
    strcpy(g_net_passwd, "k3y$1");
    ASSERT_EQ(Check_Passwd_Mode(), '2');
    char cmd[160];
    ASSERT_TRUE(wifi_connect_command('2', cmd, sizeof cmd));
    // Single quotes keep the shell from expanding $1 inside the key.
    EXPECT_STREQ(cmd, "iwconfig wlan0 essid 'Old' key 'k3y$1'");
    CaptureFd err(2);
    EXPECT_TRUE(Link_Get_IP(1, cmd));
    // The connect command itself contains the key, so logging that command would fail here.
    EXPECT_EQ(err.finish().find("k3y$1"), std::string::npos);
    EXPECT_EQ(root.read("/mnt/vod_tolm/wpa_supplicant.conf").substr(0, 2), "#2");
}

TEST_F(WifiLink, ALinkNotUpAfterThreeSecondsFallsBackToTheWire) {
    world({net("wpa", 70, "secret12", "Home")});
    ASSERT_TRUE(wifi_scan());
    strcpy(essid_buf, "Home");
    // Differs from the password the world gives for Home, so the link never comes up.
    strcpy(g_net_passwd, "wrong999");
    Check_Passwd_Mode();
    // Starts as an access point, which is why hostapd has to be killed before the client link is
    // tried.
    wlan0_mode = 1;
    char cmd[160];
    ASSERT_TRUE(wifi_connect_command('1', cmd, sizeof cmd));
    mark();
    const uint64_t before = plat_clock_ms();
    EXPECT_FALSE(Link_Get_IP(1, cmd));
    // The wait is measured on the program's clock, which the rig replaces with a manual one.
    EXPECT_GE(plat_clock_ms() - before, 3000u);
    EXPECT_EQ(wlan0_mode, 0);
    const int connect = index_of(cmd);
    ASSERT_GE(connect, 0);
    // Fallback starts with the very next command: connect + 1 brings the wire up and connect + 2
    // ends the client.
    EXPECT_EQ(index_of("ifconfig eth0 up", connect), connect + 1);
    EXPECT_EQ(index_of("killall wpa_supplicant", connect), connect + 2);
    EXPECT_TRUE(ran("killall hostapd"));  // the access point went first
    // A password is stored only for a link that came up, so the wrong one leaves no entry.
    EXPECT_EQ(root.read("/mnt/vod_tolm/netpasswd"), "");
}

TEST_F(WifiLink, AutoLinkWithNothingStoredSaysSo) {
    CaptureFd err(2);
    EXPECT_FALSE(Auto_Link());
    EXPECT_NE(err.finish().find("open /mnt/vod_tolm/wpa_supplicant.conf fail!"), std::string::npos);
    EXPECT_TRUE(commands().empty());
}

TEST_F(WifiLink, AddressByLeaseElseFromTheStoredAddressWhenItIsOne) {
    const struct {
        const char* lease;   // nullptr: none
        const char* stored;  // nullptr: no file
        const char* host_ip;
        const char* stored_after;
        const char* applied;  // the address set on eth0
    } cases[] = {
        {"10.0.0.7", nullptr, "10.0.0.7", "10.0.0.7", ""},
        {nullptr, "10.1.2.3", "10.1.2.3", "10.1.2.3", "10.1.2.3"},
        {nullptr, "1.2.3.4;x", "192.168.1.99", "1.2.3.4;x", ""},
        {nullptr, nullptr, "192.168.1.99", nullptr, ""},
    };
    // Each case has a root and command server of its own, so the one started by SetUp must stop
    // first.
    plat_cmdserver_stop();
    for (const auto& c : cases) {
        TestRoot fresh;
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
        strcpy(host_ip, "192.168.1.99");
        plat_mkdir("/mnt/prog_tolm");
        fresh.write(PLAT_WIFI_WORLD, c.lease ? lease("eth0", c.lease) + "\n" : "");
        if (c.stored) fresh.write("/mnt/prog_tolm/palmip.txt", c.stored);
        Get_Set_Ip("eth0");
        EXPECT_STREQ(host_ip, c.host_ip) << c.host_ip;
        // With neither lease nor file, no file may be created.
        EXPECT_EQ(fresh.exists("/mnt/prog_tolm/palmip.txt"), c.stored_after != nullptr);
        if (c.stored_after) {
            EXPECT_EQ(fresh.read("/mnt/prog_tolm/palmip.txt"), c.stored_after);
        }
        EXPECT_EQ(plat_net_address("eth0"), std::string(c.lease ? c.lease : c.applied));
        plat_cmdserver_stop();
        command_msg_id = -1;
    }
    // The cases pointed the platform at roots that are now gone. The fixture's own root and server
    // come back so that TearDown finds what SetUp left.
    ASSERT_EQ(plat_set_root(root.dir().c_str()), 0);
    ASSERT_EQ(plat_cmdserver_start(), 0);
    ASSERT_GE(init_command_msg(), 0);
}

// The cases sit on the limits: a first group of 223 passes and 224 fails, a last group of 254
// passes while 0 and 255 fail, and 255 is fine in the middle. A leading zero, an empty group or
// anything after the fourth group is refused.
TEST(WifiAddress, FourGroupsWithoutLeadingZerosWithinTheirRanges) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"192.168.1.99", true}, {"192.168.1.9", true}, {"10.0.255.1", true}, {"223.0.0.254", true},
        {"1.2.3.255", false},   {"0.0.0.0", false},    {"01.1.1.1", false},  {"224.1.1.1", false},
        {"1.2.3.0", false},     {"1.2.3.4.", false},   {"1.2.3", false},     {"1..2.3", false},
        {"1.2.3.4;x", false},   {"1.256.3.4", false},  {"", false},          {"1.2.3.1000", false},
    };
    for (const auto& c : cases) EXPECT_EQ(wifi_address_valid(c.text), c.valid) << c.text;
}

TEST(WifiPasswords, BackslashBeforeEachShellCharacter) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"plain/pw", "plain/pw"}, {"a$b&c", "a\\$b\\&c"}, {"*['\\", "\\*\\[\\'\\\\"}, {"", ""}};
    for (const auto& c : cases) {
        // Room for 20 characters that each gain a backslash, plus the NUL: 2 * 20 + 1.
        char dest[41] = {};
        Copy_Add_Backslash(dest, c.in);
        EXPECT_STREQ(dest, c.out) << c.in;
    }
}

// Network is stored ahead of Net, so matching by prefix would answer "Net" with pass4net.
TEST_F(WifiLink, TheStoreMatchesNamesWhole) {
    root.write("/mnt/vod_tolm/netpasswd", std::string("Network\0\npass4net\0          \0\nNet\0\nshort999           \0\n", 54));
    const struct {
        const char* name;
        bool found;
        const char* password;
    } cases[] = {{"Net", true, "short999"}, {"Network", true, "pass4net"}, {"Ne", false, ""}, {"Networks", false, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Check_Islinked(c.name), c.found) << c.name;
        // A miss must also empty g_net_passwd: "Ne" is looked up right after Network, whose
        // password would otherwise remain.
        EXPECT_STREQ(g_net_passwd, c.password) << c.name;
    }
    // A missing store is made empty by the first look-up.
    plat_remove("/mnt/vod_tolm/netpasswd");
    EXPECT_FALSE(Check_Islinked("Net"));
    EXPECT_TRUE(root.exists("/mnt/vod_tolm/netpasswd"));
}

TEST_F(WifiLink, PullingTheDongleOfAClientFallsBackToTheWireAtOnce) {
    world({net("wpa", 70, "secret12", "Home"), lease("wlan0", "10.0.0.9"), lease("eth0", "10.0.0.7")});
    ASSERT_TRUE(wifi_scan());
    strcpy(essid_buf, "Home");
    strcpy(g_net_passwd, "secret12");
    Check_Passwd_Mode();
    char cmd[160];
    ASSERT_TRUE(wifi_connect_command('1', cmd, sizeof cmd));
    ASSERT_TRUE(Link_Get_IP(1, cmd));
    // Cleared so that finding Home in it again proves the watch reconnected.
    memset(essid_buf_bak, 0, sizeof essid_buf_bak);
    // The dongle watch sees it plugged (client mode reconnects: job 2), then pulled.
    wlan_boot_flag = true;
    memset(&g_basic_setting, 0, sizeof g_basic_setting);
    wifi_dongle_reset();
    wifi_dongle_check();
    ASSERT_TRUE(job_ended());
    EXPECT_EQ(wlan0_mode, 2);
    EXPECT_STREQ(essid_buf_bak, "Home");
    plat_wifi_plug(root.dir(), false);
    mark();
    wifi_dongle_check();
    // Checked before waiting for the job: the check itself changes the mode, and the job then
    // brings up the wire.
    EXPECT_EQ(wlan0_mode, 0);
    EXPECT_FALSE(wlan_exist_flag);
    ASSERT_TRUE(job_ended());
    const std::vector<std::string> want = {"killall -9 hostapd", "killall -9 udhcpd", "killall wpa_supplicant",
                                           "ifconfig eth0 up",   "brctl delif br0 eth0", "ifconfig br0 down",
                                           "killall -9 udhcpc",  "udhcpc -n -i eth0"};
    std::vector<std::string> got = commands();
    got.resize(want.size());
    EXPECT_EQ(got, want);
    EXPECT_STREQ(host_ip, "10.0.0.7");
    // SetUp does not reset this flag, so it is put back here for the tests that follow.
    wlan_boot_flag = false;
    wifi_dongle_reset();
}

TEST_F(WifiLink, TheLinkJobSkipsUnknownOpenNetworksAndJoinsAStoredOne) {
    // Free is listed first and is stronger, but it is open and not in the store, so the job must
    // pass over it to Home.
    world({net("open", 90, "-", "Free"), net("wpa", 60, "secret12", "Home"), lease("wlan0", "10.0.0.9")});
    root.write("/mnt/vod_tolm/netpasswd", std::string("Home\0\nsecret12\0          \0\n", 27));
    strcpy(essid_buf_bak, "Gone");
    // SetUp leaves 1 here; starting from 0 shows that the successful job sets it.
    thread_flag = 0;
    CaptureFd err(2);
    ASSERT_EQ(wifi_link_job_start(), 0);
    EXPECT_EQ(wifi_link_job_start(), -1) << "one job at a time";
    ASSERT_TRUE(job_ended());
    EXPECT_NE(err.finish().find("Link succeed!"), std::string::npos);
    EXPECT_EQ(index_of("iwconfig wlan0 essid 'Free'"), -1);
    EXPECT_TRUE(ran("wpa_supplicant -Dwext -iwlan0 -c /mnt/vod_tolm/wpa_supplicant.conf -B"));
    EXPECT_EQ(wlan0_mode, 2);
    EXPECT_EQ(thread_flag, 1);
    EXPECT_STREQ(essid_buf_bak, "Home");
}

TEST_F(WifiLink, AJobThatLinksNothingLeavesTheWatchIdle) {
    world({net("open", 90, "-", "Free")});
    thread_flag = 0;
    ASSERT_EQ(wifi_link_job_start(), 0);
    ASSERT_TRUE(job_ended());
    // Compare the test above, where a link raises this to 1; here the only network is an unknown
    // open one.
    EXPECT_EQ(thread_flag, 0);
    EXPECT_EQ(wlan0_mode, 0);
}

TEST_F(WifiLink, TheTvPassphraseChangeTouchesOnlyThePassphraseLine) {
    // The default digits also stand in a comment line, so replacing them throughout the file would
    // change that line as well.
    root.write("/mnt/wifi/hostapd.conf", "ssid=ZQ-F47_6789\n# 90817265 is the default\nwpa_passphrase=90817265\n");
    char pass[9] = {};
    unsigned char on = 0;
    ASSERT_TRUE(wifi_read_ap_passphrase(pass, &on));
    EXPECT_STREQ(pass, "90817265");
    EXPECT_EQ(on, 1);
    strcpy(g_wifi_passwd_bak, pass);
    strcpy(g_wifi_passwd, "12345678");
    wifi_Passwdflag_bak = 1;
    g_basic_setting.WifiPasswdFlag = 1;
    EXPECT_TRUE(wifi_apply_ap_settings_tv());
    EXPECT_EQ(root.read("/mnt/wifi/hostapd.conf"), "ssid=ZQ-F47_6789\n# 90817265 is the default\nwpa_passphrase=12345678\n");
    // The first call brought the backups up to date, so a second one finds nothing changed and
    // returns false.
    EXPECT_FALSE(wifi_apply_ap_settings_tv());
    // Turning the passphrase off comments the line out; the reader still finds it.
    g_basic_setting.WifiPasswdFlag = 0;
    EXPECT_TRUE(wifi_apply_ap_settings_tv());
    ASSERT_TRUE(wifi_read_ap_passphrase(pass, &on));
    EXPECT_STREQ(pass, "12345678");
    EXPECT_EQ(on, 0);
}
}  // namespace
