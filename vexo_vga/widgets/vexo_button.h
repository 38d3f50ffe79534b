// Buttons of the setup screens, the confirm dialog, the keyboards and the handwriting pad:
// picture buttons, tri-state buttons (with a grey, disabled look), multi-state buttons (one
// image pair per state) and text buttons (a picture button with a caption). All share the
// click rule of vexo_control_common.h. Main thread only.
//
// Images read from the stream are owned by the button and destroyed by its family's destroy
// function; images cut from a screen's background are borrowed.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_control_common.h"

struct pic_button_stru {
    NEXUS_SurfaceHandle sur;  // normal image: cut (borrowed) or, in style 3, owned
    struct Rect src_area;
    NEXUS_SurfaceHandle hili_sur;  // highlight image, owned
    struct Rect hili_src_area;
    struct Rect scr_area;    // where the button is drawn
    struct Rect touch_area;  // where the pointer hits it
    int hili_flag;           // 1 while highlighted
    int press_flag;          // 1 while armed by a pointer-down inside
    NEXUS_SurfaceHandle dst_sur;  // backdrop, borrowed
    struct Rect dst_area;
    void (*draw_func)(pic_button_stru*);
};

struct tri_pic_button_stru {
    NEXUS_SurfaceHandle sur;  // normal image, borrowed
    struct Rect src_area;
    NEXUS_SurfaceHandle gray_sur;  // grey image, owned
    struct Rect gray_src_area;
    NEXUS_SurfaceHandle hili_sur;  // highlight image, owned
    struct Rect hili_src_area;
    struct Rect scr_area;
    struct Rect touch_area;
    int hili_flag;
    int press_flag;
    NEXUS_SurfaceHandle dst_sur;
    struct Rect dst_area;
    char enable;  // 1 enabled, 0 grey (never highlighted or armed)
    void (*draw_func)(tri_pic_button_stru*);
};

struct pic_array_button_stru {
    NEXUS_SurfaceHandle* sur;  // state_count normal images; with hili_sur one allocation
    struct Rect src_area;
    NEXUS_SurfaceHandle* hili_sur;  // state_count highlight images, right after sur's
    struct Rect hili_src_area;
    struct Rect scr_area;
    struct Rect touch_area;
    int hili_flag;
    int press_flag;
    NEXUS_SurfaceHandle dst_sur;  // backdrop, borrowed
    struct Rect dst_area;
    int state;  // 0 .. state_count - 1
    int state_count;
    void (*draw_func)(pic_array_button_stru*);
};

struct text_button_stru {
    NEXUS_SurfaceHandle sur;
    struct Rect src_area;
    NEXUS_SurfaceHandle hili_sur;  // owned; borrowed in text style 3
    struct Rect hili_src_area;
    struct Rect scr_area;
    struct Rect touch_area;
    int hili_flag;
    int press_flag;
    NEXUS_SurfaceHandle dst_sur;
    struct Rect dst_area;
    void (*draw_func)(text_button_stru*);
    char* text;               // caption, owned copy in platform memory
    unsigned int align;       // TEXT_ALIGN_STYLE, both axes
    unsigned int text_size;   // caption height in pixels
    unsigned int h_border;    // distance of a left or right aligned caption from the edge
    unsigned int v_border;    // distance of a top or bottom aligned caption from the edge
    unsigned int text_color;
    unsigned int text_border_color;
};

// Most states a multi-state button may have.
constexpr int PIC_ARRAY_MAX_STATES = 64;

