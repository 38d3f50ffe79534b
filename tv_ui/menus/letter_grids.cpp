// The grids that find songs by the first character of the name, moved with the arrow keys:
// letters (English, Malay, Indonesian) and Korean syllables; and the other-languages screen.
#include <array>
#include <cstdint>

#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/menus/language_menus.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

namespace {
constexpr uint8_t KEY_BACK = 64, KEY_OK = 81;
constexpr uint8_t KEY_RIGHT = 72, KEY_LEFT = 28, KEY_DOWN = 29, KEY_UP = 68;
constexpr int MOST_CELLS = 27;
constexpr int ALL_W = 68, ALL_H = 36;

enum Direction { RIGHT, LEFT, DOWN, UP, DIRECTIONS };
using MoveTable = std::array<std::array<uint8_t, DIRECTIONS>, MOST_CELLS>;

// Cells in rows of width, the last one "all". Right and left run through the cells in order;
// down past the bottom of a column goes on at the top of the next column, up past the top at
// the bottom of the previous one, and the last column wraps to the first.
constexpr MoveTable make_moves(int width, int cells) {
    MoveTable t{};
    for (int c = 0; c < cells; c++) {
        t[c][RIGHT] = (uint8_t)(c + 1 < cells ? c + 1 : 0);
        t[c][LEFT] = (uint8_t)(c > 0 ? c - 1 : cells - 1);
        t[c][DOWN] = (uint8_t)(c + width < cells ? c + width : (c % width + 1) % width);
        int up = c - width;
        if (up < 0) {
            up = (c % width + width - 1) % width;
            while (up + width < cells) up += width;
        }
        t[c][UP] = (uint8_t)up;
    }
    return t;
}

// Where a grid's cells go in one layout: cell text at (x0 + dx·column, y0 + dy·row), its box
// at the text plus (box_dx, box_dy); the "all" cell's text and box of its own. The screen's
// first drawing puts some texts one pixel lower (first_dy, first_all_dy).
struct GridPlace {
    int x0, y0, dx, dy;
    int box_dx, box_dy, box_w, box_h;
    int all_x, all_y, all_box_x, all_box_y;
    int first_dy, first_all_dy;
};

struct Grid {
    int width, cells;
    GridPlace normal, deletion;
    void (*draw_text)(int x, int y, uint32_t color, uint32_t edge, int cell);
    MoveTable moves;
};

void draw_letter(int x, int y, uint32_t color, uint32_t edge, int cell) {
    const char text[2] = {(char)('A' + cell), 0};
    tv_menu_literal(x, y, color, edge, text);
}

void draw_syllable(int x, int y, uint32_t color, uint32_t edge, int cell) {
    show32_korea((uint16_t)x, (uint16_t)y, color, edge, korea_word[cell]);
}

const Grid LETTERS{6,
                   27,
                   {130, 85, 30, 40, -2, -1, 20, 36, 190, 245, 188, 244, 0, 0},
                   {240, 134, 30, 40, -2, 0, 20, 36, 300, 294, 298, 294, 1, 0},
                   draw_letter,
                   make_moves(6, 27)};
const Grid SYLLABLES{5,
                     15,
                     {100, 116, 50, 46, -2, -2, 36, 36, 300, 208, 298, 206, 0, 0},
                     {200, 155, 50, 46, -2, -2, 36, 36, 400, 246, 398, 246, 0, 1},
                     draw_syllable,
                     make_moves(5, 15)};

// One cell, plain or under the cursor, in the layout of the screen.
void draw_cell(const Grid& g, int cell, bool cursor, bool first = false) {
    const bool del = tv_menu_deleting();
    const GridPlace& p = del ? g.deletion : g.normal;
    const uint32_t box = cursor ? YELLOW : (del ? DELETE_PANEL : PANEL);
    const uint32_t ink = cursor ? WHITE : BLUE, edge = cursor ? BLACK : WHITE;
    if (cell == g.cells - 1) {
        const char* all = msg[2];
        // The Latin UI's word is as wide as it is written (and the box's margins).
        const int w = tv_menu_latin() ? Get_String_Length(0, all) + 4 : ALL_W;
        TV_FillSurface(p.all_box_x, p.all_box_y, w, ALL_H, box);
        tv_menu_text(p.all_x, p.all_y + (first ? p.first_all_dy : 0), ink, edge, all);
        return;
    }
    const int x = p.x0 + p.dx * (cell % g.width), y = p.y0 + p.dy * (cell / g.width);
    TV_FillSurface(x + p.box_dx, y + p.box_dy, p.box_w, p.box_h, box);
    g.draw_text(x, y + (first ? p.first_dy : 0), ink, edge, cell);
}

void show_grid(const Grid& g, const char* title_row) {
    Stop_Marquee();
    tv_menu_frame(true);
    tv_menu_title(tv_menu_untagged(title_row));
    for (int cell = 0; cell < g.cells; cell++) draw_cell(g, cell, false, true);
    EPos = 0;
    draw_cell(g, EPos, true);
}

// The arrow keys: the cursor cell drawn plain, moved, the new one drawn as the cursor. False
// for any other key.
bool move_cursor(const Grid& g, uint8_t key) {
    Direction d;
    switch (key) {
    case KEY_RIGHT: d = RIGHT; break;
    case KEY_LEFT: d = LEFT; break;
    case KEY_DOWN: d = DOWN; break;
    case KEY_UP: d = UP; break;
    default: return false;
    }
    if (EPos < 0 || EPos >= g.cells) EPos = 0;
    draw_cell(g, EPos, false);
    EPos = g.moves[EPos][d];
    draw_cell(g, EPos, true);
    return true;
}

// The title row of a language in LangMenu, fallback when the filter is none of the grid's.
const char* language_title(int fallback) {
    if (NLanguage == 'A') return LangMenu[9];
    if (NLanguage == 'B') return LangMenu[10];
    const int row = NLanguage - '1';
    return LangMenu[row >= 0 && row < 8 ? row : fallback];
}

void back_to_languages(void) {
    TVMenu = (uint16_t)(TVMenu / 10);
    TVShow_LanguageMenu();
}

// Malay and Indonesian open the letter grid from the other-languages screen.
void open_letter_grid(signed char language, unsigned char type) {
    NLanguage = language;
    EPos = 26;
    ChineseMenu_Type = type;
    if (!tv_menu_build_songs(3, type)) return;
    TVMenu = 34;
    TVShow_EnglishMenu();
}
}  // namespace

