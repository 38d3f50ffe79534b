// The network sub-page of the basic settings, driven by the remote's keys against the scripted
// Wi-Fi world.
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_wifi.h"
#include "tv_ui/setup/network_page.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_osd.h"

namespace {
// As characters several of these are capitals or signs (68 is 'D', 72 'H', 81 'Q', 85 'U', 64
// '@'), so a string given to keys() can type digits, but such letters would act as remote keys.
constexpr char UP = 68, DOWN = 29, LEFT = 28, RIGHT = 72, OK = 81, BACK = 64, DEL = 85, NEXT = 20, PREV = 23;
// The colour of each fixture picture key<n>: signal levels, lock.
uint32_t picture_colour(int n) { return 0xFF000000u | (uint32_t)(0x10 * n) << 16 | 0x3355u; }

// One line of the scripted world, its fields parted by tabs. The tests give "-" as the password of
// an open network, and an empty name makes a hidden one.
std::string net(const char* kind, int signal, const char* password, const std::string& name) {
    return std::string("net\t") + kind + "\t" + std::to_string(signal) + "\t" + password + "\t" + name + "\n";
}

// Tests send keys to Proc_SetupMenu and then look at the page's globals, the drawn pixels, the
// files under links.root and the command log. SetUp lays out the configuration files, pictures and
// flags that the page starts from; world() scripts what a scan finds, and must be called before
// the key that scans.
class NetworkPage : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        // If one of these assertions fails in SetUp, the test body is skipped but TearDown still
        // runs.
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
        links.root.write("/mnt/wifi/wpa_supplicant.conf",
                         "##\n#Select_Ssid\n#Passwd\nnetwork={\n\tssid=\"Select_Ssid\"\n\tpsk=\"Passwd\"\n}\n");
        // The passphrase stands here twice, in a comment and in the setting, so a test can tell
        // whether an edit touches the setting alone.
        links.root.write("/mnt/wifi/hostapd.conf", "ssid=ZQ-F47_6789\n# 90817265 default\nwpa_passphrase=90817265\n");
        // Picture 3 is the lock, 16 pixels square; 4 to 8 are signal levels 1 to 5, 32 square.
        // Each is raw 32-bit pixels of a single colour, whatever its file ending says, so one
        // pixel is enough to tell which was drawn. Picture 4, for example, is 0xFF403355.
        for (int n = 3; n <= 8; n++) {
            const int side = n == 3 ? 16 : 32;
            std::vector<uint32_t> px((size_t)side * side, picture_colour(n));
            links.root.write("/mnt/vod_tolm/vexo/img_new/key" + std::to_string(n) + ".pcx",
                             std::string(reinterpret_cast<const char*>(px.data()), px.size() * 4));
        }
        plat_mkdir("/mnt/prog_tolm");
        plat_wifi_plug(links.root.dir(), true);
        wlan_exist_flag = true;
        // The tests see three values here: 0 not linked, 1 access point, 2 client of a network.
        wlan0_mode = 0;
        thread_flag = 1;
        g_SetupFlag = 2;
        SetupPageFlag = 4;
        Need_ReadBasicSettingFlag = 1;
        SetupIChoiceCountSub = 0;
        NetFlag = 0;
        key_index = 0;
        // An address known beforehand: the tests count on its length when they delete it, and on
        // seeing whether it is replaced.
        strcpy(host_ip, "192.168.1.99");
        memset(essid_buf_bak, 0, sizeof essid_buf_bak);
        memset(g_net_passwd, 0, sizeof g_net_passwd);
    }
    void TearDown() override {
        wlan_exist_flag = false;
        SetupIChoiceCountSub = 0;
        plat_cmdserver_stop();
        // The id is reset along with the server it was used with, so it doesn't pass to the next
        // test.
        command_msg_id = -1;
        SetupRig::TearDown();
    }
    static void key(char k) { Proc_SetupMenu(k); }
    static void keys(const std::string& typed) {
        for (char c : typed) key(c == '.' ? OK : c);
    }
    // The sub-page with the address item chosen (page keys) or the Wi-Fi item (down from 4).
    static void open_address_item() {
        // From -1 the page chooses its own first item, the address, which is item 2.
        SetupIChoiceCount = -1;
        Show_SystemBasicSetting_Menu(5);
        ASSERT_EQ(SetupIChoiceCount, 2);
    }
    static void open_wifi_item() {
        // Coming from page 8 with item 1, the page keeps the item and sets SetupPageFlag to 4
        // itself; the assertions hold it to both.
        SetupIChoiceCount = 1;
        SetupPageFlag = 8;
        Show_SystemBasicSetting_Menu(5);
        ASSERT_EQ(SetupIChoiceCount, 1);
        ASSERT_EQ(SetupPageFlag, 4);
    }
    void world(const std::string& text) const { links.root.write(PLAT_WIFI_WORLD, text); }
    // The mark is the log's length in bytes, so commands() returns what was added later. Without a
    // mark it is 0 and the whole log is returned.
    void mark() { mark_ = links.root.read(PLAT_COMMAND_LOG).size(); }
    // The command lines since the mark.
    std::vector<std::string> commands() const {
        // Each line loses what stands before its first ": " and the ": " itself; a line without
        // one is kept whole.
        std::vector<std::string> out;
        std::istringstream in(links.root.read(PLAT_COMMAND_LOG).substr(mark_));
        std::string line;
        while (std::getline(in, line)) out.push_back(line.substr(line.find(": ") == std::string::npos ? 0 : line.find(": ") + 2));
        return out;
    }
    // Unlike commands(), this searches the whole log, ignores the mark and compares complete
    // lines, so a longer address doesn't match a shorter one.
    int count_of(const std::string& line) const {
        std::istringstream in(links.root.read(PLAT_COMMAND_LOG));
        std::string l;
        int n = 0;
        while (std::getline(in, l)) n += l == line;
        return n;
    }

