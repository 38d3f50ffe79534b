// The song list page's language tabs and the back button that every list page shares.
#include "vexo_vga/3d_ui/browse/song_list_page.h"

#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;

// The back button: -1 idle, 0 a press on the page is being followed; and whether it is drawn
// highlighted (main thread).
int back_click = -1;
bool back_lit = false;
// The dance bar's pressed button: -1 none, -2 nothing more to redraw, 0 to 9 a button or
// none found (main thread).
int wuqu_click = -1;
constexpr int WUQU_DANCES = 8, WUQU_NINTH = 8, WUQU_NONE = 9, WUQU_BAR = 10;

// A dance picture over the bar: colour from its alpha, the bar's alpha kept.
void wuqu_dance(int k) {
    const Rect& r = wuqu_rect[k];
    vga_blend(&wuqu_surface[k].surface, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, false);
}

void wuqu_redraw(int k) {
    if (wuqu_click == -1) wuqu_click = -2;  // one last redraw after a release
    const Rect& bar = wuqu_rect[WUQU_BAR];
    vga_copy(&g_tmp_tbuf.surface[0], bar.x, bar.y, &g_surface_tbuf, bar.x, bar.y, bar.w, bar.h);
    vga_blend(&wuqu_surface[WUQU_BAR].surface, 0, 0, bar.w, bar.h, &g_surface_tbuf, bar.x, bar.y, bar.w, bar.h, true);
    if (wuqu_cur_index >= 0 && wuqu_cur_index < WUQU_DANCES) wuqu_dance(wuqu_cur_index);
    if (k < WUQU_DANCES && k != wuqu_cur_index) wuqu_dance(k);
    update_disp(bar.x, bar.y, bar.w, bar.h);
    // The ninth button sits on the search panel's base picture.
    const Rect& n = wuqu_rect[WUQU_NINTH];
    const Rect& base = search.base_s;
    vga_copy(&g_tmp_tbuf.surface[0], n.x, n.y, &g_surface_tbuf, n.x, n.y, n.w, n.h);
    vga_blend(&search.base_sur.surface, n.x - base.x, n.y - base.y, n.w, n.h, &g_surface_tbuf, n.x, n.y, n.w, n.h, true);
    Surface& ninth = wuqu_surface[k == WUQU_NINTH ? 9 : 8];
    vga_blend(&ninth.surface, 0, 0, n.w, n.h, &g_surface_tbuf, n.x, n.y, n.w, n.h, true);
    update_disp(n.x, n.y, n.w, n.h);
}

// A tab tapped while the page was busy (a page turn, or the pictures of a new page still being
// composed): it opens on the first idle pass (-1 none). Main thread.
int pending_tab = -1;

// The tab under the pointer (the last one, "All", too: every tab drawn acts), or opt_total when
// none.
int tab_under_pointer() {
    for (int k = 0; k < song.opt_total; k++)
        if (valid_range(song.opt_c[k])) return k;
    return song.opt_total;
}

void draw_back(bool lit) {
    const Rect& d = singer.other_d[3];
    Surface& picture = lit ? singer.other_bufs[3] : singer.other_buf[3];
    vga_copy(&g_tmp_tbuf.surface[0], d.x, d.y, &g_surface_tbuf, d.x, d.y, d.w, d.h);
    vga_blend(&picture.surface, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, true);
    update_disp(d.x, d.y, d.w, d.h);
    back_lit = lit;
}
}  // namespace

void song_opt_reset(void) {
    song.opt_click_state = song.opt_disp_i = pending_tab = -1;
}

void song_opt_while_busy(void) {
    if (g_msflag == 0) return;
    const int i = tab_under_pointer();
    const int event = g_msflag & 0x0F;
    if (event == EV_DOWN && song.opt_click_state == -1) {
        song.opt_click_state = i;
    } else if (event == EV_UP && song.opt_click_state != -1) {
        if (i < song.opt_total && i == song.opt_click_state) pending_tab = i;
        song.opt_click_state = -1;
    }
}

