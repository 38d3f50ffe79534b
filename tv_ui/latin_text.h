// Text of the Latin-script UI: proportional Latin fonts, one glyph per byte.
#pragma once
#include <cstdint>

#include "platform/display/nexus_display.h"

// Draws a message in the Latin font of f_mode (0: 16x32 cells, 1: 24x48) with its top-left
// corner at (x_begin, y_begin) of any A8R8G8B8 surface; clipped to the surface. Opens and
// closes the font file on every call.
void Show_Latin_Str(uint16_t x_begin, uint16_t y_begin, uint32_t word_color, uint32_t edge_color,
                    const char* message, char f_mode, NEXUS_SurfaceHandle target_surface);
// Width of a message in pixels: fixed cells in the Chinese and English UI, the Latin glyph
// widths in the Latin-script UI.
int Get_String_Length(char f_mode, const char* message);
// The Latin-script UI's TV text: draws only in that UI, moving some menu texts and composing
// the song information strip. filename, linenum, funcname name the caller for the log.
void Show_System_Message(uint16_t x_begin, uint16_t y_begin, uint32_t word_color, uint32_t edge_color,
                         const char* message, char f_mode, const char* filename, int linenum,
                         const char* funcname);
