// The warning of the automatic deletion on the 3-D touch screen: where it goes on each page,
// and the screen area under it, saved before it is drawn and put back when it goes. Drawn by
// the 3-D frame dispatcher on the main thread while a run lasts.
#include "net/cloud/auto_delete_tip.h"

#include <cstring>

#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/scene_panel.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/shell/sound_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"

// Main thread only.
void (*VEXO_CUR_INIT_PROC_record)(int);

namespace {
constexpr int kTipHeight = 24;

// The area under the warning must be saved before the next drawing. Main thread.
bool g_first_save = true;
// A run's warning is on show (set by its first drawing, cleared by the removal). Main thread.
bool g_in_run;

template <typename Fn, size_t N>
bool one_of(Fn fn, Fn const (&list)[N]) {
    for (Fn f : list)
        if (fn == f) return true;
    return false;
}

// Pages over which the warning keeps the place of the page under them, by their handlers.
bool overlay_page() {
    using Init = void (*)(int);
    using Proc = void (*)(void);
    static const Init inits[] = {VGA_3th_Iint_order, VGA_3th_Del_Init_order, VGA_3th_Cloud_Iint_order,
                                 VGA_3th_SoundCTL_init, init_func};
    static const Proc procs[] = {VGA_3th_Order_MTV, VGA_3th_FUWU_QRCode};
    return one_of<Proc>(VEXO_CUR_PROC_MOUSE, procs) || one_of<Init>(VEXO_CUR_INIT_PROC, inits);
}

bool panel_page() {
    using Init = void (*)(int);
    using Proc = void (*)(void);
    static const Init inits[] = {VGA_3th_CHANGJING_init, VGA_3th_Init_FavorLogin, VGA_3th_FUWU_init};
    static const Proc procs[] = {VGA_3th_FUWU_advance, VGA_3th_ChangJing_hangwrite, VGA_3th_FUWU_ChangeBG,
                                 VGA_3th_FUWU_skin, VGA_3th_FUWU_myfavor};
    return one_of<Proc>(VEXO_CUR_PROC_MOUSE, procs) || one_of<Init>(VEXO_CUR_INIT_PROC, inits);
}

bool top_page(void (*init)(int)) {
    return init == vga_3th_init_main || init == VGA_3th_Init_Tese || init == VGA_3th_Init_Fancy;
}

// Puts the saved screen back over a w x 24 area.
void restore_area(int x, int y, int w) {
    vga_copy(&g_tmp_tbuf.surface[0], x, y, &g_surface_tbuf, x, y, w, kTipHeight);
}
}  // namespace

AutoDelTipPlace auto_del_tip_place(int w) {
    void (*const under)(int) = VEXO_CUR_INIT_PROC_bak;
    AutoDelTipPlace p{80, 172, false, false, 0, 0};
    const int centred = (1280 - w) / 2;
    // The pop-up pages go first: their init handler may be the page's under them.
    if (overlay_page()) {
        if (under == vga_3th_init_main) {
            p = {centred, 67, true, true, centred, 67};
        } else if (under == VGA_3th_Init_Top) {
            p = {80, 130, true, false, 0, 0};
        }
    } else if (panel_page()) {
        if (under == vga_3th_init_main) {
            p = {100, 67, true, false, 0, 0};
        } else if (under == VGA_3th_Init_Top) {
            p = {80, 130, false, true, 80, 172};
        }
    } else if (top_page(VEXO_CUR_INIT_PROC)) {
        p = {centred, 67, false, false, 0, 0};
    } else if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Top) {
        p = {80, 130, false, false, 0, 0};
    } else if (VEXO_CUR_INIT_PROC == vga_3th_tese_cmd) {
        p = {80, 165, false, true, 80, 580};
    }
    return p;
}

void Auto_Del_Vga_Tip(int mode) {
    char text[40];
    strcpy(text, g_SetupData.Language == '2' ? "Delete songs, Don't turn it off" : "删歌中, 请勿断电");
    const int w = str_to_buf(kTipHeight, text, 0xFFFFFFFF, 0xFF0000FF, g_SetupData.Language);
    const AutoDelTipPlace p = auto_del_tip_place(w);
    g_tip_rect_3th = Rect{p.x, p.y, w, kTipHeight};
    if (p.restore_first) restore_area(p.restore_x, p.restore_y, w);
    void (*const current)(int) = VEXO_CUR_INIT_PROC;
    if (mode == 1 && !g_in_run) {
        g_in_run = true;
        VEXO_CUR_INIT_PROC_record = current;
    }
    if (current == VGA_3th_FUWU_init && !g_first_save && VEXO_CUR_INIT_PROC_record != VGA_3th_FUWU_init) {
        g_first_save = true;
        VEXO_CUR_INIT_PROC_record = VGA_3th_FUWU_init;
    }
    const bool moved = VEXO_CUR_INIT_PROC_record != current && !p.over_parent;
    if (mode == 1) {
        if (moved) {
            g_first_save = true;
            VEXO_CUR_INIT_PROC_record = current;
        }
        if (g_first_save) {
            g_first_save = false;
            vga_copy(&g_surface_tbuf, p.x, p.y, &g_tmp_tbuf.surface[0], p.x, p.y, w, kTipHeight);
        }
        NEXUS_SurfaceHandle* text_surface = vga_3th_song_text_surface();
        if (text_surface != nullptr)
            vga_blend(text_surface, 0, 0, w, kTipHeight, &g_surface_tbuf, p.x, p.y, w, kTipHeight, true);
    } else {
        // The page changed under the warning: the new page's own pixels are the ones to keep.
        if (moved) vga_copy(&g_surface_tbuf, p.x, p.y, &g_tmp_tbuf.surface[0], p.x, p.y, w, kTipHeight);
        g_first_save = true;
        g_in_run = false;
        restore_area(p.x, p.y, w);
        if (current == VGA_3th_FUWU_init) fuwu_flag = 1;
    }
    update_disp(p.x, p.y, w, kTipHeight);
}
