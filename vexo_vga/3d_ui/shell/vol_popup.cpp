// The pop-up form of the volume display: one picture per 5 % step rolls up over the volume bar,
// stays while the volume buttons are used and rolls down again. Only a skin that sets
// comm.vol_icon_flag uses it; a level without its picture draws nothing. Main thread only.
#include <algorithm>

#include "core/boot/platform_init.h"
#include "platform/host/bkni.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr int STEP_PX = 10, STEP_MS = 10, MAX_FRAMES = 250;

// The bar republished from the back buffer, then the top h rows of the level's picture straight
// onto the screen at the bottom of the bar (inset by 10 pixels left and right).
void show_rows(NEXUS_SurfaceHandle* pic, int h) {
    const Rect& d = comm.vol_d;
    update_disp(d.x, d.y, d.w, d.h);
    const int w = d.w - 2 * STEP_PX;
    if (*pic == nullptr || h <= 0 || w <= 0) return;
    const int x = d.x + STEP_PX, y = d.y + d.h - h;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, w, h, &g_surface_VGA, x, y, w, h, &g_surface_VGA, x, y, w, h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void step(NEXUS_SurfaceHandle* pic, int h) {
    show_rows(pic, h);
    BKNI_Sleep(STEP_MS);
}

bool over_volume_buttons() {
    for (int i : {6, 7})
        if (comm.total > i && pointer_in(comm.pos_c[i])) return true;
    return false;
}
}  // namespace

void vga_3th_vol_popup(int v) {
    if (comm.vol_icon_flag == 0) return;
    NEXUS_SurfaceHandle* pic = &comm.vol_s[std::clamp(v, 0, 100) / 5].surface;
    const int full = comm.vol_d.h;
    if (comm.vol_disp_step == 0) {
        comm.vol_disp_step = 1;
        int h = STEP_PX;
        for (; h < full; h += STEP_PX) step(pic, h);
        h = full;
        for (int n = 0; n < 4; n++) step(pic, h -= STEP_PX);
        for (int n = 0; n < 4; n++) step(pic, h += STEP_PX);
    } else if (comm.vol_disp_step == 1) {
        show_rows(pic, full);
    } else if (comm.vol_disp_step == 2) {
        comm.vol_disp_step = 0;
        for (int h = full; h >= STEP_PX; h -= STEP_PX) step(pic, h);
        update_disp(comm.vol_d.x, comm.vol_d.y, comm.vol_d.w, comm.vol_d.h);
    }
    Flush_uart_data();
}

void vga_3th_vol_popup_frame(void) {
    if (comm.vol_disp_step == 0) return;
    if (++comm.vol_disp_delay > MAX_FRAMES || !over_volume_buttons()) {
        comm.vol_disp_step = 2;
        vga_3th_comm_vol(0);
    }
}
