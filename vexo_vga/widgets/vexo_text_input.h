// Text inputs: boxes that show a text being entered and take the focus when clicked. The box
// reads no keys: the screen appends characters from its buttons or keyboards and redraws it
// through draw_func. Styles: 1 single line with highlight image (draw_textinput_style1_1 shows
// every byte as '*'), 2 multi-line with highlight image, 3 single line and 4 multi-line without
// images. Main thread only.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_control_common.h"

struct textinput_stru {
    NEXUS_SurfaceHandle sur;  // normal image, cut from the background (borrowed)
    struct Rect src_area;
    NEXUS_SurfaceHandle hili_sur;  // highlight image (styles 1 and 2), owned
    struct Rect hili_src_area;
    struct Rect scr_area;    // the box
    struct Rect touch_area;  // where the pointer hits it
    NEXUS_SurfaceHandle dst_sur;  // kept only: no style draws with it
    struct Rect dst_area;
    struct Rect text_area;  // x, y: text offset in the box; h: single-line text height
    int max_text_len;       // most bytes the text may hold (1..WIDGET_MAX_TEXT_LEN)
    char* text;             // max_text_len + 2 bytes in every style: text, cursor, NUL
    unsigned int font_size;     // line height (styles 2 and 4)
    unsigned int line_inteval;  // top of one line to the next (styles 2 and 4)
    unsigned int text_color;
    unsigned int text_border_color;
    int hili_flag;    // pointer over the box (click rule)
    int press_flag;   // armed (click rule)
    int select_flag;  // focused: from its click until the screen clears it
    int times;        // passes of the blinking cursor
    void (*draw_func)(textinput_stru*);
};

// Initialisers: clear the flags, read the record, allocate the empty text, set draw_func; 0, or
// -1 when the record cannot be read or holds a size outside the bounds. They draw nothing.
// The normal image is cut from the background surface at origin rect_ptr.
int init_textinput_style1(textinput_stru* ti, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
int init_textinput_style2(textinput_stru* ti, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
int init_textinput_style3(textinput_stru* ti, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
int init_textinput_style4(textinput_stru* ti, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
int init_textinput_fs_no_src(textinput_stru* ti, FILE* fp);
int create_textinput_surface_fs_no_src(textinput_stru* ti, FILE* fp);
// The record with its own normal image first.
int init_textinput_fs(textinput_stru* ti, FILE* fp);
int create_textinput_surface_fs(textinput_stru* ti, FILE* fp);

void draw_textinput_style1(textinput_stru* ti);
void draw_textinput_style1_1(textinput_stru* ti);  // password box
void draw_textinput_style2(textinput_stru* ti);
void draw_textinput_style3(textinput_stru* ti);
void draw_textinput_style4(textinput_stru* ti);

void set_textinput_unhili_surface(textinput_stru* ti, NEXUS_SurfaceHandle sur, struct Rect* src_area);
void set_textinput_dst_surface(textinput_stru* ti, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
// Keeps at most max_text_len bytes of text, never splitting a two-byte character; no redraw.
void set_textinput_text(textinput_stru* ti, char* text);
// 0, or -1 (nothing changes) when the text would exceed max_text_len bytes.
int textinput_append_string(textinput_stru* ti, char* text);
int textinput_append_char(textinput_stru* ti, char character);
// The click rule; a click also focuses the box (select_flag 1) and returns 1.
int textinput_action(textinput_stru* ti, int flag);
// The blinking cursor step of a focused box (shown on pass 60 of every 120), then
// textinput_action.
int textinput_action_cursor(textinput_stru* ti, int flag);

int deinit_textinput_style1(textinput_stru* ti);  // highlight image and text
int deinit_textinput_style2(textinput_stru* ti);
int deinit_textinput_style3(textinput_stru* ti);  // text
int deinit_textinput_style4(textinput_stru* ti);
int deinit_textinput_no_src(textinput_stru* ti);
void destroy_textinput_surface_no_src(textinput_stru* ti);
void destroy_textinput_surface(textinput_stru* ti);  // normal and highlight image
void deinit_textinput(textinput_stru* ti);           // both images and the text
