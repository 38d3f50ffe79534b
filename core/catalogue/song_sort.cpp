// Orderings of a song table in memory: by number without repeats, and the display order.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/platform_buffer.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"

namespace {
// A key's first eight bytes as one number (big-endian, so numbers order like the bytes) and
// the index of its record.
struct Prefixed {
    uint64_t prefix;
    uint32_t index;
};

uint64_t prefix_of(const uint8_t* key, int key_len) {
    uint64_t p = 0;
    memcpy(&p, key, key_len < 8 ? (size_t)key_len : 8);
    if constexpr (std::endian::native == std::endian::little) p = __builtin_bswap64(p);
    return p;
}

// Keys of up to nine decimal digits (song numbers) sort like their values, which fit in 30
// bits: fewer radix passes than their bytes.
bool decimal_keys(const uint8_t* keys, int key_len, int n) {
    if (key_len > 9) return false;
    for (size_t i = 0; i < (size_t)n * key_len; i++) {
        if (keys[i] < '0' || keys[i] > '9') return false;
    }
    return true;
}

uint64_t value_of(const uint8_t* key, int key_len) {
    uint64_t v = 0;
    for (int b = 0; b < key_len; b++) v = v * 10 + (key[b] - '0');
    return v;
}

constexpr int DIGIT_BITS = 11;
constexpr size_t BUCKETS = (size_t)1 << DIGIT_BITS;

// Stable least-significant-digit radix sort of the prefixes, over the bits in which they
// differ only. The result ends in a or b; returns which.
Prefixed* radix_sort(Prefixed* a, Prefixed* b, int n, uint32_t* count) {
    uint64_t differ = 0;
    for (int i = 1; i < n; i++) differ |= a[i].prefix ^ a[0].prefix;
    if (differ == 0) return a;
    const int low = __builtin_ctzll(differ);
    const int passes = (64 - __builtin_clzll(differ) - low + DIGIT_BITS - 1) / DIGIT_BITS;
    for (int d = 0; d < passes; d++) {
        const int shift = low + d * DIGIT_BITS;
        memset(count, 0, BUCKETS * sizeof *count);
        for (int i = 0; i < n; i++) count[(a[i].prefix >> shift) & (BUCKETS - 1)]++;
        uint32_t sum = 0;
        for (size_t v = 0; v < BUCKETS; v++) {
            uint32_t k = count[v];
            count[v] = sum;
            sum += k;
        }
        for (int i = 0; i < n; i++) b[count[(a[i].prefix >> shift) & (BUCKETS - 1)]++] = a[i];
        Prefixed* t = a;
        a = b;
        b = t;
    }
    return a;
}

// Orders each run of equal prefixes by the rest of the key, keeping equal keys in order.
void order_ties(Prefixed* p, int n, const uint8_t* keys, int key_len) {
    const int rest = key_len - 8;
    auto before = [&](const Prefixed& x, const Prefixed& y) {
        return memcmp(keys + (size_t)x.index * key_len + 8, keys + (size_t)y.index * key_len + 8, (size_t)rest) < 0;
    };
    for (int b = 0; b < n;) {
        int e = b + 1;
        while (e < n && p[e].prefix == p[b].prefix) e++;
        if (e - b > 32) {
            std::stable_sort(p + b, p + e, before);
        } else {
            // Short runs, often of equal keys already in order: insertion keeps them in place.
            for (int i = b + 1; i < e; i++) {
                Prefixed x = p[i];
                int j = i;
                for (; j > b && before(x, p[j - 1]); j--) p[j] = p[j - 1];
                p[j] = x;
            }
        }
        b = e;
    }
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

bool order_by_keys(const uint8_t* keys, int key_len, int n, uint32_t* order) {
    for (int i = 0; i < n; i++) order[i] = (uint32_t)i;
    if (n <= 1) return true;
    PlatformBuffer a_mem((size_t)n * sizeof(Prefixed)), b_mem((size_t)n * sizeof(Prefixed)),
        count_mem(BUCKETS * sizeof(uint32_t));
    Prefixed* a = a_mem.as<Prefixed>();
    Prefixed* b = b_mem.as<Prefixed>();
    if (a == nullptr || b == nullptr || count_mem.as<uint32_t>() == nullptr) return false;
    if (decimal_keys(keys, key_len, n)) {
        for (int i = 0; i < n; i++) a[i] = {value_of(keys + (size_t)i * key_len, key_len), (uint32_t)i};
    } else {
        for (int i = 0; i < n; i++) a[i] = {prefix_of(keys + (size_t)i * key_len, key_len), (uint32_t)i};
    }
    Prefixed* sorted = radix_sort(a, b, n, count_mem.as<uint32_t>());
    if (key_len > 8) order_ties(sorted, n, keys, key_len);
    for (int i = 0; i < n; i++) order[i] = sorted[i].index;
    return true;
}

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
    // The keys are gathered once so that the passes never touch the records.
    if (keys) {
        for (int i = 0; i < n; i++)
            memcpy(keys + (size_t)i * no_length, records + (size_t)i * size + no_offset, (size_t)no_length);
    }
    if (!keys || !a || !b || !spare_mem.as<char>() || !order_by_keys(keys, no_length, n, a)) {
        DPRINTF(2, "no memory to sort %d records", n);
        return n;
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

namespace {
bool first_languages(char language) { return language >= '1' && language <= '3'; }

// Rows that lead the display order: Mandarin, Cantonese and Minnan, unless some row has a
// language code below '1' (a space excepted), which then sorts first and leaves no leading
// run (the order is by name length and name alone).
int leading_run(const SONGDATA* song, int count) {
    int run = 0;
    for (int i = 0; i < count; i++) {
        unsigned char l = (unsigned char)song[i].Language;
        if (l < '1' && l != ' ') return 0;
        if (first_languages(song[i].Language)) run++;
    }
    return run;
}

bool in_name_order(const SONGDATA* song, int count) {
    for (int i = 1; i < count; i++) {
        if (cmp_song(&song[i - 1], &song[i]) > 0) return false;
    }
    return true;
}

// True when sorting would change nothing but the order of rows with equal names.
bool in_display_order(const SONGDATA* song, int count, int run) {
    for (int i = 0; i < count; i++) {
        if (first_languages(song[i].Language) != (i < run)) return false;
    }
    return in_name_order(song, run) && in_name_order(song + run, count - run);
}

// Key of the display order: the part (leading run or not), SongCnt and the 20 name bytes.
constexpr int kOrderKey = 22;
}  // namespace

void sort_song_by_new(SONGDATA* song, int count) {
    if (song == nullptr || count <= 1) return;
    const int run = leading_run(song, count);
    DPRINTF(3, "first song of the other languages: %d", run);
    // A table already in order (every reload of an unchanged catalogue) is not touched, so
    // readers on other threads never see it move.
    if (in_display_order(song, count, run)) return;
    PlatformBuffer keys_mem((size_t)count * kOrderKey), order_mem((size_t)count * 4), spare_mem(sizeof(SONGDATA));
    uint8_t* keys = keys_mem.as<uint8_t>();
    uint32_t* order = order_mem.as<uint32_t>();
    if (keys && order && spare_mem.as<char>()) {
        for (int i = 0; i < count; i++) {
            uint8_t* k = keys + (size_t)i * kOrderKey;
            k[0] = run > 0 && !first_languages(song[i].Language);
            k[1] = (uint8_t)song[i].SongCnt;
            memcpy(k + 2, song[i].SongName, sizeof song[i].SongName);
        }
        if (order_by_keys(keys, kOrderKey, count, order)) {
            permute((char*)song, sizeof(SONGDATA), order, count, spare_mem.as<char>());
            return;
        }
    }
    // Without work memory: the same order, sorted in place.
    DPRINTF(2, "no memory to sort %d records", count);
    qsort(song, (size_t)count, sizeof(SONGDATA), cmp_cloud_song);
    qsort(song, (size_t)run, sizeof(SONGDATA), cmp_song);
    qsort(song + run, (size_t)(count - run), sizeof(SONGDATA), cmp_song);
}
