// The OSD font files: opening them, the Latin width tables, locating and reading BIG5 cells,
// and the pixel rule shared by every text renderer of the TV.
#include "tv_ui/osd_font.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd_font_layout.h"

FILE* g_FNT48CHS;
FILE* g_FNT32CHS;
FILE* g_FNT64CHT;
FILE* g_FNT48CHT;
FILE* g_FNT32CHT;
FILE* g_FNT32KOR;
// Guarded by g_font_mutex: the glyph buffer, userfont and the kept files' read positions.
uint8_t g_font_buff[FONT_BUFF_SIZE];
std::mutex g_font_mutex;
char userfont;
// Written by Open_FNT on the main thread; read by the Latin renderers.
uint8_t g_Latin32_width[256];
uint8_t g_Latin48_width[256];

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr const char* FONT_DIR = "font";

struct KeptFont {
    FILE** handle;
    const char* name;
};
// Opened in this order; a failure is logged in the order of the log lines below.
constexpr KeptFont KEPT_FONTS[] = {
    {&g_FNT48CHS, "fnt48chs.txt"}, {&g_FNT32CHS, "fnt32chs.txt"}, {&g_FNT64CHT, "fnt64cht.txt"},
    {&g_FNT48CHT, "fnt48cht.txt"}, {&g_FNT32CHT, "fnt32cht.txt"}, {&g_FNT32KOR, "fnt32kor.txt"},
};

void open_kept(const KeptFont& f) {
    if (*f.handle) return;
    char path[128];
    snprintf(path, sizeof path, "%s/%s/%s", DATA_DIR, FONT_DIR, f.name);
    *f.handle = plat_fopen(path, "rb");
}

void log_missing_fonts() {
    if (!g_FNT32CHS) DPRINTF(2, "Open %s/%s/fnt32chs.txt fail", DATA_DIR, FONT_DIR);
    if (!g_FNT48CHS) DPRINTF(2, "Open %s/%s/fnt48chs.txt fail", DATA_DIR, FONT_DIR);
    if (!g_FNT32CHT) DPRINTF(2, "Open %s/%s/fnt32cht.txt fail", DATA_DIR, FONT_DIR);
    if (!g_FNT48CHT) DPRINTF(2, "Open %s/%s/fnt48cht.txt fail", DATA_DIR, FONT_DIR);
    if (!g_FNT64CHT) DPRINTF(2, "Open %s/%s/fnt64cht.txt fail", DATA_DIR, FONT_DIR);
    if (!g_FNT32KOR) DPRINTF(2, "Open %s/%s/fnt32kor.txt fail", DATA_DIR, FONT_DIR);
}

// Width byte of cell i of a Latin file, or 0 when it cannot be read.
uint8_t read_width_byte(FILE* fp, uint32_t size, int i) {
    if (fseek(fp, (long)(osd_font::latin_offset(size, (uint8_t)i) + osd_font::latin_width_byte(size)), SEEK_SET) != 0)
        return 0;
    int c = fgetc(fp);
    return c == EOF ? 0 : (uint8_t)c;
}

void read_latin_widths() {
    FILE* fp32 = plat_fopen("/mnt/vod_tolm/font/fnt32latin.txt", "rb");
    FILE* fp48 = plat_fopen("/mnt/vod_tolm/font/fnt48latin.txt", "rb");
    if (!fp32 || !fp48) {
        DPRINTF(2, "font_fp32 == NULL, font_fp48 == NULL");
        if (fp32) fclose(fp32);
        if (fp48) fclose(fp48);
        return;
    }
    struct Table {
        FILE* fp;
        uint32_t size;
        uint8_t* widths;
    };
    for (int i = 0; i < 256; i++) {
        for (const Table& t : {Table{fp32, 32, g_Latin32_width}, Table{fp48, 48, g_Latin48_width}}) {
            uint8_t w = read_width_byte(t.fp, t.size, i);
            uint8_t max = (uint8_t)osd_font::latin_cell_width(t.size);
            if (w > max) {
                DPRINTF(2, "width = %d, i = 0x%02x", w, i);
                w = max;
            }
            t.widths[i] = w;
        }
    }
    g_Latin32_width[0x20] = 8;
    g_Latin48_width[0x20] = 12;
    fclose(fp32);
    fclose(fp48);
}

// One traditional font of a given size, with the names its log lines use.
struct Big5Font {
    FILE*& fp;
    uint32_t size;
    const char* name;
};

