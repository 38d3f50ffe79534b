// Uncompressed Windows bitmaps into surfaces.
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "gl/pictures/picture_loader.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
// The header is read from the file straight into the structure, so BITMAPHEADER must have exactly
// the file's layout, without padding.
constexpr uint32_t HEADER = sizeof(BITMAPHEADER);

// Bytes of one stored row: 4-byte padded, as the 24-bit rule ((W + 1) x 3 rounded down to 4)
// also gives.
size_t stored_row(const BITMAPHEADER* bi) {
    // Width 5 gives 18 rounded down to 16, which is 15 bytes of pixels and 1 of padding; width 4
    // gives 15 rounded down to 12. The other depths round bits up to whole 32-bit words: 5 pixels
    // of 8 bits make 71 / 32 = 2 words, or 8 bytes.
    if (bi->biBitCount == 24) return ((size_t)(bi->biWidth + 1) * 3) & ~(size_t)3;
    return ((size_t)bi->biWidth * bi->biBitCount + 31) / 32 * 4;
}

// Rejects what would make the conversion read past the bytes read: sides out of range (rows
// stored top-down included) and sizes whose rows do not fit the file's bytes after the header.
bool sizes_cover_rows(const BITMAPHEADER* bi) {
    // bfOffBits is held between HEADER and bfSize first, so that neither the subtraction below nor
    // the one that finds the pixels in bmp_to_surface can go under zero.
    if (bi->bfSize < HEADER || bi->bfOffBits < HEADER || bi->bfOffBits > bi->bfSize) return false;
    if (bi->biWidth <= 0 || bi->biHeight <= 0 || bi->biWidth > 65535 || bi->biHeight > 65535) return false;
    return stored_row(bi) * (size_t)bi->biHeight <= (size_t)(bi->bfSize - bi->bfOffBits);
}
}  // namespace

NEXUS_SurfaceHandle picture_surface(NEXUS_PixelFormat format, unsigned width, unsigned height) {
    return vexo_surface_create((int)width, (int)height, format);
}

// 24-bit pictures share the 32-bit format because their pixels are widened on conversion. Depths 2
// to 16 get a format here but are refused later by bmp_buf_to_pixel.
NEXUS_PixelFormat bitlen_to_pixel(int len) {
    switch (len) {
    case 2: return NEXUS_PixelFormat_ePalette2;
    case 4: return NEXUS_PixelFormat_ePalette4;
    case 8: return NEXUS_PixelFormat_ePalette8;
    case 16: return NEXUS_PixelFormat_eR5_G6_B5;
    case 24:
    case 32: return NEXUS_PixelFormat_eA8_R8_G8_B8;
    default: return NEXUS_PixelFormat_eUnknown;
    }
}

// Bitmaps store the bottom row first, so input row r goes to output row h - 1 - r. Input rows are
// padded as stored_row says; output rows are taken to be w * 4 bytes apart.
int bmp_buf_to_pixel24(char* pixel, char* buf, BITMAPHEADER* bi) {
    const int w = bi->biWidth, h = bi->biHeight;
    const size_t row = stored_row(bi);
    for (int r = 0; r < h; r++) {
        const auto* in = reinterpret_cast<const unsigned char*>(buf) + (size_t)r * row;
        auto* out = reinterpret_cast<unsigned char*>(pixel) + (size_t)(h - 1 - r) * w * 4;
        int x = 0;
        // Four pixels are three words in and four words out.
        for (; x + 4 <= w; x += 4, in += 12, out += 16) {
            // The twelve bytes are blue, green, red for four pixels, loaded as little-endian
            // words. Pixel 1 has its blue in the top byte of a and its green and red in the low
            // bytes of b, hence (a >> 24) | (b << 8). The OR with 0xFF000000 makes each pixel
            // opaque and overrides the neighbour's byte left in the top.
            uint32_t a, b, c;
            memcpy(&a, in, 4);
            memcpy(&b, in + 4, 4);
            memcpy(&c, in + 8, 4);
            const uint32_t words[4] = {a | 0xFF000000u, (a >> 24) | (b << 8) | 0xFF000000u,
                                       (b >> 16) | (c << 16) | 0xFF000000u, (c >> 8) | 0xFF000000u};
            memcpy(out, words, 16);
        }
        // Handles the last 0 to 3 pixels: at width 6, four go through the words and two through
        // here, so nothing is read beyond the row's pixels.
        for (; x < w; x++, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 0xFF;
        }
    }
    return 0;
}