private:
    size_t mark_ = 0;
};

TEST_F(NetworkPage, TheTypedAddressIsAppliedOnceWhenTheItemIsLeft) {
    open_address_item();
    for (int i = 0; i < 12; i++) key(DEL);
    EXPECT_STREQ(g_palm_Ip, "");
    keys("192.168.1.99");
    EXPECT_STREQ(g_palm_Ip, "192.168.1.99");
    EXPECT_EQ(count_of("address eth0 192.168.1.9"), 0) << "nothing applied while typing";
    // Up moves from item 2 to item 1, and it is this leaving that applies the address and writes
    // the file.
    key(UP);
    EXPECT_EQ(SetupIChoiceCount, 1);
    EXPECT_EQ(count_of("address eth0 192.168.1.99"), 1);
    EXPECT_EQ(links.root.read("/mnt/prog_tolm/palmip.txt"), "192.168.1.99");
    key(DOWN);
    key(UP);
    EXPECT_EQ(count_of("address eth0 192.168.1.99"), 1) << "left unchanged: not again";
}

TEST_F(NetworkPage, OnlyAMachineAddressIsApplied) {
    // A last part of 255, all zeros and a leading zero are refused, while 255 in the third part is
    // accepted. Both ways of leaving, Up and Down, appear with a refused and an accepted address.
    const struct {
        const char* typed;
        char leave;
        bool applied;
    } cases[] = {{"1.2.3.255", UP, false}, {"0.0.0.0", UP, false}, {"01.1.1.1", DOWN, false},
                 {"10.0.255.1", UP, true}, {"10.0.0.5", DOWN, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetupPageFlag = 4;
        open_address_item();
        // Fifteen is the length of the longest dotted address, so the field is empty whatever the
        // case before left in it; the extra deletes do nothing.
        for (int i = 0; i < 15; i++) key(DEL);
        keys(c.typed);
        key(c.leave);
        // Each line compares two truths: an accepted address must show in the interface, the file
        // and host_ip, a refused one in none of them.
        EXPECT_EQ(plat_net_address("eth0") == c.typed, c.applied);
        EXPECT_EQ(links.root.read("/mnt/prog_tolm/palmip.txt") == c.typed, c.applied);
        EXPECT_EQ(std::string(host_ip) == c.typed, c.applied);
    }
}

TEST_F(NetworkPage, WithoutTheDongleTheWifiItemTakesNoKeysAndIsGrey) {
    wlan_exist_flag = false;
    g_basic_setting.RT62_onoff_flag = 0;
    open_wifi_item();
    snapshot("network_page_no_dongle.png");
    for (char k : {LEFT, RIGHT, OK}) key(k);
    EXPECT_EQ(g_basic_setting.RT62_onoff_flag, 0);
    EXPECT_EQ(SetupIChoiceCountSub, 0);
    // Grey means a middle brightness with the three channels less than 16 apart, which leaves room
    // for small differences in shade.
    auto grey = [](uint32_t p) {
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        return r > 0x60 && r < 0xA0 && std::abs(r - g) < 16 && std::abs(g - b) < 16;
    };
    auto white = [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; };
    EXPECT_GT(count(420, 140, 636, 188, grey), 30);
    // The same area without one pure white pixel shows that the item isn't also drawn in its
    // normal colour.
    EXPECT_EQ(count(420, 140, 636, 188, white), 0);
    // No mark was set, so this covers the whole log: neither opening the page nor the three keys
    // ran a command.
    EXPECT_TRUE(commands().empty());
}

TEST_F(NetworkPage, TheListShowsFiveNetworksAPageWithSignalAndLock) {
    // Signal levels go in steps of 20: 20 is still level 1 and 21 is level 2, 70 is level 4, 90
    // and 100 are level 5. Seven networks need a second page, as a page shows five.
    world(net("open", 20, "-", "Cafe") + net("wpa", 21, "x", "Home") + net("open", 50, "-", "") +
          net("wep", 90, "k", "Old") + net("open", 70, "-", "Net") + net("wpa", 100, "y", "Network") +
          net("open", 5, "-", "Last"));
    g_basic_setting.RT62_onoff_flag = 0;
    open_wifi_item();
    key(OK);
    ASSERT_EQ(SetupIChoiceCountSub, 1);
    EXPECT_EQ(NetFlag, 0);
    // The nameless network counts towards the seven although no row shows it.
    EXPECT_EQ(g_essid_toal, 7);
    EXPECT_STREQ(essid_buf, "Cafe");
    snapshot("network_list.png");
    // Rows: Cafe (20: level 1), Home (21: level 2, lock), Old, Net, Network; the hidden one is
    // never drawn.
    const struct {
        int level;
        bool lock;
    } rows[] = {{1, false}, {2, true}, {5, true}, {4, false}, {5, true}};
    for (int r = 0; r < 5; r++) {
        // Rows are 45 pixels apart. The signal picture starts at 528, 185 and the lock at 560,
        // 201, so both end on the same line; the middle of each is sampled. Level 1 is picture 4,
        // hence the 3 added.
        EXPECT_EQ(px(528 + 16, 185 + 45 * r + 16), picture_colour(rows[r].level + 3)) << r;
        EXPECT_EQ(px(560 + 8, 201 + 45 * r + 8) == picture_colour(3), rows[r].lock) << r;
    }
    EXPECT_GT(count(580, 95, 620, 127, blue), 10) << "page label";
    key(DOWN);
    EXPECT_EQ(g_essid_index, 1);
    EXPECT_STREQ(essid_buf, "Home");
    // The first Up goes from 1 to 0 and the second wraps to 6, the last of seven, which lies on
    // the second page.
    key(UP);
    key(UP);
    EXPECT_EQ(g_essid_index, 6) << "up from the first is the last";
    key(NEXT);
    EXPECT_EQ(g_essid_index, 0) << "next page from the last page is the first";
}

// The signal and lock pictures are drawn round their shapes: where a picture is see-through
// the page stays, where it is half see-through the two mix, never a hole down to the video.
TEST_F(NetworkPage, TheListsIconsLieOverThePageWithoutHoles) {
    const uint32_t shape = 0xFF40C060;
    // One locked network at signal 20 draws the lock, picture 3, and level 1, picture 4, so just
    // these two are replaced.
    for (int n : {3, 4}) {
        const int side = n == 3 ? 16 : 32;
        // The top half stays at zero, fully see-through. In the bottom half the left side is
        // opaque and the right side has the same colour at alpha 0x80, which gives each sample
        // below its own kind of pixel.
        std::vector<uint32_t> pic((size_t)side * side, 0);  // see-through, colour 0
        for (int y = side / 2; y < side; y++)
            for (int x = 0; x < side; x++) pic[(size_t)y * side + x] = x < side / 2 ? shape : (0x80u << 24 | 0x40C060u);
        links.root.write("/mnt/vod_tolm/vexo/img_new/key" + std::to_string(n) + ".pcx",
                         std::string(reinterpret_cast<const char*>(pic.data()), pic.size() * 4));
    }
    world(net("wpa", 20, "x", "Home"));
    g_basic_setting.RT62_onoff_flag = 0;
    open_wifi_item();
    const uint32_t page = kPanel;  // under the first row's signal and lock
    key(OK);
    ASSERT_EQ(SetupIChoiceCountSub, 1);
    snapshot("network_list_icons.png");
    // The samples are the top left, bottom left and bottom right of each picture. For the signal
    // these are 529, 186, then 529, 215 and 558, 215.
    for (const auto& at : {std::pair{528, 185}, {560, 201}}) {
        const int side = at.first == 528 ? 32 : 16;
        EXPECT_EQ(px(at.first + 1, at.second + 1), page) << at.first << ": the top half shows the page";
        EXPECT_EQ(px(at.first + 1, at.second + side - 2), shape) << at.first;
        const uint32_t half = px(at.first + side - 2, at.second + side - 2);
        // Copying the picture's own alpha would leave 0x80 here and let the video through; mixing
        // must end at full opacity.
        EXPECT_EQ(half >> 24, 0xFFu) << at.first << ": opaque on the page";
        EXPECT_NE(half, shape) << at.first << ": the shape's half see-through part mixes with the page";
        EXPECT_NE(half, page) << at.first;
    }
}

TEST_F(NetworkPage, BackFromTheListAndPageKeysOfAShortList) {
    world(net("open", 20, "-", "A1") + net("open", 20, "-", "A2") + net("open", 20, "-", "A3") +
          net("open", 20, "-", "A4") + net("open", 20, "-", "A5"));
    g_basic_setting.RT62_onoff_flag = 0;
    open_wifi_item();
    key(OK);
    ASSERT_EQ(SetupIChoiceCountSub, 1);
    // Moved off the first row, so that a page key which jumped to the start would be noticed.
    key(DOWN);
    for (char k : {NEXT, PREV}) key(k);
    EXPECT_EQ(g_essid_index, 1) << "five networks: page keys do nothing";
    key(BACK);
    EXPECT_EQ(SetupIChoiceCountSub, 0);
    // Opening the list began with the flag at 0; leaving it without having linked to a network
    // sets it to 1.
    EXPECT_EQ(g_basic_setting.RT62_onoff_flag, 1) << "not a client: the access point again";
    EXPECT_EQ(SetupIChoiceCount, 1);
    EXPECT_EQ(sub_menu_nowpage, 5);
}

TEST_F(NetworkPage, KeyboardCursorAndKeys) {
    world(net("wpa", 60, "secret12", "Home"));
    g_basic_setting.RT62_onoff_flag = 0;
    open_wifi_item();
    key(OK);
    key(OK);  // Home has no stored password: the keyboard
    ASSERT_EQ(NetFlag, 1);
    // A position is a running number over the whole keyboard, not a column: rows begin at 0, 10,
    // 21 and 31. Movement wraps, so Left from 0 reaches 39 and Down from 35 reaches 4. In mode 2
    // Right from 30 goes straight to 33, and Left returns to 30. The widths differ because keys
    // such as 30, 38 and 39 are wider than the letter keys.
    const struct {
        unsigned from;
        unsigned char mode;
        char k;
        unsigned to, row, width;
    } moves[] = {{9, 0, RIGHT, 10, 1, 34},  {0, 0, LEFT, 39, 3, 45},  {35, 0, DOWN, 4, 0, 34},
                 {29, 0, RIGHT, 30, 2, 55}, {20, 0, DOWN, 30, 2, 55}, {30, 0, DOWN, 39, 3, 45},
                 {20, 0, UP, 9, 0, 34},     {37, 0, RIGHT, 38, 3, 76}, {30, 2, RIGHT, 33, 3, 34},
                 {33, 2, LEFT, 30, 2, 55},  {0, 2, UP, 33, 3, 34}};
    for (const auto& m : moves) {
        pos_x = m.from;
        // The row has to agree with the position before the key is sent; position 20, for
        // instance, is the last of row 1.
        pos_y = m.from < 10 ? 0 : m.from < 21 ? 1 : m.from < 31 ? 2 : 3;
        key_index = m.mode;
        key(m.k);
        EXPECT_EQ(pos_x, m.to) << m.from << " " << (int)m.k;
        EXPECT_EQ(pos_y, m.row) << m.from;
        EXPECT_EQ(key_width, m.width) << m.from;
    }
    // The last moves ran in mode 2, while the presses start with small letters.
    key_index = 0;
    // These run in order and the password grows. Key 30 switches between modes 0 and 1 and key 39
    // goes to mode 2; neither adds a character. The same key 10 therefore gives q first and Q
    // after the switch.
    const struct {
        unsigned at;
        unsigned char mode_after;
        const char* typed;
    } presses[] = {{10, 0, "q"}, {30, 1, "q"}, {10, 1, "qQ"}, {20, 1, "qQ "}, {30, 0, "qQ "}, {39, 2, "qQ "},
                   {3, 2, "qQ @"}, {23, 2, "qQ @\""}};
    for (const auto& p : presses) {
        pos_x = p.at;
        pos_y = p.at < 10 ? 0 : p.at < 21 ? 1 : p.at < 31 ? 2 : 3;
        key(OK);
        EXPECT_EQ(key_index, p.mode_after) << p.at;
        EXPECT_STREQ(g_net_passwd, p.typed) << p.at;
    }
    snapshot("network_keyboard.png");
    // Five characters are in already, so sixteen digits would make 21 and the last is dropped.
    keys("1234567890123456");
    EXPECT_EQ(strlen(g_net_passwd), 20u);
    key('7');
    // The limit is tried both ways: a digit from the remote above, and here a key of the drawn
    // keyboard.
    pos_x = 3;
    key(OK);
    EXPECT_EQ(strlen(g_net_passwd), 20u) << "the 21st character is refused";
    key(DEL);
    EXPECT_EQ(strlen(g_net_passwd), 19u);
    key(BACK);
    EXPECT_EQ(NetFlag, 0);
    EXPECT_EQ(SetupIChoiceCountSub, 1);
}

// The keyboard keeps the chosen network's name above it, whole and inside the page's box, however
// long the name (a list name holds up to 30 bytes), in each UI language (pictures).
TEST_F(NetworkPage, TheKeyboardShowsTheChosenNetworksNameWhole) {
    // The last two names both have 30 bytes, one of single-byte letters and one of fifteen
    // two-byte characters, so the longest name is tried in both scripts.
    const struct {
        const char* what;
        std::string name;
    } names[] = {
        {"short", "Home"},
        {"22 bytes", "Guest-Floor2-Room-1234"},
        {"30 bytes", "KTV-Palace-Second-Floor-VIP-88"},
        {"15 GBK characters", "\xBA\xC0\xBB\xAA\xB0\xFC\xCF\xE1\xB6\xFE\xC2\xA5\xCE\xF7\xB2\xE0"
                              "\xB4\xF3\xCC\xFC\xCE\xE5\xBA\xC5\xBF\xCD\xC8\xCB\xCD\xF8"},  // 豪华包厢二楼西侧大厅五号客人网
    };
    const struct {
        char language;
        const char* suffix;
    } languages[] = {{'0', ""}, {'1', "_cht"}, {'2', "_en"}};
    for (const auto& l : languages) {
        if (l.language == '1') traditional_fonts();
        ui_language(l.language);
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(n.what) + " " + l.language);
            world(net("wpa", 60, "secret12", n.name));
            // Backing out of the list in the last round left this flag at 1; each round has to
            // start from the same state.
            g_basic_setting.RT62_onoff_flag = 0;
            SetupIChoiceCountSub = 0;
            NetFlag = 0;
            open_wifi_item();
            key(OK);
            key(OK);  // no stored password: the keyboard
            ASSERT_EQ(NetFlag, 1);
            // The name's red from the title row down to the prompt: all of it inside the box, and
            // as wide as a name of its length drawn whole.
            int left = 720, right = -1;
            // The start values lie outside the picture, so if no red pixel is found right stays at
            // -1 and the assertion below stops the test.
            for (int y = 80; y < 158; y++)
                for (int x = 0; x < 720; x++)
                    if (reddish(px(x, y))) left = std::min(left, x), right = std::max(right, x);
            ASSERT_GE(right, 0) << "no name drawn";
            EXPECT_GE(left, 80);
            EXPECT_LT(right, 640);
            // At least ten pixels a byte: a name of 30 bytes must span 300 or more, so a shortened
            // one fails even though it stays inside the box.
            EXPECT_GE(right - left, 10 * (int)n.name.size()) << "the name is not drawn whole";
            if (n.name.size() == 30)
                snapshot((std::string("network_keyboard_") + (n.name[0] == 'K' ? "long_name" : "gbk_name") + l.suffix + ".png").c_str());
            // One Back closes the keyboard, the other the list.
            key(BACK);
            key(BACK);
        }
    }
}

