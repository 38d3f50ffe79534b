// The combined search's input panel over the main page: its opening button, the three method
// icons, the pinyin keyboard, the close box and the press outside. Main thread only.
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/bkni.h"
#include "vexo_vga/3d_ui/search/search_panel.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

// Runs the search input as a layer over the main page. A press on the page's button loads the
// chosen method's pictures, backs up the escape and mouse handlers and saves the screen under the
// panel into saved screen 0. From then on VGA_3th_Super_Search_input_proc offers a touch to the
// method's own handler and then to the panel's controls. press_flag is shared by them, so a press
// that was acted on is not taken again before the release. Closing puts back the saved pixels and
// the two handlers.
const Rect super_search_icon_d[3] = {{600, 100, 88, 60}, {719, 100, 88, 60}, {836, 100, 88, 60}};
const int search_icon_index[3] = {0, 2, 3};
// The method chosen last; it outlives the panel, so the next opening starts with it.
int super_search_index;

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kMaxLetters = 10;

bool g_button_lit;          // the main page's button drawn pressed
bool g_method_lit[3];       // method icons drawn pressed
bool g_key_lit[30];         // pinyin keys drawn pressed

Rect panel() { return search.icon_d[0]; }
// The screen the panel and its icons cover.
Rect panel_region() {
    const Rect p = panel();
    return {p.x, 100, p.w, p.y + p.h - 100};
}
// Touch rectangle of key k on the screen. Keys are stored relative to entry 0, the panel, so k
// starts at 1; entry 0 would add its own origin twice.
Rect key_rect(int k) {
    const Rect& c = search.icon_c[k];
    return {c.x + search.icon_c[0].x, c.y + search.icon_c[0].y, c.w, c.h};
}
Rect key_draw_rect(int k) {
    const Rect& d = search.icon_d[k];
    return {d.x + search.icon_d[0].x, d.y + search.icon_d[0].y, d.w, d.h};
}

// Puts back the saved pixels before blending, so a pressed and a plain picture can follow each
// other without the older one showing through.
void blend_over_saved(NEXUS_SurfaceHandle* pic, const Rect& r) {
    vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    vga_blend(pic, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, false);
    update_disp(r.x, r.y, r.w, r.h);
}

// The typed text and the handwriting state of a fresh method.
void fresh_input() {
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    const Rect p = panel();
    search.select_c = Rect{p.x + 50, p.y + 50, 300, 32};  // the input line of every method
    hand_x1 = p.x + 18;
    hand_y1 = p.y + 182;
    hand_x2 = p.x + 348;
    hand_y2 = p.y + 402;
    g_save_back = 0;
    g_handwrite_words_count = 0;
}

// Publishes the already drawn panel as a box growing from its centre, while the caller waits about
// 100 ms. A width of 366 gives steps of 36, so step 9 shows 324 pixels; the last step takes the
// full rectangle because ten steps of 36 would miss 6.
void reveal(const Rect& p) {
    const int sw = p.w / 10, sh = p.h / 10;
    for (int k = 1; k <= 10; k++) {
        if (k < 10)
            update_disp(p.x + p.w / 2 - k * sw / 2, p.y + p.h / 2 - k * sh / 2, k * sw, k * sh);
        else
            update_disp(p.x, p.y, p.w, p.h);
        BKNI_Sleep(10);
    }
}

// Switches the open panel to method m. press_flag is set so that the finger still held down does
// not also press a key of the new method. A failed load ends the switch before the text is cleared
// or anything is drawn.
void choose_method(int m) {
    press_flag = true;
    super_search_index = m;
    search.cur_index = m;
    VGA_3th_Search_surface(1, 0);
    if (VGA_3th_Search_surface(0, 1) < 0) return;
    fresh_input();
    g_DataIndex = g_stroke_flag = 0;
    show_super_search_icon(1);
    show_super_search_icon(10);
}

