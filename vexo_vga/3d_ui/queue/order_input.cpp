// Touch on the ordered-songs panel: the buttons and rows of each view with their highlights, and
// the drag of a row that deletes it (sideways) or moves it (up or down). Main thread.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/queue/order_parts.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Values of the low four bits of g_msflag. A press acts while press_flag is clear and sets it, so
// further press reports from the held finger run nothing again; the release clears it.
constexpr int EV_PRESS = 9, EV_RELEASE = 8;
// Items drawn highlighted, by item number, per view (main thread).
char icon_flag[2][32];

int event() { return g_msflag & 0x0F; }

// ---- items of the ordered and played view ----
struct Item {
    Rect r;
    // find_item passes over an item that is not enabled, so it takes no press and no highlight.
    bool enabled;
    bool lit;  // has a highlighted look
};

// Numbers the touch items from the row count n: 1 to 6 are the icons, 7 to 6 + n the first button
// column, 7 + n to 6 + 2n the second, 7 + 2n the close button. With n = 8 the columns are 7-14 and
// 15-22 and close is 23. draw_item and the key handlers decode the same numbers, so a change here
// must be made there too.
Item item_of(int view, int i) {
    const ORDER_SONG_S& o = order_song;
    const int n = o.cur_limit;
    const bool first_page = o.current_page == 0;
    if (i >= 1 && i <= 6) {
        // Item 1 leads to this very view, so it is off here; the page buttons 5 and 6 are off in
        // the summary, which has one page.
        if (view == 0) return {o.icon_d[i], i != 1 && !(o.one_page && i >= 5), i >= 3};
        return {o.icon_d[i], i == 1 || i >= 5, i >= 5};
    }
    if (i == 7 + 2 * n) return {o.icon_d[9], true, true};
    // A number outside the layout gives a disabled item, which lets highlight ask about numbers
    // past item_count().
    if (i < 7 || i > 6 + 2 * n) return {{}, false, false};
    const bool second = i >= 7 + n;
    const int k = second ? i - 7 - n : i - 7;
    const Rect& d = o.list_d[k];
    if (view == 1) return second ? Item{{1090, d.y, 120, d.h}, true, false} : Item{{d.x, d.y, d.w - 30, d.h}, true, false};
    // The summary's fourth row is one wide button. Both columns return the same rectangle, and
    // find_item meets the lower number first, so a press arrives as item 10, first column, row 3.
    if (o.one_page && k == 3) return {o.icon_d[10], true, false};
    const Rect& b = second ? o.icon_d[8] : o.icon_d[7];
    // On the first page row 0 is the playing song and gets neither button; row 1 is already next,
    // so it has no play-next button but can be deleted.
    const bool has_button = second ? !(first_page && k == 0) : !(first_page && k <= 1);
    return {{b.x, d.y, b.w, b.h}, has_button, has_button};
}

int item_count() { return 7 + 2 * order_song.cur_limit; }

// Returns the lowest enabled item under the pointer, or 0 for none; where rectangles overlap, the
// lower number wins.
int find_item(int view) {
    for (int i = 1; i <= item_count(); i++) {
        const Item it = item_of(view, i);
        if (it.enabled && valid_range(it.r)) return i;
    }
    return 0;
}

void draw_item(int view, int i, bool lit) {
    ORDER_SONG_S& o = order_song;
    const int n = o.cur_limit;
    if (i == 7 + 2 * n) {
        if (lit)
            order_picture(o.buf[4], o.icon_d[9]);
        else
            order_restore(o.icon_d[9], view);
        order_show(o.icon_d[9]);
        return;
    }
    if (i >= 3 && i <= 6) {
        // A switched-on summary or random icon has its own look in both states; restoring the
        // background, as for the other icons, would make it look switched off.
        const bool on = (i == 3 && o.one_page) || (i == 4 && o.random);
        if (on) {
            Draw_Order_Icon((char)(i - 3), lit ? 1 : 0);
            return;
        }
        if (lit)
            order_picture(o.buf_icon[i - 3], o.icon_d[i]);
        else
            order_restore(o.icon_d[i], view);
        order_show(o.icon_d[i]);
        return;
    }
    const bool second = i >= 7 + n;
    const int k = second ? i - 7 - n : i - 7;
    const Rect& b = second ? o.icon_d[8] : o.icon_d[7];
    // The lit button sits at the list_c height of its row and the plain one at the list_d height.
    // Both places are restored and shown, so that no part of the previous look stays behind.
    const Rect at = {b.x, (lit ? o.list_c[k].y : o.list_d[k].y), b.w, b.h};
    const Rect plain = {b.x, o.list_d[k].y, b.w, b.h};
    order_restore(plain, view);
    order_restore(at, view);
    order_picture(o.buf_icon[(lit ? 6 : 4) + (second ? 1 : 0)], at);
    order_show(plain);
    order_show(at);
}

