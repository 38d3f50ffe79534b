// The clock screen (1010): the date and time of the front panel's real-time clock, typed as
// two digits each of year, month, day, hour and minute on a keypad whose keys grey out when a
// digit would make the field invalid. OK sends the values in BCD to the clock; the program's own
// clock follows at the next start. Opened from the system settings tab. Main thread only.
#pragma once
#include "vexo_vga/setup/setup_screen.h"

enum VGA_SETUP_SET_TIME_INPUT {
    VGA_SETUP_SET_TIME_INPUT_YEAR = 0,
    VGA_SETUP_SET_TIME_INPUT_MONTH = 1,
    VGA_SETUP_SET_TIME_INPUT_DAY = 2,
    VGA_SETUP_SET_TIME_INPUT_HOUR = 3,
    VGA_SETUP_SET_TIME_INPUT_MINUTE = 4,
};

struct set_time_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 1 current
    pic_button_stru exit, back;
    textinput_stru input[5];  // VGA_SETUP_SET_TIME_INPUT_*; the year's last two digits
    textinput_stru* selected_textinput;
    tri_pic_button_stru digit[10];
    tri_pic_button_stru del, del_all, confirm;
    popup_label_stru pop_label;  // (384, 533) 640 x 32, white on black
};

void init_set_time_screen_para(screen_stru* scr);  // id 1010
// NEW and POP start with empty fields; 0, or -1 when the skin is missing.
int vga_set_time_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_set_time_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_set_time_action(void* para, int event);
void vga_draw_set_time(void* para);

// Greys or enables the ten keys for the next digit of text under max_value (zero_flag 1: the
// value 0 is allowed), redrawing the keys whose state changed.
void set_key_mask(tri_pic_button_stru* digit, const char* text, int max_value, int zero_flag);
// set_key_mask for the selected field with that field's limits.
void set_time_key_mask(set_time_stru* para);
// 28-31; year in full (2000 and on).
int get_days_of_month(int year, int month);
