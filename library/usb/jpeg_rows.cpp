// Storing decoded JPEG rows in the surface formats the picture pages show.
#include "library/usb/jpeg_rows.h"

#include "core/log/vexo_debug.h"

namespace {
// Reads the scanlines in batches and hands each row with its surface row to store.
template <typename Store>
void each_row(j_decompress_ptr cinfo, graphics_pixel* memory, int pitch, JSAMPARRAY rows, Store store) {
    // pitch counts bytes, so the row address is worked out on a byte pointer; a graphics_pixel
    // pointer would step four times too far.
    auto* base = reinterpret_cast<unsigned char*>(memory);
    while (cinfo->output_scanline < cinfo->output_height) {
        // jpeg_read_scanlines advances output_scanline, so the batch's first row number has to be
        // taken before the call.
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, cinfo->rec_outbuf_height);
        // No rows means the source can give nothing more now; without this the loop would never
        // end.
        if (got == 0) break;
        for (JDIMENSION r = 0; r < got; r++)
            store(rows[r], reinterpret_cast<graphics_pixel*>(base + (size_t)(first + r) * pitch), cinfo->output_width);
    }
}
}  // namespace

void DecompressRGB(j_decompress_ptr cinfo, graphics_pixel* pGraphicsMemory, int pitch, JSAMPARRAY pMemory) {
    each_row(cinfo, pGraphicsMemory, pitch, pMemory, [](const JSAMPLE* in, graphics_pixel* out, JDIMENSION w) {
        for (JDIMENSION x = 0; x < w; x++, in += 3) out[x] = 0xFF000000u | in[0] << 16 | in[1] << 8 | in[2];
    });
}

void DecompressYCbCr(j_decompress_ptr cinfo, graphics_pixel* pGraphicsMemory, int pitch, JSAMPARRAY pMemory) {
    each_row(cinfo, pGraphicsMemory, pitch, pMemory, [](const JSAMPLE* in, graphics_pixel* out, JDIMENSION w) {
        // Two pixels are six samples, Y Cb Cr Y Cb Cr: in[3] is the second Y, and in[4] and in[5]
        // are dropped. A width of 5 gives two words.
        for (JDIMENSION i = 0; i < w / 2; i++, in += 6)
            out[i] = (uint32_t)in[0] << 24 | in[1] << 16 | in[3] << 8 | in[2];
    });
}

void DecompressGrayscale(j_decompress_ptr cinfo, graphics_pixel* pGraphicsMemory, int pitch, JSAMPARRAY pMemory) {
    each_row(cinfo, pGraphicsMemory, pitch, pMemory, [](const JSAMPLE* in, graphics_pixel* out, JDIMENSION w) {
        // Samples 16 and 200 become 0x1080C880.
        for (JDIMENSION i = 0; i < w / 2; i++, in += 2) out[i] = (uint32_t)in[0] << 24 | 128u << 16 | in[1] << 8 | 128u;
    });
}

void my_error_exit(j_common_ptr cinfo) {
    // The cast holds only while pub is the first member of my_error_mgr, because cinfo->err points
    // at pub.
    auto* err = reinterpret_cast<my_error_mgr*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    DPRINTF(err->level, "%s: %s", err->what, text);
    // libjpeg requires that error_exit does not return. The function that called setjmp must still
    // be running, so set the jump before the first libjpeg call that can fail.
    longjmp(err->setjmp_buffer, 1);
}

namespace {
void warning_quiet(j_common_ptr, int) {}
}  // namespace

jpeg_error_mgr* jpeg_error_return(my_error_mgr* err, const char* what, int level, bool quiet) {
    // This fills in every handler, so the replacements below must come after it.
    jpeg_std_error(&err->pub);
    err->pub.error_exit = my_error_exit;
    if (quiet) err->pub.emit_message = warning_quiet;
    // Only the pointer is kept: the text must outlive the use of err.
    err->what = what;
    err->level = level;
    return &err->pub;
}
