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

// free_bytes goes below 0 when a file tool wrote more than was free (a disk would have cut the
// file short); what the drive gets back pays that off first.
struct Space {
    long long free_bytes, total_bytes;
};
// Sizes tests gave, by mount point; guarded by its mutex (any thread). g_space_given says
// without the lock whether there are any, so that writes elsewhere pay nothing.
std::mutex g_space_lock;
std::map<std::string, Space> g_space;
std::atomic<bool> g_space_given{false};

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

bool under(const std::string& p, const std::string& dir) {
    return p.compare(0, dir.size(), dir) == 0 && (p.size() == dir.size() || p[dir.size()] == '/');
}

constexpr const char* kDataDir = "/mnt/vod_tolm";
constexpr const char* kDriveOneLists = "/mnt/net1/vod_tolm";

// The data directory lies on drive 1 when its list directory is the data directory under a
// second name (plat_mount_share_data_dir): a path in it is then also drive 1's.
std::string on_drive_one(const std::string& p) {
    if (!under(p, kDataDir)) return "";
    struct stat lists, data;
    if (plat_stat(kDriveOneLists, &lists) != 0 || plat_stat(kDataDir, &data) != 0) return "";
    if (lists.st_dev != data.st_dev || lists.st_ino != data.st_ino) return "";
    return kDriveOneLists + p.substr(strlen(kDataDir));
}

// The sized point whose name is the longest prefix of p (whole names only), or null.
// Callers hold g_space_lock.
std::map<std::string, Space>::iterator longest_point(const std::string& p) {
    auto found = g_space.end();
    size_t best = 0;
    for (auto it = g_space.begin(); it != g_space.end(); ++it) {
        if (!under(p, it->first) || it->first.size() < best) continue;
        best = it->first.size();
        found = it;
    }
    return found;
}

// The sized point of path: its own, or drive 1's for the data directory. Callers hold
// g_space_lock; alias is on_drive_one(path), worked out before the lock was taken.
std::map<std::string, Space>::iterator sized_point(const std::string& p, const std::string& alias) {
    auto it = longest_point(p);
    if (it == g_space.end() && !alias.empty()) it = longest_point(alias);
    return it;
}
}  // namespace

void plat_mount_set_space(const char* mount_point, unsigned long long free_bytes, unsigned long long total_bytes) {
    std::lock_guard<std::mutex> hold(g_space_lock);
    g_space[mount_point] = Space{(long long)free_bytes, (long long)total_bytes};
    g_space_given = true;
}

namespace {
// Read speeds by mount point, guarded by g_speed_lock; g_speed_given says without the lock
// whether there are any.
std::mutex g_speed_lock;
std::map<std::string, unsigned> g_speed;
std::atomic<bool> g_speed_given{false};
}  // namespace

void plat_mount_set_read_speed(const char* mount_point, unsigned kb_per_s) {
    std::lock_guard<std::mutex> hold(g_speed_lock);
    if (kb_per_s == 0)
        g_speed.erase(mount_point);
    else
        g_speed[mount_point] = kb_per_s;
    g_speed_given = !g_speed.empty();
}

bool plat_mount_any_read_speed() { return g_speed_given.load(); }

unsigned plat_mount_read_speed(const char* path) {
    if (path == nullptr || !g_speed_given.load()) return 0;
    std::lock_guard<std::mutex> hold(g_speed_lock);
    for (const auto& [point, speed] : g_speed)
        if (under(path, point)) return speed;
    return 0;
}

void plat_mount_clear_space() {
    std::lock_guard<std::mutex> hold(g_space_lock);
    g_space.clear();
    g_space_given = false;
}

bool plat_mount_any_space() { return g_space_given.load(); }

std::string plat_mount_sized_point(const char* path) {
    if (path == nullptr || !g_space_given.load()) return "";
    const std::string p = path, alias = on_drive_one(p);
    std::lock_guard<std::mutex> hold(g_space_lock);
    const auto it = sized_point(p, alias);
    return it == g_space.end() ? "" : it->first;
}

bool plat_mount_space_limited(const char* path) { return !plat_mount_sized_point(path).empty(); }

bool plat_mount_spend_space(const char* path, unsigned long long bytes) {
    if (path == nullptr || !g_space_given.load()) return true;
    const std::string p = path, alias = on_drive_one(p);
    std::lock_guard<std::mutex> hold(g_space_lock);
    const auto it = sized_point(p, alias);
    if (it == g_space.end()) return true;
    if (it->second.free_bytes < 0 || bytes > (unsigned long long)it->second.free_bytes) return false;
    it->second.free_bytes -= (long long)bytes;
    return true;
}

bool plat_mount_take_space(const char* path, unsigned long long bytes) {
    if (path == nullptr || !g_space_given.load()) return true;
    const std::string p = path, alias = on_drive_one(p);
    std::lock_guard<std::mutex> hold(g_space_lock);
    const auto it = sized_point(p, alias);
    if (it == g_space.end()) return true;
    const bool fits = it->second.free_bytes >= 0 && bytes <= (unsigned long long)it->second.free_bytes;
    it->second.free_bytes -= (long long)bytes;
    return fits;
}

void plat_mount_return_space(const char* path, unsigned long long bytes) {
    if (path == nullptr || !g_space_given.load()) return;
    const std::string p = path, alias = on_drive_one(p);
    std::lock_guard<std::mutex> hold(g_space_lock);
    const auto it = sized_point(p, alias);
    if (it == g_space.end()) return;
    Space& s = it->second;
    s.free_bytes = std::min(s.total_bytes, s.free_bytes + (long long)std::min<unsigned long long>(bytes, s.total_bytes));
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
    if (!g_space_given.load()) return;
    const std::string alias = on_drive_one(p);
    std::lock_guard<std::mutex> hold(g_space_lock);
    // A size given for a point counts even when the table does not list it; a point of the
    // table below the sized one keeps the host's sizes.
    const auto it = sized_point(p, alias);
    if (it == g_space.end() || (under(p, it->first) && it->first.size() < point.size())) return;
    const Space& space = it->second;
    const unsigned long long block = 4096;
    st->f_bsize = (decltype(st->f_bsize))block;
    st->f_frsize = (decltype(st->f_frsize))block;
    const unsigned long long free_bytes = space.free_bytes > 0 ? (unsigned long long)space.free_bytes : 0;
    st->f_blocks = (decltype(st->f_blocks))((unsigned long long)space.total_bytes / block);
    st->f_bfree = (decltype(st->f_bfree))(free_bytes / block);
    st->f_bavail = (decltype(st->f_bavail))(free_bytes / block);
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
