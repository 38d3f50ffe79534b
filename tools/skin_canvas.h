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

// Writes bytes to a file, making its directories; throws on failure.
void write_file(const std::string& path, const std::string& bytes);

}  // namespace skin
