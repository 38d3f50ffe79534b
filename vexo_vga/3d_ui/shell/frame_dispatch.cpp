// One frame of the 3-D skin: the pointer dispatcher hands over the pass's input, and the current
// page (or the preview, or the full-screen video) takes it; then the per-pass work of the skin.
#include "core/boot/main_loop_wait.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "gl/render/gl_window.h"
#include "gl/render_requests.h"
#include "library/usb/vga_usb.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vga_pages.h"

void (*VEXO_ESC_PROC_bak_favor)(int);
bool press_flag;
long long g_time_out_3th = -1;
Rect g_tip_rect_3th;
int g_pointer_source;

namespace {
constexpr int kTouchHoldPasses = 20;

// Dispatcher statics: a touch was seen, and passes without a touch report since; this pass's
// report began a touch.
int touch_bak, touch_cnt;
bool touch_began;

void release_singer_surfaces(void) {
    if (VEXO_CUR_INIT_PROC != vga_3th_init_main && VEXO_CUR_INIT_PROC != VGA_3th_Init_Singer_Song_List) return;
    if (g_SingerBase_Surface == nullptr) return;
    DPRINTF(4, "-------------------------------------------");
    singer_page_surfaces_free();
    DPRINTF(4, "-------------------------------------------");
}


bool order_video_view(void) { return VGA_3th_MTV_Flag() != 0; }

// The ordered-songs page's video view gets its window back inside the MTV frame.
void back_to_order_video(void) {
    const short* r = VGA_Pip_Position[3];
    Vexo_Set_Pip_Position(r[0], r[1], r[2], r[3], 2);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, r[0], r[1], r[2], r[3], &mtv.buf[0].surface, 4, 5, 341,
                     184, &g_surface_tbuf, r[0], r[1], r[2], r[3], NEXUS_BlitColorOp_eCopySource,
                     NEXUS_BlitAlphaOp_eCopyDest);
    if (g_mtv_pip_flag != 2) return;
    g_mtv_pip_flag = 1;
    g_second_pip_x = g_second_pip[2].x;
    g_second_pip_y = g_second_pip[2].y;
    g_second_pip_w = g_second_pip[2].w;
    g_second_pip_h = g_second_pip[2].h;
    vga_3th_play_BG_video();
    const Rect& d = g_second_pip[1];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_second_pip_base.surface, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y,
                     d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// While the video fills the screen only a press counts: it brings the video back to its window
// and is consumed. True when the pass ends here.
bool full_screen_video(void) {
    if (g_pip_status != 2) return false;
    if ((g_msflag & 9) != 9 && DataFlag == 0) return true;
    DataX = DataY = 0xFFFF;
    if (DataFlag1 != 0) DataFlag2 = DataFlag1 = DataFlag = 0;
    vga_3th_full_screen_back();
    for (int i = 0; i < 3; i++) mdata[i] = Box_Mouse[i] = 0;
    Flush_uart_data();
    return true;
}
}  // namespace

void vga_3th_full_screen_back(void) {
    g_pip_status = g_pip_mode_back.load();
    if (order_video_view()) {
        back_to_order_video();
    } else if (VEXO_CUR_INIT_PROC == vga_usb_video_init) {
        const short* r = VGA_Pip_Position[3];  // the USB video page's window
        Vexo_Set_Pip_Position(r[0], r[1], r[2], r[3], 2);
    } else {
        Vexo_Set_Pip_Position(1052, 13, 38, 33, 2);
        vga_3th_reset_pip(1);
    }
    g_time_mouse = g_time_mouse_auto_chang_to_fullscreen = vga_now_ms();
    if (vga_close_full_screen_window())
        DPRINTF(1, "FULL SCREEN to PIP =============================");
    else
        vga_3th_play_BG_video();
    update_disp(0, 0, 1280, 720);
}

