// JPEG and PNG files through the platform picture decoder, and the raw screen dumps.
#include <cstdio>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "gl/pictures/picture_loader.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "platform/media/nexus_picture_decoder.h"

namespace {
// A decode of a few hundred kilobytes takes milliseconds; this bounds a decoder that never ends.
constexpr int POLL_LIMIT_MS = 10000;

// Any value other than PNG and GIF is taken as JPEG, so an unknown format is not refused here.
NEXUS_PictureFormat decoder_format(int format) {
    return format == PICTURE_FORMAT_PNG   ? NEXUS_PictureFormat_ePng
           : format == PICTURE_FORMAT_GIF ? NEXUS_PictureFormat_eGif
                                          : NEXUS_PictureFormat_eJpeg;
}

// Polls every 1 ms until the decoder reaches a state done() accepts or fails; false on the
// error state (after "decoding failed") or when the limit passes.
template <typename Done>
bool poll(NEXUS_PictureDecoderHandle d, NEXUS_PictureDecoderStatus* st, Done done) {
    // The limit counts 1 ms sleeps, not clock time, so the real wait is longer by whatever the
    // status calls and late wake-ups add.
    for (int ms = 0; ms < POLL_LIMIT_MS; ms++) {
        NEXUS_PictureDecoder_GetStatus(d, st);
        // The error state is tested before done(), so a failed decoder is not accepted on a header
        // that still reads as valid.
        if (st->state == NEXUS_PictureDecoderState_eError) {
            fprintf(stderr, "decoding failed\n");
            return false;
        }
        if (done(*st)) return true;
        BKNI_Sleep(1);
    }
    DPRINTF(1, "picture decoder gave no result in %d ms", POLL_LIMIT_MS);
    return false;
}

// Feeds the file to the decoder and decodes it into a new surface; null on any failure.
NEXUS_SurfaceHandle decode(NEXUS_PictureDecoderHandle d, FILE* fp, const char* filename, size_t file_size,
                           int format) {
    void* buffer;
    size_t size;
    NEXUS_PictureDecoder_GetBuffer(d, &buffer, &size);
    // Takes the file in one read of at most size bytes; got, not file_size, is what the decoder is
    // later told it holds.
    const size_t got = fread(buffer, 1, size, fp);
    if (ferror(fp)) {
        perror(filename);
        return nullptr;
    }
    if (file_size > size) {
        fprintf(stderr, "JPEG file size %u is larger then buffer size %u, not supported\n", (unsigned)file_size,
                (unsigned)size);
        return nullptr;
    }
    NEXUS_PictureDecoder_ReadComplete(d, 0, got);
    NEXUS_PictureDecoderStartSettings start;
    NEXUS_PictureDecoder_GetDefaultStartSettings(&start);
    start.format = decoder_format(format);
    NEXUS_PictureDecoder_Start(d, &start);
    NEXUS_PictureDecoderStatus st;
    // The surface cannot be made until the header gives the picture's size and pixel format, so
    // the decode is split into two waits that share one status record.
    if (!poll(d, &st, [](const NEXUS_PictureDecoderStatus& s) { return s.headerValid; })) return nullptr;
    const unsigned w = st.header.width, h = st.header.height;
    // Asks for 4 bytes a pixel, plus four times the file size, plus 1 MB (4 x 262144). A 1920 x
    // 1080 picture from a 500000-byte file needs 4 x 2835744 = 11342976 bytes. The sum is done in
    // double because w * h could overflow unsigned.
    if ((double)Get_MemoryStatus() < 4.0 * ((double)w * h + file_size + 262144)) {
        DPRINTF(1, "Image Too Big: w=%d,h=%d,image = %dKb", (int)w, (int)h, (int)((double)w * h / 256));
        return nullptr;
    }
    NEXUS_SurfaceHandle surface = picture_surface(st.header.format, w, h);
    if (surface == nullptr) return nullptr;
    NEXUS_PictureDecoder_DecodeSegment(d, surface, nullptr);
    if (!poll(d, &st, [](const NEXUS_PictureDecoderStatus& s) {
            return s.state == NEXUS_PictureDecoderState_eSegmentDone;
        })) {
        NEXUS_Surface_Destroy(surface);
        return nullptr;
    }
    return surface;
}
}  // namespace

NEXUS_SurfaceHandle picture_to_surface(char* filename, int format) {
    struct stat st;
    if (plat_stat(filename, &st) != 0) return nullptr;
    FILE* fp = plat_fopen(filename, "rb");
    if (fp == nullptr) {
        perror(filename);
        return nullptr;
    }
    NEXUS_PictureDecoderOpenSettings os;
    NEXUS_PictureDecoder_GetDefaultOpenSettings(&os);
    // decode() feeds the file in a single piece, so the buffer must hold all of it; an empty file
    // asks for 1 byte rather than 0.
    os.bufferSize = (size_t)st.st_size > 0 ? (size_t)st.st_size : 1;
    NEXUS_PictureDecoderHandle d = NEXUS_PictureDecoder_Open(0, &os);
    NEXUS_SurfaceHandle surface = d != nullptr ? decode(d, fp, filename, (size_t)st.st_size, format) : nullptr;
    if (d != nullptr) {
        NEXUS_PictureDecoder_Stop(d);
        NEXUS_PictureDecoder_Close(d);
    }
    fclose(fp);
    return surface;
}

NEXUS_SurfaceHandle png_to_surface(char* filename) { return picture_to_surface(filename, PICTURE_FORMAT_PNG); }

NEXUS_SurfaceHandle jpg_to_surface(char* filename) {
    // A null for whatever reason, a missing file included, leads to the libjpeg attempt, whose
    // surface may be YCbCr 4:2:2 and scaled down.
    NEXUS_SurfaceHandle surface = picture_to_surface(filename, PICTURE_FORMAT_JPEG);
    if (surface != nullptr) return surface;
    printf("Old function\n");
    return jpeg_to_surface(filename, 1280, 720);
}

NEXUS_SurfaceHandle pcx_to_surface(char* filename) {
    struct stat st;
    if (plat_stat(filename, &st) != 0) return nullptr;
    FILE* fp = plat_fopen(filename, "rb");
    if (fp == nullptr) {
        perror("Open file ERR");
        return nullptr;
    }
    DPRINTF(4, "Reading Picture:%s ", filename);
    int w = 0, h = 0;
    char line[64];
    // fgets stops after the newline, which leaves fp at the first pixel. A line of 1280,720 means
    // 1280 x 720 x 4 = 3686400 bytes to read; the limit of 2000 a side holds a dump to 16000000.
    if (fgets(line, sizeof line, fp) == nullptr || sscanf(line, "%d,%d", &w, &h) != 2 || w < 1 || w > 2000 || h < 1 ||
        h > 2000) {
        fclose(fp);
        return nullptr;
    }
    NEXUS_SurfaceHandle surface = picture_surface(NEXUS_PixelFormat_eA8_R8_G8_B8, (unsigned)w, (unsigned)h);
    if (surface != nullptr) {
        NEXUS_SurfaceMemory mem;
        NEXUS_Surface_GetMemory(surface, &mem);
        size_t got = fread(mem.buffer, 4, (size_t)w * h, fp);
        (void)got;
        // The CPU wrote the pixels, so its cache is flushed before the hardware reads the surface.
        NEXUS_Surface_Flush(surface);
    }
    fclose(fp);
    return surface;
}
