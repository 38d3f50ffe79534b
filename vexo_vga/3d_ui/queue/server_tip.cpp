// The page tip of the 3-D skin: one text at a time, erased by the shell's timer.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// The panel open over the page that gave the tip a place of its own (w 0: none), that place and
// how the panel's picture is put back there; whether the tip that shows lies in it. Main thread.
Rect g_panel{}, g_panel_place{};
void (*g_panel_backdrop)(const Rect&) = nullptr;
bool g_tip_in_panel = false;

bool crosses(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The text over the page's own background at the tip's place, or in the place of the panel over
// it; false when it renders empty.
bool draw_tip(const char* text, unsigned word, unsigned edge) {
    char copy[64];
    snprintf(copy, sizeof copy, "%s", text);
    const int w = str_to_buf(24, copy, word, edge, '1');
    if (w <= 0) return false;
    Rect r = vga_3th_tip_rect(w);
    g_tip_in_panel = g_panel_place.w > 0 && crosses(r, g_panel);
    if (g_tip_in_panel) {
        const Rect& p = g_panel_place;
        g_panel_backdrop(p);
        const int dw = std::min(w, p.w);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, vga_3th_song_text_surface(), 0, 0, w, 24, &g_surface_tbuf,
                         p.x + (p.w - dw) / 2, p.y, dw, 24, &g_surface_tbuf, p.x + (p.w - dw) / 2, p.y, dw, 24,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
        r = p;
    } else {
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, vga_3th_song_text_surface(), 0, 0, w, 24, &g_tmp_tbuf.surface[0],
                         r.x, r.y, w, 24, &g_surface_tbuf, r.x, r.y, w, 24, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
    update_disp(r.x, r.y, r.w, r.h);
    g_tip_rect_3th = r;
    g_time_out_3th = (long long)plat_clock_ms();
    return true;
}
}  // namespace

void vga_3th_tip_erase(void) {
    if (g_time_out_3th < 0) return;
    const Rect& r = g_tip_rect_3th;
    if (g_tip_in_panel)
        g_panel_backdrop(r);
    else
        vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    update_disp(r.x, r.y, r.w, r.h);
    g_time_out_3th = -1;
    g_tip_in_panel = false;
}

void vga_3th_tip_over_panel(const Rect& panel, const Rect& place, void (*backdrop)(const Rect&)) {
    g_panel = panel;
    g_panel_place = backdrop != nullptr ? place : Rect{};
    g_panel_backdrop = backdrop;
}

void vga_3th_tip_panel_closed(void) {
    // A tip in the panel goes with it; the page under it comes back without one.
    if (g_tip_in_panel) {
        g_time_out_3th = -1;
        g_tip_in_panel = false;
    }
    g_panel = g_panel_place = Rect{};
    g_panel_backdrop = nullptr;
}

namespace {
// Row of the skin's tip table in the UI language.
const char* tip_row_text(int row) { return VGA_3th_other_string[row][g_Language_Index % 3]; }
}  // namespace

bool vga_3th_tip_row(int row, unsigned edge) {
    if (g_time_out_3th >= 0) return false;
    return draw_tip(tip_row_text(row), 0xFFFFFFFF, edge);
}

void vga_3th_tip_done(int row, unsigned edge) { vga_3th_tip_text(tip_row_text(row), 0xFFFFFFFF, edge); }

void vga_3th_tip_text(const char* text, unsigned word, unsigned edge) {
    vga_3th_tip_erase();
    draw_tip(text != nullptr ? text : "", word, edge);
}
