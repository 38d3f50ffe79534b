// A ZSoft PCX file of a picture: version 5, run-length encoded, 24 bits in three planes.
#pragma once
#include <cstdint>
#include <string>

#include "tools/skin_canvas.h"

namespace skin {

inline std::string pcx_encode(Canvas& c) {
    const int w = c.width(), h = c.height();
    const int line = (w + 1) & ~1;  // bytes per plane line, even
    std::string out(128, '\0');
    auto u16 = [&](int at, int v) {
        out[at] = (char)(v & 0xFF);
        out[at + 1] = (char)(v >> 8 & 0xFF);
    };
    out[0] = 10;  // manufacturer
    out[1] = 5;   // version
    out[2] = 1;   // run-length encoding
    out[3] = 8;   // bits per plane pixel
    u16(8, w - 1);
    u16(10, h - 1);
    u16(12, 72);
    u16(14, 72);
    out[65] = 3;  // planes
    u16(66, line);
    u16(68, 1);
    for (int y = 0; y < h; y++)
        for (int plane = 0; plane < 3; plane++) {
            const int shift = 16 - 8 * plane;  // red, green, blue
            int x = 0;
            while (x < line) {
                auto at = [&](int i) { return i < w ? (uint8_t)(c.at(i, y) >> shift) : (uint8_t)0; };
                uint8_t v = at(x);
                int run = 1;
                while (x + run < line && run < 63 && at(x + run) == v) run++;
                if (run > 1 || v >= 0xC0) out += (char)(0xC0 | run);
                out += (char)v;
                x += run;
            }
        }
    return out;
}

}  // namespace skin
