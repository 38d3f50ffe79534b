// PNG files of pictures (host paths), through libpng.
#pragma once
#include <cstdint>
#include <vector>

// Writes ARGB rows (width words each) as an 8-bit RGBA PNG; 0, or -1 when it cannot.
int plat_png_write(const char* host_path, const uint32_t* argb, int width, int height);
// Reads a PNG into ARGB rows; 0, or -1 when it cannot.
int plat_png_read(const char* host_path, int* width, int* height, std::vector<uint32_t>* argb);
