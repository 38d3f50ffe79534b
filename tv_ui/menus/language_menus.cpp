// The TV menus that find songs by a catalogue attribute: languages, the word counts of the
// Chinese languages, song types and dances.
#include "tv_ui/menus/language_menus.h"

#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr uint8_t KEY_BACK = 64;

struct ColumnsPlace {
    int left, right, y0, dy, extra_x, extra_y;
};

// A screen of two columns of four items (item i left, i + 4 right) and maybe one more below.
struct ColumnsMenu {
    const char* const* items;
    int extra;      // row of the item below the columns, -1 none
    int precision;  // cut of the Chinese and English UI, 0 whole
    ColumnsPlace normal, deletion;
};

void draw_item(int x, int y, const char* text, int precision) {
    if (precision == 0 || tv_menu_latin()) {
        tv_menu_item(x, y, text);
        return;
    }
    char cut[16];
    tv_menu_cut(cut, precision, text);
    tv_menu_item(x, y, cut);
}

void draw_columns(const char* title, const ColumnsMenu& m) {
    Stop_Marquee();
    tv_menu_frame(true);
    tv_menu_title(tv_menu_untagged(title));
    const ColumnsPlace& p = tv_menu_deleting() ? m.deletion : m.normal;
    for (int i = 0; i < 4; i++) {
        draw_item(p.left, p.y0 + p.dy * i, m.items[i], m.precision);
        draw_item(p.right, p.y0 + p.dy * i, m.items[i + 4], m.precision);
    }
    if (m.extra >= 0) draw_item(p.extra_x, p.extra_y, m.items[m.extra], m.precision);
}

// Language key: the language code of the filter ('7' is Vietnamese, 'E').
signed char language_of(uint8_t key) { return key == '7' ? 'E' : (signed char)key; }

// The language screen's keys that open a song list or a grid only when the language has songs.
void open_language(uint8_t key) {
    unsigned char type = '0';
    if (key == '4') {
        EPos = 26;
        type = '[';
    }
    ChineseMenu_Type = type;
    if (key == '5' || key == '7' || key == '8') {
        tv_menu_open_song_list(3, type, (uint16_t)((30 + key - '0') * 10));
        return;
    }
    // '0' always ends at the notice: no song has language '0'.
    if (!tv_menu_build_songs(3, type)) return;
    if (key == '4') {
        TVMenu = 34;
        TVShow_EnglishMenu();
    } else if (key == '6') {
        TVMenu = 36;
        TVShow_KoreaMenu();
    }
}

void back_to_main_menu(void) {
    TVMenu = 0;
    TVShow_MainMenu();
}

// Song type (mode 4, list codes 410..490) or dance (mode 5, 510..580): keys '1'..last choose
// the kind and open its songs; back is the main menu.
void choose_kind(uint8_t key, uint8_t last, char& kind, char xmode) {
    if (key == KEY_BACK) {
        back_to_main_menu();
        return;
    }
    if (key < '1' || key > last) return;
    ChineseMenu_Type = '0';
    kind = (char)key;
    tv_menu_open_song_list(xmode, '0', (uint16_t)((xmode * 10 + key - '0') * 10));
}
}  // namespace

bool tv_menu_build_songs(char xmode, unsigned char type) {
    SongAPage = 0;
    Make_SongList(xmode, type);
    if (SongListCount != 0) return true;
    tv_menu_nothing_found(false, false);
    return false;
}

bool tv_menu_open_song_list(char xmode, unsigned char type, uint16_t code) {
    if (!tv_menu_build_songs(xmode, type)) return false;
    TVMenu = code;
    TVShow_SongList(0);
    return true;
}

void TVShow_LanguageMenu(void) {
    static const ColumnsMenu menu{LangMenu, 11, 10, {75, 240, 85, 37, 145, 233}, {160, 325, 140, 36, 240, 284}};
    draw_columns(MainMenu1[2], menu);
}

void TVShow_ChineseMenu(void) {
    static const ColumnsMenu menu{ChineseMenu, 8, 0, {85, 230, 90, 40, 140, 245}, {180, 325, 140, 36, 250, 284}};
    const int language = TVMenu >= 31 && TVMenu <= 33 ? TVMenu - 31 : 0;
    draw_columns(LangMenu[language], menu);
}

void TVShow_SongTypeMenu(void) {
    static const ColumnsMenu menu{SongTypeMenu, 8, 16, {75, 243, 108, 37, 146, 256}, {160, 330, 150, 36, 245, 294}};
    draw_columns(MainMenu1[3], menu);
}

void TVShow_DanceMenu(void) {
    static const ColumnsMenu menu{DanceMenu, -1, 0, {90, 230, 120, 37, 0, 0}, {180, 320, 150, 36, 0, 0}};
    draw_columns(MainMenu1[4], menu);
}

void Proc_TVLanguageMenuInput(unsigned char IR_KEY) {
    Stop_Marquee();
    if (IR_KEY == KEY_BACK) {
        NLanguage = 0;
        back_to_main_menu();
        return;
    }
    if (IR_KEY < '0' || IR_KEY > '9') return;
    NLanguage = language_of(IR_KEY);
    switch (IR_KEY) {
    case '1': case '2': case '3':
        TVMenu = (uint16_t)(30 + IR_KEY - '0');
        TVShow_ChineseMenu();
        break;
    case '9':
        TVMenu = 39;
        TVShow_OtherLanguage();
        break;
    default: open_language(IR_KEY); break;
    }
}

void Proc_TVChineseMenu(unsigned char IR_KEY) {
    Stop_Marquee();
    if (IR_KEY == KEY_BACK) {
        TVMenu = (uint16_t)(TVMenu / 10);
        TVShow_LanguageMenu();
        return;
    }
    if (IR_KEY < '1' || IR_KEY > '9') return;
    ChineseMenu_Type = IR_KEY;
    tv_menu_open_song_list(3, IR_KEY, (uint16_t)(TVMenu * 10 + IR_KEY - '0'));
}

void Proc_TVSongTypeMenu(unsigned char IR_KEY) {
    Stop_Marquee();
    choose_kind(IR_KEY, '9', NSongTypeMenu, 4);
}

void Proc_TVDanceMenu(unsigned char IR_KEY) {
    Stop_Marquee();
    choose_kind(IR_KEY, '8', NDanceMenu, 5);
}
