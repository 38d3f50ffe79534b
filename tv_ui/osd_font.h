// Bitmap fonts of the TV on-screen display and the text renderers that draw GBK, BIG5 and
// Korean strings straight into the pixels of the TV surface.
#pragma once
#include <cstdint>
#include <cstdio>
#include <mutex>

// Kept font files of "/mnt/vod_tolm/font", open from Open_FNT to Close_FNT; null when the file
// could not be opened. Each is also mapped read-only while it is open, so that osd_font_read
// takes its cells without a system call. Their read positions and mappings are guarded by
// g_font_mutex.
extern FILE* g_FNT48CHS;
extern FILE* g_FNT32CHS;
extern FILE* g_FNT64CHT;
extern FILE* g_FNT48CHT;
extern FILE* g_FNT32CHT;
extern FILE* g_FNT32KOR;

// The glyph buffer: the cell loaded last, large enough for the 64-pixel font. Every renderer,
// and the marquee's, loads a cell into it and draws from it while holding g_font_mutex
// (main, player and marquee threads draw text).
constexpr int FONT_BUFF_SIZE = 64 * 64;
extern uint8_t g_font_buff[FONT_BUFF_SIZE];
extern std::mutex g_font_mutex;

// Advance widths of the Latin glyphs, filled by Open_FNT (main thread).
extern uint8_t g_Latin32_width[256];
extern uint8_t g_Latin48_width[256];

// 1 while the cell being located lies in the user-defined BIG5 area (g_font_mutex).
extern char userfont;

void Open_FNT(void);
void Close_FNT(void);

// Strings of GBK bytes (BIG5 for show_str64, Unified Hangul Code for show32_korea) with the
// top-left corner of the first cell at (x, y) of the TV surface. Text is clipped to the surface.
void show_str48(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text);
void show_str32(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text);
void show32_korea(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text);
void show_str64(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text);

// Load the cell of the BIG5 code cd1 cd2 from the traditional font of that size into
// g_font_buff (caller holds g_font_mutex). 0, or -1 when the file is not open, the code has no
// cell, or the cell could not be read (the buffer is then cleared).
int DOSD_getpat_f48(uint8_t cd1, uint8_t cd2);
int DOSD_getpat_f32(uint8_t cd1, uint8_t cd2);
int DOSD_getpat_f64(uint8_t cd1, uint8_t cd2);
unsigned DOSD_change_big_ser(uint8_t cd1, uint8_t cd2);
unsigned DOSD_change_big_ser_user(uint8_t cd1, uint8_t cd2);
// File offset of a serial (the user-defined area while userfont is set); 0xFFFFFFFF for a
// serial that no area of the file holds.
unsigned DOSD_getpatt48(unsigned sernum);
unsigned DOSD_getpatt32(unsigned sernum);
unsigned DOSD_getpatt64(unsigned sernum);
// Read one cell at posi into g_font_buff: mode 1 a half-width cell, else a full one. The
// number of bytes read, or -1 when the file is not open or the seek failed.
int DOSD_fread_f48(unsigned posi, uint16_t mode);
int DOSD_fread_f32(unsigned posi, uint16_t mode);
int DOSD_fread_f64(unsigned posi, uint16_t mode);

// Reads n bytes at offset of a font file into g_font_buff (caller holds g_font_mutex) without
// moving the file's position: from the mapping of a kept file, else with pread; the number of
// bytes read, -1 on an error.
int osd_font_read(FILE* fp, uint32_t offset, uint32_t n);
// The same into out (n bytes); any thread, no lock needed.
int osd_font_pread(FILE* fp, uint32_t offset, uint32_t n, uint8_t* out);

// An edge pixel of level color_level laid over bg_color.
uint32_t Get_Edge_Color(uint32_t bg_color, uint32_t edge_color, uint8_t color_level, uint8_t edge_r,
                        uint8_t edge_g, uint8_t edge_b);

// Glyph of the Vietnamese font for a code (Latin-1 bytes, 0x01xx and 0x1Exx escapes).
unsigned vin2ser(unsigned visc);
// Thai (pairs 0x0E xx, other bytes Latin) and Vietnamese (Latin-1 with the escapes 0x01 xx and
// 0x1E xx) text in white with a black edge, from "fnt48tha.txt" and "fnt48vie.txt" (placed
// cells, see osd_font_layout.h), the text line's top-left corner at (x_begin, y_begin) of the
// TV surface; clipped to it. f_mode is taken for the callers' form: both scripts have only the
// 48-pixel font. The file is opened for each string.
void show_thai_str(uint16_t x_begin, uint16_t y_begin, char f_mode, const char* message);
void show_vietnam_str(uint16_t x_begin, uint16_t y_begin, char f_mode, const char* message);

// --- drawing a cell into 32-bit ARGB pixels ---
// A surface's pixels: width words a row, height rows.
struct OsdPixels {
    uint32_t* pixels;
    int width, height;
};
// The TV surface's pixels (g_TV_surface_addr, 720x480); pixels is null before the surface exists.
OsdPixels osd_tv_pixels(void);
// The colours of one string: the body colour of every level, and the edge colour.
struct OsdInk {
    uint32_t body[128];
    uint32_t word_color, edge_color;
};
OsdInk osd_ink(uint32_t word_color, uint32_t edge_color);
// Draws columns 0..draw_w-1 of rows 0..rows-1 of a cell that is cell_w bytes wide at (x, y)
// by the font's pixel rule; pixels outside the surface are skipped.
void osd_draw_cell(const OsdPixels& dst, int x, int y, const uint8_t* cell, int cell_w, int draw_w,
                   int rows, const OsdInk& ink);
