// The string walk of the fixed-cell TV text renderers: GBK (simplified, or traditional through
// the BIG5 fonts), Korean and BIG5 strings.
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"

namespace {
// Decides where a cell comes from: gbk and korean compute an offset into fixed_font from layout,
// while big5 hands every code to big5_fetch. A gbk double-byte code also goes to big5_fetch when
// traditional_ui() holds and GBKToBIG5 finds a counterpart.
enum class Script { gbk, korean, big5 };

struct Renderer {
    Script script;
    int size;           // full cell: size x size pixels
    // A reference, so the handle is read when a cell is loaded, under g_font_mutex, and not when
    // the Renderer is built.
    FILE*& fixed_font;  // the GBK or Korean file
    osd_font::FixedLayout layout;
    int (*big5_fetch)(uint8_t, uint8_t);
};

// The cells one text has read so far: a text reads each of its characters' cells once, however
// often it repeats them (g_font_mutex; emptied at the start of every text).
struct TextCells {
    static constexpr int kCells = 24;
    struct Cell {
        FILE* fp;
        uint32_t offset, n;
        bool ok;
    } cell[kCells];
    uint8_t bytes[kCells][FONT_BUFF_SIZE];
    int count = 0;
};
TextCells g_text_cells;

// Reads n bytes at offset into the glyph buffer; false (buffer cleared) when that fails.
bool read_cell(FILE* fp, uint32_t offset, uint32_t n) {
    TextCells& t = g_text_cells;
    for (int k = 0; k < t.count; k++) {
        const TextCells::Cell& c = t.cell[k];
        // A failed read is found here too, so a bad cell costs one attempt per text and is tried
        // again by the next text.
        if (c.fp == fp && c.offset == offset && c.n == n) {
            memcpy(g_font_buff, t.bytes[k], n);
            return c.ok;
        }
    }
    const bool ok = fp && osd_font_read(fp, offset, n) == (int)n;
    if (!ok) memset(g_font_buff, 0, n);
    // Once 24 cells are kept, further ones are still read and drawn, but read again on each
    // repeat.
    if (t.count < TextCells::kCells && n <= FONT_BUFF_SIZE) {
        t.cell[t.count] = {fp, offset, n, ok};
        memcpy(t.bytes[t.count++], g_font_buff, n);
    }
    return ok;
}

bool traditional_ui() { return g_SetupData.Language == '1' || g_SetupData.Language == '2'; }

bool load_single(const Renderer& r, uint8_t c) {
    uint32_t size = (uint32_t)r.size;
    if (r.script == Script::big5) return r.big5_fetch(c, 0) == 0;
    // The layout sets the upper limit: GBK takes all codes below 0x80, Korean stops at 0x7E. Codes
    // below 0x20 would wrap in half_offset; draw_string passes none.
    return c < 0x20 + r.layout.singles &&
           read_cell(r.fixed_font, osd_font::half_offset(size, c), osd_font::half_cell(size));
}

bool load_double(const Renderer& r, uint8_t cd1, uint8_t cd2) {
    uint32_t size = (uint32_t)r.size;
    uint32_t code = cd1 * 256u + cd2;
    if (r.script == Script::big5) return r.big5_fetch(cd1, cd2) == 0;
    if (r.script == Script::gbk && traditional_ui()) {
        // Only a zero result falls through to the GBK file; a converted code whose fetch fails
        // stays blank.
        if (unsigned b = GBKToBIG5(cd1, cd2)) return r.big5_fetch((uint8_t)(b >> 8), (uint8_t)(b & 0xFF)) == 0;
    }
    // Tested first because full_offset subtracts first_code unsigned. At size 48, GBK code 0x8141
    // lies at 110592 + 2304 = 112896.
    return code >= r.layout.first_code &&
           read_cell(r.fixed_font, osd_font::full_offset(r.layout, size, code), osd_font::full_cell(size));
}

void draw_string(const Renderer& r, uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color,
                 const char* text) {
    {
        OsdDrawTurn pixels(g_osd_draw_mutex);
        // Held across the whole walk, since each cell passes through the shared g_font_buff
        // between loading and drawing.
        std::lock_guard<std::mutex> lock(g_font_mutex);
        g_text_cells.count = 0;
        const OsdPixels dst = osd_tv_pixels();
        const OsdInk ink = osd_ink(word_color, edge_color);
        const auto* s = reinterpret_cast<const uint8_t*>(text);
        const size_t n = strlen(text);
        const int half = r.size / 2;
        int pen = x;
        for (size_t i = 0; i < n; i++) {
            uint8_t c = s[i];
            if (c < 0x80) {
                // Space and control codes draw nothing but still advance the pen.
                if (c >= 0x21 && load_single(r, c)) osd_draw_cell(dst, pen, y, g_font_buff, half, half, r.size, ink);
                pen += half;
            } else if (i + 1 < n) {
                // The second byte is consumed even if no cell is found, which keeps later pairs
                // aligned. At size 32 from x = 100, a letter, a double-byte character and a letter
                // start at 100, 116 and 148.
                uint8_t c2 = s[++i];
                if (load_double(r, c, c2)) osd_draw_cell(dst, pen, y, g_font_buff, r.size, r.size, r.size, ink);
                pen += r.size;
            } else {
                pen += half;  // a lone lead byte at the end
            }
        }
    }
    NEXUS_Surface_Flush(g_surface_TV);
    Shwo_TVContentOnHDSurface();
}
}  // namespace

void show_str48(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text) {
    if (!text) return;
    draw_string({Script::gbk, 48, g_FNT48CHS, osd_font::GBK_LAYOUT, DOSD_getpat_f48}, x, y, word_color, edge_color, text);
}

void show_str32(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text) {
    if (!text) return;
    draw_string({Script::gbk, 32, g_FNT32CHS, osd_font::GBK_LAYOUT, DOSD_getpat_f32}, x, y, word_color, edge_color, text);
}

void show32_korea(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text) {
    if (!text) return;
    draw_string({Script::korean, 32, g_FNT32KOR, osd_font::KOREAN_LAYOUT, nullptr}, x, y, word_color, edge_color, text);
}

void show_str64(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text) {
    if (!text) return;
    // The big5 script never reads the file handle or the empty layout given here.
    draw_string({Script::big5, 64, g_FNT64CHT, {}, DOSD_getpat_f64}, x, y, word_color, edge_color, text);
}
