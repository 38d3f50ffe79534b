// The touch screen's kept BIG5 fonts, index copies and glyph fetch.
#include "vexo_vga/frame/vga_font.h"

#include <cstring>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/text_convert.h"

// Reads glyph cells of 24 and 32 pixels from two font files that stay open between calls, and
// looks up GBK codes in three separately loaded index tables. A character code becomes a serial
// number, the serial a byte offset, and the cell at that offset is read into a buffer.
// Open_VGA_FNT has to run first, as a fetch without its file returns -1. The three 32-pixel
// families share the file and the mutex, but each has its own buffer and user-area record, so one
// does not overwrite the glyph of another.
FILE* g_T_FNT32CHT;
FILE* g_T_FNT24CHT;
uint8_t* g_vga_GBKToBIG5Index;
uint8_t* g_msg_GBKToBIG5Index;
uint8_t* g_bak_GBKToBIG5Index;
// Guarded by g_vga_font_mutex.
uint8_t g_sfont_buff[VGA_CELL_BYTES];
uint8_t g_msg_font_buff[VGA_CELL_BYTES];
uint8_t g_bak_sfont_buff[VGA_CELL_BYTES];
// Whether the last locked fetch of each 32-pixel family fell in the user area; the family's
// getpatt32 function picks its offset rule by it.
char g_userfont, g_msg_userfont, g_bak_userfont;
std::mutex g_vga_font_mutex;

namespace {
constexpr const char* INDEX_PATH = "/mnt/vod_tolm/font/gbkbig5.ind";
// The 24-pixel fetch's own user-area record (g_vga_font_mutex).
char g_userfont_24;

// Any size other than 24 means the 32-pixel font.
FILE* font_of(int size) { return size == 24 ? g_T_FNT24CHT : g_T_FNT32CHT; }

unsigned serial(uint8_t cd1, uint8_t cd2) { return DOSD_change_big_ser(cd1, cd2); }

// Serials below BIG5_EXT_SERIAL are half cells packed from the start of the file, so the offset is
// a plain product. User-area serials skip this rule even when they are small, because their
// numbering is separate.
unsigned offset(int size, unsigned sernum, bool user) {
    if (!user && sernum < osd_font::BIG5_EXT_SERIAL) return sernum * osd_font::half_cell((uint32_t)size);
    return osd_font::big5_offset((uint32_t)size, sernum, user);
}

// Mode 1 reads a half cell, any other mode a full one. Returns the bytes read, which may be fewer
// than asked for, or -1 without a file, without a cell or on a failed read.
int read_cell(int size, unsigned posi, uint16_t mode, uint8_t* out) {
    FILE* fp = font_of(size);
    if (!fp) return -1;
    const int nbyte = (int)(mode == 1 ? osd_font::half_cell((uint32_t)size) : osd_font::full_cell((uint32_t)size));
    // Cleared first, so that a short read leaves blank rows instead of the previous glyph's.
    memset(out, 0, (size_t)nbyte);
    int rbyte = posi == osd_font::BIG5_NO_CELL ? -1 : osd_font_pread(fp, posi, (uint32_t)nbyte, out);
    if (rbyte < 0) {
        DPRINTF(2, size == 24 ? "Error while seeking g_T_FNT24CHT" : "Error while seeking g_FNT32CHT");
        return -1;
    }
    if (rbyte != nbyte) DPRINTF(2, "Error while reading g_FNT32CHT, rbyte = %d, nbyte = %d", rbyte, nbyte);
    return rbyte;
}

// The fetch of the algorithm, with the user-area decision in *user.
int fetch(int size, uint8_t cd1, uint8_t cd2, uint8_t* out, char* user) {
    *user = 0;
    // Clears a full cell even for a half-width code, so out must always have room for one. Done
    // before the file check, so that a missing font gives a blank glyph.
    memset(out, 0, osd_font::full_cell((uint32_t)size));
    if (!font_of(size)) return -1;
    uint16_t mode = 1;
    // A code below 0x81 stands alone: 'A' (0x41) is serial 65, read as a half cell, and cd2 is not
    // used. Lead bytes 0x81 to 0xF9 take the ordinary numbering, 0xFA and up the user area's.
    unsigned ser = cd1;
    if (cd1 >= 0x81) {
        mode = 0;
        if (cd1 < 0xFA) {
            ser = serial(cd1, cd2);
        } else {
            *user = 1;
            ser = DOSD_change_big_ser_user(cd1, cd2);
        }
    }
    // A short read still counts as success; only -1 from read_cell is a failure.
    return read_cell(size, offset(size, ser, *user != 0), mode, out) < 0 ? -1 : 0;
}

// The lock covers the whole fetch, because the buffer and the user-area record have to change
// together.
int fetch_locked(int size, uint8_t cd1, uint8_t cd2, uint8_t* out, char* user) {
    std::lock_guard<std::mutex> lock(g_vga_font_mutex);
    return fetch(size, cd1, cd2, out, user);
}

// Takes the pointer by reference to set the global itself. An open file is kept, so repeated calls
// leak nothing, and a failed open leaves null, so the next call tries again.
void open_kept(FILE*& fp, const char* name) {
    if (fp) return;
    char path[128];
    snprintf(path, sizeof path, "%s/%s/%s", "/mnt/vod_tolm", "font", name);
    fp = plat_fopen(path, "rb");
    if (!fp) DPRINTF(2, "Open %s/%s/%s fail", "/mnt/vod_tolm", "font", name);
}
}  // namespace

