// The song-deletion tool's turn at the remote's keys (setup page 35): a small state machine
// over new_delete_flag in front of the ordinary dispatch, with the review of the marked songs.
#include <cstdio>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/setup.h"
#include "library/delete_tool.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/song_rows.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

namespace {
// Digit keys arrive as their ASCII characters ('1' is 49), so these codes must stay clear of 48 to
// 57, or a case here would take a digit's key.
constexpr uint8_t KEY_NEXT_PAGE = 20, KEY_MARK_ALL = 21, KEY_SPACE = 22, KEY_PREVIOUS_PAGE = 23, KEY_HELP = 24,
                  KEY_RUN = 25, KEY_UNMARK = 27, KEY_LEFT = 28, KEY_BACK = 64, KEY_RIGHT = 72, KEY_OK = 81,
                  KEY_OUTPUT = 89;
constexpr unsigned NO_SELECTION_MS = 1000;
// Both marks are bits of a song's Reserved[1] byte. The review adds or clears 0x40; 0x20 is the
// song's own mark, which spares it when removals are confirmed.
constexpr unsigned char REVIEW_MARK = 0x40, KEEP_MARK = 0x20;

void hint_bar(int x, int row) {
    MTBox(80, 375, 640, 415, YELLOW);
    tv_menu_text(x, 379, WHITE, BLACK, SMARTDELETESONG_MSG[row]);
}

void message_bar(int x, int row) {
    MTBox(80, 335, 640, 374, RED);
    tv_menu_text(x, 339, WHITE, BLACK, SMARTDELETESONG_MSG[row]);
}

bool deleted(void) { return new_delete_process != 0; }

// With new_delete_flag at 0, proc_ir_delete_tool returns false for every key that tool_key does
// not take, which hands the remote back to the ordinary dispatch.
void leave_tool(void) {
    MTDelete_Record_SongTxt();
    new_delete_flag = 0;
    TVMenu = 0;
    SetupIChoiceCount = 0;
    Show_AddDelSong_Menu();
}

void open_review(void) {
    new_delete_flag = 4;
    // Starts at zero because review_key settles every review mark on BACK, so the count covers
    // this visit only.
    list_select_restore = 0;
    TVMenu = 0;
    SongAPage = 0;
    Make_SongList(8, ' ');
    // Rounds up to whole pages: with six rows to a page, 13 selected songs give (13 + 5) / 6 = 3
    // pages.
    SongTPage = (delete_list_select + TV_LIST_PAGE - 1) / TV_LIST_PAGE;
    SongNPage = 0;
    TVShow_SongList(0);
    if (deleted())
        hint_bar(144, 56);
    else
        hint_bar(136, 57);
}

// The same keys mean different things before and after the deletion has run. '2' executes the list
// first and outputs it afterwards, so '3', the output key before the deletion, does nothing once
// it is done.
void deletion_page_key(uint8_t key) {
    if (key == KEY_BACK) {
        if (!deleted() && list_output_process == 0) {
            delete_tool_marking();
        } else if (deleted() && list_output_process == 0) {
            message_bar(168, 54);
            hint_bar(152, 55);
            // Only KEY_OUTPUT within the wait writes the list. Any other key, or no key in time,
            // leaves the tool.
            if (tv_menu_wait_key(TV_MENU_QUESTION_MS) == KEY_OUTPUT)
                MTDelete_Output_List(0);
            else
                leave_tool();
        } else if (!deleted()) {
            // Cleared so that the next BACK on this page starts again from the state where nothing
            // has been output.
            list_output_process = 0;
            delete_tool_marking();
        } else {
            leave_tool();
        }
    } else if (key == '1') {
        open_review();
    } else if (key == '2') {
        if (deleted())
            MTDelete_Output_List(0);
        else
            MTDelete_Execute_List();
    } else if (key == '3' && !deleted()) {
        MTDelete_Output_List(0);
    }
}

// True when bit 6 is set and bit 7 is clear: 0x60 >> 6 is 1, but 0xC0 >> 6 is 3 and does not
// count.
bool marked_for_removal(unsigned char b) { return (b >> 6) == 1; }

// Writes the byte twice: to the window row, which the review reads back, and to the catalogue
// song, which settle_review scans. The index is checked under the catalogue lock, and when it is
// out of range only the window copy changes.
void set_review_byte(int w, unsigned char b) {
    g_SongList[w].Reserved[1] = (char)b;
    CatalogueEdit edit(g_catalogue_lock);
    const uint32_t i = del_song_index[w];
    if (g_SongData != nullptr && i < g_local_song_cnt) g_SongData[i].Reserved[1] = (char)b;
}

void show_review_row(int r, bool marked) {
    if (marked) {
        MTDelete_Show_Double_Line(r);
    } else {
        // Rows are 35 pixels apart, so row 2 clears y 207 to 220. The name is drawn afterwards
        // because the box would otherwise cover it.
        MTBox(132, 137 + 35 * r, 420, 150 + 35 * r, DELETE_PANEL);
        tv_song_list_name(r, g_SongList[tv_song_window_row(r)]);
    }
    MTDelete_Show_SelectCount();
}

// Sets (mark) or clears the row's removal mark when it is not so already.
void review_mark(int r, bool mark) {
    const int w = tv_song_window_row(r);
    if (w < 0 || w >= TV_LIST_WINDOW) return;
    const unsigned char b = (unsigned char)g_SongList[w].Reserved[1];
    // Marking needs both top bits clear, so a song with bit 7 set is neither marked nor counted.
    // The counter moves only when a byte really changes, which makes a repeated mark or unmark
    // harmless to it.
    if (mark && (b >> 6) == 0) {
        set_review_byte(w, b | REVIEW_MARK);
        list_select_restore++;
        show_review_row(r, true);
    } else if (!mark && (b & REVIEW_MARK) != 0) {
        set_review_byte(w, b & ~REVIEW_MARK);
        if (list_select_restore > 0) list_select_restore--;
        show_review_row(r, false);
    }
}

void review_toggle(int r) {
    const int w = tv_song_window_row(r);
    if (w < 0 || w >= TV_LIST_WINDOW) return;
    review_mark(r, ((unsigned char)g_SongList[w].Reserved[1] >> 6) == 0);
}

// Applies the answer to every catalogue song marked in the review: confirmed removals lose
// their marks (a song kept by its own mark only loses the review mark).
void settle_review(bool confirmed) {
    // The lock is held for the whole scan, so the array and its count cannot change between songs
    // under other holders of the same lock.
    CatalogueEdit edit(g_catalogue_lock);
    for (uint32_t i = 0; g_SongData != nullptr && i < g_local_song_cnt; i++) {
        unsigned char b = (unsigned char)g_SongData[i].Reserved[1];
        if (!marked_for_removal(b)) continue;
        if (confirmed && (b & KEEP_MARK) == 0) {
            // Drops all four upper bits and takes the song out of the selection: 0x52 becomes 0x02
            // and the count falls by one. A kept song, 0x62, goes to 0x22 below and stays counted.
            b &= 0x0F;
            if (delete_list_select > 0) delete_list_select--;
        } else {
            b &= (unsigned char)~REVIEW_MARK;
        }
        g_SongData[i].Reserved[1] = (char)b;
    }
}

bool ask_removal(void) {
    MTBox(140, 125, 580, 325, BLACK);
    tv_menu_text(296, 140, YELLOW, BLACK, SMARTDELETESONG_MSG[58]);
    MTBox(150, 175, 570, 180, RED);
    tv_menu_text(240, 195, YELLOW, BLACK, SMARTDELETESONG_MSG[59]);
    char count[16];
    snprintf(count, sizeof count, "%d", (int)list_select_restore);
    tv_menu_literal(368, 195, BLUE, WHITE, count);
    tv_menu_text(232, 245, YELLOW, BLACK, SMARTDELETESONG_MSG[60]);
    tv_menu_text(232, 280, YELLOW, BLACK, SMARTDELETESONG_MSG[61]);
    // Keys other than OK and BACK are ignored, and each one starts a fresh wait of the full
    // length.
    for (;;) {
        const uint8_t key = tv_menu_wait_key(TV_MENU_QUESTION_MS);
        if (key == KEY_OK) return true;
        // No answer in time keeps the selection as it was.
        if (key == KEY_BACK || key == 0) return false;
    }
}

// Once the deletion has run the review is read-only: paging and BACK still work, marking does not.
void review_key(uint8_t key) {
    if (key == KEY_NEXT_PAGE || key == KEY_PREVIOUS_PAGE) {
        if (SongTPage > 1) TVShow_SongList(key == KEY_NEXT_PAGE ? 1 : 2);
    } else if (key >= '1' && key <= '6' && !deleted()) {
        // SongCLimit is the number of rows on the page shown. With two rows, '3' gives 2, which is
        // not below 2, and is ignored.
        if (key - '1' < SongCLimit) review_toggle(key - '1');
    } else if (key == KEY_MARK_ALL && !deleted()) {
        for (int r = 0; r < SongCLimit; r++) review_mark(r, true);
    } else if (key == KEY_BACK) {
        // The question is answered before settle_review takes the catalogue lock, so the lock is
        // not held while waiting for a key. Either answer clears the review marks.
        if (list_select_restore != 0) settle_review(ask_removal());
        MTDelete_Run_Process_Menu(deleted() ? 1 : 0);
    }
}

void history_key(uint8_t key) {
    if (key == KEY_BACK) {
        MTDelete_Show_Menu();
    } else if (key == KEY_NEXT_PAGE || key == KEY_PREVIOUS_PAGE) {
        if (delete_historylist_count > TV_LIST_PAGE) TVShow_SongList(key == KEY_NEXT_PAGE ? 1 : 2);
    }
}

void marking_key(uint8_t key) {
    if ((key == KEY_LEFT || key == KEY_RIGHT) && TVMenu != 21)
        Proc_SetupMenu((char)key);
    else
        proc_ir_menu_handler_key(key);
}

void run_key(void) {
    // Tested before the state, so an empty selection brings up the notice in whatever state the
    // key arrives. The sleep holds up key handling for a second between the two messages.
    if (delete_list_select == 0) {
        message_bar(232, 65);
        BKNI_Sleep(NO_SELECTION_MS);
        message_bar(216, 66);
    } else if (new_delete_flag == 1) {
        // Both flags must be clear before the page opens, or deletion_page_key would treat the new
        // run as already deleted or output.
        new_delete_process = 0;
        list_output_process = 0;
        MTDelete_Run_Process_Menu(0);
    }
}

// The tool's keys that are not menu keys; true when key is one of them.
bool tool_key(uint8_t key) {
    // These keys count as handled even when their condition fails, so they never reach the state
    // handlers or the ordinary dispatch.
    switch (key) {
    case KEY_SPACE:
        if (delete_list_select > 0) MTDelete_Calculate_Total_Space();
        return true;
    case KEY_HELP:
        if (new_delete_flag == 1) MTDelete_Show_Help();
        return true;
    case KEY_RUN: run_key(); return true;
    case KEY_UNMARK:
        if (new_delete_flag == 4 && !deleted()) {
            // Affects the rows of the visible page only; marks on other pages stay.
            for (int r = 0; r < SongCLimit; r++) review_mark(r, false);
        } else if (new_delete_flag != 4 && TVMenu >= 100 && TVMenu <= 599) {
            Proc_TVSongList(key);
        }
        return true;
    case KEY_OUTPUT:
        if (new_delete_flag == 5 && delete_historylist_count > 0) MTDelete_Output_List(1);
        return true;
    default: return false;
    }
}
}  // namespace

void delete_tool_marking(void) {
    new_delete_flag = 1;
    TVMenu = 0;
    NLanguage = 0;
    TVShow_MainMenu();
    MTDelete_Show_SelectCount();
    hint_bar(128, 53);
}

// Returning true means the key is spent. tool_key comes first and sees keys in every state, state
// 0 included; marking_key passes its keys on to the menus itself.
bool proc_ir_delete_tool(unsigned char IR_KEY) {
    if (tool_key(IR_KEY)) return true;
    switch (new_delete_flag) {
    case 1: marking_key(IR_KEY); return true;
    case 2:
        // State 2 swallows everything but BACK, which restores the covered part of the screen and
        // resumes marking without redrawing the menu.
        if (IR_KEY == KEY_BACK) {
            new_delete_flag = 1;
            Record_Review_Org_Restore_OSD(95, 130, 470, 235);
            hint_bar(128, 53);
        }
        return true;
    case 3: deletion_page_key(IR_KEY); return true;
    case 4: review_key(IR_KEY); return true;
    case 5: history_key(IR_KEY); return true;
    default: return false;
    }
}
