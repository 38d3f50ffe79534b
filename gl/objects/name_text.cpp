// The name renderer of the GFX3D pages: GBK or ASCII text from the simplified-Chinese bitmap
// fonts (one byte a pixel: body coverage 1..0x7F, outline 0x81..0xFF) straight into a surface.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "gl/objects/page_objects.h"
#include "gl/render_requests.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd_font_layout.h"

namespace {
// Draws a short text into a 32-bit surface by reading one glyph after another from a font file and
// writing the pixels directly. The target's format and memory are checked before the file is
// opened. For each character the code gives a file offset and a width, the glyph is read into a
// static buffer and painted with clipping, and the pen moves on. That buffer also holds the path,
// so calls must not overlap. At most ten bytes of text are used, enough for five double-byte
// characters.
constexpr size_t kMaxBytes = 10;


struct Target {
    uint32_t* px;
    int stride, w, h;
};

// Mixes word over edge colour by coverage, with opaque alpha. At v = 64, channels 255 and 0 give
// 127; the shift divides by 128, so full coverage 127 gives 253, not 255.
uint32_t body_pixel(unsigned v, uint32_t word, uint32_t edge) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned w = word >> shift & 0xFF, e = edge >> shift & 0xFF;
        out |= ((w * v + e * (127 - v)) >> 7) << shift;
    }
    return out;
}

// Paints one glyph of gw x size bytes at (pen, y), clipped to the target.
void paint(const Target& t, const unsigned char* glyph, int gw, int size, int pen, int y, uint32_t word,
           uint32_t edge) {
    for (int row = 0; row < size; row++) {
        const int ty = y + row;
        if (ty < 0 || ty >= t.h) continue;
        for (int col = 0; col < gw; col++) {
            const int tx = pen + col;
            const unsigned v = glyph[row * gw + col];
            if (tx < 0 || tx >= t.w || v == 0 || v == 0x80) continue;
            uint32_t& p = t.px[(size_t)ty * t.stride + tx];
            // Outline values become alpha: 0x81 gives 2 and 0xFF gives 254. The pixel is replaced,
            // not blended.
            p = v > 0x80 ? (2 * (v - 0x80)) << 24 | (edge & 0x00FFFFFFu) : body_pixel(v, word, edge);
        }
    }
}

bool target_of(NEXUS_SurfaceHandle s, Target& t) {
    NEXUS_SurfaceMemory mem{};
    NEXUS_SurfaceCreateSettings cs{};
    if (s == nullptr || NEXUS_Surface_GetMemory(s, &mem) != NEXUS_SUCCESS) return false;
    NEXUS_Surface_GetCreateSettings(s, &cs);
    if (cs.pixelFormat != NEXUS_PixelFormat_eA8_R8_G8_B8 && cs.pixelFormat != NEXUS_PixelFormat_eA8_B8_G8_R8)
        return false;
    t = Target{static_cast<uint32_t*>(mem.buffer), (int)(mem.pitch / 4), cs.width, cs.height};
    return true;
}
}  // namespace

void Show_Str_On_Surface(unsigned short x, unsigned short y, unsigned int word_color, unsigned int edge_color,
                         char* text, char font_size, NEXUS_SurfaceHandle target_surface) {
    // The path first, then one glyph at a time.
    static unsigned char buffer[2304];
    const int size = (unsigned char)font_size;
    Target t;
    if (text == nullptr || (size != 32 && size != 48) || !target_of(target_surface, t)) return;
    char* path = reinterpret_cast<char*>(buffer);
    const int n = snprintf(path, sizeof buffer, "%s/%s/fnt%dchs.txt", "/mnt/vod_tolm", "font", size);
    if (n < 0 || (size_t)n >= sizeof buffer) return;
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        QOB_LOG(2, "[%s] open fail !!!", path);
        return;
    }
    const size_t len = strnlen(text, kMaxBytes);
    int pen = x;
    for (size_t i = 0; i < len; i++) {
        const unsigned b = (unsigned char)text[i];
        // A high byte with nothing after it, as when the ten-byte limit splits a pair, is no lead
        // byte and becomes a blank.
        const bool lead = b >= 0x80 && i + 1 < len;
        const unsigned code = lead ? (b << 8 | (unsigned char)text[++i]) : b;
        if ((!lead && (b < 0x21 || b >= 0x80)) || (lead && code < 0x8140)) {  // a blank
            pen += size / 2;
            continue;
        }
        // 96 single-byte glyphs from 0x20, then the double-byte ones from 0x8140.
        const int gw = lead ? size : size / 2;
        const long offset = lead ? (long)osd_font::full_offset(osd_font::GBK_LAYOUT, (uint32_t)size, code)
                                 : (long)osd_font::half_offset((uint32_t)size, (uint8_t)code);
        const size_t bytes = (size_t)gw * (size_t)size;
        // After a short read the rest stays empty instead of showing the previous glyph.
        memset(buffer, 0, bytes);
        if (fseek(f, offset, SEEK_SET) == 0 && fread(buffer, 1, bytes, f) > 0)
            paint(t, buffer, gw, size, pen, y, word_color, edge_color);
        pen += gw;
    }
    NEXUS_Surface_Flush(target_surface);
    fclose(f);
}
