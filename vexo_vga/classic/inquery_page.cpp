// The ordered-songs page of the classic skin: the play list nine songs a page, each row with
// its delete, singer, order-again and preview buttons, the page bar, and the way to the songs
// played so far. Main thread.
#include <cstdio>

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

int g_init_inquery_flag = 1;  // never changed
const short VGA_Played_P[4] = {506, 57, 624, 112};
const short VGA_Cacell_P[4] = {506, 57, 624, 112};

namespace {
constexpr int kTitleRow = 54, kRowW = 496, kBarSlack = 5;

bool inside(const short* r, int x, int y) { return r[0] < x && x < r[2] && r[1] < y && y < r[3]; }
// A rectangle given as x, y, width, height.
bool inside_xywh(const short* r, int x, int y) { return r[0] < x && x < r[0] + r[2] && r[1] < y && y < r[1] + r[3]; }

bool previewing() { return g_vga_preview_flag == 3; }

void hit(int item) {
    g_item_range = 1;
    g_item_index = item;
    g_chang_mouse_flag = 1;
}

// The page bar: a held press draws the page it points at and the drag follows it.
bool bar_hit(int x, int y) {
    if (VGA_Inquery_SongTPage < 2) return false;
    const short* b = g_page_bar_range;
    const bool fresh = g_item_index_bak == -1 && g_item_range_bak == -1 && b[0] < x && x < b[2] &&
                       b[1] - kBarSlack < y && y < b[3] + kBarSlack;
    if (!fresh && g_page_bar_flag == 0) return false;
    hit(kInqueryBarItem);
    if ((mdata[0] & 9) != 9) return false;
    list_draw::page_label(inquery_bar_page(y, g_show_bar_page_all), g_show_bar_page_all);
    g_page_bar_flag = 1;
    return true;
}

// Rows, page buttons and the three button columns left of the preview.
bool row_hit(int x, int y) {
    const int rows = VGA_Inquery_SongCLimit;
    for (int r = 0; r < rows && r < 9; r++) {
        const short* p = VGA_SongList_P[r];
        if (p[0] < x && x < p[0] + kRowW && p[1] < y && y < p[3]) {
            hit(r);
            return true;
        }
    }
    if (VGA_Inquery_SongListCount >= 2) {
        for (int k = 9; k <= 10; k++)
            if (inside(VGA_SongList_P[k], x, y)) {
                hit(k);
                return true;
            }
    }
    const short(*columns[3])[4] = {VGA_SongInsertP, VGA_SongCollectP, VGA_SongLyricP};
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < rows && r < 9; r++) {
            if (c == 0 && VGA_Inquery_Current_Page == 0 && r == 0) continue;  // the playing song: no delete button
            if (inside_xywh(columns[c][r], x, y)) {
                hit(11 + 9 * c + r);
                return true;
            }
        }
    return false;
}

bool preview_hit(int x, int y) {
    for (int r = 0; r < VGA_Inquery_SongCLimit && r < 9; r++) {
        if (VGA_Inquery_Current_Page == 0 && r == 0) continue;  // the playing song
        if (inside_xywh(VGA_SongPreviewP[r], x, y)) {
            hit(38 + r);
            return true;
        }
    }
    return false;
}
}  // namespace

int inquery_bar_page(int y, int pages) {
    const int top = g_page_bar_range[1], span = g_page_bar_range[3] - g_page_bar_range[1];
    int d = y - top;
    d = d < 0 ? 0 : (d > span ? span : d);
    int page = span > 0 ? pages * d / span : 0;
    if (page >= pages) page = pages - 1;
    if (page < 0) page = 0;
    g_show_bar_page_each = page;
    return page;
}

void Vexo_VGA_Init_Inquery(int entry) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_CUR_INIT_PROC == Vexo_VGA_Init_Singer_Song_List || VEXO_CUR_INIT_PROC == Vexo_VGA_Init_Played) {
        VEXO_ESC_PROC = Vexo_VGA_Init_Main;
    } else if (VEXO_CUR_INIT_PROC != Vexo_VGA_Init_Inquery) {
        // A redraw of the queue page keeps its way back; it must not lead to itself.
        VEXO_ESC_PROC = VEXO_CUR_INIT_PROC;
    }
    VEXO_CUR_INIT_PROC = Vexo_VGA_Init_Inquery;
    VEXO_CUR_PROC = Vexo_VGA_Proc_Inquery;
    VEXO_CUR_PROC_MOUSE = Vexo_VGA_Proc_Inquery_Mouse;
    g_VGA_Current_tips = const_cast<char*>(g_VGA_String_Tip[kTitleRow][g_Language_Index]);
    g_needed_show_playered = 1;
    g_search_singer_flag = 0;
    Show_VGA(3);
    g_needed_show_playered = 0;
    // Later row repaints restore what the painter put under each row.
    for (int i = 0; i < 9; i++)
        list_draw::copy(&g_surface_tbuf, VGA_SongListP[i][0], VGA_SongListP[i][1], kRowW, list_draw::kRowH,
                        &g_song_list[3].surface[i], 0, 0);
    if (entry == 0 && g_init_inquery_flag == 1) VGA_Inquery_Current_Page = 0;
    Show_Inquery_SongList(0);
}

void Vexo_VGA_Proc_Inquery_Mouse(void) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    if (!previewing()) {
        if (bar_hit(x, y)) return;
        if ((120 < x && x < 720 && 125 < y && y < 528) || g_slide_area_flag_bak > 0) g_slide_area_flag = 1;
        if (row_hit(x, y)) return;
    }
    if (preview_hit(x, y)) return;
    if (previewing()) return;
    if (PlayedSong_Count > 0 && inside(VGA_Played_P, x, y)) {
        hit(kInqueryPlayedItem);
    } else if (inside(VGA_ESC1_Position, x, y)) {
        hit(kInqueryBackItem);
    }
}

void Vexo_VGA_Proc_Inquery(void) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (Box_Key_Borad != 0) {
        if (Box_Key_Borad == 178) Show_Inquery_SongList(1);
        if (Box_Key_Borad == 181) Show_Inquery_SongList(2);
        Box_Key_Borad = 0;
        return;
    }
    if (g_item_range != 1) return;
    const int k = g_item_index;
    printf("[%s] __FILE__=%s,__LINE__=%d ITEM %d\n", __func__, __FILE_NAME__, __LINE__, k);
    if (k >= 0 && k <= 8) {
        Vexo_VGA_Proc_Inquery_Song(k, 0);
    } else if (k == 9 || k == 10) {
        Show_Inquery_SongList(k - 8);
    } else if (k >= 11 && k <= 46) {
        // The four button columns: delete, the singer's songs, order again, preview.
        Vexo_VGA_Proc_Inquery_Song((k - 11) % 9, 1 + (k - 11) / 9);
    } else if (k == kInqueryPlayedItem) {
        Vexo_VGA_Init_Played(0);
    } else if (k == kInqueryBackItem) {
        printf("\n===return now ===");
        if (VEXO_ESC_PROC != nullptr && g_begin_slide_flag == 0) VEXO_ESC_PROC(1);
    } else if (k == kInqueryBarItem) {
        VGA_Inquery_Current_Page = inquery_bar_page(g_cur_mousey, g_show_bar_page_all);
        Show_Inquery_SongList(0);
    }
}
