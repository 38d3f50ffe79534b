#include "platform/host/plat_powercut.h"

#include "platform/host/plat_fs.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// A file or folder as the disk knows it. The birth time tells a new file from an old one that
// had the same inode number before it was removed.
struct Node {
    dev_t dev = 0;
    ino_t ino = 0;
    long long born_s = 0;
    unsigned born_ns = 0;
    bool operator<(const Node& o) const {
        return std::tie(dev, ino, born_s, born_ns) < std::tie(o.dev, o.ino, o.born_s, o.born_ns);
    }
};
struct Entry {
    Node node;
    bool folder = false;
    std::string link_to;  // a symbolic link's target ("" for a file or a folder)
};
using Names = std::map<std::string, Entry>;
using Tree = std::map<Node, Names>;  // each folder's names

// Guarded by g_lock; g_watching says whether a watch runs, so that a change looks no further
// otherwise. Written by the test's thread and by whichever thread changes the watched files.
std::mutex g_lock;
std::atomic<bool> g_watching{false};
int g_root_fd = -1;                       // the watched folder
Node g_root;
Tree g_flushed_names;                     // each folder's names as its last flush left them
std::map<Node, std::string> g_flushed;    // each file's bytes as its last flush left them
Tree g_names_at_cut;                      // the names as they stood when the cut fell
unsigned g_changes = 0;
unsigned g_cut_before = UINT_MAX;
bool g_fell = false;

bool node_of(int dir, const char* name, Node* n, bool* folder, bool* file, bool* link = nullptr) {
    struct statx sx;
    const int flags = AT_SYMLINK_NOFOLLOW | (*name == '\0' ? AT_EMPTY_PATH : 0);
    if (statx(dir, name, flags, STATX_INO | STATX_TYPE | STATX_BTIME, &sx) != 0) return false;
    n->dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    n->ino = sx.stx_ino;
    if (sx.stx_mask & STATX_BTIME) {
        n->born_s = sx.stx_btime.tv_sec;
        n->born_ns = sx.stx_btime.tv_nsec;
    }
    *folder = S_ISDIR(sx.stx_mode);
    *file = S_ISREG(sx.stx_mode);
    if (link != nullptr) *link = S_ISLNK(sx.stx_mode);
    return true;
}

// The regular files, folders and links named in the open folder dir (other kinds are not the
// system's).
Names names_in(int dir) {
    Names names;
    const int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (d == nullptr) {
        if (fd >= 0) close(fd);
        return names;
    }
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        Entry en;
        bool file = false, link = false;
        if (!node_of(dirfd(d), e->d_name, &en.node, &en.folder, &file, &link) || !(file || en.folder || link)) continue;
        if (link) {
            char to[PATH_MAX];
            const ssize_t n = readlinkat(dirfd(d), e->d_name, to, sizeof to - 1);
            if (n <= 0) continue;
            en.link_to.assign(to, (size_t)n);
        }
        names[name] = en;
    }
    closedir(d);
    return names;
}

std::string bytes_of(int fd) {
    std::string bytes;
    char block[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, block, sizeof block, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(block, (size_t)got);
        at += got;
    }
    return bytes;
}

