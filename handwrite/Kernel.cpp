// Candidate lists kept sorted by distance, and the fusion of the pattern and structure lists.
#include <cstring>

#include "handwrite/HSRecog.h"

namespace {
constexpr int64_t kMax = PATTERN_MAX_DISTANCE;
constexpr int64_t kStructureWeight = 30;
constexpr int kFusionMax = 2 * HS_LIST_LIMIT;
static_assert(sizeof(HSFusionEntry) * kFusionMax <= sizeof g_pBuffer);
}  // namespace

int HSSaveResultWithoutSameCode(uint16_t cls, int32_t distance, uint16_t* indices, int32_t* distances, int count,
                                int limit) {
    int p = count < limit ? count : limit;
    for (; p > 0 && distances[p - 1] > distance; p--) {
        indices[p] = indices[p - 1];
        distances[p] = distances[p - 1];
    }
    indices[p] = cls;  // at the limit, what lands in the spare slot is forgotten
    distances[p] = distance;
    return count < limit ? count + 1 : count;
}

int HSSaveResultWithSameCode(uint16_t cls, int32_t distance, uint16_t* indices, int32_t* distances, int count,
                             int limit) {
    if (distance < 0) return count;
    // A full list whose last entry is not farther changes in no way: the class is either listed
    // nearer already or would be pushed out at once.
    if (count >= limit && distance >= distances[count - 1]) return count;
    const int j = HSGetResultIndex(cls, indices, count);
    if (j < 0) return HSSaveResultWithoutSameCode(cls, distance, indices, distances, count, limit);
    if (distance >= distances[j]) return count;
    int p = j;
    for (; p > 0 && distances[p - 1] > distance; p--) {
        indices[p] = indices[p - 1];
        distances[p] = distances[p - 1];
    }
    indices[p] = cls;
    distances[p] = distance;
    return count;
}

int HSGetResultIndex(uint16_t cls, const uint16_t* classes, int count) {
    for (int k = 0; k < count; k++)
        if (classes[k] == cls) return k;
    return -1;
}

int HSCompareSim(const HSFusionEntry* a, const HSFusionEntry* b) {
    if (a->score > b->score) return -1;
    return a->score < b->score ? 1 : 0;
}

// Scores are summed in 64 bits: a pattern distance of 0 or 1 alone reaches the 32-bit maximum,
// and the closest match must stay first. What is written is capped at that maximum.
int HSFusionRecog(uint16_t* codes, int32_t* scores, int np, uint16_t* p_indices, int32_t* p_distances, int ns,
                  const uint16_t* s_indices, const int32_t* s_distances) {
    HSFusionEntry* list = reinterpret_cast<HSFusionEntry*>(g_pBuffer);
    int n = 0;
    for (int i = 0; i < np; i++) {
        if (p_distances[i] == 0) p_distances[i] = 1;
        int64_t score = kMax / p_distances[i];
        const int j = HSGetResultIndex(p_indices[i], s_indices, ns);
        if (j >= 0) score += kStructureWeight * (kMax / s_distances[j]);
        list[n++] = HSFusionEntry{p_indices[i], score};
    }
    for (int j = 0; j < ns && n < kFusionMax; j++)
        if (HSGetResultIndex(s_indices[j], p_indices, np) < 0)
            list[n++] = HSFusionEntry{s_indices[j], kStructureWeight * (kMax / s_distances[j])};
    // Insertion sort: stable, so equal scores keep the pattern list's order.
    for (int i = 1; i < n; i++) {
        const HSFusionEntry e = list[i];
        int k = i;
        for (; k > 0 && HSCompareSim(&e, &list[k - 1]) < 0; k--) list[k] = list[k - 1];
        list[k] = e;
    }
    const int out = n < HS_MAX_RESULTS ? n : HS_MAX_RESULTS;
    for (int k = 0; k < out; k++) {
        codes[k] = HSIndexTransformCode(list[k].class_index);
        scores[k] = list[k].score > kMax ? (int32_t)kMax : (int32_t)list[k].score;
    }
    return out;
}