void TVShow_EnglishMenu(void) { show_grid(LETTERS, language_title(3)); }

void TVShow_KoreaMenu(void) { show_grid(SYLLABLES, language_title(5)); }

void Proc_TVEnglishMenu(unsigned char IR_KEY) {
    Stop_Marquee();
    if (move_cursor(LETTERS, IR_KEY)) return;
    if (IR_KEY == KEY_BACK) {
        if (NLanguage == 'A' || NLanguage == 'B') {
            TVMenu = 39;
            TVShow_OtherLanguage();
        } else {
            back_to_languages();
        }
    } else if (IR_KEY == KEY_OK) {
        ChineseMenu_Type = (unsigned char)('A' + EPos);  // '[' for "all"
        tv_menu_open_song_list(3, ChineseMenu_Type, (uint16_t)(TVMenu * 10));
    }
}

void Proc_TVKoreaMenu(unsigned char IR_KEY) {
    Stop_Marquee();
    if (move_cursor(SYLLABLES, IR_KEY)) return;
    if (IR_KEY == KEY_BACK) {
        back_to_languages();
    } else if (IR_KEY == KEY_OK) {
        // A syllable is its index 0..13 (never the digit '0', which means every song).
        ChineseMenu_Type = EPos == SYLLABLES.cells - 1 ? '0' : (unsigned char)EPos;
        tv_menu_open_song_list(3, ChineseMenu_Type, (uint16_t)(TVMenu * 10));
    }
}

void TVShow_OtherLanguage(void) {
    Stop_Marquee();
    tv_menu_frame(true);
    tv_menu_title(tv_menu_untagged(LangMenu[11]));
    const bool del = tv_menu_deleting();
    for (int i = 0; i < 3; i++) tv_menu_item(del ? 250 : 144, del ? 170 + 40 * i : 120 + 37 * i, LangMenu[8 + i]);
}

void Proc_TVOtherLanguage(unsigned char IR_KEY) {
    Stop_Marquee();
    switch (IR_KEY) {
    case '1':
        NLanguage = '9';
        ChineseMenu_Type = '0';
        tv_menu_open_song_list(3, '0', (uint16_t)(TVMenu * 10));
        break;
    case '2': open_letter_grid('A', '['); break;
    case '3': open_letter_grid('B', '0'); break;
    case KEY_BACK:
        NLanguage = 0;
        back_to_languages();
        break;
    default: break;
    }
}
