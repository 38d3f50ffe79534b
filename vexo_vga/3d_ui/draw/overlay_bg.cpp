// Icon overlays over saved backgrounds, kept for the touch-screen media pages.
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// The size of out serves source, underlay and target alike, so nothing is scaled.
void blend(NEXUS_SurfaceHandle* src, int sx, int sy, NEXUS_SurfaceHandle* under, int ux, int uy, Rect out) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, src, sx, sy, out.w, out.h, under, ux, uy, out.w, out.h, &g_surface_tbuf,
                     out.x, out.y, out.w, out.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}
// The band between the top bar and the common bar that the special page's bubbles cover.
Rect special_band() {
    // With pos_c[10] ending at row 70 and pos_c[0] starting at row 620, the band is 550 rows from
    // row 70.
    const int top = comm.pos_c[10].y + comm.pos_c[10].h;
    return Rect{0, top, 1280, comm.pos_c[0].y - top};
}
// The defaults are read at each call, so a call with one or two surfaces also checks the current
// back buffer.
bool null_surface(NEXUS_SurfaceHandle a, NEXUS_SurfaceHandle b = g_surface_tbuf, NEXUS_SurfaceHandle c = g_surface_tbuf) {
    if (a != nullptr && b != nullptr && c != nullptr) return false;
    DPRINTF(1, "Surface is NULL");
    return true;
}
}  // namespace

void VGA_3th_AlphaBG_Icon_Show(Rect rect_bg, Rect rect_icon, NEXUS_SurfaceHandle surf_icon, NEXUS_SurfaceHandle surf_bg,
                               NEXUS_SurfaceHandle surf_bg_rec) {
    if (null_surface(surf_icon, surf_bg, surf_bg_rec)) return;
    const int x = rect_icon.x - rect_bg.x, y = rect_icon.y - rect_bg.y;
    // Both background surfaces start at rect_bg's corner: with rect_bg at (100, 200) and the icon
    // at (130, 250) they are read at (30, 50). This blend comes first because the icon goes on top
    // of its result.
    blend(&surf_bg, x, y, &surf_bg_rec, x, y, rect_icon);
    blend(&surf_icon, 0, 0, &g_surface_tbuf, rect_icon.x, rect_icon.y, rect_icon);
}

void VGA_3th_Save_BG(Rect rect, NEXUS_SurfaceHandle surf) {
    const bool special = VEXO_CUR_INIT_PROC == VGA_3th_Init_Tese && TeseTypeFlag == 1;
    // All surfaces are checked before the first copy, so a missing one leaves everything
    // unchanged.
    if (null_surface(surf) ||
        (special && null_surface(g_CHARACTERISTIC_surface, g_tmp_tbuf.surface[0])))
        return;
    if (special) {
        const Rect b = special_band();
        // The band must be saved before the picture is blended into it; otherwise
        // VGA_3th_Recover_BG would bring the picture back with the background.
        vga_copy(&g_surface_tbuf, b.x, b.y, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h);
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(g_CHARACTERISTIC_surface, &cs);
        const Rect at{200, b.y + 200, cs.width, cs.height};
        blend(&g_CHARACTERISTIC_surface, 0, 0, &g_surface_tbuf, at.x, at.y, at);
    }
    // On the special page this runs after the blend, so surf receives the picture wherever rect
    // overlaps it.
    vga_copy(&g_surface_tbuf, rect.x, rect.y, &surf, 0, 0, rect.w, rect.h);
    if (special) {
        const Rect b = special_band();
        update_disp(b.x, b.y, b.w, b.h);
    }
}

void VGA_3th_Recover_BG(Rect rect, NEXUS_SurfaceHandle surf, int mode) {
    // Tests the _bak page pointer, while VGA_3th_Save_BG tests the current one.
    const bool special = VEXO_CUR_INIT_PROC_bak == VGA_3th_Init_Tese && TeseTypeFlag == 1;
    if (null_surface(surf) || (special && null_surface(g_tmp_tbuf.surface[0]))) return;
    if (special) {
        const Rect b = special_band();
        vga_copy(&g_tmp_tbuf.surface[0], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        // The saved band is used up here, so each special recovery needs a save before it: a
        // second one would copy zeros to the screen. On this path surf and rect are not used for
        // the copy.
        vga_3th_surface_fill(&g_tmp_tbuf.surface[0], b, 0);
        if (mode == 0) update_disp(b.x, b.y, b.w, b.h);
        return;
    }
    vga_copy(&surf, 0, 0, &g_surface_tbuf, rect.x, rect.y, rect.w, rect.h);
    // Any other mode changes only the back buffer and leaves showing it to later code.
    if (mode == 0) update_disp(rect.x, rect.y, rect.w, rect.h);
}
