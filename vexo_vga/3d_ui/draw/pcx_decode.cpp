// 24-bit PCX pictures held in memory (the chart page's cards) into 32-bit pixels.
#include <cstdlib>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"

namespace {
constexpr size_t HEADER = 128;
unsigned le16(const unsigned char* p) { return p[0] | p[1] << 8; }

// Run-length decodes one line of length bytes from source[*at..end); a run stops at the end of
// the line and of the source, so a short or hostile file leaves the rest of the line 0.
void decode_line(const unsigned char* source, size_t end, size_t* at, unsigned char* line, size_t length) {
    size_t n = 0;
    while (n < length && *at < end) {
        unsigned char b = source[(*at)++];
        size_t count = 1;
        if (b >= 193) {
            count = b & 0x3F;
            if (*at >= end) break;
            b = source[(*at)++];
        }
        while (count-- > 0 && n < length) line[n++] = b;
    }
}
}  // namespace

void pcx_to_buf(unsigned char* output, unsigned char* source, unsigned char* alpha, size_t source_size,
                size_t output_pixels) {
    if (source == nullptr || output == nullptr) return;
    if (source_size < HEADER || source[0] != 10) {
        DPRINTF(1, "*********not pcx file**************");
        return;
    }
    const unsigned planes = source[65];
    if (source[1] != 5 || planes == 0) {
        DPRINTF(1, "*********not 24bit pcx file**************");
        return;
    }
    // Xmax/Ymax below Xmin/Ymin wrap in 16 bits as the header's fields do.
    const size_t width = (uint16_t)(le16(source + 8) - le16(source + 4) + 1);
    const size_t height = (uint16_t)(le16(source + 10) - le16(source + 6) + 1);
    const size_t per_plane = le16(source + 66);
    const size_t length = per_plane * planes;
    if (planes != 3 || width * height > output_pixels || width > per_plane) return;
    auto* lines = static_cast<unsigned char*>(calloc(length * height + 1, 1));
    if (lines == nullptr) {
        DPRINTF(1, "malloc fail!!!");
        return;
    }
    size_t at = HEADER;
    for (size_t y = 0; y < height; y++) decode_line(source, source_size, &at, lines + y * length, length);
    unsigned char* out = output;
    for (size_t y = 0; y < height; y++) {
        const unsigned char* line = lines + y * length;
        for (size_t p = 0; p < width; p++, out += 4) {
            out[0] = line[2 * per_plane + p];
            out[1] = line[per_plane + p];
            out[2] = line[p];
            if (alpha != nullptr) out[3] = *alpha++;
        }
    }
    free(lines);
}
