// The TV favourites list (menu 80): the member's songs six to a page, ordering (appended or
// inserted first), deleting and log-off.
#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/song_data.h"
#include "library/delete_tool.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/song_rows.h"
#include "tv_ui/menus/tv_favourites.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/classic/favourites_store.h"
#include "vexo_vga/vexo_vga.h"

using namespace tv_menu;

int LovePage;  // main thread

namespace {
constexpr uint8_t KEY_NEXT_PAGE = 20, KEY_INSERT = 21, KEY_PREVIOUS_PAGE = 23, KEY_LEFT = 28, KEY_BACK = 64,
                  KEY_RIGHT = 72, KEY_OK = 81, KEY_DELETE = 85;
constexpr uint32_t GREEN = 0xFF00FE00;

// The favourites the list shows: those whose song the catalogue holds (a song deleted from the
// library is not offered), each with its entry in the store.
struct Shown {
    int count = 0;
    int entry[COLLECTION_MAX];
};

Shown shown_favourites(void) {
    Shown shown;
    bool offered[COLLECTION_MAX];
    favourites_offered(offered);
    for (int k = 0; k < g_collection_song_count && k < COLLECTION_MAX; k++)
        if (offered[k]) shown.entry[shown.count++] = k;
    return shown;
}

int pages(const Shown& shown) { return (shown.count + TV_LIST_PAGE - 1) / TV_LIST_PAGE; }

void frame(void) {
    Stop_Marquee();
    TV_FillSurface(0, 0, 720, 480, TRANSPARENT);
    TV_FillSurface(60, 30, 400, 300, PANEL);
    tv_menu_text(160, 40, RED, WHITE, tv_menu_untagged(MainMenu1[6]));
}

// A mode word of the list (insert, delete) on its box in the bottom line.
void mode_word(const char* text) {
    TV_FillSurface(288, 300, 168, 32, PANEL);
    tv_menu_text(288, 300, YELLOW, BLACK, text);
}

void leave_modes(void) {
    TVMenu = 0;
    TVMenu_R_Tmp = 0;
    MyLove_Collect = 0;
    TVMenu_Love_Inquery = 0;
    TVMenu_Love_Del = 0;
}

void report(const SONGDATA& rec, bool insert) {
    const char* word = insert ? msg[12] : msg[35];
    char line[96];
    if (tv_menu_latin()) {
        TV_FillSurface(60, 300, 400, 32, PANEL);
        snprintf(line, sizeof line, "%s:%.*s", word, 8, rec.SongNo);
        tv_menu_text(60, 300, YELLOW, BLACK, line);
        return;
    }
    TV_FillSurface(288, 300, 224, 32, PANEL);
    const bool tight = g_SetupData.Language == '2' && !insert;
    snprintf(line, sizeof line, tight ? "%.4s:%.*s" : "%.4s: %.*s", word, 8, rec.SongNo);
    tv_menu_text(288, 300, YELLOW, BLACK, line);
}

void order(int row, const SONGDATA& rec, bool marker_was_on) {
    const bool insert = TVMenu_Love_Inquery == 1;
    TvOrder placed;
    if (tv_order_store(rec, insert, &placed) < 0) return;
    tv_song_row(row, rec, marker_was_on ? GREEN : YELLOW, BLACK);
    if (marker_was_on) {
        TV_restore_OSD(250, 30, 64, 32);
        Insert_Flag = 0;
    }
    tv_list_note_shown();
    report(rec, insert);
    Vexo_VGA_Update_Inquery();
    tv_order_finish(placed.before == 1 || insert || marker_was_on, placed);
}

// On the song-deletion tool's page a favourite's digit marks the catalogue song of that number
// for deletion instead of ordering it: the row turns red while it is marked.
void mark_for_deletion(int row, const SONGDATA& rec) {
    const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, rec.SongNo);
    if (i < 0) return;
    const DeleteMark m = tv_delete_mark_toggle(g_SongData[i].Reserved[1], (uint32_t)i);
    if (m == DeleteMark::Refused) return;
    tv_song_row(row, rec, m == DeleteMark::Marked ? RED : BLUE, WHITE);
    MTDelete_Show_SelectCount();
}

