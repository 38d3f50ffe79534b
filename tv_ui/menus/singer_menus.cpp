// The singer branch of the TV menus: the category screen and the paged singer list.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

namespace {
// Draws the eight singer categories and the chosen category's singers a page at a time, and
// handles the keys of both screens. A digit on the category screen builds that list and sets
// TVMenu to 10 plus the digit; a digit on the list copies the name into NSinger, builds the
// singer's songs and opens the song list. TVMenu has to be set before a list is shown, because
// headings and rebuilds read it. Showing a page also sets SingerCLimit, which bounds the digits
// accepted next.
constexpr uint8_t KEY_BACK = 64, KEY_NEXT_PAGE = 20, KEY_PREVIOUS_PAGE = 23;

// A category item: "%.8s", the right items of categories 7 and 8 "%.6s" unless the UI is
// English; the Latin UI whole.
void draw_category(int x, int y, int row) {
    const char* text = SingerMenu[row];
    if (tv_menu_latin()) {
        tv_menu_item(x, y, text);
        return;
    }
    char cut[16];
    tv_menu_cut(cut, (row >= 6 && g_SetupData.Language != '2') ? 6 : 8, text);
    tv_menu_item(x, y, cut);
}

void list_title(int s1) {
    // Under codes 24 and 25 the heading is the typed text and s1 is ignored, so callers may pass 0
    // or TVMenu - 10 there.
    if (TVMenu == 24 || TVMenu == 25) {
        tv_menu_title(TV_SpellInput, true);
        return;
    }
    if (s1 < 1 || s1 > 8) return;
    const char* title = tv_menu_untagged(SingerMenu[s1 - 1]);
    if (!tv_menu_deleting() || tv_menu_latin()) {
        tv_menu_title(title);
        return;
    }
    char cut[16];
    // The two-character "1." prefix is already gone, so 6 and 4 keep the same name bytes as the
    // cuts of 8 and 6 in draw_category.
    tv_menu_cut(cut, s1 <= 6 ? 6 : 4, title);
    tv_menu_title(cut);
}

void rebuild_singers(void) {
    if (TVMenu == 24 || TVMenu == 25)
        Make_SingerListSpare();
    else
        Make_SingerList(TVMenu - 10);
}

void turn_page(char xmode) { tv_list_turn_page(SingerNPage, SingerAPage, SingerTPage, xmode, rebuild_singers); }

// Index into SingerList, which holds one window of the whole list: the row's place in the full
// list less the start of the window. With six rows a page, page 2 of window 0 gives 12 + r.
// Callers test the result against TV_LIST_WINDOW before using it.
int window_row(int r) { return SingerNPage * TV_LIST_PAGE - SingerAPage * TV_LIST_WINDOW + r; }

void draw_page_number(void) {
    char page[24];
    snprintf(page, sizeof page, "%d/%d", SingerNPage + 1, SingerTPage);
    if (tv_menu_deleting())
        tv_menu_literal(640 - 16 * (int)strlen(page), 83, BLUE, WHITE, page);
    else
        tv_menu_literal(330, 43, BLUE, WHITE, page);
}

void choose_singer(int r) {
    SongAPage = 0;
    const int row = window_row(r);
    if (row < 0 || row >= TV_LIST_WINDOW) return;
    memcpy(NSinger, SingerList[row], 10);
    // NSinger becomes a fixed ten-byte name padded with spaces: "ABC" followed by zeros ends as
    // "ABC" and seven spaces.
    for (int k = 0; k < 10; k++)
        if (NSinger[k] == 0) NSinger[k] = ' ';
    NSinger[10] = 0;
    Make_SongList(1, ChineseMenu_Type);
    DPRINTF_TRACE(2, "NSinger = [%s] SongListCount = %d", NSinger, SongListCount);
    if (SongListCount == 0) {
        tv_menu_nothing_found(false, false);
        return;
    }
    // The singer's code moves up one digit, 13 to 131 or 24 to 241, and Back divides by ten to
    // return. An empty song list returned above, so TVMenu still names the singer list then.
    TVMenu = (uint16_t)(TVMenu * 10 + 1);
    TVShow_SongList(0);
}
}  // namespace

void TVShow_SingerMenu(void) {
    Stop_Marquee();
    tv_menu_frame(true);
    tv_menu_title(tv_menu_untagged(MainMenu1[0]));
    const bool del = tv_menu_deleting();
    const int left = del ? 180 : 90, right = del ? 322 : 232;
    for (int i = 0; i < 4; i++) {
        const int y = (del ? 150 : 85) + 36 * i;
        draw_category(left, y, i);
        draw_category(right, y, i + 4);
    }
}

void Proc_TVSingerMenuInput(unsigned char IR_KEY) {
    Stop_Marquee();
    if (IR_KEY == KEY_BACK) {
        TVMenu = 0;
        TVShow_MainMenu();
        return;
    }
    if (IR_KEY < '1' || IR_KEY > '8') return;
    SingerAPage = SingerTPage = SingerNPage = 0;
    Make_SingerList(IR_KEY - '0');
    // An empty category leaves TVMenu alone, so the next key still belongs to the category screen.
    if (SingerListCount == 0) {
        tv_menu_nothing_found(true, true);
        if (!tv_menu_deleting()) TVShow_SingerMenu();
        return;
    }
    TVMenu = (uint16_t)(IR_KEY - '0' + 10);
    TVShow_SingerList(IR_KEY - '0', 0);
}

void TVShow_SingerList(int s1, char xmode) {
    Stop_Marquee();
    tv_menu_frame(false);
    turn_page(xmode);
    // Needs the page number that turn_page has just settled, since the last page may be short.
    SingerCLimit = tv_list_page_rows(SingerListCount, SingerNPage, SingerTPage);
    list_title(s1);
    draw_page_number();
    const bool del = tv_menu_deleting();
    for (int r = 0; r < SingerCLimit; r++) {
        const int row = window_row(r);
        if (row < 0 || row >= TV_LIST_WINDOW) break;
        char line[24];
        // The precision stops the read at ten bytes, so a name that fills its field needs no
        // terminator.
        snprintf(line, sizeof line, "%d.%.10s", r + 1, SingerList[row]);
        if (del)
            tv_menu_literal(250, 127 + 35 * r, BLUE, WHITE, line);
        else
            tv_menu_literal(90, 70 + 35 * r, BLUE, WHITE, line);
    }
}

void Proc_TVSingerList(unsigned char IR_KEY) {
    Stop_Marquee();
    if (IR_KEY == KEY_PREVIOUS_PAGE) {
        TVShow_SingerList(TVMenu - 10, 2);
    } else if (IR_KEY == KEY_NEXT_PAGE) {
        TVShow_SingerList(TVMenu - 10, 1);
    } else if (IR_KEY == KEY_BACK) {
        if (TVMenu == 24 || TVMenu == 25) {
            // Singer lists 24 and 25 go back to their input screens 21 and 23; the category lists
            // below divide instead, 13 to 1.
            TVMenu = TVMenu == 24 ? 21 : 23;
            TVShow_WSpare();
        } else {
            TVMenu = (uint16_t)(TVMenu / 10);
            TVShow_SingerMenu();
        }
    } else if (IR_KEY >= '1' && IR_KEY <= '6' && IR_KEY - '0' <= SingerCLimit) {
        choose_singer(IR_KEY - '1');
    }
}
