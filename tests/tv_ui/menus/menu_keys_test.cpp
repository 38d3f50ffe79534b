// The remote's keys through the dispatcher into the main menu, the singer menus and the spell
// search: which screen opens, the pages of the singer list, and the input line.
#include "tv_ui/menus/menu_rig.h"

#include "platform/host/plat_clock.h"
#include "support/typed_keys.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/song_rows.h"
#include "tv_ui/osd_font.h"

namespace {
constexpr uint8_t MAIN_MENU = 66, BACK = 64, NEXT_PAGE = 20, PREVIOUS_PAGE = 23, OK = 81, DEL = 85, UP = 68;

class MenuKeys : public MenuRig {
protected:
    // Opens the menus with the main-menu key and goes to a screen.
    void open(uint16_t menu) {
        MainMenu_Flag = 0;
        press(MAIN_MENU);
        ASSERT_EQ(MainMenu_Flag, 1);
        TVMenu = menu;
        if (menu == 1) TVShow_SingerMenu();
        if (menu == 2) TVShow_SpareMenu();
        if (menu == 21 || menu == 23) TVShow_WSpare();
    }
    static std::string name(int row) {
        std::string s(SingerList[row], 10);
        return s.substr(0, s.find_first_of(std::string(" \0", 2)));
    }
    static uint32_t osd_pixel(int x, int y) { return osd_tv_pixels().pixels[y * 720 + x]; }
};

TEST_F(MenuKeys, MainMenuOpensItsScreensAndIgnoresZeroEightNine) {
    install();
    for (uint8_t key : {'0', '8', '9'}) {
        open(0);
        press(key);
        EXPECT_EQ(TVMenu, 0);
        EXPECT_EQ(MainMenu_Flag, 1);
    }
    const struct {
        uint8_t key;
        uint16_t menu;
    } cases[] = {{'1', 1}, {'2', 2}, {'6', 23}};
    for (const auto& c : cases) {
        open(0);
        press(c.key);
        EXPECT_EQ(TVMenu, c.menu);
    }
    // Back from the stroke screen is the main menu; back there closes the menus.
    press(BACK);
    EXPECT_EQ(TVMenu, 0);
    press(BACK);
    EXPECT_EQ(MainMenu_Flag, 0);
}

TEST_F(MenuKeys, SingerPagesOfSixAndSeven) {
    for (int i = 0; i < 6; i++) add_singer('1', "A" + std::to_string(i));
    for (int i = 0; i < 7; i++) add_singer('2', "B" + std::to_string(i));
    install();
    open(1);
    press('1');
    EXPECT_EQ(TVMenu, 11);
    EXPECT_EQ(SingerTPage, 1);
    EXPECT_EQ(SingerCLimit, 6);
    press(BACK);
    EXPECT_EQ(TVMenu, 1);
    press('2');
    EXPECT_EQ(TVMenu, 12);
    EXPECT_EQ(SingerTPage, 2);
    EXPECT_EQ(SingerCLimit, 6);
    press(NEXT_PAGE);
    EXPECT_EQ(SingerNPage, 1);
    EXPECT_EQ(SingerCLimit, 1);
    press('2');  // no second row on this page
    EXPECT_EQ(TVMenu, 12);
    EXPECT_EQ(SingerNPage, 1);
}

TEST_F(MenuKeys, PagingAcrossWindowsRescans) {
    for (int i = 0; i < 100; i++) add_singer('3', "C" + std::to_string(i));
    install();
    open(1);
    press('3');
    ASSERT_EQ(SingerTPage, 17);
    // Previous on page 1 goes to the last page and loads its window.
    press(PREVIOUS_PAGE);
    EXPECT_EQ(SingerNPage, 16);
    EXPECT_EQ(SingerAPage, 1);
    EXPECT_EQ(SingerCLimit, 4);
    EXPECT_EQ(name(0), "C96");
    // Back to page 16 loads window 0 again.
    press(PREVIOUS_PAGE);
    EXPECT_EQ(SingerNPage, 15);
    EXPECT_EQ(SingerAPage, 0);
    EXPECT_EQ(name(90), "C90");
    press(NEXT_PAGE);
    EXPECT_EQ(SingerAPage, 1);
    EXPECT_EQ(name(0), "C96");
    // Next on the last page: page 1, window 0 rescanned.
    press(NEXT_PAGE);
    EXPECT_EQ(SingerNPage, 0);
    EXPECT_EQ(SingerAPage, 0);
    EXPECT_EQ(name(0), "C0");
}

TEST_F(MenuKeys, ANulPaddedSingerFindsHisSpacePaddedSongs) {
    add_singer('4', "ZHANG", "z", "", true);
    add_song({.singer = "ZHANG"});
    add_song({.singer = "LI"});
    add_song({.singer = "ZHANG"});
    install();
    open(1);
    press('4');
    press('1');
    EXPECT_STREQ(NSinger, "ZHANG     ");
    EXPECT_EQ(TVMenu, 141);
    EXPECT_EQ(SongListCount, 2);
    EXPECT_EQ(SongTPage, 1);
}

TEST_F(MenuKeys, NothingFoundShowsTheNoticeAndStays) {
    add_singer('0', "ALL");
    add_singer('1', "A1", "abcde");
    install();
    open(1);
    const uint64_t before = plat_clock_ms();
    press('5');  // an empty category
    EXPECT_EQ(TVMenu, 1);
    EXPECT_GE(plat_clock_ms() - before, 300u);
    // Six letters find only the singers of category 0.
    open(21);
    press(UP);
    ASSERT_EQ(WSpare_Mode, 1);
    for (uint8_t key : {'2', '3', '4', '5', '6', '7'}) press(key);
    press(OK);
    EXPECT_EQ(TVMenu, 24);
    EXPECT_EQ(SingerListCount, 1);
    EXPECT_EQ(name(0), "ALL");
    // Without singers of category 0 nothing is found: the notice, an empty line, same screen.
    singers.erase(singers.begin());
    install();
    open(21);
    for (uint8_t key : {'2', '3', '4', '5', '6', '7'}) press(key);
    press(OK);
    EXPECT_EQ(TVMenu, 21);
    EXPECT_EQ(WInput[0], 0);
    EXPECT_EQ(NInput_Point, 0);
}

TEST_F(MenuKeys, MultiTapLettersInTheInitialsField) {
    install();
    const struct {
        const char* keys;
        const char* text;
        int point;
    } cases[] = {
        {"222", "c", 0}, {"2222", "a", 0}, {"7777", "s", 0}, {"77777", "p", 0}, {"23", "ad", 1}, {"2233", "be", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        open(2);
        press('1');
        ASSERT_EQ(TVMenu, 21);
        for (const char* k = c.keys; *k; k++) press((uint8_t)*k);
        EXPECT_STREQ(WInput, c.text);
        EXPECT_EQ(NInput_Point, c.point);
        EXPECT_EQ(InputTimer, 1u);
    }
    // The right key confirms: the same key again starts a new letter.
    press(72);
    press('3');
    EXPECT_STREQ(WInput, "bed");
    press(DEL);
    EXPECT_STREQ(WInput, "be");
    EXPECT_EQ(NInput_Point, 2);
}

TEST_F(MenuKeys, StrokeFieldLimits) {
    install();
    const struct {
        uint8_t mode;
        int presses;
        int limit;
    } cases[] = {{0, 11, 20}, {1, 6, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WSpare_Mode = c.mode;
        open(0);
        press('6');
        ASSERT_EQ(TVMenu, 23);
        for (int i = 0; i < c.presses - 1; i++) press('1');
        press('5');  // overwrites the last stroke of the full field
        EXPECT_EQ(NInput_Point, c.limit);
        std::string want;
        for (int i = 0; i < c.limit / 2 - 1; i++) want += "一";
        EXPECT_EQ(std::string(WInput, c.limit), want + "乛");
    }
    // OK on an empty field and delete on an empty stroke field do nothing.
    open(0);
    press('6');
    press(DEL);
    EXPECT_EQ(NInput_Point, 0);
    SongListCount = -1;
    press(OK);
    EXPECT_EQ(TVMenu, 23);
    EXPECT_EQ(SongListCount, -1);  // no search ran
}
}  // namespace

// A notice that a key closes shows for its time when a key was typed before it came up: only a
// key pressed once the guest can see it closes it. The key typed before is dropped.
TEST_F(MenuKeys, AKeyTypedBeforeANoticeNeitherClosesItNorActsAfterIt) {
    const struct {
        const char* what;
        void (*notice)();
        uint64_t shown_ms;
    } cases[] = {
        {"nothing found", [] { tv_menu_no_data("no data", false); }, 300},
        {"the list is full", [] { tv_list_full_notice(); }, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        type_remote_key('5');
        const uint64_t start = plat_clock_ms();
        c.notice();
        EXPECT_GE(plat_clock_ms() - start, c.shown_ms);
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        EXPECT_EQ(Box_IR, 0);
    }
}
