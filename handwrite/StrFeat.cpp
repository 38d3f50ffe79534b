// Structure features: each stroke simplified to a few straight segments, neighbours of close
// direction merged, segments heading up or left dropped.
#include <cstdlib>

#include "handwrite/HSRecog.h"

namespace {
constexpr int kNear = 23;        // squared distance under which a point is too close to a chord's end
constexpr int kStray = 22;       // squared distance from the chord that splits a stroke
constexpr int kLengthRatio = 14;  // merge a segment into a neighbour this many times longer
constexpr int kMergeAngle = 74;  // merge neighbours whose directions differ by less

struct Segment {
    int32_t x1, y1, x2, y2, length, direction;
    uint8_t removed;
};
static_assert(sizeof(Segment) * HS_MAX_SEGMENTS <= sizeof g_pBuffer);

int squared(int dx, int dy) { return dx * dx + dy * dy; }

void measure(Segment& s) {
    s.length = HSGetDistance(s.x1, s.y1, s.x2, s.y2);
    s.direction = 360 - HSLineDire(s.x1, s.y1, s.x2, s.y2);
}

// Simplifies the stroke of n points at p (pairs of 16-bit values) in place; returns its new count.
int simplify(int16_t* p, int n) {
    int out = 1, s = 0, e = n - 1;
    while (true) {
        const int sx = p[2 * s], sy = p[2 * s + 1], ex = p[2 * e], ey = p[2 * e + 1];
        const int dx = ex - sx, dy = ey - sy, chord = squared(dx, dy);
        int c_best = 0, c_at = -1, d_best = 0, d_at = -1;
        for (int k = s + 1; k < e; k++) {
            const int px = p[2 * k], py = p[2 * k + 1];
            const int ds = squared(px - sx, py - sy), de = squared(px - ex, py - ey);
            if (ds < kNear || de < kNear) continue;
            const int c = abs(dy * (px - sx) - (py - sy) * dx);
            if (c_at < 0 || c > c_best) c_best = c, c_at = k;
            const int d = ds > de ? ds : de;
            if (d_at < 0 || d > d_best) d_best = d, d_at = k;
        }
        if (c_best > 0 && chord >= kNear && (4 * c_best >= chord || c_best * c_best > kStray * chord)) {
            e = c_at;
        } else if (d_at >= 0 && chord < d_best) {
            e = d_at;
        } else {
            p[2 * out] = (int16_t)ex;
            p[2 * out + 1] = (int16_t)ey;
            out++;
            if (e == n - 1) return out;
            s = e;
            e = n - 1;
        }
    }
}

// Merges neighbouring segments of one stroke in passes until a pass merges nothing.
int merge(Segment* r, int count) {
    while (count >= 2) {
        bool merged = false;
        for (int j = 0; j + 1 < count;) {
            Segment &a = r[j], &b = r[j + 1];
            int turn = b.direction - a.direction;
            if (turn < 0) turn += 360;
            if (turn > 180) turn = 360 - turn;
            if (b.length > kLengthRatio * a.length || a.length > kLengthRatio * b.length || turn < kMergeAngle) {
                a.x2 = b.x2;
                a.y2 = b.y2;
                measure(a);
                b.removed = 1;
                merged = true;
                j += 2;
            } else {
                j += 1;
            }
        }
        if (!merged) break;
        int kept = 0;
        for (int j = 0; j < count; j++)
            if (!r[j].removed) r[kept++] = r[j];
        count = kept;
    }
    return count;
}
}  // namespace

int HSArctg100(int t) { return g_iArctg100[t < 99 ? t : 99]; }

int HSLineDire(int x1, int y1, int x2, int y2) {
    const int dx = x2 - x1, dy = y2 - y1;
    if (dy == 0) return dx < 0 ? 180 : 0;
    if (dx == 0) return dy < 0 ? 270 : 90;
    const int ax = abs(dx), ay = abs(dy);
    const int e = ay < ax ? HSArctg100(100 * ay / ax) : 90 - HSArctg100(100 * ax / ay);
    if (dx > 0) return dy > 0 ? e : 360 - e;
    return dy > 0 ? 180 - e : 180 + e;
}

int HSGetDistance(int x1, int y1, int x2, int y2) {
    const int ax = abs(x2 - x1), ay = abs(y2 - y1);
    if (ax == 0) return ay;
    if (ay == 0) return ax;
    const int longer = ax > ay ? ax : ay, shorter = ax > ay ? ay : ax;
    return longer * g_iSecant[HSArctg100(100 * shorter / longer)] / 10000;
}

int HSSTRUCTComputeFeature(int16_t* list, int32_t* out) {
    if (list[1] == -1) return 0;
    Segment* records = reinterpret_cast<Segment*>(g_pBuffer);
    int total = 0;
    int16_t* stroke = list;
    for (int16_t* e = list;; e += 2) {
        if (e[1] == -1) break;  // an unclosed last stroke is dropped
        if (e[0] != -1) continue;
        const int n = (int)(e - stroke) / 2;
        const int points = n >= 3 ? simplify(stroke, n) : n;
        if (n >= 3) {
            stroke[2 * points] = -1;
            stroke[2 * points + 1] = 0;
        }
        Segment* first = records + total;
        int added = 0;
        for (int k = 0; k + 1 < points && total + added < HS_MAX_SEGMENTS; k++) {
            Segment& s = first[added++];
            s = Segment{stroke[2 * k], stroke[2 * k + 1], stroke[2 * k + 2], stroke[2 * k + 3], 0, 0, 0};
            measure(s);
        }
        added = merge(first, added);
        for (int k = 0; k < added; k++) {
            const int d = first[k].direction;
            if (d < 80 || d > 190) records[total++] = first[k];
        }
        stroke = e + 2;
    }
    for (int k = 0; k < total; k++) {
        out[4 * k] = records[k].x1;
        out[4 * k + 1] = records[k].y1;
        out[4 * k + 2] = records[k].x2;
        out[4 * k + 3] = records[k].y2;
    }
    return total;
}
