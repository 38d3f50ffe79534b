// The system settings tab (tab 1 of the setup home), as far as it is built: its skin "sys_setup.pcx"
// gives the page's background, the head tab bar and the exit button, which work as on every
// tab; the tab's own controls come with the tab itself (least_tabs.cpp). Main thread only.
#pragma once
#include "vexo_vga/setup/setup_tab.h"

struct system_setup_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 1 current
    pic_button_stru exit;
};

// The tab contract (setup_tab.h).
int init_system_setup_sub_screen(void* para, void* data);
int deinit_system_setup_sub_screen(void* para);
int system_setup_action(void* para, int event, setup_sub_ret_stru* ret);
