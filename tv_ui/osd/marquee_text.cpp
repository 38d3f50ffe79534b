// Rendering marquee texts into their strips with the 32-pixel bitmap fonts.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/text_convert.h"

namespace {
constexpr int CELL = 16, ROWS = 32;

struct StripFont {
    const char* path;
    osd_font::FixedLayout layout;
    bool big5;  // GBK text: the traditional UIs take the BIG5 glyph where there is one
};
constexpr StripFont CHS{"/mnt/vod_tolm/font/fnt32chs.txt", osd_font::GBK_LAYOUT, true};
constexpr StripFont KOR{"/mnt/vod_tolm/font/fnt32kor.txt", osd_font::KOREAN_LAYOUT, false};

// The strip font, opened for one string: strips are drawn seldom and the kept handles'
// positions belong to the TV renderers.
class FontFile {
public:
    explicit FontFile(const char* path) : fp_(plat_fopen(path, "rb")) {
        if (fp_ == nullptr) DPRINTF(2, "open [%s] fail", path);
    }
    ~FontFile() {
        if (fp_ != nullptr) fclose(fp_);
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    bool read(uint32_t offset, uint8_t* cell, uint32_t bytes) const {
        return fp_ != nullptr && osd_font_pread(fp_, offset, bytes, cell) == (int)bytes;
    }

private:
    FILE* fp_;
};

// The traditional glyph of a GBK code in the traditional UIs, when the code has one (a cell
// the traditional font cannot give stays empty). false: the code takes the strip's own font.
bool read_big5_cell(unsigned code, uint8_t* cell) {
    if (g_SetupData.Language != '1' && g_SetupData.Language != '2') return false;
    unsigned big5 = GBKToBIG5((uint8_t)(code >> 8), (uint8_t)code);
    if (big5 == 0) return false;
    std::lock_guard<std::mutex> lk(g_font_mutex);  // the glyph buffer is shared
    if (DOSD_getpat_f32((uint8_t)(big5 >> 8), (uint8_t)big5) == 0)
        memcpy(cell, g_font_buff, 32 * ROWS);
    else
        memset(cell, 0, 32 * ROWS);
    return true;
}

// The string walk of the strips: a single byte below 0x21 and a lone last lead byte are blanks
// of one cell; a character that does not fit wholly is left out.
void fill_strip(const StripFont& font, const OsdPixels& dst, int x, uint32_t word_color, uint32_t edge_color,
                const char* text) {
    if (text == nullptr || dst.pixels == nullptr) return;
    const FontFile file(font.path);
    const OsdInk ink = osd_ink(word_color, edge_color);
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    const size_t n = strlen(text);
    int pen = CELL * x;
    uint8_t cell[32 * ROWS];
    for (size_t i = 0; i < n; i++) {
        const uint8_t c = s[i];
        int width = CELL;
        bool have = false;
        if (c < 0x80) {
            have = c >= 0x21 && c < 0x20 + font.layout.singles &&
                   file.read(osd_font::half_offset(32, c), cell, osd_font::half_cell(32));
        } else if (i + 1 < n) {
            const unsigned code = (unsigned)c << 8 | s[++i];
            width = 2 * CELL;
            have = (font.big5 && read_big5_cell(code, cell)) ||
                   (code >= font.layout.first_code &&
                    file.read(osd_font::full_offset(font.layout, 32, code), cell, osd_font::full_cell(32)));
        }
        if (have && pen + width <= dst.width) osd_draw_cell(dst, pen, 0, cell, width, width, ROWS, ink);
        pen += width;
    }
}

OsdPixels pixels_of(NEXUS_SurfaceHandle target) {
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(target, &mem);
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(target, &cs);
    return {static_cast<uint32_t*>(mem.buffer), (int)cs.width, (int)cs.height};
}
}  // namespace

void Fill_Marquee_Message(int x, uint32_t word_color, uint32_t edge_color, const char* text,
                          NEXUS_SurfaceHandle target_surface) {
    if (text == nullptr || target_surface == nullptr) return;
    fill_strip(CHS, pixels_of(target_surface), x, word_color, edge_color, text);
    NEXUS_Surface_Flush(target_surface);
}

void Fill_Korea_Marquee_Message(int x, uint32_t word_color, uint32_t edge_color, const char* text, void* addr) {
    fill_strip(KOR, {static_cast<uint32_t*>(addr), MARQUEE_STRIP_W, MARQUEE_ROWS}, x, word_color, edge_color, text);
}

void Fill_Foreign_Message(int x, uint32_t word_color, uint32_t edge_color, const char* text,
                          NEXUS_SurfaceHandle target_surface) {
    if (g_SetupData.Language != '3' || text == nullptr || target_surface == nullptr) return;
    Show_Latin_Str((uint16_t)x, 0, word_color, edge_color, text, 0, target_surface);
}
