/*
 * Decodes one JPEG or PNG held in a platform-memory buffer into 32-bit ARGB pixels and copies them
 * to a surface. The caller opens a decoder, asks where to write, reports each chunk written and
 * then starts it. The whole decode runs inside that start call, and the pixels wait in the decoder
 * until DecodeSegment copies them out. Bad picture data shows up in the status, not in the result
 * of the start call. Stop empties the buffer for the next picture; no lock guards the handle, so
 * calls on one decoder must not overlap.
 */
#include "platform/media/nexus_picture_decoder.h"

#include <png.h>
#include <setjmp.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "platform/display/nexus_display_impl.h"

struct NEXUS_PictureDecoder {
    unsigned char* buffer = nullptr;  // platform memory
    size_t size = 0;
    // Compressed bytes gathered so far from the start of the buffer. It must not exceed size, or
    // the free space computed as size - filled would wrap.
    size_t filled = 0;
    NEXUS_PictureFormat format = NEXUS_PictureFormat_eJpeg;
    NEXUS_PictureDecoderStatus status{};
    std::vector<uint32_t> argb;  // decoded at start, handed to the surface by DecodeSegment
};

namespace {

// libjpeg's own handler ends the process; this one returns to the decode call.
struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to it, which jpeg_fail casts to the
    // whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf back;
};
void jpeg_fail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->back, 1); }
// libjpeg's default would print its messages to stderr.
void jpeg_quiet(j_common_ptr) {}

