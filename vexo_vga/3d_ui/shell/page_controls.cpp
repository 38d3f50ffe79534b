// Controls the main page shares with the list pages: the page refresh and arc buttons, the page
// bar of the song and singer lists, and the mode icons of the special page. Main thread only.
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
// One past the last arc index: no j in 0..7 equals it, so with this value every lit arc goes dark.
constexpr int NO_ARC = 8;
// Bar icons under each arc button (-1 ends a row).
constexpr int ARC_ICONS[8][3] = {{0, 1, -1}, {1, 2, 3}, {3, 4, 5}, {5, 6, -1},
                                 {7, 8, -1}, {8, 9, 10}, {10, 11, 12}, {12, 13, -1}};

int cur_page = -1;  // last page shown while the bar is dragged
int press_id;       // 0 none, 1 previous-page, 2 next-page button pressed

// A picture that was not loaded is skipped, and the back buffer keeps what it had at r.
void blend_at(NEXUS_SurfaceHandle* pic, int sx, int sy, NEXUS_SurfaceHandle* under, const Rect& r) {
    if (pic == nullptr || *pic == nullptr) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, sx, sy, r.w, r.h, under, r.x, r.y, r.w, r.h, &g_surface_tbuf, r.x,
                     r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// ---- arc buttons ----
void set_arc(int j, bool lit) {
    // A lit arc is its own picture over the back buffer. Going dark starts from the saved screen
    // instead, which wipes the lit picture, and takes the shared picture arc[8] from column d.x,
    // so that picture is laid out in screen columns.
    comm.arc_state[j] = lit;
    const Rect& d = comm.arc_d[j];
    if (lit)
        blend_at(&comm.arc[j].surface, 0, 0, &g_surface_tbuf, d);
    else
        blend_at(&comm.arc[8].surface, d.x, 0, &g_tmp_tbuf.surface[0], d);
    // The box starts without size at the far corner of the 1280x720 screen; the arc and its icons
    // then decide the area published once at the end.
    int x = 1280, y = 720, w = 0, h = 0;
    update_windows(&x, &y, &w, &h, d.x, d.y, d.w, d.h);
    // The arc was drawn over the icons in its area, so they go on again on top. Neighbours share
    // icons: number 3 is redrawn for arc 1 and for arc 2.
    for (int f : ARC_ICONS[j]) {
        if (f < 0) break;
        const Rect& p = comm.pos_d[f];
        blend_at(&comm.icon_d[f].surface, 0, 0, &g_surface_tbuf, p);
        update_windows(&x, &y, &w, &h, p.x, p.y, p.w, p.h);
    }
    update_disp(x, y, w, h);
}

// ---- page bar ----
int& shown_page(int mode) { return mode == 1 ? VGA_Current_Page : VGA_SingerCurrent_Page; }
int page_count(int mode) { return mode == 1 ? VGA_SongTPage : VGA_SingerTPage; }
void show_list(int mode, int xmode) {
    if (mode == 1)
        Show_SongList_3th(xmode);
    else
        Show_SingerList_3th(xmode);
}
// Returns the lowest matching index, or -1. The limit of 5 holds even when the caller passes a
// larger h_bar.total.
int control_under_pointer(int first, int last) {
    for (int i = first; i <= last && i < 5; i++)
        if (pointer_in(h_bar.bar_c[i])) return i;
    return -1;
}

void draw_control(int j, bool lit) {
    h_bar.icon_state[j] = lit;
    const Rect& r = h_bar.bar_s[j];
    // The bar and the picture at bar_s[3] overlap and are drawn as a pair: the strip is cleared
    // from the saved screen, then comes the bar, then picture 3 on top.
    if (j == 0) {
        const Rect& t = h_bar.bar_s[3];
        vga_copy(&g_tmp_tbuf.surface[0], r.x, t.y, &g_surface_tbuf, r.x, t.y, r.w, t.h);
    }
    // Control 0 looks the same lit or not; only the other controls have a second picture.
    Surface& pic = lit && j != 0 ? h_bar.bufs[j] : h_bar.buf[j];
    blend_at(&pic.surface, 0, 0, &g_tmp_tbuf.surface[0], r);
    if (j == 0) {
        const Rect& t = h_bar.bar_s[3];
        blend_at(&h_bar.buf[3].surface, 0, 0, &g_surface_tbuf, t);
        update_disp(t.x, t.y, t.w, t.h);
    }
    update_disp(r.x, r.y, r.w, r.h);
}

// Only the page number and the bar follow the finger; the list itself is asked for in bar_release.
void show_page(int mode, int page) {
    shown_page(mode) = page;
    h_bar.drag_flag = true;
    show_page_bar(mode);
}

// A press: the control it falls on, or the bar while a drag of it goes on outside it.
int bar_press(int mode) {
    const Rect& b = h_bar.bar_c[0];
    const int x = g_cur_mousex, pages = page_count(mode);
    for (int i = 0; i < h_bar.total && i < 5; i++) {
        const bool inside = pointer_in(h_bar.bar_c[i]);
        if (inside && i == 0) {
            g_page_bar_flag = 1;
            cur_page = -1;
            // The position scales to a page: 130 pixels into a bar 400 wide with 10 pages gives
            // 1300 / 400 = page 3. A bar without width gives page 0.
            show_page(mode, b.w > 0 ? (x - b.x) * pages / b.w : 0);
            press_flag = true;
            return 0;
        }
        if (inside && (i == 1 || i == 2)) {
            // The first button pressed stays armed until the release, even if the finger slides to
            // the other one. A song list with one page arms none.
            if (press_id == 0 && (mode != 1 || pages > 1)) press_id = i;
            press_flag = true;
            return i;
        }
        // During a drag this is met at i = 0, before the buttons are tested, so a finger that
        // strays over a button goes on dragging.
        if (!inside && press_flag && g_page_bar_flag == 1) {
            int page = b.w > 0 ? (x - b.x) * pages / b.w : 0;
            // Beyond the ends the page is held at the first or last: with 10 pages, a pointer
            // right of the bar gives 9 however far it goes.
            if (pages >= 1) page = x <= b.x ? 0 : x >= b.x + b.w ? pages - 1 : page;
            if (page != cur_page) {
                cur_page = page;
                show_page(mode, page);
            }
            return 0;
        }
    }
    return -1;
}

int bar_release(int mode) {
    const int turn = control_under_pointer(1, 2);
    // The page turns only when the release falls on the button that was armed; sliding off it
    // cancels. This must come before press_id is cleared.
    if (press_id != 0 && press_id == turn && (mode != 1 || page_count(mode) > 1)) show_list(mode, press_id);
    press_id = 0;
    press_flag = false;
    if (g_page_bar_flag == 1) {
        g_page_bar_flag = 0;
        show_list(mode, 0);
    }
    return control_under_pointer(0, h_bar.total - 1);
}
}  // namespace

