// Picture files into new platform surfaces: BMP, the picture decoder's JPEG and PNG, libjpeg,
// and the raw dumps of the touch screen. Each loader returns a surface the caller owns (and
// destroys), or null. Main thread.
#pragma once
#include <cstdint>

#include "platform/display/nexus_display.h"

#pragma pack(push, 1)
// The 54-byte header of a BMP file, little-endian, read whole.
typedef struct tagBITMAPFILEHEADER {
    uint16_t bfType;  // "BM"
    uint32_t bfSize;  // file size
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;  // offset of the pixel rows
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // rows stored bottom-up
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
} BITMAPHEADER;
#pragma pack(pop)
static_assert(sizeof(BITMAPHEADER) == 54);

enum { PICTURE_FORMAT_JPEG = 0, PICTURE_FORMAT_PNG = 1, PICTURE_FORMAT_GIF = 2 };

// A BMP file of 24 or 32 bits, uncompressed. A header whose sizes do not cover its rows, a
// side not in 1..65535, or rows stored top-down give null.
NEXUS_SurfaceHandle bmp_to_surface(char* filename);
// The surface of the rows at buf (the first stored row); the caller has checked that buf holds
// them.
NEXUS_SurfaceHandle bmp_buf_to_surface(char* buf, BITMAPHEADER* bi);
// Surface format of a bit depth (2, 4, 8 palettes, 16 R5G6B5, 24 and 32 ARGB).
NEXUS_PixelFormat bitlen_to_pixel(int len);
// Rows at buf into 32-bit pixels at pixel (width x 4 bytes a row, upright): 0, or -1 for a depth
// other than 24 and 32. The 24-bit forms: four pixels at a time, and byte by byte.
int bmp_buf_to_pixel(char* pixel, char* buf, BITMAPHEADER* bi);
int bmp_buf_to_pixel24(char* pixel, char* buf, BITMAPHEADER* bi);
int bmp_buf_to_pixel25(char* pixel, char* buf, BITMAPHEADER* bi);
int bmp_buf_to_pixel32(char* pixel, char* buf, BITMAPHEADER* bi);

// The platform picture decoder (format PICTURE_FORMAT_*).
NEXUS_SurfaceHandle picture_to_surface(char* filename, int format);
NEXUS_SurfaceHandle png_to_surface(char* filename);
// The decoder first, then libjpeg within 1280 x 720.
NEXUS_SurfaceHandle jpg_to_surface(char* filename);
// libjpeg, halving the picture while it exceeds the bounds: RGB files give ARGB, YCbCr and
// grayscale files the YCbCr 4:2:2 format.
NEXUS_SurfaceHandle jpeg_to_surface(char* filename, unsigned int max_width, unsigned int max_height);
// jpeg_to_surface that also gives the decoded size (the surface's width is made even).
NEXUS_SurfaceHandle jpeg_decode_surface(char* filename, unsigned int max_width, unsigned int max_height,
                                        unsigned* width, unsigned* height);
// The same, every file given as ARGB (what the 2-D engine can blit).
NEXUS_SurfaceHandle jpeg_to_argb_surface(char* filename, unsigned int max_width, unsigned int max_height);
// A new surface of the format and size, made the loaders' way (default settings otherwise).
NEXUS_SurfaceHandle picture_surface(NEXUS_PixelFormat format, unsigned width, unsigned height);

// A raw dump: a "width,height" text line (1 to 2000 each), then the ARGB pixels.
NEXUS_SurfaceHandle pcx_to_surface(char* filename);
