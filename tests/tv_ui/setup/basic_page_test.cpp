// The basic-settings page driven by the remote through the setup menu's key entry: the items'
// values and what they send, the cursor and page keys across sub-pages, the pages its OK and
// Back reach, and the settings file it rereads.
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "support/full_data_disk.h"
#include "net/ftp_server.h"
#include "playback/effects/sound_effects.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// The digits in the name are the serial that RemoteRig::SetUp copies into SN. The path is the
// machine's own; the tests reach the file through links.root, which maps it to a place on the
// host.
constexpr char kSettingsFile[] = "/mnt/vod_tolm/basicsetting123456789.dat";
// Codes as Proc_SetupMenu takes them. OK is the same 81 that RemoteRig::type sends by default as
// its closing key.
constexpr char LEFT = 28, RIGHT = 72, DOWN = 29, UP = 68, OK = 81, BACK = 64, NEXT = 20, PREV = 23;

// Fixture that puts the settings records and the page's globals into a known state, then hands
// keys straight to Proc_SetupMenu. Box_IR and the dispatcher in vexo_proc_ir are bypassed, so a
// failure here points at the menu code or its drawing.
class BasicPage : public SetupRig {
protected:
    // The base set-up has to run first: the language and record values below are meant to replace
    // what it leaves there.
    void SetUp() override {
        SetupRig::SetUp();
        ui_language('0');
        g_SetupFlag = 2;
        // At 0 the first drawing would load the settings file over these records; only the reread
        // test asks for that.
        Need_ReadBasicSettingFlag = 1;  // the records as each test sets them
        restore_globals();
        // These choices are stored as digit characters, so a zeroed record holds byte 0, which is
        // not the choice '0'. Each gets a real choice here before a page draws it or a key steps
        // it.
        g_basic_setting.peripheral_device = '1';
        g_basic_setting.ManVoice = '0';
        g_basic_setting.Audio_EffectRecordFlag = '0';
        g_SetupData.VGA_ShowMsg = '0';
    }
    // Runs before the base tear-down, and also after a failed test, so a language backup or an
    // armed calibration does not reach the next test.
    void TearDown() override {
        restore_globals();
        SetupRig::TearDown();
    }
    static void restore_globals() {
        // -1 means that no language change has been noted yet. The first real change puts the old
        // language character here.
        g_SetupData_Language_bak = -1;
        g_Language_Index = 0;
        Cloud_Go_To_Home_Flag = 0;
        g_WaitForTouchScreenData = 0;
        g_SystemVolume = 50;
        sub_menu_nowpage = 1;
    }
    // One key press, handled in full before the call returns, so a test can check the globals on
    // the next line.
    static void key(char k) { Proc_SetupMenu(k); }
    // Sub-page sub drawn from the main menu's page, the cursor walked down to item.
    static void open(int sub, int item) {
        TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);  // as the main menu leaves the TV
        // Page 4 covers all the basic-settings sub-pages; sub_menu_nowpage tells which one is
        // showing. Items count from 1.
        SetupPageFlag = 4;
        SetupIChoiceCount = 1;
        Show_SystemBasicSetting_Menu(sub);
        // Item 3 takes two DOWN presses. Walking there with real keys also brings the effects of
        // arriving, such as arming the calibration at item 5 of sub-page 3, which setting the
        // cursor directly would miss.
        for (int i = 1; i < item; i++) key(DOWN);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // wrong item and may report further failures. The first one is the one to read.
        ASSERT_EQ(sub_menu_nowpage, sub);
        ASSERT_EQ(SetupIChoiceCount, item);
    }
    // The speed the key-box port is set to now.
    int key_box_speed() {
        // Terminal settings belong to the port and not to a descriptor, so a second open sees the
        // speed that the code under test has set.
        const int fd = open_port(links.root.host("/dev/ttyS1").c_str());
        termios t{};
        const int rc = fd >= 0 ? tcgetattr(fd, &t) : -1;
        if (fd >= 0) close(fd);
        // -1 stands for a port that could not be opened or read, and 0 below for a speed not
        // listed. No case expects either, so both fail the comparison.
        if (rc != 0) return -1;
        // cfgetospeed returns a B constant, which need not equal the baud rate, hence the mapping.
        switch (cfgetospeed(&t)) {
            case B9600: return 9600;
            case B19200: return 19200;
            case B57600: return 57600;
            default: return 0;
        }
    }
    // The fixture's own open(sub, item) hides the system call, so that one needs the leading ::.
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, and
    // O_NONBLOCK keeps the open from waiting for a carrier.
    static int open_port(const char* path) { return ::open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK); }
};

