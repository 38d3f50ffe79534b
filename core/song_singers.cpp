// The singers the song catalogue names, merged into the singer table.
#include <cstdlib>
#include <cstring>

#include "core/song_data.h"
#include "core/vexo_debug.h"

namespace {
int cmp_singer_name(const void* a, const void* b) {
    return memcmp(((const SINGERDATA*)a)->sname, ((const SINGERDATA*)b)->sname, 10);
}

// Singer names in the sweep compare like strncmp: unsigned bytes, at most ten, up to a NUL.
int cmp_name(const char* table_name, const char* song_singer) { return strncmp(table_name, song_singer, 10); }

// Categories of created singers: '1'..'9' from the song, else ':' male, '<' female, '>' other.
char singer_category(const SONGDATA* song) {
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
    default: return category - '1';
    }
}

void make_singer(SINGERDATA* s, const SONGDATA* song, unsigned number) {
    s->sno[0] = singer_category(song);
    // Three base-32 digits written '@' to '_'.
    s->sno[1] = (char)(0x40 + ((number >> 10) & 31));
    s->sno[2] = (char)(0x40 + ((number >> 5) & 31));
    s->sno[3] = (char)(0x40 + (number & 31));
    memcpy(s->sname, song->Singer, sizeof s->sname);
    memcpy(s->spare, song->SingerWord, sizeof s->spare);
    s->lf[0] = '\r';
    s->lf[1] = '\n';
}
}  // namespace

int get_song_singer(SINGERDATA* singer_data, int singer_count) {
    if (singer_data == nullptr || g_SongData == nullptr || singer_count < 0) return singer_count;
    const int songs = (int)g_local_song_cnt;
    qsort(g_SongData, (size_t)songs, sizeof(SONGDATA), cmp_singer_song);
    qsort(singer_data, (size_t)singer_count, sizeof(SINGERDATA), cmp_singer_name);

    unsigned counters[12] = {};
    int total = singer_count;
    int t = 0;  // sweep position in the sorted part of the table
    for (int g = 0; g < songs;) {
        const SONGDATA* song = &g_SongData[g];
        const char* s = song->Singer;
        while (t < singer_count && cmp_name(singer_data[t].sname, s) < 0) singer_data[t++].sname[0] = 0;
        if (t < singer_count && cmp_name(singer_data[t].sname, s) == 0) {
            memcpy(singer_data[t].spare, song->SingerWord, sizeof singer_data[t].spare);
            t++;
        } else if (total < (int)SINGER_TABLE_ROWS &&
                   (song->Language != '6' || is_characters_ascii((const unsigned char*)s, 10))) {
            unsigned& counter = counters[category_slot(singer_category(song))];
            make_singer(&singer_data[total++], song, counter++);
        }
        while (g < songs && memcmp(g_SongData[g].Singer, s, 10) == 0) g++;
    }
    while (t < singer_count) singer_data[t++].sname[0] = 0;

    sort_song_by_new(g_SongData, songs);
    DPRINTF(3, "singers %d, from songs %d", singer_count, total - singer_count);
    return total;
}
