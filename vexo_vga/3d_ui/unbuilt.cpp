// 3-D skin services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/scene_panel.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/shell/sound_panel.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/search/search_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

// Common bar commands that open the panels and queue pages.
// Until the bar's page commands are built, only its sound, scene and service buttons act: each
// closes the other panels and opens its own (the service button also closes its own panel
// while one of its pages is up); the ordered-songs button opens or closes its panel and the
// video button opens that panel in its video view; the cloud-queue button opens or closes the
// download-queue panel; the delete button opens or closes the deletion panel.
namespace {
void close_service_panel() {
    void (*const mouse)(void) = VEXO_CUR_PROC_MOUSE;
    if (mouse == VGA_3th_FUWU_proc || mouse == VGA_3th_FUWU_advance_proc || mouse == VGA_3th_CHANGJING_HW_proc)
        VGA_3th_FUWU_esc(0);
}
}  // namespace
void vga_3th_comm_page_cmd(int index) {
    UNBUILT();
    // The download-queue panel gives way to the pages the bar opens; its own button toggles it
    // (not over the favourites page).
    if (VEXO_CUR_INIT_PROC == VGA_3th_Cloud_Iint_order && (index == 0 || index == 8 || index == 12 || index == 13))
        VGA_3th_Cloud_Iint_order(0);
    // An open login dialog closes first (to the saved page for the panels); the favourites
    // page gives way to the panels only (they open on a second tap) and keeps the queue
    // buttons idle; the deletion panel gives way to every other page.
    if (VEXO_CUR_PROC_MOUSE == VGA_3th_FavorLogin_Proc) VGA_3th_FavorLogin_esc(index >= 9 && index <= 11 ? 1 : 0);
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Favor) {
        if (index >= 9 && index <= 11) VGA_3th_MyFavor_esc(0);
        if (index == 0 || (index >= 9 && index <= 14)) return;
    }
    if (VEXO_CUR_INIT_PROC == VGA_3th_Del_Init_order && index != 12) VGA_3th_Del_Init_order(0);
    if (index == 14) {
        if (VEXO_CUR_INIT_PROC != VGA_3th_Init_Favor) VGA_3th_Cloud_Iint_order(0);
        return;
    }
    if (index == 13) {
        VGA_3th_Iint_order(0);
        return;
    }
    if (index == 12) {
        VGA_3th_Del_Init_order(0);
        return;
    }
    if (index == 0) {
        order_open_video_view();
        return;
    }
    if (index == 9 && VEXO_CUR_INIT_PROC != VGA_3th_SoundCTL_init) {
        if (VEXO_CUR_INIT_PROC == VGA_3th_CHANGJING_init) VGA_3th_CHANGJING_esc(0);
        close_service_panel();
        VGA_3th_SoundCTL_init(0);
    } else if (index == 10 && VEXO_CUR_INIT_PROC != VGA_3th_CHANGJING_init) {
        if (VEXO_CUR_INIT_PROC == VGA_3th_SoundCTL_init) VGA_3th_SoundCTL_esc(0);
        close_service_panel();
        VGA_3th_CHANGJING_init(0);
    } else if (index == 11 && VEXO_CUR_PROC_MOUSE != VGA_3th_FUWU_proc) {
        if (VEXO_CUR_INIT_PROC == VGA_3th_SoundCTL_init) VGA_3th_SoundCTL_esc(0);
        if (VEXO_CUR_INIT_PROC == VGA_3th_CHANGJING_init) VGA_3th_CHANGJING_esc(0);
        VGA_3th_FUWU_init(0);
    }
}
