// Writer of widget resource streams, the resource files of the touch screen's setup screens:
// records of little-endian 32-bit values with no header. A rectangle is x, y, w, h; an image
// block is its rectangle and then w x h ARGB words row by row; raw pixels are the words alone.
// The record helpers follow the readers' order field by field, so a screen's file is the
// helpers called in the order the screen calls its widgets' initialisers.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace widget_stream {

struct Box {
    int32_t x, y, w, h;
};

// An ARGB colour for the pixel at (x, y) of a w x h picture.
using Painter = std::function<uint32_t(int x, int y)>;

inline Painter solid(uint32_t argb) {
    return [argb](int, int) { return argb; };
}
// A filled rectangle with a border of width b in another colour.
inline Painter framed(int w, int h, uint32_t fill, uint32_t border, int b = 2) {
    return [=](int x, int y) { return (x < b || y < b || x >= w - b || y >= h - b) ? border : fill; };
}

class Writer {
public:
    void i32(int32_t v) {
        for (int i = 0; i < 4; i++) bytes_.push_back((char)((uint32_t)v >> (8 * i) & 0xFF));
    }
    void color(uint32_t argb) { i32((int32_t)argb); }
    void rect(Box r) {
        i32(r.x);
        i32(r.y);
        i32(r.w);
        i32(r.h);
    }
    void raw(int w, int h, const Painter& paint) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) color(paint(x, y));
    }
    // An image block drawn whole: its rectangle at (0, 0).
    void image(int w, int h, const Painter& paint) {
        rect({0, 0, w, h});
        raw(w, h, paint);
    }

    // --- widget records, field by field as the initialisers read them ---
    void picture(int w, int h, const Painter& paint, Box scr) {
        image(w, h, paint);
        rect(scr);
    }
    void label(Box scr, int32_t align, uint32_t text, uint32_t border) {
        rect(scr);
        i32(align);
        color(text);
        color(border);
    }
    void popup_label(Box scr, uint32_t text, uint32_t border) {
        rect(scr);
        color(text);
        color(border);
    }
    // Tab bar option, picture button: highlight image, screen area, touch area.
    void hili_button(const Painter& hili, Box scr, Box touch) {
        image(scr.w, scr.h, hili);
        rect(scr);
        rect(touch);
    }
    void tri_button(const Painter& grey, const Painter& hili, Box scr, Box touch) {
        image(scr.w, scr.h, grey);
        hili_button(hili, scr, touch);
    }
    // Multi-state button: regions of scr's size, then per state the normal and highlight pixels.
    void state_button(Box scr, Box touch, const std::vector<std::pair<Painter, Painter>>& states) {
        rect({0, 0, scr.w, scr.h});
        rect({0, 0, scr.w, scr.h});
        rect(scr);
        rect(touch);
        for (const auto& [normal, hili] : states) {
            raw(scr.w, scr.h, normal);
            raw(scr.w, scr.h, hili);
        }
    }
    struct Caption {
        int32_t align, size, h_border, v_border;
        uint32_t text, border;
    };
    void caption(const Caption& c) {
        i32(c.align);
        i32(c.size);
        i32(c.h_border);
        i32(c.v_border);
        color(c.text);
        color(c.border);
    }
    void text_button(const Painter& hili, Box scr, Box touch, const Caption& c) {
        hili_button(hili, scr, touch);
        caption(c);
    }
    void text_button_no_pic(Box scr, Box touch, const Caption& c) {
        rect(scr);
        rect(touch);
        caption(c);
    }
    // Text input of styles 3 and 4 (lines: font size and interval, style 4 only).
    void text_input_plain(Box scr, Box touch, Box text_area, int32_t max_len, uint32_t text, uint32_t border) {
        rect(scr);
        rect(touch);
        rect(text_area);
        i32(max_len);
        color(text);
        color(border);
    }
    // Text input of styles 1 and 2: highlight image first.
    void text_input(const Painter& hili, Box scr, Box touch, Box text_area, int32_t max_len, uint32_t text,
                    uint32_t border) {
        image(scr.w, scr.h, hili);
        text_input_plain(scr, touch, text_area, max_len, text, border);
    }
    void lines(int32_t font_size, int32_t interval) {
        i32(font_size);
        i32(interval);
    }
    void integer_bar(const Painter& minus_hili, const Painter& plus_hili, Box minus, Box plus, Box digits,
                     Box minus_touch, Box plus_touch, uint32_t text, uint32_t border) {
        image(minus.w, minus.h, minus_hili);
        image(plus.w, plus.h, plus_hili);
        for (Box b : {minus, plus, digits, minus_touch, plus_touch}) rect(b);
        color(text);
        color(border);
    }
    void switch_(const Painter& off, const Painter& on, Box scr, Box off_touch, Box on_touch) {
        rect({0, 0, scr.w, scr.h});
        raw(scr.w, scr.h, off);
        raw(scr.w, scr.h, on);
        rect(scr);
        rect(off_touch);
        rect(on_touch);
    }

    const std::string& bytes() const { return bytes_; }
    bool save(const std::string& path) const {
        FILE* f = fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
        return fclose(f) == 0 && ok;
    }

private:
    std::string bytes_;
};

}  // namespace widget_stream
