#include "platform/host/plat_mount.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <map>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr int kMountFailure = 32;  // util-linux mount and umount
constexpr int kNtfsFailure = 1;

struct Entry {
    std::string device, dir, type;
    std::string options;  // as the table lists them; empty: the default line
};

// Guards the read-modify-write of the table files.
std::mutex g_table_lock;

std::string read_file(const char* path) {
    std::string text;
    FILE* f = plat_fopen(path, "r");
    if (f == nullptr) return text;
    // The tables are a few lines; an endless file in their place is cut, never read for ever.
    constexpr size_t kMaxTable = 1 << 20;
    char buf[4096];
    size_t n;
    while (text.size() < kMaxTable && (n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) i++;
        size_t b = i;
        while (i < line.size() && !blank(line[i])) i++;
        if (i > b) w.push_back(line.substr(b, i - b));
    }
    return w;
}

// "/etc/mtab" is the machine's view; "/proc/mounts" stands in when a test wrote only that.
std::vector<Entry> read_table() {
    std::string text = plat_exists("/etc/mtab") ? read_file("/etc/mtab") : read_file("/proc/mounts");
    std::vector<Entry> table;
    size_t b = 0;
    while (b < text.size()) {
        size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        std::vector<std::string> w = words_of(text.substr(b, e - b));
        if (w.size() >= 3) table.push_back({w[0], w[1], w[2], w.size() >= 4 ? w[3] : ""});
        b = e + 1;
    }
    return table;
}

void write_table(const std::vector<Entry>& table) {
    std::string text;
    for (const Entry& e : table) {
        text += e.device + " " + e.dir + " " + e.type + " ";
        if (!e.options.empty()) text += e.options;
        else text += "rw,relatime";
        if (e.options.empty() && e.type == "fuseblk") text += ",user_id=0,group_id=0,allow_other,blksize=4096";
        text += " 0 0\n";
    }
    for (const char* path : {"/etc/mtab", "/proc/mounts"}) {
        FILE* f = plat_fopen(path, "w");
        if (f == nullptr) continue;
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
}

// The kernel knows a device when "/proc/partitions" names it.
bool device_known(const std::string& device) {
    if (device.rfind("/dev/", 0) != 0) return false;
    std::string name = device.substr(5);
    std::string text = read_file("/proc/partitions");
    size_t b = 0;
    while (b < text.size()) {
        size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        std::vector<std::string> w = words_of(text.substr(b, e - b));
        if (w.size() == 4 && w[3] == name) return true;
        b = e + 1;
    }
    return false;
}

std::string file_system_of(const std::string& device) {
    std::vector<std::string> w = words_of(read_file(device.c_str()));
    return w.empty() ? "" : w[0];
}

bool is_directory(const std::string& path) {
    struct stat st;
    return plat_stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Both mounters: options first or anywhere, then the device and the mount point.
int do_mount(bool ntfs3g, int argc, const char* const* argv) {
    std::string wanted_type;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if ((a == "-t" || a == "-o") && i + 1 < argc) {
            if (a == "-t") wanted_type = argv[i + 1];
            i++;
        } else if (!a.empty() && a[0] == '-') {
            continue;
        } else {
            operands.push_back(a);
        }
    }
    const int failure = ntfs3g ? kNtfsFailure : kMountFailure;
    if (operands.size() != 2) return failure;
    const std::string& device = operands[0];
    const std::string& dir = operands[1];
    if (!device_known(device) || !is_directory(dir)) return failure;
    std::string fs = file_system_of(device);
    std::string type;
    if (ntfs3g) {
        if (!fs.empty() && fs != "ntfs") return failure;
        type = "fuseblk";
    } else {
        if (!wanted_type.empty() && wanted_type != "auto" && !fs.empty() && wanted_type != fs) return failure;
        type = !fs.empty() ? fs : (!wanted_type.empty() && wanted_type != "auto") ? wanted_type : "ntfs";
    }
    std::lock_guard<std::mutex> lk(g_table_lock);
    std::vector<Entry> table = read_table();
    for (const Entry& e : table) {
        if (e.dir == dir || e.device == device) return failure;  // busy, or mounted elsewhere
    }
    table.push_back({device, dir, type, ""});
    write_table(table);
    return 0;
}

int unmount(const std::string& target) {
    std::string dir;
    {
        std::lock_guard<std::mutex> lk(g_table_lock);
        std::vector<Entry> table = read_table();
        for (size_t i = table.size(); i-- > 0 && dir.empty();) {
            if (table[i].dir == target || table[i].device == target) {
                dir = table[i].dir;
                table.erase(table.begin() + (long)i);
                write_table(table);
            }
        }
    }
    if (dir.empty()) return -1;
    plat_cdrom_unmounted(dir.c_str());
    return 0;
}
}  // namespace

