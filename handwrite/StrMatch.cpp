// The structure recogniser: segment end points of the input against the templates of the
// classes the pattern recogniser proposed, by elastic matching in a band.
#include <cstdlib>

#include "handwrite/HSRecog.h"

namespace {
constexpr int kMaxInputPoints = 2 * HS_MAX_SEGMENTS;
constexpr int kPointSlack = 10;  // templates whose point count differs more are not matched
constexpr int32_t kWorstCost = 89101;

struct MatchRows {
    int32_t sum[2][kMaxInputPoints];
    int32_t count[2][kMaxInputPoints];
};
static_assert(sizeof(MatchRows) <= sizeof g_pBuffer);

int32_t cost(const int32_t* a, const int32_t* b) { return g_iSqrt[abs(a[0] - b[0]) * HS_GRID + abs(a[1] - b[1])]; }

// True when the path (s, k) has a strictly smaller average than the cell's (sum, count).
bool better(int64_t s, int64_t k, int32_t sum, int32_t count) { return s * count < k * sum; }
}  // namespace

int HSSTRUCTReadBuffer(const uint8_t* area, HSStructRecord* record, int offset) {
    const uint8_t* p = area + offset;
    record->class_index = hs_read16(p);
    record->count = p[2];
    p += 3;
    for (int k = 0; k + 1 < record->count; k += 2, p += 3) {
        const uint32_t v = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16;
        record->points[k][0] = (int32_t)(v & 63);
        record->points[k][1] = (int32_t)(v >> 6 & 63);
        record->points[k + 1][0] = (int32_t)(v >> 12 & 63);
        record->points[k + 1][1] = (int32_t)(v >> 18);
    }
    return offset + 3 + 3 * record->count / 2;
}

int HSSTRUCTMatch(const HSStructRecord* tmpl, const HSStructRecord* input) {
    const int n = tmpl->count, m = input->count;
    MatchRows* rows = reinterpret_cast<MatchRows*>(g_pBuffer);
    const int step = m * 256 / n;
    int prev_lo = 0, prev_hi = 0, cur = 0;
    for (int i = 0; i < n; i++, cur ^= 1) {
        const int c = (16 + (i + 1) * step) / 256;
        const int lo = c >= 6 ? c - 6 : 0, hi = c + 4 < m ? c + 4 : m;
        int32_t *sum = rows->sum[cur], *count = rows->count[cur];
        const int32_t *psum = rows->sum[cur ^ 1], *pcount = rows->count[cur ^ 1];
        for (int j = lo; j < hi; j++) {
            const int32_t g = cost(tmpl->points[i], input->points[j]);
            if (i == 0 && j == 0) {
                sum[j] = g;
                count[j] = 1;
                continue;
            }
            sum[j] = kWorstCost;
            count[j] = 1;
            // By the parity rule a template segment's end is entered diagonally only at an
            // input segment's end.
            if (j - 1 >= prev_lo && j - 1 < prev_hi && (i % 2 == 0 || j % 2 == 1)) {
                sum[j] = g + psum[j - 1];
                count[j] = pcount[j - 1] + 1;
            }
            if (j < prev_hi && better((int64_t)g + psum[j], pcount[j], sum[j], count[j])) {
                sum[j] = g + psum[j];
                count[j] = pcount[j];
            }
            if (j > lo && better((int64_t)g + sum[j - 1], count[j - 1], sum[j], count[j])) {
                sum[j] = g + sum[j - 1];
                count[j] = count[j - 1];
            }
        }
        prev_lo = lo;
        prev_hi = hi;
    }
    const int last = (n - 1) % 2;
    return rows->sum[last][m - 1] / rows->count[last][m - 1];
}

int HSSTRUCTRecog(const HSKernel* instance, int16_t* list, uint16_t* indices, int32_t* distances, int limit,
                  const uint16_t* candidates, int /*flags*/) {
    HSStructRecord input;
    int32_t segments[4 * HS_MAX_SEGMENTS];
    const int n = 2 * HSSTRUCTComputeFeature(list, segments);
    if (n == 0) return 0;
    input.class_index = 0;
    input.count = (uint8_t)n;
    for (int k = 0; k < n; k++) {
        input.points[k][0] = segments[2 * k];
        input.points[k][1] = segments[2 * k + 1];
    }
    const int32_t* index = reinterpret_cast<const int32_t*>(instance->auxiliary);
    const uint8_t* area = instance->templates + HS_STRUCT_HEAD;
    HSStructRecord tmpl;
    int count = 0;
    for (const uint16_t* c = candidates; *c != HS_LIST_END; c++) {
        int offset = index[*c];
        if (offset == -1) continue;
        while (true) {
            const int next = HSSTRUCTReadBuffer(area, &tmpl, offset);
            if (tmpl.class_index != *c) break;
            // A record without points has nothing to match (and would divide by zero).
            if (tmpl.count > 0 && abs(tmpl.count - n) <= kPointSlack)
                count = HSSaveResultWithSameCode(*c, HSSTRUCTMatch(&tmpl, &input), indices, distances, count, limit);
            offset = next;
        }
    }
    return count;
}
