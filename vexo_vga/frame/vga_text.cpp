// The text renderers: one walk over the string, one cell fetch per character, and the pixel
// rule of each renderer.
#include "vexo_vga/frame/vga_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/text_convert.h"
#include "vexo_vga/frame/vga_font.h"

namespace {
enum class Rule { ordinary, msg, page, back };

// What a renderer draws with and how.
struct Renderer {
    const char* file;            // simplified or Korean font of the font directory
    int size;                    // 32 or 24
    osd_font::FixedLayout layout;
    unsigned (*big5)(uint8_t, uint8_t);  // the family's index copy; null: never traditional
    Rule rule;
};

constexpr Renderer STR32{"fnt32chs.txt", 32, osd_font::GBK_LAYOUT, VGA_GBKToBIG5, Rule::ordinary};
constexpr Renderer KOREA32{"fnt32kor.txt", 32, osd_font::KOREAN_LAYOUT, nullptr, Rule::ordinary};
constexpr Renderer MSG32{"fnt32chs.txt", 32, osd_font::GBK_LAYOUT, VGA_msg_GBKToBIG5, Rule::msg};
constexpr Renderer BACK32{"fnt32chs.txt", 32, osd_font::GBK_LAYOUT, VGA_bak_GBKToBIG5, Rule::ordinary};
constexpr Renderer KOREA_BACK32{"fnt32kor.txt", 32, osd_font::KOREAN_LAYOUT, nullptr, Rule::ordinary};
constexpr Renderer STR24{"fnt24chs.txt", 24, osd_font::GBK_LAYOUT, VGA_GBKToBIG5, Rule::ordinary};
constexpr Renderer PAGE24{"fnt24chs.txt", 24, osd_font::GBK_LAYOUT, VGA_msg_GBKToBIG5, Rule::page};
constexpr Renderer BACK24{"fnt24chs.txt", 24, osd_font::GBK_LAYOUT, VGA_bak_GBKToBIG5, Rule::back};

// Where and with what colours one call draws.
struct Target {
    uint32_t* addr;
    const uint32_t* background;  // same layout as addr; null: addr itself
    int pitch;
    int x, y;  // origin of the first cell
    uint32_t color, color2;
};

bool traditional() { return g_SetupData.Language == '1' || g_SetupData.Language == '2'; }

// A cell as read from a held font file.
struct HeldCell {
    FILE* fp;
    uint32_t at, n;
    uint8_t bytes[VGA_CELL_BYTES];
};
constexpr size_t kHeldCells = 256;  // a page of rows rarely has more different characters

// The font files a VgaFontHold of this thread keeps open, by name, and the cells read from
// them so far; depth counts nested holds.
struct HeldFonts {
    int depth = 0;
    const char* name[4] = {};
    FILE* fp[4] = {};
    std::vector<HeldCell> cells;
    bool holds(FILE* f) const { return std::find(std::begin(fp), std::end(fp), f) != std::end(fp); }
};
thread_local HeldFonts t_held;

// n bytes of a font file at offset at into cell: from a held file each cell is read once for
// the whole hold, since the rows of a page repeat letters, digits and many characters.
void read_cell(FILE* fp, uint32_t at, uint32_t n, uint8_t* cell) {
    HeldFonts& h = t_held;
    if (h.depth == 0 || n > VGA_CELL_BYTES || !h.holds(fp)) {
        osd_font_pread(fp, at, n, cell);
        return;
    }
    for (const HeldCell& c : h.cells)
        if (c.fp == fp && c.at == at && c.n == n) {
            memcpy(cell, c.bytes, n);
            return;
        }
    osd_font_pread(fp, at, n, cell);  // a short read leaves the rest blank
    if (h.cells.size() >= kHeldCells) return;
    if (h.cells.capacity() == 0) h.cells.reserve(kHeldCells);
    h.cells.push_back(HeldCell{fp, at, n, {}});
    memcpy(h.cells.back().bytes, cell, n);
}

// Loads the cell of one character into cell (a full cell, cleared first).
void load_cell(const Renderer& r, FILE* fp, const uint8_t* p, bool dbl, uint8_t* cell) {
    const uint32_t size = (uint32_t)r.size;
    memset(cell, 0, osd_font::full_cell(size));
    if (!dbl && p[0] < 0x21) return;
    if (dbl && r.big5 && traditional() && GBKToBIG5(p[0], p[1]) != 0) {
        unsigned b = r.big5(p[0], p[1]);
        vga_font_fetch(r.size, (uint8_t)(b >> 8), (uint8_t)b, cell);
        return;
    }
    uint32_t at = dbl ? osd_font::full_offset(r.layout, size, p[0] * 256u + p[1]) : osd_font::half_offset(size, p[0]);
    uint32_t n = dbl ? osd_font::full_cell(size) : osd_font::half_cell(size);
    if (dbl && p[0] * 256u + p[1] < r.layout.first_code) return;
    read_cell(fp, at, n, cell);
}

uint32_t edge_blend(uint32_t bg, uint32_t edge, int level) {
    return vga_font::Get_Edge_Color(bg, edge, (uint8_t)level, (uint8_t)(edge >> 16), (uint8_t)(edge >> 8), (uint8_t)edge);
}

// One pixel by the renderer's rule: d the destination, b the background at the same index.
template <Rule R>
inline void put_pixel(uint32_t& d, uint32_t b, uint8_t v, const OsdInk& ink, uint32_t edge) {
    const int level = v & 0x7F;
    const bool body = level != 0 && !(v & osd_font::EDGE_BIT);
    const bool outline = level != 0 && (v & osd_font::EDGE_BIT);
    if constexpr (R == Rule::ordinary) {
        if (body) d = ink.body[level];
        else if (!outline) d = 0;
        else if (d != 0) d = edge_blend(b, edge, level);
        else d = (uint32_t)(2 * level) << 24 | (edge & 0x00FFFFFFu);
    } else if constexpr (R == Rule::msg) {
        d = body ? ink.body[level] : 0;
    } else if constexpr (R == Rule::page) {
        d = body ? edge_blend(b, edge, level) : b;
    } else {
        d = body ? edge_blend(0xFF000000u, edge, std::max(level, 95)) : 0;
    }
}

template <Rule R>
void draw_cell_by(const Target& t, int rows, const OsdInk& ink, const uint8_t* cell, int cell_w, int x) {
    for (int j = 0; j < rows; j++) {
        const size_t row = (size_t)(t.y + j) * t.pitch + t.x + x;
        uint32_t* d = t.addr + row;
        const uint32_t* b = t.background ? t.background + row : d;
        const uint8_t* src = cell + j * cell_w;
        for (int i = 0; i < cell_w; i++) put_pixel<R>(d[i], b[i], src[i], ink, t.color2);
    }
}

void draw_cell(const Renderer& r, const Target& t, const OsdInk& ink, const uint8_t* cell, int cell_w, int x) {
    switch (r.rule) {
    case Rule::ordinary: draw_cell_by<Rule::ordinary>(t, r.size, ink, cell, cell_w, x); break;
    case Rule::msg: draw_cell_by<Rule::msg>(t, r.size, ink, cell, cell_w, x); break;
    case Rule::page: draw_cell_by<Rule::page>(t, r.size, ink, cell, cell_w, x); break;
    case Rule::back: draw_cell_by<Rule::back>(t, r.size, ink, cell, cell_w, x); break;
    }
}

FILE* open_font(const char* file) {
    char path[128];
    snprintf(path, sizeof path, "/mnt/vod_tolm/font/%s", file);
    return plat_fopen(path, "rb");
}

// The font file for one text: the held one while a hold is on (opened on first use), else a
// file of the call's own. A missing font is tried again by the next text, as without a hold.
FILE* font_for(const char* file) {
    HeldFonts& h = t_held;
    if (h.depth == 0) return open_font(file);
    int k = 0;
    for (; k < 4 && h.name[k] != nullptr; k++)
        if (strcmp(h.name[k], file) == 0) break;
    if (k == 4) return open_font(file);
    if (h.fp[k] == nullptr && (h.fp[k] = open_font(file)) != nullptr) h.name[k] = file;
    return h.fp[k];
}

void release_font(FILE* fp) {
    const HeldFonts& h = t_held;
    for (FILE* held : h.fp)
        if (held == fp) return;
    fclose(fp);
}

// Draws at most bytes of text. Glyphs are read per call: no glyph is shared between calls.
void render(const Renderer& r, const Target& t, const char* text, int bytes) {
    FILE* fp = font_for(r.file);
    if (!fp) {
        fprintf(stderr, "[%s,%d]", __FILE_NAME__, __LINE__);
        perror("");
        return;
    }
    const OsdInk ink = osd_ink(t.color, t.color2);
    uint8_t cell[VGA_CELL_BYTES];
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int x = 0;
    for (int i = 0; i < bytes;) {
        const bool dbl = p[i] >= 0x80 && i + 1 < bytes;
        const uint8_t space = ' ';
        // A lone lead byte at the end is drawn as a space.
        load_cell(r, fp, p[i] >= 0x80 && !dbl ? &space : p + i, dbl, cell);
        const int cell_w = dbl ? r.size : r.size / 2;
        draw_cell(r, t, ink, cell, cell_w, x);
        x += cell_w;
        i += dbl ? 2 : 1;
    }
    release_font(fp);
}

void render_fitting(const Renderer& r, uint32_t color, uint32_t color2, const char* text, uint32_t* addr,
                    const uint32_t* backgroud, int width_area) {
    const int bytes = text ? (int)strlen(text) : 0;
    if (bytes == 0 || !addr || bytes * r.size / 2 > width_area) return;
    render(r, Target{addr, backgroud, width_area, 0, 0, color, color2}, text, bytes);
}

void clear_rows(uint32_t* addr, int pitch, int rows) { memset(addr, 0, sizeof(uint32_t) * (size_t)pitch * rows); }

// Row currentx of the list rows' saved backgrounds, or null before they exist.
const uint32_t* list_row_background(int currentx) {
    if (currentx < 0 || currentx >= 9) return nullptr;
    return static_cast<const uint32_t*>(g_song_list[3].mem[currentx].buffer);
}
}  // namespace

