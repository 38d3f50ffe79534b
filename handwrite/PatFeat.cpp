// Pattern features: the strokes drawn as direction codes into a 64 x 64 grid, the directions met
// by scan lines coming in from the borders counted, and the counts projected to 32 numbers.
#include <cstdlib>
#include <cstring>

#include "handwrite/HSRecog.h"

namespace {
// One bit per direction, clockwise from east with y growing downwards. Bit k feeds counter k * 32
// in HSDumpFeatureToBuffer, so reordering the values would shift the features against the
// projection matrix.
enum : uint8_t { E = 1, SE = 2, S = 4, SW = 8, W = 16, NW = 32, N = 64, NE = 128 };
constexpr int kEast = 1, kSouth = HS_GRID, kWest = -1, kNorth = -HS_GRID;
// Eight directions times 32 border slots; a line's second crossing lands one block after its
// first.
constexpr int kBlock = 256;                     // counters of one crossing block
constexpr int kOrthogonal = 0, kDiagonal = 512;  // first-crossing blocks

uint8_t diagonal_bit(int dx, int dy) {
    if (dx >= 0) return dy >= 0 ? SE : NE;
    return dy >= 0 ? SW : NW;
}

// Draws P -> Q with an error-term walk along the major axis; Q's own cell only ends a stroke.
void trace(uint8_t* grid, const int16_t* p, const int16_t* q, bool last) {
    const int dx = q[0] - p[0], dy = q[1] - p[1];
    const bool x_major = abs(dx) >= abs(dy);
    const int major_span = x_major ? abs(dx) : abs(dy), minor_span = x_major ? abs(dy) : abs(dx);
    const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    const uint8_t straight = x_major ? (dx >= 0 ? E : W) : (dy >= 0 ? S : N), diagonal = diagonal_bit(dx, dy);
    // Starting at half the span centres the minor steps: for dx = 4, dy = 1, err runs 3, 4 (back
    // to 0), 1, 2, so only the second cell is marked diagonal and moves y.
    int x = p[0], y = p[1], err = major_span / 2;
    const int cells = major_span + (last ? 1 : 0);
    for (int k = 0; k < cells; k++) {
        // Nothing is clipped here, so coordinates must already lie in 0..63. Bits are ORed in,
        // which lets crossing strokes keep their directions in a shared cell.
        uint8_t& cell = grid[y * HS_GRID + x];
        err += minor_span;
        if (err >= major_span) {
            err -= major_span;
            cell |= diagonal;
            (x_major ? y : x) += x_major ? sy : sx;
        } else {
            cell |= straight;
        }
        (x_major ? x : y) += x_major ? sx : sy;
    }
}
}  // namespace

void HSDumpFeatureToBuffer(uint8_t direction, uint16_t* counters) {
    for (int k = 0; k < 8; k++)
        if (direction & (1 << k)) counters[k * 32]++;
}

void HSFillOneLine(const uint8_t* start, int length, int step, int crossings, uint16_t* counters) {
    int found = 0;
    uint8_t before = 0;
    for (int i = 0; i < length && found < crossings; i++) {
        const uint8_t cell = start[i * step];
        // Only the first inked cell after a gap counts: with cells 0, E, E, 0, S the E goes to the
        // first block and the S to the second.
        if (cell != 0 && (found == 0 || before == 0)) HSDumpFeatureToBuffer(cell, counters + kBlock * found++);
        before = cell;
    }
}

void HSPATTERNComputeFeature(const int16_t* list, uint16_t* raw) {
    uint8_t* grid = g_pBuffer;
    memset(grid, 0, HS_GRID * HS_GRID);
    for (const int16_t* e = list; e[1] != -1; e += 2) {
        const int16_t* q = e + 2;
        // A pair touching a stroke end draws nothing, so a single-point stroke leaves no ink.
        if (e[0] == -1 || q[0] == -1) continue;
        trace(grid, e, q, q[2] == -1);
    }
    memset(raw, 0, HS_RAW_FEATURES * sizeof *raw);
    uint16_t* orth = raw + kOrthogonal;
    uint16_t* diag = raw + kDiagonal;
    auto at = [grid](int x, int y) { return grid + y * HS_GRID + x; };
    for (int i = 0; i < HS_GRID; i++) {
        // Diagonals from offset i hold 64 - i or i + 1 cells; these lengths are half of that,
        // rounded up, so a scan stays inside the grid. For i = 10 they are 27 of 54 and 6 of 11.
        const int half = 32 - i / 2, rising = i / 2 + 1, band = i / 16;
        HSFillOneLine(at(0, i), 32, kEast, 2, orth + i / 8);
        HSFillOneLine(at(i, 0), 32, kSouth, 2, orth + 8 + i / 8);
        HSFillOneLine(at(63, i), 32, kWest, 2, orth + 16 + i / 8);
        HSFillOneLine(at(i, 63), 32, kNorth, 2, orth + 24 + i / 8);
        // The reversed band makes slots 0..7 run on around the border, up the left side and then
        // along the top; slots 16..23 do the same along the bottom and up the right side.
        HSFillOneLine(at(0, i), half, kSouth + kEast, 2, diag + 3 - band);
        HSFillOneLine(at(i, 0), half, kSouth + kEast, 2, diag + 4 + band);
        HSFillOneLine(at(i, 0), rising, kSouth + kWest, 2, diag + 8 + band);
        HSFillOneLine(at(63, i), half, kSouth + kWest, 2, diag + 12 + band);
        HSFillOneLine(at(i, 63), rising, kNorth + kWest, 2, diag + 16 + band);
        HSFillOneLine(at(63, i), rising, kNorth + kWest, 2, diag + 23 - band);
        HSFillOneLine(at(0, i), rising, kNorth + kEast, 2, diag + 24 + band);
        HSFillOneLine(at(i, 63), half, kNorth + kEast, 2, diag + 28 + band);
    }
}

void HSPATTERNTransformFeature(const int16_t* matrix, const uint8_t* head, const uint16_t* raw, int32_t* out) {
    const int32_t divisor = hs_read32(head + HS_PAT_DIVISOR);
    const int length = hs_read32(head + HS_PAT_RAW_LEN), outputs = hs_read32(head + HS_PAT_OUT_COUNT);
    for (int r = 0; r < outputs; r++) {
        const int16_t* row = matrix + r * length;
        uint32_t sum = 0;  // wraps, as 32-bit sums of products do
        for (int k = 0; k < length; k++) sum += (uint32_t)((int32_t)row[k] * (int16_t)raw[k]);
        int32_t q = (int32_t)sum / divisor;
        q = q < -128 ? -128 : q > 127 ? 127 : q;
        // The clamp leaves 255..510 here, so subtracting a prototype byte always gives a g_iSquare
        // index in 0..510. With q = 5 and byte 130, 388 - 130 = 258 yields 9.
        out[r] = q + 383;
    }
}
