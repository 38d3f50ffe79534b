// Marks on the cloud-only songs that are new on the server, and the tablet's copy of them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr unsigned char NEW_ON_SERVER = 0xFF;  // in LF[0] of a cloud-block row

bool first_languages(char language) { return language >= '1' && language <= '3'; }
}  // namespace

void mark_server_new_song(void) {
    if (g_SongData == nullptr) return;
    SONGDATA* block = g_SongData + g_local_song_cnt;
    const int count = (int)g_CloudCount;
    int run = 0;  // the block leads with its Mandarin, Cantonese and Minnan songs
    while (run < count && first_languages(block[run].Language)) run++;

    FILE* f = plat_fopen("/mnt/vod_tolm/newsong_server.txt", "rb");
    if (f == nullptr) return;
    SONGDATA_8 record;
    SONGDATA row;
    while (fread(&record, sizeof record, 1, f) == 1) {
        song_txt_8_2_medium(&row, &record);
        // Both parts are ordered by name length and name; the number is not compared.
        const bool first = first_languages(row.Language);
        SONGDATA* part = first ? block : block + run;
        void* hit = bsearch(&row, part, (size_t)(first ? run : count - run), sizeof(SONGDATA), cmp_song);
        if (hit) ((SONGDATA*)hit)->LF[0] = (char)NEW_ON_SERVER;
    }
    fclose(f);
}

void write_pad_cloud_new_song_file_from_mem(void) {
    // The file is made whole in memory: at most one entry per cloud row, and most loads find
    // the same marks, when the file is left as it is.
    std::vector<char> entries;
    const SONGDATA* block = g_SongData ? g_SongData + g_local_song_cnt : nullptr;
    for (uint32_t i = 0; block && i < g_CloudCount; i++) {
        if ((unsigned char)block[i].LF[0] != NEW_ON_SERVER) continue;
        // The tablet reads 173-byte entries; the row leads, the rest is blank up to CR LF.
        char entry[sizeof(SONGDATA_8)];
        memcpy(entry, &block[i], sizeof(SONGDATA));
        memset(entry + sizeof(SONGDATA), ' ', sizeof entry - sizeof(SONGDATA) - 2);
        memcpy(entry + sizeof entry - 2, "\r\n", 2);
        entries.insert(entries.end(), entry, entry + sizeof entry);
    }
    write_tablet_copy("/mnt/vod_tolm/pad_newsong_server.txt", entries.data(), (int)entries.size(), true);
}