VgaFontHold::VgaFontHold() { t_held.depth++; }

VgaFontHold::~VgaFontHold() {
    HeldFonts& h = t_held;
    if (--h.depth > 0) return;
    for (FILE*& fp : h.fp)
        if (fp != nullptr) fclose(std::exchange(fp, nullptr));
    std::fill(std::begin(h.name), std::end(h.name), nullptr);
    h.cells.clear();
}

int vga_text_fit(const char* text, int max_bytes) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int n = 0;
    while (p[n] != 0) {
        int step = (p[n] >= 0x80 && p[n + 1] != 0) ? 2 : 1;
        if (n + step > max_bytes) break;
        n += step;
    }
    return n;
}

namespace vga_font {
uint32_t Get_Edge_Color(uint32_t bg_color, uint32_t, uint8_t color_level, uint8_t edge_r, uint8_t edge_g,
                        uint8_t edge_b) {
    const uint32_t keep = 127u - color_level;
    auto mix = [&](int shift, uint32_t e) {
        return ((((bg_color >> shift) & 0xFF) * keep + e * color_level) >> 7 & 0xFF) << shift;
    };
    return 0xFF000000u | mix(16, edge_r) | mix(8, edge_g) | mix(0, edge_b);
}
}  // namespace vga_font

void show_str32v_string(uint32_t color, uint32_t color2, const char* text, uint32_t* addr, const uint32_t* backgroud,
                        int width_area) {
    render_fitting(STR32, color, color2, text, addr, backgroud, width_area);
}

