// The pattern recogniser: the projected features against one prototype per class, the nearest
// classes kept in a sorted list.
#include "handwrite/HSRecog.h"

// HSPATTERNRecog sets the vector length and the list limit before searching; HSPATTERNRecogRound
// reads them from here instead of taking parameters.
int32_t g_iVectorNum;
int32_t g_iMaxCandNum;
const int32_t* g_piMaxLimitValue;

namespace {
// Eight level-2 classes that open the list when group 6 is searched.
constexpr uint16_t kSeeds[8] = {7232, 7233, 7234, 7235, 7231, 7230, 7229, 7225};
constexpr int32_t kSeedDistance = 2000;
}  // namespace

// Records have variable length: a 16-bit class, a prototype count, then that many vectors of
// g_iVectorNum bytes. A class scores by its nearest prototype. Both output arrays need one entry
// beyond the limit, because an insertion into a full list writes the spare slot.
const uint8_t* HSPATTERNRecogRound(int count, const uint8_t* group, const int32_t* features, uint16_t* indices,
                                   int32_t* distances, int* found, const uint8_t* hint) {
    const int v_len = g_iVectorNum;
    const uint8_t* record = group;
    for (int c = 0; c < count; c++) {
        const uint16_t cls = hs_read16(record);
        const int prototypes = record[2];
        const uint8_t* b = record + 3;
        int32_t best = PATTERN_MAX_DISTANCE;
        for (int k = 0; k < prototypes; k++, b += v_len) {
            int32_t d = 0;
            for (int v = 0; v < v_len; v++) d += g_iSquare[features[v] - b[v]];
            if (d < best) best = d;
        }
        // Still the maximum only when the record has no prototypes; such a class is not listed.
        if (best != PATTERN_MAX_DISTANCE)
            *found = HSSaveResultWithSameCode(cls, best, indices, distances, *found, g_iMaxCandNum);
        record = b;
    }
    return hint;
}

int HSPATTERNRecog(const HSKernel* instance, const int16_t* list, uint16_t* indices, int32_t* distances, int limit,
                   int flags) {
    const uint8_t* head = instance->templates;
    g_iVectorNum = hs_read32(head + HS_PAT_VECTOR);
    int32_t* features = reinterpret_cast<int32_t*>(g_pFeature);
    // The counters sit right behind the features in g_pFeature, so the head's output count must
    // not exceed the vector length, or the projection would overwrite counters it still reads.
    uint16_t* raw = reinterpret_cast<uint16_t*>(features + g_iVectorNum);
    HSPATTERNComputeFeature(list, raw);
    HSPATTERNTransformFeature(reinterpret_cast<const int16_t*>(instance->auxiliary), head, raw, features);

    g_iMaxCandNum = limit;
    g_piMaxLimitValue = reinterpret_cast<const int32_t*>(head + HS_PAT_LIMITS);
    int count = 0;
    // Seeds get 2000 to 2007, keeping their order; a searched prototype replaces a seed's distance
    // only if nearer.
    if (flags & HS_FLAG_SEED)
        for (int k = 0; k < 8; k++)
            count = HSSaveResultWithSameCode(kSeeds[k], kSeedDistance + k, indices, distances, count, limit);
    const uint8_t* group = head + HS_PAT_GROUPS;
    for (int g = 0; g < HS_GROUP_COUNT; g++) {
        if (flags & HS_GROUP_FLAGS[g])
            HSPATTERNRecogRound(hs_read32(head + HS_PAT_GROUP_COUNTS + 4 * g), group, features, indices, distances,
                                &count, nullptr);
        // Groups lie back to back, so skipped ones must be stepped over too.
        group += hs_read32(head + HS_PAT_GROUP_SIZES + 4 * g);
    }
    return count;
}
