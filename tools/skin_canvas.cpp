// Drawing for the skin generator.
#include "tools/skin_canvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace skin {

// Provides the font, the pixel canvas, the output files and the language choice for the generator.
// Shapes and text reach the pixels through blend, which clips and mixes, so drawing order matters
// and drawing past the edge does nothing; a gradient overwrites instead. Finished pixels go
// through append_raw into a byte string, which write_file stores. write_file and link_file first
// ask path_language and language_wanted whether the path's language is kept, so
// take_language_options or keep_languages must run before the first file.
Font::Font() {
    const char* env = getenv("KVOD_FONT_CJK");
    // An environment variable set to an empty string counts as unset.
    std::string path = env && *env ? env : "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    if (FT_Init_FreeType(&lib_)) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(lib_, path.c_str(), 0, &face_)) throw std::runtime_error("cannot open " + path);
}

// The face goes first, because closing the library also frees the faces opened from it.
Font::~Font() {
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
}

Canvas::Canvas(int width, int height, Argb fill) : w_(width), h_(height), px_((size_t)width * height, fill) {}

// Lays c over the pixel with its alpha scaled by coverage, 0 to 255. With alpha 128 and full
// coverage, 200 over 100 gives (200 * 128 + 100 * 127) / 255 = 150. The pixel is stored only after
// all channels are worked out, as mix still reads the old one.
void Canvas::blend(int x, int y, Argb c, int coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    int a = (int)(c >> 24) * coverage / 255;
    Argb& d = at(x, y);
    auto mix = [&](int shift) {
        int s = (int)(c >> shift & 0xFF), t = (int)(d >> shift & 0xFF);
        return (Argb)((s * a + t * (255 - a)) / 255) << shift;
    };
    int da = (int)(d >> 24);
    Argb out_a = (Argb)(a + da * (255 - a) / 255);
    d = out_a << 24 | mix(16) | mix(8) | mix(0);
}

// Clips the loops first, so large or negative rectangles cost nothing. A translucent colour mixes
// with what is there and does not replace it.
void Canvas::fill(int x, int y, int w, int h, Argb c) {
    for (int j = std::max(0, y); j < std::min(h_, y + h); j++)
        for (int i = std::max(0, x); i < std::min(w_, x + w); i++) blend(i, j, c);
}

void Canvas::vertical_gradient(Argb top, Argb bottom) {
    for (int y = 0; y < h_; y++) {
        Argb c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int a = (int)(top >> shift & 0xFF), b = (int)(bottom >> shift & 0xFF);
            // The first row gets exactly top and the last exactly bottom. The max avoids a
            // division by zero on a canvas one row high.
            c |= (Argb)(a + (b - a) * y / std::max(1, h_ - 1)) << shift;
        }
        std::fill(px_.begin() + (size_t)y * w_, px_.begin() + (size_t)(y + 1) * w_, c);
    }
}

// The thickness t grows inwards from the rectangle. Each pixel is visited once, so a translucent
// colour is not doubled at the corners.
void Canvas::frame(int x, int y, int w, int h, int t, Argb c) {
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (i < x + t || i >= x + w - t || j < y + t || j >= y + h - t) blend(i, j, c);
}

void Canvas::disc(int cx, int cy, int r, Argb c) {
    for (int j = cy - r; j <= cy + r; j++)
        for (int i = cx - r; i <= cx + r; i++)
            if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= r * r) blend(i, j, c);
}

void Canvas::rounded(int x, int y, int w, int h, int r, Argb c) {
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) {
            // dx and dy tell how far the pixel lies inside a corner zone, and are 0 between the
            // corners. With x = 0, w = 100 and r = 16, column 0 gives 16, column 83 gives 0 and
            // column 99 gives 16; the corner pixel has 256 + 256 > 256 and is left out.
            int dx = std::max({x + r - i, i - (x + w - 1 - r), 0});
            int dy = std::max({y + r - j, j - (y + h - 1 - r), 0});
            if (dx * dx + dy * dy <= r * r) blend(i, j, c);
        }
}

namespace {
// Decodes UTF-8 without checking it; a sequence cut off at the end of the string stops there. The
// bytes C3 B6 give 3 << 6 | 0x36 = 0xF6, "ö".
std::vector<uint32_t> code_points(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = (unsigned char)s[i];
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); k++) cp = cp << 6 | ((unsigned char)s[i + k] & 0x3F);
        out.push_back(cp);
        i += (size_t)n;
    }
    return out;
}

// Measures at the face's current size, so FT_Set_Pixel_Sizes must come first. Advances are in 1/64
// pixel, hence the shift. A character that fails to load adds nothing, just as caption skips it
// without moving the pen.
int text_width(FT_Face face, const std::vector<uint32_t>& text) {
    int width = 0;
    for (uint32_t cp : text)
        if (!FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) width += (int)(face->glyph->advance.x >> 6);
    return width;
}
}  // namespace