void page_arc_proc(int mode) {
    if (mode == 0) {
        Show_Logo();
        vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
        return;
    }
    if (g_msflag == 0) return;
    const int event = g_msflag & 0xF;
    // Reports other than press and release leave NO_ARC here, so a plain move puts out a lit arc.
    int i = NO_ARC;
    if (event == EV_DOWN || event == EV_UP) {
        for (int j = 0; j < 8 && i == NO_ARC; j++)
            if (pointer_in(comm.arc_c[j])) i = j;
        if (event == EV_UP) {
            press_flag = false;
        } else if (i != NO_ARC) {
            press_flag = true;
            DPRINTF(1, "press %d\n", i);
        }
    }
    for (int j = 0; j < 8; j++) {
        if (j == i && !comm.arc_state[j])
            set_arc(j, true);
        else if (j != i && comm.arc_state[j])
            set_arc(j, false);
    }
}

void page_scroll_proc(int mode) {
    if (g_msflag == 0) return;
    const int event = g_msflag & 0xF;
    int under;
    if (event == EV_DOWN)
        under = bar_press(mode);
    else if (event == EV_UP)
        under = bar_release(mode);
    else
        under = control_under_pointer(0, h_bar.total - 1);
    // Only a control whose state changes is redrawn. Picture 3 has no turn of its own, since
    // draw_control paints it with the bar; under = -1 puts out whatever is lit.
    for (int j = 0; j < 3 && j < h_bar.total; j++) {
        if (j == under && !h_bar.icon_state[j])
            draw_control(j, true);
        else if (j != under && h_bar.icon_state[j])
            draw_control(j, false);
    }
}

void page_scroll_reset(void) {
    cur_page = -1;
    press_id = 0;
}

void mode_select_proc(int index) {
    if (VEXO_CUR_PROC_MOUSE != VGA_3th_Tese_Proc) return;
    const bool pressed = index >= 10;
    // 12 becomes pressed icon 2; 4..9 and 14 upwards fall outside 0..3 and are refused below.
    const int j = pressed ? index - 10 : index;
    if (j < 0 || j > 3) return;
    const Rect& r = mode_select.pos_d[j];
    // The icons are blended, so the earlier form has to be wiped from the clean copy first.
    vga_copy(&g_tmp_tbuf.surface[2], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    NEXUS_SurfaceHandle* pic = pressed ? &mode_select.bufs[j].surface : &mode_select.buf[j].surface;
    blend_at(pic, 0, 0, &g_surface_tbuf, r);
    // The normal form also goes into the saved screen, so that a later restore from there shows
    // the icon; the pressed form stays out of it.
    if (!pressed && *pic != nullptr) vga_copy(pic, 0, 0, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h);
}
