// Pictures of the TV's grids and ordered-song view drawn with generated fonts, and the cut of
// the language menu's English items.
#include "tv_ui/menus/menu_pictures.h"

namespace {
using MenuScreens = MenuPictures;

TEST_F(MenuScreens, LanguageItemsAreCutToTenBytes) {
    ui_language('2');
    TVMenu = 3;
    TVShow_LanguageMenu();
    // "7.VIETNAMESE" at (240, 159) shows as "7.VIETNAME": ten 16-pixel cells, nothing after.
    EXPECT_GT(inked(384, 159, 400, 191), 0);
    EXPECT_EQ(inked(400, 159, 460, 191), 0);
    snapshot("tv_language_menu_english.png");
}

TEST_F(MenuScreens, LetterGrid) {
    ui_language('1');
    add_song({.language = '4', .name = "Yesterday"});
    install();
    NLanguage = '4';
    TVMenu = 34;
    TVShow_EnglishMenu();
    Proc_TVEnglishMenu(29);  // down to G
    EXPECT_EQ(EPos, 6);
    EXPECT_EQ(px(128, 124), 0xFFFFFF00u);
    EXPECT_GT(inked(130, 85, 146, 117), 0);  // A, plain again
    snapshot("tv_letter_grid.png");
}

TEST_F(MenuScreens, SyllableGrid) {
    ui_language('1');
    NLanguage = '6';
    TVMenu = 36;
    TVShow_KoreaMenu();
    Proc_TVKoreaMenu(28);  // left to "all"
    EXPECT_EQ(EPos, 14);
    EXPECT_EQ(px(298, 206), 0xFFFFFF00u);
    EXPECT_GT(inked(150, 116, 182, 148), 0);  // 나
    snapshot("tv_syllable_grid.png");
}

TEST_F(MenuScreens, OrderedView) {
    ui_language('1');
    const char* names[] = {"月亮代表我的心", "甜蜜蜜", "\xB0\xA1\xC1\xA4\xBF\xA1\xBC\xAD", "后来",
                           "一个很长很长的歌名超过十八个字节", "童年", "朋友"};
    memset(g_Play_List, ' ', sizeof g_Play_List);
    SONG_LIMIT = PLAY_LIST_ROWS;
    g_cur_point = 198;
    for (int i = 0; i < 7; i++) {
        SONGDATA& s = g_Play_List[(198 + i) % PLAY_LIST_ROWS];
        s = record(i + 1);
        memcpy(s.SongName, names[i], std::min(sizeof s.SongName, strlen(names[i])));
        s.Language = i == 2 ? '6' : '1';
    }
    g_save_point = 5;
    OrderSongCount = 7;
    MainMenu_Flag = 1;
    TVMenu = 7;
    IPage = 0;
    TVShow_InqueryList(0);
    Proc_TVInquery('3');
    EXPECT_EQ(InqueryPoint, 0);
    EXPECT_GT(inked(83, 75, 300, 107), 0);      // the playing song
    EXPECT_EQ(inked(83, 75 + 35 * 6, 300, 300), 0);  // six rows only
    snapshot("tv_ordered_view.png");
    InqueryPoint = InqueryPointI = -1;
}
}  // namespace
