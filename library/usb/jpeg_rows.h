// Row converters of the JPEG pictures: libjpeg's scanlines into surface memory.
#pragma once
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// One 32-bit surface word: an ARGB pixel, or a YCbCr 4:2:2 pixel pair (Y0 in the top byte,
// then Cb, Y1, Cr).
typedef uint32_t graphics_pixel;

// Each reads every remaining scanline, rec_outbuf_height rows at a time into the row buffer
// pMemory (row pointers), and stores them row by row from pGraphicsMemory, pitch bytes apart.
// RGB gives opaque ARGB words; YCbCr and grayscale give pixel pairs over the even part of the
// width (the left pixel's chroma for both; grayscale with Cb = Cr = 128).
void DecompressRGB(j_decompress_ptr cinfo, graphics_pixel* pGraphicsMemory, int pitch, JSAMPARRAY pMemory);
void DecompressYCbCr(j_decompress_ptr cinfo, graphics_pixel* pGraphicsMemory, int pitch, JSAMPARRAY pMemory);
void DecompressGrayscale(j_decompress_ptr cinfo, graphics_pixel* pGraphicsMemory, int pitch, JSAMPARRAY pMemory);

// libjpeg's standard error handler ends the process on a damaged picture; my_error_exit logs
// the message after the caller's words and jumps back to the caller's setjmp on
// setjmp_buffer, which then abandons the picture.
struct my_error_mgr {
    jpeg_error_mgr pub;
    jmp_buf setjmp_buffer;
    const char* what;
    int level;
};
void my_error_exit(j_common_ptr cinfo);
// Makes err the manager to put in the (de)compress struct's err: errors log "<what>: <message>"
// at level and jump back; warnings are dropped when quiet, else logged as libjpeg does.
jpeg_error_mgr* jpeg_error_return(my_error_mgr* err, const char* what, int level, bool quiet);
