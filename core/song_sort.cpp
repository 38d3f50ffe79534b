// Orderings of a song table in memory: by number without repeats, and the display order.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/platform_buffer.h"
#include "core/song_data.h"
#include "core/vexo_debug.h"

namespace {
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

bool order_by_keys(const uint8_t* keys, int key_len, int n, uint32_t* order) {
    for (int i = 0; i < n; i++) order[i] = (uint32_t)i;
    if (n <= 1) return true;
    PlatformBuffer spare_mem((size_t)n * 4);
    uint32_t* spare = spare_mem.as<uint32_t>();
    if (spare == nullptr) return false;
    // Least significant byte first; each pass is stable, so of equal keys the record that
    // came first stays first.
    uint32_t* a = order;
    uint32_t* b = spare;
    for (int pos = key_len - 1; pos >= 0; pos--) {
        if (distribute(keys, key_len, pos, a, b, n)) {
            uint32_t* t = a;
            a = b;
            b = t;
        }
    }
    if (a != order) memcpy(order, a, (size_t)n * 4);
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
