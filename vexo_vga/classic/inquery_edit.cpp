// The one editor of the play list for the touch screen: the queue page's row buttons, the row
// drags of the classic queue list and the 3-D ordered-songs page all edit through here, and
// every producer of the ring gives the touch screen its notice here.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "playback/effects/sound_effects.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Ring index of queue position p. The ring has SONG_LIMIT entries (24 in coin mode), so
// positions wrap there and not at the storage's 200.
int ring(int position) { return (g_cur_point + position) % SONG_LIMIT; }

bool waiting(int position) { return position > 0 && position < OrderSongCount; }

SONGDATA& at(int position) { return g_Play_List[ring(position)]; }

bool three_d_skin() { return g_SetupData.VGA_BG == 2; }

// The next-song text on the TV, and the marquee again unless a menu or banner holds the TV.
void refresh() {
    UpdateNextSongContent();
    if (MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0 && MT_Info_Flag == 0) Start_Marquee();
}

void tv_list() {
    if (TVMenu != 7) return;
    InqueryPoint = InqueryPointI = -1;
    TVShow_InqueryList(0);
}

// What one edit read or found, handed from the locked part to the views.
struct Edit {
    InqueryEditResult result = InqueryEditResult::Refused;
    char text[12] = {};  // mode 2 the singer, mode 4 the song number
};

Edit edit_locked(int k, int xmode, int packed) {
    Edit e;
    bool done = false;
    switch (xmode) {
    case 0: done = k >= 2 && inquery_move_locked(k, 1); break;
    case 1: done = inquery_delete_locked(k); break;
    case 2:
        memcpy(e.text, at(k).Singer, sizeof at(k).Singer);
        done = true;
        break;
    case 3: e.result = inquery_order_again_locked(k); return e;
    case 4:
        memcpy(e.text, at(k).SongNo, sizeof at(k).SongNo);
        done = true;
        break;
    case 5: done = inquery_move_locked((packed >> 12) & 0xFFF, packed & 0xFFF); break;
    case 6: done = inquery_delete_locked((packed >> 12) & 0xFFF); break;
    default: break;
    }
    e.result = done ? InqueryEditResult::Done : InqueryEditResult::Refused;
    return e;
}

void show_full_tip() {
    static const char* const kFull[3] = {"歌曲已满", "歌曲已满", "Song Full"};
    vga_page_tip(kFull);
}

// Which song each row is (main thread): the rows of the shown page as last drawn, the row a
// finger is down on as it was then, and the row a preview was opened from.
PlayListRows g_rows;
PlayListMark g_pressed;
int g_pressed_row = -1;
bool g_pressed_settled = true;  // the pressed row's song had not just changed
PlayListMark g_previewed;

// The queue position an edit of row index acts on, with g_inquery_mutex held; -1 when the song
// has left the list. Without a mark (no page drawn) the row is taken at its place.
int row_position_locked(const PlayListMark& mark, int index) {
    if (mark.position < 0) return 9 * VGA_Inquery_Current_Page + index;
    return play_list_find_locked(mark);
}

void edit_row(const PlayListMark& mark, int index, int xmode);
}  // namespace

void inquery_mark_rows_locked(int page, int rows) {
    for (int r = 0; r < 9; r++) {
        PlayListMark m = play_list_mark_locked(r < rows ? page * 9 + r : -1);
        if (r >= rows) m.position = page * 9 + r;
        g_rows.drawn(r, m);
    }
}

PlayListMark inquery_row_mark(int row) { return row >= 0 && row < 9 ? g_rows.mark[row] : PlayListMark{}; }

bool inquery_row_settled(int row) { return g_rows.settled(row); }

void inquery_row_pressed(int item) {
    g_pressed_row = item >= 0 && item <= 8 ? item : item >= 11 && item <= 46 ? (item - 11) % 9 : -1;
    if (g_pressed_row < 0) return;
    g_pressed = g_rows.mark[g_pressed_row];
    g_pressed_settled = g_rows.settled(g_pressed_row);
}

void inquery_play_previewed(void) {
    if (g_previewed.position >= 0) edit_row(g_previewed, -1, 0);
}

bool inquery_move_locked(int from, int to) {
    if (!waiting(from) || !waiting(to) || from == to) return false;
    const SONGDATA moving = at(from);
    const int step = from < to ? 1 : -1;
    for (int p = from; p != to; p += step) at(p) = at(p + step);
    at(to) = moving;
    return true;
}

