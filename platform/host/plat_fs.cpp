#include "platform/host/plat_fs.h"

#include "platform/host/plat_devices.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Written once at start-up before other threads run; read by every thread afterwards.
char g_root[PATH_MAX] = "";

// Maps or fails with ENOENT-like errno; used by every wrapper below.
bool map_or_fail(const char* path, char* out) {
    if (plat_map_path(path, out, PATH_MAX) != 0) {
        errno = EACCES;
        return false;
    }
    return true;
}
}  // namespace

int plat_set_root(const char* dir) {
    char abs[PATH_MAX];
    if (dir == nullptr || *dir == '\0') return -1;
    if (dir[0] == '/') {
        if (strlen(dir) >= sizeof abs) return -1;
        strcpy(abs, dir);
    } else {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr) return -1;
        if (snprintf(abs, sizeof abs, "%s/%s", cwd, dir) >= (int)sizeof abs) return -1;
    }
    // Normalise: drop trailing slashes so "root" + "/path" joins cleanly.
    size_t len = strlen(abs);
    while (len > 1 && abs[len - 1] == '/') abs[--len] = '\0';
    if (len == 1) return -1;  // the host's own "/" is never a machine root
    memcpy(g_root, abs, len + 1);
    return 0;
}

const char* plat_root() { return g_root; }

int plat_prepare_root() {
    static const char* const kDirs[] = {"/tmp", "/mnt", "/dev", "/proc", "/etc", "/var", "/var/log"};
    for (const char* d : kDirs) {
        if (plat_mkdir(d) != 0 && errno != EEXIST) return -1;
    }
    return 0;
}

int plat_map_path(const char* machine_path, char* out, size_t n) {
    if (machine_path == nullptr || g_root[0] == '\0') return -1;
    // Rebuild the path segment by segment; ".." may never climb above the root.
    char norm[PATH_MAX];
    size_t nlen = 0;
    const char* p = machine_path;
    while (*p) {
        while (*p == '/') p++;
        const char* seg = p;
        while (*p && *p != '/') p++;
        size_t slen = (size_t)(p - seg);
        if (slen == 0 || (slen == 1 && seg[0] == '.')) continue;
        if (slen == 2 && seg[0] == '.' && seg[1] == '.') {
            if (nlen == 0) return -1;
            while (nlen > 0 && norm[nlen - 1] != '/') nlen--;
            if (nlen > 0) nlen--;  // the slash before the dropped segment
            continue;
        }
        if (nlen + 1 + slen >= sizeof norm) return -1;
        norm[nlen++] = '/';
        memcpy(norm + nlen, seg, slen);
        nlen += slen;
    }
    norm[nlen] = '\0';
    int w = snprintf(out, n, "%s%s", g_root, nlen ? norm : "/");
    return (w < 0 || (size_t)w >= n) ? -1 : 0;
}

int plat_open(const char* path, int flags, int mode) {
    char host[PATH_MAX];
    if (!map_or_fail(path, host)) return -1;
    // Device nodes made by mknod lead to their emulated device.
    char type;
    unsigned major, minor;
    if (strncmp(path, "/dev/", 5) == 0 && plat_device_node(host, &type, &major, &minor))
        return plat_device_connect(g_root, type, major, minor, flags);
    return open(host, flags, mode);
}

FILE* plat_fopen(const char* path, const char* mode) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? fopen(host, mode) : nullptr;
}

int plat_stat(const char* path, struct stat* st) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? stat(host, st) : -1;
}

int plat_access(const char* path, int amode) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? access(host, amode) : -1;
}

DIR* plat_opendir(const char* path) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? opendir(host) : nullptr;
}

int plat_remove(const char* path) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? remove(host) : -1;
}

int plat_unlink(const char* path) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? unlink(host) : -1;
}

int plat_rename(const char* from, const char* to) {
    char hf[PATH_MAX], ht[PATH_MAX];
    return (map_or_fail(from, hf) && map_or_fail(to, ht)) ? rename(hf, ht) : -1;
}

int plat_mkdir(const char* path, int mode) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? mkdir(host, (mode_t)mode) : -1;
}

int plat_rmdir(const char* path) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? rmdir(host) : -1;
}

int plat_statfs(const char* path, struct statfs* st) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? statfs(host, st) : -1;
}

int plat_truncate(const char* path, off_t length) {
    char host[PATH_MAX];
    return map_or_fail(path, host) ? truncate(host, length) : -1;
}

bool plat_exists(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0;
}
