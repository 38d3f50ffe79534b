// The page contract and the page picture that the sound and scene pop-ups borrow.
#include "vexo_vga/3d_ui/shell/popup_page.h"

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
bool bubbles_showing(void (*page)(int)) { return page == VGA_3th_Init_Tese && TeseTypeFlag == 1; }
// From the top bar down to the common bar: what the special page's bubbles cover.
Rect bubble_band() { return Rect{0, 53, 1280, comm.pos_s[0].y - 53}; }
}  // namespace

void popup_hand_over(void (*esc)(int), void (*mouse)(void), void (*init)(int)) {
    VEXO_ESC_PROC_bak = VEXO_ESC_PROC;
    VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE;
    VEXO_CUR_INIT_PROC_bak = VEXO_CUR_INIT_PROC;
    VEXO_ESC_PROC = esc;
    VEXO_CUR_PROC_MOUSE = mouse;
    VEXO_CUR_INIT_PROC = init;
}

void popup_take_page(void (*esc)(int), void (*mouse)(void), void (*init)(int)) {
    popup_hand_over(esc, mouse, init);
    comm.click_state = -1;
}

void popup_give_page_back(void) {
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak;
    VEXO_CUR_INIT_PROC = VEXO_CUR_INIT_PROC_bak;
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
}

void popup_blend(NEXUS_SurfaceHandle* from, int fx, int fy, NEXUS_SurfaceHandle* to, int tx, int ty, int w, int h) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, fx, fy, w, h, to, tx, ty, w, h, to, tx, ty, w, h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void popup_blend_scaled(NEXUS_SurfaceHandle* picture, int w, int h, Rect to) {
    if (to.w <= 0 || to.h <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, picture, 0, 0, w, h, &g_surface_tbuf, to.x, to.y, to.w, to.h,
                     &g_surface_tbuf, to.x, to.y, to.w, to.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void popup_keep_page_below(void) {
    if (bubbles_showing(VEXO_CUR_INIT_PROC) && g_CHARACTERISTIC_surface != nullptr) {
        const Rect b = bubble_band();
        vga_copy(&g_surface_tbuf, b.x, b.y, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h);
        DPRINTF(1, "Save bubbles");
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_CHARACTERISTIC_surface, 200, 253, b.w, b.h, &g_tmp_tbuf.surface[0],
                         b.x, b.y, b.w, b.h, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
        return;
    }
    const Rect b = POPUP_BAND;
    vga_copy(&g_surface_tbuf, b.x, b.y, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h);
}

void popup_band_over_background(void) {
    const Rect b = POPUP_BAND;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h, &background_surface.surface,
                     b.x, b.y, b.w, b.h, &g_surface_tbuf, b.x, b.y, b.w, b.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void popup_restore_page_below(Rect panel) {
    if (VEXO_CUR_INIT_PROC_bak == vga_3th_init_main) {
        vga_3th_surface_fill(&g_tmp_tbuf.surface[0], panel, 0);
        read_main_bg();
    } else if (bubbles_showing(VEXO_CUR_INIT_PROC_bak)) {
        const Rect b = bubble_band();
        vga_copy(&g_tmp_tbuf.surface[2], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        const Rect& d = singer.other_d[3];
        popup_blend(&singer.other_buf[3].surface, 0, 0, &g_surface_tbuf, d.x, d.y, d.w, d.h);
    } else {
        const Rect b = POPUP_BAND;
        vga_copy(&g_tmp_tbuf.surface[2], b.x, b.y, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h);
    }
}
