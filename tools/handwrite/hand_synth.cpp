#include "tools/handwrite/hand_synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kBox = 1000.0;
constexpr double kPadSize = 240.0;  // pixels the character spans on the pad
constexpr double kPadLeft = 120.0, kPadTop = 60.0;
constexpr double kSpacing = 14.0;  // box units between two recorded points
constexpr double kSparsest = 4.0;  // distorted writing: up to this many times kSpacing
constexpr double kRuledShare = 0.5;  // distorted writing drawn with dead straight runs
constexpr double kRuleSlope = 0.2;   // runs within about 11 degrees of level or plumb
constexpr double kRuleBend = 0.03;   // ... whose points stray from their chord at most this share of the size
constexpr double kRuleLength = 0.1;  // ... and that are at least this share of the size long
constexpr double kTiltedShare = 0.5;  // ruled writing whose straight runs lean a little
constexpr double kRuleLean = 1.5;     // pixels a run leans by over its length (normal spread)

struct PadPoint {
    int x, y;
};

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
// Whether the points first..last run nearly level (or plumb) and straight.
bool straight_run(const std::vector<PadPoint>& p, size_t first, size_t last, bool level, double size) {
    const int along = level ? p[last].x - p[first].x : p[last].y - p[first].y;
    const int across = level ? p[last].y - p[first].y : p[last].x - p[first].x;
    if (std::abs(across) > kRuleSlope * std::abs(along) + 1) return false;  // a pixel either way is level
    const double bend = kRuleBend * size;
    for (size_t k = first + 1; k < last; k++) {
        const double t = along != 0 ? (double)((level ? p[k].x : p[k].y) - (level ? p[first].x : p[first].y)) / along : 0;
        const double on_chord = (level ? p[first].y : p[first].x) + t * across;
        if (std::fabs((level ? p[k].y : p[k].x) - on_chord) > bend) return false;
    }
    return true;
}

// Makes every long enough nearly level or plumb straight run of the stroke exactly level or
// plumb from its first point on, or, with `tilt`, leaning a pixel or two off as a finger drawing
// a straight line does.
void rule_straight_runs(std::vector<PadPoint>& p, double size, Rng& rng, bool tilt) {
    for (size_t first = 0; first + 1 < p.size();) {
        size_t best = first;
        bool best_level = true;
        for (bool level : {true, false}) {
            size_t last = first + 1;
            while (last + 1 < p.size() && straight_run(p, first, last + 1, level, size)) last++;
            if (straight_run(p, first, last, level, size) && last > best) best = last, best_level = level;
        }
        const int span = best_level ? std::abs(p[best].x - p[first].x) : std::abs(p[best].y - p[first].y);
        if (best == first || span < kRuleLength * size) {
            first++;
            continue;
        }
        const double lean = tilt ? kRuleLean * rng.normal() : 0.0;
        const int line = best_level ? p[first].y : p[first].x;
        for (size_t k = first + 1; k <= best; k++) {
            const double t = (double)(k - first) / (double)(best - first);
            (best_level ? p[k].y : p[k].x) = line + (int)std::lround(lean * t);
        }
        // The point where the stroke turns away lies on the line too, not a pixel off it.
        if (best + 1 < p.size()) {
            int& corner = best_level ? p[best + 1].y : p[best + 1].x;
            const int end = best_level ? p[best].y : p[best].x;
            if (std::abs(corner - end) <= 1) corner = end;
        }
        first = best;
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
    // A finger's reports lie further apart than a pen's: up to four times the plain spacing.
    const double spacing = s > 0 ? kSpacing * std::pow(kSparsest, rng.uniform()) : kSpacing;
    const bool ruled = style.ruled || (s > 0 && rng.uniform() < kRuledShare);
    const bool tilted = ruled && !style.ruled && rng.uniform() < kTiltedShare;
    std::vector<int16_t> out;
    for (const HandStroke& line : work) {
        std::vector<PadPoint> stroke;
        for (HandPoint p : resample(line, spacing, s > 0 ? 0.8 : 0.0, rng)) {
            double x = (p.x - kBox / 2) * sx, y = (p.y - kBox / 2) * sy;
            x += shear * -y;
            const double rx = x * std::cos(turn) - y * std::sin(turn), ry = x * std::sin(turn) + y * std::cos(turn);
            x = rx + kBox / 2 + jitter * rng.normal();
            y = ry + kBox / 2 + jitter * rng.normal();
            stroke.push_back({(int)std::lround(left + std::max(0.0, x) * size / kBox),
                              (int)std::lround(top + std::max(0.0, y) * size / kBox)});
        }
        if (ruled) rule_straight_runs(stroke, size, rng, tilted);
        for (const PadPoint& p : stroke) {
            out.push_back((int16_t)p.x);
            out.push_back((int16_t)p.y);
        }
        out.push_back(-1);
        out.push_back(0);
    }
    out.push_back(-1);
    out.push_back(-1);
    return out;
}
