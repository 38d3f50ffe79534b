// One pass of the pointer dispatcher: input to cursor and events, then the per-pass work of the
// touch screen (timers, animations, queue refresh, full-screen video). Main thread.
#include <cstdio>
#include <cstring>

#include "core/boot/main_loop_wait.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/favourites_pages.h"
#include "vexo_vga/classic/select_song.h"
#include "vexo_vga/frame/pass_rest.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr long long kTipMs = 3000, kIdleMs = 2000, kFullScreenMs = 120000, kBackgroundVideoMs = 20;
constexpr int kMouseMaxX = 1247, kMouseMaxY = 687, kTouchMaxX = 1248, kTouchMaxY = 688;

// Marks that pointer input was seen; the first pass installs the main page once (main thread).
int g_pointer_seen;
// Set while a TV mode has the touch screen (main thread).
bool g_screen_lent_to_tv;

bool three_d_skin() { return g_SetupData.VGA_BG == 2; }

void video_fills_screen() {
    Vexo_Set_Pip_Position(0, 0, 1280, 720, 1);
    g_pip_mode_back = g_pip_status.load();
    g_pip_status = 2;
}

void input_seen(long long now) {
    g_time_mouse = g_time_mouse_auto_chang_to_fullscreen = g_time_bg_to = now;
    g_pointer_seen = 1;
}

// Wheel packet: a page key for the current page's action.
void wheel(void) {
    if (mdata[2] == 255) Box_Key_Borad = 178;
    if (mdata[2] == 1) Box_Key_Borad = 181;
    if (!three_d_skin() && g_vga_preview_flag == 3) {
        Box_Key_Borad = 0;
    } else if (VEXO_CUR_PROC != nullptr) {
        VEXO_CUR_PROC();
    }
    mdata[0] = 0;
}

// Relative mouse motion: bit 4 / bit 5 of the status are the signs; the mouse's upward motion
// moves the cursor up.
void mouse_move(int* x, int* y) {
    const int dx = mdata[1], dy = mdata[2];
    if (dx != 0) {
        if (mdata[0] & 0x10) {
            *x -= (256 - dx) & 127;
            if (*x < 0) *x = 0;
        } else {
            *x += dx & 127;
            if (*x > kMouseMaxX) *x = kMouseMaxX;
        }
    }
    if (dy != 0) {
        if ((mdata[0] & 0x20) == 0) {
            *y -= dy & 127;
            if (*y < 0) *y = 0;
        } else {
            *y += (256 - dy) & 127;
            if (*y > kMouseMaxY) *y = kMouseMaxY;
        }
    }
}

// Returns the pointer source of the event (0 none, 1 touch, 2 mouse); the pass ends after the
// 3-D hand-over when it returns -1.
int event_step(long long now) {
    int source = 0;
    if (DataX != 0xFFFF && DataY != 0xFFFF && g_basic_setting.peripheral_device != '0') {
        source = 1;
    } else if (mdata[0] >= 8 && mdata[0] <= 240) {
        source = 2;
    } else {
        return 0;
    }
    input_seen(now);
    if (source == 2 && mdata[0] == 92 && mdata[1] == 0) {
        wheel();
        return 0;
    }
    int x = g_cur_mousex, y = g_cur_mousey;
    if (source == 2) {
        g_old_cur_mousex = g_cur_mousex;
        g_old_cur_mousey = g_cur_mousey;
        mouse_move(&x, &y);
    }
    g_item_range = g_slide_area_flag = g_chang_mouse_flag = 0;
    if (source == 1) {
        g_old_cur_mousex = g_cur_mousex;
        g_old_cur_mousey = g_cur_mousey;
        vga_map_touch(DataX, DataY, &x, &y);
        DataX = DataY = 0xFFFF;
        if (DataFlag2 != 0) {
            mdata[0] = 8;
            DataFlag2 = 0;
        } else {
            mdata[0] = 9;
        }
        x = x < 0 ? 0 : (x > kTouchMaxX ? kTouchMaxX : x);
        y = y < 0 ? 0 : (y > kTouchMaxY ? kTouchMaxY : y);
    }
    g_cur_mousex = x;
    g_cur_mousey = y;
    if (three_d_skin()) {
        Proc_VGA_3th(source, mdata[0], Box_Key_Borad);
        return -1;
    }
    vga_pointer_classic_event();
    mdata[0] = 0;
    return source;
}