// Takes the names below the folder dir (node n) into tree, and the files' bytes too when bytes
// is given.
void take_tree(int dir, const Node& n, Tree& tree, std::map<Node, std::string>* bytes, int depth = 0) {
    Names names = names_in(dir);
    for (const auto& [name, en] : names) {
        if (!en.link_to.empty()) continue;
        const int fd = openat(dir, name.c_str(), (en.folder ? O_DIRECTORY : 0) | O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (en.folder && depth < 64) take_tree(fd, en.node, tree, bytes, depth + 1);
        else if (!en.folder && bytes != nullptr) (*bytes)[en.node] = bytes_of(fd);
        close(fd);
    }
    tree[n] = std::move(names);
}

// The cut falls: from here nothing more reaches the disk for sure. Caller holds g_lock.
void fall() {
    g_fell = true;
    g_names_at_cut.clear();
    take_tree(g_root_fd, g_root, g_names_at_cut, nullptr);
}

// Empties the open folder dir, never following a link.
void empty(int dir, int depth = 0) {
    for (const auto& [name, en] : names_in(dir)) {
        if (en.folder && depth < 64) {
            const int fd = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                empty(fd, depth + 1);
                close(fd);
            }
        }
        unlinkat(dir, name.c_str(), en.folder ? AT_REMOVEDIR : 0);
    }
    // Whatever else was made there (a pipe, say) goes too.
    const int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (d == nullptr) {
        if (fd >= 0) close(fd);
        return;
    }
    while (const dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

bool write_all(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

// Makes the names of folder n in dir: a folder whose own names were never flushed is empty, a
// file whose bytes were never flushed holds none.
bool lay_out(int dir, const Node& n, const Tree& names, int depth = 0) {
    const auto it = names.find(n);
    if (it == names.end()) return true;
    bool ok = true;
    for (const auto& [name, en] : it->second) {
        if (!en.link_to.empty()) {
            ok = symlinkat(en.link_to.c_str(), dir, name.c_str()) == 0 && ok;
            continue;
        }
        if (en.folder) {
            if (depth >= 64 || mkdirat(dir, name.c_str(), 0755) != 0) {
                ok = false;
                continue;
            }
            const int fd = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ok = fd >= 0 && lay_out(fd, en.node, names, depth + 1) && ok;
            if (fd >= 0) close(fd);
            continue;
        }
        const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        const auto bytes = g_flushed.find(en.node);
        ok = fd >= 0 && (bytes == g_flushed.end() || write_all(fd, bytes->second)) && ok;
        if (fd >= 0) close(fd);
    }
    return ok;
}

void end_watch() {
    g_watching.store(false);
    if (g_root_fd >= 0) close(g_root_fd);
    g_root_fd = -1;
    g_flushed_names.clear();
    g_flushed.clear();
    g_names_at_cut.clear();
    g_changes = 0;
    g_cut_before = UINT_MAX;
    g_fell = false;
}
}  // namespace

int plat_powercut_watch(const char* dir) {
    const int fd = plat_open(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) return -1;
    std::lock_guard<std::mutex> lock(g_lock);
    end_watch();
    bool folder = false, file = false;
    if (!node_of(fd, "", &g_root, &folder, &file) || !folder) {
        close(fd);
        return -1;
    }
    g_root_fd = fd;
    take_tree(g_root_fd, g_root, g_flushed_names, &g_flushed);
    g_watching.store(true);
    return 0;
}

void plat_powercut_before_change(unsigned change) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_cut_before = change;
}

bool plat_powercut_fell() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_fell;
}

unsigned plat_powercut_changes() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_changes;
}

int plat_powercut_lay_out(PowercutNames names) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_watching.load()) return -1;
    if (!g_fell) fall();
    empty(g_root_fd);
    return lay_out(g_root_fd, g_root, names == PowercutNames::lost ? g_flushed_names : g_names_at_cut) ? 0 : -1;
}

void plat_powercut_end() {
    std::lock_guard<std::mutex> lock(g_lock);
    end_watch();
}

void plat_powercut_change() {
    if (!g_watching.load()) return;
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_watching.load()) return;
    if (!g_fell && g_changes == g_cut_before) fall();
    g_changes++;
}

bool plat_powercut_flushed(int fd) {
    if (!g_watching.load()) return false;
    const int saved = errno;
    std::lock_guard<std::mutex> lock(g_lock);
    Node n;
    bool folder = false, file = false;
    if (g_watching.load() && !g_fell && node_of(fd, "", &n, &folder, &file)) {
        if (folder) {
            g_flushed_names[n] = names_in(fd);
        } else if (file) {
            // The descriptor may be open for writing only: the file is read through a second one.
            char own[64];
            snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
            const int r = open(own, O_RDONLY | O_CLOEXEC);
            if (r >= 0) {
                g_flushed[n] = bytes_of(r);
                close(r);
            }
        }
    }
    errno = saved;
    return true;
}

void plat_powercut_synced_all() {
    if (!g_watching.load()) return;
    plat_powercut_change();
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_watching.load() || g_fell) return;
    g_flushed_names.clear();
    g_flushed.clear();
    take_tree(g_root_fd, g_root, g_flushed_names, &g_flushed);
}