bool decode_jpeg(const unsigned char* data, size_t size, unsigned* w, unsigned* h, std::vector<uint32_t>* out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // The handlers go in before the decompressor is created, because creating it can already
    // report an error.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_fail;
    err.mgr.output_message = jpeg_quiet;
    std::vector<unsigned char> row;
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header picks a default output colour space, so this has to follow it. RGB gives
    // the three bytes per pixel that the row buffer and the unpacking below count on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *w = cinfo.output_width;
    *h = cinfo.output_height;
    out->assign((size_t)*w * *h, 0);
    row.resize((size_t)*w * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which advances output_scanline.
        unsigned y = cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (unsigned x = 0; x < *w; x++) {
            // Bytes 10 20 30 (hex) become the opaque pixel 0xFF102030.
            const unsigned char* p = &row[x * 3];
            (*out)[(size_t)y * *w + x] = 0xFF000000u | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool decode_png(const unsigned char* data, size_t size, unsigned* w, unsigned* h, std::vector<uint32_t>* out) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // Set between the two read calls: the first fills in the file's own format, the second
    // converts to the one asked for here.
    image.format = PNG_FORMAT_BGRA;  // little-endian words 0xAARRGGBB
    out->assign((size_t)image.width * image.height, 0);
    // The row stride counts components, one byte each in this format: 400 for a picture 100 pixels
    // wide.
    if (!png_image_finish_read(&image, nullptr, out->data(), (png_int_32)(image.width * 4), nullptr)) {
        png_image_free(&image);
        return false;
    }
    *w = image.width;
    *h = image.height;
    return true;
}

}  // namespace

void NEXUS_PictureDecoder_GetDefaultOpenSettings(NEXUS_PictureDecoderOpenSettings* settings) {
    settings->bufferSize = 64 * 1024;
}

NEXUS_PictureDecoderHandle NEXUS_PictureDecoder_Open(unsigned, const NEXUS_PictureDecoderOpenSettings* settings) {
    NEXUS_PictureDecoderOpenSettings def;
    NEXUS_PictureDecoder_GetDefaultOpenSettings(&def);
    // Null settings or a size of zero fall back to the default of 65536 bytes.
    size_t size = settings != nullptr && settings->bufferSize > 0 ? settings->bufferSize : def.bufferSize;
    void* memory = nullptr;
    if (NEXUS_Memory_Allocate(size, nullptr, &memory) != NEXUS_SUCCESS) return nullptr;
    auto* d = new NEXUS_PictureDecoder;
    d->buffer = static_cast<unsigned char*>(memory);
    d->size = size;
    return d;
}

void NEXUS_PictureDecoder_Close(NEXUS_PictureDecoderHandle d) {
    if (d == nullptr) return;
    NEXUS_Memory_Free(d->buffer);
    delete d;
}

// Successive chunks follow one another: with 1000 of 65536 bytes filled, the caller gets offset
// 1000 and room for 64536. A full buffer reports zero.
NEXUS_Error NEXUS_PictureDecoder_GetBuffer(NEXUS_PictureDecoderHandle d, void** buffer, size_t* size) {
    if (d == nullptr) return NEXUS_INVALID_PARAMETER;
    *buffer = d->buffer + d->filled;
    *size = d->size - d->filled;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_PictureDecoder_ReadComplete(NEXUS_PictureDecoderHandle d, size_t skip, size_t amount) {
    if (d == nullptr || skip + amount > d->size - d->filled) return NEXUS_INVALID_PARAMETER;
    // Closes the gap so the file stays contiguous. With skip 2 and amount 10, bytes 2 to 11 of the
    // new chunk move to 0 to 9; the ranges overlap, hence memmove.
    if (skip > 0) memmove(d->buffer + d->filled, d->buffer + d->filled + skip, amount);
    d->filled += amount;
    return NEXUS_SUCCESS;
}

void NEXUS_PictureDecoder_GetDefaultStartSettings(NEXUS_PictureDecoderStartSettings* settings) {
    settings->format = NEXUS_PictureFormat_eJpeg;
}

NEXUS_Error NEXUS_PictureDecoder_Start(NEXUS_PictureDecoderHandle d, const NEXUS_PictureDecoderStartSettings* s) {
    if (d == nullptr || s == nullptr) return NEXUS_INVALID_PARAMETER;
    d->format = s->format;
    // Clears headerValid from an earlier picture, so a failed start cannot leave old dimensions on
    // offer.
    d->status = NEXUS_PictureDecoderStatus{};
    d->status.state = NEXUS_PictureDecoderState_eDecoding;
    unsigned w = 0, h = 0;
    bool ok = false;
    if (s->format == NEXUS_PictureFormat_eJpeg) ok = decode_jpeg(d->buffer, d->filled, &w, &h, &d->argb);
    if (s->format == NEXUS_PictureFormat_ePng) ok = decode_png(d->buffer, d->filled, &w, &h, &d->argb);
    // A format with no decoder above, such as GIF, leaves ok false and lands here too. The call
    // still returns success, so callers must look at the status to learn of the failure.
    if (!ok || w == 0 || h == 0 || w > 0xFFFF || h > 0xFFFF) {
        d->status.state = NEXUS_PictureDecoderState_eError;
        return NEXUS_SUCCESS;
    }
    // Set only once argb holds the whole picture, because DecodeSegment takes it as permission to
    // copy.
    d->status.headerValid = true;
    d->status.header.width = w;
    d->status.header.height = h;
    d->status.header.format = NEXUS_PixelFormat_eA8_R8_G8_B8;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_PictureDecoder_GetStatus(NEXUS_PictureDecoderHandle d, NEXUS_PictureDecoderStatus* status) {
    if (d == nullptr || status == nullptr) return NEXUS_INVALID_PARAMETER;
    *status = d->status;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_PictureDecoder_DecodeSegment(NEXUS_PictureDecoderHandle d, NEXUS_SurfaceHandle surface,
                                               const NEXUS_Rect*) {
    if (d == nullptr || surface == nullptr) return NEXUS_INVALID_PARAMETER;
    if (!d->status.headerValid) return NEXUS_INVALID_PARAMETER;
    unsigned w = d->status.header.width, h = d->status.header.height;
    // A larger surface is accepted and filled from its top left corner. After a refusal
    // headerValid stays set, so a second call with a fitting surface can succeed.
    if (surface->create.pixelFormat != NEXUS_PixelFormat_eA8_R8_G8_B8 || surface->create.width < w ||
        surface->create.height < h) {
        d->status.state = NEXUS_PictureDecoderState_eError;
        return NEXUS_NOT_SUPPORTED;
    }
    // Copied row by row because the surface's pitch may exceed the picture's row: at width 100 and
    // pitch 512, 400 bytes are written and 112 left alone.
    for (unsigned y = 0; y < h; y++)
        memcpy(reinterpret_cast<unsigned char*>(surface->pixels) + (size_t)y * surface->pitch, &d->argb[(size_t)y * w],
               (size_t)w * 4);
    d->status.state = NEXUS_PictureDecoderState_eSegmentDone;
    return NEXUS_SUCCESS;
}

void NEXUS_PictureDecoder_Stop(NEXUS_PictureDecoderHandle d) {
    if (d == nullptr) return;
    d->argb.clear();
    // The buffer itself is kept; the next GetBuffer starts again at its beginning.
    d->filled = 0;
    d->status.state = NEXUS_PictureDecoderState_eIdle;
}
