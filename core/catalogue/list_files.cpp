// Editing the fixed-width list files: replace, delete and append records, insert at the head,
// write, copy and delete files. Every rewrite of a whole file goes through a temporary file
// that is renamed over the old one, so a failure never leaves half a list.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/safe_file.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr int BLOCK_RECORDS = 1000;
constexpr size_t COPY_BLOCK = 4096;

bool key_fits(int size, int no_offset, int no_length) {
    return size > 0 && no_offset >= 0 && no_length > 0 && no_offset + no_length <= size;
}

// A list that is not there (a drive without it, a USB disk) holds no record to change: only
// another failure to open one is said, with why.
void say_not_opened(const char* path) {
    if (errno != ENOENT) DPRINTF(2, "write %s error: %s", path, strerror(errno));
}

// Copies bytes from in (at its position) to out until count bytes or the end of in.
bool copy_bytes(FILE* in, SafeFileWriter& out, long count) {
    char buf[COPY_BLOCK];
    while (count != 0) {
        size_t want = count < 0 || count > (long)sizeof buf ? sizeof buf : (size_t)count;
        size_t got = fread(buf, 1, want, in);
        if (got > 0 && !out.write(buf, got)) return false;
        if (count > 0) count -= (long)got;
        if (got < want) return count <= 0 && !ferror(in);
    }
    return true;
}

// Rewrites a list file without the records drop() picks and without a partial last record.
// The file is left alone when there is nothing to take out.
template <class Drop>
void filter_list_file(const char* path, int size, Drop drop) {
    FILE* in = plat_fopen(path, "rb");
    if (in == nullptr) {
        say_not_opened(path);
        return;
    }
    struct stat st;
    bool partial = fstat(fileno(in), &st) == 0 && st.st_size % size != 0;
    std::unique_ptr<char[]> block(new char[(size_t)size * BLOCK_RECORDS]);
    SafeFileCallerSays says;  // a failed rewrite is said once, at the end
    std::optional<SafeFileWriter> out;
    long kept = 0;  // bytes of the records kept so far
    bool ok = true;
    // The writer starts at the first record to go, with the records kept before it.
    auto start_writer = [&] {
        out.emplace(path);
        FILE* again = plat_fopen(path, "rb");
        ok = again != nullptr && copy_bytes(again, *out, kept);
        if (again) fclose(again);
    };
    size_t n;
    while (ok && (n = fread(block.get(), (size_t)size, BLOCK_RECORDS, in)) > 0) {
        for (size_t i = 0; ok && i < n; i++) {
            const char* rec = block.get() + i * (size_t)size;
            if (drop(rec)) {
                if (!out) start_writer();
            } else {
                if (out) ok = out->write(rec, (size_t)size);
                kept += size;
            }
        }
    }
    ok = ok && !ferror(in);
    fclose(in);
    if (ok && !out && partial) start_writer();
    if (out) {
        if (!ok || out->commit() != 0) DPRINTF(2, "%s left as it was", path);
    }
    sync();
}

int key_compare(const void* data, const char* key, int length) { return memcmp(data, key, (size_t)length); }
}  // namespace

int song_txt_replace(const char* path, const void* data, int size, int no_offset, int no_length) {
    if (!key_fits(size, no_offset, no_length)) return -1;
    FILE* fp = plat_fopen(path, "rb+");
    if (fp == nullptr) {
        const bool missing = errno == ENOENT;
        say_not_opened(path);
        return missing ? 0 : -1;
    }
    // A record is replaced by one of the same size in place: the file's length never changes and
    // the bytes are written over, so no room is taken (a full disk cannot cut it); a whole copy
    // of a list of 200 000 songs for one record would cost a second of the disk.
    std::unique_ptr<char[]> rec(new char[(size_t)size]);
    const char* key = (const char*)data + no_offset;
    bool ok = true;
    while (ok && fread(rec.get(), (size_t)size, 1, fp) == 1) {
        if (key_compare(rec.get() + no_offset, key, no_length) != 0) continue;
        ok = fseek(fp, -(long)size, SEEK_CUR) == 0 && fwrite(data, (size_t)size, 1, fp) == 1;
        fseek(fp, 0, SEEK_CUR);  // a read may follow a write only after a seek
    }
    ok = !ferror(fp) && ok;
    ok = fclose(fp) == 0 && ok;
    if (!ok) DPRINTF(2, "%s: the record of [%.*s] not replaced", path, no_length, key);
    sync();
    return ok ? 0 : -1;
}