int fread_cell(const Big5Font& f, unsigned posi, uint16_t mode) {
    if (!f.fp) return -1;
    int nbyte = (int)(mode == 1 ? osd_font::half_cell(f.size) : osd_font::full_cell(f.size));
    // A short read must not leave parts of the previous glyph in the buffer.
    memset(g_font_buff, 0, (size_t)nbyte);
    int rbyte = osd_font_read(f.fp, posi, (uint32_t)nbyte);
    if (rbyte < 0) {
        DPRINTF(2, "Error while seeking %s", f.name);
        return -1;
    }
    if (rbyte != nbyte) DPRINTF(2, "Error while reading %s, rbyte = %d, nbyte = %d", f.name, rbyte, nbyte);
    return rbyte;
}

unsigned cell_offset(uint32_t size, unsigned sernum) { return osd_font::big5_offset(size, sernum, userfont != 0); }

int getpat(const Big5Font& f, uint8_t cd1, uint8_t cd2) {
    userfont = 0;
    if (!f.fp) return -1;
    unsigned posi;
    uint16_t mode = 0;
    bool log = f.size == 64;
    if (log) DPRINTF(2, "cd1 = 0x%02X, cd2 = 0x%02X, ser = 0x%04X(%d) =======================", cd1, cd2, 0u, 0);
    if (cd1 < 0x81) {
        posi = cd1 * osd_font::half_cell(f.size);
        mode = 1;
    } else {
        unsigned ser;
        if (cd1 > 0xF9) {
            userfont = 1;
            ser = DOSD_change_big_ser_user(cd1, cd2);
        } else {
            ser = DOSD_change_big_ser(cd1, cd2);
        }
        if (log) DPRINTF(2, "cd1 = 0x%02X, cd2 = 0x%02X, ser = 0x%04X(%d) =======================", cd1, cd2, ser, ser);
        posi = cell_offset(f.size, ser);
        if (posi == osd_font::BIG5_NO_CELL) return -1;
    }
    int want = (int)(mode == 1 ? osd_font::half_cell(f.size) : osd_font::full_cell(f.size));
    return fread_cell(f, posi, mode) == want ? 0 : -1;
}

const Big5Font FONT64{g_FNT64CHT, 64, "g_FNT64CHT"};
const Big5Font FONT48{g_FNT48CHT, 48, "g_FNT48CHT"};
const Big5Font FONT32{g_FNT32CHT, 32, "g_FNT32CHT"};
}  // namespace

