// BMP pictures on the TV: read row by row through one row buffer, reduced by whole steps while
// reading, then fitted by the blitter.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "gl/pictures/picture_loader.h"
#include "library/usb/tv_jpeg.h"
#include "library/usb/tv_picture_fit.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

namespace {
// With both sides at most this and 32 bits a pixel, a row is at most 262140 bytes, so its length
// fits an int.
constexpr long MAX_SIDE = 65535;

// The values are put together byte by byte, low byte first, so neither alignment nor the
// processor's byte order matters.
uint16_t le16(const unsigned char* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

struct BmpInfo {
    uint32_t file_size, offset, compression;
    // Signed, because a negative height in the header marks top-down rows.
    long width, height;
    int bits;
};

// The two headers, checked; false (logged) when the picture is refused.
bool read_headers(FILE* fp, long file_size, BmpInfo* bi) {
    unsigned char fh[14], ih[40];
    if (fread(fh, 1, sizeof fh, fp) != sizeof fh) {
        DPRINTF(1, "header read fail");
        return false;
    }
    // The letters "BM", read low byte first.
    if (le16(fh) != 0x4D42) {
        DPRINTF(1, "not bitmap format");
        return false;
    }
    bi->file_size = le32(fh + 2);
    bi->offset = le32(fh + 10);
    // The size must match exactly: a file with extra bytes after the picture is refused too.
    if ((long)bi->file_size != file_size) {
        DPRINTF(1, "filesize error");
        return false;
    }
    if (fread(ih, 1, sizeof ih, fp) != sizeof ih) {
        DPRINTF(1, "info read err");
        return false;
    }
    // Going through int32_t keeps a negative value negative, so that the range check below catches
    // it.
    bi->width = (int32_t)le32(ih + 4);
    bi->height = (int32_t)le32(ih + 8);
    bi->bits = le16(ih + 14);
    bi->compression = le32(ih + 16);
    if (bi->bits < 24 || bi->bits > 32) {
        printf("bits err = %d\n", bi->bits);
        return false;
    }
    // Sizes the reduction cannot take (top-down rows among them), packed pixels read as plain
    // ones, and rows the file does not hold are refused rather than shown as garbage.
    if (bi->width <= 0 || bi->height <= 0 || bi->width > MAX_SIDE || bi->height > MAX_SIDE) {
        DPRINTF(1, "size err = %ld x %ld", bi->width, bi->height);
        return false;
    }
    if (bi->compression != 0) {
        DPRINTF(1, "compression err = %u", bi->compression);
        return false;
    }
    // Rows are padded to whole 4-byte words: 5 pixels of 24 bits are 120 bits, so 4 words or 16
    // bytes. The sum is 64-bit because the row times the height can pass 32 bits.
    const long long row = ((long long)bi->width * bi->bits + 31) / 32 * 4;
    // 54 is the 14 and 40 header bytes read above; pixel data cannot start inside them.
    if (bi->offset < 54 || (long long)bi->offset + row * bi->height > file_size) {
        DPRINTF(1, "pixel data outside the file: offset %u, %lld x %ld bytes", bi->offset, row, bi->height);
        return false;
    }
    return true;
}

// Shown before the slow reading starts. The box reaches 10 pixels past the text on both sides: 10
// characters give a 160 wide text at x 280 in a 180 wide box at x 270. The drawing lock is held
// until the mirroring is done.
void process_banner(void) {
    const char* text = Tvset_film[1];
    const int n = (int)strlen(text);
    OsdDrawTurn turn(g_osd_draw_mutex);
    TV_FillSurface((720 - (16 * n + 20)) / 2, 214, 16 * n + 20, 52, 0xFF0080C0);
    show_str32((uint16_t)((720 - 16 * n) / 2), 224, 0xFFFFFF00, 0xFF000000, text);
    Shwo_TVContentOnHDSurface();
}

// Stored rows, bottom-up, every s-th row and pixel into the surface.
void read_rows(FILE* fp, const BmpInfo& bi, int s, unsigned char* row, size_t len, NEXUS_SurfaceHandle surface,
               int rw, int rh) {
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(surface, &mem);
    const int bpp = bi.bits / 8, first = bi.bits == 32 ? 1 : 0;
    // The offset may lie beyond the 54 bytes already read, so the position is set explicitly.
    fseek(fp, bi.offset, SEEK_SET);
    for (int r = 0; r < rh; r++) {
        const size_t res = fread(row, 1, len, fp);
        // A short read ends the loop; the rows stored so far are still flushed and shown.
        if (res != len) {
            printf("fread error res = %d, len * info.width * scale = %d\n", (int)res, (int)len);
            break;
        }
        // The file's first row is the picture's bottom one: with rh 480, r 0 goes to surface row
        // 479.
        auto* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(mem.buffer) + (size_t)(rh - 1 - r) * mem.pitch);
        for (int x = 0; x < rw; x++) {
            // rw is width / s, so x * s stays below the width and the read stays inside the row
            // buffer.
            const unsigned char* p = row + (size_t)x * s * bpp + first;
            out[x] = 0xFF000000u | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
        }
        // Passes over the s - 1 rows between two kept ones: with s 3, file rows 0, 3 and 6 are
        // used.
        if (s > 1) fseek(fp, (long)len * (s - 1), SEEK_CUR);
    }
    // The rows were written by the processor, so its cache is flushed before the blitter reads the
    // surface.
    NEXUS_Surface_Flush(surface);
}
}  // namespace

