// The add and delete songs tab (tab 2 of the setup home), as far as it is built: its skin "add_del_song.pcx"
// gives the page's background, the head tab bar and the exit button, which work as on every
// tab; the tab's own controls come with the tab itself (least_tabs.cpp). Main thread only.
#pragma once
#include "vexo_vga/setup/setup_tab.h"

struct add_del_song_home_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 2 current
    pic_button_stru exit;
};

// The tab contract (setup_tab.h).
int init_add_del_song_home(void* para, void* data);
int deinit_add_del_song_home(void* para);
int add_del_song_home_action(void* para, int event, setup_sub_ret_stru* ret);
