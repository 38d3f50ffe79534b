// The batch add screen (id 1013) of the touch setup: copies the songs an add list names from a
// USB disk or a disc into the store. The action (main thread) walks the list, chooses drives,
// settles each copy (replacing an old song only once the new copy is whole) and records it;
// the worker copies one song into a temporary file at a time and reports its progress.
// Guards: copy_mutex for the job fields, the counts and the bar width.
#pragma once
#include <cstdint>
#include <mutex>

#include "vexo_vga/setup/select_file_screen.h"
#include "vexo_vga/setup/setup_worker.h"

enum BATCH_ADD_SONG_SUB_ENUM {
    BATCH_ADD_SONG_SUB_NO_SPACE = 0,
    BATCH_ADD_SONG_SUB_OPEN_FILE_ERROR = 1,
    BATCH_ADD_SONG_SUB_COVER_SONG = 2,
    BATCH_ADD_SONG_SUB_COPY = 3,
    BATCH_ADD_SONG_SUB_OTHER_FORM = 4,  // the list is not an add list of its name's form
};

struct batch_add_song_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 2 current
    pic_button_stru exit, back;
    pic_button_stru cover_bu, not_cover_bu;  // cover sub-screen
    label_stru tip, speed_tip, index_tip;
    NEXUS_SurfaceHandle progress_sur, progress_sur_hili;
    Rect progress_pos;
    select_file_output_stru* file_list;
    int cover_flag;  // 1 replace songs already there, 0 skip them
    BATCH_ADD_SONG_SUB_ENUM sub;
    int widgets;     // 1 while the sub-screen's widgets exist
    int all_song_count;
    int exist_song_count;
    int copied_song;
    FILE* song_sheet_fp;
    unsigned char sheet_data[173];
    int sheet_length;  // 65 or 173
    unsigned char* data_ptr;
    char sheet_path[SELECT_FILE_PATH];
    char tmp_file[SELECT_FILE_PATH], dst_file[SELECT_FILE_PATH], src_file[SELECT_FILE_PATH];
    char song_no[9];     // the number of the current job
    int replace;         // 1 when the current job replaces a song already there
    int dst_hdd;
    uint64_t song_file_size;
    uint64_t copy_size;
    uint32_t count_size;
    uint32_t count_times;
    uint32_t last_time;
    int bar_width;       // the worker's report: the full bar's width
    int bar_drawn;       // the width the action drew last
    std::mutex* copy_mutex;
    int copy_result;     // BatchCopyResult of the last job
    setup_worker_stru worker;
    // What the walk did, said at its end: songs added, skipped as already in the library (not
    // replaced), skipped for want of a media file beside the list, failed (a read, a write or a
    // record that is no number). finished: the result stands until the operator leaves.
    int added, skipped_present, skipped_missing, failed;
    // Of the songs added, those that went onto the list's own drive (the other drives had no room).
    int added_on_list_drive;
    int finished;
    char stop_text[96];  // why the walk stopped before the list's end ("" when it went through)
};

void init_batch_add_song_screen_para(screen_stru* scr);
int vga_batch_add_song_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_batch_add_song_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_batch_add_song_action(void* para, int event);
// -1 no drive with room, -2 the list does not open, 0 no listed song exists yet, 1 some do.
int screen_select(batch_add_song_stru* s);
int init_batch_add_song_error_screen(batch_add_song_stru* s, const char* text);
int init_batch_add_song_cover_screen(batch_add_song_stru* s, const char* text);
int init_batch_add_song_copy_screen(batch_add_song_stru* s);
// Stops the copier and frees what the walk used: 0, or -1 when the copier was left running
// (then nothing is freed: it may still read them).
int deinit_batch_add_song_copy_screen(batch_add_song_stru* s);
// The worker's body.
void* copy_song_file(void* para);
// The speed line for count_size bytes in elapsed_ms with remaining bytes left (out: 128 bytes).
void batch_add_speed_text(int64_t count_size, int64_t elapsed_ms, int64_t remaining, char* out);
