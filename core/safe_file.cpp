#include "core/safe_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"

namespace {
// SafeFileCallerSays objects alive on this thread.
thread_local int t_caller_says = 0;
// The level of a write's failure: a note while the caller says it.
int fail_level() { return t_caller_says > 0 ? 1 : 2; }
std::atomic<void (*)(void)> g_before_rename{nullptr};
std::atomic<void (*)(void)> g_after_keep{nullptr};

// Temporaries being written now by this process; guarded by g_live_lock. Any other
// "<file>.tmp<digits>" was left by a writer that was killed before its rename.
std::mutex g_live_lock;
std::set<std::string> g_live_temps;

bool all_digits(const char* d) {
    if (*d == '\0') return false;
    for (; *d; d++) {
        if (*d < '0' || *d > '9') return false;
    }
    return true;
}

// "<base>.tmp<digits>"; with base null, the temporary of any file.
bool is_temp_of(const char* entry, const char* base) {
    if (base == nullptr) {
        const char* tmp = strstr(entry, ".tmp");
        while (tmp != nullptr && !all_digits(tmp + 4)) tmp = strstr(tmp + 1, ".tmp");
        return tmp != nullptr && tmp != entry;
    }
    size_t n = strlen(base);
    if (strncmp(entry, base, n) != 0 || strncmp(entry + n, ".tmp", 4) != 0) return false;
    return all_digits(entry + n + 4);
}

// Removes the temporaries in dir (of base, or of every file) that no writer of this process
// holds: killed writers left them (a drive list's is megabytes); how many. Caller holds
// g_live_lock.
int remove_stale_in(const char* dir, const char* base) {
    DIR* d = plat_opendir(dir);
    if (d == nullptr) return 0;
    const bool root = strcmp(dir, "/") == 0;
    int removed = 0;
    while (const dirent* e = readdir(d)) {
        if (!is_temp_of(e->d_name, base)) continue;
        std::string full = std::string(dir) + (root ? "" : "/") + e->d_name;
        if (g_live_temps.count(full) == 0 && plat_unlink(full.c_str()) == 0) {
            DPRINTF(1, "removed stale %s", full.c_str());
            removed++;
        }
    }
    closedir(d);
    return removed;
}

// The stale temporaries of path's file; how many. Caller holds g_live_lock.
int clear_stale_temps(const char* path) {
    char dir[PATH_MAX];
    snprintf(dir, sizeof dir, "%s", path);
    char* slash = strrchr(dir, '/');
    if (slash == nullptr) return 0;
    const char* base = path + (slash - dir) + 1;
    if (slash == dir) slash[1] = '\0';
    else *slash = '\0';
    return remove_stale_in(dir, base);
}

void release_temp(const char* tmp_path) {
    std::lock_guard<std::mutex> lock(g_live_lock);
    g_live_temps.erase(tmp_path);
}

// Makes a rename or a creation in path's folder survive a power cut: 0, or -1 (said here, once,
// errno kept) when the folder could not be flushed, and a cut may take the change back.
int sync_directory_of(const char* path) {
    if (safe_file_sync_dir_of(path) == 0) return 0;
    const int saved = errno;
    DPRINTF(fail_level(), "can't flush the folder of %s: %s", path, strerror(saved));
    errno = saved;
    return -1;
}
}  // namespace

int safe_file_sync_dir_of(const char* path) {
    char dir[PATH_MAX];
    snprintf(dir, sizeof dir, "%s", path);
    char* slash = strrchr(dir, '/');
    if (slash == nullptr) return -1;
    if (slash == dir) slash[1] = '\0';
    else *slash = '\0';
    int fd = plat_open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -1;
    const int rc = plat_fsync(fd);
    close(fd);
    return rc;
}

void safe_file_set_before_rename_hook(void (*hook)(void)) { g_before_rename.store(hook); }
void safe_file_set_after_keep_hook(void (*hook)(void)) { g_after_keep.store(hook); }

int safe_file_clear_stale_of(const char* path) {
    std::lock_guard<std::mutex> lock(g_live_lock);
    return clear_stale_temps(path);
}

void safe_file_clear_stale(const char* dir) {
    std::lock_guard<std::mutex> lock(g_live_lock);
    remove_stale_in(dir, nullptr);
}

