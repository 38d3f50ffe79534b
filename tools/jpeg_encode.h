// Pictures written as baseline JPEG streams through libjpeg, for the generators and the tests.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

// A w x h picture in memory: components 3 (rows of R, G, B bytes) or 1 (grey), row(y, out)
// filling one row of w x components bytes; stored, when given, is the colour space written in
// the stream (else libjpeg's choice: YCbCr for colour).
template <typename Row>
std::string jpeg_encode(int w, int h, int components, int quality, Row row, J_COLOR_SPACE stored = JCS_UNKNOWN) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = (JDIMENSION)w;
    info.image_height = (JDIMENSION)h;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    if (stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, stored);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line((size_t)w * components);
    while (info.next_scanline < info.image_height) {
        row((int)info.next_scanline, line.data());
        JSAMPROW rows[1] = {line.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    free(out);
    jpeg_destroy_compress(&info);
    return bytes;
}
