// make-fonts: renders the TV's bitmap font files and the GBK/BIG5 index tables from free fonts.
//
//   make-fonts [--chars TEXT [--handwriting]] OUTDIR [FILE...]
//
// Writes into OUTDIR every file of the font directory ("fnt48chs.txt" ... "big5gbk.ind"), or
// only the FILEs named. With --chars the GBK, BIG5 and Korean files hold only the characters of
// the UTF-8 file TEXT and their traditional forms (and ASCII); every other cell stays a hole of
// the file, which reads as a blank cell and takes no disk space. --handwriting adds every character the handwriting
// recogniser can offer (the code table of the dictionary image linked into the program). Glyphs come from FreeType: a CJK font for GBK and BIG5, a Hangul font
// for the Unified Hangul Code, a Latin font for the proportional Latin files; codes are mapped
// to Unicode with glibc iconv. "gbkbig5.ind" maps each GBK character to the BIG5 code of its
// traditional form (Debian's opencc, s2tw: the Taiwan forms, which BIG5 has; one character at
// a time), or of itself where that form has no BIG5 code: the traditional-Chinese UI draws its
// simplified texts through it. Each cell holds one byte per pixel: the body coverage (1..127)
// and, around it, an outline of edge levels (0x81..0xFF). The font paths can be changed with
// KVOD_FONT_CJK, KVOD_FONT_HANGUL, KVOD_FONT_LATIN and KVOD_FONT_THAI (the Thai and Vietnamese
// files take their glyphs from the Thai and the Latin font).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iconv.h>
#include <stdexcept>
#include <string>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "handwrite/HSRecog.h"
#include "handwrite/handwrite_data.h"
#include "tv_ui/osd_font_layout.h"

using namespace osd_font;

