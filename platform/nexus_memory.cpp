/*
 * Provides platform memory as one heap, backed by calloc and bounded by a settable size.
 * Allocation records each block's size in a map, free looks the block up there to take its bytes
 * off the used count, and the status call works out the free bytes from that same count, all under
 * one mutex. The heap size and the failure switch are atomics, so they can be changed without the
 * lock.
 */
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/nexus_display_impl.h"
#include "platform/nexus_audio_output.h"
#include "platform/nexus_platform.h"

struct NEXUS_Heap {
    int index;
};

namespace {
NEXUS_Heap g_heap0{0};
std::atomic<unsigned> g_heap_size{384u * 1024u * 1024u};
std::atomic<bool> g_fail{false};

// Live blocks and their sizes; guarded by lock(). Never destroyed, so threads still
// running at exit find it intact.
struct Blocks {
    std::mutex m;
    std::unordered_map<void*, size_t> sizes;
    size_t used = 0;
};
Blocks& blocks() {
    static Blocks* b = new Blocks;
    return *b;
}
}  // namespace

void plat_memory_set_heap_size(unsigned bytes) { g_heap_size.store(bytes); }
void plat_memory_set_fail(bool fail) { g_fail.store(fail); }

void NEXUS_Platform_GetConfiguration(NEXUS_PlatformConfiguration* config) {
    *config = NEXUS_PlatformConfiguration{};
    // The reset above has to stay first, as it would wipe anything set before it; it leaves the
    // other heap slots null.
    config->heap[0] = &g_heap0;
    plat_video_outputs_configure(config);
    plat_audio_outputs_configure(config);
}

void NEXUS_Memory_GetDefaultAllocationSettings(NEXUS_MemoryAllocationSettings* settings) {
    settings->heap = nullptr;
    settings->alignment = 0;
}

NEXUS_Error NEXUS_Memory_Allocate(size_t size, const NEXUS_MemoryAllocationSettings*,
                                  void** memory) {
    *memory = nullptr;
    if (g_fail.load() || size == 0) return NEXUS_OUT_OF_DEVICE_MEMORY;
    Blocks& b = blocks();
    std::lock_guard<std::mutex> lk(b.m);
    // Checked under the same lock that updates used, so two threads can't both take the last
    // bytes. In a heap of 100 with 60 used, 40 more fit and 41 fail.
    if (b.used + size > g_heap_size.load()) return NEXUS_OUT_OF_DEVICE_MEMORY;
    void* p = calloc(1, size);
    if (p == nullptr) return NEXUS_OUT_OF_DEVICE_MEMORY;
    b.sizes[p] = size;
    b.used += size;
    *memory = p;
    return NEXUS_SUCCESS;
}

void NEXUS_Memory_Free(void* memory) {
    if (memory == nullptr) return;
    Blocks& b = blocks();
    std::lock_guard<std::mutex> lk(b.m);
    auto it = b.sizes.find(memory);
    if (it == b.sizes.end()) return;  // not ours: ignore rather than corrupt the heap
    b.used -= it->second;
    b.sizes.erase(it);
    free(memory);
}

NEXUS_Error NEXUS_Heap_GetStatus(NEXUS_HeapHandle heap, NEXUS_MemoryStatus* status) {
    if (heap != &g_heap0 || status == nullptr) return NEXUS_INVALID_PARAMETER;
    Blocks& b = blocks();
    std::lock_guard<std::mutex> lk(b.m);
    unsigned size = g_heap_size.load();
    status->size = size;
    // The size may have been lowered beneath what is in use; a size of 100 with 130 used reports 0
    // instead of wrapping around.
    status->free = b.used > size ? 0u : size - (unsigned)b.used;
    return NEXUS_SUCCESS;
}