// The panel's own controls on a press: true when one took it.
bool panel_press() {
    for (int m = 0; m < 3; m++)
        if (pointer_in(super_search_icon_d[m])) {
            choose_method(m);
            return true;
        }
    const Rect p = panel();
    if (pointer_in(Rect{p.x + p.w - 60, p.y, 60, 50})) {
        VGA_3th_Super_Search_input_esc(0);
        return true;
    }
    return false;
}

bool outside_panel() {
    const Rect& c = search.icon_c[0];
    const int x = g_cur_mousex, y = g_cur_mousey;
    return x <= c.x || y <= c.y || x >= c.x + c.w || y >= c.y + c.h;
}

// Redraws an icon when its lit state changes. An event other than EV_DOWN turns it plain again;
// the lit picture lies 5 further on, so the middle icon uses 2 and 7.
void method_icons_hover() {
    const int event = g_msflag & 0x0F;
    for (int m = 0; m < 3; m++) {
        const bool on = event == EV_DOWN && pointer_in(super_search_icon_d[m]);
        if (on == g_method_lit[m]) continue;
        g_method_lit[m] = on;
        Rect r = super_search_icon_d[m];
        r.w = search.search_d[0].w;
        r.h = search.search_d[0].h;
        blend_over_saved(&search.search_buf[search_icon_index[m] + (on ? 5 : 0)].surface, r);
    }
}
}  // namespace

void show_super_search_icon(int xmode) {
    if (search.cur_index < 0) return;
    const Rect p = panel(), r = panel_region();
    if (xmode == -1) {
        vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
        return;
    }
    if (xmode == 2 || xmode == 3) vga_copy(&g_surface_tbuf, r.x, r.y, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h);
    if (xmode >= 1 && xmode <= 3) {
        vga_blend(&search.icon_buf[0].surface, 0, 0, p.w, p.h, &g_surface_tbuf, p.x, p.y, p.w, p.h, false);
        for (int i = 1; i < search.cur_total && i < 30; i++) {
            const Rect k = key_draw_rect(i);
            vga_blend(&search.icon_buf[i].surface, 0, 0, k.w, k.h, &g_surface_tbuf, k.x, k.y, k.w, k.h, false);
        }
        if (xmode != 3) reveal(p);
    }
    if (xmode == 0 || xmode == 10) {
        const Rect& size = search.search_d[0];
        for (int m = 0; m < 3; m++) {
            const Rect& at = super_search_icon_d[m];
            vga_blend(&search.search_buf[search_icon_index[m]].surface, 0, 0, size.w, size.h, &g_surface_tbuf, at.x,
                      at.y, size.w, size.h, false);
            if (xmode == 10) update_disp(at.x, at.y, size.w, size.h);
        }
    }
}

void vga_3th_super_search_method(int xmode) {
    const int event = g_msflag & 0x0F;
    if (xmode == 1) {
        if (event == EV_DOWN && !press_flag) {
            if (panel_press()) return;
            // Tested after panel_press, because a method icon may lie outside the panel's
            // rectangle and would otherwise close it. The panel's border counts as outside.
            if (g_stroke_flag == 0 && outside_panel()) {
                VGA_3th_Super_Search_input_esc(0);
                return;
            }
        }
        if (event == EV_UP) press_flag = false;
        method_icons_hover();
        return;
    }
    const Rect& b = singer.other_d[1];
    const bool on = pointer_in(b);
    if (event == EV_DOWN && on && !press_flag) {
        press_flag = true;
        search.cur_index = super_search_index;
        // The handlers are backed up and replaced only after a successful load. After a failure
        // the page keeps its own, and press_flag stops a new attempt until the release.
        if (VGA_3th_Search_surface(0, 1) >= 0) {
            VEXO_ESC_PROC_bak = VEXO_ESC_PROC;
            VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE;
            VEXO_ESC_PROC = VGA_3th_Super_Search_input_esc;
            VEXO_CUR_PROC_MOUSE = VGA_3th_Super_Search_input_proc;
            fresh_input();
            show_super_search_icon(2);
            show_super_search_icon(10);
        }
    } else if (event == EV_UP) {
        press_flag = false;
    }
    if ((event == EV_DOWN || event == EV_UP) && on != g_button_lit) {
        g_button_lit = on;
        blend_over_saved(&(on ? singer.other_bufs[1] : singer.other_buf[1]).surface, b);
    }
}