int osd_font_pread(FILE* fp, uint32_t offset, uint32_t n, uint8_t* out) {
    // One system call per cell, and no shared file position: threads may read one file at once.
    uint32_t got = 0;
    while (got < n) {
        ssize_t r = pread(fileno(fp), out + got, n - got, (off_t)offset + got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return got ? (int)got : -1;
        if (r == 0) break;
        got += (uint32_t)r;
    }
    return (int)got;
}

int osd_font_read(FILE* fp, uint32_t offset, uint32_t n) {
    return osd_font_pread(fp, offset, std::min<uint32_t>(n, FONT_BUFF_SIZE), g_font_buff);
}

void Open_FNT(void) {
    {
        std::lock_guard<std::mutex> lock(g_font_mutex);
        for (const KeptFont& f : KEPT_FONTS) open_kept(f);
    }
    log_missing_fonts();
    read_latin_widths();
}

void Close_FNT(void) {
    DPRINTF(1, "***********");
    std::lock_guard<std::mutex> lock(g_font_mutex);
    for (const KeptFont& f : KEPT_FONTS) {
        if (*f.handle) fclose(*f.handle);
        *f.handle = nullptr;
    }
}

unsigned DOSD_change_big_ser(uint8_t cd1, uint8_t cd2) {
    if (cd1 < 0x81) return cd1;
    return osd_font::big5_serial(cd1, cd2);
}
unsigned DOSD_change_big_ser_user(uint8_t cd1, uint8_t cd2) { return osd_font::big5_user_serial(cd1, cd2); }

unsigned DOSD_getpatt48(unsigned sernum) { return cell_offset(48, sernum); }
unsigned DOSD_getpatt32(unsigned sernum) { return cell_offset(32, sernum); }
unsigned DOSD_getpatt64(unsigned sernum) { return cell_offset(64, sernum); }

int DOSD_fread_f48(unsigned posi, uint16_t mode) { return fread_cell(FONT48, posi, mode); }
int DOSD_fread_f32(unsigned posi, uint16_t mode) { return fread_cell(FONT32, posi, mode); }
int DOSD_fread_f64(unsigned posi, uint16_t mode) { return fread_cell(FONT64, posi, mode); }

int DOSD_getpat_f48(uint8_t cd1, uint8_t cd2) { return getpat(FONT48, cd1, cd2); }
int DOSD_getpat_f32(uint8_t cd1, uint8_t cd2) { return getpat(FONT32, cd1, cd2); }
int DOSD_getpat_f64(uint8_t cd1, uint8_t cd2) { return getpat(FONT64, cd1, cd2); }

namespace {
// Get_Edge_Color's rule, inlined into the cell loop.
inline uint32_t edge_color_of(uint32_t bg_color, uint8_t color_level, uint8_t edge_r, uint8_t edge_g, uint8_t edge_b) {
    uint32_t keep = 127u - color_level;
    auto mix = [&](int shift, uint32_t e) { return ((((bg_color >> shift) & 0xFF) * keep + e * color_level) >> 7) << shift; };
    uint32_t alpha = std::min<uint32_t>(255, (bg_color >> 24) + color_level);
    return alpha << 24 | mix(16, edge_r) | mix(8, edge_g) | mix(0, edge_b);
}
}  // namespace

uint32_t Get_Edge_Color(uint32_t bg_color, uint32_t, uint8_t color_level, uint8_t edge_r, uint8_t edge_g,
                        uint8_t edge_b) {
    return edge_color_of(bg_color, color_level, edge_r, edge_g, edge_b);
}

unsigned vin2ser(unsigned visc) {
    if (visc <= 0xFF) return visc;
    struct Pair {
        unsigned code, glyph;
    };
    static constexpr Pair PAIRS[] = {{0x0102, 256}, {0x0110, 258}, {0x0128, 260},
                                     {0x0168, 262}, {0x01A0, 264}, {0x01AF, 266}};
    for (const Pair& p : PAIRS)
        if (visc == p.code || visc == p.code + 1) return p.glyph + (visc - p.code);
    if (visc >= 0x1EA0 && visc <= 0x1EF9) return 268 + (visc - 0x1EA0);
    return 0x20;
}

OsdPixels osd_tv_pixels(void) { return {static_cast<uint32_t*>(g_TV_surface_addr), 720, 480}; }

OsdInk osd_ink(uint32_t word_color, uint32_t edge_color) {
    OsdInk ink;
    ink.edge_color = edge_color;
    const uint32_t er = (edge_color >> 16) & 0xFF, eg = (edge_color >> 8) & 0xFF, eb = edge_color & 0xFF;
    const uint32_t wr = (word_color >> 16) & 0xFF, wg = (word_color >> 8) & 0xFF, wb = word_color & 0xFF;
    for (uint32_t v = 0; v < 128; v++) {
        uint32_t rest = 127 - v;
        ink.body[v] = 0xFF000000u | ((wr * v + er * rest) >> 7) << 16 | ((wg * v + eg * rest) >> 7) << 8 |
                      ((wb * v + eb * rest) >> 7);
    }
    return ink;
}

void osd_draw_cell(const OsdPixels& dst, int x, int y, const uint8_t* cell, int cell_w, int draw_w, int rows,
                   const OsdInk& ink) {
    if (!dst.pixels) return;
    const uint32_t e = ink.edge_color;
    const uint8_t er = (e >> 16) & 0xFF, eg = (e >> 8) & 0xFF, eb = e & 0xFF;
    const int cols = std::min(draw_w, dst.width - x);
    const int last_row = std::min(rows, dst.height - y);
    for (int j = std::max(0, -y); j < last_row; j++) {
        const uint8_t* src = cell + (size_t)j * cell_w;
        uint32_t* row = dst.pixels + (size_t)(y + j) * dst.width + x;
        for (int i = std::max(0, -x); i < cols; i++) {
            const uint8_t b = src[i];
            const uint8_t level = b & 0x7F;
            if (level == 0) continue;
            if (!(b & osd_font::EDGE_BIT))
                row[i] = ink.body[level];
            else if (row[i] == 0)
                row[i] = (uint32_t)(2 * level) << 24 | (e & 0x00FFFFFFu);
            else
                row[i] = edge_color_of(row[i], level, er, eg, eb);
        }
    }
}
