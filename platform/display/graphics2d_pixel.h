// The pixel arithmetic of the 2-D engine and the screen composition, in one place. The
// formulas are written down in nexus_graphics2d.h; tests compare bytes against them.
#pragma once
#include <cstdint>

namespace g2d {

inline uint32_t alpha(uint32_t p) { return p >> 24; }

// floor(x / 255 + 1/2) for 0 <= x <= 255 * 255.
constexpr uint32_t div255(uint32_t x) { return (x + 128u + ((x + 128u) >> 8)) >> 8; }

// div255 of two 16-bit lanes at once (bits 0-15 and 16-31, each at most 255 * 255).
inline uint32_t div255_lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Red, green and blue of s weighted by a (0..255) over those of d; alpha bits 0.
inline uint32_t blend_rgb(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t na = 255u - a;
    uint32_t rb = div255_lanes((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * na);
    uint32_t g = div255(((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * na);
    return rb | (g << 8);
}

// Alpha of a layer of alpha a laid over one of alpha da.
inline uint32_t combine_alpha(uint32_t a, uint32_t da) { return a + div255(da * (255u - a)); }

// Column (or row) i of an output span of length out_len, sampled from a span that starts at
// from and is in_len long: pixel centres, integer division.
inline int sample(int from, int in_len, int out_len, int i) {
    return from + (int)(((2 * (int64_t)i + 1) * in_len) / (2 * (int64_t)out_len));
}

}  // namespace g2d
