// The OSD font files: opening them, the Latin width tables, locating and reading BIG5 cells,
// and the pixel rule shared by every text renderer of the TV.
#include "tv_ui/osd_font.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
// Guarded by g_font_mutex: the glyph buffer, userfont, the kept files' read positions and
// their read-only mappings (g_font_maps below).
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

// The kept files mapped read-only while they are open, so that a text reads its cells without
// a system call each; one slot per kept file, empty (fp null) when the file is not open or could
// not be mapped (its cells are then read with pread). Guarded by g_font_mutex, like the handles:
// Open_FNT and Close_FNT fill and empty the slots, osd_font_read looks in them.
struct FontMap {
    FILE* fp;
    const uint8_t* bytes;
    size_t size;
};
FontMap g_font_maps[std::size(KEPT_FONTS)];

FontMap map_font(FILE* fp) {
    struct stat st;
    if (fp == nullptr || fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return {};
    void* p = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_SHARED, fileno(fp), 0);
    if (p == MAP_FAILED) return {};
    return {fp, static_cast<const uint8_t*>(p), (size_t)st.st_size};
}

void unmap_font(FontMap& m) {
    if (m.fp) munmap(const_cast<uint8_t*>(m.bytes), m.size);
    m = {};
}

// The mapped bytes of a kept file holding [offset, offset + n) wholly; null otherwise (a file
// not mapped, or a read past the mapped length, which pread answers as the file is now).
const uint8_t* mapped_cell(FILE* fp, uint32_t offset, uint32_t n) {
    for (const FontMap& m : g_font_maps)
        if (m.fp == fp && fp != nullptr) return (uint64_t)offset + n <= m.size ? m.bytes + offset : nullptr;
    return nullptr;
}

void open_kept(const KeptFont& f, FontMap& map) {
    if (*f.handle) return;
    char path[128];
    snprintf(path, sizeof path, "%s/%s/%s", DATA_DIR, FONT_DIR, f.name);
    *f.handle = plat_fopen(path, "rb");
    map = map_font(*f.handle);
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
    if (log) DPRINTF_TRACE(2, "cd1 = 0x%02X, cd2 = 0x%02X, ser = 0x%04X(%d) =======================", cd1, cd2, 0u, 0);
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
        if (log) DPRINTF_TRACE(2, "cd1 = 0x%02X, cd2 = 0x%02X, ser = 0x%04X(%d) =======================", cd1, cd2, ser, ser);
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
    n = std::min<uint32_t>(n, FONT_BUFF_SIZE);
    if (const uint8_t* cell = mapped_cell(fp, offset, n)) {
        memcpy(g_font_buff, cell, n);
        return (int)n;
    }
    return osd_font_pread(fp, offset, n, g_font_buff);
}

void Open_FNT(void) {
    {
        std::lock_guard<std::mutex> lock(g_font_mutex);
        for (size_t i = 0; i < std::size(KEPT_FONTS); i++) open_kept(KEPT_FONTS[i], g_font_maps[i]);
    }
    log_missing_fonts();
    read_latin_widths();
}

void Close_FNT(void) {
    DPRINTF(1, "***********");
    std::lock_guard<std::mutex> lock(g_font_mutex);
    for (size_t i = 0; i < std::size(KEPT_FONTS); i++) {
        unmap_font(g_font_maps[i]);
        FILE*& fp = *KEPT_FONTS[i].handle;
        if (fp) fclose(fp);
        fp = nullptr;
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
    ink.word_color = word_color;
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

namespace {
// One pixel by the font's rule: level 0 leaves it, a body level takes the ink's body colour, an
// edge level over a cleared pixel takes the edge colour at twice the level's alpha, over any
// other pixel the edge blended in by the level.
inline void put_pixel(uint32_t& d, uint8_t b, const OsdInk& ink, uint8_t er, uint8_t eg, uint8_t eb) {
    const uint8_t level = b & 0x7F;
    if (level == 0) return;
    if (!(b & osd_font::EDGE_BIT))
        d = ink.body[level];
    else if (d == 0)
        d = (uint32_t)(2 * level) << 24 | (ink.edge_color & 0x00FFFFFFu);
    else
        d = edge_color_of(d, level, er, eg, eb);
}

#if defined(__x86_64__)
// The same rule for eight pixels at once, on 16-bit channels: a body colour is the edge colour
// moved towards the word colour by level/127 (as osd_ink makes it), an edge pixel the old pixel
// moved towards the edge colour, its alpha the old alpha plus the level (at most 255).
// (a * (127 - t) + b * t) >> 7 on 16-bit lanes; every sum stays below 255 * 127.
__attribute__((target("avx2"))) inline __m256i mix_lanes(__m256i a, __m256i b, __m256i t, __m256i keep) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, t)), 7);
}

