// The TV song list's keys: paging, the insert marker, ordering a row's song, collecting it into
// the member's favourites, the deletion tool's marks, and back to the screen the list came from.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/delete_tool.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/song_rows.h"
#include "tv_ui/menus/tv_favourites.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/favourites_store.h"
#include "vexo_vga/vexo_vga.h"

using namespace tv_menu;

namespace {
// Turns a key on the song list into its action: paging, the insert marker, favourites, deletion
// marks, or going back. A digit goes through row_key, which toggles a mark in the deletion layout,
// collects the song while a registered member has collecting on, and otherwise orders it. Ordering
// stores the song first, then confirms it on screen, updates the VGA side and finally lets
// tv_order_finish act on the player. Insert_Flag and MyLove_Collect carry the chosen mode from one
// key to the next, and back clears both.
constexpr uint8_t KEY_NEXT_PAGE = 20, KEY_INSERT = 21, KEY_PREVIOUS_PAGE = 23, KEY_UNMARK = 27, KEY_LEFT = 28,
                  KEY_BACK = 64, KEY_RIGHT = 72;
constexpr uint32_t GREEN = 0xFF00FE00;

bool english(void) { return g_SetupData.Language == '2'; }

int x1_of_rows(void) { return TVMenu >= 100 && TVMenu <= 199 ? 197 : 132; }

// Redraws row k of the deletion layout after its mark changed, then the count.
void redraw_mark(int k, bool marked) {
    if (marked) {
        MTDelete_Show_Double_Line(k);
    } else {
        // Removing a mark paints over a strip as wide as eighteen 16-pixel characters, 288, which
        // also cuts through the name; the name is therefore drawn again. Row 2 clears y 207 to
        // 220.
        const int x1 = x1_of_rows();
        MTBox(x1, 137 + 35 * k, x1 + 288, 150 + 35 * k, DELETE_PANEL);
        tv_song_list_name(k, g_SongList[tv_song_window_row(k)]);
    }
    MTDelete_Show_SelectCount();
}

// False when the mark was refused at the limit.
bool toggle_mark(int k) {
    const int w = tv_song_window_row(k);
    // A row outside the window is no refusal, so the result is true and a page-wide loop is not
    // stopped by it.
    if (w < 0 || w >= TV_LIST_WINDOW) return true;
    // The same window row indexes both arrays: g_SongList holds the shown copy of the mark,
    // del_song_index the song's place in the catalogue.
    const DeleteMark m = tv_delete_mark_toggle(g_SongList[w].Reserved[1], del_song_index[w]);
    if (m == DeleteMark::Refused) return false;
    redraw_mark(k, m == DeleteMark::Marked);
    return true;
}

void mark_page(void) {
    for (int k = 0; k < SongCLimit; k++) {
        const int w = tv_song_window_row(k);
        if (w < 0 || w >= TV_LIST_WINDOW) break;
        // Marked rows are passed over because the toggle would unmark them.
        if (((unsigned char)g_SongList[w].Reserved[1] >> 4) == 1) continue;
        // Stops at the first refusal; going on would bring up the one-second limit notice again
        // for each unmarked row left.
        if (!toggle_mark(k)) break;
    }
}

void unmark_page(void) {
    for (int k = 0; k < SongCLimit; k++) {
        const int w = tv_song_window_row(k);
        if (w < 0 || w >= TV_LIST_WINDOW) break;
        // Rows without a mark return false and are not repainted.
        if (tv_delete_mark_clear(g_SongList[w].Reserved[1], del_song_index[w])) redraw_mark(k, false);
    }
}

void confirm_order(int k, const SONGDATA& rec, bool insert) {
    TV_FillSurface(248, 300, 208, 32, PANEL);
    tv_song_row(k, rec, insert ? GREEN : YELLOW, BLACK);
    if (insert) {
        Inquery_Slid(5, 0);
        // Also sets Insert_Flag to 0, so the insert mode lasts for one stored order.
        tv_insert_marker(false);
    }
    tv_list_note_shown();
    TV_FillSurface(60, 300, 400, 32, PANEL);
    char line[96];
    // The three formats take the same arguments; the 8 is the precision for the song number, the
    // label's own limit is in the text.
    const char* format = tv_menu_latin() ? "%s: %.*s" : english() ? "%.5s: %.*s" : "%.4s: %.*s";
    snprintf(line, sizeof line, format, msg[35], 8, rec.SongNo);
    tv_menu_bottom_line(60, line);
}

void order_row(int k, const SONGDATA& rec) {
    // Read once at the start, because confirm_order clears Insert_Flag before the later steps need
    // it.
    const bool insert = Insert_Flag == 1;
    TvOrder placed;
    const int index = tv_order_store(rec, insert, &placed);
    // The guest has already been told why. Nothing is confirmed, and a pending insert stays
    // pending.
    if (index < 0) return;
    TVShow_MyLove_Collect(0);
    confirm_order(k, rec, insert);
    Vexo_VGA_Update_Inquery();
    if (insert) {
        VGA_3th_Reset_PlayList_BackupData();
    } else {
        DPRINTF(1, "==========");
        VGA_3th_Add_PlayList_BackupData(index);
    }
    // The next-song text is renewed when this order comes straight after the playing song: on an
    // insert, or when the list held one song before. With three songs before, an appended one
    // changes nothing there.
    tv_order_finish(placed.before == 1 || insert, placed);
}

void collect_row(int k, const SONGDATA& rec) {
    TVShow_MyLove_Collect(1);
    char line[96];
    switch (favourites_add(rec)) {
    // This notice fills the whole bottom line itself, so the shared drawing after the switch is
    // skipped.
    case FavouriteAdd::Unsaved: tv_menu_unsaved_line(60); return;
    case FavouriteAdd::Full:
        snprintf(line, sizeof line, "%s", english() ? "[Collect Full]" : "[收藏夹已满]");
        break;
    case FavouriteAdd::Present:
        snprintf(line, sizeof line, english() ? "%.*s collected" : "%.*s已收藏", 8, rec.SongNo);
        break;
    case FavouriteAdd::Added:
        if (tv_menu_latin()) TV_FillSurface(60, 300, 400, 32, PANEL);
        tv_song_row(k, rec, YELLOW, BLACK);
        snprintf(line, sizeof line, "%s: %.*s", CollectMenu[0], 8, rec.SongNo);
        break;
    }
    TV_FillSurface(248, 300, 208, 32, PANEL);
    tv_menu_bottom_line(150, line);
}

void row_key(int k) {
    // Tested first, so a digit in the deletion layout never orders or collects a song.
    if (tv_menu_deleting()) {
        toggle_mark(k);
        return;
    }
    const int w = tv_song_window_row(k);
    if (w < 0 || w >= TV_LIST_WINDOW) return;
    if (g_registration_flag == 1 && MyLove_Collect == 1) {
        // A full play list refuses collecting as well, as it always has.
        if (play_list_full())
            tv_list_full_notice();
        else
            collect_row(k, g_SongList[w]);
        return;
    }
    order_row(k, g_SongList[w]);
}

void turn(int xmode) {
    // A list that fits on one page ignores the paging keys.
    if (SongListCount <= TV_LIST_PAGE) return;
    TVShow_SongList(xmode);
    // The new page has been drawn over the marker, and showing it again also saves the new
    // background for the later restore.
    if (Insert_Flag == 1) tv_insert_marker(true);
}

void toggle_collect(void) {
    MyLove_Collect = MyLove_Collect ? 0 : 1;
    TVShow_MyLove_Collect((int)MyLove_Collect);
    if (g_registration_flag == 0) {
        // TVMenu is about to become 8, so the list's code is kept in TVMenu_Tmp first.
        TVMenu_Tmp = TVMenu;
        TVMenu = 8;
        TVShow_Mylove();
    }
}

void back_to_language(void) {
    switch (NLanguage) {
    // TVMenu keeps its two-digit code here, such as 31 from 312; the cases that assign it open a
    // screen with a code of its own.
    case '1': case '2': case '3': TVShow_ChineseMenu(); break;
    case '5': case 'E': case '8':
        TVMenu = 3;
        TVShow_LanguageMenu();
        break;
    case '4': TVShow_EnglishMenu(); break;
    case '6': TVShow_KoreaMenu(); break;
    case '9': TVShow_OtherLanguage(); break;
    case 'A': case 'B':
        TVMenu = 34;
        TVShow_EnglishMenu();
        break;
    default:
        TVMenu = 3;
        TVShow_LanguageMenu();
        break;
    }
}

void back(void) {
    MyLove_Collect = 0;
    // Dropping the last digit gives the screen the list was opened from: 131 becomes 13, the
    // singers of category 3. The ranges below pick that screen's drawing, and some shorten the
    // code further, 45 to 4.
    TVMenu = (uint16_t)(TVMenu / 10);
    const int code = TVMenu;
    if (code >= 11 && code <= 18) {
        TVShow_SingerList(code - 10, 0);
    } else if (code == 21 || code == 23) {
        TVShow_WSpare();
    } else if (code == 22) {
        TVShow_QSpare();
    } else if (code == 24 || code == 25) {
        // The 0 is no category: the singer list takes its heading from TVMenu for these two codes.
        TVShow_SingerList(0, 0);
    } else if (code >= 31 && code <= 39) {
        back_to_language();
    } else if (code >= 41 && code <= 49) {
        TVMenu = 4;
        TVShow_SongTypeMenu();
    } else if (code >= 51 && code <= 58) {
        TVMenu = 5;
        TVShow_DanceMenu();
    } else {
        // A list no menu leads to: the main menu rather than a screen no key belongs to.
        TVMenu = 0;
        TVShow_MainMenu();
    }
    // Only the flag is reset. Restoring the pixels under the marker would put a piece of the old
    // list on the screen just drawn.
    Insert_Flag = 0;
}
}  // namespace

void Proc_TVSongList(unsigned char IR_KEY) {
    Stop_Marquee();
    switch (IR_KEY) {
    case KEY_NEXT_PAGE: turn(1); return;
    case KEY_PREVIOUS_PAGE: turn(2); return;
    case KEY_INSERT:
        if (tv_menu_deleting())
            mark_page();
        else
            tv_insert_marker(Insert_Flag != 1);
        return;
    case KEY_UNMARK:
        if (tv_menu_deleting()) unmark_page();
        return;
    case KEY_LEFT: case KEY_RIGHT: toggle_collect(); return;
    case KEY_BACK: back(); return;
    default: break;
    }
    // SongCLimit is the number of rows on the page, so on a last page of two rows '3' to '6' do
    // nothing.
    if (IR_KEY >= '1' && IR_KEY <= '6' && IR_KEY - '1' < SongCLimit) row_key(IR_KEY - '1');
}
