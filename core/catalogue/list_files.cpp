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

// What an edit does with one record of a list.
enum class RecordEdit { Keep, Drop, Replace };

// Rewrites a list file with each record as edit() says (Replace puts the replacement in its
// place) and without a partial last record, whole or not at all. The file is left alone when
// edit() changes no record and nothing is partial, or when rewrite_partial is false and only a
// partial record would go. 0, or -1 when the file could not be read or replaced (the old one then
// stays); a list that is not there is 0.
template <class Edit>
int edit_list_file(const char* path, int size, const void* replacement, bool rewrite_partial, Edit edit) {
    FILE* in = plat_fopen(path, "rb");
    if (in == nullptr) {
        // A list that is not there (a drive without it, a USB disk) holds no record to change;
        // a name that is there but no file the list can be read from (a folder) is a failure.
        const int why = errno;
        if (why == ENOENT && !plat_exists(path)) return 0;
        DPRINTF(2, "write %s error: %s", path, why == ENOENT ? "not a file" : strerror(why));
        return -1;
    }
    struct stat st;
    bool partial = fstat(fileno(in), &st) == 0 && st.st_size % size != 0;
    std::unique_ptr<char[]> block(new char[(size_t)size * BLOCK_RECORDS]);
    SafeFileCallerSays says;  // a failed rewrite is said once, at the end
    std::optional<SafeFileWriter> out;
    long kept = 0;  // bytes of the records before the first change
    bool read_ok = true, write_ok = true;
    // The writer starts at the first record that changes, with the records kept before it.
    auto start_writer = [&] {
        out.emplace(path);
        FILE* again = plat_fopen(path, "rb");
        const bool copied = again != nullptr && copy_bytes(again, *out, kept);
        if (again) fclose(again);
        if (!copied && out->error() != 0) write_ok = false;  // its commit says why
        else read_ok = copied;
    };
    size_t n;
    while (read_ok && write_ok && (n = fread(block.get(), (size_t)size, BLOCK_RECORDS, in)) > 0) {
        for (size_t i = 0; read_ok && write_ok && i < n; i++) {
            const char* rec = block.get() + i * (size_t)size;
            const RecordEdit what = edit(rec);
            if (what != RecordEdit::Keep && !out) start_writer();
            if (what == RecordEdit::Replace) rec = static_cast<const char*>(replacement);
            // A failed write spoils the writer: its commit says so.
            if (what != RecordEdit::Drop && out) write_ok = out->write(rec, (size_t)size);
            if (!out) kept += size;
        }
    }
    const int read_errno = ferror(in) ? errno : 0;
    read_ok = read_ok && read_errno == 0;
    fclose(in);
    if (read_ok && !out && partial && rewrite_partial) start_writer();
    int result = 0;
    if (!read_ok) {
        DPRINTF(2, "write %s error: %s; left as it was", path, strerror(read_errno != 0 ? read_errno : EIO));
        result = -1;
    } else if (out && out->commit() != 0) {
        // The writer's own line is a note under the caller's word: this is the failure's one
        // error line.
        DPRINTF(2, "write %s error: %s; left as it was", path, strerror(out->error()));
        result = -1;
    }
    sync();
    return result;
}

template <class Drop>
int filter_list_file(const char* path, int size, Drop drop) {
    return edit_list_file(path, size, nullptr, true,
                          [&](const char* rec) { return drop(rec) ? RecordEdit::Drop : RecordEdit::Keep; });
}

int key_compare(const void* data, const char* key, int length) { return memcmp(data, key, (size_t)length); }
}  // namespace

int song_txt_replace(const char* path, const void* data, int size, int no_offset, int no_length) {
    if (!key_fits(size, no_offset, no_length)) return -1;
    // The list is copied with the records replaced and the copy takes its name, as every other
    // stored file: a cut or a full disk leaves the old list, never a record half written.
    const char* key = (const char*)data + no_offset;
    const int result = edit_list_file(path, size, data, false, [&](const char* rec) {
        return key_compare(rec + no_offset, key, no_length) == 0 ? RecordEdit::Replace : RecordEdit::Keep;
    });
    if (result != 0) DPRINTF(1, "%s: the record of [%.*s] not replaced", path, no_length, key);
    return result;
}

int song_txt_delete(const char* path, const char* song_no, int size, int no_offset, int no_length) {
    if (!key_fits(size, no_offset, no_length)) return -1;
    return filter_list_file(path, size, [&](const char* rec) { return key_compare(rec + no_offset, song_no, no_length) == 0; });
}

int song_txts_delete(const char* path, const char* const* song_no, int song_no_count, int size, int no_offset,
                     int no_length) {
    if (!key_fits(size, no_offset, no_length)) return -1;
    return filter_list_file(path, size, [&](const char* rec) {
        return search_data(song_no, song_no_count, rec + no_offset, no_length) >= 0;
    });
}

int search_data(const char* const* song_no, int count, const void* data, int length) {
    for (int i = 0; i < count; i++) {
        if (key_compare(data, song_no[i], length) == 0) return i;
    }
    return -1;
}

int song_txt_delete_fast(const char* path, const char* song_no) {
    return filter_list_file(path, (int)sizeof(SONGDATA), [&](const char* rec) { return key_compare(rec, song_no, 8) == 0; });
}

int song_txt_add(const char* path, const void* buffer, int size) {
    if (size <= 0) return -1;
    // A partial last record left by an interrupted write goes first; the record is then appended
    // whole or cut off again.
    struct stat st;
    if (plat_stat(path, &st) == 0 && st.st_size % size != 0 && plat_truncate(path, st.st_size / size * size) != 0) {
        DPRINTF(2, "%s: the partial last record not cut off: %s", path, strerror(errno));
        return -1;
    }
    const int result = safe_append_file(path, buffer, (size_t)size);
    if (result != 0) DPRINTF(2, "%s: a record not added: %s", path, strerror(errno));
    sync();
    return result;
}

int file_insert_head(const char* path, const void* buffer, long count) {
    if (count < 0) return -1;
    FILE* in = plat_fopen(path, "rb");
    if (in == nullptr) return write_file(path, buffer, (int)count) < 0 ? -1 : 0;
    SafeFileWriter out(path);
    const bool copied = out.write(buffer, (size_t)count) && copy_bytes(in, out, -1);
    fclose(in);
    // A failed write spoils the writer, and its commit says why; a failed read is said here.
    const bool read_failed = !copied && out.error() == 0;
    if (read_failed) DPRINTF(2, "%s could not be read: left as it was", path);
    const int result = read_failed ? -1 : out.commit();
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

void write_tablet_copy(const char* path, const void* buffer, int count, bool only_if_changed) {
    const int written = only_if_changed ? write_file_if_changed(path, buffer, count) : write_file(path, buffer, count);
    if (written < 0) DPRINTF(1, "%s not rewritten: the tablets read the copy before", path);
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
    // A folder that is there but cannot be read may still hold the files.
    if (d == nullptr) return errno == ENOENT || errno == ENOTDIR ? -1 : DELETE_MATCH_KEPT;
    int result = 0;
    while (struct dirent* e = readdir(d)) {
        if (strncmp(e->d_name, name, name_len) != 0) continue;
        char full[1024];
        snprintf(full, sizeof full, "%s/%s", dir_len == 1 && dir[0] == '/' ? "" : dir, e->d_name);
        struct stat st;
        if (plat_stat(full, &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (plat_remove(full) != 0 && errno != ENOENT) {
            DPRINTF(1, "%s not removed: %s", full, strerror(errno));
            result = DELETE_MATCH_KEPT;
        }
    }
    closedir(d);
    sync();
    return result;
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
