// The rows the ordered-songs page shows: the waiting songs of the play-list ring or the songs
// played, narrowed by an initial letter, and that page's redraw. Main thread.
#include <cstring>
#include <optional>

#include "core/log/vexo_debug.h"
#include "playback/next_song.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"

uint16_t vga_3th_played_list[300];

namespace {
constexpr int kViewRows = 300, kPageRows = 8;

char lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

void keep(int entry) {
    if (order_song.total_song_cnt < kViewRows) vga_3th_played_list[order_song.total_song_cnt++] = (uint16_t)entry;
}

// The waiting songs in queue order. Other threads edit the ring, so its counters, positions and
// records are read under g_inquery_mutex, and the ring wraps at SONG_LIMIT as its editors do.
void ordered_rows(char letter) {
    std::optional<PlayListLock> lock;
    if (!play_list_lock_held()) lock.emplace(__LINE__);
    int index = g_cur_point;
    const int count = OrderSongCount;
    for (int i = 0; i < count && order_song.total_song_cnt < kViewRows; i++, index = play_list_next(index)) {
        if (letter != 0) {
            const char c = lower(g_Play_List[index].SongWord[0]);
            DPRINTF(1, "i=%d %d[%c] %c", i, c, c, letter);
            if (c != letter) continue;
        }
        keep(index);
    }
}

void played_rows(char letter) {
    int count = PlayedSong_Count.load(std::memory_order_acquire);
    if (count > PLAYED_LIST_MAX) count = PLAYED_LIST_MAX;
    for (int i = 0; i < count; i++)
        if (letter == 0 || lower(PlayedList[i].SongWord[0]) == letter) keep(i);
}
}  // namespace

void VGA_Make_SongList_3th(void) {
    memset(vga_3th_played_list, 0, sizeof vga_3th_played_list);
    order_song.total_song_cnt = 0;
    const char letter = order_song.py_input[0] > 0 ? order_song.py_input[0] : 0;
    const int view = VEXO_CUR_PROC_MOUSE == VGA_3th_Favor_Proc ? collection.order_state : order_song.state;
    if (view == 0)
        ordered_rows(letter);
    else if (view == 1)
        played_rows(letter);
    else
        return;  // the video view has no rows; its page count stays
    order_song.total_page = (order_song.total_song_cnt + kPageRows - 1) / kPageRows;
}

void Show_OrderSong_list_3th(int xmode) {
    if (VEXO_CUR_PROC_MOUSE != VGA_3th_Order_Proc) return;
    if (OrderSongCount < 9 && order_song.one_page) order_song.one_page = false;
    if (order_song.state == 0) {
        VGA_3th_Order_Show_playing();
        VGA_3th_Order_SL_order(xmode);
    } else if (order_song.state == 1) {
        VGA_3th_Order_Show_time_state();
        VGA_3th_Order_SL_played(xmode);
    }
}
