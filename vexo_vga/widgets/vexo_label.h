// Labels (one line of text at a fixed place) and pop-up labels (labels that hide themselves
// after a time). Both restore the page background behind them when they hide or change.
// Main thread only.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_control_common.h"

struct label_stru {
    NEXUS_SurfaceHandle sur;   // the rendered text, (scr_area.w * 32 / scr_area.h) x 32; owned
    struct Rect scr_area;      // where the label is; its height is the text height
    char* text;                // owned copy in platform memory, null until set
    TEXT_ALIGN_STYLE align;    // only the horizontal part counts; text starts at the top
    unsigned int text_color;
    unsigned int text_border_color;
    NEXUS_SurfaceHandle dst_sur;  // background behind the label (borrowed)
    struct Rect dst_area;         // its region behind the label
    void (*draw_func)(label_stru*);
    int enabled;  // 1 while shown
    // 1 for a label that echoes typing: a text too long shows its last part. Any other label
    // says something whole: a text too long is narrowed to the label's width, never cut.
    int shows_tail;
};

struct popup_label_stru {
    label_stru label;
    unsigned int disappear_time;  // millisecond clock (modulo 2^32) at which it hides
    // The draw function given to init_popup_label; label.draw_func calls it with this record.
    void (*popup_draw)(popup_label_stru*);
};

// --- labels ---
int create_label(label_stru* label_ptr);  // clears the record: no text, hidden
// Reads scr_area, align and the colours; -1 when the stream ends early or the area is not
// 1..1280 x 1..720.
int init_label_fs(label_stru* label_ptr, FILE* fp);
// init_label_fs, the backdrop cut from the page background surface at origin rect_ptr, and the
// text surface; draws nothing and keeps text and enabled.
int init_label_style1(label_stru* label_ptr, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
// A label of like's size, alignment and colours, dy pixels lower, its backdrop cut from the page
// background surface at origin rect_ptr as init_label_style1 does; -1 when it falls off the screen.
int init_label_like(label_stru* label_ptr, const label_stru* like, int dy, NEXUS_SurfaceHandle surface,
                    struct Rect* rect_ptr);
void set_label_dst_surface(label_stru* label_ptr, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
// Stores the text and renders it (a text too long is narrowed to fit, or shows its tail in a label
// that shows_tail); nothing on the screen.
void set_label_text(label_stru* label_ptr, char* str);
void enable_label(label_stru* label_ptr);   // shows it
void disable_label(label_stru* label_ptr);  // hides it (restores the background when shown)
// Hide, set, show: the usual way to show a new text.
void reset_and_draw_label_text(label_stru* label_ptr, char* str);
void draw_label_style1(label_stru* label_ptr);
int destory_label(label_stru* label_ptr);  // frees the text
int deinit_label(label_stru* label_ptr);   // destroys the text surface

// --- pop-up labels ---
// Sets area, colours, draw function and backdrop as given (no cut) and makes the text
// surface; text, when given, must fit the label at 32 pixels.
int init_popup_label(popup_label_stru* label_ptr, struct Rect* rect_ptr, char* text, unsigned int text_color,
                     unsigned int border_color, void (*draw)(popup_label_stru*), NEXUS_SurfaceHandle dst_sur,
                     struct Rect* dst_area);
int init_popup_label_fs(popup_label_stru* label_ptr, FILE* fp);
void set_popup_label_dst_surface(popup_label_stru* label_ptr, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
int set_popup_label_text(popup_label_stru* label_ptr, char* text);
void draw_popup_label_style1(popup_label_stru* label_ptr);
void disable_popup_label(popup_label_stru* label_ptr);
// Shows it for time milliseconds.
void enable_popup_label(popup_label_stru* label_ptr, int time);
// Once per pass: hides a shown pop-up whose time is up and returns 1; else 0.
int popup_label_action(popup_label_stru* label_ptr);
// Hides it if shown, sets the text and shows it for 2000 ms.
void reset_popup_label_enable(popup_label_stru* popup_label, char* text);
int deinit_popup_label(popup_label_stru* label_ptr);
