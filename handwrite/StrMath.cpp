// The structure recogniser's geometry tables: arctangent and secant in whole degrees, and the
// point distances of the elastic match.
#include <array>

#include "handwrite/HSRecog.h"

// Not an exact arctangent: these are the values the segment directions are built on.
const int8_t g_iArctg100[100] = {
    0,  2,  2,  3,  3,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  10, 10, 11, 11, 12, 12, 13, 13, 14, 15,
    15, 16, 16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 27,
    28, 28, 28, 29, 29, 30, 30, 31, 31, 31, 32, 32, 33, 33, 34, 34, 34, 35, 35, 35, 36, 36, 37, 37, 37,
    38, 38, 38, 39, 39, 40, 40, 40, 41, 41, 41, 42, 42, 42, 42, 43, 43, 43, 44, 44, 44, 45, 45, 45, 45};

// round(10000 / cos a) for a = 0..45 degrees.
const int16_t g_iSecant[46] = {10000, 10002, 10006, 10014, 10024, 10038, 10055, 10075, 10098, 10125, 10154, 10187,
                               10223, 10263, 10306, 10353, 10403, 10457, 10515, 10576, 10642, 10711, 10785, 10864,
                               10946, 11034, 11126, 11223, 11326, 11434, 11547, 11666, 11792, 11924, 12062, 12208,
                               12361, 12521, 12690, 12868, 13054, 13250, 13456, 13673, 13902, 14142};

namespace {
constexpr int64_t isqrt(int64_t v) {
    int64_t r = 0, bit = int64_t{1} << 40;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return r;
}

// Entry r * 64 + c: floor(1000 * sqrt(1 + r^2 + c^2)), so that no point cost is below 1000.
constexpr std::array<int32_t, 4096> sqrt_table() {
    std::array<int32_t, 4096> t{};
    for (int r = 0; r < 64; r++)
        for (int c = 0; c < 64; c++) t[r * 64 + c] = (int32_t)isqrt(int64_t{1000000} * (1 + r * r + c * c));
    return t;
}
}  // namespace

constinit const std::array<int32_t, 4096> g_iSqrt = sqrt_table();
static_assert(sqrt_table()[0] == 1000 && sqrt_table()[4095] == 89101);
