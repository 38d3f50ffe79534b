// The TV menus by language, word count, song type and dance, the letter and syllable grids and
// the other-languages screen, driven by the remote's keys through the dispatcher.
#include "tv_ui/menus/menu_rig.h"

#include "platform/host/plat_clock.h"
#include "tv_ui/osd_font.h"

namespace {
constexpr uint8_t BACK = 64, OK = 81, RIGHT = 72, LEFT = 28, DOWN = 29, UP = 68;
constexpr uint32_t YELLOW = 0xFFFFFF00, PANEL = 0x50000000, DELETE_PANEL = 0xFF0080C0;

// Korean song names begin with these EUC-KR syllables: 가, 각 (same first consonant), 나.
const std::string GA = "\xB0\xA1", GAK = "\xB0\xA2", NA = "\xB3\xAA";

class LanguageMenus : public MenuRig {
protected:
    // A menu screen open as the remote leaves it.
    void open(uint16_t menu) {
        MainMenu_Flag = 1;
        TVMenu = menu;
        switch (menu) {
        case 3: TVShow_LanguageMenu(); break;
        case 4: TVShow_SongTypeMenu(); break;
        case 5: TVShow_DanceMenu(); break;
        case 34: TVShow_EnglishMenu(); break;
        case 36: TVShow_KoreaMenu(); break;
        case 39: TVShow_OtherLanguage(); break;
        default: break;
        }
    }
    // Presses a key and says whether the no-data notice held the screen (its 300 polls).
    bool press_shows_notice(uint8_t key) {
        const uint64_t before = plat_clock_ms();
        press(key);
        return plat_clock_ms() - before >= 300;
    }
    static uint32_t osd(int x, int y) { return osd_tv_pixels().pixels[y * 720 + x]; }
};

TEST_F(LanguageMenus, LanguageKeysFilterAndOpenTheirScreens) {
    add_song({.language = 'E'});
    add_song({.language = '7'});
    add_song({.language = '4', .name = "BLUE"});
    add_song({.language = '6', .name = GA});
    add_song({.language = '1'});
    install();
    const struct Case {
        uint8_t key;
        uint16_t menu;        // screen afterwards
        signed char language;  // NLanguage afterwards
        int found;            // SongListCount, -1 when no list is built
        bool notice;
    } cases[] = {
        {'7', 370, 'E', 1, false},  // Vietnamese is 'E', never '7'
        {'5', 3, '5', 0, true},     // no Japanese song: the notice, the screen stays
        {'8', 3, '8', 0, true},
        {'0', 3, '0', 0, true},     // no song has language '0'
        {'4', 34, '4', 1, false},   // the letter grid
        {'6', 36, '6', 1, false},   // the syllable grid
        {'1', 31, '1', -1, false},  // word counts: nothing built yet
        {'9', 39, '9', -1, false},  // other languages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        open(3);
        SongListCount = -1;
        EXPECT_EQ(press_shows_notice(c.key), c.notice);
        EXPECT_EQ(TVMenu, c.menu);
        EXPECT_EQ(NLanguage, c.language);
        EXPECT_EQ(SongListCount, c.found);
    }
    // With Japanese songs '5' opens the song list at once, without a word-count screen.
    add_song({.language = '5'});
    install();
    open(3);
    press('5');
    EXPECT_EQ(TVMenu, 350);
    EXPECT_EQ(SongTPage, 1);
    open(3);
    press(BACK);
    EXPECT_EQ(TVMenu, 0);
    EXPECT_EQ(NLanguage, 0);
}

TEST_F(LanguageMenus, WordCountsSongTypesAndDances) {
    add_song({.language = '2', .cnt = '9'});
    add_song({.language = '2', .cnt = 'B'});  // eleven words
    add_song({.language = '2', .cnt = '3'});
    add_song({.mode = '9', .dance = '8'});
    add_song({.mode = '2'});
    install();
    const struct Case {
        uint16_t screen;
        uint8_t key;
        uint16_t menu;
        int found;  // -1: no list built
    } cases[] = {
        {32, '9', 329, 2},  // nine words and more
        {32, '3', 323, 1},
        {32, '5', 32, 0},   // none: the notice, the screen stays
        {4, '9', 490, 1},   // children's songs
        {4, '3', 4, 0},
        {5, '8', 580, 1},
        {5, '9', 5, -1},    // no ninth dance
        {5, '0', 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " key " << c.key);
        if (c.screen == 32) {
            open(3);
            press('2');
            ASSERT_EQ(TVMenu, 32);
        } else {
            open(c.screen);
        }
        SongListCount = -1;
        press(c.key);
        EXPECT_EQ(TVMenu, c.menu);
        EXPECT_EQ(SongListCount, c.found);
    }
    const struct {
        uint16_t screen;
        uint16_t back;
    } backs[] = {{32, 3}, {4, 0}, {5, 0}, {39, 3}};
    for (const auto& b : backs) {
        open(b.screen);
        press(BACK);
        EXPECT_EQ(TVMenu, b.back) << b.screen;
    }
}

// Where a cell's box begins (its top-left corner, outside its text) in each layout.
struct BoxCorner {
    int x, y;
};
BoxCorner letter_box(int cell, bool del) {
    if (cell == 26) return del ? BoxCorner{298, 294} : BoxCorner{188, 244};
    const int c = cell % 6, r = cell / 6;
    return del ? BoxCorner{238 + 30 * c, 134 + 40 * r} : BoxCorner{128 + 30 * c, 84 + 40 * r};
}
BoxCorner syllable_box(int cell, bool del) {
    if (cell == 14) return del ? BoxCorner{398, 246} : BoxCorner{298, 206};
    const int c = cell % 5, r = cell / 5;
    return del ? BoxCorner{198 + 50 * c, 153 + 46 * r} : BoxCorner{98 + 50 * c, 114 + 46 * r};
}

TEST_F(LanguageMenus, GridCursorMoves) {
    add_song({.language = '4'});
    add_song({.language = '6', .name = GA});
    install();
    const struct Case {
        uint16_t grid;
        int from;
        uint8_t key;
        int to;
    } cases[] = {
        {34, 25, RIGHT, 26}, {34, 26, RIGHT, 0}, {34, 0, LEFT, 26},  {34, 23, DOWN, 0}, {34, 24, DOWN, 1},
        {34, 3, UP, 26},     {34, 20, DOWN, 26}, {34, 21, DOWN, 4},  {34, 5, UP, 22},   {34, 7, UP, 1},
        {36, 14, DOWN, 0},   {36, 2, UP, 11},    {36, 14, RIGHT, 0}, {36, 0, LEFT, 14}, {36, 13, DOWN, 4},
        {36, 0, UP, 14},
    };
    for (bool del : {false, true}) {
        SetupPageFlag = del ? 35 : 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.grid << ": " << c.from << " key " << (int)c.key << " del " << del);
            NLanguage = c.grid == 34 ? '4' : '6';
            TVMenu = c.grid;
            c.grid == 34 ? TVShow_EnglishMenu() : TVShow_KoreaMenu();
            ASSERT_EQ(EPos, 0);
            EPos = c.from;
            c.grid == 34 ? Proc_TVEnglishMenu(c.key) : Proc_TVKoreaMenu(c.key);
            EXPECT_EQ(EPos, c.to);
            auto box = c.grid == 34 ? letter_box : syllable_box;
            const BoxCorner now = box(c.to, del), was = box(c.from, del);
            EXPECT_EQ(osd(now.x, now.y), YELLOW);
            EXPECT_EQ(osd(was.x, was.y), del ? DELETE_PANEL : PANEL);
        }
    }
    // Every move has its way back: right undoes left and up undoes down, in both grids.
    SetupPageFlag = 0;
    for (uint16_t grid : {34, 36}) {
        NLanguage = grid == 34 ? '4' : '6';
        TVMenu = grid;
        for (int cell = 0; cell < (grid == 34 ? 27 : 15); cell++) {
            for (auto [there, back] : {std::pair{RIGHT, LEFT}, std::pair{DOWN, UP}}) {
                EPos = cell;
                grid == 34 ? Proc_TVEnglishMenu(there) : Proc_TVKoreaMenu(there);
                grid == 34 ? Proc_TVEnglishMenu(back) : Proc_TVKoreaMenu(back);
                EXPECT_EQ(EPos, cell) << grid << " key " << (int)there;
            }
        }
    }
}

