// The recogniser's stages behind HSEngine.h: instances, normalisation, structure and pattern
// features, matching and fusion, and the scratch memory they share. Main thread only: every
// stage works in the module-level areas below, one stage at a time.
#pragma once
#include <array>
#include <cstdint>

// Dictionary image: five block sizes, then the blocks back to back.
constexpr int HS_CLASS_COUNT = 10836;
constexpr int HS_IMAGE_HEAD = 20;
constexpr int HS_BLOCK_COUNT = 5;
// Structure template set: records start after a 256-byte head.
constexpr int HS_STRUCT_HEAD = 256;
// Pattern template set head: offsets of the values the recogniser reads.
constexpr int HS_PAT_DIVISOR = 68, HS_PAT_VECTOR = 72, HS_PAT_RAW_LEN = 76, HS_PAT_OUT_COUNT = 80,
              HS_PAT_LIMITS = 84, HS_PAT_GROUP_COUNTS = 160, HS_PAT_GROUP_SIZES = 188, HS_PAT_GROUPS = 256;
constexpr int HS_GROUP_COUNT = 7;
// Flag bit that selects each group, in group order.
constexpr int HS_GROUP_FLAGS[HS_GROUP_COUNT] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x80};
constexpr int HS_FLAG_SEED = 0x40;

constexpr int HS_RAW_FEATURES = 1024;
constexpr int HS_GRID = 64;
constexpr int HS_MAX_SEGMENTS = 75;
constexpr int HS_MAX_POINTS = 256;  // a record's point count is 8-bit
constexpr int HS_LIST_LIMIT = 100;
constexpr int HS_MAX_RESULTS = 10;
constexpr uint16_t HS_LIST_END = 0xFFFF;
constexpr int32_t PATTERN_MAX_DISTANCE = 2147483647;

// One engine instance: everything points into the dictionary image.
struct HSKernel {
    int32_t reserved0;
    int32_t class_count;
    int32_t reserved1;
    const uint8_t* templates;  // structure: block 3; pattern: block 4
    const uint8_t* auxiliary;  // structure: template index (block 1); pattern: projection (block 2)
    const uint8_t* code_table;
    const uint8_t* clusters;   // never set: no cluster pre-selection
    const uint8_t* user_set;   // never set
};

// A structure template or the input's segment end points (2k points for k segments).
struct HSStructRecord {
    uint16_t class_index;
    uint8_t count;
    int32_t points[HS_MAX_POINTS][2];
};

// Engine state: written by start and end, read by recognition. Main thread only.
extern HSKernel g_KernelStruct, g_KernelPattern;
extern HSKernel* pRecogSTRUCT;
extern HSKernel* pRecogPATTERN;
extern const uint16_t* pCodeTab;
extern const uint16_t* g_pCodeTab;
extern const int16_t* pPATTERNTrans;
// Scratch areas shared by the stages of one recognition. Main thread only.
extern uint8_t g_StrokeBuffer[4096];
extern uint8_t g_pBuffer[4096];
extern uint8_t g_pFeature[4096];
// Per-call settings of the pattern recogniser.
extern int32_t g_iVectorNum;
extern int32_t g_iMaxCandNum;
extern const int32_t* g_piMaxLimitValue;

// Tables.
extern const int8_t g_iArctg100[100];
extern const int16_t g_iSecant[46];
extern const std::array<int32_t, 4096> g_iSqrt;  // floor(1000 * sqrt(1 + r^2 + c^2)) at r * 64 + c
extern const std::array<int32_t, 511> g_iSquare;  // (i - 255)^2

// Init
HSKernel* HSStartEngineFromPointer(HSKernel* instance, const uint8_t* templates, const uint8_t* auxiliary,
                                   const uint8_t* code_table, const uint8_t* clusters);
void HSEndEngineToPointer(void);
int HSGetStrokeBufferLength(const int16_t* points);
uint16_t HSIndexTransformCode(uint16_t index);

// Normal
void HSLinearNormalization(int16_t* list, int width, int height, int mode, int ratio, int32_t* box);
void HSNonLinearNormalization_DotDensity(int16_t* list, int width, int height, int mode, int ratio, int weight);

// StrFeat
int HSSTRUCTComputeFeature(int16_t* list, int32_t* out);
int HSLineDire(int x1, int y1, int x2, int y2);
int HSGetDistance(int x1, int y1, int x2, int y2);
int HSArctg100(int t);

// PatFeat
void HSPATTERNComputeFeature(const int16_t* list, uint16_t* raw);
void HSFillOneLine(const uint8_t* start, int length, int step, int crossings, uint16_t* counters);
void HSDumpFeatureToBuffer(uint8_t direction, uint16_t* counters);
void HSPATTERNTransformFeature(const int16_t* matrix, const uint8_t* head, const uint16_t* raw, int32_t* out);

// PatMatch
int HSPATTERNRecog(const HSKernel* instance, const int16_t* list, uint16_t* indices, int32_t* distances, int limit,
                   int flags);
const uint8_t* HSPATTERNRecogRound(int count, const uint8_t* group, const int32_t* features, uint16_t* indices,
                                   int32_t* distances, int* found, const uint8_t* hint);

// StrMatch
int HSSTRUCTRecog(const HSKernel* instance, int16_t* list, uint16_t* indices, int32_t* distances, int limit,
                  const uint16_t* candidates, int flags);
int HSSTRUCTReadBuffer(const uint8_t* area, HSStructRecord* record, int offset);
int HSSTRUCTMatch(const HSStructRecord* tmpl, const HSStructRecord* input);

// Kernel
int HSSaveResultWithSameCode(uint16_t cls, int32_t distance, uint16_t* indices, int32_t* distances, int count,
                             int limit);
int HSSaveResultWithoutSameCode(uint16_t cls, int32_t distance, uint16_t* indices, int32_t* distances, int count,
                                int limit);
int HSFusionRecog(uint16_t* codes, int32_t* scores, int np, uint16_t* p_indices, int32_t* p_distances, int ns,
                  const uint16_t* s_indices, const int32_t* s_distances);
int HSGetResultIndex(uint16_t cls, const uint16_t* classes, int count);
// A fusion entry: the score is kept in 64 bits so that the closest matches keep their order.
struct HSFusionEntry {
    uint16_t class_index;
    int64_t score;
};
int HSCompareSim(const HSFusionEntry* a, const HSFusionEntry* b);

// Little-endian reads of the dictionary image (its head may be unaligned).
inline int32_t hs_read32(const uint8_t* p) {
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}
inline uint16_t hs_read16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