void show_str32v_korea_string(uint32_t color, uint32_t color2, const char* text, uint32_t* addr,
                              const uint32_t* backgroud, int width_area) {
    render_fitting(KOREA32, color, color2, text, addr, backgroud, width_area);
}

void show_str32v_msg(uint32_t color, uint32_t color2, const char* text, uint32_t* addr, int width_area) {
    render_fitting(MSG32, color, color2, text, addr, nullptr, width_area);
}

void show_str24v_string(uint32_t color, uint32_t color2, const char* text, uint32_t* addr, const uint32_t* backgroud,
                        int width_area) {
    if (color == 0xFFFFFFFFu) color = 0xFFE0E0E0u;
    render_fitting(STR24, color, color2, text, addr, backgroud, width_area);
}

void show_str32v_back(int currentx, int currenty, uint32_t color, uint32_t color2, const char* text, uint32_t* addr) {
    if (!text || !addr) return;
    render(BACK32, Target{addr, list_row_background(currentx), 512, 0, currenty, color, color2}, text,
           vga_text_fit(text, 32));
}

void show_str32v_korea_back(int currentx, int currenty, uint32_t color, uint32_t color2, const char* text,
                            uint32_t* addr) {
    if (!text || !addr) return;
    render(KOREA_BACK32, Target{addr, list_row_background(currentx), 512, 0, currenty, color, color2}, text,
           vga_text_fit(text, 32));
}

void show_str24v_page(int currentx, int currenty, uint32_t color, uint32_t color2, const char* text, uint32_t* addr) {
    if (!addr) return;
    clear_rows(addr, 132, 24);
    const int bytes = text ? vga_text_fit(text, 11) : 0;
    if (bytes == 0) return;
    const auto* saved = static_cast<const uint32_t*>(g_show_page.mem[1].buffer);
    render(PAGE24, Target{addr, saved, 132, currentx, currenty, color, color2}, text, bytes);
}

void show_str24v_back(int, int currenty, uint32_t color, uint32_t color2, char* text, uint32_t* addr) {
    if (!text || !addr) return;
    for (size_t n = strlen(text); n > 0 && text[n - 1] == ' '; n--) text[n - 1] = '\0';
    clear_rows(addr, 132, 24);
    const int bytes = vga_text_fit(text, 11);
    if (bytes == 0) return;
    render(BACK24, Target{addr, nullptr, 132, 66 - 6 * bytes, currenty, color, color2}, text, bytes);
}