// --- initialisers: read the record, set images and backdrop and draw_func; 0 or -1; draw
// nothing. "surface, rect_ptr" / "src_sur, src_area" cut the normal image from a background at
// that origin, "dst_sur, dst_area" the backdrop. ---
int init_pic_button_style1(pic_button_stru* button_ptr, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
int init_pic_button_style2(pic_button_stru* button_ptr, FILE* fp, NEXUS_SurfaceHandle src_sur, struct Rect* src_area,
                           NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
// Own normal image; the backdrop is cut.
int init_pic_button_style3(pic_button_stru* button_ptr, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
int init_tri_pic_button_style1(tri_pic_button_stru* button_ptr, FILE* fp, char enable, NEXUS_SurfaceHandle surface,
                               struct Rect* rect_ptr);
int init_tri_pic_button_style2(tri_pic_button_stru* button_ptr, FILE* fp, char enable, NEXUS_SurfaceHandle src_sur,
                               struct Rect* src_area, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
// Clears the record first; -1 when a read fails or state_count is not 1..PIC_ARRAY_MAX_STATES.
int init_pic_array_button_style1(pic_array_button_stru* button_ptr, int state_count, int init_state, FILE* fp,
                                 NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
int init_text_button_style1(text_button_stru* button_ptr, FILE* fp, char* text, NEXUS_SurfaceHandle src_sur,
                            struct Rect* src_area);
int init_text_button_style2(text_button_stru* button_ptr, FILE* fp, char* text, NEXUS_SurfaceHandle src_sur,
                            struct Rect* src_area, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
// The record without images; the highlight image is hili_sur at hili_area (borrowed, no cut).
int init_text_button_style3(text_button_stru* button_ptr, FILE* fp, char* text, NEXUS_SurfaceHandle src_sur,
                            struct Rect* src_area, NEXUS_SurfaceHandle hili_sur, struct Rect* hili_area);

// --- draw functions of the styles (each publishes scr_area) ---
void draw_pic_button_style1(pic_button_stru* button_ptr);
void draw_pic_button_style2(pic_button_stru* button_ptr);
void draw_pic_button_style3(pic_button_stru* button_ptr);
void draw_tri_pic_button_style1(tri_pic_button_stru* button_ptr);
void draw_tri_pic_button_style2(tri_pic_button_stru* button_ptr);
void draw_pic_array_button_style1(pic_array_button_stru* button_ptr);
void draw_text_button_style1(text_button_stru* button_ptr);  // also style 3
void draw_text_button_style2(text_button_stru* button_ptr);

// --- actions, once per pass with the pointer flag: 1 on a click ---
int pic_button_action(pic_button_stru* button_ptr, int flag);
int tri_pic_button_action(tri_pic_button_stru* button_ptr, int flag);  // a grey button ignores all
int pic_array_button_action(pic_array_button_stru* button_ptr, int flag);  // the state stays
int text_button_action(text_button_stru* button_ptr, int flag);

// --- state and setters ---
// Nothing when enable is unchanged; grey also clears highlight and arming; then redraws.
void tri_pic_button_change_gray_state(tri_pic_button_stru* button_ptr, char enable);
void change_pic_array_button_state(pic_array_button_stru* button_ptr, int state);  // redraws
int set_text_button_text(text_button_stru* button_ptr, char* text);    // no redraw
int text_button_reset_text(text_button_stru* button_ptr, char* text);  // redraws
void set_pic_button_unhili_surface(pic_button_stru* button_ptr, NEXUS_SurfaceHandle sur, struct Rect* src_area);
// A new caption in both images of a button whose face is one colour: the face's middle is
// painted over in the colour beside the old caption and the text written centred on it. The
// images change where they lie (a cut image changes its page background too); no redraw.
void pic_button_recaption(pic_button_stru* button_ptr, const char* text, unsigned text_color, unsigned text_border_color);
void set_tri_pic_button_unhili_surface(tri_pic_button_stru* button_ptr, NEXUS_SurfaceHandle sur,
                                       struct Rect* src_area);
void set_text_button_unhili_surface(text_button_stru* button_ptr, NEXUS_SurfaceHandle sur, struct Rect* src_area);
void set_text_button_hili_surface(text_button_stru* button_ptr, NEXUS_SurfaceHandle sur, struct Rect* hili_area);
void set_pic_button_dst_surface(pic_button_stru* button_ptr, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
void set_tri_pic_button_dst_surface(tri_pic_button_stru* button_ptr, NEXUS_SurfaceHandle dst_sur,
                                    struct Rect* dst_area);
void set_pic_array_button_dst_surface(pic_array_button_stru* button_ptr, NEXUS_SurfaceHandle dst_sur,
                                      struct Rect* dst_area);
void set_text_button_dst_surface(text_button_stru* button_ptr, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);

// --- record readers (clear both flags first) ---
int create_pic_button_surface_fs_no_src(pic_button_stru* button_ptr, FILE* fp);
int create_pic_button_surface_fs(pic_button_stru* button_ptr, FILE* fp);  // with own normal image
int create_tri_pic_button_surface_fs_no_src(tri_pic_button_stru* button_ptr, FILE* fp, char enable);
// Copy the caption only when the whole record was read.
int create_text_button_surface_fs_no_src(text_button_stru* button_ptr, FILE* fp, char* text);
int create_text_button_surface_fs_no_pic(text_button_stru* button_ptr, FILE* fp, char* text);

// --- destroy functions: each clears what it freed and skips what is already null ---
void destroy_pic_button_surface_no_src(pic_button_stru* button_ptr);  // styles 1 and 2
void destroy_pic_button_surface(pic_button_stru* button_ptr);         // style 3
void destroy_tri_pic_button_surface_no_src(tri_pic_button_stru* button_ptr);
void deinit_pic_array_button_style1(pic_array_button_stru* button_ptr);
void destory_text_button_surface_no_src(text_button_stru* button_ptr);  // text styles 1 and 2
void destory_text_button_surface_no_pic(text_button_stru* button_ptr);  // text style 3
