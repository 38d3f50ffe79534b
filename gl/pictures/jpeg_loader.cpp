// JPEG files through libjpeg, scaled down in the decoder, into ARGB or YCbCr 4:2:2 surfaces.
#include <setjmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "gl/pictures/picture_loader.h"
#include "library/usb/jpeg_rows.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr long MAX_PIXELS = 2000000;

// Compares the first chroma component with luma, so the file must have at least two components;
// decode() asks for YCbCr files only. Luma 2x2 with chroma 1x1 gives 4:2:0. The text is more than
// a log string: decode() tests its first five characters.
const char* sampling(const jpeg_decompress_struct& c) {
    const jpeg_component_info* k = c.comp_info;
    const bool h = k[1].h_samp_factor < k[0].h_samp_factor, v = k[1].v_samp_factor < k[0].v_samp_factor;
    return h && v ? "4:2:0 [CANNOT DOWNSCALE]" : h ? "4:2:2" : "4:4:4";
}

// Everything one load holds, released by the caller whatever happened. Kept outside the
// function that calls setjmp, so a long jump loses none of it.
struct Load {
    jpeg_decompress_struct cinfo;
    my_error_mgr err;
    FILE* fp = nullptr;
    JSAMPARRAY rows = nullptr;
    JSAMPLE* row_memory = nullptr;
    NEXUS_SurfaceHandle surface = nullptr;
    bool argb = false;  // every colour space decoded to ARGB (libjpeg converts)
};

// The steps after the header; false on a failure it reported.
bool decode(Load& l, const char* filename, unsigned max_width, unsigned max_height) {
    jpeg_decompress_struct& c = l.cinfo;
    // These trade quality for speed. They must stand between jpeg_read_header, which resets them
    // to defaults, and jpeg_start_decompress, which acts on them.
    c.dct_method = JDCT_IFAST;
    c.do_fancy_upsampling = FALSE;
    c.do_block_smoothing = FALSE;
    bool subsampled = false;
    NEXUS_PixelFormat format = NEXUS_PixelFormat_eY08_Cb8_Y18_Cr8;
    void (*rows_to)(j_decompress_ptr, graphics_pixel*, int, JSAMPARRAY) = DecompressYCbCr;
    // With argb set, YCbCr and grayscale files take the RGB case and libjpeg converts them.
    // subsampled then stays false, so even a 4:2:0 file is scaled down on this path.
    switch (l.argb && (c.jpeg_color_space == JCS_YCbCr || c.jpeg_color_space == JCS_GRAYSCALE) ? JCS_RGB
                                                                                                : c.jpeg_color_space) {
    case JCS_RGB:
        c.out_color_space = JCS_RGB;
        format = NEXUS_PixelFormat_eA8_R8_G8_B8;
        rows_to = DecompressRGB;
        DPRINTF(1, "%s: File color space is RGB\n", filename);
        break;
    case JCS_YCbCr:
        c.out_color_space = JCS_YCbCr;
        subsampled = strncmp(sampling(c), "4:2:0", 5) == 0;  // never reduced by the decoder
        DPRINTF(1, "%s: File color space is YCbCr (%s)\n", filename, sampling(c));
        break;
    case JCS_GRAYSCALE:
        c.out_color_space = JCS_GRAYSCALE;
        rows_to = DecompressGrayscale;
        DPRINTF(1, "%s: File color space is Grayscale\n", filename);
        break;
    default:
        fprintf(stderr, "%s: Unsupported color space in file.  Currently supporting YCbCr, Grayscale, and RGB only.\n",
                filename);
        return false;
    }
    c.scale_num = 1;
    c.scale_denom = 1;
    jpeg_calc_output_dimensions(&c);
    DPRINTF(1, "%s: Original image resolution is %dx%d\n", filename, (int)c.output_width, (int)c.output_height);
    // Each pass halves the picture until both sides fit: 4000 x 3000 within 1280 x 720 goes
    // through 2000 x 1500 and 1000 x 750 to 500 x 375. The test comes before the doubling, so the
    // last denominator tried is 16. A picture still over the bounds is not refused here.
    while (!subsampled && (c.output_width > max_width || c.output_height > max_height) && c.scale_denom < 10) {
        c.scale_denom *= 2;
        jpeg_calc_output_dimensions(&c);
    }
    DPRINTF(1, "%s: Target image resolution is %dx%d (scaling=1/%d)\n", filename, (int)c.output_width,
            (int)c.output_height, (int)c.scale_denom);
    // Checked on the scaled size. An unscaled 1920 x 1080 (2073600 pixels) is refused, while 1600
    // x 1200 (1920000) passes.
    if ((long)c.output_width * c.output_height > MAX_PIXELS) {
        DPRINTF(1, "Image Too Big: w=%d,h=%d", (int)c.output_width, (int)c.output_height);
        return false;
    }
    // In 4:2:2 two neighbouring pixels share their chroma, so an odd width is rounded up: 853
    // becomes 854. The line buffers below keep the unrounded width.
    const unsigned w = (c.output_width + 1) & ~1u, h = c.output_height;
    l.surface = picture_surface(format, w, h);
    if (l.surface == nullptr) return false;
    jpeg_start_decompress(&c);
    // libjpeg sets this row count in jpeg_start_decompress, so the line buffers cannot be sized
    // earlier.
    const int rec = c.rec_outbuf_height;
    if (rec > 8 ||
        (l.row_memory = static_cast<JSAMPLE*>(malloc((size_t)c.output_width * c.output_components * rec))) == nullptr ||
        (l.rows = static_cast<JSAMPARRAY>(malloc(sizeof(JSAMPROW) * rec))) == nullptr) {
        fprintf(stderr, "%s: Unable to allocate line buffer memory (rec_outbuf_height=%d)\n", filename, rec);
        return false;
    }
    // Points each row into the one block: at 1000 pixels of 3 components, row 1 starts at byte
    // 3000.
    for (int i = 0; i < rec; i++) l.rows[i] = l.row_memory + (size_t)i * c.output_width * c.output_components;
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(l.surface, &mem);
    rows_to(&c, static_cast<graphics_pixel*>(mem.buffer), (int)mem.pitch, l.rows);
    NEXUS_Surface_Flush(l.surface);
    return true;
}

