// The renderer's rectangle: where an effect object lies on the touch screen, or which part of a
// surface becomes its texture.
#pragma once
#include <cstdint>

typedef struct GL_RECT {
    uint16_t x, y, w, h;
} GL_rect;
