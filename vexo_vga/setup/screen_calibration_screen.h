// The touch calibration screen (1016), a sub-screen of the system settings tab: the operator
// touches four targets shown one after another (upper left, upper right, lower left, lower
// right); from the four readings the screen computes each axis's transform, puts it in force and
// stores it in the calibration file. While the screen is shown the pointer dispatcher uses the
// raw scaling, so the readings do not depend on the calibration in force. Main thread only.
#pragma once
#include "vexo_vga/setup/setup_screen.h"

struct screen_calibration_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 1 current
    pic_button_stru exit, back;
    label_stru tip;             // the instruction, then the result
    struct Rect dot_pos[4];     // the targets, all of one size
    NEXUS_SurfaceHandle dot_sur;  // the target picture, owned
    struct Rect click_pos[4];   // the raw readings (x, y)
    int current_index;          // the target shown, 0-3; 4 when done
    int pressed;                // 1 between a press and its release
    // The inverted flags the exit puts back; -1 while the entry has not switched them.
    int touch_type_bak, touch_type1_bak;
};

void init_screen_calibration_screen_para(screen_stru* scr);  // id 1016
// 0, or -1 when the skin is missing (the flags are then left as they are).
int vga_screen_calibration_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_screen_calibration_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
// 1 after a button, a completed touch or a release without a press; 0 otherwise.
int vga_screen_calibration_action(void* para, int event);
void vga_draw_screen_calibration(void* para);