namespace {
struct FontSource {
    std::string path;
    int index;
};

std::string env_or(const char* name, const char* fallback) {
    const char* v = getenv(name);
    return v && *v ? v : fallback;
}

FontSource cjk_font() { return {env_or("KVOD_FONT_CJK", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"), 1}; }
FontSource hangul_font() { return {env_or("KVOD_FONT_HANGUL", "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"), 0}; }
FontSource thai_font() { return {env_or("KVOD_FONT_THAI", "/usr/share/fonts/truetype/tlwg/Garuda.ttf"), 0}; }
FontSource latin_font() { return {env_or("KVOD_FONT_LATIN", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 0}; }

// One code of a legacy encoding to its Unicode code point; 0 when it has none.
class CodeMap {
public:
    explicit CodeMap(const char* encoding) : cd_(iconv_open("UTF-32LE", encoding)) {
        if (cd_ == (iconv_t)-1) throw std::runtime_error(std::string("iconv has no ") + encoding);
    }
    ~CodeMap() { iconv_close(cd_); }
    CodeMap(const CodeMap&) = delete;
    CodeMap& operator=(const CodeMap&) = delete;
    uint32_t operator()(uint32_t code, int bytes) const {
        char in[2] = {(char)(bytes == 2 ? code >> 8 : code), (char)(code & 0xFF)};
        char* src = bytes == 2 ? in : in + 1;
        size_t in_left = (size_t)bytes;
        uint32_t cp = 0;
        char* dst = reinterpret_cast<char*>(&cp);
        size_t out_left = sizeof cp;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &src, &in_left, &dst, &out_left) == (size_t)-1 || in_left != 0 || out_left != 0) return 0;
        return cp;
    }

private:
    iconv_t cd_;
};

// One Unicode code point to its double-byte code in a legacy encoding; 0 when it has none.
class CodeEncoder {
public:
    explicit CodeEncoder(const char* encoding) : cd_(iconv_open(encoding, "UTF-32LE")) {
        if (cd_ == (iconv_t)-1) throw std::runtime_error(std::string("iconv has no ") + encoding);
    }
    ~CodeEncoder() { iconv_close(cd_); }
    CodeEncoder(const CodeEncoder&) = delete;
    CodeEncoder& operator=(const CodeEncoder&) = delete;
    uint32_t operator()(uint32_t cp) const {
        char* src = reinterpret_cast<char*>(&cp);
        size_t in_left = sizeof cp;
        char out[8];
        char* dst = out;
        size_t out_left = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &src, &in_left, &dst, &out_left) == (size_t)-1 || in_left != 0 || sizeof out - out_left != 2 ||
            (uint8_t)out[0] < 0x80)
            return 0;
        return (uint32_t)(uint8_t)out[0] << 8 | (uint8_t)out[1];
    }

private:
    iconv_t cd_;
};

std::string utf8_of(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += (char)cp;
    } else if (cp < 0x800) {
        s += (char)(0xC0 | cp >> 6);
        s += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += (char)(0xE0 | cp >> 12);
        s += (char)(0x80 | (cp >> 6 & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    } else {
        s += (char)(0xF0 | cp >> 18);
        s += (char)(0x80 | (cp >> 12 & 0x3F));
        s += (char)(0x80 | (cp >> 6 & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    }
    return s;
}

std::vector<uint32_t> code_points_of_text(const std::string& text);

// The traditional form of every GBK character that opencc changes, by code point. Filled before
// the worker threads start, then only read.
std::unordered_map<uint32_t, uint32_t> g_traditional;

uint32_t traditional_of(uint32_t cp) {
    const auto t = g_traditional.find(cp);
    return t == g_traditional.end() ? cp : t->second;
}

// Runs opencc's s2tw over the GBK characters, one a line, so that no phrase changes a character.
void load_traditional_forms() {
    std::vector<uint32_t> chars;
    CodeMap gbk("GBK");
    for (uint32_t k = 0x8140; k <= 0xFEFE; k++)
        if (uint32_t cp = gbk(k, 2); cp >= 0x3400) chars.push_back(cp);
    char in_path[] = "/tmp/make-fonts-s2t-XXXXXX";
    const int fd = mkstemp(in_path);
    if (fd < 0) throw std::runtime_error("cannot make a scratch file for opencc");
    std::string lines;
    for (uint32_t cp : chars) lines += utf8_of(cp) + "\n";
    const bool written = write(fd, lines.data(), lines.size()) == (ssize_t)lines.size();
    close(fd);
    std::string out;
    if (written) {
        const std::string cmd = std::string("opencc -c s2tw -i ") + in_path;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[65536];
            for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            if (pclose(p) != 0) out.clear();
        }
    }
    unlink(in_path);
    size_t at = 0;
    for (uint32_t cp : chars) {
        const size_t end = out.find('\n', at);
        if (end == std::string::npos) throw std::runtime_error("opencc failed (is Debian's opencc installed?)");
        const std::vector<uint32_t> form = code_points_of_text(out.substr(at, end - at));
        if (form.size() == 1 && form[0] != cp) g_traditional[cp] = form[0];
        at = end + 1;
    }
}

// The code points the double-byte files are drawn for, when g_filtered; else all that the
// fonts have. Written before the worker threads start, then only read.
bool g_filtered = false;
std::unordered_set<uint32_t> g_only;

bool wanted(uint32_t cp) { return !g_filtered || g_only.count(cp) != 0; }

bool is_han(uint32_t cp) {
    return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF);
}

// The code points of a UTF-8 text.
std::vector<uint32_t> code_points_of_text(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = (uint8_t)text[i];
        const int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < text.size(); k++) cp = cp << 6 | ((uint8_t)text[i + k] & 0x3F);
        out.push_back(cp);
        i += (size_t)n;
    }
    return out;
}

// The code points of a UTF-8 text file.
std::unordered_set<uint32_t> code_points_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    const std::vector<uint32_t> cps = code_points_of_text(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return std::unordered_set<uint32_t>(cps.begin(), cps.end());
}

// The recogniser's candidates: the code table, the first block of the dictionary image, holds
// each class's GBK code lead byte first.
void add_handwriting_characters() {
    const uint8_t* image = g_hand_lib_buffer;
    const uint32_t table = image[0] | image[1] << 8 | image[2] << 16 | (uint32_t)image[3] << 24;
    const uint8_t* codes = image + HS_IMAGE_HEAD;
    CodeMap gbk("GBK");
    for (uint32_t at = 0; at + 1 < table; at += 2)
        if (uint32_t cp = gbk((uint32_t)codes[at] << 8 | codes[at + 1], 2)) g_only.insert(cp);
}

