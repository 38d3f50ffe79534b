// The service panel's actions: the members' favourites, the next background video, the change
// to the classic skin, and the touch setup, advertisement and feedback screens on the screen
// stack. Each closes the panel first, except the background video.
#include <cstring>

#include "core/settings/settings_store.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "net/zav_thread_communication.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/remote/key_injection.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_skin.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

// Names of the service functions (the panel's pictures carry their own labels).
const char* const VGA_3th_Sever_string[9][3] = {
    {"我的最爱", "我的最爱", "My Favorite"}, {"背景更换", "背景更换", "Background"},
    {"换肤", "换肤", "Change Skin"},         {"火警", "火警", "Escape"},
    {"校屏", "校屏", "Calibration"},         {"说明", "说明", "Notes"},
    {"手写祝福", "手写祝福", "Blessing"},    {"高级选项", "高级选项", "Advance"},
    {"评分功能", "评分功能", "Scoring"},
};

namespace {
// The panel is closed: the page below gives its handlers to the screen stack.
void hand_page_to_stack(void (*esc)(int)) { popup_hand_over(esc, proc_mouse, init_func); }

void push_screen(void (*fill)(screen_stru*)) {
    screen_stru scr{};
    fill(&scr);
    screen_push(&scr, nullptr);
}

void skin_change_notice() {
    char text[32];
    snprintf(text, sizeof text, "%s", g_SetupData.Language == '2' ? "Change Skin.." : "换肤切换中...");
    const int w = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    NEXUS_SurfaceHandle* surface = vga_3th_song_text_surface();
    if (surface == nullptr || w <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, surface, 0, 0, w, 32, &g_surface_tbuf, 600, 520, w, 32, &g_surface_tbuf,
                     600, 520, w, 32, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    update_disp(600, 520, w, 32);
}

void free_bubbles() {
    for (NEXUS_SurfaceHandle* s : {&g_CHARACTERISTIC_surface, &g_CHARACTERISTIC_surface2}) {
        if (*s == nullptr) continue;
        NEXUS_Surface_Destroy(*s);
        *s = nullptr;
        DPRINTF(4, "FREE ====================================");
    }
}

void classic_surfaces() {
    Vexo_Create_Vga_Rotation_Surface(0);
    Vexo_Create_Song_List_Surface(0);
    Vexo_Create_Show_Strings_Surface(0);
    Vexo_Create_Show_Page_Surface(0);
    Vexo_1st_ui_furface(0);
    Vexo_Create_First(0);
    DPRINTF(1, "***********g_Element=%d************\n\n", g_Element);
    DPRINTF(1, "***********g_pic_name_index=%d g_item_index=%d ************\n\n", g_pic_name_index, g_item_index);
    g_Element = 0;
    Vexo_Create_Second(0);
}
}  // namespace

void VGA_3th_FUWU_return(void) {
    VGA_3th_FUWU_esc(0);
    press_flag = true;
}

void VGA_3th_FUWU_adv_back(void) {
    g_msflag = 0;
    press_flag = true;
    VGA_3th_FUWU_esc(0);
}

void VGA_3th_FUWU_myfavor(void) {
    VGA_3th_FUWU_esc(0);
    Fancy_Surface_release(0);
    press_flag = false;
    VGA_3th_Init_FavorLogin(1);
}

void VGA_3th_FUWU_ChangeBG(void) {
    g_basic_setting.VGA_BG_Video_index++;
    DPRINTF(1, "g_BG_index=%d", g_basic_setting.VGA_BG_Video_index);
    vga_3th_play_BG_video();
    if (Save_BasicSetting() != 0) vga_3th_tip_text(setting_unsaved_in_use_text(), 0xFFFFFFFF, 0);
    Flush_uart_data();
}

// To the classic skin (the second one when the first cannot be shown; none, logged, when
// neither can). The setup record is not written: the skin in memory holds until the record is
// next saved.
void VGA_3th_FUWU_skin(void) {
    const unsigned char skin = vga_next_skin(g_SetupData.VGA_BG);
    if (skin == g_SetupData.VGA_BG) {
        DPRINTF(2, "no classic skin can be shown: the 3-D skin stays");
        return;
    }
    g_first_show_vga_flag = 0;
    g_pic_name_index = 0;
    g_rotation_main_flag = 0;
    VGA_3th_FUWU_surface(1, 1);
    DPRINTF(4, "=================");
    skin_change_notice();
    free_bubbles();
    DPRINTF(4, "=================");
    vga_3th_read_tese_icon(1);
    vga_3th_init(1);
    DPRINTF(4, "=================");
    vga_3th_stop_BG();
    g_need_chang_msg = 1;
    setting_store(g_SetupData.VGA_BG, skin);
    g_item_range = 0;
    g_msflag = 0;
    render_3d_on = 0;
    Ftp_Search_Type = 0;
    DPRINTF(4, "=================");
    classic_surfaces();
    DPRINTF(4, "=================");
    ReadVGACoordinate();
    // The skin's reload puts the main page back in its carousel mode; the mode the path pictures
    // took from the saved setting above holds, as after the classic skins' own switch.
    const int main_mode = g_First_mode_index;
    Vexo_Proc_Vga_Skin(0);
    g_First_mode_index = main_mode;
    Vexo_Change_Read_Font_Ico();
    Vexo_VGA_Init_Main(0);
    handwrite_pad_classic_place();
    g_need_chang_msg = 1;
}

void VGA_3th_FUWU_vga_setup(void) {
    VGA_3th_FUWU_return();
    hand_page_to_stack(esc_func);
    if (g_paused_flag != 1) {
        SendIR(89);
        g_paused_flag = true;
    }
    Show_Message = 0;
    Stop_Marquee();
    vga_copy(&g_surface_tbuf, 0, 0, &g_tmp_tbuf.surface[2], 0, 0, 1280, 720);
    Ftp_Pause_Start_Flag_bak = Ftp_Pause_Start_Flag;
    Ftp_Pause_Start_Flag = 1;
    sys_lang_bak = g_SetupData.Language;
    push_screen(init_input_setup_pswd_screen);
    vga_setup_flag = 1;
}

void vga_3th_information(void) {
    VGA_3th_FUWU_return();
    hand_page_to_stack(esc_func1);
    push_screen(init_adv_screen_para);
}

void vga_3th_info_feedback(void) {
    VGA_3th_FUWU_return();
    hand_page_to_stack(esc_func1);
    push_screen(init_info_feedback_screen_para);
}

// Spare actions of the panel's first design.
void VGA_3th_FUWU_mycd(void) {}
void VGA_3th_FUWU_mymtv(void) {}
void VGA_3th_FUWU_dating(void) {}
void VGA_3th_FUWU_network(void) {}
