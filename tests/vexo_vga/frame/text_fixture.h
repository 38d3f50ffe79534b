// Touch-screen font fixtures: sparse font files with cells of known byte values, the index
// table with chosen entries, and loading them as start-up does.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/font_files.h"
#include "platform/nexus_platform.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/text_convert.h"
#include "vexo_vga/frame/vga_font.h"

namespace touch_fonts {
using Cells = std::vector<std::pair<unsigned, uint8_t>>;  // code, the byte every pixel holds

inline std::string path(const char* name) { return std::string("/mnt/vod_tolm/font/") + name; }

inline std::string cell_of(int size, bool full, uint8_t v) { return solid_cell(full ? size : size / 2, size, v); }

// GBK or Korean file: codes below 0x100 are half cells, the others full cells.
inline void fixed(const TestRoot& root, const char* name, int size, osd_font::FixedLayout l, const Cells& cells) {
    std::vector<std::pair<uint64_t, std::string>> at;
    for (auto [code, v] : cells)
        at.push_back(code < 0x100 ? std::pair{(uint64_t)osd_font::half_offset(size, (uint8_t)code), cell_of(size, false, v)}
                                  : std::pair{(uint64_t)osd_font::full_offset(l, size, code), cell_of(size, true, v)});
    write_font(root, path(name), osd_font::file_size(l, size), at);
}

// BIG5 file with full cells of the given codes.
inline void big5(const TestRoot& root, const char* name, int size, const Cells& cells, uint64_t total = 0) {
    std::vector<std::pair<uint64_t, std::string>> at;
    for (auto [code, v] : cells) {
        uint8_t h = (uint8_t)(code >> 8), t = (uint8_t)code;
        bool user = h >= 0xFA;
        unsigned ser = user ? osd_font::big5_user_serial(h, t) : osd_font::big5_serial(h, t);
        at.push_back({osd_font::big5_offset(size, ser, user), cell_of(size, true, v)});
    }
    write_font(root, path(name), total ? total : osd_font::big5_file_size(size), at);
}

// "gbkbig5.ind" with the given GBK -> BIG5 entries.
inline void index(const TestRoot& root, const std::vector<std::pair<unsigned, unsigned>>& entries) {
    std::string bytes(CODE_INDEX_BYTES, '\0');
    for (auto [gbk, b5] : entries) {
        bytes[(gbk - 0x8000) * 2] = (char)(b5 >> 8);
        bytes[(gbk - 0x8000) * 2 + 1] = (char)b5;
    }
    root.write(path("gbkbig5.ind"), bytes);
}

// Opens the kept fonts and loads every index copy, as start-up does.
inline void load() {
    Open_VGA_FNT();
    OpenGBKToBIG5Index();
    VGA_OpenGBKToBIG5Index();
    VGA_bak_OpenGBKToBIG5Index();
    VGA_msg_OpenGBKToBIG5Index();
}
// Closes and frees what load() opened, for the next test's root.
inline void unload() {
    Close_VGA_FNT();
    for (uint8_t** t : {&g_GBKToBIG5Index, &g_vga_GBKToBIG5Index, &g_bak_GBKToBIG5Index, &g_msg_GBKToBIG5Index}) {
        if (*t) NEXUS_Memory_Free(*t);
        *t = nullptr;
    }
}
}  // namespace touch_fonts