int plat_mount_run(int argc, const char* const* argv) {
    if (argc < 1 || argv[0] == nullptr) return -1;
    std::string cmd = argv[0];
    std::string base = cmd.substr(cmd.rfind('/') + 1);
    if (base == "mount") return argc == 1 ? 0 : do_mount(false, argc, argv);
    if (base == "ntfs-3g") return do_mount(true, argc, argv);
    if (base != "umount") return -1;
    std::string target;
    for (int i = 1; i < argc; i++) {
        if (argv[i][0] != '-') target = argv[i];
    }
    if (target.empty()) return kMountFailure;
    return unmount(target) == 0 ? 0 : kMountFailure;
}

int plat_mount_table_add(const char* device, const char* dir, const char* type, const char* options) {
    std::lock_guard<std::mutex> lk(g_table_lock);
    std::vector<Entry> table = read_table();
    for (const Entry& e : table) {
        if (e.dir == dir || e.device == device) {
            errno = EBUSY;
            return -1;
        }
    }
    table.push_back({device, dir, type, options});
    write_table(table);
    return 0;
}

std::vector<std::string> plat_mount_table_forget(const char* type) {
    std::lock_guard<std::mutex> lk(g_table_lock);
    std::vector<Entry> table = read_table();
    std::vector<std::string> dirs;
    std::erase_if(table, [&](const Entry& e) {
        if (e.type != type) return false;
        dirs.push_back(e.dir);
        return true;
    });
    if (!dirs.empty()) write_table(table);
    return dirs;
}

std::vector<std::string> plat_mount_points_of(const char* device) {
    std::lock_guard<std::mutex> lk(g_table_lock);
    std::vector<std::string> points;
    for (const Entry& e : read_table())
        if (e.device == device) points.push_back(e.dir);
    return points;
}

