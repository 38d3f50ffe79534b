// The system settings tab: the switches and their fields, the bars at their bounds, the rows,
// the language change, the peripheral dialog, the wireless mode change, the settings written at
// deinit, and a tab without its skin.
#include <sstream>

#include "core/drives/drives.h"
#include "core/settings/settings_store.h"
#include "core/log/vexo_debug.h"
#include "net/ftp_server.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_clock.h"
#include "support/full_data_disk.h"
#include "support/player_stand_in.h"
#include "setup_rig.h"
#include "tools/skin_system_layout.h"

namespace {
using namespace system_layout;

// The tab's three files. The digits in each name are the serial number SetupRig puts in SN.
constexpr const char* BASIC_FILE = "/mnt/vod_tolm/basicsetting123456789.dat";
constexpr const char* SETUP_FILE = "/mnt/vod_tolm/setup123456789.dat";
constexpr const char* VOLUME_FILE = "/mnt/vod_tolm/volume123456789.txt";

// Fixture that gives every setting the tab reads in these tests a known start value, on top of the
// rig that brings the fonts and an empty song table. Tests change settings before open_home where
// the tab has to open with them.
class SystemTab : public CatalogueSetupRig {
protected:
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        // Fields not set below stay at numeric 0, not the character '0'. The settings mix both
        // forms: SingerPixFlag holds a character, ScoreOn and wechat hold numbers.
        memset(&g_basic_setting, 0, sizeof g_basic_setting);
        g_basic_setting.SingerPixFlag = '1';
        g_basic_setting.Internal_Vol = '1';
        g_basic_setting.nextsonghint = '0';
        g_basic_setting.peripheral_device = '1';
        g_basic_setting.system_language = '0';
        g_basic_setting.BaseScore = 60;
        g_SetupData.Language = '0';
        g_SetupData.VGA_ShowMsg = '0';
        g_SystemVolume = 50;
        wlan_exist_flag = false;
        wlan0_mode = 0;
        Cloud_Go_To_Home_Flag = 0;
        strcpy(host_ip, "192.168.1.99");
    }
    void TearDown() override {
        // The base pops the remaining screens first, which can still deinitialise the tab, and
        // only then are the wireless globals put back.
        CatalogueSetupRig::TearDown();
        wlan_exist_flag = false;
        wlan0_mode = 0;
    }
    void open_home() {
        ASSERT_EQ(open_setup(), 0);
        to_setup_home();
        ASSERT_EQ(stack(), (std::vector<int>{1000}));
    }
    // Points into the setup home's own record, so it holds only while the home is on top; fetch it
    // again after a pop.
    static system_setup_stru* tab() { return &top<setup_home_stru>()->sys_sub; }
    // Leaves the tab for the password tab, which deinitialises it.
    static void leave_tab() { tap(setup_layout::tab_option(0)); }
    // A missing file reads as an empty string, so a size or content check fails plainly instead of
    // the read itself.
    std::string file(const char* path) const { return root.exists(path) ? root.read(path) : std::string(); }
};

TEST_F(SystemTab, ASwitchTogglesItsFieldByItsRule) {
    struct Case {
        int sw;
        // A function rather than a value, since the field is read both before and after the tap.
        std::function<int()> field;
        int before, after;
        std::function<int()> also;  // a second value the toggle sets
        int also_after;
    };
    const std::function<int()> none = [] { return 0; };
    // The expected values are those stored, so '0' and '1' are characters and 0, 1 and 2 are
    // numbers; wechat counts as on at 2. Switches 2 and 3 each set a second value as well.
    const std::vector<Case> cases = {
        {0, [] { return (int)g_basic_setting.SingerPixFlag; }, '1', '0', none, 0},
        {1, [] { return (int)g_basic_setting.Internal_Vol; }, '1', '0', none, 0},
        {2, [] { return (int)g_basic_setting.nextsonghint; }, '0', '1', [] { return (int)g_SetupData.VGA_ShowMsg; }, '1'},
        {3, [] { return (int)g_basic_setting.CloudAddLocalFlag; }, 0, 1, [] { return Cloud_Go_To_Home_Flag; }, 1},
        {4, [] { return (int)g_basic_setting.ScoreOn; }, 0, 1, none, 0},
        {5, [] { return (int)g_basic_setting.wechat; }, 0, 2, none, 0},
    };
    open_home();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sw);
        ASSERT_EQ(c.field(), c.before);
        const Area a = sys_switch(c.sw);
        // An off switch turns on by its right half, an on one off by its left half.
        const bool on = c.before != 0 && c.before != '0';
        tap(on ? Area{a.x, a.y, a.w / 2, a.h} : Area{a.x + a.w / 2, a.y, a.w / 2, a.h});
        EXPECT_EQ(c.field(), c.after);
        EXPECT_EQ(c.also(), c.also_after);
    }
    EXPECT_EQ(stack(), (std::vector<int>{1000}));
}

