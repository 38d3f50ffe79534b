// The online update screen (1018): shows the cloud thread's download of the program package and
// lets the operator pause, resume, cancel it or leave it running. init_update_online_screen_para
// and set_update_flag are declared in setup_entry.h. Main thread only.
#pragma once
#include "net/ftp_server.h"
#include "vexo_vga/setup/setup_screen.h"

struct update_online_stru {
    pic_stru bg_pic;
    pic_array_button_stru pause_start;  // state 1 while the update is wanted, 0 paused
    pic_button_stru cancel;
    pic_button_stru bg_update;          // leave, the download goes on
    label_stru speed;
    label_stru percent_label;
    NEXUS_SurfaceHandle progress_sur_hili;  // the full bar
    Rect progress_pos;
    int progress_w;  // bar width drawn so far
    int percent;     // (not used)
    uint32_t time;   // ms of the last speed update
    uint64_t downloaded_size_pre;
    uint64_t downloaded_size;
    update_file_version_stru version;  // this screen's copy of the record
    bool complete;  // the whole package is down: the screen says so and that a restart applies it
};

int vga_update_online_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_update_online_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
// 1 after bg_update was clicked, else 0.
int vga_update_online_action(void* para, int event);
void draw_update_online(void* para);
