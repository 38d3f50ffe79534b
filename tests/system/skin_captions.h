// What a guest reads on the generated skins, checked in a snapshot: the white pixels a caption
// has where the skin generator draws it (the same typeface and size), and where a colour stands.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "tools/skin_canvas.h"

// A 1280 x 720 snapshot's pixels; empty when the file is not one.
inline std::vector<uint32_t> snapshot_pixels(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return {};
    return px;
}

// The pixels of a w x h rectangle at (x, y) of a 1280 x 720 snapshot, row by row; empty when the
// file is not one.
inline std::vector<uint32_t> pixels(const std::string& png, int x, int y, int w, int h) {
    const std::vector<uint32_t> px = snapshot_pixels(png);
    std::vector<uint32_t> out;
    if (px.empty()) return out;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) out.push_back(px[(size_t)j * 1280 + i]);
    return out;
}

// How many pixels of that rectangle are within 12 of colour in each of red, green and blue.
inline int near_colour(const std::string& png, int x, int y, int w, int h, uint32_t colour) {
    int n = 0;
    for (uint32_t p : pixels(png, x, y, w, h)) {
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8)
            near = near && std::abs((int)(p >> shift & 0xFF) - (int)(colour >> shift & 0xFF)) < 12;
        n += near;
    }
    return n;
}

// The classic skin's ordered page: its played-songs button and its face; its first row, the
// rows' step, and the row's delete button's place, left of it, and the button's face.
namespace classic_ordered {
constexpr int kPlayedX = 532, kPlayedY = 78, kPlayedW = 85, kPlayedH = 32;
constexpr uint32_t kPlayedFace = 0xFF6A7D32;
constexpr int kRowX = 120, kRowY = 125, kRowStep = 47, kDeleteX = 50, kDeleteY = 117, kDeleteSide = 40;
constexpr uint32_t kDeleteFace = 0xFF607D32;
}  // namespace classic_ordered

// Whether the snapshot shows the white caption text, drawn as the generator draws it (centred in
// the w x h box at (x, y) of the screen, at most size pixels high, shrunk to fit): every pixel
// the text covers fully is white. False when the text covers no pixel at all.
inline bool caption_shown(const std::string& png, int x, int y, int w, int h, int size, const std::string& text) {
    static const skin::Font font;
    skin::Canvas expected(w, h);
    expected.caption(font, text, 0, 0, w, h, size, 0xFFFFFFFF);
    const std::vector<uint32_t> px = snapshot_pixels(png);
    if (px.empty()) return false;
    int covered = 0;
    for (int cy = 0; cy < h; cy++)
        for (int cx = 0; cx < w; cx++) {
            if (expected.at(cx, cy) != 0xFFFFFFFF) continue;
            covered++;
            if (px[(size_t)(y + cy) * 1280 + x + cx] != 0xFFFFFFFF) return false;
        }
    return covered > 0;
}

// Whether every pixel of the rectangle has one colour (no caption, no mark in it).
inline bool plain(const std::string& png, int x, int y, int w, int h) {
    const std::vector<uint32_t> px = snapshot_pixels(png);
    if (px.empty()) return false;
    const uint32_t first = px[(size_t)y * 1280 + x];
    for (int cy = y; cy < y + h; cy++)
        for (int cx = x; cx < x + w; cx++)
            if (px[(size_t)cy * 1280 + cx] != first) return false;
    return true;
}
