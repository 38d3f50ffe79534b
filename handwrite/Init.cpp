// The two engine instances and the calls that fill and release them.
#include "handwrite/HSRecog.h"

HSKernel g_KernelStruct, g_KernelPattern;
const uint16_t* g_pCodeTab;

HSKernel* HSStartEngineFromPointer(HSKernel* instance, const uint8_t* templates, const uint8_t* auxiliary,
                                   const uint8_t* code_table, const uint8_t* clusters) {
    if (instance == nullptr) return nullptr;
    *instance = HSKernel{0, HS_CLASS_COUNT, 0, templates, auxiliary, code_table, clusters, nullptr};
    g_pCodeTab = reinterpret_cast<const uint16_t*>(code_table);
    return instance;
}

// Instances only point into the dictionary: there is nothing to release.
void HSEndEngineToPointer(void) {}

uint16_t HSIndexTransformCode(uint16_t index) { return g_pCodeTab[index]; }
