// The network screens of the system settings tab: the machine's address (1006), the access
// point's passphrase (1014) and the choice of a Wi-Fi network to join (1015). Each is pushed on
// the stack over the tab and follows setup_screen.h; the link itself (address, passphrase file,
// scan, connect) is the Wi-Fi link layer's (tv_ui/setup/wifi_link.h). Main thread only.
#pragma once
#include "vexo_vga/setup/setup_screen.h"
#include "vexo_vga/widgets/vexo_input.h"
#include "vexo_vga/widgets/vexo_switch.h"

// --- the address screen ("ip_set.pcx") ---
struct set_ip_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // the system tab current
    pic_button_stru exit;     // leaves setup
    pic_button_stru back;     // back to the system tab
    char ip[16];              // the address being typed; empty after every confirm
    label_stru ip_label;
    tri_pic_button_stru digit[10];
    tri_pic_button_stru dot;
    tri_pic_button_stru del;
    tri_pic_button_stru del_all;
    tri_pic_button_stru confirm;
    popup_label_stru pop_label;  // (480, 533) 320 x 32, red
};

void init_set_ip_screen_para(screen_stru* scr);  // id 1006
int vga_set_ip_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* exchage_ptr);
int vga_set_ip_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_set_ip_action(void* para, int flag);
// Greys every key that would not keep the text an address in the making: no leading zeros, no
// group above 255, four groups at most; confirm only on four whole groups.
void set_mask(void* para_ptr);
void vga_draw_set_ip(void* para_ptr);

// --- the access-point screen ("route_setting.pcx") ---
struct set_router_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;
    pic_button_stru exit, back;
    unsigned char old_pswd_switch;  // the passphrase state in the file (1 active)
    char old_pswd[9];               // the passphrase in the file
    unsigned char pswd_switch;      // the state the switch shows
    char pswd[9];                   // the new passphrase being typed, digits only
    switch_stru route_switch;
    label_stru pswd_label;  // one '*' per typed digit, always
    label_stru tip_label;   // the saving notice
    label_stru route_name;  // the access point's name and state
    pic_button_stru digit[10];
    pic_button_stru del, del_all, confirm;
};

void init_set_router_screen_para(screen_stru* scr);  // id 1014
int vga_set_router_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* exchage_ptr);
int vga_set_router_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_set_router_action(void* para, int flag);
// The passphrase (8 characters) and its state (1 active) from the access point's configuration:
// 0, or -1 with both empty when the file or its passphrase line is missing.
int read_route_setting(char* pswd, unsigned char* pswd_switch);
// Writes the screen's switch and passphrase into the configuration and restarts the access point
// when either changed; WifiPasswdFlag follows the switch. 0 when the file, read back, holds them;
// else -1, the screen's record of the file and WifiPasswdFlag then as the file holds them.
[[nodiscard]] int save_route_setting(void* para_ptr);
void vga_draw_set_router(void* para_ptr);

// --- the Wi-Fi network screen ("wifi_select.pcx" and the three keyboards) ---
struct setup_wifi_stru {
    char name[33];               // at most 32 bytes
    unsigned char strength;      // the signal value, 0-100
    unsigned char lock_state;    // 0 encrypted, 1 open
    unsigned char linked;        // 1 for the network of the last link
};

constexpr int WIFI_ROWS = 4;

struct select_wifi_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;
    pic_button_stru exit, back;
    label_stru tip_label;   // while scanning or connecting
    label_stru page_label;  // "page/pages"
    text_button_stru wifi_item[WIFI_ROWS];
    pic_button_stru pre, next;
    popup_label_stru pop_label;  // (384, 533) 640 x 32, red with a black edge
    NEXUS_SurfaceHandle lock_sur;
    Rect lock_pos[WIFI_ROWS];
    NEXUS_SurfaceHandle strength_sur, strength_hili_sur;
    Rect stren_pos[WIFI_ROWS];
    NEXUS_SurfaceHandle linked_sur;
    Rect linked_offset;  // x, y from the row's signal bar; w, h the mark's size
    int cur_index;       // first network of the page, a multiple of 4
    int cur_count;       // networks on the page
    int all_count;       // networks in the scan, hidden ones not counted
    setup_wifi_stru wifi_list[WIFI_ROWS];
    input_cntl_stru input_cntl;  // the keyboard while one is shown
    INPUT_TYPE_ENUM input_state;
    char input_text[21];  // the typed password, kept across keyboards
};

void init_select_wifi_screen_para(screen_stru* scr);  // id 1015
int vga_select_wifi_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* exchage_ptr);
int vga_select_wifi_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_select_wifi_action(void* para, int flag);
// Networks start .. start + count - 1 of the scan's list into list (the rest of the rows
// emptied): the number written, or -1 when the list cannot be opened. With all_count the
// whole list is counted into it.
int get_wifi_list(int start, int count, setup_wifi_stru* list, int* all_count);
void draw_wifi(void* para_ptr);
void vga_draw_select_wifi(void* para_ptr);
// Make or free the keyboard of input_state (nothing for INPUT_TYPE_NULL).
int init_input_cntl(void* para_ptr);
int deinit_input_cntl(void* para_ptr);
