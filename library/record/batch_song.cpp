// The batch lists' records, the song files beside them, and one song's copy into the store.
#include "library/record/batch_song.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/catalogue/song_data.h"
#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"

namespace {
// Every path built here must fit this size. It is also the limit used when writing dst in
// batch_song_destination, so that caller's buffer needs at least 256 bytes.
constexpr size_t PATH_BYTES = 256;

// Points into path itself, so the result lives as long as path does. A path ending in '/' gives an
// empty name, not null.
const char* last_component(const char* path) {
    const char* slash = path == nullptr ? nullptr : strrchr(path, '/');
    return slash == nullptr ? nullptr : slash + 1;
}

bool all_digits(const unsigned char* p, int n) {
    for (int i = 0; i < n; i++)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

// Writes all of n bytes; false on a short write (a full disk among them).
bool write_all(FILE* f, const char* p, size_t n) { return fwrite(p, 1, n, f) == n; }

// Fills the block as far as the file goes: bytes read, 0 at the end, -1 on an error.
ssize_t read_block(int fd, char* p, size_t n) {
    // A read may return less than was asked for, so reads are joined until the block is full. The
    // copy loop relies on this: a block that is not full means the source has ended.
    size_t got = 0;
    while (got < n) {
        ssize_t r = plat_read(fd, p + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += (size_t)r;
    }
    return (ssize_t)got;
}
// Opens path for writing, emptied, unbuffered (each block is one write). The temporary is made
// empty, so it is truncated only when something wrote into it meanwhile: truncating an empty
// file would make the file system start writing the whole copy out when it is closed (ext4
// does so for a file truncated to nothing), which a copy into a new file does not pay. The
// platform's stream counts the bytes against a drive of a given size.
FILE* open_empty(const char* path) {
    struct stat st;
    if (plat_stat(path, &st) != 0 || (st.st_size > 0 && plat_truncate(path, 0) != 0)) return nullptr;
    FILE* f = plat_fopen(path, "r+b");
    // Without a stream buffer, a full disk shows at the fwrite of the block that does not fit, not
    // at some later flush.
    if (f != nullptr) setvbuf(f, nullptr, _IONBF, 0);
    return f;
}
}  // namespace

bool batch_list_is(const char* path, const char* name) {
    const char* last = last_component(path);
    return last != nullptr && strcmp(last, name) == 0;
}

int batch_add_record_size(const char* list_path) {
    return batch_list_is(list_path, "add_song.txt") ? BATCH_ADD_RECORD_5 : BATCH_ADD_RECORD_8;
}

int batch_del_record_size(const char* list_path) {
    return batch_list_is(list_path, "del_song.txt") ? BATCH_DEL_RECORD_5 : BATCH_DEL_RECORD_8;
}

int batch_list_next(FILE* fp, void* record, int size) {
    // Asking for one item of size bytes makes fread return 1 for a whole record and 0 for a short
    // tail, whose bytes may still have landed in record.
    return fp != nullptr && size > 0 && fread(record, (size_t)size, 1, fp) == 1 ? 1 : 0;
}

bool batch_record_has_crlf(const void* record, int size) {
    const auto* r = static_cast<const unsigned char*>(record);
    return size >= 2 && r[size - 2] == '\r' && r[size - 1] == '\n';
}

bool batch_list_form_ok(FILE* fp, int size) {
    // The upper bound keeps each read inside the local record buffer; the lower one leaves room
    // for CR LF.
    if (fp == nullptr || size < 2 || size > BATCH_ADD_RECORD_8) return false;
    rewind(fp);
    char record[BATCH_ADD_RECORD_8];
    bool ok = true;
    while (ok && batch_list_next(fp, record, size) == 1) ok = batch_record_has_crlf(record, size);
    rewind(fp);
    return ok;
}

bool batch_del_list_form_ok(FILE* fp, int size) { return size <= BATCH_DEL_RECORD_8 && batch_list_form_ok(fp, size); }

bool batch_record_song_no(const void* record, bool five_digits, char no[9]) {
    const auto* r = static_cast<const unsigned char*>(record);
    const int n = five_digits ? 5 : 8;
    no[0] = '\0';
    if (!all_digits(r, n)) return false;
    // Five digits fill the right end: "12345" is copied to offset 8 - 5 = 3, behind "000", and
    // gives "00012345".
    if (five_digits) memcpy(no, "000", 3);
    memcpy(no + 8 - n, r, (size_t)n);
    no[8] = '\0';
    return true;
}

int batch_song_source(const char* list_path, const char* no8, bool five_digits, char* src) {
    const char* last = last_component(list_path);
    if (last == nullptr || !song_no_legal(no8, 8)) return -1;
    char base[PATH_BYTES];
    // The length includes the slash. For "/mnt/net2/add_song.txt" it is 10, so number "00012345"
    // of a five-digit list gives the base "/mnt/net2/12345"; no8 + 3 skips the "000" put in front.
    const int dir_len = (int)(last - list_path);
    const int n = snprintf(base, sizeof base, "%.*s%s", dir_len, list_path, five_digits ? no8 + 3 : no8);
    // A base that was cut to fit would name another file, so it is refused.
    if (n < 0 || (size_t)n >= sizeof base) return -1;
    return search_file_suffix_case_insensitive(base, SONG_TYPE_COUNT, SongType, src);
}

int batch_song_destination(int drive, const char* no8, int ext_index, char* dst) {
    char media[SONG_PATH_MAX];
    dst[0] = '\0';
    // The index is checked before it is used on SongType. dst is already empty here, so a refusal
    // leaves no old path in it.
    if (ext_index < 0 || ext_index >= SONG_TYPE_COUNT || get_song_path_by_no(drive, no8, media) != 0) return -1;
    char dir[PATH_BYTES];
    snprintf(dir, sizeof dir, "%s", media);
    *strrchr(dir, '/') = '\0';
    struct stat st;
    if (plat_stat(dir, &st) != 0 && make_dirent(dir, 0777) != 0) {
        DPRINTF(2, "mkdir %s failed", dir);
        return -1;
    }
    snprintf(dst, PATH_BYTES, "%s.%s", media, SongType[ext_index]);
    return 0;
}

int64_t batch_drive_free(int drive) {
    char root[24];
    snprintf(root, sizeof root, "/mnt/net%d", drive);
    struct statfs st;
    if (plat_statfs(root, &st) != 0) return -1;
    // Both factors are widened before multiplying, so the product does not overflow on a large
    // drive where these fields are 32 bits wide.
    return (int64_t)st.f_bavail * (int64_t)st.f_bsize;
}

int batch_first_drive(const char* list_path, int count) {
    for (int n = 1; n <= count; n++) {
        char root[24];
        const int len = snprintf(root, sizeof root, "/mnt/net%d", n);
        if (list_path != nullptr && strncmp(list_path, root, (size_t)len) == 0) continue;
        const int64_t free_bytes = batch_drive_free(n);
        // The -1 of an unreadable drive must be caught before the cast, which would turn it into a
        // huge free size. The division drops part megabytes, so 2048.9 MB counts as 2048 and is
        // not enough; 2049 MB is.
        if (free_bytes >= 0 && (uint64_t)free_bytes / (1u << 20) > BATCH_FIRST_DRIVE_MB) return n;
    }
    return 0;
}

int batch_room_drive(int start, int count, uint64_t size) {
    // A start below 1 means the search begins at drive 1.
    for (int n = start < 1 ? 1 : start; n <= count; n++) {
        const int64_t free_bytes = batch_drive_free(n);
        // A song of 1 GiB needs more than 3 GiB free, as the reserve is 2 GiB.
        if (free_bytes >= 0 && (uint64_t)free_bytes > size + BATCH_SONG_RESERVE) return n;
    }
    return 0;
}

int batch_copy_to_temp(const char* src, const char* tmp, const std::atomic<int>* stop, batch_copy_report_func report,
                       void* ctx) {
    // These defaults give a report every 101 x 16384 = 1654784 bytes.
    return batch_copy_to_temp_in(src, tmp, BATCH_COPY_BLOCK, BATCH_COPY_REPORT_BLOCKS, stop, report, ctx);
}

int batch_copy_to_temp_in(const char* src, const char* tmp, int block_size, int report_blocks,
                          const std::atomic<int>* stop, batch_copy_report_func report, void* ctx) {
    // A block of zero bytes would look like the end of the source at the first read, and a report
    // count of zero would never be reached by blocks.
    if (block_size <= 0 || report_blocks <= 0) return BATCH_COPY_READ_FAILED;
    int in = plat_open(src, O_RDONLY);
    FILE* out = in < 0 ? nullptr : open_empty(tmp);
    int result = BATCH_COPY_OK;
    if (in < 0 || out == nullptr) {
        result = BATCH_COPY_READ_FAILED;
    } else {
        // The length the source has as the copy begins: a copy that ends before it is cut short.
        struct stat st;
        // When the length cannot be had, or the source is not a regular file, 0 switches the
        // cut-short test off.
        const uint64_t expected = fstat(in, &st) == 0 && S_ISREG(st.st_mode) ? (uint64_t)st.st_size : 0;
        uint64_t copied = 0;
        // Kept between copies on the same thread and grown when needed. It may be larger than this
        // call's block, so the loop goes by block_bytes, not by the buffer's size.
        static thread_local std::vector<char> buffer;
        if (buffer.size() < (size_t)block_size) buffer.resize((size_t)block_size);
        char* block = buffer.data();
        const size_t block_bytes = (size_t)block_size;
        uint64_t pending = 0;
        int blocks = 0;
        for (;;) {
            if (stop != nullptr && stop->load() != 0) {
                result = BATCH_COPY_CANCELLED;
                break;
            }
            const ssize_t got = read_block(in, block, block_bytes);
            if (got < 0) {
                result = BATCH_COPY_READ_FAILED;
                break;
            }
            if (got == 0) break;
            if (!write_all(out, block, (size_t)got)) {
                result = BATCH_COPY_WRITE_FAILED;
                break;
            }
            pending += (uint64_t)got;
            copied += (uint64_t)got;
            // With report_blocks 101, a copy of 250 blocks reports 101 and 101 here and the last
            // 48 after the loop.
            if (++blocks == report_blocks) {
                if (report != nullptr) report(ctx, pending, blocks);
                pending = 0;
                blocks = 0;
            }
            // A partly filled block was the last one, which saves a further read.
            if ((size_t)got < block_bytes) break;
        }
        // A source that grew during the copy passes; one that shrank fails here although no read
        // reported an error.
        if (result == BATCH_COPY_OK && copied < expected) {
            DPRINTF(2, "%s ends at %llu of %llu bytes: the copy is cut short", src, (unsigned long long)copied,
                    (unsigned long long)expected);
            result = BATCH_COPY_READ_FAILED;
        }
        // Runs after a failure or a cancel too, so the reported bytes add up to what was written
        // in whole blocks.
        if (report != nullptr && (pending > 0 || blocks > 0)) report(ctx, pending, blocks);
    }
    if (in >= 0) close(in);
    // The copy is flushed here, on the copying thread, so putting it in place takes no long flush.
    if (out != nullptr && result == BATCH_COPY_OK && (fflush(out) != 0 || plat_fsync(fileno(out)) != 0))
        result = BATCH_COPY_WRITE_FAILED;
    // Closing can still report a write error. The stream is closed whatever the result, and an
    // earlier failure keeps its own code.
    if (out != nullptr && fclose(out) != 0 && result == BATCH_COPY_OK) result = BATCH_COPY_WRITE_FAILED;
    if (result != BATCH_COPY_OK) plat_unlink(tmp);
    return result;
}

int batch_record_song(int drive, const void* record, int size) {
    char dir[40], path[80];
    snprintf(dir, sizeof dir, "/mnt/net%d/vod_tolm", drive);
    if (!plat_exists(dir) && make_dirent(dir, 0777) != 0) return -1;
    // Gathers the results of both writes: any nonzero one makes the whole fail. The second list is
    // written even if the first failed, so -1 can leave one of the two updated.
    int ok = 0;
    if (size == BATCH_ADD_RECORD_5) {
        snprintf(path, sizeof path, "%s/NewAddSong.txt", dir);
        ok |= song_txt_add(path, record, size);
        snprintf(path, sizeof path, "%s/song_vexo.txt", dir);
        ok |= song_txt_add(path, record, size);
    } else {
        // Any size other than 65 comes here and is read as a whole SONGDATA_8, so record must hold
        // that many bytes.
        SONGDATA narrow;
        song_txt_8_2_medium(&narrow, static_cast<const SONGDATA_8*>(record));
        snprintf(path, sizeof path, "%s/NewAddSong_8.txt", dir);
        ok |= file_insert_head(path, &narrow, (long)sizeof narrow);
        snprintf(path, sizeof path, "%s/song_vexo_8.txt", dir);
        ok |= song_txt_add(path, record, size);
    }
    return ok == 0 ? 0 : -1;
}
