// Rendering marquee texts into their strips with the 32-pixel bitmap fonts.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/text_convert.h"

namespace {
constexpr int CELL = 16, ROWS = 32;
constexpr char FONT_PATH[] = "/mnt/vod_tolm/font/fnt32chs.txt";

// One glyph of the strip font, opened and closed for each glyph as the strips are drawn
// seldom. false when the file or the cell cannot be read.
bool read_chs_cell(long offset, uint8_t* cell, size_t bytes) {
    FILE* fp = plat_fopen(FONT_PATH, "rb");
    if (fp == nullptr) {
        DPRINTF(2, "open [%s] fail", FONT_PATH);
        return false;
    }
    bool ok = offset >= 0 && fseek(fp, offset, SEEK_SET) == 0 && fread(cell, 1, bytes, fp) == bytes;
    fclose(fp);
    return ok;
}

// The traditional glyph of a GBK code in the traditional UIs, when the code has one (a cell
// the traditional font cannot give stays empty). false: the code takes the simplified font.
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
}  // namespace

void Fill_Marquee_Message(int x, uint32_t word_color, uint32_t edge_color, const char* text,
                          NEXUS_SurfaceHandle target_surface) {
    if (text == nullptr || target_surface == nullptr) return;
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(target_surface, &mem);
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(target_surface, &cs);
    const OsdPixels dst{static_cast<uint32_t*>(mem.buffer), (int)cs.width, (int)cs.height};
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
            have = c >= 0x21 && read_chs_cell((long)(c - 32) * 512, cell, 16 * ROWS);
        } else if (i + 1 < n) {
            const unsigned code = (unsigned)c << 8 | s[++i];
            width = 2 * CELL;
            have = read_big5_cell(code, cell) || read_chs_cell(((long)code - 0x8110) * 1024, cell, 32 * ROWS);
        }
        // A character that does not fit wholly is left out.
        if (have && pen + width <= dst.width) osd_draw_cell(dst, pen, 0, cell, width, width, ROWS, ink);
        pen += width;
    }
    NEXUS_Surface_Flush(target_surface);
}
