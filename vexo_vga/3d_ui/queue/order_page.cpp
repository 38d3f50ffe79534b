// The ordered-songs panel: it slides in from the right over the page below and takes its input
// until it closes. Views: the ordered songs, the songs played and the video. Main thread.
#include "vexo_vga/3d_ui/queue/order_page.h"

#include <cstdio>
#include <cstring>

#include "gl/render_mode.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/order_parts.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

bool order_slide_flag;  // main thread
Rect order_py_c[27];    // main thread

namespace {
constexpr int EV_PRESS = 9, EV_RELEASE = 8;
// A view switch through a bar icon (main thread).
bool IsSwitch;
uint64_t PressTime;
char key_state[27];

const Rect& P() { return order_song.icon_d[0]; }

void read_letter_keys() {
    FILE* f = plat_fopen("/mnt/prog_tolm/orderpy.txt", "r");
    if (f == nullptr) {
        order_py_c[0].x = -1;
        return;
    }
    char line[256];
    for (Rect& r : order_py_c) {
        if (fgets(line, sizeof line, f) == nullptr) break;
        sscanf(line, "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h);
    }
    fclose(f);
}

bool floating_page_below() { return VEXO_CUR_INIT_PROC_bak == VGA_3th_Init_Tese && TeseTypeFlag == 1; }
}  // namespace

// ---- what the overlay panels of the queue pages share ----
void overlay_keep_page_below(const Rect& p) {
    // A tip on the page goes first: the page kept under the panel holds none to come back later
    // over the panel.
    vga_3th_tip_erase();
    if (floating_page_below()) {
        const int h = comm.pos_s[0].y - 53;
        vga_copy(&g_surface_tbuf, 0, 53, &g_tmp_tbuf.surface[0], 0, 53, 1280, h);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_CHARACTERISTIC_surface, 200, 200, 1280, comm.pos_s[0].y,
                         &g_surface_tbuf, 0, 0, 1280, comm.pos_s[0].y, &g_surface_tbuf, 0, 0, 1280, comm.pos_s[0].y,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
    } else {
        vga_copy(&g_surface_tbuf, p.x, p.y, &g_tmp_tbuf.surface[0], p.x, p.y, p.w, p.h);
    }
}

void overlay_repair_page_below(const Rect& p) {
    vga_3th_tip_panel_closed();
    if (VEXO_CUR_INIT_PROC_bak == vga_3th_init_main) {
        vga_3th_surface_fill(&g_tmp_tbuf.surface[0], p, 0);
        read_main_bg();
        if (g_registration_flag == 1) display_register_to_surface0();
    } else if (floating_page_below()) {
        vga_copy(&g_tmp_tbuf.surface[0], 0, 53, &g_surface_tbuf, 0, 53, 1280, comm.pos_s[0].y - 53);
    } else {
        vga_copy(&g_tmp_tbuf.surface[2], p.x, p.y, &g_tmp_tbuf.surface[0], p.x, p.y, p.w, p.h);
    }
}

void overlay_closed(int bar_icon) {
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Advertisement) {
        const Rect& d = singer.other_d[3];
        vga_blend(&singer.other_buf[3].surface, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, false);
        update_disp(d.x, d.y, d.w, d.h);
        vga_blend(&singer.other_buf[3].surface, 0, 0, d.w, d.h, &g_tmp_tbuf.surface[0], d.x, d.y, d.w, d.h, false);
    }
    // A press that closed the overlay on the bar is kept from the bar to its release. A release
    // (the bar's own button, whose command runs on it) has ended its touch: the next touch is
    // the bar's again.
    if ((g_msflag & 0x0F) == EV_PRESS && (pointer_in(comm.pos_c[bar_icon]) || pointer_in(comm.pos_c[0]))) {
        comm.click_state = 255;
        comm.icon_click = -1;
    }
}

