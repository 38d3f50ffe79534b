#include "tools/handwrite/hand_synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kBox = 1000.0;
constexpr double kPadSize = 240.0;  // pixels the character spans on the pad
constexpr double kPadLeft = 120.0, kPadTop = 60.0;
constexpr double kSpacing = 14.0;  // box units between two recorded points

// splitmix64: the same numbers on every host.
struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return (double)(next() >> 11) / 9007199254740992.0; }
    // Roughly normal, within +-3.
    double normal() {
        double v = 0;
        for (int k = 0; k < 6; k++) v += uniform();
        return std::clamp((v - 3.0) * std::sqrt(2.0), -3.0, 3.0);
    }
};

HandPoint lerp(HandPoint a, HandPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Points along a polyline every `spacing` units (varying by `uneven`), its ends included.
HandStroke resample(const HandStroke& line, double spacing, double uneven, Rng& rng) {
    HandStroke out{line.front()};
    double want = spacing * (1 + uneven * rng.uniform());
    for (size_t k = 1; k < line.size(); k++) {
        HandPoint a = line[k - 1];
        const HandPoint b = line[k];
        double left = std::hypot(b.x - a.x, b.y - a.y);
        while (left >= want) {
            a = lerp(a, b, want / left);
            out.push_back(a);
            left -= want;
            want = spacing * (1 + uneven * rng.uniform());
        }
        want -= left;
    }
    if (std::hypot(out.back().x - line.back().x, out.back().y - line.back().y) > 1e-6) out.push_back(line.back());
    return out;
}

HandPoint centroid(const HandStroke& s) {
    HandPoint c{0, 0};
    for (const HandPoint& p : s) c = {c.x + p.x, c.y + p.y};
    return {c.x / (double)s.size(), c.y / (double)s.size()};
}

// Moves, scales and bends one stroke as a hand would misplace it.
void disturb_stroke(HandStroke& s, double strength, Rng& rng) {
    const double dx = 25 * strength * rng.normal(), dy = 25 * strength * rng.normal();
    const double scale = 1 + 0.08 * strength * rng.normal();
    const double bend = 14 * strength * rng.normal(), phase = rng.uniform() * M_PI;
    const HandPoint c = centroid(s);
    for (size_t k = 0; k < s.size(); k++) {
        const double t = s.size() > 1 ? (double)k / (double)(s.size() - 1) : 0;
        const double w = bend * std::sin(M_PI * t + phase * t);
        s[k] = {c.x + (s[k].x - c.x) * scale + dx + w, c.y + (s[k].y - c.y) * scale + dy - w};
    }
}
}  // namespace

uint64_t hand_seed(uint64_t base, int cls, int k) {
    Rng r{base ^ (uint64_t)cls * 0x100000001B3ull ^ (uint64_t)k << 48};
    return r.next();
}

std::vector<int16_t> hand_write(const HandStrokes& strokes, const HandStyle& style) {
    Rng rng{style.seed};
    const double s = style.strength;
    HandStrokes work;
    for (HandStroke line : strokes) {
        if (line.empty()) continue;
        if (s > 0) disturb_stroke(line, s, rng);
        work.push_back(line);
    }
    // Strokes joined without lifting the pen: the connecting move becomes part of the stroke.
    if (s > 0)
        for (size_t k = 0; k + 1 < work.size();) {
            if (rng.uniform() < std::min(0.12 * s, 0.4)) {
                work[k].insert(work[k].end(), work[k + 1].begin(), work[k + 1].end());
                work.erase(work.begin() + (long)k + 1);
            } else {
                k++;
            }
        }
    const double shear = 0.12 * s * rng.normal(), turn = 4.0 * s * rng.normal() * M_PI / 180.0;
    const double sx = 1 + 0.08 * s * rng.normal(), sy = 1 + 0.08 * s * rng.normal();
    const double size = kPadSize * (1 + 0.2 * s * (rng.uniform() - 0.5));
    const double left = kPadLeft + 20 * s * rng.normal(), top = kPadTop + 20 * s * rng.normal();
    const double jitter = 3.0 * s;
    std::vector<int16_t> out;
    for (const HandStroke& line : work) {
        for (HandPoint p : resample(line, kSpacing, s > 0 ? 0.8 : 0.0, rng)) {
            double x = (p.x - kBox / 2) * sx, y = (p.y - kBox / 2) * sy;
            x += shear * -y;
            const double rx = x * std::cos(turn) - y * std::sin(turn), ry = x * std::sin(turn) + y * std::cos(turn);
            x = rx + kBox / 2 + jitter * rng.normal();
            y = ry + kBox / 2 + jitter * rng.normal();
            const int16_t px = (int16_t)std::lround(left + std::max(0.0, x) * size / kBox);
            const int16_t py = (int16_t)std::lround(top + std::max(0.0, y) * size / kBox);
            out.push_back(px);
            out.push_back(py);
        }
        out.push_back(-1);
        out.push_back(0);
    }
    out.push_back(-1);
    out.push_back(-1);
    return out;
}