SafeFileWriter::SafeFileWriter(const char* path, int mode) {
    path_[0] = tmp_path_[0] = '\0';
    if (path == nullptr || strlen(path) >= sizeof path_) {
        error_ = ENAMETOOLONG;
        failed_ = true;
        return;
    }
    strcpy(path_, path);
    snprintf(tmp_path_, sizeof tmp_path_, "%s.tmp%ld", path_, (long)syscall(SYS_gettid));
    {
        std::lock_guard<std::mutex> lock(g_live_lock);
        clear_stale_temps(path_);
        g_live_temps.insert(tmp_path_);
    }
    // The stale temporaries are gone: this one is made afresh with the mode asked for.
    const int fd = plat_open(tmp_path_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd >= 0 && (tmp_ = plat_fdopen(fd, "wb")) == nullptr) close(fd);
    if (tmp_ == nullptr) {
        error_ = errno;
        DPRINTF(fail_level(), "can't create %s: %s", tmp_path_, strerror(errno));
        release_temp(tmp_path_);
        failed_ = true;
    }
}

SafeFileWriter::~SafeFileWriter() { discard(); }

void SafeFileWriter::fail() {
    if (!failed_) error_ = errno;
    failed_ = true;
}

bool SafeFileWriter::write(const void* data, size_t count) {
    if (tmp_ == nullptr || failed_) return false;
    if (count > 0 && fwrite(data, 1, count, tmp_) != count) fail();
    return !failed_;
}

int SafeFileWriter::commit() { return commit_keeping(nullptr) == SAFE_FILE_OK ? 0 : -1; }

int SafeFileWriter::prepare() {
    if (prepared_) return failed_ ? -1 : 0;
    if (tmp_ == nullptr) return -1;
    if (fflush(tmp_) != 0 || plat_fsync(fileno(tmp_)) != 0) fail();
    if (fclose(tmp_) != 0) fail();
    tmp_ = nullptr;
    prepared_ = true;
    return failed_ ? -1 : 0;
}

int SafeFileWriter::commit_keeping(const char* keep_as) {
    if (!prepared_ && tmp_ == nullptr) return SAFE_FILE_WRITE_FAILED;
    const bool on_disk = prepare() == 0;  // a failure spoils the writer
    prepared_ = false;                     // from here the temporary is renamed or removed
    if (on_disk) {
        if (void (*hook)(void) = g_before_rename.load()) hook();
    }
    // The old file keeps its bytes under keep_as. A second name leaves path in place the whole
    // time; where the disk has none, the old file is renamed and a start after a cut puts it back.
    bool renamed_away = false;
    if (!failed_ && keep_as != nullptr && plat_exists(path_)) {
        plat_remove(keep_as);
        if (plat_link(path_, keep_as) != 0) {
            if (plat_rename(path_, keep_as) != 0) {
                DPRINTF(fail_level(), "can't keep %s as %s: %s", path_, keep_as, strerror(errno));
                plat_remove(tmp_path_);
                release_temp(tmp_path_);
                return SAFE_FILE_KEEP_FAILED;
            }
            renamed_away = true;
        }
        // Unless the old file's other name is on the disk, a cut after the new file takes the
        // path could leave neither: the old file is kept as it was and nothing changes.
        if (sync_directory_of(keep_as) != 0) {
            if (renamed_away ? plat_rename(keep_as, path_) != 0 : plat_unlink(keep_as) != 0)
                DPRINTF(fail_level(), "can't take %s back from %s", path_, keep_as);
            plat_remove(tmp_path_);
            release_temp(tmp_path_);
            return renamed_away && !plat_exists(path_) ? SAFE_FILE_RESTORE_FAILED : SAFE_FILE_KEEP_FAILED;
        }
        if (void (*hook)(void) = g_after_keep.load()) hook();
    }
    if (failed_ || plat_rename(tmp_path_, path_) != 0) {
        if (!failed_) fail();
        DPRINTF(fail_level(), "can't replace %s: %s", path_, strerror(error_));
        plat_remove(tmp_path_);
        release_temp(tmp_path_);
        if (renamed_away && plat_rename(keep_as, path_) != 0) {
            DPRINTF(fail_level(), "can't put %s back from %s", path_, keep_as);
            return SAFE_FILE_RESTORE_FAILED;
        }
        return SAFE_FILE_WRITE_FAILED;
    }
    release_temp(tmp_path_);
    // The new file stands, yet a cut may still take its name back: its caller must not count on it.
    if (sync_directory_of(path_) != 0) {
        fail();
        return SAFE_FILE_WRITE_FAILED;
    }
    return SAFE_FILE_OK;
}