namespace {

// The panel's pictures are laid over the page below with their own alpha combined in: over a
// page whose 2-D layer is see-through (the main page, where the carousel turns over the video)
// the panel stays as opaque as it is drawn. Its later redraws keep the alpha so made.
void slide_in() {
    const Rect& p = P();
    for (int i = 2; i <= 20; i++) {
        const int w = p.w * i / 20, x = p.x + p.w - w;
        vga_blend(&order_song.buf[0].surface, 0, 0, p.w, p.h, &g_surface_tbuf, x, p.y, w, p.h, true);
        update_disp(x, p.y, w, p.h);
        if (i < 20) {
            vga_copy(&g_tmp_tbuf.surface[0], x, p.y, &g_surface_tbuf, x, p.y, w, p.h);
            BKNI_Sleep(10);
        }
    }
}

void shrink_out() {
    const bool video = order_song.state == 2;
    const Rect& p = video ? mtv.icon_d[0] : P();
    for (int i = 1; i <= 9; i++) {
        const int w = p.w * (10 - i) / 10, x = p.x + p.w - w;
        vga_copy(&g_tmp_tbuf.surface[0], p.x, p.y, &g_surface_tbuf, p.x, p.y, p.w, p.h);
        if (i < 9) {
            if (video)
                Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &mtv.buf[0].surface, 0, 0, p.w, p.h, nullptr, 0, 0, 0, 0,
                                 &g_surface_tbuf, x, p.y, w, p.h, NEXUS_BlitColorOp_eCopySource,
                                 NEXUS_BlitAlphaOp_eCopySource);
            else
                vga_blend(&order_song.buf[order_song.state].surface, 0, 0, p.w - 80, p.h - 12, &g_surface_tbuf, x,
                          p.y, w, p.h - 5, true);
        }
        update_disp(p.x, p.y, p.w, p.h);
        BKNI_Sleep(15);
    }
}

// The view's list rebuilt without a letter filter and drawn from its first page.
void from_first_page() {
    order_song.py_input[0] = 0;
    VGA_Make_SongList_3th();
    order_song.current_page = 0;
    Show_OrderSong_list_3th(0);
}

void open_page() {
    popup_hand_over(VGA_3th_Iint_order, VGA_3th_Order_Proc, VGA_3th_Iint_order);
    vga_3th_read_order_icon(0);
    overlay_keep_page_below(P());
    slide_in();
    read_letter_keys();
    VGA_3th_Order_Proc_pyKey(0);
    order_song.state = 0;
    from_first_page();
}

void close_page() {
    popup_give_page_back();
    vga_3th_reset_pip(1);
    shrink_out();
    overlay_repair_page_below(P());
    overlay_closed(13);
    order_song.state = 0;
    order_slide_flag = false;
    vga_3th_read_order_icon(1);
}

// Runs action with the pointer one pixel inside target, then marks the switch.
void switch_by_bar(const Rect& target, void (*action)(void)) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    g_cur_mousex = target.x + 1;
    g_cur_mousey = target.y + 1;
    action();
    vga_copy(&g_surface_tbuf, g_cur_mousex, g_cur_mousey, &g_surface_VGA, g_cur_mousex, g_cur_mousey, 32, 32);
    g_cur_mousex = x;
    g_cur_mousey = y;
    IsSwitch = true;
    PressTime = plat_clock_ms();
}

// The ordered or played view over the saved page.
void list_view(int view) {
    ORDER_SONG_S& o = order_song;
    o.state = view;
    DPRINTF(1, "order_song.state = %d", view);
    vga_3th_reset_pip(1);
    if (g_mtv_pip_flag == 1) {
        g_mtv_pip_flag = 0;
        vga_3th_play_BG_video();
        g_need_chang_msg = 1;
    }
    const Rect& p = P();
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &o.buf[view].surface, 0, 0, p.w, p.h, &g_tmp_tbuf.surface[0], p.x, p.y,
                     p.w, p.h, &g_surface_tbuf, p.x, p.y, p.w, p.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    order_show(p);
    from_first_page();
}
}  // namespace

void VGA_3th_Iint_order(int) {
    if (VEXO_CUR_INIT_PROC != VGA_3th_Iint_order)
        open_page();
    else
        close_page();
}

// The common bar's video button: the page opens straight in its video view, without sliding in
// and without a list.
void order_open_video_view(void) {
    if (VEXO_CUR_INIT_PROC == VGA_3th_Iint_order) return;
    popup_hand_over(VGA_3th_Iint_order, VGA_3th_Order_Proc, VGA_3th_Iint_order);
    vga_3th_read_order_icon(0);
    overlay_keep_page_below(P());
    order_song.state = 0;
    VGA_3th_Order_MTV();
}

void VGA_3th_Order_fun1(void) { list_view(0); }
void VGA_3th_Order_Played(void) { list_view(1); }

