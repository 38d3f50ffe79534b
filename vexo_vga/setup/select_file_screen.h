// The file chooser (screen 1012) of the touch setup: walks the directories under a few roots
// (the USB disks) and picks files a filter lets through; and the path list that carries roots
// and picks between the add and delete songs tab, the chooser and the batch screens.
// Main thread only.
#pragma once
#include "vexo_vga/setup/setup_tab.h"

// Path list: singly linked nodes in platform memory, each the link and the path with its NUL.
// A null head is the empty list; entries keep their order of insertion.
struct select_file_output_stru {
    select_file_output_stru* next;
    char path[1];  // the path's bytes follow in the same allocation
};

// Appends a copy of path: 0; 1, adding nothing, when an equal path is already there (or -1
// when memory runs out).
int file_list_insert(select_file_output_stru** list, const char* path);
// Frees every node; the list becomes empty. 0.
int file_list_destory(select_file_output_stru** list);
int file_list_get_size(const select_file_output_stru* list);
// Copies entry n (from 0; a negative n means the first) into path (256 bytes): 0, or -1.
int file_list_get_n(const select_file_output_stru* list, int n, char* path);
// Index of the first equal entry, or -1.
int file_list_element_exist(const select_file_output_stru* list, const char* path);
// Removes the first equal entry: the index it had, or -1.
int file_list_element_delete(select_file_output_stru** list, const char* path);

// Filter results.
enum { FILE_JUDGE_RESULT_FILTER = 0, FILE_JUDGE_RESULT_NOT_FILTER = 1 };
typedef int (*file_judge_func_t)(const char* path);

// What the chooser is opened with (its entry data); the chooser owns dir_list from entry on.
struct select_file_input_stru {
    select_file_output_stru* dir_list;  // the roots
    file_judge_func_t file_judge_func;  // 1 lists a file, 0 hides it
    int file_count;                     // the most files that may be picked
};

constexpr int SELECT_FILE_ROWS = 14;
constexpr int SELECT_FILE_PATH = 256;

struct select_file_stru {
    select_file_input_stru input;
    int dir_depth;                      // 0 while the roots are listed
    char cur_path[SELECT_FILE_PATH];    // the directory listed; empty at depth 0
    int cur_page;
    int cur_count;                      // rows on this page
    int all_count;                      // entries of the directory (or roots)
    char file_name[SELECT_FILE_ROWS][SELECT_FILE_PATH];
    int select_state[SELECT_FILE_ROWS];  // 1 when the row's path is picked
    int type[SELECT_FILE_ROWS];          // 1 directory, 0 file
    select_file_output_stru* output;     // the picks
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 2 current
    pic_button_stru exit, back, confirm, page_up, page_down, prev;
    label_stru page_label;  // "page/pages"
    NEXUS_SurfaceHandle dir_sur, file_sur, file_sel_sur;
    Rect icon_pos[SELECT_FILE_ROWS];
    text_button_stru item[SELECT_FILE_ROWS];
    int b_ntfs_disk;  // 1 when the root chosen last is a FUSE mount (UTF-8 names)
};

// The chooser's entry for the stack (id 1012).
void init_select_file_screen_para(screen_stru* scr);
int vga_select_file_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_select_file_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_select_file_action(void* para, int event);

// Internal steps, open to tests.
void save_input_data(select_file_stru* s, const select_file_input_stru* input);
int get_file_count(select_file_stru* s);
// Fills the rows of page; the rows filled, or -1 when the directory cannot be read.
int search_file(select_file_stru* s, int page);
void get_select_state(select_file_stru* s);
// The text a row shows for an entry name (at most 20 bytes, never half a GBK character) into
// out (SELECT_FILE_PATH bytes).
void select_file_display_name(const char* name, bool utf8_names, char* out);
