// The fuzz run over the TV picture viewers, and its seed.
#include "tools/tv_picture_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "library/disc.h"
#include "library/usb/tv_jpeg.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "tv_ui/text_convert.h"
#include "tools/fuzz_input.h"

namespace {
// Free bytes of the platform's first heap, the figure that tv_picture_fuzz_one compares before and
// after a viewer.
size_t heap_free() {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_MemoryStatus status{};
    NEXUS_Heap_GetStatus(config.heap[0], &status);
    return status.free;
}
}  // namespace

int tv_picture_fuzz_prepare() {
    // The parent comes first because each call makes one level; a directory left by an earlier run
    // is accepted.
    for (const char* dir : {"/mnt", "/mnt/net3"})
        if (plat_mkdir(dir, 0777) != 0 && !plat_exists(dir)) return -1;
    Create_Surface();
    g_SetupData.Language = '2';
    Change_Message();
    InitUCS2Conversion();
    return 0;
}

int tv_picture_fuzz_one(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int viewer = data[0] % 3;
    char path[32];
    snprintf(path, sizeof path, "/mnt/net3/fuzz.%s", viewer == 0 ? "bmp" : "jpg");
    FILE* out = plat_fopen(path, "wb");
    if (out == nullptr) return 0;
    // An input of one byte gives an empty picture file, which still goes to the viewer.
    const bool written = fwrite(data + 1, 1, size - 1, out) == size - 1;
    // fclose stands first in the condition so that the file is closed after a short write too. A
    // file that could not be written returns 0, the same as a refused picture.
    if (fclose(out) != 0 || !written) return 0;
    g_SetupData.VGA_BG = viewer == 2 ? 2 : 1;
    g_USB_Mode = viewer == 2 ? 0 : 2;
    // Measured after the file is closed, so the comparison covers the viewer call alone.
    const size_t before = heap_free();
    const int shown = viewer == 0 ? TVShow_BMP(path) : TVShow_JPEG(path);
    must(shown == 0 || shown == 1, "shown or refused");
    must(heap_free() == before, "picture memory given back");
    return shown;
}

std::string tv_picture_fuzz_seed() {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long bytes = 0;
    jpeg_mem_dest(&c, &mem, &bytes);
    c.image_width = 40;
    c.image_height = 24;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; for RGB input they choose YCbCr
    // with halved chroma, the 4:2:0 of the seed.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 50, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(40 * 3);
    // The values run from 0 to 238 over the 120 bytes, so they don't wrap; every scanline repeats
    // this row.
    for (size_t x = 0; x < row.size(); x++) row[x] = (unsigned char)(x * 2);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The leading byte 1 selects the JPEG viewer on the TV, as 1 % 3 is 1.
    std::string seed(1, '\1');
    seed.append(reinterpret_cast<char*>(mem), bytes);
    jpeg_destroy_compress(&c);
    // jpeg_mem_dest allocated this buffer because mem was null, and destroying the compressor
    // doesn't release it.
    free(mem);
    return seed;
}
