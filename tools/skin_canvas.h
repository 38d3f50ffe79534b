// A picture in memory for the skin generator: shapes, gradients and captions rendered with
// FreeType, written in the touch screen's raw formats.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace skin {

// One 32-bit ARGB colour, 0xAARRGGBB.
using Argb = uint32_t;

// The captions' typeface (WenQuanYi Zen Hei unless KVOD_FONT_CJK names another).
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    FT_Face face() const { return face_; }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

class Canvas {
public:
    Canvas(int width, int height, Argb fill = 0);
    int width() const { return w_; }
    int height() const { return h_; }
    Argb& at(int x, int y) { return px_[(size_t)y * w_ + x]; }
    // Blends colour over the pixel (no change off the picture).
    void blend(int x, int y, Argb colour, int coverage = 255);
    void fill(int x, int y, int w, int h, Argb colour);  // blended by the colour's alpha
    void vertical_gradient(Argb top, Argb bottom);
    void frame(int x, int y, int w, int h, int thickness, Argb colour);
    void disc(int cx, int cy, int radius, Argb colour);
    void rounded(int x, int y, int w, int h, int radius, Argb colour);
    // UTF-8 text of the given pixel height centred in the rectangle, shrunk to fit its width.
    void caption(const Font& font, const std::string& text, int x, int y, int w, int h, int size, Argb colour);
    // Width x height words 0xAARRGGBB, little-endian, rows from the top.
    void append_raw(std::string* out) const;
    void write_raw(const std::string& path) const;

private:
    int w_, h_;
    std::vector<Argb> px_;
};

// Writes bytes to a file, making its directories; throws on failure. Blocks of zero bytes
// (the clear areas of a picture) stay holes of the file. A file in the folders of a language
// that is not wanted (below) is not written.
void write_file(const std::string& path, const std::string& bytes);
// Makes path another name of the file at existing (a hard link), making its directories.
void link_file(const std::string& existing, const std::string& path);

// The languages the generators draw their variants in: 0 simplified Chinese (the pictures
// outside the language folders), 1 traditional Chinese ("cht"), 2 English, 3 German; all of
// them unless keep_languages names some. Set before drawing.
void keep_languages(const std::vector<int>& languages);
bool language_wanted(int lang);
// The language whose folders a path lies in ("cht", "english" or "img3_english", "german" or
// "img3_german"); 0 for the others.
int path_language(const std::string& path);
// Takes the "--language N" options out of argv (N 0..3); false with a message on a bad one.
bool take_language_options(int* argc, char** argv);

}  // namespace skin