void three_d_pass(void) {
    favor_page_follow();  // a list changed elsewhere is rebuilt before the pass's tap acts
    Proc_VGA_3th(0, mdata[0], Box_Key_Borad);
    if (g_needed_reshow_inquery == 1 && g_pip_status != 2) {
        if (VEXO_CUR_PROC_MOUSE == VGA_3th_Order_Proc || VEXO_CUR_PROC_MOUSE == VGA_3th_Favor_Proc) {
            PlayListLock lock(__LINE__);
            PlayListChangeRepaint change;
            VGA_3th_Update_PlayList();
        }
        VGA_3th_Update_SongCount();
        g_needed_reshow_inquery = 0;
        g_other_close_request = false;  // no classic pop-up on this skin
    }
    vga_3th_badges_follow();
    Disp_tv_vga();
}

void idle_and_queue_steps(long long now) {
    if (g_tip_time_out != 0 && now - g_tip_time_out > kTipMs) {
        Vexo_show32font_strings(g_tip_x, g_tip_y, "", 2, 0);
        g_tip_time_out = 0;
    }
    if (now - g_time_mouse > kIdleMs && g_pip_status != 2) {
        if (!(g_basic_setting.VGA_BG_Video_flag == 1 && g_BG_play_flag == 0)) Vexo_Rotation_Main();
        g_first_show_element = 0;
        if (g_time_mouse == 0) {
            g_time_mouse = 1;
            memset(mdata, 0, sizeof mdata);
            memset(Box_Mouse, 0, sizeof Box_Mouse);
        }
        vexo_main_loop_pause_us(20000);  // within the main loop's pass: part of its final wait
    } else if (VEXO_CUR_PROC == Vexo_VGA_Proc_Main && g_First_mode_index != 0 && g_pip_status != 2) {
        Vexo_Rotation_Main();
    }
    favourites_list_follow();
    // Under the Others pop-up the queue page waits for its repaint until the pop-up closes.
    const bool covered = VEXO_CUR_PROC == Vexo_VGA_Proc_Other && VEXO_CUR_PROC_BAK == Vexo_VGA_Proc_Inquery;
    if (g_needed_reshow_inquery == 1 && !covered) {
        if (VEXO_CUR_PROC == Vexo_VGA_Proc_Inquery) {
            const bool bar = g_vga_preview_flag == 3 && g_proc_preview_flag == 0;
            if (bar) Disp_preview_tip(0);
            PlayListChangeRepaint change;
            Show_Inquery_SongList(0);
            if (bar) Disp_preview_tip(1);
        }
        g_needed_reshow_inquery = 0;
    }
}

// The video back into its remembered window and the page shown again, the idle time restarted.
void full_screen_back(void) {
    g_pip_status = g_pip_mode_back.load();
    const short* r = VGA_Pip_Position[g_pip_status & 3];
    Vexo_Set_Pip_Position(r[0], r[1], r[2], r[3], 2);
    g_time_mouse = g_time_mouse_auto_chang_to_fullscreen = vga_now_ms();
    if (vga_close_full_screen_window()) DPRINTF(1, "FULL SCREEN to PIP =============================");
}

// A TV mode lent the screen to the TV's picture (or to the video alone, on the way into the
// mode); the pointer dispatcher runs again only once the mode has ended. The page comes back
// then, as a waking touch would bring it, and no touch is used up.
void screen_back_from_tv(void) {
    if (!g_screen_lent_to_tv) return;
    g_screen_lent_to_tv = false;
    if (g_pip_status != 2) return;
    DPRINTF(1, "the TV's mode has ended: the touch screen's page again");
    if (three_d_skin())
        vga_3th_full_screen_back();
    else
        full_screen_back();
}

void full_screen_steps(long long now) {
    if (g_time_mouse_auto_chang_to_fullscreen == 0) {
        g_time_mouse_auto_chang_to_fullscreen = g_time_mouse = now;
    } else if (now - g_time_mouse_auto_chang_to_fullscreen > kFullScreenMs && g_pip_status != 2 &&
               !(g_vga_preview_flag == 3 && g_vga_picture_index == 3)) {
        video_fills_screen();
    }
    if (g_pip_status != 2 || ((mdata[0] & 9) != 9 && DataFlag == 0)) return;
    // The press that wakes the screen acts on nothing else.
    DataX = DataY = 0xFFFF;
    if (DataFlag1 != 0) DataFlag2 = DataFlag1 = DataFlag = 0;
    full_screen_back();
    memset(mdata, 0, sizeof mdata);
    memset(Box_Mouse, 0, sizeof Box_Mouse);
    Flush_uart_data();
    BKNI_Sleep(1000);
}

