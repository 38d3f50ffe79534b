// Integer bars (a whole number edited in fixed steps with a minus and a plus part and the
// value between them) and on/off switches. Neither writes a setting: the screen applies the
// new value or state after an action returned 1. Main thread only.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_control_common.h"

struct int_bar_stru {
    NEXUS_SurfaceHandle del_src_sur;  // minus part's normal image, cut (borrowed)
    struct Rect del_src_area;
    NEXUS_SurfaceHandle add_src_sur;  // plus part's normal image, cut (borrowed)
    struct Rect add_src_area;
    NEXUS_SurfaceHandle digit_src_sur;  // background behind the value, cut (borrowed)
    struct Rect digit_src_area;
    NEXUS_SurfaceHandle del_sur;  // minus highlight image, owned
    NEXUS_SurfaceHandle add_sur;  // plus highlight image, owned
    struct Rect del_hili_area, add_hili_area;
    struct Rect del_scr_area, add_scr_area, digit_scr_area;
    struct Rect del_touch_area, add_touch_area;
    NEXUS_SurfaceHandle del_dst_sur;  // backdrops: kept only
    struct Rect del_dst_area;
    NEXUS_SurfaceHandle add_dst_sur;
    struct Rect add_dst_area;
    NEXUS_SurfaceHandle digit_dst_sur;
    struct Rect digit_dst_area;
    int value;
    int unit;  // the step, positive
    int min_value, max_value;  // inclusive range
    int del_hili_flag, add_hili_flag;  // pointer over the part
    unsigned int text_color, text_border_color;
    int del_press_flag, add_press_flag;  // part armed
    void (*draw_func)(int_bar_stru*);
};

// Reads the record, then cuts the three normal images from the background surface at origin
// rect_ptr; draws nothing. -1 when the record cannot be read or unit is not positive.
int init_integer_bar_style1(int_bar_stru* bar_ptr, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr,
                            int value, int unit, int min_value, int max_value);
// Stores value, unit and range only when the whole record was read.
int init_integer_bar_fs_no_src(int_bar_stru* int_bar, FILE* fp, int value, int unit, int min, int max);
void draw_integer_bar_style1(int_bar_stru* int_bar);
void draw_del_style1(int_bar_stru* int_bar);
void draw_add_style1(int_bar_stru* int_bar);
void draw_digit_style1(int_bar_stru* int_bar);
// Once per pass with the pointer flag: 1 when the value changed by one step.
int integer_bar_action(int_bar_stru* int_bar, int flag);
// 0 and stores value when it is in range and on the step grid; else 1; no redraw.
int set_integer_bar_value(int_bar_stru* int_bar, int value);
void deinit_integer_bar_no_src(int_bar_stru* int_bar);
