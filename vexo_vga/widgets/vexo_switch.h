// On/off switches: one of two images, flipped by a click on the other state's half.
// Main thread only.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_control_common.h"

enum switch_state : int { SWITCH_STATE_OFF = 0, SWITCH_STATE_ON = 1 };

struct switch_stru {
    NEXUS_SurfaceHandle off_sur;  // owned
    NEXUS_SurfaceHandle on_sur;   // owned
    struct Rect src_area;         // region drawn from either image; w, h their size
    struct Rect scr_area;
    struct Rect off_touch_area;  // a click here turns a switch that is on off
    struct Rect on_touch_area;   // a click here turns a switch that is off on
    NEXUS_SurfaceHandle dst_sur;  // backdrop, cut (borrowed)
    struct Rect dst_area;
    switch_state state;
    int press_flag;  // from a pointer-down until the next pointer-up
    void (*draw_func)(switch_stru*);
};

// Reads the record with init_state, then cuts the backdrop from the background surface at
// origin rect_ptr; draws nothing.
int init_switch_style1(switch_stru* sw, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr,
                       switch_state state);
int init_switch_fs(switch_stru* sw, FILE* fp, switch_state init_state);
void draw_switch_style1(switch_stru* sw);
// Once per pass with the pointer flag: 1 when the state flipped.
int switch_action(switch_stru* sw, int flag);
void deinit_switch_no_src(switch_stru* sw);