// Refuses bad files before anything is drawn: file checks, headers, row buffer and surface come
// first, then the banner, the rows and the final blit. Each early return after the open must close
// fp, and once the row buffer exists, free that too.
int TVShow_BMP(char* bmp_filepath) {
    const uint64_t start = plat_clock_ms();
    struct stat st;
    if (plat_stat(bmp_filepath, &st) != 0) {
        printf("(%s %d) stat fail, <%s>\n", __FILE_NAME__, __LINE__, bmp_filepath);
        return 0;
    }
    if (!S_ISREG(st.st_mode)) {
        printf("(%s %d) not regular file, <%s>\n", __FILE_NAME__, __LINE__, bmp_filepath);
        return 0;
    }
    if (st.st_size < 54) {
        printf("filesize = %d \n", (int)st.st_size);
        return 0;
    }
    FILE* fp = plat_fopen(bmp_filepath, "rb");
    if (fp == nullptr) return 0;
    BmpInfo bi;
    if (!read_headers(fp, (long)st.st_size, &bi)) {
        fclose(fp);
        return 0;
    }
    // Ends at the smallest step that brings both sides within the limits: 3000 x 2000 is still 750
    // x 500 at 4, so 5 is taken, giving 600 x 400.
    int s = 1;
    while (bi.width / s > 720 || bi.height / s > 480) s++;
    const int rw = (int)(bi.width / s), rh = (int)(bi.height / s);
    // Must equal the row length read_headers checked, since read_rows moves through the file in
    // units of it.
    const size_t len = (size_t)(((long long)bi.width * bi.bits + 31) / 32 * 4);
    printf("scale = %d, len = %d, ori length = %d, size => %d x %d, ori size = %d x %d\n", s, (int)len,
           (int)(bi.width * bi.bits / 8), rw, rh, (int)bi.width, (int)bi.height);
    void* row = nullptr;
    NEXUS_MemoryAllocationSettings ms;
    NEXUS_Memory_GetDefaultAllocationSettings(&ms);
    // The allocation is tried only when the length is below the reported memory. The buffer comes
    // from NEXUS and must go back through NEXUS_Memory_Free.
    if ((long long)len >= Get_MemoryStatus() || NEXUS_Memory_Allocate(len, &ms, &row) != NEXUS_SUCCESS) {
        printf("malloc err, len = %d\n", (int)len);
        fclose(fp);
        return 0;
    }
    NEXUS_SurfaceHandle surface = picture_surface(NEXUS_PixelFormat_eA8_R8_G8_B8, (unsigned)rw, (unsigned)rh);
    if (surface == nullptr) {
        NEXUS_Memory_Free(row);
        fclose(fp);
        return 0;
    }
    process_banner();
    read_rows(fp, bi, s, static_cast<unsigned char*>(row), len, surface, rw, rh);
    // Whole-step reduction can leave the picture well below the screen size, so the fine scale is
    // asked for to enlarge it again.
    const PictureSize size = tv_picture_size(rw, rh, true);
    printf("%d x %d \n", size.w, size.h);
    tv_picture_show(surface, rw, rh, size);
    NEXUS_Surface_Destroy(surface);
    const uint64_t spent = plat_clock_ms() - start;
    // Whole seconds, then hundredths: 1234 ms prints as 1.23.
    printf("%s: Elapsed time to decode was %d.%2.2ld seconds\n", bmp_filepath, (int)(spent / 1000), (long)(spent % 1000 / 10));
    fclose(fp);
    NEXUS_Memory_Free(row);
    return 1;
}
