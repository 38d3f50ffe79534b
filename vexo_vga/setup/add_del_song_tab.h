// The add and delete songs tab (tab 2 of the setup home): batch add and batch delete, each
// finding its list file on a ready disc or, through the file chooser, on a USB disk; and the
// auto-delete switch (autoDel of the basic settings) with its tip. Main thread only.
#pragma once
#include "vexo_vga/setup/select_file_screen.h"

enum { ADD_DEL_SONG_OPTION_BATCH_ADD = 0, ADD_DEL_SONG_OPTION_BATCH_DEL = 1 };

struct add_del_song_home_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 2 current
    pic_button_stru exit;
    pic_button_stru option_button[2];
    popup_label_stru pop_label;         // (480, 533) 320 x 32, white on a black border
    select_file_output_stru* file_list;  // the chooser's pick on its way to a batch screen
    int alloc_flag;                     // 1 once the widgets were made
    int item;                           // the option that opened the chooser
    switch_stru auto_del;
    pic_stru tip_bg_pic;                // the tip, composed over the background
    NEXUS_SurfaceHandle tip_bg_bak;     // the plain background under the tip
};

// The tab contract (setup_tab.h). Pop data {SETUP_HOME_POP_DATA_SELECT_FILE, list} pushes the
// batch screen of the option chosen last with the list instead of building the tab.
int init_add_del_song_home(void* para, void* data);
// Writes the basic settings (autoDel), then frees what init made.
int deinit_add_del_song_home(void* para);
int add_del_song_home_action(void* para, int event, setup_sub_ret_stru* ret);
void draw_add_del_song_home(void* para);
void draw_auto_del_tip(void* para);

// The chooser's filters: 1 (FILE_JUDGE_RESULT_NOT_FILTER) when the last component of the path
// is exactly one of the two list names, else 0.
int judge_batch_add_file(const char* path);
int judge_batch_del_file(const char* path);

// The batch screens (id 1013), pushed with a path list whose first entry is the list file.
void init_batch_add_song_screen_para(screen_stru* scr);
void init_batch_del_song_screen_para(screen_stru* scr);