// Brings the view's lights to the one wanted and redraws just the items whose state changes; hit 0
// puts all of them out.
void highlight(int view, int hit) {
    for (int i = 1; i < 32; i++) {
        const bool want = i == hit && item_of(view, i).lit && item_of(view, i).enabled;
        if ((icon_flag[view][i] != 0) == want) continue;
        // Flags past the present item count are cleared without drawing, since a shorter list no
        // longer has that item.
        if (i <= item_count() && item_of(view, i).lit) draw_item(view, i, want);
        icon_flag[view][i] = want ? 1 : 0;
    }
}

// The item a release report lights: none when it ends a press, whose action has run (nothing
// after a finger's release would take the light off), nor under a lifted finger; the item
// under a hovering mouse.
int hover_after_release(int view) {
    // The flag is read before it is cleared, because its old value tells whether this release ends
    // a press.
    const bool ends_press = press_flag;
    press_flag = false;
    return ends_press || !vga_3th_pointer_hovers() ? 0 : find_item(view);
}

// The played view's row flashes, then its song is ordered again.
void order_again(int k) {
    const Rect& d = order_song.list_d[k];
    // The row's 24 lines are stretched to 32 straight onto g_surface_VGA. g_surface_tbuf is only
    // read, so it still holds the plain row for order_show after the pause.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, d.x, d.y + 11, d.w, 24, &g_surface_VGA, d.x, d.y + 7, d.w,
                     32, &g_surface_VGA, d.x, d.y + 7, d.w, 32, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCopyDest);
    BKNI_Sleep(200);
    order_show(d);
    // A page holds eight rows: row 3 of page 2 is entry 2 * 8 + 3 = 19.
    Vexo_VGA_Select_Song_3th(order_song.current_page * 8 + k, 0);
}

void singer_songs(int k) {
    press_flag = false;
    const int at = order_song.current_page * 8 + k;
    const SONGDATA& s = PlayedList[vga_3th_played_list[at] % PLAYED_LIST_MAX];
    memcpy(g_VGA_NSinger, s.Singer, 10);
    g_VGA_NSinger[10] = 0;
    // The panel is open, so this call closes it and gives the page below back before the singer's
    // list opens.
    VGA_3th_Iint_order(0);
    VGA_3th_Init_Singer_Song_List(0);
}
}  // namespace

void VGA_3th_Order_Proc_Key(void) {
    ORDER_SONG_S& o = order_song;
    const int ev = event();
    int hit = 0;
    if (ev == EV_PRESS && !press_flag) {
        hit = find_item(0);
        // A press on no item leaves press_flag clear, so the same report can still start a drag in
        // VGA_3th_Order_Proc_slide or, outside the panel, close it in VGA_3th_Order_Proc.
        if (hit != 0) {
            press_flag = true;
            DPRINTF(1, "ordered view item %d", hit);
            const int n = o.cur_limit;
            // The cases that return have redrawn, switched or closed the view, so they skip the
            // highlight at the end; play next and delete go on to it.
            switch (hit) {
            case 2: VGA_3th_Order_Played(); return;
            case 3: VGA_3th_Order_OnePage(); return;
            case 4: VGA_3th_Order_Random(); return;
            case 5: VGA_3th_Order_PageUP(); return;
            case 6: VGA_3th_Order_PageDN(); return;
            default:
                if (hit == 7 + 2 * n) {
                    VGA_3th_Iint_order(0);
                    return;
                }
                // With n = 8, item 9 plays row 2 next and item 17 deletes row 2 (17 - 7 - 8).
                if (hit < 7 + n) {
                    VGA_3th_Order_priority(hit - 7);
                } else {
                    VGA_3th_Order_delsong(hit - 7 - n);
                }
            }
        }
    } else if (ev == EV_RELEASE) {
        hit = hover_after_release(0);
    } else {
        return;
    }
    highlight(0, hit);
}

