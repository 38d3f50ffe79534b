// Shared drawing of the 3-D skin: hit tests and rectangles, fills, the text surface, page
// titles, PCX pictures, icon overlays, the logo, Latin-script text and the MTV progress bar.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/display/nexus_display.h"
#include "vexo_vga/frame/vga_surface.h"

// ---- hit test and rectangles ----
// True when the cursor lies strictly inside rect (every edge outside); then it also sets
// g_chang_mouse_flag (the pointing hand this pass). False leaves the flag alone.
bool valid_range(Rect rect);
// The same test without the pointing hand.
bool pointer_in(const Rect& rect);
bool rect_equ_cmp(Rect rect1, Rect rect2);
void rect_set(Rect* t, Rect s);
// One animation step of *b towards t (step >= 1): 1/step of the distance, truncated towards
// zero, or one pixel when less than step remains; reaches t exactly.
void move_to_target_(int* b, int t, int step);
void move_to_target(Rect* b, Rect t, const int step);
// Grows (*x1, *y1, *w1, *h1) to the bounding box of itself and (x, y, w, h).
void update_windows(int* x1, int* y1, int* w1, int* h1, int x, int y, int w, int h);

// ---- fill ----
// Fills rect of *surface with the ARGB colour (colour and alpha copied) through the 2-D engine
// under the blit lock, waiting until it is done. The platform rectangle is 16-bit: rect is
// passed on unclipped.
void vga_3th_surface_fill(NEXUS_SurfaceHandle* surface, Rect rect, unsigned int color);

// ---- the shared text surface song.sl_base[0] ----
// The text surface's handle, or null before the song pack made it.
NEXUS_SurfaceHandle* vga_3th_song_text_surface(void);
// The text surface with its pixels and real size (pitch = width pixels); handle null before
// the song pack made it.
struct TextCanvas {
    NEXUS_SurfaceHandle* handle;
    uint32_t* pixels;
    int width, height;
    size_t bytes;
};
TextCanvas vga_3th_text_canvas(void);
// Removes trailing spaces of string in place (writes NULs over them).
void remove_str_space(char* string);
// Removes trailing spaces of string in place, clears the text surface and renders string at
// its top left in the 32- or 24-pixel font (w 32 or 24; Korean for language '6') in color1
// with the edge color2; any other w renders nothing. Returns w x strlen / 2, drawn or not.
int str_to_buf(int w, char* string, unsigned color1, unsigned color2, char language);
// Writes a short notice (at most 63 bytes; the 32-pixel font, yellow with a black edge) into
// the back buffer, its top left at (x, y), or centred on the width centre_w from x when that is
// above 0. Not shown; returns its width.
int vga_3th_notice_text(const char* text, int x, int y, int centre_w);

// ---- page titles ----
// Draws the breadcrumb title of page kind mode (0 to 20) at the top left of the page.
void VGA_3th_show_tip(int mode);
// Where a page's tip (added, listed, full, a preview that cannot start) w pixels wide and 24
// high goes: on the favourites page in its panel's corner, on the chart page left of its list
// at chart_y, elsewhere at the end of the title row, left of the search keys, where it covers
// no tile.
Rect vga_3th_tip_rect(int w, int chart_y = 145);

// ---- pictures ----
// Decodes a 24-bit (3-plane, version 5) PCX file of source_size bytes at source into packed
// 32-bit pixels (blue, green, red, alpha) at output, which holds output_pixels pixels; alpha
// (one byte a pixel, null: the fourth bytes stay) must hold one byte per picture pixel. A wrong
// header, a picture larger than output or a failed allocation write nothing; a run stops at
// the end of its line and of the source.
void pcx_to_buf(unsigned char* output, unsigned char* source, unsigned char* alpha, size_t source_size,
                size_t output_pixels);
// Icon overlays over saved backgrounds (kept for the media pages; nothing calls them).
void VGA_3th_AlphaBG_Icon_Show(Rect rect_bg, Rect rect_icon, NEXUS_SurfaceHandle surf_icon,
                               NEXUS_SurfaceHandle surf_bg, NEXUS_SurfaceHandle surf_bg_rec);
void VGA_3th_Save_BG(Rect rect, NEXUS_SurfaceHandle surf);
void VGA_3th_Recover_BG(Rect rect, NEXUS_SurfaceHandle surf, int mode);

// ---- logo ----
// An empty hook of the song-list pages and the dispatcher.
void Draw_Song_Progress(void);
// Blends the still logo (frame 29 of LOGO.pcx) into the page background at (10, 10); the
// caller's place goes to the log. Use Show_Logo().
void Show_Logo_impl(const char* filename, size_t linenum, const char* funcname);
#define Show_Logo() Show_Logo_impl(__FILE_NAME__, __LINE__, __func__)
// One step of the logo animation: a frame every 33 ms, then the still logo for ten seconds;
// a page change draws the frame of that moment over the new page at once.
void VGA_DrawLogoAnimation(void);
// Tests: the animation back to its first call, the logo file closed.
void vga_logo_animation_reset(void);
// The logo animation runs (its frames follow the passes); false while it rests on the still frame.
bool vga_logo_animating(void);

// ---- Latin-script text ----
// Draws message in the Latin font of f_mode (0: 16x32 cells, 1: 24x48) with its top left at
// (x_begin, y_begin) of an ARGB target, clipped to the target.
void Show_Latin_Str_VGA(uint16_t x_begin, uint16_t y_begin, uint32_t word_color, uint32_t edge_color,
                        const char* message, char f_mode, NEXUS_SurfaceHandle target_surface);
// In the Latin-script UI (language '3') draws text at (x, 0) of the target; in every UI
// returns the text's width (Get_String_Length).
int Foreign_str_to_buf(uint16_t x, uint32_t word_color, uint32_t edge_color, const char* text, char f_mode,
                       NEXUS_SurfaceHandle target_surface);

// ---- MTV progress bar ----
// Redraws the playing song's name, bar and time on the ordered-songs page's video view when
// the played second changed or g_update_playsong_flag asks.
void Draw_Mtv_Song_Progress(void);