void row_key(int row, bool marker_was_on) {
    const Shown shown = shown_favourites();
    const int i = LovePage * TV_LIST_PAGE + row;
    if (i < 0 || i >= shown.count) return;
    const SONGDATA rec = VGA_Collection_Song_List[shown.entry[i]];
    if (tv_menu_deleting()) {
        mark_for_deletion(row, rec);
        return;
    }
    if (TVMenu_Love_Del == 0) {
        order(row, rec, marker_was_on);
        return;
    }
    // A full play list shows its notice before anything else, deleting included.
    if (play_list_full()) {
        tv_list_full_notice();
        return;
    }
    TVMenu_Love_Del = 0;
    Vexo_TV_Del_Collection_List((unsigned char)('1' + row));
}
}  // namespace

void Read_MyLove_List(void) {
    TV_FillSurface(60, 30, 400, 300, PANEL);
    // The list of the member logged in: the number typed on the TV was copied there.
    Vexo_VGA_Make_Collection_List(g_Register_Number);
}

void TVShow_MyLoveList(int xmode) {
    const Shown shown = shown_favourites();
    const int total = pages(shown);
    frame();
    if (shown.count <= 0) {
        SongCLimit = 0;
        tv_menu_text(130, 160, RED, WHITE, msg[14]);
        LogOff_Mode = 0;
        TVShow_Mylove_Logout(0);
        return;
    }
    if (xmode == 0) {
        if (LovePage > total - 1) LovePage = total - 1;
        if (LovePage < 0) LovePage = 0;
        // The row is drawn unlit: the state follows it, so OK never logs off unseen.
        LogOff_Mode = 0;
        TVShow_Mylove_Logout(0);
    } else {
        LovePage = xmode == 2 ? (LovePage <= 0 ? total - 1 : LovePage - 1) : (LovePage >= total - 1 ? 0 : LovePage + 1);
        TVShow_Mylove_Logout(LogOff_Mode);
    }
    SongCLimit = tv_list_page_rows(shown.count, LovePage, total);
    char page[24];
    snprintf(page, sizeof page, "%d/%d", LovePage + 1, total);
    tv_menu_literal(345, 43, BLUE, WHITE, page);
    int i = LovePage * TV_LIST_PAGE;
    if (i >= shown.count) i = 0;
    for (int j = 0; j < SongCLimit; j++, i = i + 1 < shown.count ? i + 1 : 0)
        tv_song_row(j, VGA_Collection_Song_List[shown.entry[i]], BLUE, WHITE);
}

void Proc_TVMyLoveList(unsigned char IR_KEY) {
    Stop_Marquee();
    const bool marker_was_on = Insert_Flag == 1;
    const int listed = shown_favourites().count;
    switch (IR_KEY) {
    case KEY_NEXT_PAGE:
    case KEY_PREVIOUS_PAGE:
        if (listed > TV_LIST_PAGE) TVShow_MyLoveList(IR_KEY == KEY_NEXT_PAGE ? 1 : 2);
        return;
    case KEY_INSERT:
        TVMenu_Love_Inquery = TVMenu_Love_Inquery ? 0 : 1;
        mode_word(msg[12]);
        return;
    case KEY_DELETE:
        TVMenu_Love_Del = TVMenu_Love_Del ? 0 : 1;
        mode_word(msg[39]);
        return;
    case KEY_LEFT: case KEY_RIGHT:
        LogOff_Mode = LogOff_Mode ? 0 : 1;
        TVShow_Mylove_Logout(LogOff_Mode);
        return;
    case KEY_BACK:
        leave_modes();
        TVShow_MainMenu();
        return;
    case KEY_OK:
        if (LogOff_Mode == 1) {
            g_registration_flag = 0;
            leave_modes();
            LogOff_Mode = 0;
            TVShow_MainMenu();
        } else {
            TVMenu = 8;
            TVShow_Mylove();
        }
        return;
    default: break;
    }
    const int row = IR_KEY - '1';
    if (IR_KEY >= '1' && IR_KEY <= '6' && row < (SongCLimit & 0xFF) && listed > 0) row_key(row, marker_was_on);
}

void Vexo_TV_Del_Collection_List(unsigned char IR_KEY) {
    const Shown shown = shown_favourites();
    const int i = IR_KEY - '1' + LovePage * TV_LIST_PAGE;
    if (shown.count <= 0 || i < 0 || i >= shown.count) return;
    // Saved for the member whose list is loaded, not for the number last typed on the TV.
    const FavouriteRemove removed = favourites_remove(shown.entry[i]);
    if (removed == FavouriteRemove::NotListed) return;
    TVShow_MyLoveList(0);
    if (removed == FavouriteRemove::Unsaved) tv_menu_unsaved_line(60);
}