TEST_F(NetworkPage, AFailedConnectShowsItsNoticeForASecondAndKeepsTheKeyboard) {
    ui_language('2');
    world(net("wpa", 60, "secret12", "Home"));
    g_basic_setting.RT62_onoff_flag = 0;
    open_wifi_item();
    key(OK);
    key(OK);
    ASSERT_EQ(NetFlag, 1);
    // A one-character password, which doesn't match the network's in the scripted world, so
    // connecting fails.
    keys("1");
    // Cleared just before the key, so the last shot must come from this attempt.
    shots_clear();
    // Key 38 is the one that connects; the row is set along with it.
    pos_x = 38;
    pos_y = 3;
    key(OK);
    EXPECT_EQ(NetFlag, 1);
    EXPECT_EQ(wlan0_mode, 0);
    ASSERT_FALSE(shots().empty());
    // The notice is checked in the recorded shot, which also carries how long it stood, since by
    // now the key has been fully handled.
    const TvShot& notice = shots().back();
    EXPECT_EQ(notice.ms, 1000u);
    EXPECT_EQ(notice.at(85, 165), kRed);
    snapshot("network_connect_failed.png", notice.px.data());
    EXPECT_STREQ(WifiMsg[12], "Connection faile! ");

    // The right password links, and the sub-page shows the network.
    strcpy(g_net_passwd, "secret12");
    pos_x = 38;
    pos_y = 3;
    key(OK);
    // A successful link closes both the keyboard and the list with no Back needed.
    EXPECT_EQ(SetupIChoiceCountSub, 0);
    EXPECT_EQ(wlan0_mode, 2);
    EXPECT_STREQ(essid_buf_bak, "Home");
    snapshot("network_linked_en.png");
}