// Takes no lock and leaves the user-area records alone. A thread that already holds
// g_vga_font_mutex can call it, where the getpat functions would lock the same mutex twice.
int vga_font_fetch(int size, uint8_t cd1, uint8_t cd2, uint8_t* out) {
    char user;
    return fetch(size, cd1, cd2, out, &user);
}

void Open_VGA_FNT(void) {
    open_kept(g_T_FNT32CHT, "fnt32cht.txt");
    open_kept(g_T_FNT24CHT, "fnt24cht.txt");
}

void Close_VGA_FNT(void) {
    DPRINTF(1, "***********");
    // Nulling the pointers makes later fetches return -1 and lets Open_VGA_FNT open the files
    // again.
    for (FILE** fp : {&g_T_FNT32CHT, &g_T_FNT24CHT}) {
        if (*fp) fclose(*fp);
        *fp = nullptr;
    }
}

// All three load the same index file, each into its own table; the matching lookup below reads
// only that table.
void VGA_OpenGBKToBIG5Index(void) { code_index_load(g_vga_GBKToBIG5Index, INDEX_PATH, "g_GBKToBIG5Index"); }
void VGA_bak_OpenGBKToBIG5Index(void) { code_index_load(g_bak_GBKToBIG5Index, INDEX_PATH, "g_GBKToBIG5Index"); }
void VGA_msg_OpenGBKToBIG5Index(void) { code_index_load(g_msg_GBKToBIG5Index, INDEX_PATH, "g_GBKToBIG5Index"); }
unsigned VGA_GBKToBIG5(uint8_t cd1, uint8_t cd2) { return code_index_lookup(g_vga_GBKToBIG5Index, cd1, cd2); }
unsigned VGA_msg_GBKToBIG5(uint8_t cd1, uint8_t cd2) { return code_index_lookup(g_msg_GBKToBIG5Index, cd1, cd2); }
unsigned VGA_bak_GBKToBIG5(uint8_t cd1, uint8_t cd2) { return code_index_lookup(g_bak_GBKToBIG5Index, cd1, cd2); }

namespace vga_font {
// Every family numbers codes by the one rule of the BIG5 font files.
unsigned DOSD_change_big_ser(uint8_t cd1, uint8_t cd2) { return serial(cd1, cd2); }
// The leading :: matters: without it the name would find this function itself and recurse without
// end.
unsigned DOSD_change_big_ser_user(uint8_t cd1, uint8_t cd2) { return ::DOSD_change_big_ser_user(cd1, cd2); }
unsigned xDOSD_change_big_ser(uint8_t cd1, uint8_t cd2) { return serial(cd1, cd2); }
unsigned xDOSD_change_big_ser_user(uint8_t cd1, uint8_t cd2) { return ::DOSD_change_big_ser_user(cd1, cd2); }
unsigned x1DOSD_change_big_ser(uint8_t cd1, uint8_t cd2) { return serial(cd1, cd2); }
unsigned x1DOSD_change_big_ser_user(uint8_t cd1, uint8_t cd2) { return ::DOSD_change_big_ser_user(cd1, cd2); }
unsigned DOSD_change_big_ser_24(uint8_t cd1, uint8_t cd2) { return serial(cd1, cd2); }
unsigned DOSD_change_big_ser_user_24(uint8_t cd1, uint8_t cd2) { return ::DOSD_change_big_ser_user(cd1, cd2); }

// The result depends on the family's last getpat call as well as on sernum: after a user-area code
// the same serial gives a different offset.
unsigned DOSD_getpatt32(unsigned sernum) { return offset(32, sernum, g_userfont != 0); }
unsigned xDOSD_getpatt32(unsigned sernum) { return offset(32, sernum, g_msg_userfont != 0); }
unsigned x1DOSD_getpatt32(unsigned sernum) { return offset(32, sernum, g_bak_userfont != 0); }
unsigned DOSD_getpatt24(unsigned sernum) { return offset(24, sernum, g_userfont_24 != 0); }

// Unlike the getpat functions, these return a byte count and take no lock, so the caller must hold
// g_vga_font_mutex while the shared buffer is filled.
int DOSD_fread_f32(unsigned posi, uint16_t mode) { return read_cell(32, posi, mode, g_sfont_buff); }
int xDOSD_fread_f32(unsigned posi, uint16_t mode) { return read_cell(32, posi, mode, g_msg_font_buff); }
int x1DOSD_fread_f32(unsigned posi, uint16_t mode) { return read_cell(32, posi, mode, g_bak_sfont_buff); }
int DOSD_fread_f24(unsigned posi, uint16_t mode, uint8_t* buffer) { return read_cell(24, posi, mode, buffer); }

// Returns 0 or -1; the glyph itself is left in the family's buffer.
int DOSD_getpat_f32(uint8_t cd1, uint8_t cd2) { return fetch_locked(32, cd1, cd2, g_sfont_buff, &g_userfont); }
int xDOSD_getpat_f32(uint8_t cd1, uint8_t cd2) {
    return fetch_locked(32, cd1, cd2, g_msg_font_buff, &g_msg_userfont);
}
int x1DOSD_getpat_f32(uint8_t cd1, uint8_t cd2) {
    return fetch_locked(32, cd1, cd2, g_bak_sfont_buff, &g_bak_userfont);
}
// Fills the caller's buffer, which must hold a full 24-pixel cell. Its separate record keeps a
// 24-pixel fetch from changing what DOSD_getpatt32 answers.
int DOSD_getpat_f24(uint8_t cd1, uint8_t cd2, uint8_t* buffer) {
    return fetch_locked(24, cd1, cd2, buffer, &g_userfont_24);
}
}  // namespace vga_font
