// The per-song volume tab (tab 3 of the setup home): a song's own volume set with a keypad and
// a volume bar, and the song lists' backup and restore. The keypad greys every digit that
// cannot lead to a song number of the catalogue, so only existing numbers can be typed. Main
// thread only.
#pragma once
#include "core/setup.h"
#include "vexo_vga/setup/setup_tab.h"

struct adjust_song_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 3 current
    pic_button_stru exit;
    pic_stru adjust_vol_bg;               // the panel behind the keypad and the bar (view 0)
    NEXUS_SurfaceHandle adjust_vol_bak;   // the background under that panel, owned
    label_stru tip_label;                 // the in-progress text of a backup or restore
    popup_label_stru pop_label;           // (200, 471) 240 x 32, white on a black border
    int select;                           // the view: 0 volume, 1 backup, 2 restore
    pic_button_stru vol_adjust, bak_sheet, restore_sheet;
    char song_no[9];                      // the digits typed
    label_stru song_no_label;
    tri_pic_button_stru digit[10];
    char mask[10];                        // 1 where a digit can extend song_no to a song number
    tri_pic_button_stru del, del_all, confirm;
    int_bar_stru vol_bar;                 // 10..100 in steps of 5
};

// The tab contract (setup_tab.h). init zeroes the whole state.
int init_adjust_song_sub_screen(void* para, void* data);
int deinit_adjust_song_sub_screen(void* para);
void draw_adjust_song_sub_screen(void* para);
int adjust_song_action(void* para, int event, setup_sub_ret_stru* ret);

// mask[d] = 1 for every digit d that follows the typed digits in the number of one of the
// song_count records (nothing with 8 digits typed); the scan stops once all ten are marked.
void get_song_no_mask(const SONGDATA* song_data, unsigned int song_count, const char* song_no, char* mask);
// The greying rule after a change of the number: digits by the mask, delete and clear while a
// digit is typed, confirm with 8 digits.
void key_gray(adjust_song_stru* para_ptr);
