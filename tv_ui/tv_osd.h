// The TV on-screen display (720x480 ARGB, g_surface_TV) and its primitives: fills, boxes,
// frames, the text-entry cursor, saving and restoring rectangles, and the copy of the OSD to
// the touch screen. Called from the main, player and marquee threads.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/display/nexus_display.h"

// Backup of saved OSD rectangles (same coordinates as on the OSD); made by the first save and
// kept for the life of the process.
extern NEXUS_SurfaceHandle TV_original_OSD;
// 1: the TV picture changed and the touch screen's picture-in-picture window must copy it
// (set by the TV drawing, cleared by the copy and by Shwo_TVContentOnHDSurface).
extern std::atomic<int> g_TVtoVGA_Fresh;

// The OSD drawing lock, the guard of the OSD's pixels (g_surface_TV): the main thread, the
// player thread's song-start display and score, the WeChat client and the marquee draw on the
// same OSD, and the touch screen copies it, so every drawing on it and every copy of it holds
// this: the primitives below and the text renderers take it for each call, a banner (or a
// marquee frame) holds it for the whole of its drawing, never while waiting for the marquee or
// another thread. Recursive: a banner redraws the marks inside its own turn. Order: after
// g_inquery_mutex, before g_graphics2d_mutex and the font locks.
extern std::recursive_mutex g_osd_draw_mutex;
using OsdDrawTurn = std::lock_guard<std::recursive_mutex>;

// Coordinates are OSD pixels (the machine's signed 16-bit values, taken as int); a rectangle
// must lie wholly inside 720x480 with both sides at least 1, else it is refused with a log line
// and nothing is drawn.
// Fills with the colour (colour and alpha copied), waits for the engine, then mirrors.
void TV_FillSurface(int x, int y, int width, int height, uint32_t color);
// The same fill given by two corners (x2, y2 exclusive).
void MTBox(int x1, int y1, int x2, int y2, uint32_t color);
// MTBox without the copy to the touch screen.
void MTBox_vol(int x1, int y1, int x2, int y2, uint32_t color);
// Saves a rectangle into TV_original_OSD; TV_restore_OSD copies it back and mirrors.
void TV_save_OSD(int x, int y, int width, int height);
void TV_restore_OSD(int x, int y, int width, int height);
// A frame 3 pixels thick around width_byte x hight_byte text cells of 24x46 pixels.
void TV_DrawRectangle(int x, int y, int width_byte, int hight_byte, uint32_t color);
// The text-entry cursor under the cell at (x, y): mode 0 for 32-pixel text, else 48-pixel.
void MTCursor(int x, int y, uint32_t color, int mode);

// Ends every TV drawing: in the setup, USB media and disc modes it puts the touch screen's
// video full screen and scales the whole OSD onto the touch screen; else it only sets
// g_TVtoVGA_Fresh. Does nothing before the touch screen's surfaces exist.
void Shwo_TVContentOnHDSurface(void);

// The logo animation in the TV's top-left corner while the marquee runs (main loop).
void TV_DrawLogoAnimation(void);