TEST_F(SystemTab, TheBarsStopAtTheirBounds) {
    struct Case {
        const char* name;
        bool volume;
        int start;
        Area key;
        int want;
    };
    // One tap moves a bar by 5: 50 becomes 55 and 60 becomes 55. The volume stays within 0 and
    // 100, the score within 0 and 75.
    const Case cases[] = {
        {"volume 100 plus", true, 100, kVolPlus, 100},   {"volume 0 minus", true, 0, kVolMinus, 0},
        {"volume 50 plus", true, 50, kVolPlus, 55},      {"score 75 plus", false, 75, kScorePlus, 75},
        {"score 0 minus", false, 0, kScoreMinus, 0},     {"score 60 minus", false, 60, kScoreMinus, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_SystemVolume = c.volume ? c.start : 50;
        if (!c.volume) g_basic_setting.BaseScore = (unsigned char)c.start;
        open_home();
        tap(c.key);
        // The volume is read from the tab's own copy, because g_SystemVolume changes only at
        // deinit; the base score goes straight into the settings.
        EXPECT_EQ(c.volume ? tab()->sys_volume : (int)g_basic_setting.BaseScore, c.want);
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

TEST_F(SystemTab, TheOptionAlreadyCurrentOnARowDoesNothing) {
    wlan_exist_flag = true;
    g_basic_setting.SearchSong = 1;
    g_basic_setting.RT62_onoff_flag = 1;
    open_home();
    const int current[4] = {0, 1, 1, 1};  // language '0', peripheral '1', vague search, router
    for (int r = 0; r < 4; r++) {
        SCOPED_TRACE(r);
        // Whole copies of both records, taken anew for each row, so a change to any field shows
        // and not just to the row's own.
        const SYSTME_BASICSETTING basic = g_basic_setting;
        const SETUPDATA setup = g_SetupData;
        // Removed before each tap, so a file found afterwards can only have been written by that
        // tap.
        plat_remove(BASIC_FILE);
        tap(row_option(r, current[r]));
        EXPECT_EQ(stack(), (std::vector<int>{1000}));
        EXPECT_EQ(memcmp(&basic, &g_basic_setting, sizeof basic), 0);
        EXPECT_EQ(memcmp(&setup, &g_SetupData, sizeof setup), 0);
        EXPECT_FALSE(root.exists(BASIC_FILE)) << "nothing written";
    }
}

TEST_F(SystemTab, EnglishWritesAllThreeFilesAndRedrawsTheTabInEnglish) {
    g_basic_setting.TV_format = 0;
    open_home();
    EXPECT_EQ(text_of(tab()->output_label), "\xD7\xD4\xB6\xAF");  // 自动
    // The tap changes the language, writes the files and builds the tab again, so the checks below
    // fetch the labels afresh through tab().
    tap(row_option(0, SYS_SETUP_LANG_ENGLISH));
    EXPECT_EQ(g_SetupData.Language, '2');
    EXPECT_EQ(g_basic_setting.system_language, '2');
    EXPECT_EQ(g_Language_Index, 2);
    EXPECT_EQ(file(BASIC_FILE).size(), 26u);
    EXPECT_EQ(file(SETUP_FILE).size(), 20u);
    EXPECT_EQ(file(SETUP_FILE)[0], '2') << "the language is the record's first byte";
    // The volume is stored as text padded to three digits, 50 as "050".
    EXPECT_EQ(file(VOLUME_FILE), "050");
    EXPECT_EQ(text_of(tab()->output_label), "Auto");
    EXPECT_EQ(text_of(tab()->ip_label), "192.168.1.99");
    EXPECT_EQ(tab()->lang.current_opt, SYS_SETUP_LANG_ENGLISH);
    EXPECT_EQ(tab()->alloc_flag, 1);
    snapshot("system_tab_english.png");
    // SetupRig::SetUp runs Change_Message before this fixture sets Language, so a test that
    // switched to English puts both back itself.
    g_SetupData.Language = '0';
    Change_Message();
}

TEST_F(SystemTab, APeripheralChangeWaitsForTheDialog) {
    struct Case {
        const char* name;
        Area answer;
        char want;
        const char* log;  // the key box port's new speed, or none
    };
    const Case cases[] = {{"confirm", kPeripheralConfirm, '2', "Set baudRate = 9600"},
                          {"cancel", kPeripheralCancel, '1', nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_basic_setting.peripheral_device = '1';
        open_home();
        // The tap only pushes dialog 1017 over the home; the setting and the port's speed wait for
        // the answer.
        tap(row_option(1, SYS_SETUP_PERIPHERAL_9600));
        ASSERT_EQ(stack(), (std::vector<int>{1000, 1017}));
        EXPECT_EQ(g_basic_setting.peripheral_device, '1') << "nothing before the answer";
        if (std::string(c.name) == "confirm") snapshot("system_tab_peripheral_dialog.png");
        // Descriptor 2 is captured around the answer alone, so a speed line logged while the home
        // opened cannot be mistaken for one.
        CaptureFd err(2);
        tap(c.answer);
        const std::string log = err.finish();
        EXPECT_EQ(stack(), (std::vector<int>{1000}));
        EXPECT_EQ(g_basic_setting.peripheral_device, c.want);
        // The option number is the stored digit's value: '2' gives 2 after confirming, and '1'
        // gives 1 after cancelling, so the row must not stay on the option tapped.
        EXPECT_EQ(tab()->peripheral.current_opt, c.want - '0') << "the row shows the value in force";
        if (c.log != nullptr) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Set baudRate"), std::string::npos) << log;
        }
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

TEST_F(SystemTab, WithoutADongleTheWirelessRowAndButtonDoNothing) {
    wlan_exist_flag = false;
    g_basic_setting.RT62_onoff_flag = 0;
    open_home();
    // No option is marked at all, even though RT62_onoff_flag holds 0, which is a valid mode when
    // a dongle is present.
    EXPECT_EQ(tab()->wireless_opt.current_opt, -1);
    for (const Area& a : {row_option(3, 0), row_option(3, 1), kWirelessSet}) {
        tap(a);
        EXPECT_EQ(stack(), (std::vector<int>{1000}));
        EXPECT_EQ(g_basic_setting.RT62_onoff_flag, 0);
        EXPECT_EQ(tab()->wireless_opt.current_opt, -1);
    }
}

TEST_F(SystemTab, TheSubScreenButtonsPushTheirScreens) {
    // Without a dongle the wireless button does nothing, so one is present for the whole table.
    // That button is the only one listed twice: the flag decides between 1015 for 0 and 1014 for
    // 1.
    wlan_exist_flag = true;
    const struct {
        Area button;
        int rt62;
        int id;
    } cases[] = {{sub_button(0), 0, 1016}, {sub_button(1), 0, 1004}, {sub_button(2), 0, 1003},
                 {sub_button(3), 0, 1005}, {sub_button(4), 0, 1010}, {kWirelessSet, 0, 1015},
                 {kWirelessSet, 1, 1014},  {kIpSet, 0, 1006}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        g_basic_setting.RT62_onoff_flag = (unsigned char)c.rt62;
        open_home();
        tap(c.button);
        EXPECT_EQ(stack(), (std::vector<int>{1000, c.id}));
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

TEST_F(SystemTab, TheRouterChosenWhileAClientSwitchesTheLinkToTheAccessPoint) {
    // The mode change runs system commands, so the command server and its message queue have to be
    // up before the tap.
    ASSERT_EQ(plat_cmdserver_start(), 0);
    ASSERT_GE(init_command_msg(), 0);
    wlan_exist_flag = true;
    wlan0_mode = 2;
    g_basic_setting.RT62_onoff_flag = 0;
    open_home();
    // The log may already hold commands from opening the screens; its length now marks where the
    // tap's own begin, 0 when there is no log yet.
    const size_t mark = root.exists(PLAT_COMMAND_LOG) ? root.read(PLAT_COMMAND_LOG).size() : 0;
    tap(row_option(3, SYS_SETUP_WIRELESS_MODE_ROUTER));
    std::vector<std::string> ran;
    std::istringstream in(root.read(PLAT_COMMAND_LOG).substr(mark));
    // Keeps the command behind either prefix and drops lines that have neither.
    for (std::string line; std::getline(in, line);)
        for (const char* p : {"recorded: ", "run: "})
            if (line.rfind(p, 0) == 0) ran.push_back(line.substr(strlen(p)));
    const std::vector<std::string> want = {"killall udhcpc",        "brctl addbr br0",   "killall wpa_supplicant",
                                           "ifconfig eth0 up",      "ifconfig wlan0 down", "brctl delif br0 eth0",
                                           "udhcpc -n -i eth0",     "/mnt/wifi/wifi.sh"};
    size_t at = 0;
    // Looks for the wanted commands in order but lets others come between: at moves on only when
    // the next one turns up. With all eight found it ends at 8, and a swapped pair leaves it
    // short. The size test comes first so that want is not read past its end.
    for (const std::string& r : ran)
        if (at < want.size() && r == want[at]) at++;
    EXPECT_EQ(at, want.size()) << "in this order, among:\n" << ::testing::PrintToString(ran);
    EXPECT_EQ(wlan0_mode, 1);
    EXPECT_EQ(g_basic_setting.RT62_onoff_flag, 1);
    EXPECT_EQ(stack(), (std::vector<int>{1000, 1014}));
    while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    // Server and queue id are global, so the test that set them up also undoes them, after the
    // last screen is gone.
    plat_cmdserver_stop();
    command_msg_id = -1;
}

TEST_F(SystemTab, DeinitWritesEverySettingAndTheEditedVolume) {
    g_SystemVolume = 80;
    g_org_volume = 80;
    open_home();
    // Raises only the tab's copy, to 85; the global stays at 80 until leaving the tab stores it,
    // as "085".
    tap(kVolPlus);
    EXPECT_EQ(g_SystemVolume, 80) << "nothing before deinit";
    leave_tab();
    EXPECT_EQ(file(BASIC_FILE).size(), 26u);
    EXPECT_EQ(file(SETUP_FILE).size(), 20u);
    EXPECT_EQ(file(VOLUME_FILE), "085");
    EXPECT_EQ(g_SystemVolume, 85);
    EXPECT_EQ(g_org_volume.load(), 85u);
}

// What the tab's tip said at each timed pause (the test's thread only).
std::vector<std::string> g_tips;
const char* g_tip_picture;  // a picture of the screen at the first pause, when named
// Runs as the clock's sleep hook, so it sees the screen exactly while the tab holds its tip up.
// The cast needs the setup home on top, which is why the hook is set only around leaving the tab.
void note_tip(uint64_t) {
    const label_stru& tip = static_cast<setup_home_stru*>(cur_screen_ptr->para)->sys_sub.tip_label;
    g_tips.push_back(tip.enabled && tip.text != nullptr ? tip.text : "(none)");
    if (g_tip_picture != nullptr) plat_png_write(test_picture_path(g_tip_picture).c_str(), static_cast<uint32_t*>(g_VGA_surface_addr), 1280, 720);
    g_tip_picture = nullptr;
}

// Settings that cannot be written: as the tab goes it says why (the data disk full, or the write
// failed), that nothing was saved and that the changes, in use, last until a restart; the file
// keeps its old values.
TEST_F(SystemTab, DeinitSaysWhenTheSettingsCouldNotBeSaved) {
    const struct {
        const char* name;
        bool disk_full;
        char language;
        const char* tip;
        const char* picture;
    } cases[] = {{"disk full", true, '0', "硬盘已满未保存，重启前有效", "system_tab_disk_full.png"},
                 {"write failed", false, '0', "写入失败未保存，重启前有效", nullptr},
                 {"disk full, English", true, '2', "Disk full: in use until restart", "system_tab_disk_full_english.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_SetupData.Language = c.language;
        Change_Message();
        g_basic_setting.nextsonghint = '0';
        // Writes the file once while writing still works, so there are old values to compare with
        // after the failed save.
        ASSERT_EQ(basic_setting_store(), 0);
        const std::string before = file(BASIC_FILE);
        open_home();
        const Area a = sys_switch(2);
        tap(Area{a.x + a.w / 2, a.y, a.w / 2, a.h});
        ASSERT_EQ(g_basic_setting.nextsonghint, '1');
        g_tips.clear();
        g_tip_picture = c.picture;
        plat_clock_set_sleep_hook(note_tip);
        {
            // The disk refuses writes only inside this block. The flag picks between the two
            // failures, a full disk or a failed write, and each has its own tip.
            FullDataDisk disk(c.disk_full);
            leave_tab();
        }
        // Taken off before the screens are popped, since a later pause would find no home for the
        // hook to read.
        plat_clock_set_sleep_hook(nullptr);
        // Equality with a single entry also proves that there was exactly one pause.
        EXPECT_EQ(g_tips, std::vector<std::string>{c.tip});
        EXPECT_EQ(file(BASIC_FILE), before);
        EXPECT_EQ(tab()->tip_label.enabled, 0);
        EXPECT_EQ(g_basic_setting.nextsonghint, '1') << "the change is in use until a restart";
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
    g_SetupData.Language = '0';
    Change_Message();
}

TEST_F(SystemTab, WithoutItsSkinNothingIsDrawnAndDeinitStillWritesTheSettings) {
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/setup/chs/sys_setup.pcx"));
    // The steps of open_home are done by hand here, because the picture has to be copied between
    // the information screen and the home.
    ASSERT_EQ(open_setup(), 0);
    to_system_info();
    const std::vector<uint32_t> before(back(), back() + 1280 * 720);
    CaptureFd err(2);
    tap(setup_layout::kInfoConfirm);
    const std::string log = err.finish();
    ASSERT_EQ(stack(), (std::vector<int>{1000}));
    EXPECT_NE(log.find("Open /mnt/vod_tolm/vexo/setup/chs/sys_setup.pcx error"), std::string::npos) << log;
    EXPECT_EQ(tab()->alloc_flag, 1);
    EXPECT_EQ(tab()->bg_pic.sur, nullptr);
    // Nothing drawn but the confirm button's own highlight.
    const Area& c = setup_layout::kInfoConfirm;
    int changed = 0;
    // Compares every pixel outside the confirm button, whose highlight the tap itself may draw.
    for (int y = 0; y < 720; y++)
        for (int x = 0; x < 1280; x++)
            if ((x < c.x || x >= c.x + c.w || y < c.y || y >= c.y + c.h) && back()[y * 1280 + x] != before[y * 1280 + x])
                changed++;
    EXPECT_EQ(changed, 0) << "nothing drawn";
    // Opening the tab must not write anything; the file may appear only at the deinit that
    // follows.
    EXPECT_FALSE(root.exists(BASIC_FILE));
    PlayerStandIn player;
    tap(Area{600, 340, 40, 40});  // the release leaves setup: deinit
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(file(BASIC_FILE).size(), 26u);
    EXPECT_EQ(file(SETUP_FILE).size(), 20u);
    EXPECT_EQ(file(VOLUME_FILE), "050");
}

TEST_F(SystemTab, AFailedReadFreesOnlyWhatWasMade) {
    // The skin cut after the peripheral row: the rest of the records are missing.
    const std::string whole = root.read("/mnt/vod_tolm/vexo/setup/chs/sys_setup.pcx");
    // Cuts at a quarter, at half and 8 bytes before the end stop the reading at different depths,
    // so different numbers of parts have been made when it fails.
    for (size_t keep : {whole.size() / 4, whole.size() / 2, whole.size() - 8}) {
        SCOPED_TRACE(keep);
        root.write("/mnt/vod_tolm/vexo/setup/chs/sys_setup.pcx", whole.substr(0, keep));
        // Measured before the home opens and again once all screens are popped: a part left behind
        // by the broken read would show as less free memory.
        const int free_before = Get_MemoryStatus();
        open_home();
        // Holds for every cut, even the one that lacks only the last 8 bytes: a skin read in part
        // leaves no background behind.
        EXPECT_EQ(tab()->bg_pic.sur, nullptr);
        EXPECT_EQ(tab()->alloc_flag, 1);
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
        EXPECT_EQ(Get_MemoryStatus(), free_before);
        // The settings are written in full at deinit although the tab never had a complete skin.
        EXPECT_EQ(file(BASIC_FILE).size(), 26u);
    }
}
}  // namespace
