// The page tip of the 3-D skin: one text at a time, erased by the shell's timer.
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
// The text over the page's own background at the tip's place; false when it renders empty.
bool draw_tip(const char* text, unsigned word, unsigned edge) {
    char copy[64];
    snprintf(copy, sizeof copy, "%s", text);
    const int w = str_to_buf(24, copy, word, edge, '1');
    if (w <= 0) return false;
    const Rect r = vga_3th_tip_rect(w);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, vga_3th_song_text_surface(), 0, 0, w, 24, &g_tmp_tbuf.surface[0], r.x,
                     r.y, w, 24, &g_surface_tbuf, r.x, r.y, w, 24, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    update_disp(r.x, r.y, r.w, r.h);
    g_tip_rect_3th = r;
    g_time_out_3th = (long long)plat_clock_ms();
    return true;
}
}  // namespace

bool vga_3th_tip_row(int row, unsigned edge) {
    if (g_time_out_3th >= 0) return false;
    return draw_tip(VGA_3th_other_string[row][g_Language_Index % 3], 0xFFFFFFFF, edge);
}

void vga_3th_tip_text(const char* text, unsigned word, unsigned edge) {
    if (g_time_out_3th >= 0) {
        const Rect& old = g_tip_rect_3th;
        vga_copy(&g_tmp_tbuf.surface[0], old.x, old.y, &g_surface_tbuf, old.x, old.y, old.w, old.h);
        update_disp(old.x, old.y, old.w, old.h);
        g_time_out_3th = -1;
    }
    draw_tip(text != nullptr ? text : "", word, edge);
}