void VGA_3th_Order_MTV(void) {
    ORDER_SONG_S& o = order_song;
    if (o.state == 2) return;
    o.state = 2;
    DPRINTF(1, "order_song.state = 2");
    const Rect& p = P();
    if (floating_page_below())
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_CHARACTERISTIC_surface, p.x + 200, p.y + 200, p.w, p.h,
                         &g_tmp_tbuf.surface[0], p.x, p.y, p.w, p.h, &g_surface_tbuf, p.x, p.y, p.w, p.h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
    else
        vga_copy(&g_tmp_tbuf.surface[0], p.x, p.y, &g_surface_tbuf, p.x, p.y, p.w, p.h);
    const Rect& m = mtv.icon_d[0];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &mtv.buf[0].surface, 0, 0, m.w, m.h, &g_tmp_tbuf.surface[0], m.x, m.y,
                     m.w, m.h, &g_surface_tbuf, m.x, m.y, m.w, m.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    // The picture's see-through window lets the video plane show.
    const int wx = m.x + 4, wy = m.y + 5;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, wx, wy, 341, 184, &mtv.buf[0].surface, 4, 5, 341, 184,
                     &g_surface_tbuf, wx, wy, 341, 184, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopyDest);
    VGA_Pip_Position[3][0] = (short)wx;
    VGA_Pip_Position[3][1] = (short)wy;
    VGA_Pip_Position[3][2] = 341;
    VGA_Pip_Position[3][3] = 184;
    order_show(p);
    order_show(m);
    Vexo_Set_Pip_Position(wx, wy, 341, 184, 0);
    g_pip_status = 1;
    g_update_playsong_flag = 1;
    Draw_Mtv_Song_Progress();
}

void VGA_3th_Order_OnePage(void) {
    ORDER_SONG_S& o = order_song;
    if (!o.one_page) {
        if (OrderSongCount < 9) {  // the summary shows eight of nine or more: say so
            vga_3th_tip_row(TIP_SUMMARY_FROM_NINE, 0xFF0000FF);
            return;
        }
        o.one_page = true;
        Draw_Order_Icon(0, 0);
    } else {
        o.one_page = false;
        order_restore(o.icon_d[3], 0);
        order_show(o.icon_d[3]);
    }
    from_first_page();
}

void VGA_3th_Order_PageUP(void) { Show_OrderSong_list_3th(1); }
void VGA_3th_Order_PageDN(void) { Show_OrderSong_list_3th(2); }

void VGA_3th_Order_Proc_pyKey(int mode) {
    if (mode == 0) memset(key_state, 0, sizeof key_state);
}

void VGA_3th_Order_Proc(void) {
    ORDER_SONG_S& o = order_song;
    if (g_needed_write_ordered != 0) {
        VGA_3th_Update_SongCount();
        g_needed_write_ordered = 0;
    }
    if (g_keyflag != 0 && o.state != 2 && frame_count == -3) {
        if (g_keyflag == 178) Show_OrderSong_list_3th(1);
        if (g_keyflag == 181) Show_OrderSong_list_3th(2);
        Box_Key_Borad = 0;
        return;
    }
    const int ev = g_msflag & 0x0F;
    if (o.state == 0) {
        if (ev == EV_PRESS && valid_range(comm.pos_c[0])) {
            switch_by_bar(o.icon_d[3], VGA_3th_Order_MTV);
            return;
        }
        if (!order_slide_flag) VGA_3th_Order_Proc_Key();
        if (VEXO_CUR_PROC_MOUSE != VGA_3th_Order_Proc) return;  // closed by the close button
        VGA_3th_Order_Proc_slide();
    } else if (o.state == 1) {
        VGA_3th_Order_played_Key();
        if (VEXO_CUR_PROC_MOUSE != VGA_3th_Order_Proc) return;
    } else {
        if (ev == EV_PRESS && valid_range(comm.pos_c[13])) {
            switch_by_bar(o.icon_d[1], VGA_3th_Order_MTV_Key);
            return;
        }
        VGA_3th_Order_MTV_Key();
    }
    if (g_msflag == EV_PRESS && o.state == 2 && press_flag) {
        press_flag = false;
        comm.state[0] = 0;
    }
    if (IsSwitch && plat_clock_ms() - PressTime < 200) return;
    if (ev != EV_PRESS || press_flag || order_slide_flag) return;
    if (g_cur_mousey < 620) press_flag = true;
    comm.icon_click = -1;
    const Rect& p = P();
    const Rect area = o.state == 2 ? Rect{p.x, p.y, 1000, 380} : p;
    if (!pointer_in(area)) {
        IsSwitch = false;
        VGA_3th_Iint_order(0);
        main_3th.icon_click = -1;
    }
}
