// The list of cloud songs the local disks lack ("song_vexo_diff_app.txt"): rebuilt from the
// cloud sheet by an external merge sort, and given back a song when a local copy is deleted.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr const char* DATA_DIR = CLOUD_DATA_DIR;
constexpr unsigned CHUNK_ROWS = 200000;

void data_path(char* path, size_t size, const char* name) { snprintf(path, size, "%s/%s", DATA_DIR, name); }

void chunk_path(char* path, size_t size, unsigned stamp) { snprintf(path, size, "%s/file.%u", DATA_DIR, stamp); }

void remove_chunks(unsigned base, unsigned chunks) {
    char path[64];
    for (unsigned k = 0; k < chunks; k++) {
        chunk_path(path, sizeof path, base + k);
        plat_remove(path);
    }
}

// A live chunk of the merge: its open file and its smallest record not yet written.
struct Head {
    FILE* fp;
    SONGDATA song;
};

bool next_record(Head& h) { return fread(&h.song, sizeof h.song, 1, h.fp) == 1; }

// Merges the sorted chunks into out; -1 when a chunk cannot be opened.
int merge_chunks(unsigned base, unsigned chunks, FILE* out) {
    std::vector<Head> heads;
    char path[64];
    for (unsigned k = 0; k < chunks; k++) {
        chunk_path(path, sizeof path, base + k);
        Head h{plat_fopen(path, "rb"), {}};
        if (h.fp == nullptr) {
            for (Head& open : heads) fclose(open.fp);
            return -1;
        }
        if (next_record(h)) {
            heads.push_back(h);
        } else {
            fclose(h.fp);
        }
    }
    while (!heads.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < heads.size(); i++) {
            if (cmp_cloud_song(&heads[i].song, &heads[best].song) < 0) best = i;
        }
        if (fwrite(&heads[best].song, sizeof(SONGDATA), 1, out) != 1) {
            for (Head& open : heads) fclose(open.fp);
            return -1;
        }
        if (!next_record(heads[best])) {
            fclose(heads[best].fp);
            heads[best] = heads.back();
            heads.pop_back();
        }
    }
    return 0;
}
}  // namespace

int cloud_sheet_split(FILE* sheet, const SONGDATA* local, int local_count, unsigned base, unsigned chunk_rows,
                      unsigned* chunks) {
    *chunks = 0;
    FILE* chunk = nullptr;
    unsigned in_chunk = 0;
    SONGDATA_8 wide;
    int result = 0;
    while (fread(&wide, sizeof wide, 1, sheet) == 1) {
        // Numbers name files later on: a record without eight digits is no song.
        if (!song_no_legal(wide.SongNo, 8)) continue;
        if (search_song_by_sorted_no(local, local_count, wide.SongNo) >= 0) continue;
        if (chunk == nullptr || in_chunk >= chunk_rows) {
            if (chunk != nullptr && fclose(chunk) != 0) {
                chunk = nullptr;
                result = -1;
                break;
            }
            char path[64];
            chunk_path(path, sizeof path, base + *chunks);
            chunk = plat_fopen(path, "wb");
            if (chunk == nullptr) {
                DPRINTF(1, "can't create %s", path);  // the split's failure is said once, below
                result = -1;
                break;
            }
            ++*chunks;
            in_chunk = 0;
        }
        SONGDATA narrow;
        song_txt_8_2_medium(&narrow, &wide);
        if (fwrite(&narrow, sizeof narrow, 1, chunk) != 1) {
            result = -1;
            break;
        }
        in_chunk++;
    }
    if (chunk != nullptr && fclose(chunk) != 0) result = -1;
    if (result != 0) DPRINTF(2, "the cloud's missing songs not split: a chunk could not be written");
    return result;
}

