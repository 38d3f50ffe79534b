// One run of the TV picture viewers over fuzz input, as the USB media mode shows a file: the
// input's first byte picks the viewer (0: the BMP viewer, 1: the JPEG viewer on the TV, 2: the
// JPEG viewer in the 3-D skin's advertisement frame), the rest is the picture file. Whether the
// picture is shown or refused, every byte of picture memory the viewer took must be given back.
// The machine root must be set (plat_set_root) and the prepare step run once first (it makes
// the TV's surfaces). Shared by the fuzz target and the test that replays its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

int tv_picture_fuzz_prepare();
// 1 when the picture was shown, 0 when refused.
int tv_picture_fuzz_one(const uint8_t* data, size_t size);
// A 40 x 24 JPEG in 4:2:0 for the TV's viewer: the seed.
std::string tv_picture_fuzz_seed();
