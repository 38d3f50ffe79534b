// The system settings tab (tab 1 of the setup home, the tab the home opens on): six switches,
// the system volume and base score bars, the language, serial peripheral, song search and
// wireless rows, the TV output and IP address labels, and the buttons that open the sub-screens
// (touch calibration, program update, machine information, TV output, clock, Wi-Fi, IP
// address). The tab edits the settings records in memory and writes all of them at every
// deinit; a change of language, peripheral or wireless mode takes effect at once. A change of
// peripheral goes through the peripheral confirmation dialog (screen 1017), whose answer comes
// back to the tab as pop data. Main thread only.
#pragma once
#include "vexo_vga/frame/confirm_dialog.h"
#include "vexo_vga/setup/setup_tab.h"

enum SYS_SETUP_LANG { SYS_SETUP_LANG_CHS = 0, SYS_SETUP_LANG_CHT = 1, SYS_SETUP_LANG_ENGLISH = 2 };
enum SYS_SETUP_PERIPHERAL {
    SYS_SETUP_PERIPHERAL_CLOSE = 0,
    SYS_SETUP_PERIPHERAL_19200 = 1,
    SYS_SETUP_PERIPHERAL_9600 = 2,
    SYS_SETUP_PERIPHERAL_T26 = 3,
};
enum SYS_SETUP_SONG_SEARCH { SYS_SETUP_SONG_SEARCH_PRECISE = 0, SYS_SETUP_SONG_SEARCH_VAGUE = 1 };
enum SYS_SETUP_WIRELESS_MODE { SYS_SETUP_WIRELESS_MODE_WLAN_CARD = 0, SYS_SETUP_WIRELESS_MODE_ROUTER = 1 };

struct system_setup_stru {
    int sys_volume;                // the system volume being edited (g_SystemVolume at init)
    unsigned char peripheral_bak;  // the peripheral option waiting for the dialog's answer
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 1 current
    pic_button_stru exit;
    switch_stru singer_pic, volume, next_song, cloud_to_local, score, wechat;
    int_bar_stru sys_vol;    // 0-100 in steps of 5
    int_bar_stru score_bar;  // 0-75 in steps of 5
    tabbar_stru lang;        // SYS_SETUP_LANG_*
    tabbar_stru peripheral;  // SYS_SETUP_PERIPHERAL_*
    tabbar_stru search;      // SYS_SETUP_SONG_SEARCH_*
    pic_button_stru screen_calibration, update_program, machine_info, tv_ouput;
    label_stru output_label;  // the TV output format
    pic_button_stru wireless_set;
    tabbar_stru wireless_opt;  // SYS_SETUP_WIRELESS_MODE_*; no current option without a dongle
    pic_button_stru ip_set;
    label_stru ip_label;   // host_ip
    label_stru tip_label;  // "Process..." while the wireless mode changes
    pic_button_stru set_time;  // opens the clock screen (read after the labels)
    int alloc_flag;            // 1 once an init ran: deinit writes the settings then
};

// The tab contract (setup_tab.h). init: 0, or -1 when the skin cannot be read (nothing drawn,
// nothing kept; the next deinit still writes the settings). Pop data
// {SETUP_HOME_POP_DATA_PERIPHERAL_CONFIRM, 1} applies the peripheral waiting in peripheral_bak.
int init_system_setup_sub_screen(void* para, void* data);
// Writes the basic settings, the setup record and the volume (g_SystemVolume and g_org_volume
// take the edited volume), then frees what init made. 0.
int deinit_system_setup_sub_screen(void* para);
int system_setup_action(void* para, int event, setup_sub_ret_stru* ret);
void draw_system_setup_sub_screen(void* para);

// The TV output format's name for a TV_format value (the active language).
const char* sys_setup_tv_format_text(int tv_format);

// The peripheral confirmation dialog (1017, "peripheral_confirm.pcx"): its answer (1 confirm,
// 2 cancel) pops it with pop data for the tab. The action returns the answer (0 none).
void init_peripheral_confirm_cancel_screen_para(screen_stru* scr);
int vga_peripheral_confirm_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_peripheral_confirm_action(void* para, int event);

// The sub-screens the tab pushes that other parts of the setup build.
void init_update_program_screen_para(screen_stru* scr);  // 1004
void init_set_ip_screen_para(screen_stru* scr);          // 1006
void init_set_router_screen_para(screen_stru* scr);      // 1014
void init_select_wifi_screen_para(screen_stru* scr);     // 1015
