// The machine information screen (1003: the song count and the free space of each song drive,
// measured by a worker every 2 s while the screen is shown) and the TV output screen (1005: the
// video format of the TV output, stored in the basic settings for the next start). Sub-screens
// of the system settings tab, on the setup screen pattern (setup_screen.h). Main thread, but the
// worker.
#pragma once
#include <atomic>

#include "vexo_vga/setup/setup_screen.h"
#include "vexo_vga/setup/setup_worker.h"

// A drive's free space: megabytes, or one of these.
constexpr long DISK_NOT_MOUNTED = -1;
constexpr long DISK_NOT_MEASURED = -2;

struct setup_machine_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 1 current
    pic_button_stru exit, back;
    label_stru total_song;
    label_stru disk_free[4];  // drives 1-4 ("/mnt/net1".."/mnt/net4")
    int total_song_bak;       // the song count shown
    long disk_space_bak[4];   // the free space shown
    // Written by the worker, read by the main thread, each through std::atomic_ref;
    // DISK_NOT_MEASURED until measured.
    long disk_space[4];
    setup_worker_stru worker;  // get_disk_info; the exit stops and joins it before the record goes
};

struct setup_tv_output_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 1 current
    pic_button_stru exit, back;
    tabbar_stru tv_mode;  // 5 options, by tv_mode_order
};

// Option index to TV_format: automatic, 720p, composite 480i, 1080p, 1080i.
extern const unsigned char tv_mode_order[5];

void init_machine_info_screen_para(screen_stru* scr);  // id 1003
void init_tv_output_screen_para(screen_stru* scr);     // id 1005

// Entries: 0, or -1 when the skin is missing (no worker then). Exits: 0. Actions: 1 when a
// button or option was used.
int vga_machine_info_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_machine_info_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_machine_info_action(void* para, int event);
void vga_draw_machine_info(void* para);
// The TV output's exit writes the basic settings on every route out.
int vga_tv_output_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_tv_output_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_tv_output_action(void* para, int event);
void vga_draw_tv_output(void* para);

// The worker's body, arg the screen's record: refreshes the drive state, measures drives 1-4
// into disk_space, sleeps 2 s watching for the stop request; ends only when asked.
void* get_disk_info(void* arg);
