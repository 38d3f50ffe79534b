// The locked blit of the touch screen and the publication of finished drawing with the cursor.
#pragma once
#include <atomic>

#include "platform/display/nexus_display.h"

// One blit of the 2-D engine under g_graphics2d_mutex, waiting until it is done. Surfaces are
// passed by the address of their handle; dest (null: none) is the second input of a blend;
// a source width and height of 0 mean the whole source; file and line name the caller in the
// messages about a null source or output, when nothing is drawn.
void Vexo_Graphics2Dx(const char* file, int line, NEXUS_SurfaceHandle* source, int source_x, int source_y,
                      int source_width, int source_height, NEXUS_SurfaceHandle* dest, int dest_x, int dest_y,
                      int dest_width, int dest_height, NEXUS_SurfaceHandle* output, int output_x, int output_y,
                      int output_width, int output_height, NEXUS_BlitColorOp colorOp, NEXUS_BlitAlphaOp alphaOp);
// The same with the engine's constant colour (ARGB) for the constant-alpha operations.
void Vexo_Graphics2Dx_constant(const char* file, int line, NEXUS_SurfaceHandle* source, int source_x, int source_y,
                               int source_width, int source_height, NEXUS_SurfaceHandle* dest, int dest_x,
                               int dest_y, int dest_width, int dest_height, NEXUS_SurfaceHandle* output,
                               int output_x, int output_y, int output_width, int output_height,
                               NEXUS_BlitColorOp colorOp, NEXUS_BlitAlphaOp alphaOp, uint32_t constant_color);

// One plain copy of a rectangle between surfaces (same size), through Vexo_Graphics2Dx.
void vga_copy(NEXUS_SurfaceHandle* from, int from_x, int from_y, NEXUS_SurfaceHandle* to, int to_x, int to_y, int w,
              int h);

// A fill of a rectangle of the surface under g_graphics2d_mutex, finished on return: the alpha
// becomes color's, the colour by colorOp (eCopy: color's, eIgnore: kept).
void vga_fill(NEXUS_SurfaceHandle surface, int x, int y, int w, int h, uint32_t color, NEXUS_FillOp colorOp);
// The veil blended over a rectangle of the surface by the veil's alpha, the surface's alpha kept
// (so a page over the video stays as opaque as it was); under g_graphics2d_mutex, finished on return.
void vga_shade(NEXUS_SurfaceHandle surface, int x, int y, int w, int h, uint32_t veil);
// Alpha 0 over a rectangle of the surface, colour kept (a hole the video below shows through),
// made under g_graphics2d_mutex and finished on return; the surface is not flushed.
void vga_clear_alpha(NEXUS_SurfaceHandle surface, int x, int y, int w, int h);
// The source blended over the output rectangle by its alpha (scaled when the sizes differ);
// combine: the alpha channels are combined, else the output keeps its alpha.
void vga_blend(NEXUS_SurfaceHandle* from, int from_x, int from_y, int from_w, int from_h, NEXUS_SurfaceHandle* to,
               int to_x, int to_y, int to_w, int to_h, bool combine);

// Cursor state, written by the pointer dispatcher on the main thread: the position (top-left of
// the 32x32 picture), where it was drawn last, and non-zero while over an active item (then
// g_mouse_surface1 is drawn instead of g_mouse_surface).
// The pointer's place on the screen: the pointer dispatcher (main thread) writes it, the strip
// thread reads it to draw the cursor over the strip. Atomic.
extern std::atomic<int> g_cur_mousex, g_cur_mousey;
extern int g_old_cur_mousex, g_old_cur_mousey;
// Which cursor picture shows (main thread writes, the strip thread reads): atomic.
extern std::atomic<int> g_chang_mouse_flag;

// Publishes the back-buffer rectangle to the screen with the cursor drawn in; a rectangle not
// wholly on the screen, an empty one, or any while the video fills the screen, is dropped.
void update_disp(int x, int y, int w, int h);
// The publication itself, without those checks (the caller keeps the rectangle on the screen).
// Nothing is published while the screen is lent.
void vga_publish_with_cursor(int x, int y, int w, int h);
// A picture written straight into the screen (the service panel's notes) holds it: until it is
// given back nothing of the back buffer, the strip or the cursor is drawn over it. Main thread
// sets it; the strip thread reads it.
void vga_lend_screen(bool lent);
bool vga_screen_lent(void);
// The same for the rectangle grown by 32 pixels on every side (animations under the cursor).
void update_mouse_disp(int x, int y, int w, int h);
// Moves the cursor on the screen from the old to the current position.
void Vexo_show_mouse(void);
