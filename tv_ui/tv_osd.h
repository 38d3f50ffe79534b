// The TV on-screen display (720x480 ARGB, g_surface_TV) and its primitives: fills, boxes,
// frames, the text-entry cursor, saving and restoring rectangles, and the copy of the OSD to
// the touch screen. Called from the main, player and marquee threads.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/nexus_display.h"

// Backup of saved OSD rectangles (same coordinates as on the OSD); made by the first save and
// kept for the life of the process.
extern NEXUS_SurfaceHandle TV_original_OSD;
// 1: the TV picture changed and the touch screen's picture-in-picture window must copy it
// (set by the TV drawing, cleared by the copy and by Shwo_TVContentOnHDSurface).
extern std::atomic<int> g_TVtoVGA_Fresh;

// Coordinates are OSD pixels; a rectangle must lie wholly inside 720x480 with both sides at
// least 1, else it is refused with a log line and nothing is drawn.
// Fills with the colour (colour and alpha copied), waits for the engine, then mirrors.
void TV_FillSurface(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t color);
// The same fill given by two corners (x2, y2 exclusive).
void MTBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t color);
// MTBox without the copy to the touch screen.
void MTBox_vol(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t color);
// Saves a rectangle into TV_original_OSD; TV_restore_OSD copies it back and mirrors.
void TV_save_OSD(int16_t x, int16_t y, int16_t width, int16_t height);
void TV_restore_OSD(int16_t x, int16_t y, int16_t width, int16_t height);
// A frame 3 pixels thick around width_byte x hight_byte text cells of 24x46 pixels.
void TV_DrawRectangle(int16_t x, int16_t y, int16_t width_byte, int16_t hight_byte, uint32_t color);
// The text-entry cursor under the cell at (x, y): mode 0 for 32-pixel text, else 48-pixel.
void MTCursor(int16_t x, int16_t y, uint32_t color, int mode);

// Ends every TV drawing: in the setup, USB media and disc modes it puts the touch screen's
// video full screen and scales the whole OSD onto the touch screen; else it only sets
// g_TVtoVGA_Fresh. Does nothing before the touch screen's surfaces exist.
void Shwo_TVContentOnHDSurface(void);