int plat_umount(const char* target) {
    if (target == nullptr || unmount(target) != 0) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

namespace {
// Platform-clock time at which the drives are known; 0 from the start (any thread).
std::atomic<uint64_t> g_drives_known_at{0};
}  // namespace

bool plat_drives_wait_known(unsigned limit_ms) {
    const uint64_t known_at = g_drives_known_at.load(), now = plat_clock_ms();
    if (now >= known_at) return true;
    plat_sleep_us(std::min<uint64_t>(known_at - now, limit_ms) * 1000u);
    return plat_clock_ms() >= known_at;
}

void plat_drives_set_spin_up(unsigned ms) { g_drives_known_at = ms == 0 ? 0 : plat_clock_ms() + ms; }

namespace {
constexpr long kFuseMagic = 0x65735546;
constexpr long kMsdosMagic = 0x4d44;
constexpr long kIsofsMagic = 0x9660;

struct Space {
    unsigned long long free_bytes, total_bytes;
};
// Sizes tests gave, by mount point; guarded by its mutex (any thread).
std::mutex g_space_lock;
std::map<std::string, Space> g_space;

// The mount of the table whose point is the longest prefix of path (whole names only).
bool covering_mount(const std::string& path, Entry* found) {
    size_t best = 0;
    for (const Entry& e : read_table()) {
        const std::string& d = e.dir;
        if (d.size() <= best || path.compare(0, d.size(), d) != 0) continue;
        if (path.size() != d.size() && path[d.size()] != '/' && d != "/") continue;
        best = d.size();
        *found = e;
    }
    return best > 0;
}
}  // namespace

void plat_mount_set_space(const char* mount_point, unsigned long long free_bytes, unsigned long long total_bytes) {
    std::lock_guard<std::mutex> hold(g_space_lock);
    g_space[mount_point] = Space{free_bytes, total_bytes};
}

void plat_mount_clear_space() {
    std::lock_guard<std::mutex> hold(g_space_lock);
    g_space.clear();
}

namespace {
// The sized point whose name is the longest prefix of path (whole names only), or null.
// Callers hold g_space_lock.
Space* sized_point(const std::string& p) {
    Space* found = nullptr;
    size_t best = 0;
    for (auto& [dir, space] : g_space) {
        if (p.compare(0, dir.size(), dir) != 0 || (p.size() != dir.size() && p[dir.size()] != '/')) continue;
        if (dir.size() < best) continue;
        best = dir.size();
        found = &space;
    }
    return found;
}
}  // namespace

bool plat_mount_space_limited(const char* path) {
    if (path == nullptr) return false;
    std::lock_guard<std::mutex> hold(g_space_lock);
    return sized_point(path) != nullptr;
}

bool plat_mount_spend_space(const char* path, unsigned long long bytes) {
    std::lock_guard<std::mutex> hold(g_space_lock);
    Space* space = path == nullptr ? nullptr : sized_point(path);
    if (space == nullptr) return true;
    if (bytes > space->free_bytes) return false;
    space->free_bytes -= bytes;
    return true;
}

void plat_mount_statfs_view(const char* path, struct statfs* st) {
    if (path == nullptr || st == nullptr) return;
    const std::string p = path;
    Entry mount;
    std::string point;
    if (covering_mount(p, &mount)) {
        point = mount.dir;
        if (mount.type == "fuseblk" || mount.type == "ntfs-3g") st->f_type = kFuseMagic;
        else if (mount.type == "vfat") st->f_type = kMsdosMagic;
        else if (mount.type == "iso9660") st->f_type = kIsofsMagic;
    }
    std::lock_guard<std::mutex> hold(g_space_lock);
    // A size given for a point counts even when the table does not list it.
    for (const auto& [dir, space] : g_space) {
        if (p.compare(0, dir.size(), dir) != 0 || (p.size() != dir.size() && p[dir.size()] != '/')) continue;
        if (dir.size() < point.size()) continue;
        point = dir;
        const unsigned long long block = 4096;
        st->f_bsize = (decltype(st->f_bsize))block;
        st->f_frsize = (decltype(st->f_frsize))block;
        st->f_blocks = (decltype(st->f_blocks))(space.total_bytes / block);
        st->f_bfree = (decltype(st->f_bfree))(space.free_bytes / block);
        st->f_bavail = (decltype(st->f_bavail))(space.free_bytes / block);
    }
}

int plat_mount_share_data_dir() {
    if (!plat_exists("/mnt/vod_tolm") && plat_mkdir("/mnt/vod_tolm", 0777) != 0) return -1;
    if (!plat_exists("/mnt/net1") && plat_mkdir("/mnt/net1", 0777) != 0) return -1;
    char host[4096];
    if (plat_map_path("/mnt/net1/vod_tolm", host, sizeof host) != 0) return -1;
    struct stat st;
    if (lstat(host, &st) == 0) {
        struct stat list_dir, data_dir;
        const bool one = plat_stat("/mnt/net1/vod_tolm", &list_dir) == 0 && plat_stat("/mnt/vod_tolm", &data_dir) == 0 &&
                         list_dir.st_dev == data_dir.st_dev && list_dir.st_ino == data_dir.st_ino;
        return one ? 0 : 1;
    }
    // Relative, so that it means the root's data directory to the host's own tools as well.
    return symlink("../vod_tolm", host) == 0 ? 0 : -1;
}