// The TV as each command reached the command server (its thread, while the sender waits).
std::vector<std::pair<std::string, std::vector<uint32_t>>> g_command_frames;
// The pixels are copied because later drawing goes into the same surface. The sender waits while
// this runs on the server's thread, so the page isn't drawing during the copy.
void keep_command_frame(const char* line) {
    const uint32_t* tv = static_cast<const uint32_t*>(g_TV_surface_addr);
    g_command_frames.emplace_back(line, std::vector<uint32_t>(tv, tv + 720 * 480));
}

TEST_F(NetworkPage, ThePassphrasePageAndLeavingInAccessPointMode) {
    ui_language('2');
    g_basic_setting.RT62_onoff_flag = 1;
    g_basic_setting.WifiPasswdFlag = 1;
    wlan0_mode = 1;
    open_wifi_item();
    // In access point mode OK opens the passphrase page, 2, and not the network list, 1. The
    // passphrase shown is the one SetUp wrote to hostapd.conf.
    key(OK);
    ASSERT_EQ(SetupIChoiceCountSub, 2);
    EXPECT_STREQ(g_wifi_passwd, "90817265");
    snapshot("network_passphrase.png");
    for (int i = 0; i < 8; i++) key(DEL);
    keys("123456789");
    EXPECT_STREQ(g_wifi_passwd, "12345678") << "the ninth digit is refused";
    key(LEFT);
    EXPECT_EQ(g_basic_setting.WifiPasswdFlag, 0);
    key(RIGHT);
    EXPECT_EQ(g_basic_setting.WifiPasswdFlag, 1);
    // This Back just closes the passphrase page; the changes wait until page 4 itself is left.
    key(BACK);
    EXPECT_EQ(SetupIChoiceCountSub, 0);
    EXPECT_EQ(links.root.read("/mnt/wifi/hostapd.conf"), "ssid=ZQ-F47_6789\n# 90817265 default\nwpa_passphrase=90817265\n")
        << "nothing applied before the page is left";
    // The mark and the hook are set right before that second Back, so only what leaving the page
    // runs is collected.
    mark();
    g_command_frames.clear();
    plat_cmdserver_set_hook(keep_command_frame);
    key(BACK);  // leaves page 4
    plat_cmdserver_set_hook(nullptr);
    // The notice stands while the switch's commands run (after the passphrase's edit), not before.
    ASSERT_EQ(g_command_frames.size(), 6u);
    // The notice counts as shown when a point of its box is pure red and more than 50 near-white
    // pixels of text lie in its area. Red itself isn't counted as text, as its green and blue are
    // too low.
    const auto notice_shown = [](const std::vector<uint32_t>& tv) {
        int white = 0;
        for (int y = 250; y < 305; y++)
            for (int x = 80; x < 639; x++) {
                const uint32_t p = tv[(size_t)y * 720 + x];
                white += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;  // the text
            }
        return (tv[255 * 720 + 85] & 0xFFFFFF) == 0xFF0000 && white > 50;
    };
    // Frame 0 is the sed command that edits the passphrase; the notice goes up between it and the
    // first killall.
    EXPECT_FALSE(notice_shown(g_command_frames[0].second)) << g_command_frames[0].first;
    EXPECT_EQ(g_command_frames[1].first, "killall udhcpc");
    for (size_t i = 1; i < g_command_frames.size(); i++)
        EXPECT_TRUE(notice_shown(g_command_frames[i].second)) << g_command_frames[i].first;
    snapshot("network_ap_starting.png", g_command_frames[1].second.data());
    // The comment line keeps the old number because the sed pattern includes the setting's name.
    EXPECT_EQ(links.root.read("/mnt/wifi/hostapd.conf"), "ssid=ZQ-F47_6789\n# 90817265 default\nwpa_passphrase=12345678\n");
    EXPECT_EQ(wlan0_mode, 1);
    const std::vector<std::string> want = {"sed -i 's/wpa_passphrase=90817265/wpa_passphrase=12345678/g' /mnt/wifi/hostapd.conf",
                                           "killall udhcpc", "brctl addbr br0", "killall hostapd", "killall udhcpd",
                                           "/mnt/wifi/wifi.sh"};
    std::vector<std::string> got = commands();
    // Cut to the six expected commands, so later log lines don't matter; a shorter log is filled
    // with empty strings and fails the comparison.
    got.resize(want.size());
    EXPECT_EQ(got, want);
}
}  // namespace

