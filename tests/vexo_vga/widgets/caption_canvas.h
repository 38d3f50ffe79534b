// Pictures for the fixtures a person looks at: framed faces with captions rendered in the
// machine's own 32-pixel font, so a panel or page shows what each key or button is. The touch
// fonts must be in place (Widgets::use_generated_fonts) before captions are drawn.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "widget_fixture.h"

// The look of a widget's grey or highlight image, by its screen area.
using Look = std::function<ws::Painter(ws::Box)>;
inline Look same_look(uint32_t argb) {
    return [argb](ws::Box) { return ws::solid(argb); };
}
// A translucent glow with a bright frame.
inline Look glow_look() {
    return [](ws::Box b) { return ws::framed(b.w, b.h, 0x6060A0FFu, 0xFFFFD040u, 3); };
}

class CaptionCanvas {
public:
    static constexpr uint32_t FACE = 0xFF34405Au, FRAME = 0xFF8090B0u;

    // A canvas covering the screen area, filled by fill(x, y) in screen coordinates.
    CaptionCanvas(ws::Box area, const std::function<uint32_t(int, int)>& fill) : area_(area), px_((size_t)area.w * area.h) {
        for (int y = 0; y < area.h; ++y)
            for (int x = 0; x < area.w; ++x) px_[(size_t)y * area.w + x] = fill(area.x + x, area.y + y);
    }
    void face(ws::Box b, const std::string& text = "") {
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                at(x, y) = (x - b.x < 2 || y - b.y < 2 || b.x + b.w - x <= 2 || b.y + b.h - y <= 2) ? FRAME : FACE;
        if (!text.empty()) caption(b, text);
    }
    // The caption centred on b: the font's opaque pixels over the canvas.
    void caption(ws::Box b, std::string text) {
        NEXUS_SurfaceHandle s = create_text_surface_32(text.data(), WHITE, BLACK);
        if (s == nullptr) return;
        NEXUS_SurfaceMemory mem;
        NEXUS_Surface_GetMemory(s, &mem);
        const int w = 16 * (int)text.size(), h = 32, x0 = b.x + (b.w - w) / 2, y0 = b.y + (b.h - h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = static_cast<const uint32_t*>(mem.buffer)[(size_t)y * (mem.pitch / 4) + x];
                if (p >> 24 >= 0x80 && inside(b, x0 + x, y0 + y)) at(x0 + x, y0 + y) = p | 0xFF000000u;
            }
        NEXUS_Surface_Destroy(s);
    }
    // The canvas as a picture record's painter (coordinates within the area).
    ws::Painter painter() const {
        return [this](int x, int y) { return px_[(size_t)y * area_.w + x]; };
    }
    // A grey widget: the canvas under it, dimmed.
    Look dimmed() const {
        return [this](ws::Box b) -> ws::Painter {
            return [this, b](int x, int y) { return 0xFF000000u | (get(b.x + x, b.y + y) >> 2 & 0x3F3F3Fu); };
        };
    }

private:
    ws::Box area_;
    std::vector<uint32_t> px_;

    static bool inside(ws::Box b, int x, int y) { return x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h; }
    uint32_t& at(int x, int y) { return px_[(size_t)(y - area_.y) * area_.w + (x - area_.x)]; }
    uint32_t get(int x, int y) const { return px_[(size_t)(y - area_.y) * area_.w + (x - area_.x)]; }
};