TEST_F(LanguageMenus, OkOnAGridCellListsTheSongsBeginningWithIt) {
    add_song({.language = '6', .name = GA + "1"});
    add_song({.language = '6', .name = GAK});  // the same consonant, another syllable
    add_song({.language = '6', .name = NA});
    add_song({.language = '4', .name = "blue"});
    add_song({.language = '4', .name = "Bird"});
    add_song({.language = '4', .name = "Apple"});
    add_song({.language = 'A', .name = "Bunga"});
    install();
    const struct Case {
        signed char language;
        uint16_t grid;
        int cell;
        unsigned char type;
        uint16_t menu;
        int found;
    } cases[] = {
        {'6', 36, 0, 0, 360, 1},      // 가 itself (type 0, not '0')
        {'6', 36, 1, 1, 360, 1},      // 나
        {'6', 36, 14, '0', 360, 3},   // all
        {'6', 36, 2, 2, 36, 0},       // 다: none, the grid stays
        {'4', 34, 1, 'B', 340, 2},    // upper and lower case
        {'4', 34, 26, '[', 340, 3},   // all
        {'4', 34, 25, 'Z', 34, 0},
        {'A', 34, 1, 'B', 340, 1},    // Malay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << " cell " << c.cell);
        NLanguage = c.language;
        open(c.grid);
        EPos = c.cell;
        SongListCount = -1;
        press(OK);
        EXPECT_EQ(ChineseMenu_Type, c.type);
        EXPECT_EQ(TVMenu, c.menu);
        EXPECT_EQ(SongListCount, c.found);
    }
}

TEST_F(LanguageMenus, OtherLanguagesAndTheWayBackFromTheirGrids) {
    add_song({.language = '9'});
    add_song({.language = 'A', .name = "Bunga"});
    install();
    const struct Case {
        uint8_t key;
        uint16_t menu;
        signed char language;
        bool notice;
        uint16_t back;  // where back from the screen reached goes
    } cases[] = {
        {'1', 390, '9', false, 0},  // Indian: the song list (its keys are the song list's)
        {'2', 34, 'A', false, 39},  // Malay: the letter grid, back to the other languages
        {'3', 39, 'B', true, 0},    // no Indonesian song: the notice, the screen stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        open(39);
        EXPECT_EQ(press_shows_notice(c.key), c.notice);
        EXPECT_EQ(TVMenu, c.menu);
        EXPECT_EQ(NLanguage, c.language);
        if (c.menu == 34) {
            EXPECT_EQ(EPos, 0);  // the grid starts on A
            press(BACK);
            EXPECT_EQ(TVMenu, c.back);
        }
    }
    // Back from the English grid goes to the language screen.
    add_song({.language = '4'});
    install();
    open(3);
    press('4');
    ASSERT_EQ(TVMenu, 34);
    press(BACK);
    EXPECT_EQ(TVMenu, 3);
    // Back from the other languages drops the language.
    open(39);
    NLanguage = '9';
    press(BACK);
    EXPECT_EQ(TVMenu, 3);
    EXPECT_EQ(NLanguage, 0);
}
}  // namespace
