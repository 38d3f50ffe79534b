// Touch-screen fonts: the two kept traditional (BIG5) fonts, the three GBK-to-BIG5 index copies
// and the glyph fetch of the render, message, back and 24-pixel families.
#pragma once
#include <cstdint>
#include <cstdio>
#include <mutex>

// Kept BIG5 fonts of "/mnt/vod_tolm/font", opened by Open_VGA_FNT at start-up; null when not
// open. They are only read with positioned reads, so any thread fetches from them at once.
extern FILE* g_T_FNT32CHT;
extern FILE* g_T_FNT24CHT;

// Index copies (65536 bytes of platform memory each, null until loaded): written at start-up
// on the main thread, only read afterwards.
extern uint8_t* g_vga_GBKToBIG5Index;
extern uint8_t* g_msg_GBKToBIG5Index;
extern uint8_t* g_bak_GBKToBIG5Index;

// The families' glyph buffers and user-area records, for the callers of the named fetches.
// Guarded by g_vga_font_mutex, a leaf lock. The renderers never use them: each call fetches
// into a buffer of its own (vga_font_fetch), so the strip thread and the main thread never
// share a glyph or a user-area decision.
constexpr int VGA_CELL_BYTES = 1024;
extern uint8_t g_sfont_buff[VGA_CELL_BYTES];
extern uint8_t g_msg_font_buff[VGA_CELL_BYTES];
extern uint8_t g_bak_sfont_buff[VGA_CELL_BYTES];
extern char g_userfont, g_msg_userfont, g_bak_userfont;
extern std::mutex g_vga_font_mutex;

void Open_VGA_FNT(void);
void Close_VGA_FNT(void);
void VGA_OpenGBKToBIG5Index(void);
void VGA_bak_OpenGBKToBIG5Index(void);
void VGA_msg_OpenGBKToBIG5Index(void);
// BIG5 code of the GBK bytes cd1 cd2 from the family's copy; 0 when it is not loaded.
unsigned VGA_GBKToBIG5(uint8_t cd1, uint8_t cd2);
unsigned VGA_msg_GBKToBIG5(uint8_t cd1, uint8_t cd2);
unsigned VGA_bak_GBKToBIG5(uint8_t cd1, uint8_t cd2);

// Loads the cell of BIG5 bytes cd1 cd2 from the BIG5 font of size 32 or 24 into out (a full
// cell of that size). The cell is cleared first, so a failed fetch or a short read leaves it
// blank (or its missing part). 0, or -1 when the file is not open, cannot be read there, or
// the code has no cell. Any thread.
int vga_font_fetch(int size, uint8_t cd1, uint8_t cd2, uint8_t* out);

// The fetch families under their own names. Their names are also those of the TV's 32-pixel
// fetch, hence the namespace.
namespace vga_font {
unsigned DOSD_change_big_ser(uint8_t cd1, uint8_t cd2);
unsigned DOSD_change_big_ser_user(uint8_t cd1, uint8_t cd2);
unsigned xDOSD_change_big_ser(uint8_t cd1, uint8_t cd2);
unsigned xDOSD_change_big_ser_user(uint8_t cd1, uint8_t cd2);
unsigned x1DOSD_change_big_ser(uint8_t cd1, uint8_t cd2);
unsigned x1DOSD_change_big_ser_user(uint8_t cd1, uint8_t cd2);
unsigned DOSD_change_big_ser_24(uint8_t cd1, uint8_t cd2);
unsigned DOSD_change_big_ser_user_24(uint8_t cd1, uint8_t cd2);
// Offset of a serial's cell, or of a user index's while the family's fetch is in the user
// area; 0xFFFFFFFF for a serial without a cell. Callers hold g_vga_font_mutex.
unsigned DOSD_getpatt32(unsigned sernum);
unsigned xDOSD_getpatt32(unsigned sernum);
unsigned x1DOSD_getpatt32(unsigned sernum);
unsigned DOSD_getpatt24(unsigned sernum);
// One cell at posi (mode 1 half, else full) into the family's buffer (caller's for 24 pixels);
// bytes read, or -1 when the file is not open or cannot be read there.
int DOSD_fread_f32(unsigned posi, uint16_t mode);
int xDOSD_fread_f32(unsigned posi, uint16_t mode);
int x1DOSD_fread_f32(unsigned posi, uint16_t mode);
int DOSD_fread_f24(unsigned posi, uint16_t mode, uint8_t* buffer);
// Whole fetches, each one step under g_vga_font_mutex.
int DOSD_getpat_f32(uint8_t cd1, uint8_t cd2);
int xDOSD_getpat_f32(uint8_t cd1, uint8_t cd2);
int x1DOSD_getpat_f32(uint8_t cd1, uint8_t cd2);
int DOSD_getpat_f24(uint8_t cd1, uint8_t cd2, uint8_t* buffer);
}  // namespace vga_font