void VGA_3th_Order_played_Key(void) {
    const ORDER_SONG_S& o = order_song;
    const int ev = event();
    int hit = 0;
    if (ev == EV_PRESS && !press_flag) {
        hit = find_item(1);
        // press_flag stays clear here, which lets VGA_3th_Order_Proc close the panel when the
        // press was outside it.
        if (hit == 0) {
            highlight(1, 0);
            return;
        }
        // Set before the action, because singer_songs clears it again for the page it opens.
        press_flag = true;
        const int n = o.cur_limit;
        if (hit == 1)
            VGA_3th_Order_fun1();
        else if (hit == 5)
            VGA_3th_Order_PageUP();
        else if (hit == 6)
            VGA_3th_Order_PageDN();
        else if (hit == 7 + 2 * n)
            VGA_3th_Iint_order(0);
        else if (hit < 7 + n)
            order_again(hit - 7);
        else
            singer_songs(hit - 7 - n);
        return;
    }
    if (ev != EV_RELEASE) return;
    highlight(1, hover_after_release(1));
}

void VGA_3th_Order_MTV_Key(void) {
    const int ev = event();
    if (ev == EV_PRESS && !press_flag) {
        // The video window as VGA_3th_Order_MTV last placed it.
        const Rect video = {VGA_Pip_Position[3][0], VGA_Pip_Position[3][1], VGA_Pip_Position[3][2],
                            VGA_Pip_Position[3][3]};
        // VGA_3th_Order_Proc also comes here for a press on the common bar, with the pointer moved
        // into this icon for the length of the call.
        if (valid_range(order_song.icon_d[1])) {
            press_flag = true;
            VGA_3th_Order_fun1();
            return;
        }
        if (valid_range(video)) {
            press_flag = true;
            Vexo_Set_Pip_Position(0, 0, 1280, 720, 1);
            g_pip_status = 2;
            return;
        }
    } else if (ev == EV_RELEASE) {
        press_flag = false;
    }
    if (g_mtv_pip_flag != 1 || (ev != EV_PRESS && ev != EV_RELEASE)) return;
    // Two touch halves, 40 lines high, starting 70 above the window's bottom edge: a window at y
    // 400 with height 200 has them from 530 to 570.
    const int half = g_second_pip_w / 2, y = g_second_pip_y + g_second_pip_h - 70;
    const Rect left = {g_second_pip_x, y, half, 40}, right = {g_second_pip_x + half, y, half, 40};
    if (ev != EV_PRESS || press_flag) return;
    if (valid_range(left)) {
        press_flag = true;
        vga_3th_play_BG_video();
    } else if (valid_range(right)) {
        press_flag = true;
        // Cleared before the call, as list_view does; the left half makes the same call with the
        // flag still 1.
        g_mtv_pip_flag = 0;
        vga_3th_play_BG_video();
    }
}

