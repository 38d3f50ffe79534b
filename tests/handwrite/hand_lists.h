// Point lists for the recogniser's tests: strokes as vectors of points, closed and ended as the
// pads write them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

using HandPts = std::vector<std::pair<int, int>>;

// Each stroke closed by (-1, 0), then (-1, -1).
inline std::vector<int16_t> hand_list(std::initializer_list<HandPts> strokes) {
    std::vector<int16_t> out;
    for (const HandPts& s : strokes) {
        for (auto [x, y] : s) {
            out.push_back((int16_t)x);
            out.push_back((int16_t)y);
        }
        out.push_back(-1);
        out.push_back(0);
    }
    out.push_back(-1);
    out.push_back(-1);
    return out;
}

// The points of a line from (x0, y0) to (x1, y1), every `step` pixels along its longer side.
inline HandPts hand_line(int x0, int y0, int x1, int y1, int step = 4) {
    HandPts p;
    const int dx = x1 - x0, dy = y1 - y0;
    const int n = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy) ? (dx < 0 ? -dx : dx) / step : (dy < 0 ? -dy : dy) / step;
    for (int k = 0; k <= n; k++) p.push_back({x0 + dx * k / (n ? n : 1), y0 + dy * k / (n ? n : 1)});
    return p;
}

// The elements of a list up to and including its end element, as pairs.
inline HandPts hand_elements(const int16_t* list) {
    HandPts out;
    for (int k = 0;; k++) {
        out.push_back({list[2 * k], list[2 * k + 1]});
        if (list[2 * k + 1] == -1) return out;
    }
}
