// Orderings of a song table in memory: by number without repeats, and the display order.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/song_data.h"
#include "core/vexo_debug.h"
#include "platform/nexus_platform.h"

namespace {
// Platform memory for the work arrays, freed on every way out.
class PlatformBuffer {
public:
    explicit PlatformBuffer(size_t bytes) {
        NEXUS_MemoryAllocationSettings settings;
        NEXUS_Memory_GetDefaultAllocationSettings(&settings);
        if (NEXUS_Memory_Allocate(bytes == 0 ? 1 : bytes, &settings, &p_) != NEXUS_SUCCESS) p_ = nullptr;
    }
    ~PlatformBuffer() {
        if (p_) NEXUS_Memory_Free(p_);
    }
    PlatformBuffer(const PlatformBuffer&) = delete;
    PlatformBuffer& operator=(const PlatformBuffer&) = delete;
    template <class T>
    T* as() const {
        return (T*)p_;
    }

private:
    void* p_ = nullptr;
};

// Stable counting sort of the index list by key byte pos; false when every key has the same
// byte there (the pass changes nothing and is skipped).
bool distribute(const uint8_t* keys, int key_len, int pos, const uint32_t* from, uint32_t* to, int n) {
    uint32_t count[257] = {};
    for (int i = 0; i < n; i++) count[keys[(size_t)from[i] * key_len + pos] + 1]++;
    for (int b = 0; b < 256; b++) {
        if (count[b + 1] == (uint32_t)n) return false;
    }
    for (int b = 0; b < 256; b++) count[b + 1] += count[b];
    for (int i = 0; i < n; i++) to[count[keys[(size_t)from[i] * key_len + pos]]++] = from[i];
    return true;
}

// Moves the records so that place k holds the record that was at order[k], following the
// cycles of the permutation with one spare record.
void permute(char* records, size_t size, uint32_t* order, int n, char* spare) {
    for (int start = 0; start < n; start++) {
        if (order[start] == (uint32_t)start) continue;
        memcpy(spare, records + (size_t)start * size, size);
        int k = start;
        while (order[k] != (uint32_t)start) {
            uint32_t src = order[k];
            memcpy(records + (size_t)k * size, records + (size_t)src * size, size);
            order[k] = (uint32_t)k;
            k = (int)src;
        }
        memcpy(records + (size_t)k * size, spare, size);
        order[k] = (uint32_t)k;
    }
}
}  // namespace

int sort_song_no(void* buffer, int all_count, int size, int no_length, int no_offset) {
    if (buffer == nullptr || all_count <= 1 || size <= 0 || no_length <= 0 || no_offset < 0 ||
        no_offset + no_length > size) {
        return all_count < 0 ? 0 : all_count;
    }
    char* records = (char*)buffer;
    const int n = all_count;
    PlatformBuffer keys_mem((size_t)n * no_length), a_mem((size_t)n * 4), b_mem((size_t)n * 4), spare_mem((size_t)size);
    uint8_t* keys = keys_mem.as<uint8_t>();
    uint32_t* a = a_mem.as<uint32_t>();
    uint32_t* b = b_mem.as<uint32_t>();
    if (!keys || !a || !b || !spare_mem.as<char>()) {
        DPRINTF(2, "no memory to sort %d records", n);
        return n;
    }
    // The keys are gathered once so that the passes never touch the records.
    for (int i = 0; i < n; i++) {
        memcpy(keys + (size_t)i * no_length, records + (size_t)i * size + no_offset, (size_t)no_length);
        a[i] = (uint32_t)i;
    }
    // Least significant character first; each pass is stable, so of equal keys the record that
    // came first stays first.
    for (int pos = no_length - 1; pos >= 0; pos--) {
        if (distribute(keys, no_length, pos, a, b, n)) {
            uint32_t* t = a;
            a = b;
            b = t;
        }
    }
    // a: indices in key order. Keep the first of each key, then the dropped ones behind them.
    int kept = 0, dropped = 0;
    for (int i = 0; i < n; i++) {
        bool repeat = i > 0 && memcmp(keys + (size_t)a[i] * no_length, keys + (size_t)a[i - 1] * no_length,
                                      (size_t)no_length) == 0;
        if (repeat) {
            b[dropped++] = a[i];
        } else {
            a[kept++] = a[i];
        }
    }
    memcpy(a + kept, b, (size_t)dropped * 4);
    permute(records, (size_t)size, a, n, spare_mem.as<char>());
    return kept;
}

void sort_song_by_new(SONGDATA* song, int count) {
    if (song == nullptr || count <= 1) return;
    qsort(song, (size_t)count, sizeof(SONGDATA), cmp_cloud_song);
    int first_other = 0;
    while (first_other < count && song[first_other].Language >= '1' && song[first_other].Language <= '3') {
        first_other++;
    }
    DPRINTF(3, "first song of the other languages: %d", first_other);
    qsort(song, (size_t)first_other, sizeof(SONGDATA), cmp_song);
    qsort(song + first_other, (size_t)(count - first_other), sizeof(SONGDATA), cmp_song);
}