// Yields the same bytes as bmp_buf_to_pixel24, working out both addresses afresh for each pixel.
// bmp_buf_to_pixel does not select it.
int bmp_buf_to_pixel25(char* pixel, char* buf, BITMAPHEADER* bi) {
    const int w = bi->biWidth, h = bi->biHeight;
    const size_t row = stored_row(bi);
    for (int r = 0; r < h; r++)
        for (int x = 0; x < w; x++) {
            const char* in = buf + (size_t)r * row + (size_t)x * 3;
            char* out = pixel + ((size_t)(h - 1 - r) * w + x) * 4;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = (char)0xFF;
        }
    return 0;
}

// Rows of four-byte pixels need no padding, so whole rows are copied. The file's fourth byte
// becomes the alpha as it stands, unlike the 24-bit path, which forces 0xFF.
int bmp_buf_to_pixel32(char* pixel, char* buf, BITMAPHEADER* bi) {
    const int w = bi->biWidth, h = bi->biHeight;
    for (int r = 0; r < h; r++) memcpy(pixel + (size_t)(h - 1 - r) * w * 4, buf + (size_t)r * w * 4, (size_t)w * 4);
    return 0;
}

int bmp_buf_to_pixel(char* pixel, char* buf, BITMAPHEADER* bi) {
    if (bi->biBitCount == 24) return bmp_buf_to_pixel24(pixel, buf, bi);
    if (bi->biBitCount == 32) return bmp_buf_to_pixel32(pixel, buf, bi);
    DPRINTF(1, "Color depth is not supported");
    return -1;
}

NEXUS_SurfaceHandle bmp_buf_to_surface(char* buf, BITMAPHEADER* bi) {
    const NEXUS_PixelFormat format = bitlen_to_pixel(bi->biBitCount);
    if (format == NEXUS_PixelFormat_eUnknown) {
        DPRINTF(1, "NEXUS_PixelFormat_eUnknown biBitCount:%d", bi->biBitCount);
        return nullptr;
    }
    // Repeats the range check of sizes_cover_rows because this function can also be called
    // directly with a header that has not been through it. It does not check how long buf is; the
    // caller must ensure that it holds all the rows.
    if (bi->biWidth <= 0 || bi->biHeight <= 0 || bi->biWidth > 65535 || bi->biHeight > 65535) return nullptr;
    NEXUS_SurfaceHandle surface = picture_surface(format, (unsigned)bi->biWidth, (unsigned)bi->biHeight);
    if (surface == nullptr) {
        DPRINTF(1, "NEXUS_Surface_Create fail");
        return nullptr;
    }
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(surface, &mem);
    // An unsupported depth shows up only here, after the surface exists, so the surface has to be
    // destroyed. On success the caller owns the surface.
    if (bmp_buf_to_pixel(static_cast<char*>(mem.buffer), buf, bi) < 0) {
        DPRINTF(1, "bmp_buf_to_pixel ERR:");
        NEXUS_Surface_Destroy(surface);
        return nullptr;
    }
    // The pixels were written by the processor; the flush pushes them out of its cache to where
    // the graphics hardware reads.
    NEXUS_Surface_Flush(surface);
    return surface;
}

NEXUS_SurfaceHandle bmp_to_surface(char* filename) {
    struct stat st;
    // A missing file returns null without a log line, while one that exists but cannot be opened
    // is logged.
    if (plat_stat(filename, &st) != 0) return nullptr;
    FILE* fp = plat_fopen(filename, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "fopen err:%s", filename);
        return nullptr;
    }
    BITMAPHEADER bi;
    const char* error = nullptr;
    if (fread(&bi, 1, HEADER, fp) != HEADER)
        error = " File read err:%s";
    else if (bi.bfType != 0x4D42)
        error = "This is not a bitmap file format";
    else if (bi.biCompression != 0)
        error = "Compressed image format is not supported";
    else if (!sizes_cover_rows(&bi))
        error = "Bitmap sizes do not cover its rows:%s";
    if (error != nullptr) {
        DPRINTF(1, error, filename);
        fclose(fp);
        return nullptr;
    }
    // Zero-filled, so rows a short file lacks read as black, never as old memory.
    auto* buffer = static_cast<char*>(calloc(bi.bfSize - HEADER + 1, 1));
    if (buffer == nullptr) {
        DPRINTF(1, "malloc failed:%d", (int)bi.bfSize);
        fclose(fp);
        return nullptr;
    }
    // A short file is only logged and the picture is still made from what was read.
    if (fread(buffer, 1, bi.bfSize - HEADER, fp) != bi.bfSize - HEADER) DPRINTF(1, "FREAD warning:");
    fclose(fp);
    // The buffer begins at file offset HEADER, not at 0, so the pixels start at bfOffBits -
    // HEADER: with a 1024-byte palette after the header, that is 1024. The pixels are copied into
    // the surface, so the buffer can be freed right after.
    NEXUS_SurfaceHandle surface = bmp_buf_to_surface(buffer + bi.bfOffBits - HEADER, &bi);
    free(buffer);
    return surface;
}