// ---- the drag of a row ----
namespace {
struct Drag {
    // press_index is the queue position under the finger at touch-down. press_timecnt counts press
    // reports on rows: the first picks the song, the second starts the drag, and x_press is taken
    // at that second one.
    int press_index, press_timecnt, x_press, y_press;
    Rect rect;  // the label on screen; w 0 = none
    // Label width in pixels, reckoned at 16 per byte of text and at most 320.
    int len_str;
    // Time of the last page flip during a drag; it spaces the flips.
    uint64_t time_bak;
    PlayListMark song;  // the song picked up, as its row showed it
    bool refused;       // its row had just changed: the drag moves nothing
} drag;

bool in_list(int x, int y) {
    const ORDER_SONG_S& o = order_song;
    return x > o.list_c[0].x && x < o.list_c[0].x + o.list_c[0].w && y > o.list_c[0].y &&
           y < o.list_c[7].y + o.list_c[7].h;
}

// Puts back the background that place_label saved in the right half of g_songname_surface. Width 0
// marks it done, so a second call does nothing.
void remove_label() {
    Rect& r = drag.rect;
    if (r.w <= 0) return;
    vga_copy(&g_songname_surface.surface, 320, 0, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    order_show(r);
    r.w = 0;
}

// Prepares the label once per drag: the text goes to the left 320 columns of g_songname_surface,
// the right 320 stay free for the background under it.
void start_label() {
    const ORDER_SONG_S& o = order_song;
    vga_fill(g_songname_surface.surface, 0, 0, 640, 32, 0, NEXUS_FillOp_eCopy);
    SONGDATA s{};
    {
        // The row is copied under the lock and drawn after it is released; a position past the
        // list's end leaves s empty.
        PlayListLock lock(__LINE__);
        if (drag.press_index >= 0 && drag.press_index < o.total_song_cnt)
            s = g_Play_List[vga_3th_played_list[drag.press_index] % PLAY_LIST_ROWS];
    }
    char text[40];
    snprintf(text, sizeof text, "%d.%.20s", drag.press_index + 1, s.SongName);
    const int w = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, s.Language);
    drag.len_str = 16 * (int)strlen(text);
    // Text wider than 320 is squeezed into the left half, so it cannot run into the saved
    // background.
    const int shown = w > 320 ? 320 : w;
    if (drag.len_str > 320) drag.len_str = 320;
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (canvas != nullptr && w > 0)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, canvas, 0, 0, w, 32, nullptr, 0, 0, 0, 0, &g_songname_surface.surface,
                         0, 0, shown, 32, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

void place_label() {
    const ORDER_SONG_S& o = order_song;
    // The old background must go back first: the save area holds one label, and the copy below
    // overwrites it.
    remove_label();
    const int d = g_cur_mousex - drag.x_press;
    Rect r;
    int from = 0;
    // Dragged left, the label stays at the list's edge and loses its start: length 160 and d = -40
    // show 120 pixels from column 40 on. Dragged right, it moves along and is cut at the list's
    // right edge.
    if (d < 0) {
        from = -d;
        r = {o.list_c[0].x, g_cur_mousey, drag.len_str + d, 32};
        if (r.w > o.list_c[0].w) r.w = o.list_c[0].w;
    } else {
        r = {o.list_c[0].x + d, g_cur_mousey, o.list_c[0].w - d, 32};
        if (r.w > drag.len_str) r.w = drag.len_str;
    }
    // No label is drawn when nothing of it is left, when it would not fit the save area, or when
    // it would pass the bottom of the screen; drag.rect then stays empty.
    if (r.w <= 0 || r.w > 320 || r.y + 32 > 720) return;
    vga_copy(&g_surface_tbuf, r.x, r.y, &g_songname_surface.surface, 320, 0, r.w, r.h);
    vga_blend(&g_songname_surface.surface, from, 0, r.w, 32, &g_surface_tbuf, r.x, r.y, r.w, r.h, false);
    order_show(r);
    drag.rect = r;
}

// The song picked up, where it stands now (g_inquery_mutex held); -1 when it has left the list.
int picked_locked() { return drag.song.position < 0 ? drag.press_index : play_list_find_locked(drag.song); }

// The song picked up is deleted or moved to the place of the song row t shows (row 0 counts as
// row 1: the playing song keeps its place), both found where they stand now under one hold of
// the lock: the rows may have moved up under the finger meanwhile.
bool drop_edit_locked(bool remove, int t, int* from) {
    *from = picked_locked();
    if (remove) return inquery_delete_locked(*from);
    if (!order_row_settled(t == 0 ? 1 : t)) return false;
    int to = order_row_now_locked(t == 0 ? 1 : t);
    // With no known place for the target's song, the row's own place on the page counts: page 1,
    // row 2 is position 10.
    if (to < 0) to = order_song.current_page * 8 + (t == 0 ? 1 : t);
    return *from != to && inquery_move_locked(*from, to);
}

void drop() {
    ORDER_SONG_S& o = order_song;
    drag.press_timecnt = 0;
    order_slide_flag = false;
    if (drag.refused) return;  // picked up on a row that had just changed: nothing moves
    int from = -1;
    bool done = false;
    // Moving more than a quarter of the row's width to either side deletes: over 100 pixels for a
    // row 400 wide. Anything less is a move by height.
    if (abs(g_cur_mousex - drag.x_press) > o.list_c[0].w / 4) {
        {
            PlayListLock lock(__LINE__);
            done = drop_edit_locked(true, 0, &from);
        }
        if (done) inquery_after_edit(6, from);
        // Runs even when the delete did not happen, so the rows show the list as it stands now.
        VGA_3th_Reset_PlayList_BackupData();
        VGA_Make_SongList_3th();
        // Deleting the last row of the last page can leave the page number past the end; it steps
        // back to the last page, or to 0 for an empty list.
        if (o.current_page >= o.total_page) o.current_page = o.total_page > 0 ? o.total_page - 1 : 0;
        Show_OrderSong_list_3th(0);
        return;
    }
    // Just the rows' lower edges are compared, so a finger above the list counts as row 0 and one
    // below it as the last row.
    int t = o.cur_limit - 1;
    for (int r = 0; r < o.cur_limit; r++) {
        if (o.list_c[r].y + o.list_c[r].h > g_cur_mousey) {
            t = r;
            break;
        }
    }
    {
        PlayListLock lock(__LINE__);
        done = drop_edit_locked(false, t, &from);
    }
    if (!done) return;
    inquery_after_edit(5, from);
    VGA_3th_Reset_PlayList_BackupData();
    VGA_Make_SongList_3th();
    Show_OrderSong_list_3th(0);
}

void flip_while_dragging() {
    const ORDER_SONG_S& o = order_song;
    if (!(g_cur_mousex > o.list_c[0].x && g_cur_mousex < o.list_c[0].x + o.list_c[0].w)) return;
    const uint64_t now = plat_clock_ms();
    // At most one flip in 1.5 seconds, however long the finger rests beyond the list.
    if (now - drag.time_bak <= 1500) return;
    if (g_cur_mousey < o.list_c[0].y - 20 && o.current_page > 0) {
        drag.time_bak = now;
        drag.rect.w = 0;
        Show_OrderSong_list_3th(1);
    } else if (g_cur_mousey > o.list_c[7].y + o.list_c[7].h + 5) {
        drag.time_bak = now;
        remove_label();
        Show_OrderSong_list_3th(2);
    }
}
}  // namespace

void VGA_3th_Order_Proc_slide(void) {
    ORDER_SONG_S& o = order_song;
    if (o.one_page) return;
    // A drag left open with no report and press_flag already clear is ended as a release;
    // otherwise order_slide_flag would keep VGA_3th_Order_Proc from serving the buttons.
    if (g_msflag == 0 && order_slide_flag && !press_flag) g_msflag = EV_RELEASE;
    const int ev = event();
    if (ev == EV_PRESS && !order_slide_flag) {
        int k = -1;
        for (int r = 0; r < o.cur_limit; r++)
            if (pointer_in(o.list_c[r])) {
                k = r;
                break;
            }
        if (k >= 0) {
            drag.press_timecnt++;
            press_flag = true;
            if (drag.press_timecnt == 1) {  // the row the finger went down on, as it was drawn
                drag.press_index = o.current_page * 8 + k;
                // The mark follows the song itself, so the drop finds it even if the queue has
                // moved up during the drag.
                drag.song = order_row_mark(k);
                drag.refused = !order_row_settled(k);
            }
        } else {
            drag.press_timecnt = 0;
        }
    } else if (ev == EV_RELEASE) {
        // The label goes before drop redraws the list; taken off later, it would put old
        // background over the new rows.
        remove_label();
        if (order_slide_flag) drop();
        drag.press_timecnt = 0;
        return;
    }
    // A single press report is a tap and moves nothing; the drag needs a second one.
    if (ev == EV_PRESS && drag.press_timecnt > 1) {
        if (!order_slide_flag) {
            order_slide_flag = true;
            drag.x_press = g_cur_mousex;
            drag.y_press = g_cur_mousey;
            start_label();
        }
        if (in_list(g_cur_mousex, g_cur_mousey)) {
            place_label();
            Flush_uart_data();
        }
    }
    // Called outside the in_list test, because the zones that flip the page lie above and below
    // the list.
    if (order_slide_flag) flip_while_dragging();
}