// A scan that found nothing says so on the list's first row, its page reads 1/1, and OK links
// nothing (not the network chosen before), in each UI language (pictures).
TEST_F(NetworkPage, AnEmptyScanSaysNoNetworkWasFound) {
    // Yellow means strong red and green with little blue, so white text doesn't count.
    auto yellow = [](uint32_t p) { return (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) < 0x60; };
    const struct {
        char language;
        const char* picture;
    } languages[] = {{'0', "network_list_empty.png"}, {'1', "network_list_empty_cht.png"}, {'2', "network_list_empty_en.png"}};
    world("");
    for (const auto& l : languages) {
        SCOPED_TRACE(l.picture);
        g_basic_setting.RT62_onoff_flag = 0;
        if (l.language == '1') traditional_fonts();
        ui_language(l.language);
        // A name left from an earlier choice, which OK on the empty list must not use.
        strcpy(essid_buf, "Home");
        SetupIChoiceCountSub = 0;
        open_wifi_item();
        key(OK);
        ASSERT_EQ(SetupIChoiceCountSub, 1);
        EXPECT_EQ(g_essid_toal, 0);
        snapshot(l.picture);
        EXPECT_GT(count(120, 185, 460, 217, yellow), 100) << "the words on the first row";
        // The page label: "1/1" drawn as the test draws it.
        auto blue = [](uint32_t p) { return (p & 0xFF) > 0xE0 && (p >> 8 & 0xFF) < 0x60 && (p >> 16 & 0xFF) < 0x60; };
        // The page's own label is counted before the next lines wipe the area and draw "1/1"
        // there. Equal counts of blue pixels then show that the page drew the same text, without a
        // stored picture.
        const int label = count(580, 95, 640, 127, blue);
        MTBox(580, 95, 640, 127, SETUP_PANEL);
        setup_text32(580, 95, SETUP_BLUE, SETUP_WHITE, "1/1");
        EXPECT_GT(label, 50);
        EXPECT_EQ(label, count(580, 95, 640, 127, blue)) << "the page label";
        // Marked after the scan, so its own commands aren't taken for the work of the OK that
        // follows.
        mark();
        key(OK);
        EXPECT_TRUE(commands().empty());
        EXPECT_EQ(NetFlag, 0);
        key(BACK);
    }
    // The language is global, so it goes back to the value the loop began with.
    ui_language('0');
}
