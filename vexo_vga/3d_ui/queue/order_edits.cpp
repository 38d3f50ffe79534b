// The guest's edits of the play list on the ordered-songs panel (play next, delete, random
// order), the end of random order after other edits, the count badge of the common bar's
// ordered-songs button and the panel's redraw after a play-list change. Main thread.
#include <cstdio>
#include <utility>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/bkni.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/queue/order_parts.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

int order_flag;              // main thread
int g_needed_write_ordered;  // main thread

namespace {
constexpr int kBadgeX = 78, kBadge = 24;
// Random order ended by an edit the main loop did not draw: its button follows with the badge.
// Main thread only.
bool g_random_button_stale = false;

// The process's first thread runs the main loop.
bool on_main_thread() { return gettid() == getpid(); }

bool ordered_view_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Order_Proc && order_song.state == 0; }

// The random button back to its off look.
void random_button_off() {
    if (!ordered_view_open()) return;
    const Rect& r = order_song.icon_d[4];
    const Rect& p = order_song.icon_d[0];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &order_song.buf[0].surface, r.x - p.x, r.y - p.y, r.w, r.h,
                     &g_surface_tbuf, r.x, r.y, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    order_show(r);
}

void refresh_tv_list() {
    if (TVMenu != 7) return;
    InqueryPoint = -1;
    InqueryPointI = -1;
    TVShow_InqueryList(0);
}

// What every row edit does once the ring is changed and its lock let go.
void after_row_edit() {
    Vexo_VGA_Update_Inquery();
    VGA_3th_Reset_PlayList_BackupData();
    UpdateNextSongContent();
    Start_Marquee();
    InqueryPoint = -1;
    VGA_3th_Update_PlayList();
    refresh_tv_list();
}

// Ring index of queue position p.
int slot_of(int position) {
    const int limit = SONG_LIMIT;
    const int slot = g_cur_point + position;
    return slot >= limit ? slot - limit : slot;
}

int badge_y() { return g_SetupData.Language == '2' ? 8 : 14; }

// The count rendered into the text surface; its rendered width (12 pixels a digit).
// The count the ordered-songs badge shows; -1 before it is first drawn (main thread).
int g_badge_count = -1;

int render_count(int count) {
    char text[8];
    snprintf(text, sizeof text, "%d", count % 1000);
    return str_to_buf(24, text, 0xFFFFFFFF, 0xFF000060, '1');
}

