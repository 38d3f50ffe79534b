// The setup home (screen 1000): the hub of the touch setup, a head tab bar over the page of the
// current tab (setup_tab.h holds the contract with the tabs). It opens on the system settings
// tab. Main thread only.
#pragma once
#include "vexo_vga/setup/add_del_song_tab.h"
#include "vexo_vga/setup/adjust_song_tab.h"
#include "vexo_vga/setup/password_tab.h"
#include "vexo_vga/setup/system_setup_tab.h"

typedef int (*setup_tab_init_func)(void* para, void* data);
typedef int (*setup_tab_deinit_func)(void* para);
typedef int (*setup_tab_action_func)(void* para, int event, setup_sub_ret_stru* ret);

// Allocated from platform memory on the home's first entry, freed when it leaves the stack.
struct setup_home_stru {
    int cur_sub_page;
    sys_pswd_stru pswd_sub;
    system_setup_stru sys_sub;
    add_del_song_home_stru add_del_song;
    adjust_song_stru adjust_sub;
    setup_tab_init_func init_func[VGA_SETUP_SUB_COUNT];
    setup_tab_deinit_func deinit_func[VGA_SETUP_SUB_COUNT];
    void* paramenter[VGA_SETUP_SUB_COUNT];  // each tab's state inside this record
    setup_tab_action_func action[VGA_SETUP_SUB_COUNT];
};

// The home's entry: entry, exit and action below, id SCREEN_ID_SETUP_HOME.
void init_setup_screen_para(screen_stru* scr);
// NEW: makes the record, logs the free memory ("Memory size %d Bytes") and opens tab 1. POP:
// pop data {SETUP_HOME_POP_DATA_SWITCH_PAGE, i} makes tab i current; the current tab is built
// again with the pop data. 0.
int vga_setup_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
// EXIT and PUSH deinitialise the current tab; EXIT and POP_ONLY free the record. 0.
int vga_setup_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
// The current tab's action; a switch of tabs or the exit is carried out here: 1 then, else 0.
int vga_setup_action(void* para, int event);