// RIGHT goes '0', '2', '1' and back to '0'; LEFT from '0' gives '2' again. The backup must stay
// '0' through all four steps, even after the language has come round to its start.
TEST_F(BasicPage, LanguageWalksChineseEnglishTraditionalAndKeepsTheFirstOldValue) {
    struct Step {
        char key, language;
        int index;
        const char* first_label;
    } const steps[] = {
        {RIGHT, '2', 2, "*:Lang"}, {RIGHT, '1', 1, "*:语别"}, {RIGHT, '0', 0, "*:语别"}, {LEFT, '2', 2, "*:Lang"},
    };
    open(1, 1);
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(g_SetupData.Language, s.language);
        EXPECT_EQ(g_basic_setting.system_language, s.language);
        EXPECT_EQ(g_Language_Index, s.index);
        EXPECT_EQ(g_SetupData_Language_bak, '0') << "the language before the first change";
        EXPECT_STREQ(System_BasicSetingMenu[0], s.first_label);
        EXPECT_EQ(SetupIChoiceCount, 1);
        EXPECT_EQ(SetupPageFlag, 4);
    }
    snapshot("basic_settings_1_en.png");

    // '3' is none of the three languages in the walk: neither key may move it, and with no change
    // made the backup must stay -1.
    ui_language('3');
    g_SetupData_Language_bak = -1;
    open(1, 1);
    for (char k : {LEFT, RIGHT}) key(k);
    EXPECT_EQ(g_SetupData.Language, '3');
    EXPECT_EQ(g_SetupData_Language_bak, -1);
}

// One item: the values before, the key, what the records hold after and what the front panel got.
struct ItemCase {
    const char* what;
    int sub, item;
    // Runs before the page is drawn, so the page opens with these values already in place.
    std::function<void()> before;
    char key;
    std::function<void()> check;
    // Empty means that the front panel is not checked for this row, not that it must stay silent.
    Bytes front;
};

