// The batch delete screen (id 1013) of the touch setup: deletes every song a delete list names.
// The action (main thread) reads the list, hands the numbers one by one to its worker, settles
// each result in the catalogue and shows the progress; the worker removes the song's records
// and media files. Guards: mutex for song_no, delede_result and delede_no; the catalogue lock
// (shared in the worker's look-up, exclusive in the action's edits).
#pragma once
#include <mutex>

#include "vexo_vga/setup/select_file_screen.h"
#include "vexo_vga/setup/setup_worker.h"

struct batch_del_song_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 2 current
    pic_button_stru exit, back;
    label_stru tip;
    char sheet_path[SELECT_FILE_PATH];
    int sheet_length;      // 7 or 10
    FILE* song_sheet_fp;   // open from entry to exit
    char song_no[10];      // the number handed over; empty when no job is pending
    char delede_no[10];    // the number of the last job, for the action's catalogue edit
    int delede_result;     // 0 deleted, 1 not a local song (or a refused number), or what kept
                           // a local song (SONGS_KEPT_NO_ROOM, SONGS_KEPT_WRITE_FAILED)
    std::mutex* mutex;
    int state;             // 0 the list did not open, 1 deleting, 2 finished, 3 asked to confirm,
                           // 4 not a delete list (nothing is deleted)
    int song_count;
    int success_count;
    int kept_count;        // local songs a failed write kept whole
    int kept_result;       // the last such failure
    setup_worker_stru worker;
    // The confirm button, when the skin has one (after the tip): the screen then says how many
    // songs the list names and how many of them the library holds, and deletes only once it is
    // pressed. listed and held are counted at entry.
    pic_button_stru confirm;
    int has_confirm;
    int listed, held;
};

int vga_batch_del_song_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_batch_del_song_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_batch_del_song_action(void* para, int event);
void draw_batch_del_song_screen(void* para);
// The worker's body.
void* delete_song(void* para);
