// Text renderers of the touch screen: GBK strings into 32-bit ARGB pixels in the 32- and
// 24-pixel fonts, and the two composite drawers built on them.
#pragma once
#include <cstdint>

#include "vexo_vga/frame/vga_surface.h"

// Renderers. addr and backgroud are pixel arrays with the given pitch in pixels; a null
// backgroud blends outlines against the destination itself. Each call opens its font file and
// keeps its glyphs in buffers of its own, so any thread may draw with any renderer at once.
// Nothing is drawn for an empty text or one wider than width_area (16 or 12 pixels a byte).
void show_str32v_string(uint32_t color, uint32_t color2, const char* text, uint32_t* addr, const uint32_t* backgroud,
                        int width_area);
void show_str32v_korea_string(uint32_t color, uint32_t color2, const char* text, uint32_t* addr,
                              const uint32_t* backgroud, int width_area);
// Outline bytes draw nothing (the strip blends the line over its background itself).
void show_str32v_msg(uint32_t color, uint32_t color2, const char* text, uint32_t* addr, int width_area);
// Row currenty of a 512-pixel list row, blended against row currentx of g_song_list[3]; text
// past 32 bytes is cut (never inside a double-byte character).
void show_str32v_back(int currentx, int currenty, uint32_t color, uint32_t color2, const char* text, uint32_t* addr);
void show_str32v_korea_back(int currentx, int currenty, uint32_t color, uint32_t color2, const char* text,
                            uint32_t* addr);
void show_str24v_string(uint32_t color, uint32_t color2, const char* text, uint32_t* addr, const uint32_t* backgroud,
                        int width_area);
// The page label into g_show_page surface 0 (addr) over surface 1; at most 11 bytes.
void show_str24v_page(int currentx, int currenty, uint32_t color, uint32_t color2, const char* text, uint32_t* addr);
// The singer name centred in the 132x24 strip g_singer_name (addr); trailing spaces of text are
// removed in place; at most 11 bytes.
void show_str24v_back(int currentx, int currenty, uint32_t color, uint32_t color2, char* text, uint32_t* addr);

// An opaque pixel: the edge colour mixed into bg_color at color_level of 127. The TV's own
// rule keeps the background's alpha, hence the namespace.
namespace vga_font {
uint32_t Get_Edge_Color(uint32_t bg_color, uint32_t edge_color, uint8_t color_level, uint8_t edge_r, uint8_t edge_g,
                        uint8_t edge_b);
}

// While one lives, the texts drawn on its thread read their font files through one opening
// each instead of one a text: a painter of many rows holds one for its paint. Nested holds
// share the outermost; the files close when it goes.
class VgaFontHold {
public:
    VgaFontHold();
    ~VgaFontHold();
    VgaFontHold(const VgaFontHold&) = delete;
    VgaFontHold& operator=(const VgaFontHold&) = delete;
};

// Bytes of text that fit in max_bytes without splitting a double-byte character.
int vga_text_fit(const char* text, int max_bytes);

// --- composite drawers (main thread) ---
// Saved-background flags of the four text slots, the page label and the page bar: set by the
// drawers when they save, cleared by whoever repaints the area below.
extern int g_save_background_flag1, g_save_background_flag2, g_save_background_flag3, g_save_background_flag4;
extern int g_show_page_save_background_flag;
extern int g_show_bar_page_all, g_show_bar_page_each;

// A one-line text (at most 20 bytes) at (x, y) of the back buffer over the saved background of
// slot back_flag (1 to 4), published to the screen; language 1 draws with the Korean font.
void Vexo_show32font_strings(int x, int y, const char* strings, int back_flag, int language);
// The page label (at most 11 bytes) at (x, y) with the page-bar thumb; length is not used.
void Vexo_show24font_page(int x, int y, int length, const char* strings);
// Top of the page-bar thumb below the bar's top: the middle of page index's share of the track; the
// track's top for a list of one page.
int vga_page_thumb_top(int pages, int index, int bar_height);
// Scales a rendered 32-pixel line to word_size pixels high into rects of the back buffer; mode
// bit 0 centres it across, bit 1 down.
void vga_word_to_surface(char* string, uint32_t color, Rect rects, int word_size, int mode);