TEST_F(BasicPage, ItemsChangeTheirValuesAndTellTheSoundProcessor) {
    SYSTME_BASICSETTING& b = g_basic_setting;
    // The rows run in order on the same globals, so each sets what it depends on. The song-volume
    // byte is 0x96 plus the level: '2' sends 0x98 and '3' sends 0x99. A damaged level steps as if
    // it were '0', so down gives '3' and up gives '1'.
    const ItemCase cases[] = {
        {"cloud under the 3-D skin", 1, 2, [&] { g_SetupData.VGA_BG = 2; b.CloudAddLocalFlag = 0; }, RIGHT,
         [&] { EXPECT_EQ(b.CloudAddLocalFlag, 1); EXPECT_EQ(Cloud_Go_To_Home_Flag, 1); }, {}},
        {"cloud under the classic skin", 1, 2, [&] { g_SetupData.VGA_BG = 0; b.CloudAddLocalFlag = 0; Cloud_Go_To_Home_Flag = 0; }, RIGHT,
         [&] { EXPECT_EQ(b.CloudAddLocalFlag, 0); EXPECT_EQ(Cloud_Go_To_Home_Flag, 0); }, {}},
        {"singer pictures", 2, 1, [&] { b.SingerPixFlag = '0'; }, LEFT, [&] { EXPECT_EQ(b.SingerPixFlag, '1'); }, {}},
        {"amplifier volume", 2, 2, [&] { b.Internal_Vol = '7'; }, RIGHT, [&] { EXPECT_EQ(b.Internal_Vol, '1'); }, {}},
        {"effect memory after start-up", 2, 3, [&] { b.Audio_EffectFlag = '0'; }, RIGHT,
         [&] { EXPECT_EQ(b.Audio_EffectFlag, '1'); }, {}},
        {"BBE off to factory", 2, 4, [&] { b.Audio_EffectRecordFlag = '2'; BBE_Switch_Flag = 0; }, RIGHT,
         [&] {
             // The restore choice runs '0' factory, '1' customer, '2' off, and RIGHT from '2'
             // wraps to '0'. Leaving off must also switch the effect on and send its values: 130
             // to 133 each followed by a value, then 134. Switching off sends the same frame with
             // zeros.
             EXPECT_EQ(b.Audio_EffectRecordFlag, '0');
             EXPECT_EQ(BBE_Default_Value, '0');
             EXPECT_EQ(BBE_Switch_Flag, 1);
         },
         {130, 22, 131, 26, 132, 7, 133, 9, 134}},
        {"BBE customer to off", 2, 4, [&] { b.Audio_EffectRecordFlag = '1'; BBE_Switch_Flag = 1; }, LEFT,
         [&] { EXPECT_EQ(b.Audio_EffectRecordFlag, '2'); EXPECT_EQ(BBE_Switch_Flag, 0); },
         {130, 0, 131, 0, 132, 0, 133, 0, 134}},
        {"BBE factory to customer", 2, 4, [&] { b.Audio_EffectRecordFlag = '0'; }, RIGHT,
         [&] { EXPECT_EQ(b.Audio_EffectRecordFlag, '1'); EXPECT_EQ(BBE_Default_Value, '1'); },
         {130, 22, 131, 26, 132, 7, 133, 9, 134}},  // the customer's values, of a new bbe.dat
        {"next-song hint", 2, 5, [&] { b.nextsonghint = '1'; g_SetupData.VGA_ShowMsg = '1'; }, RIGHT,
         [&] { EXPECT_EQ(b.nextsonghint, '0'); EXPECT_EQ(g_SetupData.VGA_ShowMsg, '0'); }, {}},
        {"song volume small up", 3, 1, [&] { b.ManVoice = '1'; }, RIGHT, [&] { EXPECT_EQ(b.ManVoice, '2'); }, {0x98}},
        {"song volume large up wraps", 3, 1, [&] { b.ManVoice = '3'; }, RIGHT, [&] { EXPECT_EQ(b.ManVoice, '0'); }, {0x96}},
        {"song volume none down wraps", 3, 1, [&] { b.ManVoice = '0'; }, LEFT, [&] { EXPECT_EQ(b.ManVoice, '3'); }, {0x99}},
        {"damaged song volume down", 3, 1, [&] { b.ManVoice = 'x'; }, LEFT, [&] { EXPECT_EQ(b.ManVoice, '3'); }, {0x99}},
        {"damaged song volume up", 3, 1, [&] { b.ManVoice = (char)0xF0; }, RIGHT, [&] { EXPECT_EQ(b.ManVoice, '1'); }, {0x97}},
        {"fuzzy search", 3, 2, [&] { b.SearchSong = 0; }, LEFT, [&] { EXPECT_EQ(b.SearchSong, 1); }, {}},
        {"volume 100 up", 4, 1, [] { g_SystemVolume = 100; }, RIGHT, [] { EXPECT_EQ(g_SystemVolume, 0); }, {}},
        {"volume 0 down", 4, 1, [] { g_SystemVolume = 0; }, LEFT, [] { EXPECT_EQ(g_SystemVolume, 100); }, {}},
        {"volume 95 up", 4, 1, [] { g_SystemVolume = 95; }, RIGHT, [] { EXPECT_EQ(g_SystemVolume, 100); }, {}},
        {"wechat on", 4, 3, [&] { b.wechat = 0; }, RIGHT, [&] { EXPECT_EQ(b.wechat, 2); }, {}},
        {"TV format 480i up", 4, 5, [&] { b.TV_format = 4; }, RIGHT, [&] { EXPECT_EQ(b.TV_format, 0); }, {}},
        {"TV format auto down", 4, 5, [&] { b.TV_format = 0; }, LEFT, [&] { EXPECT_EQ(b.TV_format, 4); }, {}},
        {"OK on a value item", 4, 1, [] { g_SystemVolume = 40; }, OK, [] { EXPECT_EQ(g_SystemVolume, 40); }, {}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        open(c.sub, c.item);
        // Drops whatever opening the page and walking the cursor sent, so that only the bytes of
        // the tested key are compared.
        links.peer.clear_received();
        key(c.key);
        c.check();
        EXPECT_EQ(SetupIChoiceCount, c.item);
        if (!c.front.empty()) {
            // got waits for the expected number of bytes but returns all that came, so extra bytes
            // already received fail the comparison too.
            EXPECT_EQ(got(PeerPanel::FrontPanel, c.front.size()), c.front);
        }
    }
}

// LEFT moves this item forward just as RIGHT does: '1', '2', '3', then '0'. Each step must also
// reset the key-box port; '0' and '1' share 19200, so the value is checked as well as the speed.
TEST_F(BasicPage, PeripheralStepsForwardAndSetsTheKeyBoxSpeed) {
    struct Case {
        char from, key, to;
        int speed;
    } const cases[] = {{'1', LEFT, '2', 9600}, {'2', LEFT, '3', 57600}, {'3', LEFT, '0', 19200}, {'0', RIGHT, '1', 19200}};
    for (const Case& c : cases) {
        g_basic_setting.peripheral_device = c.from;
        open(3, 3);
        key(c.key);
        EXPECT_EQ(g_basic_setting.peripheral_device, c.to) << c.from;
        EXPECT_EQ(key_box_speed(), c.speed) << c.from;
    }
}

TEST_F(BasicPage, CursorAndPageKeysCrossSubPagesAndArmTheCalibration) {
    struct Case {
        const char* what;
        int sub, item;
        char key;
        int want_sub, want_item;
        // bar is the blue strip at the foot of the page, armed the wait for touch-screen data.
        // Item 5 of sub-page 3 has both, while item 5 of sub-page 4 has the strip alone. A
        // want_item of -1 leaves the cursor unchecked, as on the network page.
        bool bar, armed;
    } const cases[] = {
        {"onto the calibration item", 3, 4, DOWN, 3, 5, true, true},
        {"off the calibration item", 3, 5, UP, 3, 4, false, false},
        {"onto the output format", 4, 4, DOWN, 4, 5, true, false},
        {"down off the last item", 1, 5, DOWN, 2, 1, false, false},
        {"up off the first item", 3, 1, UP, 2, 5, false, false},
        {"up from the calibration item's page", 4, 1, UP, 3, 5, true, true},
        {"up from sub-page 1 to the network", 1, 1, UP, 5, -1, false, false},
        {"next page from 4 to the network", 4, 2, NEXT, 5, -1, false, false},
        {"next page from 2", 2, 3, NEXT, 3, 1, false, false},
        {"previous page from 1", 1, 2, PREV, 5, -1, false, false},
        {"previous page from 4 to calibration", 4, 1, PREV, 3, 5, true, true},
        {"previous page from 2", 2, 1, PREV, 1, 5, false, false},
    };
    // Moving down or to the next page lands on item 1, moving up or to the previous page on item
    // 5. That is why PREV from sub-page 4 arrives on the calibration item and must arm it just as
    // a cursor key does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.sub, c.item);
        key(c.key);
        EXPECT_EQ(SetupPageFlag, 4);
        EXPECT_EQ(sub_menu_nowpage, c.want_sub);
        if (c.want_item > 0) {
            EXPECT_EQ(SetupIChoiceCount, c.want_item);
        }
        EXPECT_EQ(g_WaitForTouchScreenData, c.armed ? 1u : 0u);
        // Compares two truth values, so a strip left standing after the cursor has moved off fails
        // as surely as a missing one. The second pixel checks its far end.
        EXPECT_EQ(px(82, 417) == SETUP_BLUE, c.bar);
        EXPECT_EQ(px(638, 461) == SETUP_BLUE, c.bar);
        if (c.want_item > 0) {
            // Only the label under the cursor is blue.
            for (int item = 1; item <= 5; item++) {
                // Rows are 55 pixels apart from y = 140, so item 5 starts at 140 + 55 * 4 = 360.
                const int y = 140 + 55 * (item - 1);
                EXPECT_EQ(count(120, y, 300, y + 48, blue) > 50, item == c.want_item) << item;
            }
        }
    }
}

