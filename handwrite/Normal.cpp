// Normalisation of a point list in place: a linear scaling into a frame, and the dot-density
// equalisation that gives dense parts of a character more grid cells than empty ones.
#include <cstring>

#include "handwrite/HSRecog.h"

namespace {
constexpr int32_t kUnit = 32767;

bool is_end(const int16_t* e) { return e[1] == -1; }
bool is_stroke_end(const int16_t* e) { return e[0] == -1 && e[1] != -1; }

// The frame of a box (x0, y0, w, h) under a mode: 1 square, 2 limited aspect, else unchanged.
void frame(int mode, int ratio, int32_t& x0, int32_t& y0, int32_t& w, int32_t& h) {
    if (mode == 1) {
        if (w < h) {
            x0 += (w - h) / 2;
            w = h;
        } else if (h < w) {
            y0 += (h - w) / 2;
            h = w;
        }
    } else if (mode == 2) {
        if (ratio * w < h) {
            x0 += (2 * w - h) / 2;
            w = h - w;
        } else if (ratio * h < w) {
            y0 += (2 * h - w) / 2;
            h = w - h;
        }
    }
}

// Rewrites the list in place with each pen position mapped: repeated points and empty strokes
// vanish, so the list never grows.
template <typename Map>
void rewrite(int16_t* list, Map map) {
    int w = 0;
    for (int r = 0; !is_end(list + 2 * r); r++) {
        int16_t x = list[2 * r], y = list[2 * r + 1];
        if (x != -1) {
            map(x, y);
            if (w > 0 && list[2 * w - 2] == x && list[2 * w - 1] == y) continue;
        } else {
            if (w == 0 || is_stroke_end(list + 2 * w - 2)) continue;
            y = 0;
        }
        list[2 * w] = x;
        list[2 * w + 1] = y;
        w++;
    }
    list[2 * w] = -1;
    list[2 * w + 1] = -1;
}

void add_saturated(int32_t& cell, int32_t v) { cell = v > 0 && cell > INT32_MAX - v ? INT32_MAX : cell + v; }

// The cumulated histogram h over first..last: cell i becomes the sum of h[first..i] / unit.
void cumulate(int32_t* h, int first, int last) {
    h[first] /= kUnit;
    for (int i = first + 1; i <= last; i++) h[i] = h[i] / kUnit + h[i - 1];
}

// Position of cumulated value v in an axis of size n (the first and last cells' values f and t).
int16_t place(int32_t v, int32_t f, int32_t t, int n) {
    return (int16_t)(((2 * (int64_t)v + 1 - 2 * (int64_t)f) * n - t) / (2 * (int64_t)t));
}
}  // namespace

void HSLinearNormalization(int16_t* list, int width, int height, int mode, int ratio, int32_t* box) {
    int32_t min_x = 32767, max_x = 0, min_y = 32767, max_y = 0;
    bool any = false;
    for (const int16_t* e = list; !is_end(e); e += 2) {
        if (e[0] == -1) continue;
        any = true;
        if (e[0] < min_x) min_x = e[0];
        if (e[0] > max_x) max_x = e[0];
        if (e[1] < min_y) min_y = e[1];
        if (e[1] > max_y) max_y = e[1];
    }
    if (!any) {
        list[0] = list[1] = -1;
        if (box != nullptr) memset(box, 0, 4 * sizeof *box);
        return;
    }
    int32_t x0 = min_x, y0 = min_y, w = max_x + 1 - min_x, h = max_y + 1 - min_y;
    frame(mode, ratio, x0, y0, w, h);
    auto map_x = [&](int32_t x) { return (int16_t)(((2 * x + 1 - 2 * x0) * width - w) / (2 * w)); };
    auto map_y = [&](int32_t y) { return (int16_t)(((2 * y + 1 - 2 * y0) * height - h) / (2 * h)); };
    if (box != nullptr) {
        box[0] = map_x(min_x);
        box[1] = map_y(min_y);
        box[2] = map_x(max_x);
        box[3] = map_y(max_y);
    }
    rewrite(list, [&](int16_t& x, int16_t& y) {
        x = map_x(x);
        y = map_y(y);
    });
}

void HSNonLinearNormalization_DotDensity(int16_t* list, int width, int height, int mode, int ratio, int weight) {
    int32_t box[4];
    HSLinearNormalization(list, 512, 512, 1, ratio, box);
    if (is_end(list)) return;
    const int32_t w = box[2] + 1 - box[0], h = box[3] + 1 - box[1];
    int col_first = box[0], col_last = box[2], row_first = box[1], row_last = box[3];
    if (mode == 2) {
        if (ratio * w < h) {
            col_first = box[0] + (2 * w - h) / 2;
            col_last = box[0] - 1 + h / 2;
        } else if (ratio * h < w) {
            row_first = box[1] + (2 * h - w) / 2;
            row_last = box[1] - 1 + w / 2;
        }
    } else if (mode == 1) {
        if (w < h) {
            col_first = row_first;
            col_last = row_last;
        } else if (h < w) {
            row_first = col_first;
            row_last = col_last;
        }
    }
    int32_t* hx = reinterpret_cast<int32_t*>(g_pBuffer);
    int32_t* hy = hx + 512;
    for (int i = col_first; i <= col_last; i++) hx[i] = weight * kUnit;
    for (int i = row_first; i <= row_last; i++) hy[i] = weight * kUnit;

    // Each pair of neighbouring points puts about (its longer span) units on both axes, spread
    // evenly over its extent; a point shared by two pairs is counted once. The cells saturate
    // rather than wrap, so that a frantic scribble still maps inside the grid.
    const int16_t* prev = nullptr;
    for (const int16_t* e = list; !is_end(e); e += 2) {
        if (e[0] == -1) {
            prev = nullptr;
            continue;
        }
        const int16_t* a = prev != nullptr ? prev : e;
        if (prev != nullptr) {
            add_saturated(hx[a[0]], -kUnit);
            add_saturated(hy[a[1]], -kUnit);
        }
        const int x_lo = a[0] < e[0] ? a[0] : e[0], x_hi = a[0] < e[0] ? e[0] : a[0];
        const int y_lo = a[1] < e[1] ? a[1] : e[1], y_hi = a[1] < e[1] ? e[1] : a[1];
        const int32_t dx = x_hi - x_lo + 1, dy = y_hi - y_lo + 1;
        const int32_t col_mass = dx < dy ? dy * kUnit / dx : kUnit;
        const int32_t row_mass = dy < dx ? dx * kUnit / dy : kUnit;
        for (int i = x_lo; i <= x_hi; i++) add_saturated(hx[i], col_mass);
        for (int i = y_lo; i <= y_hi; i++) add_saturated(hy[i], row_mass);
        prev = e;
    }
    cumulate(hx, col_first, col_last);
    cumulate(hy, row_first, row_last);
    const int32_t fx = hx[col_first], tx = hx[col_last], fy = hy[row_first], ty = hy[row_last];
    rewrite(list, [&](int16_t& x, int16_t& y) {
        x = place(hx[x], fx, tx, width);
        y = place(hy[y], fy, ty, height);
    });
}