// Renders glyphs of one font into cells of the OSD font format.
class Rasterizer {
public:
    // em_w x em_h is the pixel size of the em; edge the outline's radius in pixels.
    Rasterizer(const std::vector<FontSource>& sources, int em_w, int em_h, int edge) : edge_(edge) {
        if (FT_Init_FreeType(&lib_)) throw std::runtime_error("FreeType does not start");
        for (const FontSource& s : sources) {
            FT_Face face;
            if (FT_New_Face(lib_, s.path.c_str(), s.index, &face)) throw std::runtime_error("cannot open " + s.path);
            FT_Set_Pixel_Sizes(face, (FT_UInt)em_w, (FT_UInt)em_h);
            faces_.push_back(face);
        }
        ascender_ = (int)std::lround(faces_[0]->size->metrics.ascender / 64.0);
        descender_ = (int)std::lround(-faces_[0]->size->metrics.descender / 64.0);
    }
    // Puts the baseline of an h-pixel cell where the ink of the reference glyph is centred.
    void centre_on(uint32_t reference, int h) {
        if (FT_Load_Char(faces_[0], reference, FT_LOAD_RENDER)) return;
        const FT_GlyphSlot g = faces_[0]->glyph;
        baseline_ = (h - (int)g->bitmap.rows) / 2 + g->bitmap_top;
    }
    ~Rasterizer() {
        for (FT_Face f : faces_) FT_Done_Face(f);
        FT_Done_FreeType(lib_);
    }
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // Draws code point cp into a w x h cell. centred: the advance is centred in the cell, else
    // the glyph starts after the edge and *width gets its advance with the edges. False when
    // no face has the glyph or it has no ink.
    bool render(uint32_t cp, int w, int h, bool centred, std::vector<uint8_t>& cell, int* width = nullptr) {
        cell.assign((size_t)w * h, 0);
        const FT_GlyphSlot g = load(cp);
        if (g == nullptr) return false;
        const FT_Bitmap& bm = g->bitmap;
        if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
        int advance = (int)std::lround(g->advance.x / 64.0);
        int x0 = centred ? (w - advance) / 2 + g->bitmap_left : edge_ + std::max(0, g->bitmap_left);
        x0 = std::clamp(x0, std::min(edge_, w - (int)bm.width), std::max(edge_, w - edge_ - (int)bm.width));
        int baseline = baseline_ ? baseline_ : edge_ + (h - 2 * edge_ - ascender_ - descender_) / 2 + ascender_;
        int y0 = std::clamp(baseline - g->bitmap_top, 0, std::max(0, h - (int)bm.rows));
        std::vector<uint8_t> cov((size_t)w * h, 0);
        for (int r = 0; r < (int)bm.rows; r++)
            for (int c = 0; c < (int)bm.width; c++) {
                int x = x0 + c, y = y0 + r;
                if (x >= 0 && x < w && y >= 0 && y < h) cov[(size_t)y * w + x] = bm.buffer[r * bm.pitch + c];
            }
        outline(cov, w, h, cell);
        if (width) *width = std::min(w, std::max(x0 + (int)bm.width, advance) + edge_);
        return true;
    }

    // The glyph's ink with its outline, unplaced: the ink's top-left pixel at (edge, edge) of a
    // w x h cell. The metrics are the pixels of the ink box with the outline: left of the pen,
    // top above the baseline, and the pen's advance. False when no face has the glyph.
    struct Ink {
        int left, top, advance, width, height;
    };
    bool render_ink(uint32_t cp, int w, int h, std::vector<uint8_t>& cell, Ink* ink) {
        cell.assign((size_t)w * h, 0);
        const FT_GlyphSlot g = load(cp);
        if (g == nullptr) return false;
        const FT_Bitmap& bm = g->bitmap;
        ink->advance = (int)std::lround(g->advance.x / 64.0);
        ink->left = g->bitmap_left - edge_;
        ink->top = g->bitmap_top + edge_;
        ink->width = std::min(w, (int)bm.width + 2 * edge_);
        ink->height = std::min(h, (int)bm.rows + 2 * edge_);
        if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return true;  // a blank
        std::vector<uint8_t> cov((size_t)w * h, 0);
        for (int r = 0; r < (int)bm.rows && r + edge_ < h; r++)
            for (int c = 0; c < (int)bm.width && c + edge_ < w; c++)
                cov[(size_t)(r + edge_) * w + c + edge_] = bm.buffer[r * bm.pitch + c];
        outline(cov, w, h, cell);
        return true;
    }

private:
    // The rendered glyph of cp from the first face that has it; null when none has.
    FT_GlyphSlot load(uint32_t cp) {
        for (FT_Face f : faces_)
            if (FT_Get_Char_Index(f, cp)) return FT_Load_Char(f, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) ? nullptr : f->glyph;
        return nullptr;
    }

