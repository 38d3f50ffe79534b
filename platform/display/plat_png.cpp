#include "platform/display/plat_png.h"

#include <cstring>
#include <png.h>

// An ARGB word in memory is the bytes B, G, R, A on this little-endian host, which is
// libpng's BGRA layout.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

int plat_png_write(const char* host_path, const uint32_t* argb, int width, int height) {
    if (host_path == nullptr || argb == nullptr || width <= 0 || height <= 0) return -1;
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_BGRA;
    // Quick compression: a picture of the screens is written on every snapshot request, and
    // libpng's default (its best) costs five times the processor time for files a third the size.
    image.flags |= PNG_IMAGE_FLAG_FAST;
    int ok = png_image_write_to_file(&image, host_path, 0, argb, width * 4, nullptr);
    png_image_free(&image);
    return ok ? 0 : -1;
}

int plat_png_read(const char* host_path, int* width, int* height, std::vector<uint32_t>* argb) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, host_path)) return -1;
    image.format = PNG_FORMAT_BGRA;
    argb->assign((size_t)image.width * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, argb->data(), (png_int_32)(image.width * 4), nullptr)) {
        png_image_free(&image);
        return -1;
    }
    *width = (int)image.width;
    *height = (int)image.height;
    return 0;
}