bool inquery_delete_locked(int position) {
    if (!waiting(position)) return false;
    play_list_remove_locked(ring(position));
    return true;
}

InqueryEditResult inquery_order_again_locked(int position) {
    // A row painted before the list shrank may name no entry any more.
    if (position < 0 || position >= OrderSongCount) return InqueryEditResult::Refused;
    if (play_list_full()) return InqueryEditResult::Full;
    for (int p = OrderSongCount; p > position + 1; p--) at(p) = at(p - 1);
    at(position + 1) = at(position);
    g_save_point = play_list_next(g_save_point >= SONG_LIMIT ? 0 : (int)g_save_point);
    OrderSongCount += 1;
    return InqueryEditResult::Done;
}

void inquery_after_edit(int xmode, int position) {
    const bool repaint = (xmode != 5 && xmode != 6) || !three_d_skin();
    if (repaint) Show_Inquery_SongList(0);
    const bool head = xmode == 0 || xmode == 5 || ((xmode == 1 || xmode == 6) && position == 1) ||
                      (xmode == 3 && position == 0);
    if (head) refresh();
    tv_list();
}

void Vexo_VGA_Proc_Inquery_Song(int index, int xmode) {
    switch (xmode) {
    case 1: printf("shan chu index=%d\n", index); break;
    case 5: printf("youxian index=%x \n", index); break;
    case 6: printf("shan chu index=%x\n", index); break;
    default: break;
    }
    PlayListMark mark;
    if (xmode <= 4 && index == g_pressed_row && !g_pressed_settled) {
        DPRINTF(1, "queue edit %d: row %d showed another song a moment before the press", xmode, index);
        return;
    }
    if (xmode <= 4) mark = index == g_pressed_row ? g_pressed : inquery_row_mark(index);
    edit_row(mark, index, xmode);
}

namespace {
void edit_row(const PlayListMark& mark, int index, int xmode) {
    // Before the list changes: a song ordered again here is never the item the stop key ends.
    const uint32_t running = stop_key_item();
    Edit e;
    int k = -1;
    {
        PlayListLock lock(__LINE__);
        if (xmode <= 4) k = row_position_locked(mark, index);
        if (xmode > 4 || k >= 0) e = edit_locked(k, xmode, index);
        if (xmode == 4 && k >= 0) g_previewed = play_list_mark_locked(k);
    }
    if (xmode <= 4 && k < 0) {
        DPRINTF(1, "queue edit %d: the song of row %d has left the list", xmode, index);
        return;
    }
    if (e.result == InqueryEditResult::Full) show_full_tip();
    if (e.result != InqueryEditResult::Done) {
        DPRINTF(3, "queue edit %d of %d refused", xmode, xmode >= 5 ? (index >> 12) & 0xFFF : k);
        return;
    }
    switch (xmode) {
    case 2:
        memcpy(g_VGA_NSinger, e.text, 10);
        g_VGA_NSinger[10] = '\0';
        Vexo_VGA_Init_Singer_Song_List(0);
        return;
    case 4:
        e.text[8] = '\0';
        printf("song_number=%s\n", e.text);
        Vexo_Set_Vga_Preview(e.text, 1, index);
        return;
    default: inquery_after_edit(xmode, xmode >= 5 ? (index >> 12) & 0xFFF : k);
    }
    // A song ordered again over public play ends it.
    if (xmode == 3 && F9_Flag == 1) {
        F9_Flag = 0;
        if (F8_Flag == 1) F8_Flag = 0;
        SendIR_Stop(running);
    }
}
}  // namespace

// Any thread, the next-song thread while it holds g_inquery_mutex: only atomic flags are set,
// and no page state is read, so the notice neither races with the main thread's pages nor
// closes a pop-up from another thread. The main thread decides what the flags mean for the page
// it shows: it repaints the queue page, refreshes the 3-D queue, or has the Others pop-up close
// when it covers the queue page.
void Vexo_VGA_Update_Inquery(void) {
    g_other_close_request = true;
    g_needed_reshow_inquery = 1;
}

// No guest's song moved: the pop-up is left alone, and the page is repainted once it shows.
void Vexo_VGA_Update_Inquery_Filler(void) { g_needed_reshow_inquery = 1; }