    // Body levels from the coverage, edge levels from the coverage spread by the edge radius.
    void outline(const std::vector<uint8_t>& cov, int w, int h, std::vector<uint8_t>& cell) const {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int v = cov[(size_t)y * w + x];
                if (v >= 8) {
                    cell[(size_t)y * w + x] = (uint8_t)std::max(1, v * 127 / 255);
                    continue;
                }
                int spread = 0;
                for (int dy = -edge_; dy <= edge_; dy++)
                    for (int dx = -edge_; dx <= edge_; dx++) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || dx * dx + dy * dy > edge_ * edge_ + edge_) continue;
                        spread = std::max(spread, (int)cov[(size_t)ny * w + nx]);
                    }
                if (spread >= 24) cell[(size_t)y * w + x] = (uint8_t)(EDGE_BIT | std::max(1, spread * 127 / 255));
            }
    }

    FT_Library lib_;
    std::vector<FT_Face> faces_;
    int edge_, ascender_ = 0, descender_ = 0, baseline_ = 0;
};

int edge_for(uint32_t size) { return size >= 48 ? 2 : 1; }
// Em of the full-width fonts: the ideographs nearly fill the cell inside the outline.
int full_width_em(uint32_t size) { return (int)size - 2 * edge_for(size) - (int)size / 16; }
// Reference glyphs whose ink is centred in the cell: 中 and 한.
constexpr uint32_t CJK_REFERENCE = 0x4E2D, HANGUL_REFERENCE = 0xD55C;

// Pixel size of the em that fits the face's ascender and descender into the cell.
int em_for(const FontSource& src, uint32_t size) {
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, src.path.c_str(), src.index, &face))
        throw std::runtime_error("cannot open " + src.path);
    double height = (face->ascender - face->descender) / (double)face->units_per_EM;
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return (int)std::floor((size - 2 * edge_for(size)) / height);
}

// An output file of a fixed size whose cells are written in place; the holes stay zero.
class CellFile {
public:
    CellFile(const std::string& path, uint64_t size) : path_(path), tmp_(path + ".part") {
        fd_ = open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd_ < 0 || ftruncate(fd_, (off_t)size) != 0) throw std::runtime_error("cannot write " + tmp_);
    }
    ~CellFile() {
        if (fd_ >= 0) close(fd_);
    }
    CellFile(const CellFile&) = delete;
    CellFile& operator=(const CellFile&) = delete;
    void put(uint64_t offset, const std::vector<uint8_t>& cell) {
        if (pwrite(fd_, cell.data(), cell.size(), (off_t)offset) != (ssize_t)cell.size())
            throw std::runtime_error("cannot write " + tmp_);
    }
    void finish() {
        if (close(fd_) != 0 || rename(tmp_.c_str(), path_.c_str()) != 0) throw std::runtime_error("cannot finish " + path_);
        fd_ = -1;
    }

private:
    std::string path_, tmp_;
    int fd_;
};

// The half cells of printable ASCII, at offset(c) of the file: one set of Latin glyphs for every
// file that has them, the CJK font's, which are drawn half the width of a full cell. (A Korean
// font's own Latin letters are wider: M and W would lose their sides in a half cell.)
void put_ascii(CellFile& out, uint32_t size, const std::function<uint64_t(uint8_t)>& offset) {
    Rasterizer r({cjk_font()}, full_width_em(size), full_width_em(size), edge_for(size));
    r.centre_on(CJK_REFERENCE, (int)size);
    std::vector<uint8_t> cell;
    for (uint32_t c = 0x21; c <= 0x7E; c++)
        if (r.render(c, (int)size / 2, (int)size, true, cell)) out.put(offset((uint8_t)c), cell);
}

