// Where a glyph cell lies in the OSD bitmap font files. Shared by the renderers and by the font
// generator in tools/, so that both always agree on the layout. Plain arithmetic, no text.
//
// Every cell is one byte per pixel, row after row; a full-width cell of a font of size n is
// n x n bytes (G), a half-width cell n/2 x n (H).
#pragma once
#include <cstdint>

namespace osd_font {

constexpr uint32_t full_cell(uint32_t size) { return size * size; }
constexpr uint32_t half_cell(uint32_t size) { return size * size / 2; }

// --- GBK and Korean files: half cells for the single-byte codes from 0x20, then one full cell
// for every 16-bit code from the first double-byte code upward.
struct FixedLayout {
    uint32_t singles;     // half cells
    uint32_t first_code;  // first double-byte code
};
constexpr FixedLayout GBK_LAYOUT{96, 0x8140};     // 0x20..0x7F, then 0x8140..0xFFFF
constexpr FixedLayout KOREAN_LAYOUT{95, 0x8141};  // 0x20..0x7E, then 0x8141..0xFFFF (Unified Hangul Code)
constexpr uint32_t half_offset(uint32_t size, uint8_t c) { return (c - 0x20u) * half_cell(size); }
constexpr uint32_t full_offset(FixedLayout l, uint32_t size, uint32_t code) {
    return l.singles * half_cell(size) + (code - l.first_code) * full_cell(size);
}
constexpr uint64_t file_size(FixedLayout l, uint32_t size) {
    return (uint64_t)l.singles * half_cell(size) + (0x10000ull - l.first_code) * full_cell(size);
}

// --- BIG5 files: a code is turned into a serial number, the serial into an offset.
// Areas, in file order: 127 half cells (codes 0x00..0x7E), 408 symbols, 13094 characters,
// 365 extension cells, then the user-defined area.
constexpr uint32_t BIG5_BAD_SERIAL = 0x8801;  // the cell of A441
constexpr uint32_t BIG5_SYMBOL_SERIAL = 0x8400, BIG5_SYMBOL_CELLS = 408;
constexpr uint32_t BIG5_CHAR_SERIAL = 0x8800, BIG5_CHAR_CELLS = 13094;
constexpr uint32_t BIG5_EXT_SERIAL = 0x8001, BIG5_EXT_CELLS = 365;
constexpr uint32_t BIG5_USER_CELLS = 0xFEFE - 0xFA62 + 1;  // serials 0..1180

// Trail position 0..156 of a trail byte, -1 for a byte no BIG5 code uses.
constexpr int big5_trail_index(uint8_t t) {
    if (t >= 0x40 && t <= 0x7E) return t - 0x40;
    if (t >= 0xA1 && t <= 0xFE) return t - 0x62;
    return -1;
}

// Serial of a double-byte code with a lead byte from 0x81 to 0xF9.
constexpr uint32_t big5_serial(uint8_t lead, uint8_t trail) {
    int t = big5_trail_index(trail);
    if (lead < 0xA1 || t < 0) return BIG5_BAD_SERIAL;
    if (lead <= 0xA3) return BIG5_SYMBOL_SERIAL + (lead - 0xA1u) * 157 + (uint32_t)t;
    if (lead == 0xC6 && trail >= 0xA1) return BIG5_EXT_SERIAL + (trail - 0xA1u);
    if (lead <= 0xC6) return BIG5_CHAR_SERIAL + (lead - 0xA4u) * 157 + (uint32_t)t;
    if (lead <= 0xC8) return 0x805Fu + (lead - 0xC7u) * 157 + (uint32_t)t;
    return 0x9D19u + (lead - 0xC9u) * 157 + (uint32_t)t;
}

// Serial of a code in the user-defined area (lead byte 0xFA and above).
constexpr uint32_t big5_user_serial(uint8_t lead, uint8_t trail) {
    uint32_t code = lead * 256u + trail;
    return code <= 0xFAA0 ? code - 0xFA40 : code - 0xFA62;
}

constexpr uint32_t big5_symbol_area(uint32_t size) { return 127 * half_cell(size); }
constexpr uint32_t big5_char_area(uint32_t size) {
    return big5_symbol_area(size) + BIG5_SYMBOL_CELLS * full_cell(size);
}
constexpr uint32_t big5_ext_area(uint32_t size) {
    return big5_char_area(size) + BIG5_CHAR_CELLS * full_cell(size);
}
constexpr uint32_t big5_user_area(uint32_t size) {
    return big5_ext_area(size) + BIG5_EXT_CELLS * full_cell(size);
}
constexpr uint64_t big5_file_size(uint32_t size) {
    return big5_user_area(size) + (uint64_t)BIG5_USER_CELLS * full_cell(size);
}

constexpr uint32_t BIG5_NO_CELL = 0xFFFFFFFFu;

// Offset of the full cell of a serial; BIG5_NO_CELL for a serial that no area holds
// (codes A3C0..A3FE and C8D4..C8FE, and user codes with a bad trail byte).
constexpr uint32_t big5_offset(uint32_t size, uint32_t serial, bool user) {
    if (user) return serial < BIG5_USER_CELLS ? big5_user_area(size) + serial * full_cell(size) : BIG5_NO_CELL;
    if (serial >= BIG5_CHAR_SERIAL && serial < BIG5_CHAR_SERIAL + BIG5_CHAR_CELLS)
        return big5_char_area(size) + (serial - BIG5_CHAR_SERIAL) * full_cell(size);
    if (serial >= BIG5_SYMBOL_SERIAL && serial < BIG5_SYMBOL_SERIAL + BIG5_SYMBOL_CELLS)
        return big5_symbol_area(size) + (serial - BIG5_SYMBOL_SERIAL) * full_cell(size);
    if (serial >= BIG5_EXT_SERIAL && serial < BIG5_EXT_SERIAL + BIG5_EXT_CELLS)
        return big5_ext_area(size) + (serial - BIG5_EXT_SERIAL) * full_cell(size);
    return BIG5_NO_CELL;
}

// --- Latin files: 256 cells of 16x32 (or 24x48), one per byte value; the last byte of the
// first row holds the glyph's advance width.
constexpr uint32_t latin_cell_width(uint32_t size) { return size / 2; }
constexpr uint32_t latin_offset(uint32_t size, uint8_t c) { return c * half_cell(size); }
constexpr uint32_t latin_width_byte(uint32_t size) { return latin_cell_width(size) - 1; }

// --- Placed files, Thai ("fnt48tha.txt") and Vietnamese ("fnt48vie.txt"): the full cell of
// the 48-pixel fonts (48 x 48 bytes) for every glyph number, at glyph x 2304. Row 0 holds the
// placement bytes, rows 1..47 the pixels of the glyph's ink, from its left column:
//   byte 0 width: the pen's advance after the glyph (0 for a combining mark);
//   byte 1 height: ink rows stored from row 1 (at most 47);
//   byte 2 kind: 0 a spacing glyph, 1 a combining mark drawn over the glyph before it;
//   byte 3 backward step: the ink's first column lies this many pixels left of the pen;
//   byte 4 vertical shift (signed): the ink's first row lies this many rows below the top
//          of the text line (the baseline is row PLACED_BASELINE of the line).
// A cell whose width and height are 0 holds no glyph. Thai glyph numbers are the TIS-620 codes
// (text 0x0E xx is glyph xx + 0xA0, single bytes their own number); Vietnamese glyph numbers
// are those of vin2ser: 0..255 Latin-1, then the Vietnamese letters up to 357.
constexpr uint32_t PLACED_SIZE = 48, PLACED_ROWS = PLACED_SIZE - 1, PLACED_BASELINE = 36;
constexpr uint32_t THAI_GLYPHS = 256, VIETNAMESE_GLYPHS = 358;
enum PlacedByte : uint32_t { PLACED_WIDTH, PLACED_HEIGHT, PLACED_KIND, PLACED_BACK, PLACED_SHIFT };
enum PlacedKind : uint8_t { PLACED_SPACING = 0, PLACED_MARK = 1 };
constexpr uint32_t placed_offset(uint32_t glyph) { return glyph * full_cell(PLACED_SIZE); }

// --- Pixel bytes: 0x00 and 0x80 leave the surface alone, 0x01..0x7F body level, 0x81..0xFF
// edge level (value - 0x80).
constexpr uint8_t EDGE_BIT = 0x80;

// Area offsets written down for the files of each size.
static_assert(big5_char_area(32) == 482816 && big5_char_area(48) == 1086336 && big5_char_area(64) == 1931264);
static_assert(big5_symbol_area(48) == 146304 && big5_symbol_area(64) == 260096);
static_assert(big5_ext_area(32) == 13891072 && big5_ext_area(48) == 31254912 && big5_ext_area(64) == 55564288);
static_assert(big5_user_area(32) == 14264832 && big5_user_area(48) == 32095872 && big5_user_area(64) == 57059328);
static_assert(big5_symbol_area(24) == 36576 && big5_char_area(24) == 271584 && big5_ext_area(24) == 7813728 &&
              big5_user_area(24) == 8023968);
static_assert(full_offset(GBK_LAYOUT, 24, 0x8140) == 27648 && full_offset(GBK_LAYOUT, 32, 0x8140) == 49152 &&
              full_offset(GBK_LAYOUT, 48, 0x8140) == 110592 && full_offset(KOREAN_LAYOUT, 32, 0x8141) == 48640);
static_assert(big5_serial(0xA4, 0x40) == 0x8800 && big5_serial(0xC9, 0x40) == 0x9D19 &&
              big5_serial(0xF9, 0xFE) == 0xBB25 && big5_serial(0xC8, 0xD3) == 0x816D);

}  // namespace osd_font
