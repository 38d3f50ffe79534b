// Tab bars: a row of options of which exactly one is current. The option under the pointer is
// highlighted, and a click on another option makes it current and reports the change.
// Main thread only.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_control_common.h"

struct tabbar_opt_stru {
    NEXUS_SurfaceHandle sur;       // normal image: cut from the background (borrowed) or owned
    struct Rect src_area;
    NEXUS_SurfaceHandle hili_sur;  // highlight image, owned
    struct Rect hili_src_area;
    struct Rect scr_area;    // where the option is drawn
    struct Rect touch_area;  // where the pointer hits it
    NEXUS_SurfaceHandle dst_sur;  // backdrop, kept only (no style draws with it)
    struct Rect dst_area;
};

struct tabbar_stru {
    int opt_count;
    int hili_opt;     // option under the pointer, -1 none
    int press_opt;    // option where the pointer went down, -1 none
    int current_opt;  // the selected option
    tabbar_opt_stru* opts;  // opt_count entries in platform memory, owned
    void (*draw_opt_fuc)(tabbar_stru*, int);
};

// Reads count options (highlight image, screen and touch areas each) with init_opt current and
// cuts every option's normal image from the background surface at origin rect_ptr.
int init_tabbar_style1(tabbar_stru* tab_ptr, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr, int count,
                       int init_opt);
int init_tabbar_fs_no_src(tabbar_stru* tabbar_ptr, FILE* fp, int opt_count, int init_opt);
int create_tabbar_surface_fs_no_src(tabbar_stru* tabbar_ptr, FILE* fp);
// The variant whose options carry their own normal images (option 0 current).
int init_tabbar_fs(tabbar_stru* tabbar_ptr, FILE* fp, int opt_count);
int create_tabbar_surface_fs(tabbar_stru* tabbar_ptr, FILE* fp);
void set_tabbar_unhili_surface(tabbar_stru* tabbar_ptr, int opt, NEXUS_SurfaceHandle sur, struct Rect* src_area);
void set_tabbar_dst_surface(tabbar_stru* tabbar_ptr, int opt, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
void set_tabbar_current_item(tabbar_stru* tabbar_ptr, int select_opt);
void set_tabbar_opt(tabbar_stru* tabbar_ptr, int opt);
void draw_tabbar(tabbar_stru* tabbar_ptr);
void draw_tabbar_opt_style1(tabbar_stru* tabbar_ptr, int opt);
// Once per pass with the pointer flag: the newly current option after a click (the previous
// one is stored at ori_opt), else -1.
int tabbar_action(tabbar_stru* tabbar_ptr, int flag, int* ori_opt);
int destroy_tabbar_surface_no_src(tabbar_stru* tabbar_ptr);
int deinit_tabbar_no_src(tabbar_stru* tabbar_ptr);
int destroy_tabbar_surface(tabbar_stru* tabbar_ptr);
int deinit_tabbar(tabbar_stru* tabbar_ptr);
