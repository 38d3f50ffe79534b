// The contract between the setup home (screen 1000) and its tabs.
//
// The tabs, in the order of every head tab bar:
//   VGA_SETUP_SUB_PSWD         password change    password_tab.h
//   VGA_SETUP_SUB_SYS_SETUP    system settings    system_setup_tab.h  (the home opens on it)
//   VGA_SETUP_SUB_ADD_DEL_SONG add and delete     add_del_song_tab.h
//   VGA_SETUP_SUB_ADJUST_SONG  per-song volume    adjust_song_tab.h
// Each tab's state record lives inside the home's record and lasts while the home exists; the
// tab's init decides what it resets. A tab provides three operations, called with its record:
//   init(para, data) -> 0, or -1 when its skin cannot be read. Builds its widgets (its own head
//     tab bar, its option current, included) and draws. data is pop data or null; init frees
//     it (NEXUS_Memory_Free) when present and acts on the kinds it knows.
//   deinit(para) -> 0. Frees the widgets; a tab that edits settings writes them here, so a
//     screen pushed from a tab finds them written.
//   action(para, event, ret) -> 1 when the event was used, else 0. Sets ret->action to
//     SETUP_SUB_ACTION_NULL first; the exit button gives SETUP_SUB_ACTION_EXIT, another option
//     of the head tab bar SETUP_SUB_ACTION_SWITCH_PAGE with its index in ret->para.
// A tab whose skin could not be read answers the next release with SETUP_SUB_ACTION_EXIT
// (setup_tab_top_action does this), so an operator is never kept on an empty page.
// Main thread only.
#pragma once
#include <cstdint>

#include "vexo_vga/setup/setup_screen.h"

enum VGA_SETUP_SUB {
    VGA_SETUP_SUB_PSWD = 0,
    VGA_SETUP_SUB_SYS_SETUP = 1,
    VGA_SETUP_SUB_ADD_DEL_SONG = 2,
    VGA_SETUP_SUB_ADJUST_SONG = 3,
    VGA_SETUP_SUB_COUNT = 4,
};

enum VGA_SETUP_SUB_ACTION {
    SETUP_SUB_ACTION_NULL = 0,
    SETUP_SUB_ACTION_SWITCH_PAGE = 1,  // para: the tab index
    SETUP_SUB_ACTION_EXIT = 2,
};

struct setup_sub_ret_stru {
    int action;  // VGA_SETUP_SUB_ACTION
    void* para;
};

// Pop data: what a screen above the home hands to it when it pops. The sender allocates it
// from platform memory, the tab init that receives it frees it.
enum VGA_SETUP_HOME_POP_DATA {
    SETUP_HOME_POP_DATA_NONE = 0,
    SETUP_HOME_POP_DATA_SWITCH_PAGE = 2,          // para: the tab index to show
    SETUP_HOME_POP_DATA_SELECT_FILE = 3,          // para: the file chooser's selection list
    SETUP_HOME_POP_DATA_PERIPHERAL_CONFIRM = 4,   // para: 1 confirm, 2 cancel
};

struct setup_home_pop_stru {
    int action;  // VGA_SETUP_HOME_POP_DATA
    void* para;
};

// A tab index carried in a void* (pop data and results).
inline void* setup_tab_para(int tab) { return reinterpret_cast<void*>(static_cast<intptr_t>(tab)); }
inline int setup_tab_index(void* para) { return static_cast<int>(reinterpret_cast<intptr_t>(para)); }
// New pop data {action, para} in platform memory; null when memory runs out.
setup_home_pop_stru* setup_new_pop_data(int action, void* para);
// Frees pop data given to a tab init (null: nothing).
void setup_free_pop_data(void* data);

// The common part of a tab's action: hides the pop-up whose time is over (when given), then
// the exit button and the head tab bar. Returns 1 with ret set when one of them was used (or,
// on a tab without widgets, on the release that leaves), else 0 with ret->action NULL.
int setup_tab_top_action(pic_stru* bg, tabbar_stru* bar, pic_button_stru* exit, popup_label_stru* popup, int event,
                         setup_sub_ret_stru* ret);
