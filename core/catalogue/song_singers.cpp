// The singers the song catalogue names, merged into the singer table.
#include <cstdlib>
#include <cstring>

#include "core/platform_buffer.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"

namespace {
// Singer names in the sweep compare like strncmp: unsigned bytes, at most ten, up to a NUL.
int cmp_name(const char* table_name, const char* song_singer) { return strncmp(table_name, song_singer, 10); }

// Categories of created singers: '1'..'9' from the song, else ':' male, '<' female, '>' other.
char singer_category(const SONGDATA* song) {
    // A digit in Country wins over the voice, so SongTone matters only for songs without one in
    // '1' to '9'.
    if (song->Country >= '1' && song->Country <= '9') return song->Country;
    if (song->SongTone == 'M') return ':';
    if (song->SongTone == 'F') return '<';
    return '>';
}

int category_slot(char category) {
    switch (category) {
    case ':': return 9;
    case '<': return 10;
    case '>': return 11;
    // '1' to '9' take slots 0 to 8, which with the three above fill the twelve counters of
    // get_song_singer. Other characters would index outside them; singer_category returns none.
    default: return category - '1';
    }
}

void make_singer(SINGERDATA* s, const SONGDATA* song, unsigned number) {
    s->sno[0] = singer_category(song);
    // Three base-32 digits written '@' to '_'.
    s->sno[1] = (char)(0x40 + ((number >> 10) & 31));
    // Number 1000 is 0, 31 and 8 in base 32, written "@_H".
    s->sno[2] = (char)(0x40 + ((number >> 5) & 31));
    s->sno[3] = (char)(0x40 + (number & 31));
    memcpy(s->sname, song->Singer, sizeof s->sname);
    memcpy(s->spare, song->SingerWord, sizeof s->spare);
    s->lf[0] = '\r';
    s->lf[1] = '\n';
}
}  // namespace

namespace {
uint32_t hash_name(const char* name) {
    uint32_t h = 2166136261u;
    // All ten bytes count, padding included, the same ones the memcmp of the probe compares, so
    // equal names start at the same slot.
    for (int i = 0; i < 10; i++) h = (h ^ (unsigned char)name[i]) * 16777619u;
    return h;
}

bool names_in_order(const SINGERDATA* t, int n) {
    for (int i = 1; i < n; i++) {
        if (cmp_singer(&t[i - 1], &t[i]) > 0) return false;
    }
    return true;
}

// The first song (in table order) of every singer name the songs carry, in name order.
// Returns how many, or -1 without work memory.
int first_song_of_each_singer(int songs, uint32_t* first) {
    // A power of two, so that slots - 1 works as a mask, and at least twice the songs, so that a
    // probe meets a free slot: 3000 songs get 8192.
    size_t slots = 1024;
    while (slots < 2 * (size_t)songs) slots *= 2;
    PlatformBuffer slot_mem(slots * 4);
    uint32_t* slot = slot_mem.as<uint32_t>();  // song index + 1, 0 when free
    if (slot == nullptr) return -1;
    int distinct = 0;
    for (int i = 0; i < songs; i++) {
        const char* name = g_SongData[i].Singer;
        size_t h = hash_name(name) & (slots - 1);
        while (slot[h] != 0 && memcmp(g_SongData[slot[h] - 1].Singer, name, 10) != 0) h = (h + 1) & (slots - 1);
        // An occupied slot here holds the same name from an earlier song, so the lowest index
        // stays.
        if (slot[h] != 0) continue;
        slot[h] = (uint32_t)i + 1;
        first[distinct++] = (uint32_t)i;
    }
    PlatformBuffer keys_mem((size_t)distinct * 10), order_mem((size_t)distinct * 4);
    uint8_t* keys = keys_mem.as<uint8_t>();
    uint32_t* order = order_mem.as<uint32_t>();
    if (keys == nullptr || order == nullptr) return -1;
    for (int d = 0; d < distinct; d++) memcpy(keys + (size_t)d * 10, g_SongData[first[d]].Singer, 10);
    if (!order_by_keys(keys, 10, distinct, order)) return -1;
    // order holds positions in first; they become song indices here, written to order because
    // first is still being read.
    for (int d = 0; d < distinct; d++) order[d] = first[order[d]];
    memcpy(first, order, (size_t)distinct * 4);
    return distinct;
}
}  // namespace

// Merges two name-ordered lists: table A, C with songs by C, D blanks A, refreshes C and appends
// D, returning 3. Bad input or missing work memory returns singer_count with both tables
// untouched. singer_data needs room for SINGER_TABLE_ROWS rows.
int get_song_singer(SINGERDATA* singer_data, int singer_count) {
    if (singer_data == nullptr || g_SongData == nullptr || singer_count < 0) return singer_count;
    const int songs = (int)g_local_song_cnt;
    PlatformBuffer first_mem((size_t)songs * 4);
    const int singers = first_mem.as<uint32_t>() ? first_song_of_each_singer(songs, first_mem.as<uint32_t>()) : -1;
    if (singers < 0) {
        DPRINTF(2, "no memory to sort %d songs by singer", songs);
        return singer_count;
    }
    const uint32_t* first = first_mem.as<uint32_t>();
    if (!names_in_order(singer_data, singer_count))
        qsort(singer_data, (size_t)singer_count, sizeof(SINGERDATA), cmp_singer);

    unsigned counters[12] = {};
    // New rows go behind singer_count, where the sweep does not look, so the table may end
    // unsorted; blanked rows still count in total.
    int total = singer_count;
    int t = 0;  // sweep position in the sorted part of the table
    for (int g = 0; g < singers; g++) {
        const SONGDATA* song = &g_SongData[first[g]];
        const char* s = song->Singer;
        while (t < singer_count && cmp_name(singer_data[t].sname, s) < 0) singer_data[t++].sname[0] = 0;
        if (t < singer_count && cmp_name(singer_data[t].sname, s) == 0) {
            // A known singer keeps its sno; only spare is renewed from its first song.
            memcpy(singer_data[t].spare, song->SingerWord, sizeof singer_data[t].spare);
            t++;
        } else if (total < (int)SINGER_TABLE_ROWS &&
                   (song->Language != '6' || is_characters_ascii((const unsigned char*)s, 10))) {
            unsigned& counter = counters[category_slot(singer_category(song))];
            make_singer(&singer_data[total++], song, counter++);
        }
    }
    while (t < singer_count) singer_data[t++].sname[0] = 0;

    // This must follow the sweep, because first holds song indices and sorting moves the rows.
    sort_song_by_new(g_SongData, songs);
    DPRINTF(3, "singers %d, from songs %d", singer_count, total - singer_count);
    return total;
}