void song_txt_delete(const char* path, const char* song_no, int size, int no_offset, int no_length) {
    if (!key_fits(size, no_offset, no_length)) return;
    filter_list_file(path, size, [&](const char* rec) { return key_compare(rec + no_offset, song_no, no_length) == 0; });
}

void song_txts_delete(const char* path, const char* const* song_no, int song_no_count, int size, int no_offset,
                      int no_length) {
    if (!key_fits(size, no_offset, no_length)) return;
    filter_list_file(path, size, [&](const char* rec) {
        return search_data(song_no, song_no_count, rec + no_offset, no_length) >= 0;
    });
}

int search_data(const char* const* song_no, int count, const void* data, int length) {
    for (int i = 0; i < count; i++) {
        if (key_compare(data, song_no[i], length) == 0) return i;
    }
    return -1;
}

void song_txt_delete_fast(const char* path, const char* song_no) {
    filter_list_file(path, (int)sizeof(SONGDATA), [&](const char* rec) { return key_compare(rec, song_no, 8) == 0; });
}

int song_txt_add(const char* path, const void* buffer, int size) {
    if (size <= 0) return -1;
    FILE* fp = plat_fopen(path, "rb+");
    if (fp == nullptr) fp = plat_fopen(path, "wb+");
    if (fp == nullptr) return -1;
    int result = -1;
    if (fseek(fp, 0, SEEK_END) == 0) {
        long length = ftell(fp);
        // A partial last record left by an interrupted write is overwritten.
        if (length >= 0 && fseek(fp, length / size * size, SEEK_SET) == 0 &&
            fwrite(buffer, 1, (size_t)size, fp) == (size_t)size) {
            result = 0;
        }
    }
    if (fclose(fp) != 0) result = -1;
    sync();
    return result;
}

int file_insert_head(const char* path, const void* buffer, long count) {
    if (count < 0) return -1;
    FILE* in = plat_fopen(path, "rb");
    if (in == nullptr) return write_file(path, buffer, (int)count) < 0 ? -1 : 0;
    SafeFileWriter out(path);
    bool ok = out.write(buffer, (size_t)count) && copy_bytes(in, out, -1);
    fclose(in);
    int result = ok ? out.commit() : -1;
    sync();
    return result;
}

int write_file(const char* path, const void* buffer, int count) {
    if (count < 0) return -1;
    int result = safe_replace_file(path, buffer, (size_t)count) == 0 ? count : -1;
    sync();
    return result;
}

int write_file_if_changed(const char* path, const void* buffer, int count) {
    if (count >= 0 && safe_file_holds(path, buffer, (size_t)count)) return count;
    return write_file(path, buffer, count);
}

int write_song_txt_5(const char* path, const SONGDATA* song, int count) {
    if (count < 0) return -1;
    int result = safe_replace_file(path, song, (size_t)count * sizeof(SONGDATA)) == 0 ? count : -1;
    sync();
    return result;
}

int copy_file(const char* path_dst, const char* path_src) {
    const int result = safe_copy_file(path_dst, path_src) == SAFE_FILE_OK ? 0 : -1;
    sync();
    return result;
}

int delete_match_file(const char* path) {
    const char* slash = strrchr(path, '/');
    if (slash == nullptr) return -1;
    const char* name = slash + 1;
    size_t name_len = strlen(name);
    // An empty name would match every file of the directory.
    if (name_len == 0) return -1;
    char dir[512];
    size_t dir_len = slash == path ? 1 : (size_t)(slash - path);
    if (dir_len >= sizeof dir) return -1;
    memcpy(dir, path, dir_len);
    dir[dir_len] = '\0';
    DIR* d = plat_opendir(dir);
    if (d == nullptr) return -1;
    while (struct dirent* e = readdir(d)) {
        if (strncmp(e->d_name, name, name_len) != 0) continue;
        char full[1024];
        snprintf(full, sizeof full, "%s/%s", dir_len == 1 && dir[0] == '/' ? "" : dir, e->d_name);
        struct stat st;
        if (plat_stat(full, &st) == 0 && S_ISDIR(st.st_mode)) continue;
        plat_remove(full);
    }
    closedir(d);
    sync();
    return 0;
}

long Get_File_Size_txt(const char* path) {
    if (!plat_exists(path)) {
        DPRINTF(2, "FILE:%s Not Exist", path);
        return -1;
    }
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(2, "FILE:%s Open Error", path);
        return -1;
    }
    long size = fseek(fp, 0, SEEK_END) == 0 ? ftell(fp) : -1;
    fclose(fp);
    return size;
}
