// What every widget of the setup screens shares: the resource-stream readers, the drawing
// into the back buffer, the GBK string helpers and the click rule.
//
// A widget resource stream is a plain sequence of little-endian records with no header: each
// initialiser reads its own record in the order the screen calls them, and never seeks.
// Everything here runs on the main thread inside the current screen's handlers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/display/nexus_display.h"
#include "vexo_vga/frame/vga_surface.h"

// Caption and value alignment (int32 in streams; a record may hold any value, hence the fixed
// type). Horizontally 0, 3, 6 are left, 1, 4, 7 middle, 2, 5, 8 right; vertically 0-2 top,
// 3-5 middle, 6-8 bottom.
enum TEXT_ALIGN_STYLE : int {
    TEXT_ALIGN_LEFT_TOP = 0,
    TEXT_ALIGN_MIDDLE_TOP = 1,
    TEXT_ALIGN_RIGHT_TOP = 2,
    TEXT_ALIGN_LEFT_MIDDLE = 3,
    TEXT_ALIGN_MIDDLE_MIDDLE = 4,
    TEXT_ALIGN_RIGHT_MIDDLE = 5,
    TEXT_ALIGN_LEFT_DOWN = 6,
    TEXT_ALIGN_MIDDLE_DOWN = 7,
    TEXT_ALIGN_RIGHT_DOWN = 8,
};

// Bounds on what a stream may ask for: a record outside them is refused (the initialiser
// returns -1) before anything is allocated, copied or divided by.
constexpr int WIDGET_MAX_WIDTH = 1280;     // image blocks and widget areas
constexpr int WIDGET_MAX_HEIGHT = 720;
constexpr int WIDGET_MAX_TEXT_LEN = 1024;  // a text input's maximum length
constexpr int WIDGET_MAX_FONT_SIZE = 720;  // text sizes, font sizes and line intervals
constexpr int WIDGET_MAX_TEXT_BYTES = 2048;  // longest text drawn at once (the rest is cut)
constexpr int WIDGET_MAX_COORD = 4096;  // rectangles: x, y within +-4096, w, h 0..4096

// --- stream readers ---
// 16 bytes as x, y, w, h; 0, or -1 on a short read (the Rect is then unchanged).
int read_rect(struct Rect* rect_ptr, FILE* fp);
// A w x h surface filled with the next 4*w*h bytes; null when the size is outside the bounds,
// the surface cannot be made ("Create surface error") or the pixels run short.
NEXUS_SurfaceHandle create_surface_fs(int w, int h, FILE* fp);
// Bytes up to and including the first NUL into str, at most size bytes in all: a longer string
// is cut and the rest of it skipped up to its NUL. The stored text always ends with a NUL.
void read_string(FILE* fp, char* str, size_t size);

// read_rect for the widgets' records: -1 also for a rectangle outside WIDGET_MAX_COORD, so that
// no sum of a record's coordinates can overflow.
int widget_read_area(FILE* fp, struct Rect* rect);
bool widget_area_ok(const struct Rect& r);
// Stream values of our own records (0, or -1 on a short read; the value is then unchanged).
int widget_read_int(FILE* fp, int* value);
int widget_read_color(FILE* fp, unsigned* value);
// An image block: its Rect into area and its pixels into a new surface; null when the stream
// ends early or the block's size is not 1..1280 x 1..720.
NEXUS_SurfaceHandle widget_read_image(FILE* fp, struct Rect* area);
// True for a size an image block or a widget area may have.
bool widget_size_ok(int w, int h);

// --- surfaces and text ---
// A w x h ARGB surface with undefined contents; null on failure.
NEXUS_SurfaceHandle create_common_surface(int w, int h);
// The text in the 32-pixel font on a transparent (16 * bytes) x 32 surface; null for a null
// or empty text. The caller destroys it.
NEXUS_SurfaceHandle create_text_surface_32(char* text, unsigned text_color, unsigned text_border_color);
// Renders the text and blends it over the back buffer into (x, y, w, h); no display update.
void draw_text_2_tbuf(char* text, int x, int y, int w, int h, unsigned text_color, unsigned text_border_color);
// The same for the first bytes of text (a line of a longer text).
void widget_draw_text_part(const char* text, int bytes, int x, int y, int w, int h, unsigned text_color,
                           unsigned text_border_color);

// --- GBK strings (a byte of 0x80 or more starts a two-byte character) ---
// Removes the last character in place: 0, or -1 for an empty text.
int delete_string_character(char* text);
// Bytes of the whole characters within the first length bytes (stops at the NUL).
int get_string_devision_position(char* text, int length);
// Removes every trailing '\n' and '\r' in place.
void remove_linefeed(char* string);
// A copy of text in platform memory, cut to at most max_bytes without splitting a character;
// null when memory runs out.
char* widget_copy_text(const char* text, int max_bytes);
// Frees platform memory and clears the pointer, when set.
void widget_free(void* ptr_to_ptr);

// --- drawing into the back buffer ---
// Background cut: the region of a background surface lying under screen area scr, for a
// background whose screen rectangle is origin.
struct Rect widget_cut(const struct Rect& scr, const struct Rect* origin);
// Sets an image (or backdrop) and its region; a null area keeps the region.
void widget_set_image(NEXUS_SurfaceHandle* sur, struct Rect* area, NEXUS_SurfaceHandle from,
                      const struct Rect* from_area);
// Sets an image (or backdrop) by background cut: the region of from under screen area scr.
void widget_cut_image(NEXUS_SurfaceHandle* sur, struct Rect* area, NEXUS_SurfaceHandle from, const struct Rect& scr,
                      const struct Rect* origin);
// Copies src at src_area into the back buffer at scr.
void widget_copy(NEXUS_SurfaceHandle src, const struct Rect& src_area, const struct Rect& scr);
// Blends src at src_area over backdrop at back_area into the back buffer at scr.
void widget_blend(NEXUS_SurfaceHandle src, const struct Rect& src_area, NEXUS_SurfaceHandle backdrop,
                  const struct Rect& back_area, const struct Rect& scr);
// Blends src at src_area over the back buffer at scr itself.
void widget_blend_over(NEXUS_SurfaceHandle src, const struct Rect& src_area, const struct Rect& scr);
// update_disp of a Rect.
void widget_publish(const struct Rect& scr);
// Destroys a surface the widget owns and clears the handle, when set.
void widget_destroy_surface(NEXUS_SurfaceHandle* surface);

// --- pointer ---
// The click rule of buttons and text inputs, for a pass with pointer flag (0 none, 1 down,
// 2 up or a move without a button): returns 1 on a click; *redraw becomes true when the
// highlight changed and the widget must be drawn again.
int widget_click_rule(int flag, const struct Rect& touch_area, int* hili_flag, int* press_flag, bool* redraw);

// The click rule for a widget record with touch_area, hili_flag, press_flag and draw_func:
// redraws the widget when its highlight changed; 1 on a click.
template <class W>
int widget_click_action(W* widget, int flag) {
    bool redraw = false;
    const int click = widget_click_rule(flag, widget->touch_area, &widget->hili_flag, &widget->press_flag, &redraw);
    if (redraw && widget->draw_func != nullptr) widget->draw_func(widget);
    return click;
}
