// The pages of each skin seen in a touch-screen snapshot by their flat colours, which no video
// or TV picture has: the 3-D carousel at rest and the 3-D common bar, the classic page's five
// items.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "tools/skin_layout.h"

// How many of the colours cover at least min_pixels of the rectangle of a 1280 x 720 snapshot.
inline int colours_shown(const std::string& png, const std::vector<uint32_t>& colours, int l, int t, int r, int b,
                         int min_pixels) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return 0;
    std::vector<int> count(colours.size(), 0);
    for (int y = t; y < b; y++)
        for (int x = l; x < r; x++)
            for (size_t c = 0; c < colours.size(); c++) count[c] += px[(size_t)y * 1280 + x] == colours[c];
    return (int)std::count_if(count.begin(), count.end(), [&](int n) { return n >= min_pixels; });
}

// The 3-D main page's carousel at rest: its seven icons' pictures are flat colours
// (tools/skin3d_gl.cpp), whole cards of them (not the thin strips of a page turning in; the outer
// icons, cut by the frame, show about 11 600 pixels). The idle page exchanges an icon's picture
// for its second one, the same colour darkened, every few seconds, blending the two for a moment:
// either picture counts for its icon, and one icon may be in the middle of its exchange. Icons
// are counted, not colours: an icon seen in both its pictures is one.
inline bool carousel_drawn(const std::string& png) {
    static const uint32_t kFlat[7] = {0xFFE03030, 0xFF30E030, 0xFF3030E0, 0xFFE0E030,
                                      0xFFE030E0, 0xFF30E0E0, 0xFFF0A040};
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return false;
    int count[7] = {};
    for (int y = 190; y < 480; y++)
        for (int x = 30; x < 1250; x++)
            for (int i = 0; i < 7; i++) {
                const uint32_t p = px[(size_t)y * 1280 + x];
                count[i] += p == kFlat[i] || p == (kFlat[i] & 0xFF7F7F7F);
            }
    return std::count_if(std::begin(count), std::end(count), [](int n) { return n >= 8000; }) >= 6;
}
// The 3-D skin's common bar, under every page of the skin: the tints of its buttons' faces
// (tools/skin3d_gen.h), whatever the language of their captions.
inline bool bar_drawn(const std::string& png) {
    static const std::vector<uint32_t> kTints = {0xFF2F6FB0, 0xFFB0552F, 0xFF3F9A5A, 0xFF8A4FB0, 0xFFB09A2F, 0xFF2FA0A0};
    return colours_shown(png, kTints, 10, 652, 870, 714, 200) >= 5;
}
// The classic main page: its five items in their colours, each a face of a few hundred pixels at
// least (the smallest, at the back of the carousel, about a thousand), not a few pixels of a
// video that happen to have the colour.
inline bool items_drawn(const std::string& png) {
    std::vector<uint32_t> items;
    for (int k = 0; k < 5; k++) items.push_back(skin::item_colour(k));
    return colours_shown(png, items, 340, 230, 980, 540, 300) == 5;
}