// Centres one line of text in the box, shrinking it until it fits with 4 pixels to spare. It stops
// at size 6, so very long text can still run out of the box; only the canvas edge clips it. The
// size stays set on the shared face, so each call sets its own.
void Canvas::caption(const Font& font, const std::string& s, int x, int y, int w, int h, int size, Argb c) {
    FT_Face face = font.face();
    std::vector<uint32_t> text = code_points(s);
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size);
    while (size > 6 && text_width(face, text) > w - 4) FT_Set_Pixel_Sizes(face, 0, (FT_UInt)--size);
    int pen_x = x + (w - text_width(face, text)) / 2;
    int ascender = (int)(face->size->metrics.ascender >> 6), descender = (int)(face->size->metrics.descender >> 6);
    // FreeType's descender is negative, so the difference is the full line height. With h = 40,
    // ascender 20 and descender -5, the baseline is (40 - 25) / 2 + 20 = 27 below y.
    int baseline = y + (h - (ascender - descender)) / 2 + ascender;
    for (uint32_t cp : text) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        for (unsigned row = 0; row < bm.rows; row++)
            for (unsigned col = 0; col < bm.width; col++) {
                int cover = bm.buffer[row * (unsigned)bm.pitch + col];
                if (cover) blend(pen_x + face->glyph->bitmap_left + (int)col, baseline - face->glyph->bitmap_top + (int)row, c, cover);
            }
        pen_x += (int)(face->glyph->advance.x >> 6);
    }
}

// Adds to what is already in out. Bytes go blue, green, red, alpha on any host: 0xF0202838 becomes
// 38 28 20 F0.
void Canvas::append_raw(std::string* out) const {
    size_t at0 = out->size();
    out->resize(at0 + px_.size() * 4);
    char* p = out->data() + at0;
    for (Argb v : px_) {
        *p++ = (char)(v & 0xFF);
        *p++ = (char)(v >> 8 & 0xFF);
        *p++ = (char)(v >> 16 & 0xFF);
        *p++ = (char)(v >> 24);
    }
}

void Canvas::write_raw(const std::string& path) const {
    std::string bytes;
    append_raw(&bytes);
    write_file(path, bytes);
}

// Blocks of clear pixels (all zero bytes) are left as holes: a picture's transparent areas take
// no disk space and read back as zeros.
void write_file(const std::string& path, const std::string& bytes) {
    // A file in a language that is not kept is passed over without an error.
    if (!language_wanted(path_language(path))) return;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A new file: one made before may be linked with files that keep their bytes.
    std::filesystem::remove(path);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    constexpr size_t kBlock = 4096;
    static const std::string kZeros(kBlock, '\0');
    for (size_t at = 0; at < bytes.size() && f; at += kBlock) {
        const size_t n = std::min(kBlock, bytes.size() - at);
        // Only whole blocks are skipped; a shorter last one is written even if it is all zeros.
        if (n == kBlock && bytes.compare(at, kBlock, kZeros) == 0) f.seekp((std::streamoff)kBlock, std::ios::cur);
        else f.write(bytes.data() + at, (std::streamsize)n);
    }
    // Closing flushes the stream, so the test after it also catches a write that fails late.
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path);
    // Seeking past the end does not lengthen a file: if the second of two blocks is clear, the
    // file is 4096 bytes long until this sets 8192.
    std::filesystem::resize_file(path, bytes.size());  // a hole at the end
}

// Makes path a second name for the same bytes, so existing must already have been written and lie
// on the same file system; a failure throws.
void link_file(const std::string& existing, const std::string& path) {
    if (!language_wanted(path_language(path))) return;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    std::filesystem::create_hard_link(existing, path);
}

namespace {
// Written once by the generator's main before drawing; read by the drawing code.
std::vector<int> g_languages = {0, 1, 2, 3};
}  // namespace

// Replaces the whole list; an empty one would make language_wanted refuse every language.
void keep_languages(const std::vector<int>& languages) { g_languages = languages; }

// Walks the folders from left to right, and the last one that names a language wins; the file name
// is not looked at. For "german/vexo/img3_english/x.pcx" the value goes 3, 0, 2. A path that names
// none counts as 0.
int path_language(const std::string& path) {
    auto ends = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    int lang = 0;  // the folders below the skins' root "vexo" count
    for (const auto& part : std::filesystem::path(path).parent_path()) {
        const std::string p = part.string();
        if (p == "vexo") lang = 0;
        else if (p == "cht") lang = 1;
        else if (p == "english" || ends(p, "_english")) lang = 2;
        else if (p == "german" || ends(p, "_german")) lang = 3;
    }
    return lang;
}

bool language_wanted(int lang) { return std::find(g_languages.begin(), g_languages.end(), lang) != g_languages.end(); }

// Removes each "--language n" pair and closes up the rest in place, so the caller's own parsing
// never sees it: "gen --language 1 out" leaves "gen out" and a count of 2. The option may be
// repeated to keep several languages; without it the list stays as it was. After a bad value it
// returns false and leaves the count unchanged.
bool take_language_options(int* argc, char** argv) {
    std::vector<int> kept;
    int out = 1;
    for (int i = 1; i < *argc; i++) {
        if (std::string(argv[i]) != "--language") {
            argv[out++] = argv[i];
            continue;
        }
        if (i + 1 >= *argc || std::string(argv[i + 1]).size() != 1 || argv[i + 1][0] < '0' || argv[i + 1][0] > '3') {
            fprintf(stderr, "--language takes 0 (simplified Chinese), 1 (traditional), 2 (English) or 3 (German)\n");
            return false;
        }
        kept.push_back(argv[++i][0] - '0');
    }
    *argc = out;
    // Keeps the argument list ended by a null pointer, as main receives it; out never exceeds the
    // old count, so the slot exists.
    argv[out] = nullptr;
    if (!kept.empty()) keep_languages(kept);
    return true;
}

}  // namespace skin