// Back does not always return to the item that was opened: machine information is item 2 of
// sub-page 4, yet Back lands on item 1. The message and update pages do return to theirs. Score
// settings and amplifier learning stay on page 4 as sub-pages 14 and 15.
TEST_F(BasicPage, OkOpensItsPagesAndBackReturnsToTheRightItem) {
    struct Case {
        const char* what;
        int sub, item;
        int want_page, want_sub, want_item;  // after OK
        int back_page, back_sub, back_item;  // after Back
    } const cases[] = {
        {"machine information", 4, 2, 76, 4, 2, 4, 4, 1},
        {"score settings", 4, 4, 4, 14, 0, 4, 4, 1},
        {"amplifier learning", 3, 4, 4, 15, 0, 4, 3, 1},
        {"personalized message", 1, 4, 68, 1, 1, 4, 1, 4},
        {"program update", 1, 5, 74, 1, 5, 4, 1, 5},
        {"a value item", 2, 2, 4, 2, 2, 0, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.sub, c.item);
        // On a value item OK opens nothing, so the Back that follows leaves the basic settings
        // altogether: page 0, with the main menu's cursor on 4.
        key(OK);
        EXPECT_EQ(SetupPageFlag, c.want_page);
        EXPECT_EQ(sub_menu_nowpage, c.want_sub);
        EXPECT_EQ(SetupIChoiceCount, c.want_item);
        key(BACK);
        EXPECT_EQ(SetupPageFlag, c.back_page);
        EXPECT_EQ(sub_menu_nowpage, c.back_sub);
        EXPECT_EQ(SetupIChoiceCount, c.back_item);
    }
    // Back on the sub-pages wrote the record the page edits.
    EXPECT_EQ(links.root.read(kSettingsFile).size(), sizeof(SYSTME_BASICSETTING));
}