void Song_opt_proc(void) {
    if (pending_tab >= 0) {
        const int tab = pending_tab;
        pending_tab = song.opt_disp_i = -1;
        vga_3th_song_opt_cmd(tab);
    }
    if (g_msflag == 0) return;
    int i = tab_under_pointer();
    const int event = g_msflag & 0x0F;
    // Only the first press of a touch is remembered: a drag across the strip only hovers.
    if (event == EV_DOWN && song.opt_click_state == -1) {
        song.opt_click_state = i;
    } else if (event == EV_UP) {
        const bool acts = i < song.opt_total && i == song.opt_click_state;
        if (i < song.opt_total && song.opt_click_state != -1) song.opt_disp_i = -1;
        if (acts) vga_3th_song_opt_cmd(i);
        song.opt_click_state = -1;
        if (!vga_3th_release_lights(acts)) i = song.opt_total;
    }
    const bool hit = i < song.opt_total;
    if (i == song.opt_disp_i || !(hit || song.opt_disp_update == 1)) return;
    DPRINTF(1, "i = %d, opt_disp_i = %d", i, song.opt_disp_i);
    song.opt_disp_i = i;
    song.opt_disp_update = hit ? 1 : 0;
    const Rect& strip = song.opt_s[song.opt_total];
    vga_copy(&g_tmp_tbuf.surface[0], strip.x, strip.y, &g_surface_tbuf, strip.x, strip.y, strip.w, strip.h);
    if (song.opt_flag >= 0) {
        vga_blend(&song.opt_bufs[song.opt_total].surface, 0, 0, strip.w, strip.h, &g_surface_tbuf, strip.x, strip.y,
                  strip.w, strip.h, true);
        // "All" keeps the look the page frame gives it unless the pointer is on it.
        const int all = song.opt_total - 1;
        for (int k = 0; k < song.opt_total; k++) {
            const Rect& r = song.opt_s[k];
            const bool lit = k == i || (k == song.opt_select && k != all);
            Surface& picture = lit ? song.opt_bufs[k] : song.opt_buf[k];
            vga_blend(&picture.surface, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, true);
        }
    }
    update_disp(strip.x, strip.y, strip.w, strip.h);
}

bool wuqu_opt_flag = true;

void Song_wuqu_opt_proc(void) {
    if (g_msflag == 0) return;
    int k = WUQU_NONE;
    for (int b = 0; b < WUQU_NONE; b++) {
        if (valid_range(wuqu_rect_c[b])) {
            k = b;
            break;
        }
    }
    const int event = g_msflag & 0x0F;
    if (event == EV_DOWN) {
        wuqu_click = k;
    } else if (event == EV_UP) {
        const bool acts = k < WUQU_NONE && k == wuqu_click;
        if (acts) {
            if (k < WUQU_DANCES) {
                wuqu_cur_index = k;
                VGA_3th_show_tip(4);
                g_VGA_Current_Dance = (char)('1' + k);
                memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
                g_current_search_type = 9;
                g_vga_navigation_flag = 2;
                VGA_Make_SongList(9, 0);
                Show_SongList_3th(0);
            } else {
                DPRINTF(1, "wuqu_opt_flag = %s", wuqu_opt_flag ? "true" : "false");
            }
        }
        wuqu_click = -1;
        if (!vga_3th_release_lights(acts)) k = WUQU_NONE;
    }
    if (wuqu_click > -2 || k < WUQU_NONE) wuqu_redraw(k);
}

void vga_3th_song_opt_cmd(int i) {
    // The selected tab again lists its songs anew only when a search left them filtered (the
    // search panel keeps its filter when it closes): the tap shows the tab's whole list.
    if (i == song.opt_select && g_VGA_Spare_Input[0] == 0) return;
    song.opt_select = i;
    if (i > 6) g_VGA_Current_Language = '0';
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    VGA_3th_show_tip(0);
    g_vga_navigation_flag = 2;
    VGA_Make_SongList_3th_Special(5, 0);
    Show_SongList_3th(0);
}

void Singer_other_proc(void) {
    const int event = g_msflag & 0x0F;
    const bool on_button = valid_range(singer.other_d[3]);
    if (event == EV_DOWN && back_click == -1) {
        back_click = 0;  // a press anywhere on the page
        return;
    }
    if (event == EV_UP && back_click == 0) {
        back_click = -1;
        if (on_button) {
            press_flag = true;
            back_lit = false;
            VEXO_ESC_PROC(1);
        }
        return;
    }
    if (on_button && !back_lit) {
        draw_back(true);
    } else if (!on_button && back_lit) {
        draw_back(false);
    }
}
