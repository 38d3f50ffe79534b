#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_powercut.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <unordered_map>
#include <mutex>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <linux/openat2.h>
#include <sys/syscall.h>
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

namespace {
// The machine path relative to the root ("." for the root itself), for the *at calls.
bool relative_of(const char* path, char* out) {
    char host[PATH_MAX];
    if (!map_or_fail(path, host)) return false;
    const char* rel = host + strlen(g_root);
    while (*rel == '/') rel++;
    snprintf(out, PATH_MAX, "%s", *rel ? rel : ".");
    return true;
}

// Device nodes lead to the board's devices (a peer's terminal lives outside the root).
bool is_device_path(const char* path) { return strncmp(path, "/dev/", 5) == 0; }

constexpr int OPEN_RETRIES = 1000;

// Opens a path relative to the root with every link, absolute or "..", kept inside it.
int open_in_root(const char* rel, int flags, int mode) {
    int root = open(g_root, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return -1;
    struct open_how how = {};
    how.flags = (unsigned long long)(flags | O_CLOEXEC);
    // O_TMPFILE holds the bits of O_DIRECTORY: a folder opened to read is no temporary file, and
    // openat2 refuses a mode without one to make.
    const bool makes = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    how.mode = makes ? (unsigned long long)mode : 0;
    how.resolve = RESOLVE_IN_ROOT;
    // A ".." on the way (a link such as "../vod_tolm") fails with EAGAIN while any rename or
    // mount happens anywhere on the host: the kernel cannot then prove the walk stayed inside.
    // That is no answer about the path, so the walk is tried again.
    int fd = -1;
    for (int tries = 0; tries < OPEN_RETRIES; tries++) {
        fd = (int)syscall(SYS_openat2, root, rel, &how, sizeof how);
        if (fd >= 0 || errno != EAGAIN) break;
    }
    int saved = errno;
    close(root);
    errno = saved;
    return fd;
}

// The folder holding a path's last name, opened inside the root, for the *at calls that
// change a name (create, remove, rename) so a linked folder cannot lead them outside.
struct ParentDir {
    int fd = -1;
    char name[PATH_MAX];
    explicit ParentDir(const char* path) {
        char rel[PATH_MAX];
        if (!relative_of(path, rel)) return;
        char* slash = strrchr(rel, '/');
        if (slash == nullptr) {
            snprintf(name, sizeof name, "%s", rel);
            fd = open_in_root(".", O_PATH | O_DIRECTORY, 0);
        } else {
            *slash = '\0';
            snprintf(name, sizeof name, "%s", slash + 1);
            fd = open_in_root(rel, O_PATH | O_DIRECTORY, 0);
        }
    }
    ~ParentDir() {
        if (fd >= 0) close(fd);
    }
    bool ok() const { return fd >= 0; }
};

// A link whose target is not inside the machine (a host device, say) reads as missing; say so.
void say_if_link(const char* path) {
    int saved = errno;
    ParentDir p(path);
    struct stat st;
    if (p.ok() && fstatat(p.fd, p.name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        fprintf(stderr, "kvod: %s links to nothing inside the machine; taken as missing\n", path);
    errno = saved;
}

// Plain file I/O of the system only ever wants a regular file (or a folder when it asks for
// one): a FIFO or device in its place would block or never end, so it is refused as missing.
int open_checked(const char* path, int flags, int mode) {
    char rel[PATH_MAX];
    if (!relative_of(path, rel)) return -1;
    int fd = open_in_root(rel, flags | O_NONBLOCK, mode);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP) say_if_link(path);
        return -1;
    }
    struct stat st;
    bool want_dir = (flags & O_DIRECTORY) != 0 || (flags & O_PATH) != 0;
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (want_dir && S_ISDIR(st.st_mode)))) {
        close(fd);
        fprintf(stderr, "kvod: %s is not a regular file; taken as missing\n", path);
        errno = ENOENT;
        return -1;
    }
    if (!(flags & O_NONBLOCK) && !(flags & O_PATH)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int flags_of_mode(const char* mode) {
    bool plus = strchr(mode, '+') != nullptr;
    int flags = plus ? O_RDWR : 0;
    switch (mode[0]) {
    case 'r': flags |= plus ? 0 : O_RDONLY; break;
    case 'w': flags |= (plus ? 0 : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (plus ? 0 : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return -1;
    }
    if (strchr(mode, 'x') != nullptr) flags |= O_EXCL;
    return flags;
}

// A path opened only to look at it, links resolved inside the root.
int open_path(const char* path) {
    char rel[PATH_MAX];
    if (!relative_of(path, rel)) return -1;
    int fd = open_in_root(rel, O_PATH, 0);
    if (fd < 0 && (errno == ENOENT || errno == ELOOP)) say_if_link(path);
    return fd;
}

// A mounted disc is read-only: changes under it fail as on the board.
bool on_disc(const char* path) {
    if (!plat_cdrom_read_only(path)) return false;
    errno = EROFS;
    return true;
}
bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }

int close_keeping_errno(int fd, int rc) {
    int saved = errno;
    close(fd);
    errno = saved;
    return rc;
}
}  // namespace

namespace {
std::atomic<unsigned> g_open_calls{0};
// Set by a test, read by every thread that opens a file.
std::atomic<void (*)(const char*)> g_open_hook{nullptr};
// Set by a test, read by every thread that reads a stream opened while it was set.
std::atomic<void (*)(const char*, size_t)> g_read_hook{nullptr};
}
unsigned plat_fs_open_count() { return g_open_calls.load(); }

namespace {
// Opens that found no file (ENOENT) and the newest such path, for benchmarks that must not
// run on missing pictures; the path is guarded by g_missing_lock.
std::atomic<unsigned> g_missing_opens{0};
std::mutex g_missing_lock;
std::string g_last_missing;

void note_missing(const char* path) {
    if (errno != ENOENT) return;
    const int saved = errno;
    g_missing_opens++;
    std::lock_guard<std::mutex> lock(g_missing_lock);
    g_last_missing = path;
    errno = saved;
}
}  // namespace

unsigned plat_fs_missing_count() { return g_missing_opens.load(); }

std::string plat_fs_last_missing() {
    std::lock_guard<std::mutex> lock(g_missing_lock);
    return g_last_missing;
}

namespace {
// Space of a drive given a size (plat_mount_set_space): a file's bytes are spent as it grows and
// given back as it shrinks or goes. Elsewhere these cost a look at one flag.

// The bytes of the regular file at path (0 for anything else), and its number of names.
unsigned long long file_bytes(const char* path, nlink_t* names = nullptr) {
    ParentDir p(path);
    struct stat st;
    if (!p.ok() || fstatat(p.fd, p.name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return 0;
    if (names != nullptr) *names = st.st_nlink;
    return (unsigned long long)st.st_size;
}

// The bytes a regular file holds that go when this name goes: its last one. A file of other
// names keeps its bytes on the drive.
unsigned long long bytes_held(const char* path) {
    nlink_t names = 0;
    const unsigned long long bytes = file_bytes(path, &names);
    return names == 1 ? bytes : 0;
}

// The machine path of the file a descriptor is open on, or "" when it is not inside the root.
std::string machine_path_of(int fd) {
    char link[64], host[PATH_MAX], root[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, host, sizeof host - 1);
    if (n <= 0 || realpath(g_root, root) == nullptr) return "";
    host[n] = '\0';
    const size_t r = strlen(root);
    if (strncmp(host, root, r) != 0 || (host[r] != '/' && host[r] != '\0')) return "";
    return host[r] == '\0' ? "/" : std::string(host + r);
}

// Spends what writing n bytes at offset at (-1: where the descriptor stands, or at the end for
// an appending one) adds to the file: false with ENOSPC, nothing taken, when it does not fit.
bool spend_for_write(int fd, const std::string& path, off64_t at, size_t n) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return true;
    if (at < 0) at = (fcntl(fd, F_GETFL) & O_APPEND) ? st.st_size : lseek64(fd, 0, SEEK_CUR);
    if (at < 0) return true;
    const off64_t end = at + (off64_t)n;
    if (end <= st.st_size || plat_mount_spend_space(path.c_str(), (unsigned long long)(end - st.st_size))) return true;
    errno = ENOSPC;
    return false;
}

// A file a write open cuts to nothing gives its bytes back, whatever its names (they all lose them).
void return_if_cut(const char* path, int flags, unsigned long long held) {
    if ((flags & O_TRUNC) && held > 0) plat_mount_return_space(path, held);
}
}  // namespace

int plat_open(const char* path, int flags, int mode) {
    g_open_calls++;
    if (void (*hook)(const char*) = g_open_hook.load(std::memory_order_acquire); hook != nullptr && path != nullptr)
        hook(path);
    char host[PATH_MAX];
    if (!map_or_fail(path, host)) return -1;
    if (writes(flags) && on_disc(path)) return -1;
    if (is_device_path(path)) {
        // Device nodes made by mknod lead to their emulated device; the optical drive is here.
        char type;
        unsigned major, minor;
        if (plat_cdrom_node(host, nullptr)) return plat_cdrom_open(host, flags);
        if (plat_device_node(host, &type, &major, &minor))
            return plat_device_connect(g_root, type, major, minor, flags);
        return open(host, flags, mode);
    }
    if (writes(flags)) plat_powercut_change();
    const bool sized = writes(flags) && plat_mount_space_limited(path);
    const unsigned long long held = sized && (flags & O_TRUNC) ? file_bytes(path) : 0;
    const int fd = open_checked(path, flags, mode);
    if (fd < 0) note_missing(path);
    else if (sized) return_if_cut(path, flags, held);
    return fd;
}

namespace {
// Bad places on the disks: host path -> first byte that cannot be read. Guarded by g_fault_lock.
std::mutex g_fault_lock;
std::map<std::string, long long> g_read_faults;

long long read_fault_of(const char* host) {
    std::lock_guard<std::mutex> lock(g_fault_lock);
    const auto it = g_read_faults.find(host);
    return it == g_read_faults.end() ? -1 : it->second;
}

// A file read or written through a stream the stand-in watches: its writes spend the free
// bytes of a disk of a given size (one that does not fit fails whole with ENOSPC), its reads
// fail with EIO from a bad place on, take the time of a slow drive, and a test's read hook sees
// what they got.
struct WatchedFile {
    int fd;
    std::string path;        // machine path
    bool limited;            // writes spend the disk's space
    long long bad_from = -1;  // first byte that cannot be read, or -1
    unsigned kb_per_s = 0;    // the drive's read speed, 0 the host's
    FILE* stream = nullptr;   // the stream made on it, once made
    std::string pullable{};   // host path of a file on a USB disk, whose pull fails its reads
};

// A machine path on a drive a hand can pull: a USB disk mounted at "/mnt/netN", N > 1.
bool on_pullable_drive(const char* path) {
    int drive = 0, end = 0;
    return sscanf(path, "/mnt/net%d%n", &drive, &end) == 1 && drive > 1 && path[end] == '/';
}

// The disk pulled: its files went away with it (plat_usb_disk.h), and as on the board a read
// of a file still open on it fails.
bool pulled(const WatchedFile& f) {
    if (f.pullable.empty()) return false;
    struct stat now, open;
    return stat(f.pullable.c_str(), &now) != 0 || fstat(f.fd, &open) != 0 || now.st_ino != open.st_ino ||
           now.st_dev != open.st_dev;
}

// The descriptor behind each watched stream, for fileno() below. Never freed: a thread may ask
// while the process ends. Guarded by g_watched_lock; g_watched_streams counts its entries so
// that fileno() of a plain stream takes no lock while no watched stream is open.
std::mutex g_watched_lock;
std::unordered_map<const FILE*, int>& watched_fds() {
    static auto* fds = new std::unordered_map<const FILE*, int>;
    return *fds;
}
std::atomic<int> g_watched_streams{0};

void watch_stream(WatchedFile* f) {
    std::lock_guard<std::mutex> hold(g_watched_lock);
    watched_fds()[f->stream] = f->fd;
    g_watched_streams.store((int)watched_fds().size(), std::memory_order_release);
}

void unwatch_stream(const WatchedFile* f) {
    if (f->stream == nullptr) return;
    std::lock_guard<std::mutex> hold(g_watched_lock);
    watched_fds().erase(f->stream);
    g_watched_streams.store((int)watched_fds().size(), std::memory_order_release);
}

ssize_t read_told(const WatchedFile& f, ssize_t got) {
    if (got > 0) plat_fs_read_took(f.path.c_str(), (size_t)got);
    return got;
}

ssize_t watched_read(void* c, char* buf, size_t n) {
    auto* f = static_cast<WatchedFile*>(c);
    if (pulled(*f)) {
        errno = EIO;
        return -1;
    }
    if (f->bad_from >= 0) {
        const off64_t at = lseek64(f->fd, 0, SEEK_CUR);
        if (at < 0) return -1;
        if (at >= f->bad_from) {
            errno = EIO;
            return -1;
        }
        n = std::min<size_t>(n, (size_t)(f->bad_from - at));
    }
    return read_told(*f, read(f->fd, buf, n));
}

// A stream's write function says a failure with 0 (errno set), never a negative count.
ssize_t watched_write(void* c, const char* buf, size_t n) {
    auto* f = static_cast<WatchedFile*>(c);
    if (f->limited && !spend_for_write(f->fd, f->path, -1, n)) return 0;
    const ssize_t w = write(f->fd, buf, n);
    return w < 0 ? 0 : w;
}

int watched_seek(void* c, off64_t* at, int whence) {
    const off64_t r = lseek64(static_cast<WatchedFile*>(c)->fd, *at, whence);
    if (r < 0) return -1;
    *at = r;
    return 0;
}

int watched_close(void* c) {
    auto* f = static_cast<WatchedFile*>(c);
    unwatch_stream(f);
    const int r = close(f->fd);
    delete f;
    return r;
}

FILE* watched_file(WatchedFile* cookie, const char* mode) {
    FILE* f = fopencookie(cookie, mode, cookie_io_functions_t{watched_read, watched_write, watched_seek, watched_close});
    if (f == nullptr) {
        delete cookie;
        return nullptr;
    }
    // The stream stands for an open file, as on the board: fileno() gives its descriptor, for
    // the callers that sync it, look at its size or set its mode. Its reads and writes still go
    // through the functions above, and its close closes the descriptor.
    cookie->stream = f;
    watch_stream(cookie);
    return f;
}
}  // namespace

// A stream of fopencookie has no descriptor of its own (the C library's fileno() says -1), yet a
// watched stream stands for an open file whose descriptor its callers sync, measure or chmod. This
// definition takes the place of the C library's for the whole process, as sync() below does: the
// descriptor of a watched stream, else the C library's answer through its other public name for
// it, fileno_unlocked(). Nothing here depends on how the C library lays out a stream.
extern "C" int fileno(FILE* f) noexcept {
    if (g_watched_streams.load(std::memory_order_acquire) > 0) {
        std::lock_guard<std::mutex> hold(g_watched_lock);
        const auto it = watched_fds().find(f);
        if (it != watched_fds().end()) return it->second;
    }
    return fileno_unlocked(f);
}

void plat_fs_fail_reads_at(const char* path, long long offset) {
    char host[PATH_MAX];
    if (!map_or_fail(path, host)) return;
    std::lock_guard<std::mutex> lock(g_fault_lock);
    if (offset < 0)
        g_read_faults.erase(host);
    else
        g_read_faults[host] = offset;
}

void plat_fs_clear_read_faults() {
    std::lock_guard<std::mutex> lock(g_fault_lock);
    g_read_faults.clear();
}

namespace {
// The machine path whose flushes fail, "" for none; guarded by g_fault_lock, g_sync_fault says
// whether there is one so that a flush looks no further otherwise.
std::string g_failing_sync;
std::atomic<bool> g_sync_fault{false};
}  // namespace

void plat_fs_fail_syncs_of(const char* path) {
    std::lock_guard<std::mutex> lock(g_fault_lock);
    g_failing_sync = path != nullptr ? path : "";
    g_sync_fault.store(!g_failing_sync.empty());
}

namespace {
// The machine path whose removals fail, "" for none; guarded by g_fault_lock, g_remove_fault says
// whether there is one so that a removal looks no further otherwise.
std::string g_failing_remove;
std::atomic<bool> g_remove_fault{false};

// True (errno EIO) when a test made the removal of path fail.
bool remove_fails(const char* path) {
    if (!g_remove_fault.load()) return false;
    std::lock_guard<std::mutex> lock(g_fault_lock);
    const size_t n = g_failing_remove.size();
    if (n == 0 || strncmp(path, g_failing_remove.c_str(), n) != 0) return false;
    errno = EIO;
    return true;
}
}  // namespace

void plat_fs_fail_removes_of(const char* path) {
    std::lock_guard<std::mutex> lock(g_fault_lock);
    g_failing_remove = path != nullptr ? path : "";
    g_remove_fault.store(!g_failing_remove.empty());
}

int plat_fsync(int fd) {
    if (g_sync_fault.load()) {
        const std::string path = machine_path_of(fd);
        std::lock_guard<std::mutex> lock(g_fault_lock);
        if (!path.empty() && path == g_failing_sync) {
            errno = EIO;
            return -1;
        }
    }
    plat_powercut_change();
    // Under a test's power cut the stand-in's own bookkeeping is the disk: the host's flush, a
    // wait for every writer of the host, would add nothing to it.
    if (plat_powercut_flushed(fd)) return 0;
    return fsync(fd);
}

void plat_fs_read_took(const char* path, size_t bytes) {
    if (bytes == 0) return;
    if (const unsigned kb_per_s = plat_mount_read_speed(path); kb_per_s != 0)
        plat_sleep_us((uint64_t)bytes * 1000000u / ((uint64_t)kb_per_s * 1024u));
    if (void (*hook)(const char*, size_t) = g_read_hook.load(std::memory_order_acquire)) hook(path, bytes);
}

ssize_t plat_read(int fd, void* buf, size_t n) {
    const ssize_t got = read(fd, buf, n);
    if (got <= 0 || !(plat_mount_any_read_speed() || g_read_hook.load(std::memory_order_acquire) != nullptr)) return got;
    const int saved = errno;
    const std::string path = machine_path_of(fd);
    if (!path.empty()) plat_fs_read_took(path.c_str(), (size_t)got);
    errno = saved;
    return got;
}

void plat_fs_set_open_hook(void (*hook)(const char* path)) { g_open_hook.store(hook, std::memory_order_release); }

void plat_fs_set_read_hook(void (*hook)(const char* path, size_t bytes)) {
    g_read_hook.store(hook, std::memory_order_release);
}

FILE* plat_fopen(const char* path, const char* mode) {
    g_open_calls++;
    if (void (*hook)(const char*) = g_open_hook.load(std::memory_order_acquire); hook != nullptr && path != nullptr)
        hook(path);
    int flags = mode ? flags_of_mode(mode) : -1;
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    char host[PATH_MAX];
    if (!map_or_fail(path, host) || (writes(flags) && on_disc(path))) return nullptr;
    if (writes(flags)) plat_powercut_change();
    const bool limited = (flags & (O_WRONLY | O_RDWR)) != 0 && plat_mount_space_limited(path);
    const unsigned long long held = limited && (flags & O_TRUNC) ? file_bytes(path) : 0;
    // Node files under "/dev" are read and written as files; only plat_open reaches devices.
    int fd = is_device_path(path) ? open(host, flags | O_CLOEXEC, 0644) : open_checked(path, flags, 0644);
    if (fd < 0) {
        note_missing(path);
        return nullptr;
    }
    if (limited) return_if_cut(path, flags, held);
    const bool reads = (flags & O_ACCMODE) != O_WRONLY;
    const long long bad_from = reads ? read_fault_of(host) : -1;
    const unsigned kb_per_s = reads ? plat_mount_read_speed(path) : 0;
    const bool pullable = reads && on_pullable_drive(path);
    if (!limited && bad_from < 0 && kb_per_s == 0 && !pullable &&
        !(reads && g_read_hook.load(std::memory_order_acquire) != nullptr)) {
        FILE* f = fdopen(fd, mode);
        if (f == nullptr) close(fd);
        return f;
    }
    FILE* f = watched_file(new WatchedFile{fd, path, limited, bad_from, kb_per_s, nullptr, pullable ? host : ""}, mode);
    if (f == nullptr) close(fd);
    return f;
}

ssize_t plat_write(int fd, const void* buf, size_t n) {
    if (plat_mount_any_space()) {
        const std::string path = machine_path_of(fd);
        if (!path.empty() && !spend_for_write(fd, path, -1, n)) return -1;
    }
    return write(fd, buf, n);
}

ssize_t plat_pwrite(int fd, const void* buf, size_t n, off_t at) {
    if (plat_mount_any_space() && at >= 0) {
        const std::string path = machine_path_of(fd);
        if (!path.empty() && !spend_for_write(fd, path, at, n)) return -1;
    }
    return pwrite(fd, buf, n, at);
}

int plat_ftruncate(int fd, off_t length) {
    const std::string path = plat_mount_any_space() ? machine_path_of(fd) : "";
    struct stat st;
    if (path.empty() || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return ftruncate(fd, length);
    if (length > st.st_size && !plat_mount_spend_space(path.c_str(), (unsigned long long)(length - st.st_size))) {
        errno = ENOSPC;
        return -1;
    }
    const int r = ftruncate(fd, length);
    if (r != 0 && length > st.st_size) plat_mount_return_space(path.c_str(), (unsigned long long)(length - st.st_size));
    if (r == 0 && length < st.st_size) plat_mount_return_space(path.c_str(), (unsigned long long)(st.st_size - length));
    return r;
}

FILE* plat_fdopen(int fd, const char* mode) {
    const std::string path = plat_mount_any_space() ? machine_path_of(fd) : "";
    if (path.empty() || !plat_mount_space_limited(path.c_str())) return fdopen(fd, mode);
    return watched_file(new WatchedFile{fd, path, true, -1}, mode);
}

int plat_unlinkat(int dir, const char* name, int flags) {
    plat_powercut_change();
    std::string path;
    struct stat st;
    unsigned long long held = 0;
    if (plat_mount_any_space() && !(flags & AT_REMOVEDIR) && !(path = machine_path_of(dir)).empty() &&
        fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
        held = (unsigned long long)st.st_size;
    const int r = unlinkat(dir, name, flags);
    if (r == 0 && held > 0) plat_mount_return_space((path + "/" + name).c_str(), held);
    return r;
}

int plat_renameat(int from_dir, const char* from, int to_dir, const char* to) {
    plat_powercut_change();
    std::string path;
    struct stat st, replaced;
    // In one folder: only the file replaced gives its bytes back.
    const bool gives_back = plat_mount_any_space() && !(path = machine_path_of(to_dir)).empty() &&
                            fstatat(to_dir, to, &replaced, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(replaced.st_mode) &&
                            replaced.st_nlink == 1 && fstatat(from_dir, from, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                            (st.st_dev != replaced.st_dev || st.st_ino != replaced.st_ino);
    const int r = renameat(from_dir, from, to_dir, to);
    if (r == 0 && gives_back) plat_mount_return_space((path + "/" + to).c_str(), (unsigned long long)replaced.st_size);
    return r;
}

int plat_stat(const char* path, struct stat* st) {
    char host[PATH_MAX];
    if (!map_or_fail(path, host)) return -1;
    if (is_device_path(path)) return stat(host, st);
    int fd = open_path(path);
    return fd < 0 ? -1 : close_keeping_errno(fd, fstat(fd, st));
}

int plat_access(const char* path, int amode) {
    char host[PATH_MAX];
    if (!map_or_fail(path, host)) return -1;
    if (is_device_path(path)) return access(host, amode);
    int fd = open_path(path);
    return fd < 0 ? -1 : close_keeping_errno(fd, faccessat(fd, "", amode, AT_EMPTY_PATH));
}

DIR* plat_opendir(const char* path) {
    char rel[PATH_MAX];
    if (!relative_of(path, rel)) return nullptr;
    int fd = open_in_root(rel, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) return nullptr;
    DIR* d = fdopendir(fd);
    if (d == nullptr) close_keeping_errno(fd, 0);
    plat_cdrom_dir_opened(path, d);
    return d;
}

int plat_remove(const char* path) {
    if (on_disc(path) || remove_fails(path)) return -1;
    plat_powercut_change();
    ParentDir p(path);
    if (!p.ok()) return -1;
    const unsigned long long held = plat_mount_any_space() ? bytes_held(path) : 0;
    if (unlinkat(p.fd, p.name, 0) == 0) {
        plat_mount_return_space(path, held);
        return 0;
    }
    return errno == EISDIR ? unlinkat(p.fd, p.name, AT_REMOVEDIR) : -1;
}

int plat_unlink(const char* path) {
    if (on_disc(path) || remove_fails(path)) return -1;
    plat_powercut_change();
    ParentDir p(path);
    if (!p.ok()) return -1;
    const unsigned long long held = plat_mount_any_space() ? bytes_held(path) : 0;
    const int r = unlinkat(p.fd, p.name, 0);
    if (r == 0) plat_mount_return_space(path, held);
    return r;
}

int plat_rename(const char* from, const char* to) {
    if (on_disc(from) || on_disc(to)) return -1;
    plat_powercut_change();
    ParentDir a(from), b(to);
    if (!a.ok() || !b.ok()) return -1;
    if (!plat_mount_any_space()) return renameat(a.fd, a.name, b.fd, b.name);
    // A file that moves to another drive takes its bytes there (a copy), and gives them back to
    // the drive it leaves when this was its last name there; the one it replaces gives its own back.
    const std::string from_point = plat_mount_sized_point(from), to_point = plat_mount_sized_point(to);
    struct stat st;
    const bool moves = from_point != to_point && fstatat(a.fd, a.name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    const unsigned long long size = moves ? (unsigned long long)st.st_size : 0, replaced = bytes_held(to);
    const unsigned long long left = moves && st.st_nlink == 1 ? size : 0;
    if (size > 0 && !plat_mount_spend_space(to, size)) {
        errno = ENOSPC;
        return -1;
    }
    if (renameat(a.fd, a.name, b.fd, b.name) != 0) {
        const int saved = errno;
        plat_mount_return_space(to, size);
        errno = saved;
        return -1;
    }
    plat_mount_return_space(from, left);
    plat_mount_return_space(to, replaced);
    return 0;
}

namespace {
std::atomic<bool> g_links_fail{false};  // tests: every link fails; any thread
}  // namespace

void plat_fs_fail_links(bool fail) { g_links_fail.store(fail); }

int plat_link(const char* from, const char* to) {
    if (on_disc(to)) return -1;
    if (g_links_fail.load()) {
        errno = EPERM;
        return -1;
    }
    plat_powercut_change();
    ParentDir a(from), b(to);
    return (a.ok() && b.ok()) ? linkat(a.fd, a.name, b.fd, b.name, 0) : -1;
}

int plat_mkdir(const char* path, int mode) {
    if (on_disc(path)) return -1;
    plat_powercut_change();
    ParentDir p(path);
    return p.ok() ? mkdirat(p.fd, p.name, (mode_t)mode) : -1;
}

int plat_rmdir(const char* path) {
    if (on_disc(path)) return -1;
    plat_powercut_change();
    ParentDir p(path);
    return p.ok() ? unlinkat(p.fd, p.name, AT_REMOVEDIR) : -1;
}

int plat_statfs(const char* path, struct statfs* st) {
    int fd = open_path(path);
    if (fd < 0) return -1;
    if (close_keeping_errno(fd, fstatfs(fd, st)) != 0) return -1;
    plat_mount_statfs_view(path, st);
    return 0;
}

int plat_truncate(const char* path, off_t length) {
    if (on_disc(path)) return -1;
    int fd = plat_open(path, O_WRONLY);
    return fd < 0 ? -1 : close_keeping_errno(fd, plat_ftruncate(fd, length));
}

bool plat_exists(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0;
}

bool plat_host_path_confined(const char* host_path) {
    char root[PATH_MAX];
    if (realpath(g_root, root) == nullptr) return false;
    const size_t rlen = strlen(g_root);
    if (strncmp(host_path, g_root, rlen) != 0 || (host_path[rlen] != '/' && host_path[rlen] != '\0')) return false;
    auto inside = [&](const char* p) {
        size_t n = strlen(root);
        return strncmp(p, root, n) == 0 && (p[n] == '/' || p[n] == '\0');
    };
    // Walk the names below the root as the host will, following each link.
    std::string cur = root;
    const char* p = host_path + rlen;
    while (*p) {
        while (*p == '/') p++;
        const char* seg = p;
        while (*p && *p != '/') p++;
        if (p == seg) break;
        std::string next = cur + "/" + std::string(seg, (size_t)(p - seg));
        struct stat st;
        if (lstat(next.c_str(), &st) != 0) return true;  // nothing further exists to follow
        if (S_ISLNK(st.st_mode)) {
            char real[PATH_MAX];
            if (realpath(next.c_str(), real) == nullptr || !inside(real)) return false;
            next = real;
        }
        cur = next;
    }
    return true;
}

// The system calls sync() after its writes, as on the board, so that a power cut keeps them.
// Here a power cut is the end of the process (kill -9): what it wrote is already in the host's
// page cache, which outlives it, and every later reader sees it. So the machine's writes are as
// safe after sync() as the board's, and flushing the host's disks adds nothing the machine could
// notice, only a wait: a flush of the file system that holds the root also waits for every other
// process's dirty pages there (a build or a big copy beside it costs seconds). This definition
// takes the place of the C library's for the whole process and returns at once; a test's power
// cut (plat_powercut.h) counts everything as on the disk from here.
extern "C" void sync(void) noexcept { plat_powercut_synced_all(); }