// A GBK or Korean file: the layout's half cells for ASCII, its full cells for every code of the
// encoding from its first double-byte code upward.
void make_fixed(const std::string& path, uint32_t size, FixedLayout layout, const char* encoding,
                const std::vector<FontSource>& sources, uint32_t reference, bool with_han = true) {
    CellFile out(path, file_size(layout, size));
    put_ascii(out, size, [size](uint8_t c) { return half_offset(size, c); });
    Rasterizer r(sources, full_width_em(size), full_width_em(size), edge_for(size));
    r.centre_on(reference, (int)size);
    std::vector<uint8_t> cell;
    CodeMap map(encoding);
    for (uint32_t k = layout.first_code; k <= 0xFFFF; k++)
        if (uint32_t cp = map(k, 2); cp && wanted(cp) && (with_han || !g_filtered || !is_han(cp)) &&
                                     r.render(cp, (int)size, (int)size, true, cell))
            out.put(full_offset(layout, size, k), cell);
    out.finish();
}

void make_gbk(const std::string& path, uint32_t size) {
    make_fixed(path, size, GBK_LAYOUT, "GBK", {cjk_font()}, CJK_REFERENCE);
}

void make_korean(const std::string& path, uint32_t size) {
    make_fixed(path, size, KOREAN_LAYOUT, "UHC", {hangul_font(), cjk_font()}, HANGUL_REFERENCE, false);
}

void make_big5(const std::string& path, uint32_t size) {
    CellFile out(path, big5_file_size(size));
    put_ascii(out, size, [size](uint8_t c) { return (uint64_t)c * half_cell(size); });
    Rasterizer r({cjk_font()}, full_width_em(size), full_width_em(size), edge_for(size));
    r.centre_on(CJK_REFERENCE, (int)size);
    std::vector<uint8_t> cell;
    CodeMap big5("BIG5");
    for (uint32_t lead = 0xA1; lead <= 0xF9; lead++)
        for (uint32_t trail = 0x40; trail <= 0xFE; trail++) {
            if (big5_trail_index((uint8_t)trail) < 0) continue;
            uint32_t offset = big5_offset(size, big5_serial((uint8_t)lead, (uint8_t)trail), false);
            uint32_t cp = big5(lead << 8 | trail, 2);
            if (offset != BIG5_NO_CELL && cp && wanted(cp) && r.render(cp, (int)size, (int)size, true, cell))
                out.put(offset, cell);
        }
    out.finish();
}

// Printable ASCII only; every other byte value is an empty cell of width 0.
void make_latin(const std::string& path, uint32_t size) {
    CellFile out(path, 256ull * half_cell(size));
    const int cell_w = (int)latin_cell_width(size);
    int em_h = em_for(latin_font(), size);
    Rasterizer r({latin_font()}, (cell_w - 2 * edge_for(size)) * 10 / 11, em_h, edge_for(size));
    std::vector<uint8_t> cell;
    for (uint32_t c = 0x21; c <= 0x7E; c++) {
        int width = 0;
        if (!r.render(c, cell_w, (int)size, false, cell, &width)) continue;
        cell[latin_width_byte(size)] = (uint8_t)width;
        out.put(latin_offset(size, (uint8_t)c), cell);
    }
    out.finish();
}

