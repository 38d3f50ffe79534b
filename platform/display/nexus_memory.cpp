#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

#include "platform/display/nexus_display_impl.h"
#include "platform/media/nexus_audio_output.h"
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
    // Large freed blocks kept for reuse, with their capacities. The board's heap is one region
    // mapped once, so a block handed out again costs nothing; here each page first touched
    // costs a fault, on a virtual machine tens of microseconds. The sanitizer build frees
    // every block, so that a use after free is caught.
    std::unordered_map<void*, size_t> capacity;
    std::vector<void*> spare;
    size_t spare_bytes = 0;
};
Blocks& blocks() {
    static Blocks* b = new Blocks;
    return *b;
}
}  // namespace

std::mutex& plat_heap_mutex() { return blocks().m; }

namespace {

#if defined(__SANITIZE_ADDRESS__)
std::atomic<bool> g_keep_blocks{false};
#else
std::atomic<bool> g_keep_blocks{true};
#endif
constexpr size_t kKeptBlock = 64 * 1024;
constexpr size_t kKeptBytes = 256u * 1024u * 1024u;

// Blocks of 2 MB and more (the catalogue's tables, the big surfaces) are mapped in whole huge
// pages where the host allows them: their first touch then costs one fault per 2 MB instead of
// one per 4 KB, nearer the board's heap, which is mapped once. The mapping's length by block,
// under the lock.
constexpr size_t kHugePage = 2u << 20;
std::unordered_map<void*, size_t>& huge_blocks() {
    static auto* m = new std::unordered_map<void*, size_t>;
    return *m;
}

// A zeroed block of size bytes on a 2 MB boundary, or null. Called under the lock.
void* map_huge(size_t size) {
    const size_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = (uintptr_t)raw, aligned = (start + kHugePage - 1) & ~(uintptr_t)(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length) munmap((void*)(aligned + length), end - (aligned + length));
    void* p = (void*)aligned;
    madvise(p, length, MADV_HUGEPAGE);  // a hint: without huge pages the block is an ordinary mapping
    huge_blocks()[p] = length;
    return p;
}

void release(void* p) {
    auto huge = huge_blocks().find(p);
    if (huge == huge_blocks().end()) {
        free(p);
        return;
    }
    munmap(p, huge->second);
    huge_blocks().erase(huge);
}

// A zeroed block of at least size bytes: a kept one that fits (at most twice the size), or
// a new one. Called under the lock.
void* take_block(Blocks& b, size_t size) {
    const bool keep = g_keep_blocks.load() && size >= kKeptBlock;
    if (keep) {
        size_t best = 0;
        for (size_t i = 0; i < b.spare.size(); i++) {
            size_t c = b.capacity[b.spare[i]];
            if (c >= size && c <= 2 * size && (best == 0 || c < b.capacity[b.spare[best - 1]])) best = i + 1;
        }
        if (best != 0) {
            void* p = b.spare[best - 1];
            b.spare.erase(b.spare.begin() + (long)(best - 1));
            b.spare_bytes -= b.capacity[p];
            memset(p, 0, size);
            return p;
        }
    }
    void* p = keep && size >= kHugePage ? map_huge(size) : calloc(1, size);
    if (p != nullptr && keep) b.capacity[p] = size;
    return p;
}

void give_back(Blocks& b, void* p) {
    auto kept = b.capacity.find(p);
    if (kept != b.capacity.end() && b.spare_bytes + kept->second <= kKeptBytes) {
        b.spare.push_back(p);
        b.spare_bytes += kept->second;
        return;
    }
    if (kept != b.capacity.end()) b.capacity.erase(kept);
    release(p);
}
}  // namespace

void plat_memory_set_heap_size(unsigned bytes) { g_heap_size.store(bytes); }
void plat_memory_set_fail(bool fail) { g_fail.store(fail); }
void plat_memory_keep_freed(bool keep) { g_keep_blocks.store(keep); }

void NEXUS_Platform_GetConfiguration(NEXUS_PlatformConfiguration* config) {
    *config = NEXUS_PlatformConfiguration{};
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
    if (b.used + size > g_heap_size.load()) return NEXUS_OUT_OF_DEVICE_MEMORY;
    void* p = take_block(b, size);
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
    give_back(b, memory);
}

NEXUS_Error NEXUS_Heap_GetStatus(NEXUS_HeapHandle heap, NEXUS_MemoryStatus* status) {
    if (heap != &g_heap0 || status == nullptr) return NEXUS_INVALID_PARAMETER;
    Blocks& b = blocks();
    std::lock_guard<std::mutex> lk(b.m);
    unsigned size = g_heap_size.load();
    status->size = size;
    status->free = b.used > size ? 0u : size - (unsigned)b.used;
    return NEXUS_SUCCESS;
}