// Columns [i, cols) of one row in steps of eight; returns the first column left undone.
__attribute__((target("avx2"))) int put_row_avx2(uint32_t* row, const uint8_t* src, int i, int cols,
                                                 const OsdInk& ink) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i word = _mm256_unpacklo_epi8(_mm256_set1_epi32((int)ink.word_color), zero);
    const __m256i edge = _mm256_unpacklo_epi8(_mm256_set1_epi32((int)ink.edge_color), zero);
    const __m256i edge_rgb = _mm256_set1_epi32((int)(ink.edge_color & 0x00FFFFFFu));
    const __m256i alpha_mask = _mm256_set1_epi32((int)0xFF000000u);
    const __m256i k127 = _mm256_set1_epi16(127);
    for (; i + 8 <= cols; i += 8) {
        uint64_t bytes;
        memcpy(&bytes, src + i, 8);
        if ((bytes & 0x7F7F7F7F7F7F7F7Full) == 0) continue;  // nothing to draw in these eight
        __m256i* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i dst = _mm256_loadu_si256(at);
        const __m256i b32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128((long long)bytes));
        const __m256i level = _mm256_and_si256(b32, _mm256_set1_epi32(0x7F));
        // Each pixel's level in its four channels, laid out as the unpacked pixels are.
        const __m256i both = _mm256_or_si256(level, _mm256_slli_epi32(level, 16));
        const __m256i t_lo = _mm256_unpacklo_epi32(both, both), t_hi = _mm256_unpackhi_epi32(both, both);
        const __m256i keep_lo = _mm256_sub_epi16(k127, t_lo), keep_hi = _mm256_sub_epi16(k127, t_hi);

        const __m256i body = _mm256_or_si256(
            _mm256_packus_epi16(mix_lanes(edge, word, t_lo, keep_lo), mix_lanes(edge, word, t_hi, keep_hi)),
            alpha_mask);
        const __m256i blended =
            _mm256_packus_epi16(mix_lanes(_mm256_unpacklo_epi8(dst, zero), edge, t_lo, keep_lo),
                                mix_lanes(_mm256_unpackhi_epi8(dst, zero), edge, t_hi, keep_hi));
        const __m256i alpha = _mm256_and_si256(_mm256_adds_epu8(dst, _mm256_slli_epi32(level, 24)), alpha_mask);
        const __m256i over = _mm256_or_si256(_mm256_andnot_si256(alpha_mask, blended), alpha);
        const __m256i on_clear = _mm256_or_si256(_mm256_slli_epi32(level, 25), edge_rgb);

        const __m256i is_edge = _mm256_cmpeq_epi32(_mm256_and_si256(b32, _mm256_set1_epi32(0x80)),
                                                   _mm256_set1_epi32(0x80));
        const __m256i edged = _mm256_blendv_epi8(over, on_clear, _mm256_cmpeq_epi32(dst, zero));
        const __m256i drawn = _mm256_blendv_epi8(body, edged, is_edge);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(drawn, dst, _mm256_cmpeq_epi32(level, zero)));
    }
    return i;
}

bool have_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif
}  // namespace

void osd_draw_cell(const OsdPixels& dst, int x, int y, const uint8_t* cell, int cell_w, int draw_w, int rows,
                   const OsdInk& ink) {
    if (!dst.pixels) return;
    const uint32_t e = ink.edge_color;
    const uint8_t er = (e >> 16) & 0xFF, eg = (e >> 8) & 0xFF, eb = e & 0xFF;
    const int cols = std::min(draw_w, dst.width - x);
    const int last_row = std::min(rows, dst.height - y);
    const int first_col = std::max(0, -x);
#if defined(__x86_64__)
    const bool wide = have_avx2();
#endif
    for (int j = std::max(0, -y); j < last_row; j++) {
        const uint8_t* src = cell + (size_t)j * cell_w;
        uint32_t* row = dst.pixels + (size_t)(y + j) * dst.width + x;
        int i = first_col;
#if defined(__x86_64__)
        if (wide) i = put_row_avx2(row, src, i, cols, ink);
#endif
        for (; i < cols; i++) put_pixel(row[i], src[i], ink, er, eg, eb);
    }
}
