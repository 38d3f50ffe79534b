// The recogniser's interface: start on a dictionary image, recognise one character, stop.
#include "handwrite/HSEngine.h"

#include <cstring>

#include "handwrite/HSRecog.h"

// Main thread only, like every stage of the engine.
HSKernel* pRecogSTRUCT;
HSKernel* pRecogPATTERN;
const uint16_t* pCodeTab;
const int16_t* pPATTERNTrans;
alignas(8) uint8_t g_StrokeBuffer[4096];
alignas(8) uint8_t g_pBuffer[4096];
alignas(8) uint8_t g_pFeature[4096];

namespace {
constexpr int kMaxElements = (int)sizeof g_StrokeBuffer / 4;

// Elements up to and including the end element, looking at no more than max of them; max + 1
// when the end lies beyond.
int elements_within(const int16_t* points, int max) {
    for (int i = 0; i < max; i++)
        if (points[2 * i + 1] == -1) return i + 1;
    return max + 1;
}

// The working copy: the whole list, or its first 1022 elements closed by a stroke end and the end.
void copy_points(const int16_t* points, int elements) {
    int16_t* copy = reinterpret_cast<int16_t*>(g_StrokeBuffer);
    if (elements <= kMaxElements) {
        memcpy(copy, points, (size_t)elements * 4);
        return;
    }
    memcpy(copy, points, (size_t)(kMaxElements - 2) * 4);
    const int16_t closing[4] = {-1, 0, -1, -1};
    memcpy(copy + 2 * (kMaxElements - 2), closing, sizeof closing);
}
}  // namespace

int HSGetStrokeBufferLength(const int16_t* points) {
    int i = 0;
    while (points[2 * i + 1] != -1) i++;
    return 2 * (i + 1);
}

int HSStartCharRecogEngine(const void* dictionary, int type) {
    if (type != 1) return 0;
    const uint8_t* image = static_cast<const uint8_t*>(dictionary);
    const uint8_t* block[HS_BLOCK_COUNT];
    const uint8_t* at = image + HS_IMAGE_HEAD;
    for (int k = 0; k < HS_BLOCK_COUNT; k++) {
        block[k] = at;
        at += (uint32_t)hs_read32(image + 4 * k);
    }
    pCodeTab = reinterpret_cast<const uint16_t*>(block[0]);
    pPATTERNTrans = reinterpret_cast<const int16_t*>(block[2]);
    pRecogSTRUCT = HSStartEngineFromPointer(&g_KernelStruct, block[3], block[1], block[0], nullptr);
    pRecogPATTERN = HSStartEngineFromPointer(&g_KernelPattern, block[4], block[2], block[0], nullptr);
    if (pRecogSTRUCT != nullptr && pRecogPATTERN != nullptr) return 1;
    HSEndCharRecogEngine();
    return 0;
}

int HSEndCharRecogEngine(void) {
    for (HSKernel** running : {&pRecogSTRUCT, &pRecogPATTERN}) {
        if (*running == nullptr) continue;
        HSEndEngineToPointer();
        *running = nullptr;
    }
    return 1;
}

int HSCharRecognize(int16_t* points, uint16_t* codes, int32_t* scores, int flags) {
    if (pRecogSTRUCT == nullptr || pRecogPATTERN == nullptr || points == nullptr || codes == nullptr ||
        scores == nullptr)
        return 0;
    // The caller's list is read no further than the elements the copy can keep.
    const int elements = elements_within(points, kMaxElements);
    int16_t* list = reinterpret_cast<int16_t*>(g_StrokeBuffer);

    uint16_t p_indices[HS_LIST_LIMIT + 2], s_indices[HS_LIST_LIMIT + 2];
    int32_t p_distances[HS_LIST_LIMIT + 1], s_distances[HS_LIST_LIMIT + 1];
    copy_points(points, elements);
    HSNonLinearNormalization_DotDensity(list, HS_GRID, HS_GRID, 2, 2, 2);
    const int np = HSPATTERNRecog(pRecogPATTERN, list, p_indices, p_distances, HS_LIST_LIMIT, flags);
    p_indices[np] = HS_LIST_END;

    copy_points(points, elements);
    HSNonLinearNormalization_DotDensity(list, HS_GRID, HS_GRID, 2, 2, 2);
    const int ns = HSSTRUCTRecog(pRecogSTRUCT, list, s_indices, s_distances, HS_LIST_LIMIT, p_indices, flags);

    const int n = HSFusionRecog(codes, scores, np, p_indices, p_distances, ns, s_indices, s_distances);
    codes[n] = 0;
    return n;
}
