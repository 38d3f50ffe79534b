#include "core/safe_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "platform/plat_fs.h"

namespace {
// One writer at a time: the temporary name is fixed per file.
std::mutex g_mutex;
std::atomic<void (*)(void)> g_before_rename{nullptr};

bool write_all(int fd, const void* bytes, size_t len) {
    const char* p = static_cast<const char*>(bytes);
    while (len > 0) {
        ssize_t n = write(fd, p, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        len -= (size_t)n;
    }
    return true;
}

// Makes the rename itself durable.
void sync_directory_of(const char* path) {
    char dir[PATH_MAX];
    snprintf(dir, sizeof dir, "%s", path);
    char* slash = strrchr(dir, '/');
    if (slash == nullptr) return;
    if (slash == dir) slash[1] = '\0';
    else *slash = '\0';
    int fd = plat_open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
}  // namespace

void safe_file_set_before_rename_hook(void (*hook)(void)) { g_before_rename.store(hook); }

int safe_replace_file(const char* path, const void* bytes, size_t len) {
    char tmp[PATH_MAX];
    if (path == nullptr || snprintf(tmp, sizeof tmp, "%s.tmp", path) >= (int)sizeof tmp)
        return SAFE_FILE_CREATE_FAILED;
    std::lock_guard<std::mutex> lk(g_mutex);
    int fd = plat_open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return SAFE_FILE_CREATE_FAILED;
    bool ok = write_all(fd, bytes, len) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) {
        if (void (*hook)(void) = g_before_rename.load()) hook();
        ok = plat_rename(tmp, path) == 0;
    }
    if (!ok) {
        plat_remove(tmp);
        return SAFE_FILE_WRITE_FAILED;
    }
    sync_directory_of(path);
    return SAFE_FILE_OK;
}