// A placed file (layout in osd_font_layout.h): each glyph's ink with its placement row.
// code_point(glyph) gives the glyph's character, 0 for none; marks are the combining ones.
void make_placed(const std::string& path, uint32_t glyphs, const std::vector<FontSource>& sources,
                 const std::function<uint32_t(uint32_t)>& code_point, const std::function<bool(uint32_t)>& mark) {
    CellFile out(path, (uint64_t)glyphs * full_cell(PLACED_SIZE));
    const int size = (int)PLACED_SIZE, rows = (int)PLACED_ROWS;
    Rasterizer r(sources, 28, 28, edge_for(PLACED_SIZE));  // Thai marks above and below fit the line
    std::vector<uint8_t> ink_cell, cell;
    for (uint32_t glyph = 0x20; glyph < glyphs; glyph++) {
        const uint32_t cp = code_point(glyph);
        Rasterizer::Ink ink{};
        if (cp == 0 || !r.render_ink(cp, size, rows, ink_cell, &ink)) continue;
        cell.assign((size_t)size * size, 0);
        const bool is_mark = mark(cp);
        const int back = is_mark ? -ink.left : -std::min(0, ink.left);
        // A spacing glyph keeps its left bearing inside the cell: the ink starts at its column.
        const int column = is_mark ? 0 : std::max(0, ink.left);
        cell[PLACED_WIDTH] = (uint8_t)std::clamp(is_mark ? 0 : ink.advance, 0, size);
        cell[PLACED_HEIGHT] = (uint8_t)ink.height;
        cell[PLACED_KIND] = is_mark ? PLACED_MARK : PLACED_SPACING;
        cell[PLACED_BACK] = (uint8_t)std::clamp(back, 0, 255);
        cell[PLACED_SHIFT] = (uint8_t)(int8_t)std::clamp((int)PLACED_BASELINE - ink.top, -128, 127);
        for (int y = 0; y < ink.height; y++)
            for (int x = 0; x < ink.width && x + column < size; x++)
                cell[(size_t)(y + 1) * size + x + column] = ink_cell[(size_t)y * size + x];
        out.put(placed_offset(glyph), cell);
    }
    out.finish();
}

// Thai: the TIS-620 codes 0xA1..0xFB are U+0E01..U+0E5B; marks sit above or below their base.
void make_thai(const std::string& path) {
    auto cp = [](uint32_t g) -> uint32_t {
        if (g < 0x7F) return g;
        return g >= 0xA1 && g <= 0xFB ? 0x0E00 + (g - 0xA0) : 0;
    };
    auto mark = [](uint32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E); };
    make_placed(path, THAI_GLYPHS, {thai_font()}, cp, mark);
}

// Vietnamese: Latin-1, the twelve letters with breve, stroke, tilde and horn, then U+1EA0..1EF9.
void make_vietnamese(const std::string& path) {
    static constexpr uint32_t PAIRS[] = {0x0102, 0x0110, 0x0128, 0x0168, 0x01A0, 0x01AF};
    auto cp = [](uint32_t g) -> uint32_t {
        if (g < 0x7F || (g >= 0xA0 && g <= 0xFF)) return g;
        if (g >= 256 && g < 268) return PAIRS[(g - 256) / 2] + (g - 256) % 2;
        return g >= 268 && g < VIETNAMESE_GLYPHS ? 0x1EA0 + (g - 268) : 0;
    };
    make_placed(path, VIETNAMESE_GLYPHS, {latin_font()}, cp, [](uint32_t) { return false; });
}

// GBK to BIG5: the code of each character's traditional form, else of the character itself.
void make_traditional_index(const std::string& path) {
    CodeMap gbk("GBK");
    CodeEncoder big5("BIG5");
    std::vector<uint8_t> table(65536, 0);
    for (uint32_t k = 0x8140; k <= 0xFFFF; k++) {
        const uint32_t cp = gbk(k, 2);
        if (cp == 0) continue;
        uint32_t b = big5(traditional_of(cp));
        if (b == 0) b = big5(cp);
        table[(k - 0x8000) * 2] = (uint8_t)(b >> 8);
        table[(k - 0x8000) * 2 + 1] = (uint8_t)b;
    }
    CellFile out(path, table.size());
    out.put(0, table);
    out.finish();
}

// 32768 big-endian entries for the source codes 0x8000..0xFFFF.
void make_index(const std::string& path, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    std::vector<uint8_t> table(65536, 0);
    for (uint32_t k = 0x8000; k <= 0xFFFF; k++) {
        char in[2] = {(char)(k >> 8), (char)(k & 0xFF)}, res[8];
        char *src = in, *dst = res;
        size_t in_left = 2, out_left = sizeof res;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &in_left, &dst, &out_left) == (size_t)-1 || in_left || sizeof res - out_left != 2) continue;
        if ((uint8_t)res[0] < 0x80) continue;
        table[(k - 0x8000) * 2] = (uint8_t)res[0];
        table[(k - 0x8000) * 2 + 1] = (uint8_t)res[1];
    }
    iconv_close(cd);
    CellFile out(path, table.size());
    out.put(0, table);
    out.finish();
}