void SafeFileWriter::discard() {
    if (tmp_ == nullptr && !prepared_) return;
    if (tmp_ != nullptr) fclose(tmp_);
    tmp_ = nullptr;
    prepared_ = false;
    plat_remove(tmp_path_);
    release_temp(tmp_path_);
}

int safe_replace_file(const char* path, const void* data, size_t count, int mode) {
    SafeFileWriter w(path, mode);
    if (w.file() == nullptr) return SAFE_FILE_CREATE_FAILED;
    if (!w.write(data, count) || w.commit() != 0) return SAFE_FILE_WRITE_FAILED;
    return SAFE_FILE_OK;
}

int safe_append_file(const char* path, const void* data, size_t count) {
    // A file made here is made whole, its name on the disk, as the safe writer makes one: an append
    // that made it would leave a cut an empty file, or none, after the append said it wrote.
    const int fd = plat_open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return safe_replace_file(path, data, count) == SAFE_FILE_OK ? 0 : -1;
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return -1;
    }
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = plat_write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    const bool whole = done == count && plat_fsync(fd) == 0;
    if (!whole && done > 0 && plat_ftruncate(fd, st.st_size) != 0)
        DPRINTF(2, "%s not cut back to %lld bytes after a short append", path, (long long)st.st_size);
    close(fd);
    return whole ? 0 : -1;
}

int safe_file_put_in_place(const char* from, const char* to) {
    struct stat st;
    const bool folder = plat_stat(from, &st) == 0 && S_ISDIR(st.st_mode);
    const int fd = plat_open(from, O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0 || plat_fsync(fd) != 0) {
        const int saved = errno;
        DPRINTF(fail_level(), "can't flush %s: %s", from, strerror(saved));
        if (fd >= 0) close(fd);
        errno = saved;
        return -1;
    }
    close(fd);
    if (plat_rename(from, to) != 0) {
        const int saved = errno;
        DPRINTF(fail_level(), "can't put %s in place as %s: %s", from, to, strerror(saved));
        errno = saved;
        return -1;
    }
    return sync_directory_of(to);
}

int safe_file_remove(const char* path) {
    if (plat_remove(path) != 0) return -1;
    return sync_directory_of(path);
}

bool safe_file_holds(const char* path, const void* data, size_t count) {
    const int fd = plat_open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (uint64_t)st.st_size == count;
    const char* want = static_cast<const char*>(data);
    char block[64 * 1024];
    for (size_t done = 0; same && done < count;) {
        const ssize_t got = read(fd, block, std::min(sizeof block, count - done));
        if (got < 0 && errno == EINTR) continue;
        same = got > 0 && memcmp(block, want + done, (size_t)got) == 0;
        if (got > 0) done += (size_t)got;
    }
    // A file grown since its size was taken holds more than data.
    same = same && read(fd, block, 1) == 0;
    close(fd);
    return same;
}

int safe_copy_file(const char* dst, const char* src, const char* keep_old_as, long long expect_size) {
    FILE* in = plat_fopen(src, "rb");
    if (in == nullptr) return SAFE_FILE_CREATE_FAILED;
    // An installed program must stay executable: the source's bits, whatever the umask.
    struct stat st;
    const mode_t mode = fstat(fileno(in), &st) == 0 ? (st.st_mode & 0777) : 0644;
    SafeFileWriter out(dst, (int)mode);
    if (out.file() == nullptr) {
        fclose(in);
        return SAFE_FILE_CREATE_FAILED;
    }
    bool ok = fchmod(fileno(out.file()), mode) == 0;
    long long copied = 0;
    char block[64 * 1024];
    size_t got;
    while (ok && (got = fread(block, 1, sizeof block, in)) > 0) {
        ok = out.write(block, got);
        copied += (long long)got;
    }
    ok = ok && !ferror(in);
    fclose(in);
    if (!ok) return SAFE_FILE_WRITE_FAILED;
    if (expect_size >= 0 && copied != expect_size) return SAFE_FILE_SIZE_DIFFERS;
    return out.commit_keeping(keep_old_as);
}

int safe_make_if_missing(const char* path, const void* data, size_t count) {
    struct stat st;
    if (plat_stat(path, &st) == 0) return 1;
    return safe_replace_file(path, data, count);
}

SafeFileCallerSays::SafeFileCallerSays() { t_caller_says++; }
SafeFileCallerSays::~SafeFileCallerSays() { t_caller_says--; }