void background_video_step(long long now) {
    if (g_basic_setting.VGA_BG_Video_flag != 1 || g_second_decoder_start != 0 || g_vga_picture_index == 3 ||
        g_BG_File_flag == g_SetupData.VGA_BG || g_other_pop_flag != 0 || g_pip_status == 2 || g_BG_play_flag != 0)
        return;
    if (g_time_bg_to == 0) g_time_bg_to = now;
    if (now - g_time_bg_to > kBackgroundVideoMs) {
        g_time_bg_to = -1;
        update_disp(0, 0, 1280, 600);
        DPRINTF(1, "testst");
        VGA_BG_Video_set(g_vga_picture_index, g_vga_picture_index, 1);
        DPRINTF(1, "\n***g_BG_play_flag = %d*** \n", (int)g_BG_play_flag);
    }
}
}  // namespace

// The argument is not used: the main loop passes 0.
void vexo_proc_mouse(int) {
    memcpy(mdata, Box_Mouse, sizeof mdata);
    memset(Box_Mouse, 0, sizeof Box_Mouse);
    if (g_basic_setting.VGADemand == 0) {
        if (g_pip_status != 2) {
            video_fills_screen();
            Disp_tv_vga();
        }
        return;
    }
    screen_back_from_tv();
    if (g_time_mouse != 0 && g_pip_status != 2 && event_step(vga_now_ms()) < 0) return;
    if (three_d_skin()) {
        three_d_pass();
        return;
    }
    if (g_song_change != 0 && g_pip_status != 2 && VEXO_CUR_PROC != nullptr) {
        VEXO_CUR_PROC();
        g_song_change = 0;
    }
    if (g_singer_change != 0 && g_pip_status != 2 && VEXO_CUR_PROC != nullptr) {
        VEXO_CUR_PROC();
        g_singer_change = 0;
    }
    vga_serve_other_close_request();
    if (g_vga_navigation_flag == 0 && g_slide_flag != 1) Vexo_Check_HandWrite_Time();
    if (g_preview_needed_auto_slide != 0) vga_anim_preview_fly();
    vga_anim_button_frames();
    if (g_proc_preview_flag != 0) vga_anim_preview_open();
    const long long now = vga_now_ms();
    idle_and_queue_steps(now);
    full_screen_steps(vga_now_ms());
    if (g_pointer_seen == 0) {
        VEXO_CUR_PROC = Vexo_VGA_Proc_Main;
        VEXO_ESC_PROC = nullptr;
        g_pointer_seen = 1;
        Vexo_show_mouse();
    }
    XingXing_disp();
    Song_Select_Move_Proc(0);
    Disp_tv_vga();
    background_video_step(vga_now_ms());
}

bool vga_pass_at_rest(void) {
    if (three_d_skin()) return vga_3th_pass_at_rest();  // its frame dispatcher says
    if (g_basic_setting.VGADemand == 0) return true;  // the video fills the screen at every pass
    // Full-screen video: the page's rotation, sparkles, button frames and the TV picture's copy
    // stand still, and a touch or a mouse packet wakes the loop; left are the steps that run
    // whatever the window: the handwriting pad's pause, the preview's fly and opening, a tip's
    // end and flying labels.
    return g_pip_status == 2 && g_DataIndex == 0 && g_preview_needed_auto_slide == 0 && g_proc_preview_flag == 0 &&
           g_tip_time_out == 0 && Select_song_move_flag == 0;
}

void vga_screen_lent_to_tv(void) { g_screen_lent_to_tv = true; }

// Raised by the preview fly step so that the first-pass set-up is not repeated.
void vga_pointer_seen_bump(void) { g_pointer_seen++; }
void vga_pointer_reset_first_pass(void) { g_pointer_seen = 0; }

void vga_tip_line(const char* text) {
    Vexo_show32font_strings(g_tip_x, g_tip_y, text, 2, 0);
    g_tip_time_out = vga_now_ms();
}
