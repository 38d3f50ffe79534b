// Removing many songs from a list file in one pass: the numbers come sorted, each record is
// looked up by halving, and the kept records move up in place. A kill half-way leaves some
// kept records twice (the loader drops repeated numbers), never one lost.
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "library/delete/delete_files.h"
#include "library/delete_tool.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr size_t BLOCK_RECORDS = 2048;

bool pread_all(int fd, char* buf, size_t count, off_t at, size_t* got) {
    *got = 0;
    while (*got < count) {
        ssize_t n = pread(fd, buf + *got, count - *got, at + (off_t)*got);
        if (n < 0) return false;
        if (n == 0) break;
        *got += (size_t)n;
    }
    return true;
}

bool pwrite_all(int fd, const char* buf, size_t count, off_t at) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = plat_pwrite(fd, buf + done, count - done, at + (off_t)done);
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

bool listed(const char* rec, int size, const SONGDATA* song_data, int song_count, char* no) {
    if (size == (int)sizeof(SONGDATA_5)) {
        memcpy(no, "000", 3);
        memcpy(no + 3, rec, 5);
    } else {
        memcpy(no, rec, 8);
    }
    return search_song_by_sorted_no(song_data, song_count, no) >= 0;
}
}  // namespace

void delete_sorted_from_list(const char* path, const SONGDATA* song_data, int song_count, int size, FILE* dropped) {
    const int fd = plat_open(path, O_RDWR);
    if (fd < 0) return;
    const size_t rec_size = (size_t)size;
    std::unique_ptr<char[]> block(new char[rec_size * BLOCK_RECORDS]);
    off_t read_at = 0, write_at = 0;
    bool ok = true;
    for (;;) {
        size_t got = 0;
        if (!pread_all(fd, block.get(), rec_size * BLOCK_RECORDS, read_at, &got)) {
            ok = false;
            break;
        }
        const size_t n = got / rec_size;
        // Kept records are gathered at the front of the block, then written at the write
        // position, which never passes the read position.
        size_t kept = 0;
        for (size_t i = 0; i < n; i++) {
            char* rec = block.get() + i * rec_size;
            char no[8];
            if (listed(rec, size, song_data, song_count, no)) {
                DPRINTF(1, "%s  %.8s", path, no);
                if (dropped != nullptr) {
                    char entry[sizeof(SONGDATA_8)];
                    memcpy(entry, rec, rec_size);
                    entry[rec_size - 2] = '\r';
                    entry[rec_size - 1] = '\n';
                    fwrite(entry, 1, rec_size, dropped);
                }
                continue;
            }
            if (kept != i) memmove(block.get() + kept * rec_size, rec, rec_size);
            kept++;
        }
        const bool moved = kept < n || write_at != read_at;  // else the records stay where they are
        if (kept > 0 && moved && !pwrite_all(fd, block.get(), kept * rec_size, write_at)) {
            ok = false;
            break;
        }
        write_at += (off_t)(kept * rec_size);
        read_at += (off_t)(n * rec_size);
        if (n < BLOCK_RECORDS) break;
    }
    // A failed read or write keeps the file's length: the records behind the write position
    // are still there, some twice, none lost.
    if (ok && plat_ftruncate(fd, write_at) != 0) DPRINTF(2, "%s not cut to %lld bytes", path, (long long)write_at);
    fsync(fd);
    close(fd);
}

void delete_txt_5_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count) {
    DeletionTurn turn(g_deletion_lock);
    delete_sorted_from_list(path, song_data, song_count, (int)sizeof(SONGDATA_5), nullptr);
}

void delete_txt_mediam_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count) {
    DeletionTurn turn(g_deletion_lock);
    delete_sorted_from_list(path, song_data, song_count, (int)sizeof(SONGDATA), nullptr);
}

void delete_txt_8_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count) {
    DeletionTurn turn(g_deletion_lock);
    delete_sorted_from_list(path, song_data, song_count, (int)sizeof(SONGDATA_8), nullptr);
}