namespace {
void right_button(int touch_screen_flag, unsigned msflag) {
    if (touch_screen_flag == 0 || msflag != 10 || g_BG_play_flag == 0) return;
    if (order_video_view()) vga_3th_reset_pip(1);
    if (g_registration_flag_prev != 1 && VEXO_ESC_PROC != nullptr) VEXO_ESC_PROC(1);
}

void deletion_tips(void) {
    if (Del_Start_Flag && render_3d_on == 0) {
        Auto_Del_Vga_Tip(1);
    } else if (Del_End_Tip_Flag) {
        Auto_Del_Vga_Tip(0);
        Del_End_Tip_Flag = false;
    }
}

// The page's handler for the pass. A release that ends a press on the common bar stays the
// bar's, also when the page leaves on it (the USB page leaves on a release outside it) for a
// page whose entry forgets the bar's press and parks the pointer (the main page's does): the bar
// then takes the tap where the finger lifted, on the page that comes, as on every page, rather
// than drawing its button pressed and doing nothing.
void page_handler(void) {
    const bool release = (g_msflag & 0xF) == 8;
    const int pressed = comm.click_state, icon = comm.icon_click;
    const int x = g_cur_mousex, y = g_cur_mousey;
    if (popup_closed_holds_touch()) return;
    VEXO_CUR_PROC_MOUSE();
    if (release && pressed >= 0 && pressed <= comm.total && comm.click_state == -1) {
        comm.click_state = pressed;
        comm.icon_click = icon;
        g_cur_mousex = x;
        g_cur_mousey = y;
    }
}

// A song preview plays (the background video plays through the same chain): it takes the pass.
bool preview_takes_pass(void) { return g_proc_preview_flag != -1 && g_BG_play_flag == 0 && g_vga_preview_flag == 3; }

// The page takes the pass unless a song preview plays; true when the pass ends with the preview.
bool page_or_preview(void) {
    if (!preview_takes_pass()) {
        if (g_vga_preview_flag != 3 && g_second_decoder_start == 0 && VEXO_CUR_INIT_PROC != VGA_3th_CHANGJING_init) {
            g_BG_save_flag = 0;
            vga_3th_play_BG_video();
        }
        if (comm.vol_disp_step == 0) {
            if (VEXO_CUR_PROC_MOUSE != nullptr) page_handler();
            if (VEXO_CUR_PROC != nullptr) VEXO_CUR_PROC();
        }
        return false;
    }
    vga_3th_preview_proc();
    if (g_registration_flag_prev == 1 || g_preview_width_step < 80) {
        Draw_Song_Progress();
        if (g_tpflag != 0) Vexo_show_mouse();
        return true;
    }
    return false;
}

void skin_steps(void) {
    const bool bubbles = VEXO_CUR_PROC_MOUSE == VGA_3th_Tese_Proc && TeseTypeFlag == 1;
    if (g_tpflag != 0 && render_3d_on == 0 && (frame_count == -3 || render_mode == 10) && !bubbles)
        Vexo_show_mouse();
    if (VEXO_CUR_PROC_MOUSE == VGA_3th_Tese_Proc && VEXO_CUR_PROC_MOUSE_bak == VGA_3th_Tese_Proc &&
        render_mode == 4 && render_3d_on == 0 && frame_count == -3) {
        VEXO_CUR_PROC_MOUSE_bak = vga_3th_proc_main_mouse;
        VGA_3th_Init_Tese(0);
        Change_Render_Mode(4);
        g_SpecialPage_3Dflag = 1;
        DPRINTF(4, "-------------------------------------------");
    }
    if (g_fuwu_adv_disp == 0) vga_3th_timer_main();
    Draw_Mtv_Song_Progress();
    vexo_songlist_proc();
    if (vga_setup_flag == 0 && g_fuwu_adv_disp == 0 && VEXO_CUR_PROC_MOUSE != VGA_3th_Order_Proc) vga_3th_common();
    VGA_DrawLogoAnimation();
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Top && render_3d_on == 0 && g_pip_status != 2) VGA_3th_TOP_effect();
}
}  // namespace

int VGA_3th_MTV_Flag(void) { return VEXO_CUR_PROC_MOUSE == VGA_3th_Order_Proc && order_song.state == 2 ? 1 : 0; }

void Proc_VGA_3th(int touch_screen_flag, unsigned msflag, unsigned keyflag) {
    g_keyflag = (int)keyflag;
    g_msflag = (int)msflag;
    g_tpflag = touch_screen_flag;
    if (touch_screen_flag != 0) g_pointer_source = touch_screen_flag;
    g_vga_picture_index = 1;
    release_singer_surfaces();
    vga_3th_touch_hold(touch_screen_flag);
    if (full_screen_video()) return;
    right_button(touch_screen_flag, msflag);
    deletion_tips();
    if (page_or_preview()) return;
    if (g_SetupData.VGA_BG == 2) skin_steps();
}

// The idle step's 1 ms pause: within the main loop's pass it lengthens the pass's final wait.
void vga_3th_viod(void) { vexo_main_loop_pause_us(1000); }

// Only the main page at its idle: every other page, and the main page while anything moves on it
// (an effect of the renderer, a frame waiting for the compositor, the logo's replay, a preview,
// a pop-up, a tip of the deletion, a touch being held), keeps the idle frame pace. What is left
// has asked for its time, or is looked at at the common bar's pace (the bar's look, 100 ms).
bool vga_3th_pass_at_rest(void) {
    if (VEXO_CUR_INIT_PROC != vga_3th_init_main || VEXO_CUR_PROC_MOUSE != vga_3th_proc_main_mouse ||
        VEXO_CUR_PROC != vga_3th_viod || main_3th.cur_cate != 0)
        return false;
    if (render_3d_on != 0 || !gl_frames_settled()) return false;
    if (!vga_3th_main_switch_at_rest() || vga_logo_animating() || !vga_3th_common_at_rest()) return false;
    if (preview_takes_pass() || g_proc_preview_flag > 0 || g_fuwu_adv_disp != 0) return false;
    if (Del_Start_Flag || Del_End_Tip_Flag) return false;
    return !(touch_bak == 1 && press_flag);
}

bool vga_3th_pointer_hovers(void) { return g_pointer_source != 1; }

bool vga_3th_release_lights(bool acts) { return acts || vga_3th_pointer_hovers(); }

void vga_3th_touch_hold(int touch_screen_flag) {
    touch_began = touch_screen_flag == 1 && touch_bak == 0;
    if (touch_screen_flag == 1) {
        touch_bak = 1;
        touch_cnt = 0;
    } else if (touch_screen_flag == 0 && touch_bak == 1 && ++touch_cnt > kTouchHoldPasses) {
        press_flag = false;
        touch_bak = 0;
    }
}

bool vga_3th_touch_began(void) { return touch_began; }