struct Job {
    const char* name;
    std::function<void(const std::string&)> make;
};

const std::vector<Job>& jobs() {
    static const std::vector<Job> all = {
        {"fnt64cht.txt", [](const std::string& p) { make_big5(p, 64); }},
        {"fnt48chs.txt", [](const std::string& p) { make_gbk(p, 48); }},
        {"fnt48cht.txt", [](const std::string& p) { make_big5(p, 48); }},
        {"fnt32chs.txt", [](const std::string& p) { make_gbk(p, 32); }},
        {"fnt32cht.txt", [](const std::string& p) { make_big5(p, 32); }},
        {"fnt32kor.txt", [](const std::string& p) { make_korean(p, 32); }},
        {"fnt24chs.txt", [](const std::string& p) { make_gbk(p, 24); }},
        {"fnt24cht.txt", [](const std::string& p) { make_big5(p, 24); }},
        {"fnt32latin.txt", [](const std::string& p) { make_latin(p, 32); }},
        {"fnt48latin.txt", [](const std::string& p) { make_latin(p, 48); }},
        {"fnt48tha.txt", [](const std::string& p) { make_thai(p); }},
        {"fnt48vie.txt", [](const std::string& p) { make_vietnamese(p); }},
        {"gbkbig5.ind", [](const std::string& p) { make_traditional_index(p); }},
        {"big5gbk.ind", [](const std::string& p) { make_index(p, "BIG5", "GBK"); }},
    };
    return all;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && strcmp(argv[1], "--chars") == 0) {
        try {
            g_only = code_points_of(argv[2]);
            g_filtered = true;
            argv += 2;
            argc -= 2;
            if (argc > 1 && strcmp(argv[1], "--handwriting") == 0) {
                add_handwriting_characters();
                argv++;
                argc--;
            }
        } catch (const std::exception& e) {
            fprintf(stderr, "make-fonts: %s\n", e.what());
            return 2;
        }
    }
    if (argc < 2 || argv[1][0] == '-') {
        fprintf(stderr, "usage: make-fonts [--chars TEXT [--handwriting]] OUTDIR [FILE...]\nfiles:");
        for (const Job& j : jobs()) fprintf(stderr, " %s", j.name);
        fprintf(stderr, "\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<const Job*> todo;
    for (const Job& j : jobs()) {
        bool wanted = argc == 2;
        for (int i = 2; i < argc; i++) wanted |= strcmp(argv[i], j.name) == 0;
        if (wanted) todo.push_back(&j);
    }
    if (todo.size() != (argc == 2 ? jobs().size() : (size_t)argc - 2)) {
        fprintf(stderr, "make-fonts: unknown file name\n");
        return 2;
    }
    // The traditional forms, for the index and for the traditional fonts of a character list.
    const bool converts = std::any_of(todo.begin(), todo.end(), [](const Job* j) {
        return strcmp(j->name, "gbkbig5.ind") == 0 || (g_filtered && strstr(j->name, "cht") != nullptr);
    });
    if (converts) {
        try {
            load_traditional_forms();
        } catch (const std::exception& e) {
            fprintf(stderr, "make-fonts: %s\n", e.what());
            return 1;
        }
        if (g_filtered) {
            const std::vector<uint32_t> listed(g_only.begin(), g_only.end());
            for (uint32_t cp : listed) g_only.insert(traditional_of(cp));
        }
    }
    // One job per thread, the largest first, as many at once as there are processors.
    std::vector<std::thread> running;
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), (unsigned)todo.size()));
    for (unsigned w = 0; w < workers; w++)
        running.emplace_back([&] {
            for (size_t i; (i = next++) < todo.size();) {
                try {
                    todo[i]->make(dir + "/" + todo[i]->name);
                } catch (const std::exception& e) {
                    fprintf(stderr, "make-fonts: %s: %s\n", todo[i]->name, e.what());
                    failed++;
                }
            }
        });
    for (std::thread& t : running) t.join();
    return failed ? 1 : 0;
}