// The method's handler goes first: a key it takes sets press_flag, which keeps the panel's
// controls from reading the same press as their own.
void VGA_3th_Super_Search_input_proc(void) {
    switch (super_search_index) {
    case 0: VGA_3th_Super_Search_Pingyin(); break;
    case 1: VGA_3th_Search_shouxie(); break;
    case 2: VGA_3th_Search_bihua(); break;
    default: break;
    }
    // A key may have opened the result page or closed the panel.
    if (VEXO_CUR_PROC_MOUSE != VGA_3th_Super_Search_input_proc) return;
    vga_3th_super_search_method(1);
}

// Key 1 opens the result page, 2 clears the text, 3 closes the panel, and the keys from 4 on type
// letters: key 4 gives 'a', key 29 'z'. An eleventh letter is ignored. Keys 1 and 3 return at
// once, since the panel is then no longer there to be repainted.
void VGA_3th_Super_Search_Pingyin(void) {
    const int event = g_msflag & 0x0F;
    const int keys = search.cur_total < 30 ? search.cur_total : 30;
    if (event == EV_DOWN && !press_flag) {
        for (int k = 1; k < keys; k++) {
            if (!valid_range(key_rect(k))) continue;
            press_flag = true;
            if (k == 1) {
                g_vga_navigation_flag = 2;
                VGA_3th_Super_Search_init();
                return;
            }
            if (k == 3) {
                VGA_3th_Super_Search_input_esc(0);
                return;
            }
            const size_t len = strnlen(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input);
            if (k == 2) {
                memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
            } else if (len < kMaxLetters) {
                g_VGA_Spare_Input[len] = (char)('a' + (k - 4));
                g_VGA_Spare_Input[len + 1] = '\0';
            }
            VGA_3th_Search_input_disp(0);
            const Rect p = panel();
            update_disp(p.x + 50, p.y + 50, 300, 32);
            break;
        }
    } else if (event == EV_UP) {
        press_flag = false;
    }
    if (event != EV_DOWN && event != EV_UP) return;
    for (int k = 1; k < keys; k++) {
        const bool on = event == EV_DOWN && pointer_in(key_rect(k));
        if (on == g_key_lit[k]) continue;
        g_key_lit[k] = on;
        const Rect r = key_draw_rect(k);
        // Pressed pictures follow the plain ones: with cur_total 30, key 4 uses 4 and 34.
        Surface& pic = search.icon_buf[on ? search.cur_total + k : k];
        vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
        // Saved screen, panel and key are laid down again in that order. The panel's picture is
        // read relative to its corner, so a key drawn 40 right of it takes source x 40.
        vga_blend(&search.icon_buf[0].surface, r.x - panel().x, r.y - panel().y, r.w, r.h, &g_surface_tbuf, r.x, r.y,
                  r.w, r.h, false);
        vga_blend(&pic.surface, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, false);
        update_disp(r.x, r.y, r.w, r.h);
    }
}

// Closes the panel. The region is worked out before VGA_3th_Search_surface(1, 0) and serves the
// restore, the publishing and the refresh of saved screen 0 from saved screen 2. The handlers come
// back from the copies made at opening.
void VGA_3th_Super_Search_input_esc(int) {
    const Rect r = panel_region();
    show_super_search_icon(-1);
    update_disp(r.x, r.y, r.w, r.h);
    vga_copy(&g_tmp_tbuf.surface[2], r.x, r.y, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h);
    VGA_3th_Search_surface(1, 0);
    g_DataIndex = g_stroke_flag = g_save_back = 0;
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak;
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
}

// Forgets what is drawn lit without painting, so the next touch compares with plain pictures.
void super_search_panel_reset(void) {
    g_button_lit = false;
    for (bool& b : g_method_lit) b = false;
    for (bool& b : g_key_lit) b = false;
}
