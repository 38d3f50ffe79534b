// The password change tab (tab 0 of the setup home): the current password, the new one twice,
// a keypad; a successful confirm replaces the password file. Main thread only.
#pragma once
#include "vexo_vga/setup/setup_tab.h"

struct sys_pswd_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 0 current
    pic_button_stru exit;
    textinput_stru old_pswd;
    textinput_stru new_pswd1;
    textinput_stru new_pswd2;
    pic_button_stru digit[10];
    pic_button_stru del;
    pic_button_stru del_all;
    pic_button_stru confirm;
    textinput_stru* selected_textinput;  // the field that takes the keys
    popup_label_stru pop_label;  // (480, 533) 320 x 32, white on a black border
};

// The tab contract (setup_tab.h). init zeroes the whole state, so typed entries never survive
// a switch of tabs.
int init_set_pswd_sub_screen(void* para, void* data);
int deinit_set_pswd_sub_screen(void* para);
int set_pswd_action(void* para, int event, setup_sub_ret_stru* ret);
void draw_set_pswd_sub_screen(void* para);
