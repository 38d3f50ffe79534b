// The way into the touch setup: the setup password screen (1001), which the service panel
// pushes, the system information screen (1002) with the service key, and the update
// confirmation dialog (1017) in front of the online update screen. The screens follow the
// pattern of setup_screen.h. Main thread only.
#pragma once
#include "vexo_vga/frame/confirm_dialog.h"
#include "vexo_vga/setup/setup_screen.h"

struct input_setup_pswd_stru {
    pic_stru bg_pic;
    pic_button_stru exit;  // leaves setup
    char pswd[7];          // the password in force
    char input_pswd[7];    // the digits typed so far
    pic_button_stru digit[10];
    pic_button_stru del;
    pic_button_stru del_all;
    pic_button_stru confirm;
    label_stru pswd_label;       // one '*' per typed digit
    popup_label_stru pop_label;  // (520, 533) 320 x 32, red
    bool asking;                 // the update button's question is out to the cloud thread
    unsigned ask;                // its number (net/cloud/version_ask.h)
    uint32_t ask_until;          // plat_clock_ms past which the cloud counts as out of reach
};

struct setup_system_info_stru {
    pic_stru bg_pic;
    pic_button_stru exit;     // leaves setup
    pic_button_stru confirm;  // on to the setup home
    pic_button_stru back;     // leaves setup
    pic_button_stru update;   // the program update from the cloud
    label_stru key_label;     // the service key
    label_stru ver_label;
    label_stru hdd_ver_label;
    label_stru bcm_ver_label;
    label_stru SN_label;
    label_stru pic_ver_label;
    label_stru kernel_ver_label;
    popup_label_stru pop_label;  // (520, 533) 320 x 32, red
    bool asking;                 // the update button's question is out to the cloud thread
    unsigned ask;                // its number (net/cloud/version_ask.h)
    uint32_t ask_until;          // plat_clock_ms past which the cloud counts as out of reach
};

// The screens' entries for the stack.
void init_input_setup_pswd_screen(screen_stru* scr);   // id 1001
void init_setup_system_info(screen_stru* scr);          // id 1002
void init_update_confirm_cancel_screen_para(screen_stru* scr);  // id 1017

// Setup password screen. NEW loads the password in force (creating the password file with the
// default when it is missing; -1 when it cannot be made). Entry data is ignored.
int input_pswd_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int input_pswd_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
// Digits (six at most), delete, delete-all, confirm (the password replaces this screen by the
// system information; the restore code clears the cloud records first) and exit. 1 when a
// button was used.
int input_pswd_action(void* para, int event);
void draw_input_pswd_screen(void* para);
// The restore code the password screen takes (a build setting).
const char* input_pswd_restore_code(void);

// System information screen: a new service key (and reset code) on every entry.
int system_info_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int system_info_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int system_info_action(void* para, int event);
void draw_system_info_screen(void* para);

// Update confirmation dialog: "update_confirm.pcx"; its action returns the dialog's answer
// (0 none, 1 confirm, 2 cancel) after acting on it.
int vga_update_confirm_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_update_confirm_action(void* para, int event);

// The online update screen (1018) and the update wish in the update version record
// (vexo_vga/setup/online_update_screen.cpp).
void init_update_online_screen_para(screen_stru* scr);
// Sets update_flag in "update_file_version.txt", making the record when it cannot be read: false
// when the record could not be written (the wish is then as it was).
[[nodiscard]] bool set_update_flag(int update_flag);