int cloud_missing_list_build(unsigned chunk_rows, SONGDATA* scratch) {
    struct timeval now;
    plat_gettimeofday(&now);
    const unsigned base = (unsigned)now.tv_sec;
    char path[96];
    data_path(path, sizeof path, "song_server_list.txt");
    FILE* sheet = plat_fopen(path, "rb");
    if (sheet == nullptr) {
        // A machine that has not had the cloud's sheet yet has no songs to miss: no failure.
        if (errno == ENOENT) DPRINTF(1, "%s not there yet: no missing songs", path);
        else DPRINTF(2, "can't open %s", path);
        return -1;
    }
    unsigned chunks = 0;
    const int split = cloud_sheet_split(sheet, g_SongData, (int)g_local_song_cnt, base, chunk_rows, &chunks);
    fclose(sheet);
    if (split != 0) {
        remove_chunks(base, chunks);
        return -1;
    }
    for (unsigned k = 0; k < chunks; k++) {
        chunk_path(path, sizeof path, base + k);
        const int rows = read_song_txt(path, scratch, (int)chunk_rows);
        if (rows <= 0) continue;
        qsort(scratch, (size_t)rows, sizeof(SONGDATA), cmp_cloud_song);
        if (write_file(path, scratch, rows * (int)sizeof(SONGDATA)) < 0) {
            DPRINTF(1, "the cloud's missing songs not sorted: %s could not be written", path);
            remove_chunks(base, chunks);
            return -1;
        }
    }
    // The new list is whole on the disk before it takes the list's name; a failure keeps the old.
    char list[96];
    data_path(list, sizeof list, "song_vexo_diff_app.txt");
    SafeFileCallerSays says;  // a failure is said once, below
    SafeFileWriter out(list);
    const bool written = out.file() != nullptr && merge_chunks(base, chunks, out.file()) == 0 &&
                         !ferror(out.file()) && out.prepare() == 0;
    bool placed = false;
    if (written) {
        std::lock_guard<std::mutex> lock(cloud_diff_mutex);
        placed = out.commit() == 0;
    }
    remove_chunks(base, chunks);
    if (!placed) {
        DPRINTF(2, "%s not written: it lists the cloud's songs it listed before", list);
        return -1;
    }
    sync();
    return 0;
}

int get_cloud_different_song_list_file(void) {
    if (g_SongData == nullptr) return -1;
    return cloud_missing_list_build(CHUNK_ROWS, g_SongData);
}

char Ftp_Delete_Song(const char* song_no) {
    char path[96];
    data_path(path, sizeof path, "song_server_list.txt");
    FILE* sheet = plat_fopen(path, "rb");
    if (sheet == nullptr) {
        // A machine that has not had the cloud's sheet yet has no cloud side to put the song on.
        if (errno != ENOENT) fprintf(stderr, "Unable to open file '%s' for write \n", path);
        return -1;
    }
    if (!song_no_legal(song_no, 8)) {
        fclose(sheet);
        return 0;
    }
    SONGDATA_8 wide;
    bool offered = false;
    while (!offered && fread(&wide, sizeof wide, 1, sheet) == 1) {
        offered = memcmp(wide.SongNo, song_no, sizeof wide.SongNo) == 0;
    }
    fclose(sheet);
    if (!offered) return 0;
    SONGDATA narrow;
    song_txt_8_2_medium(&narrow, &wide);
    data_path(path, sizeof path, "song_vexo_diff_app.txt");
    int added;
    {
        std::lock_guard<std::mutex> lock(cloud_diff_mutex);
        added = write_file_add(path, &narrow, (int)sizeof narrow);
    }
    // Not added (logged): the cloud part offers it again once its list is built anew.
    return added == (int)sizeof narrow ? 1 : -1;
}

void cloud_catalogue_reread(void) {
    sort_song_no(g_SongData, (int)g_local_song_cnt, sizeof(SONGDATA), 8, 0);
    if (get_cloud_different_song_list_file() != 0) DPRINTF(1, "the cloud's songs are read from the list made before");
    char path[96];
    snprintf(path, sizeof path, "%s/pad_song_vexo.txt", DATA_DIR);
    int count = read_song_txt(path, g_SongData, (int)SONG_TABLE_ROWS);
    if (count < 0) count = 0;
    g_local_song_cnt = (uint32_t)count;
    hard_msg.SongAll = count;
    read_cloud_song_list();
    mark_server_new_song();
    write_pad_cloud_new_song_file_from_mem();
    Get_SongStrokeData();
}
