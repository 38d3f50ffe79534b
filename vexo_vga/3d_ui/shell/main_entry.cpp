// Entry of the main page and its per-pass handler: the page below is left, the saved screen and
// the back buffer are rebuilt, the carousel starts; each pass runs the tabs, the carousel and the
// idle icon switch. Main thread only.
#include <cstdio>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "library/usb/vga_usb.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int SWITCH_W = 208, SWITCH_H = 278;

bool mode_icon_fress;  // the page was left for another handler while the renderer was idle

// Takes the handle by reference, so the global itself becomes null and a second entry to the page
// skips a surface already destroyed.
void destroy_logged(NEXUS_SurfaceHandle& h) {
    if (h == nullptr) return;
    NEXUS_Surface_Destroy(h);
    h = nullptr;
    DPRINTF(4, "FREE ====================================\n");
}

// The list page below the main page lets go of its animations and pictures.
void leave_page_below() {
    // VEXO_CUR_PROC_MOUSE still names the handler of the page being left, so this has to run
    // before install_page overwrites it; after that no branch would match and the old page's exit
    // work would be skipped.
    auto* const below = VEXO_CUR_PROC_MOUSE;
    if (below == VGA_3th_Singer_Proc) {
        display_exit_singer_action();
    } else if (below == VGA_3th_Song_Proc || below == VGA_3th_NewSong_Proc || below == VGA_3th_WUQU_Proc ||
               below == VGA_3th_special_song_proc) {
        StopSongNameThread();
        display_exit_song_action();
    } else if (below == VGA_3th_ServerSong_Proc) {
        StopSongNameThread();
        display_exit_song_action();
        Ftp_Search_Type = 0;
    }
}

// The escape and init pointers both get vga_3th_init_main, which is also what its own guard
// compares against to recognise that the page is already up.
void install_page() {
    VEXO_ESC_PROC = vga_3th_init_main;
    VEXO_CUR_INIT_PROC = vga_3th_init_main;
    VEXO_CUR_PROC = vga_3th_viod;
    VEXO_CUR_PROC_MOUSE = vga_3th_proc_main_mouse;
}

// click_state -2 means no press taken yet: Main_slide_proc stores the icon of a press only while
// it finds -2. A value of -1 would count as a press outside the icons.
void redraw_common_bar() {
    main_3th.click_state = -2;
    main_3th.icon_click = -1;
    comm.click_state = -1;
    vga_3th_paint_comm_bar();
}

// The list pages' side buttons except the page bar's (2, 3); the search button shows pressed.
void draw_side_buttons() {
    // Only 1 and 4 get past the skip: other_total 5 or more draws both, 2 to 4 draws button 1
    // alone, and 1 or less draws none.
    for (int i = 1; i < singer.other_total && i < 5; i++) {
        if (i == 2 || i == 3) continue;
        const Rect& d = singer.other_d[i];
        NEXUS_SurfaceHandle* pic = i == 1 ? &singer.other_bufs[1].surface : &singer.other_buf[i].surface;
        if (*pic == nullptr) continue;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h,
                         &g_surface_tbuf, d.x, d.y, d.w, d.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
}

void create_switch_surfaces() {
    for (int i = 0; i < 3; i++) {
        // A surface still held from an earlier entry is reused. One that failed stays null, so the
        // next entry tries it again.
        if (main_3th.switch_surface[i] != nullptr) continue;
        main_3th.switch_surface[i] = vexo_surface_create(SWITCH_W, SWITCH_H);
        if (main_3th.switch_surface[i] == nullptr) DPRINTF(1, "main_3th.switch_surface[%d] alloc failed\n", i);
    }
}

// Blends onto what the back buffer already holds, so it comes after the other painting and before
// update_disp. The tab in cur_cate takes its highlighted picture.
void draw_tabs() {
    for (int i = 0; i < 4; i++) {
        const Rect& r = main_3th.cate_pos[i];
        NEXUS_SurfaceHandle* pic = i == main_3th.cur_cate ? &main_3th.cate_hili_sur[i] : &main_3th.cate_sur[i];
        if (*pic == nullptr) continue;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h,
                         &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
}
}  // namespace

void vga_3th_init_main(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    // Already on this page, a repeated call does nothing unless g_SetupFlag is set, which forces
    // the whole rebuild.
    if (VEXO_CUR_INIT_PROC == vga_3th_init_main && g_SetupFlag == 0) return;
    vga_usb_main_watch_reset();
    vga_3th_read_tese_icon(1);
    g_VGA_Current_Language = (char)0xFF;
    leave_page_below();
    g_MainPage_3Dflag = 1;
    destroy_logged(g_CHARACTERISTIC_surface);
    destroy_logged(g_CHARACTERISTIC_surface2);
    install_page();

    // Surface 2 is cleared and copied over surface 0, the saved screen, so the frame and the
    // member badge drawn below start from an empty picture. open_tab later takes tab 1's band from
    // surface 2 as well.
    vga_3th_surface_fill(&g_tmp_tbuf.surface[2], Rect{0, 0, 1280, 720}, 0);
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    // Tabs 2 and 3 open list pages of their own and have no content here, so coming back from them
    // lands on tab 0. Tab 1 is kept, without the frame picture.
    if (main_3th.cur_cate == 2 || main_3th.cur_cate == 3) main_3th.cur_cate = 0;
    if (main_3th.cur_cate == 0) read_main_bg();
    Show_Logo();
    g_need_chang_msg = 1;
    if (g_registration_flag == 1) display_register_to_surface0();
    page_arc_proc(0);

    redraw_common_bar();
    mode_select_proc(2);
    draw_side_buttons();
    vga_3th_reset_pip(0);
    create_switch_surfaces();
    main_3th.last_action_time = 0;
    main_3th.cate_selected = -1;
    main_3th.req_icon_switch_index = -1;
    main_3th.switch_step = -1;
    draw_tabs();
    // The pointer is parked at the left edge, low on the screen, unless a preview is playing; then
    // it stays where it was.
    if (g_preview_playing != 1) {
        g_cur_mousex = 0;
        g_cur_mousey = 688;
    }
    DPRINTF(1, "====\n");
    g_update_playsong_flag = 1;
    g_songlist_mode = -10;
    update_disp(0, 0, 1280, 720);
    Change_Render_Mode(10);
    // Negative means no press point: Main_slide_proc takes a new one only while both are negative,
    // and measures the drag of more than 30 pixels from it.
    g_save_mousex = g_save_mousey = -1;
    vga_3th_main_reset_press();  // a touch begun on another page is none of the carousel's
}

void vga_3th_proc_main_mouse(void) {
    if (Cloud_Show_Refresh_Flag) Cloud_Show_Refresh_Flag = 0;
    const int event = g_msflag & 0xF;
    // Event 9 is a press, the same code as EV_DOWN in the carousel; on tab 0 it cancels the idle
    // icon switch.
    if (event == 9 && main_3th.cur_cate == 0) vga_3th_main_cancel_switch();
    if (frame_count == -3) {
        vga_3th_super_search_method(0);
        // The search call may have installed another page's handler. The tabs and the carousel
        // must not run then, as they would act on a page that has been left.
        if (VEXO_CUR_PROC_MOUSE != vga_3th_proc_main_mouse) {
            mode_icon_fress = true;
            return;
        }
    }
    vga_3th_proc_main_cate();
    Main_slide_proc();
    vga_3th_main_idle_switch(event);
    vga_usb_main_watch();
}
