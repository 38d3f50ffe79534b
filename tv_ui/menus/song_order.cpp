// Rows of the TV lists and what a row's digit does to the play list, the favourites and the
// deletion marks.
#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue_lock.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/delete_tool.h"
#include "platform/host/bkni.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/song_rows.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

using namespace tv_menu;

namespace {
// Draws song rows and notices and carries out the changes a list row can cause. An order takes two
// calls: tv_order_store puts the song in the ring and records the state from before it, and
// tv_order_finish uses that record to refresh the next-song text and stop what was running. A
// deletion mark is changed in the caller's copy, counted in delete_list_select and then copied to
// the catalogue under its lock. Notices and the insert marker save the screen area beneath them
// and restore it afterwards.
constexpr int MARK_X = 250, MARK_Y = 30, MARK_W = 64, MARK_H = 32;
// Eight 16-pixel characters with 10 pixels on either side make the fill width, 128 + 20 = 148; the
// saved area is wider, 170.
constexpr int FULL_X = 130, FULL_Y = 150, FULL_W = 170, FULL_FILL_W = 148, FULL_H = 32;
constexpr uint64_t FULL_NOTICE_MS = 300;

// Saving and restoring must use the same width, so both take it from here.
int marker_width(void) { return tv_menu_latin() ? Get_String_Length(0, msg[12]) : MARK_W; }

void limit_notice(void) {
    TV_save_OSD(260, 202, 210, 38);
    MTBox(260, 202, 464, 240, RED);
    tv_menu_text(264, 205, WHITE, BLACK, SMARTDELETESONG_MSG[64]);
    // Holds the main thread for one second, so no key is handled until the notice has gone.
    BKNI_Sleep(1000);
    TV_restore_OSD(260, 202, 210, 38);
}

void copy_to_catalogue(char mark, uint32_t catalogue_index) {
    CatalogueEdit edit(g_catalogue_lock);
    // The pointer and the range are tested under the same lock as the write; an index past the end
    // leaves the catalogue unchanged.
    if (g_SongData != nullptr && catalogue_index < g_local_song_cnt) g_SongData[catalogue_index].Reserved[1] = mark;
}
}  // namespace

void tv_song_row(int row, const SONGDATA& rec, uint32_t color, uint32_t edge) {
    char text[40];
    snprintf(text, sizeof text, "%d.%.18s", row + 1, rec.SongName);
    check_string_length((unsigned char*)text, 2, 18);
    text[20] = 0;
    const uint16_t x = 83, y = (uint16_t)(75 + 35 * row);
    if (rec.Language == '6')
        show32_korea(x, y, color, edge, text);
    else
        show_str32(x, y, color, edge, text);
}

void tv_list_full_notice(void) {
    TV_save_OSD(FULL_X, FULL_Y, FULL_W, FULL_H);
    TV_FillSurface(FULL_X, FULL_Y, FULL_FILL_W, FULL_H, RED);
    char text[16];
    tv_menu_cut(text, 8, msg[7]);
    tv_menu_text(FULL_X + 10, FULL_Y, WHITE, BLACK, tv_menu_latin() ? msg[7] : text);
    vexo_uart_drop_keys();  // only a key pressed once the notice shows closes it
    (void)tv_menu_wait_key(FULL_NOTICE_MS);
    TV_restore_OSD(FULL_X, FULL_Y, FULL_W, FULL_H);
}

int tv_order_store(const SONGDATA& rec, bool insert, TvOrder* order) {
    // Taken before the store, so it names the item that ran before this order changed the list.
    order->running = stop_key_item();
    const PlayListOrder s = play_list_order(rec, insert);
    if (s.refused) return -2;  // the restart ahead: the TV said so
    if (!s.stored) {
        if (s.verdict == SongPlay::ListFull)
            tv_list_full_notice();
        else
            song_missing_notice_post(rec);
        return -1;
    }
    // The count includes the new song: the first order into an empty list gives 1 - 1 = 0, which
    // tv_order_finish checks.
    order->before = (uint16_t)(s.count - 1);
    return s.index;
}

void tv_order_finish(bool renew, const TvOrder& order) {
    if (renew) UpdateNextSongContent();
    if (order.before == 0 || F9_Flag == 1) {
        F9_Flag = 0;
        F8_Flag = 0;
        // Passes the item noted before the store, not whichever one is running by now.
        SendIR_Stop(order.running);
    }
}

void tv_insert_marker(bool shown) {
    const int w = marker_width();
    if (shown) {
        // The area must be saved before the text is drawn, or hiding the marker would bring the
        // text back.
        TV_save_OSD(MARK_X, MARK_Y, w, MARK_H);
        tv_menu_text(MARK_X, MARK_Y, WHITE, BLACK, msg[12]);
        Insert_Flag = 1;
    } else {
        TV_restore_OSD(MARK_X, MARK_Y, w, MARK_H);
        Insert_Flag = 0;
    }
}

DeleteMark tv_delete_mark_toggle(char& mark, uint32_t catalogue_index) {
    unsigned char b = (unsigned char)mark;
    DeleteMark result;
    if ((b >> 4) == 1) {
        // The low nibble is kept: 0x03 is marked as 0x13 and goes back to 0x03.
        b &= 0x0F;
        if (delete_list_select > 0) delete_list_select--;
        result = DeleteMark::Unmarked;
    } else if (delete_list_select >= DELETE_SELECT_MAX) {
        // A refusal returns before the mark, the count or the catalogue is touched.
        limit_notice();
        return DeleteMark::Refused;
    } else {
        delete_list_select++;
        b |= 0x10;
        result = DeleteMark::Marked;
    }
    mark = (char)b;
    copy_to_catalogue(mark, catalogue_index);
    return result;
}

bool tv_delete_mark_clear(char& mark, uint32_t catalogue_index) {
    // Here a high nibble of any value but zero counts as a mark, so 0x13 and 0x23 both become
    // 0x03.
    if (((unsigned char)mark >> 4) == 0) return false;
    mark = (char)((unsigned char)mark & 0x0F);
    if (delete_list_select > 0) delete_list_select--;
    copy_to_catalogue(mark, catalogue_index);
    return true;
}