// A change whose file cannot be written: Back says so on a red notice for a second (the data
// disk full, or the write failed), and that the change, in use already, lasts until the machine
// restarts; the file keeps the old values whole. Pictured in each UI language.
TEST_F(BasicPage, BackSaysWhenTheSettingsCouldNotBeSaved) {
    // The Traditional Chinese picture needs these fonts; the macro ends the test here if the
    // helper fails fatally.
    ASSERT_NO_FATAL_FAILURE(traditional_fonts());
    // A null picture skips the snapshot; the notice itself is still checked.
    const struct {
        bool disk_full;
        char language;
        const char* picture;
    } cases[] = {{true, '0', "basic_settings_disk_full.png"},
                 {false, '0', nullptr},
                 {true, '1', "basic_settings_disk_full_traditional.png"},
                 {true, '2', "basic_settings_disk_full_english.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.disk_full ? "disk full" : "write failed") << ", language " << c.language);
        ui_language(c.language);
        g_basic_setting.nextsonghint = '1';
        g_SetupData.VGA_ShowMsg = '1';
        // Stores a good file holding '1' first, so there are old contents to compare with and the
        // '0' set below is a real change.
        ASSERT_EQ(basic_setting_store(), 0);
        const std::string before = links.root.read(kSettingsFile);
        open(2, 5);
        key(RIGHT);
        ASSERT_EQ(g_basic_setting.nextsonghint, '0');
        // Forgets earlier captures, so the single shot expected below can only come from Back.
        shots_clear();
        {
            // The braces limit the fault to the Back key. It has to be over before the next case
            // makes its baseline save.
            FullDataDisk disk(c.disk_full);
            key(BACK);
        }
        // Compares the whole file, so a truncated or half-written one fails as well as one with
        // the new value.
        EXPECT_EQ(links.root.read(kSettingsFile), before);
        EXPECT_EQ(g_basic_setting.nextsonghint, '0') << "the change is in use until a restart";
        ASSERT_EQ(shots().size(), 1u);
        const TvShot& notice = shots()[0];
        expect_red_notice(notice, 630);
        // The second line, on the red box too: the change lasts until the machine restarts.
        EXPECT_EQ(notice.at(82, 336), kRed);
        EXPECT_GT(notice.count(90, 300, 630, 334, whitish), 100);
        // Takes the pixels from the captured shot, because by now the notice has gone and the main
        // menu is up.
        if (c.picture != nullptr) snapshot(c.picture, notice.px.data());
        EXPECT_EQ(SetupPageFlag, 0) << "then the main menu, as after a save";
    }
    ui_language('0');
}

// A change the file refused (the notice said it holds until a restart) stays out of the file: a
// later save of another change, with room back, stores that change alone; once the operator sets
// the refused item again, its new value is stored.
TEST_F(BasicPage, AChangeTheFileRefusedStaysOutOfItsLaterSaves) {
    // Reads the file afresh on each call. The copy is bounded by the shorter size, so a missing or
    // short file leaves the remaining fields zero and nothing is read past its end.
    const auto stored = [&] {
        SYSTME_BASICSETTING file{};
        const std::string bytes = links.root.read(kSettingsFile);
        memcpy(&file, bytes.data(), std::min(bytes.size(), sizeof file));
        return file;
    };
    g_basic_setting.nextsonghint = '1';
    g_basic_setting.ScoreOn = 0;
    ASSERT_EQ(basic_setting_store(), 0);
    open(2, 5);
    key(RIGHT);
    ASSERT_EQ(g_basic_setting.nextsonghint, '0');
    {
        FullDataDisk disk;
        key(BACK);
    }
    // From here memory says '0' and the file says '1'. The next save must write ScoreOn without
    // carrying that difference along.
    ASSERT_EQ(stored().nextsonghint, '1');
    // Another setting changed and saved with room on the disk.
    g_basic_setting.ScoreOn = 1;
    ASSERT_EQ(basic_setting_store(), 0);
    EXPECT_EQ(stored().ScoreOn, 1);
    EXPECT_EQ(stored().nextsonghint, '1') << "stored behind the notice's words";
    EXPECT_EQ(g_basic_setting.nextsonghint, '0') << "in use until a restart";
    // Set again: stored.
    g_basic_setting.nextsonghint = '1';
    // Storing '1' brings memory and file into agreement again, so the '0' that follows counts as a
    // new change and not as the refused one.
    ASSERT_EQ(basic_setting_store(), 0);
    g_basic_setting.nextsonghint = '0';
    ASSERT_EQ(basic_setting_store(), 0);
    EXPECT_EQ(stored().nextsonghint, '0');
    EXPECT_EQ(stored().ScoreOn, 1);
}

// A file counts only if it has exactly the record's size, 26 bytes here: one byte less or more
// gets the defaults, with a base score of 75. In every case a full-size record must be on disk
// afterwards.
TEST_F(BasicPage, FirstDrawingRereadsTheSettingsFileAndReplacesABadOne) {
    SYSTME_BASICSETTING good{};
    // Fills the record with '0' characters, the form most choices take. BaseScore is a plain
    // number and is set separately, and 'z' is a peripheral outside the choices, which loading
    // must turn into '1'.
    memset(&good, '0', sizeof good);
    good.peripheral_device = 'z';
    good.BaseScore = 40;
    good.Audio_EffectFlag = '0';
    const std::string whole(reinterpret_cast<const char*>(&good), sizeof good);
    struct Case {
        const char* what;
        bool present;
        std::string file;
        unsigned char want_base;
        char want_peripheral;
        // The reread flag afterwards: 1 for a whole record and for no file at all, 0 when a file
        // of the wrong size was found.
        int want_flag;
    } const cases[] = {
        {"a whole record", true, whole, 40, '1', 1},
        {"25 bytes", true, whole.substr(0, 25), 75, '1', 0},
        {"27 bytes", true, whole + "x", 75, '1', 0},
        {"no file", false, "", 75, '1', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string host = links.root.host(kSettingsFile);
        unlink(host.c_str());
        if (c.present) links.root.write(kSettingsFile, c.file);
        // 5 is neither the file's 40 nor the default 75, so a page that skipped the reread is
        // caught. The effect flag is set to '1' against the file's '0' to show that loading leaves
        // it alone.
        g_basic_setting.BaseScore = 5;
        g_basic_setting.Audio_EffectFlag = '1';
        Need_ReadBasicSettingFlag = 0;
        open(2, 1);
        EXPECT_EQ(g_basic_setting.BaseScore, c.want_base);
        EXPECT_EQ(g_basic_setting.peripheral_device, c.want_peripheral);
        EXPECT_EQ(g_basic_setting.Audio_EffectFlag, '1') << "a run-time switch";
        EXPECT_EQ(Need_ReadBasicSettingFlag, c.want_flag);
        const std::string now = links.root.read(kSettingsFile);
        ASSERT_EQ(now.size(), sizeof(SYSTME_BASICSETTING));
        // The defaults must reach the file as well as memory, or the next start would meet the
        // same bad file.
        if (c.want_base == 75) {
            EXPECT_EQ((unsigned char)now[offsetof(SYSTME_BASICSETTING, BaseScore)], 75);
        }
    }
}

TEST_F(BasicPage, SubPagesShowEveryLabelAndValue) {
    g_basic_setting.SingerPixFlag = '1';
    g_basic_setting.Internal_Vol = '0';
    g_basic_setting.Audio_EffectRecordFlag = '1';
    g_basic_setting.ManVoice = '2';
    g_basic_setting.peripheral_device = '3';
    g_basic_setting.wechat = 2;
    g_basic_setting.TV_format = 3;
    g_SystemVolume = 85;
    for (char language : {'0', '2'}) {
        ui_language(language);
        for (int sub = 1; sub <= 4; sub++) {
            SCOPED_TRACE(sub);
            // Clears the screen so that ink left by the previous sub-page cannot pass for this
            // one's labels.
            TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);
            // A cursor of -1 asks the drawing for the last item, so sub-page 3 is shown with item
            // 5 chosen; the others start at item 1.
            SetupIChoiceCount = sub == 3 ? -1 : 1;
            SetupPageFlag = 4;
            Show_SystemBasicSetting_Menu(sub);
            const std::string name = "basic_settings_" + std::to_string(sub) + (language == '2' ? "_en.png" : "_zh.png");
            snapshot(name.c_str());
            // Title, counter and every label and value drawn; the chosen label blue.
            EXPECT_GT(count(200, 85, 500, 133, reddish), 50);
            EXPECT_GT(count(580, 95, 640, 127, blue), 20);
            const int chosen = sub == 3 ? 5 : 1;
            for (int item = 1; item <= 5; item++) {
                const int y = 140 + 55 * (item - 1);
                EXPECT_GT(inked(120, y, 330, y + 48), 50) << item;
                EXPECT_EQ(count(120, y, 330, y + 48, blue) > 50, item == chosen) << item;
            }
            // Each value in its column.
            struct Value {
                // x0 and x1 bound the column where the item's value is drawn. Items without a row,
                // such as machine information on sub-page 4, get only the label check.
                int sub, item, x0, x1;
            } const values[] = {
                {1, 1, 380, 470}, {1, 2, 536, 616}, {2, 1, 440, 570}, {2, 2, 440, 570}, {2, 3, 440, 570},
                {2, 4, 410, 580}, {2, 5, 440, 540}, {3, 1, 440, 540}, {3, 2, language == '2' ? 478 : 430, 580},
                {3, 3, 410, 640}, {4, 1, 440, 515}, {4, 3, 420, 564}, {4, 5, 380, 640},
            };
            for (const Value& v : values) {
                if (v.sub != sub) continue;
                const int y = 140 + 55 * (v.item - 1);
                EXPECT_GT(inked(v.x0, y, v.x1, y + 48), 50) << "value of " << v.item;
            }
        }
    }
}
TEST_F(BasicPage, ValuesADamagedFileLeavesOutsideTheirTablesDrawNothing) {
    // Bytes no table row names: each value area stays the panel, and the keys still cycle.
    SYSTME_BASICSETTING& b = g_basic_setting;
    b.Audio_EffectRecordFlag = '9';
    b.SearchSong = 7;
    b.TV_format = 200;
    g_SetupData.VGA_ShowMsg = 'z';
    // '/' is the character just before '0', so taking it as a digit gives -1, an index below the
    // start of a table.
    g_SetupData.Language = '/';
    for (int sub = 1; sub <= 4; sub++) open(sub, 1);
    EXPECT_EQ(inked(410, 305, 580, 360), 0) << "restore choice";
    open(4, 5);
    EXPECT_EQ(inked(380, 360, 640, 415), 0) << "output format";
    // From 200 the key must land on 0, the first format, and not on 201; the value area then has
    // ink again.
    key(RIGHT);
    EXPECT_EQ(b.TV_format, 0);
    EXPECT_GT(inked(380, 360, 640, 415), 50);
    // Puts back a valid language before the tear-down and the tests that follow.
    g_SetupData.Language = '0';
}
}  // namespace
