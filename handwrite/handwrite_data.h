// The recogniser's read-only dictionary image, part of the program's data.
#pragma once
#include <cstdint>

extern const uint8_t* const g_hand_lib_buffer;
