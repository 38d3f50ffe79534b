// Picking up a row of the queue page, dragging it to another place or throwing it aside, and
// following the queue edits of other threads while a row is picked up.
#include <atomic>
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/bkni.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

short VGA_SongList_P[11][4] = {
    {120, 116, 0, 160}, {120, 164, 0, 210}, {120, 213, 0, 258}, {120, 260, 0, 302},
    {120, 306, 0, 351}, {120, 352, 0, 393}, {120, 396, 0, 440}, {120, 446, 0, 486},
    {120, 490, 0, 532}, {786, 60, 854, 96}, {786, 550, 854, 588},
};
std::atomic<int> g_inquery_start_index;
int g_inquery_start_rect[2];
int g_inquery_old_rect[4];
int g_inquery_rect[2];

namespace {
constexpr int kRowW = 496, kRowH = 48, kThrow = 125, kMinW = 32;
constexpr long long kUpTurnMs = 1000, kDownTurnMs = 700;
constexpr int kNearHead = 170;  // drawn flag: the drop target is the playing song's place

// Written by the main thread and, under g_inquery_mutex, by the threads that shift the queue.
std::atomic<int> g_drag_active;
// Main thread only.
int g_drag_row, g_drawn, g_edge;
long long g_last_turn;
PlayListMark g_drag_mark;  // the song picked up, as its row showed it


NEXUS_SurfaceHandle* scratch() { return &g_slide_area[0].surface; }

// The screen behind the dragged picture back into the back buffer and onto the screen.
void put_back(void) {
    const int* r = g_inquery_old_rect;
    vga_copy(scratch(), 0, 0, &g_surface_tbuf, r[0], r[1], r[2], r[3]);
    update_mouse_disp(r[0], r[1], r[2], r[3]);
    vga_copy(&g_surface_tbuf, r[0], r[1], &g_surface_VGA, r[0], r[1], kRowW, kRowH);
}

void draw_at(int tx, int ty, int w, int sx) {
    vga_copy(&g_surface_tbuf, tx, ty, scratch(), 0, 0, w, kRowH);
    vga_copy(scratch(), sx, kRowH, &g_surface_tbuf, tx, ty, w, kRowH);
    update_mouse_disp(tx, ty, w, kRowH);
}

// A row band of the page background, from 5 px above the row's top.
void restore_row_band(int row) {
    const int x = VGA_SongList_P[row][0], y = VGA_SongList_P[row][1] - 5;
    vga_copy(&g_tmp_tbuf.surface[0], x, y, &g_surface_tbuf, x, y, kRowW, 49);
    update_mouse_disp(x, y, kRowW, 49);
}

void pick_up(void) {
    const int r = g_item_index;
    const int position = VGA_Inquery_Current_Page * 9 + r;
    {
        PlayListLock lock(0);  // the other writers hold it
        g_inquery_start_index = position;
    }
    g_drag_row = r;
    g_drag_mark = inquery_row_mark(r);
    if (r < 0 || r >= VGA_Inquery_SongCLimit || position == 0) return;
    if (!inquery_row_settled(r)) {
        DPRINTF(1, "row %d showed another song a moment before the press: nothing picked up", r);
        return;
    }
    g_drag_active = 1;
    const int x = VGA_SongList_P[r][0], y = VGA_SongList_P[r][1];
    vga_copy(&g_surface_tbuf, x, y, scratch(), 0, 0, kRowW, kRowH);
    vga_copy(&g_surface_tbuf, x, y, scratch(), 0, kRowH, kRowW, kRowH);
    g_inquery_start_rect[0] = g_inquery_rect[0] = g_inquery_old_rect[0] = g_cur_mousex;
    g_inquery_start_rect[1] = g_inquery_rect[1] = g_inquery_old_rect[1] = g_cur_mousey;
    g_drawn = 0;
    g_last_turn = vga_now_ms();
}

// Page change when the picture is held at an edge: at once on arrival, then paced.
int edge_turn(int* ty) {
    const int top = VGA_SongList_P[0][1], bottom = VGA_SongList_P[8][1];
    const long long now = vga_now_ms();
    int turn = 0;
    if (*ty < top) {
        *ty = top;
        if (g_edge != 0 || now - g_last_turn > kUpTurnMs) turn = 1;
    } else if (*ty > bottom) {
        *ty = bottom;
        if (g_edge != 0 || now - g_last_turn > kDownTurnMs) turn = 2;
    } else {
        g_edge = 1;
        g_last_turn = now;
    }
    if (turn != 0) {
        DPRINTF_TRACE(2, "queue page %s while a row is dragged", turn == 1 ? "back" : "on");
        g_edge = 0;
        g_last_turn = now;
    }
    return turn;
}

void move(void) {
    const int rx = VGA_SongList_P[g_drag_row][0], ry = VGA_SongList_P[g_drag_row][1];
    int tx = rx + g_cur_mousex - g_inquery_start_rect[0], ty = ry + g_cur_mousey - g_inquery_start_rect[1];
    int w = kRowW, sx = 0;
    if (tx < rx) {
        w = tx - rx + kRowW;
        if (w < kMinW) w = kMinW;
        tx = rx;
        sx = kRowW - w;
    } else if (tx > rx) {
        w = rx + kRowW - tx;
        if (w < kMinW) {
            w = kMinW;
            tx = rx + kRowW - kMinW;
        }
    }
    const int turn = edge_turn(&ty);
    if (g_drawn == 1) put_back();
    if (turn != 0) Show_Inquery_SongList(turn);
    draw_at(tx, ty, w, sx);
    g_drawn = 1;
    g_inquery_old_rect[0] = tx;
    g_inquery_old_rect[1] = ty;
    g_inquery_old_rect[2] = w;
    g_inquery_old_rect[3] = kRowH;
}

int drop_row(int y) {
    const int rows = VGA_Inquery_SongCLimit;
    for (int k = 0; k < rows && k < 9; k++)
        if (VGA_SongList_P[k][3] > y) return k;
    return rows > 0 ? (rows < 9 ? rows : 9) - 1 : 0;
}

// The thrown row shrinks towards the side it was thrown to over ten frames of 20 ms.
void fly_away(int row, bool right) {
    int x = VGA_SongList_P[row][0], y = VGA_SongList_P[row][1], w = kRowW, h = 44;
    int old[4] = {x, y, w, h};
    for (int frame = 1; frame <= 11; frame++) {
        if (right) x += 40;
        y += (g_cur_mousey - y) / 10;
        w -= 40;
        h -= 3;
        DPRINTF(1, "case 3: tmp_x=%d,tmp_y=%d,tmp_w=%d,tmp_h=%d \n", x, y, w, h);
        if (frame > 1) {
            vga_copy(scratch(), 0, 0, &g_surface_tbuf, old[0], old[1], old[2], old[3]);
            update_mouse_disp(old[0], old[1], old[2], old[3]);
        }
        if (frame == 11) break;
        const int rx = VGA_SongList_P[row][0], ry = VGA_SongList_P[row][1];
        vga_copy(&g_tmp_tbuf.surface[0], rx, ry, &g_surface_tbuf, rx, ry, kRowW, 44);
        vga_copy(&g_surface_tbuf, x, y, scratch(), 0, 0, w, h);
        const int sx = right ? 0 : kRowW - w, sw = right ? kRowW : w;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, scratch(), sx, kRowH, sw, kRowH, nullptr, 0, 0, 0, 0,
                         &g_surface_tbuf, x, y, w, h, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        old[0] = x, old[1] = y, old[2] = w, old[3] = h;
        update_mouse_disp(rx, ry, kRowW, 44);
        update_mouse_disp(x, y, w, h);
        BKNI_Sleep(20);
    }
}

// The song picked up, where it stands now (g_inquery_mutex held): -1 when it has left the list.
int picked_locked(void) {
    return g_drag_mark.position >= 0 ? play_list_find_locked(g_drag_mark) : g_inquery_start_index.load();
}

// The place a drop on row k takes (g_inquery_mutex held): the place of the song the row shows,
// where that song stands now; the row's place when it shows none or its song has left.
int drop_place_locked(int k) {
    const PlayListMark at = inquery_row_mark(k);
    const int now = at.index >= 0 ? play_list_find_locked(at) : -1;
    return now >= 0 ? now : VGA_Inquery_Current_Page * 9 + k;
}

// The positions are found and the queue edited under one hold of the lock, so a song that ends
// meanwhile cannot make the edit land on another entry.
void drop(void) {
    if (g_drawn != 0) put_back();
    const int k = drop_row(g_cur_mousey);
    const int d = VGA_Inquery_Current_Page * 9 + k;
    const bool right = g_cur_mousex > g_inquery_start_rect[0];
    if (std::abs(g_cur_mousex - g_inquery_start_rect[0]) < kThrow) {
        DPRINTF(1, "now insert the song");
        bool moved = false;
        int s_moved = 0, to = 0;
        const uint32_t running = stop_key_item();  // before the move
        {
            PlayListLock lock(__LINE__);
            s_moved = picked_locked();
            to = drop_place_locked(k);
            if (to == 0) {  // the playing song's place: the song plays next, at once
                to = 1;
                g_drawn = kNearHead;
            }
            if (g_drag_active != 0 && s_moved > 0 && to != s_moved && inquery_row_settled(k)) moved = inquery_move_locked(s_moved, to);
        }
        if (!moved) return;
        DPRINTF(1, "insert_pos=%d\n", to % 9);
        restore_row_band(k);
        DPRINTF(1, "***insert_pos = %d ***\n", to);
        inquery_after_edit(5, s_moved);
        DPRINTF(1, "now insert the song");
        if (g_drawn == kNearHead) {
            g_drawn = 0;
            SendIR_Stop(running);
        }
        return;
    }
    DPRINTF(1, "now del the song");
    const int start = g_inquery_start_index;
    if (g_drag_active == 0) return;
    if (d / 9 == start / 9) fly_away(start % 9, right);
    restore_row_band(start % 9);
    bool deleted = false;
    int from = 0;
    {
        PlayListLock lock(__LINE__);
        from = picked_locked();
        if (g_drag_active != 0 && from > 0) deleted = inquery_delete_locked(from);
    }
    if (deleted) inquery_after_edit(6, from);
}
}  // namespace

void Inquery_Slid(int xmode, int index) {
    if (xmode == 1) {
        pick_up();
        return;
    }
    if (g_drag_active == 0) return;
    switch (xmode) {
    case 2: move(); break;
    case 3: drop(); break;
    case 4:  // the playing song ended: one place towards the head
        if (--g_inquery_start_index <= 0) g_drag_active = 0;
        break;
    case 5: ++g_inquery_start_index; break;
    case 6:
        if (index == g_inquery_start_index) {
            g_drag_active = 0;
        } else if (index < g_inquery_start_index && --g_inquery_start_index <= 0) {
            g_drag_active = 0;
        }
        break;
    case 10: g_drag_active = 0; break;
    default: break;
    }
}

int inquery_drag_active(void) { return g_drag_active; }