void count_into(Surface& picture, int y, int width) {
    NEXUS_SurfaceHandle* text = vga_3th_song_text_surface();
    if (width <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, text, 0, 0, width, kBadge, &picture.surface, kBadgeX, y, kBadge, kBadge,
                     &picture.surface, kBadgeX, y, kBadge, kBadge, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// The bar's place of button 13 from the saved page, then the normal picture over it.
void badge_onto_page() {
    const Rect& s = comm.pos_s[13];
    const Rect& d = comm.pos_d[13];
    vga_copy(&g_tmp_tbuf.surface[0], s.x, s.y, &g_surface_tbuf, s.x, s.y, s.w, s.h);
    vga_blend(&comm.icon_d[13].surface, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, true);
}

void show_badge() {
    const Rect& d = comm.pos_d[13];
    if (g_pip_status != 2) update_disp(d.x, d.y, d.w, d.h);
}
}  // namespace

int order_row_position(int index) {
    const ORDER_SONG_S& o = order_song;
    if (index < 0 || index >= 8) return -1;
    if (!o.one_page) return o.current_page * 8 + index;
    if (index == 3) return -1;
    return index < 3 ? index : OrderSongCount - 8 + index;
}

namespace {
// Main thread: the rows as last drawn, and the drawing under way.
PlayListRows g_rows;
PlayListMark g_drawing[8];
}  // namespace

void order_rows_cleared(void) {
    for (PlayListMark& m : g_drawing) m = PlayListMark{0, -1, {}};
}

void order_row_marked_locked(int row, int slot, int position) {
    if (row >= 0 && row < 8) g_drawing[row] = PlayListMark{position, slot, g_Play_List[slot]};
}

void order_rows_drawn(void) {
    for (int r = 0; r < 8; r++) g_rows.drawn(r, g_drawing[r]);
}

PlayListMark order_row_mark(int row) { return row >= 0 && row < 8 ? g_rows.mark[row] : PlayListMark{}; }

bool order_row_settled(int row) {
    if (row >= 0 && row < 8 && g_rows.settled(row)) return true;
    DPRINTF(1, "ordered view row %d showed another song a moment before the press", row);
    return false;
}

int order_row_now_locked(int row) {
    const PlayListMark m = order_row_mark(row);
    return m.position < 0 || !ordered_view_open() ? order_row_position(row) : play_list_find_locked(m);
}

namespace {
// The summary's expand row: both row buttons only open the full list.
bool expand_row(int index) {
    if (!order_song.one_page || index != 3) return false;
    VGA_3th_Order_OnePage();
    return true;
}

// Ring index of the song row index showed when its queue position now is at least first, else
// -1. The caller holds g_inquery_mutex.
int row_slot_locked(int index, int first) {
    const int position = order_row_now_locked(index);
    return position >= first && position < OrderSongCount ? slot_of(position) : -1;
}
}  // namespace

void VGA_3th_Order_priority(int index) {
    if (expand_row(index) || !order_row_settled(index)) return;
    {
        PlayListLock lock(__LINE__);
        const int slot = row_slot_locked(index, 2);
        if (slot < 0) return;
        const SONGDATA rec = g_Play_List[slot];
        play_list_remove_locked(slot);
        play_list_insert_locked(&rec);
    }
    after_row_edit();
}

void VGA_3th_Order_delsong(int index) {
    if (expand_row(index) || !order_row_settled(index)) return;
    {
        PlayListLock lock(__LINE__);
        const int slot = row_slot_locked(index, 1);
        if (slot < 0) return;
        InqueryPoint = slot;
    }
    TV_ProcInqueryDel(0);
    after_row_edit();
}

void VGA_3th_Order_Random(void) {
    switch (play_list_random_switch()) {
    case RandomSwitch::kUnchanged: return;
    case RandomSwitch::kEnded:
        VGA_3th_Update_SongCount();
        random_button_off();
        return;
    case RandomSwitch::kOn: Draw_Order_Icon(1, 0); break;
    case RandomSwitch::kOff:
        VGA_3th_Update_SongCount();
        random_button_off();
        break;
    }
    UpdateNextSongContent();
    Start_Marquee();
    VGA_3th_Update_PlayList();
    refresh_tv_list();
    g_needed_write_ordered = 1;
}

// The public play of the next-song thread orders songs too, and a remote client's order may come
// while work holds the main loop: only the main loop draws (it redraws the badge on the queue
// notice every edit gives, and the random button with it).
void VGA_3th_Reset_PlayList_BackupData(void) {
    const bool draws = on_main_thread() && !vexo_main_held();
    if (draws) VGA_3th_Update_SongCount();
    if (play_list_random_end()) {
        if (draws)
            random_button_off();
        else if (on_main_thread())
            g_random_button_stale = true;
    }
}

void VGA_3th_Add_PlayList_BackupData(int index) {
    if (on_main_thread() && !vexo_main_held()) {
        order_flag = 1;
        VGA_3th_Update_SongCount();
    }
    play_list_random_record(index);
}

void VGA_3th_Update_PlayList(void) {
    ORDER_SONG_S& o = order_song;
    if (o.state != 0) {
        DPRINTF(1, "order_song.state = %d", o.state);
        return;
    }
    o.py_input[0] = 0;
    VGA_Make_SongList_3th();
    if (o.current_page >= o.total_page) o.current_page = o.total_page > 0 ? o.total_page - 1 : 0;
    Show_OrderSong_list_3th(0);
}

void VGA_3th_Update_SongCount(void) {
    if (std::exchange(g_random_button_stale, false)) random_button_off();
    Surface& normal = comm.icon_d[13];
    Surface& selected = comm.icon_s[13];
    if (normal.surface == nullptr || selected.surface == nullptr || vga_3th_song_text_surface() == nullptr) return;
    const int y = badge_y();
    // Clean the box (and the column above it, which the drop-in passes through).
    if (comm.mouse_on_icon == 13)
        vga_copy(&normal.surface, kBadgeX, 0, &selected.surface, kBadgeX, 0, kBadge, y + kBadge);
    else
        vga_copy(&selected.surface, kBadgeX, 0, &normal.surface, kBadgeX, 0, kBadge, y + kBadge);
    g_badge_count = play_list_ordered_count();  // a public-play song that plays was no order
    const int width = render_count(g_badge_count);
    if (comm.state[13] != 0) {
        count_into(selected, y, width);
    } else if (order_flag != 0) {
        for (int step = 0; step <= y; step++) {
            vga_copy(&selected.surface, kBadgeX, 0, &normal.surface, kBadgeX, 0, kBadge, y + kBadge);
            count_into(normal, step, width);
            badge_onto_page();
            BKNI_Sleep(5);
            show_badge();
        }
        order_flag = 0;
    } else {
        count_into(normal, y, width);
        badge_onto_page();
    }
    show_badge();
}

void vga_3th_badges_follow(void) {
    if (g_pip_status == 2) return;  // the bar is under the video
    if (cloud_badge_redraw_request.exchange(0) != 0) VGA_3th_Update_Cloud_Downlist_Count(0);
    if (g_badge_count >= 0 && g_badge_count != play_list_ordered_count()) VGA_3th_Update_SongCount();
}
