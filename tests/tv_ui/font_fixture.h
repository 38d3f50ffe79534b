// Small font fixtures for the TV text tests: sparse font files with a few known cells, and a
// TV surface in memory.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/font_files.h"
#include "support/test_root.h"

// Points the TV surface's pixels at a 720x480 buffer of its own, cleared, for its lifetime.
struct TvPixels {
    std::vector<uint32_t> px;
    TvPixels();
    ~TvPixels();
    uint32_t& at(int x, int y) { return px[(size_t)y * 720 + x]; }
    // True when no pixel in the rectangle [x0, x1) x [y0, y1) was written.
    bool untouched(int x0, int y0, int x1, int y1) const;
};