// setjmp lives here alone: after a long jump only l (in the caller's frame) is read.
bool run(Load& l, const char* filename, unsigned max_width, unsigned max_height) {
    // libjpeg errors raised in the header or the decode land here as a nonzero return. The jump
    // target is valid only while run() is active, so decode() has to be called from inside it.
    if (setjmp(l.err.setjmp_buffer)) {
        fprintf(stderr, "signaled an error ! file :%s\n", filename);
        return false;
    }
    jpeg_stdio_src(&l.cinfo, l.fp);
    jpeg_read_header(&l.cinfo, TRUE);
    return decode(l, filename, max_width, max_height);
}
}  // namespace

namespace {
NEXUS_SurfaceHandle load(char* filename, unsigned int max_width, unsigned int max_height, bool argb,
                         unsigned* width = nullptr, unsigned* height = nullptr) {
    const uint64_t start = plat_clock_ms();
    struct stat st;
    if (plat_stat(filename, &st) != 0) return nullptr;
    Load l;
    l.argb = argb;
    // libjpeg needs the error manager in place before jpeg_create_decompress, which can already
    // report errors through it.
    l.cinfo.err = jpeg_error_return(&l.err, "jpeg", 1, false);
    jpeg_create_decompress(&l.cinfo);
    bool ok = false;
    l.fp = plat_fopen(filename, "rb");
    if (l.fp == nullptr)
        fprintf(stderr, "Cannot open file '%s'\n", filename);
    else
        ok = run(l, filename, max_width, max_height);
    // Runs even when the file did not open, since the decompressor was created first. It comes
    // before fclose because the source still refers to the file.
    jpeg_destroy_decompress(&l.cinfo);
    if (l.fp != nullptr) fclose(l.fp);
    free(l.rows);
    free(l.row_memory);
    // A failure can come after the surface was made, even halfway through the rows, so it is
    // destroyed here and the caller gets null.
    if (!ok) {
        NEXUS_Surface_Destroy(l.surface);
        l.surface = nullptr;
    }
    if (ok) {
        // Written on success alone, so a caller must not read them after a null result. The size
        // fields outlive jpeg_destroy_decompress, which frees libjpeg's memory but not this
        // struct.
        if (width != nullptr) *width = l.cinfo.output_width;
        if (height != nullptr) *height = l.cinfo.output_height;
        const uint64_t spent = plat_clock_ms() - start;
        // Hundredths of a second, cut off rather than rounded: 1239 ms prints as 1.23.
        DPRINTF(1, "%s: Elapsed time to decode was %d.%2.2ld seconds\n", filename, (int)(spent / 1000),
                (long)(spent % 1000 / 10));
    }
    return l.surface;
}
}  // namespace

NEXUS_SurfaceHandle jpeg_to_surface(char* filename, unsigned int max_width, unsigned int max_height) {
    return load(filename, max_width, max_height, false);
}

NEXUS_SurfaceHandle jpeg_decode_surface(char* filename, unsigned int max_width, unsigned int max_height,
                                        unsigned* width, unsigned* height) {
    return load(filename, max_width, max_height, false, width, height);
}

NEXUS_SurfaceHandle jpeg_to_argb_surface(char* filename, unsigned int max_width, unsigned int max_height) {
    return load(filename, max_width, max_height, true);
}
