#include "platform/host/plat_cdrom.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/cdrom.h>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kRaw = 2352, kData = 2048;
constexpr int kMaxDepth = 8;
constexpr size_t kMaxFiles = 20000;
constexpr uint32_t kMaxDirBytes = 1u << 20;

// ---------- state file and log ----------
std::string state_path(unsigned minor) { return "/var/cdrom/sr" + std::to_string(minor); }
std::string log_path(unsigned minor) { return "/var/log/sr" + std::to_string(minor) + ".log"; }

// Guards the state file's read-modify-write and the log within this process.
std::mutex g_state_lock;

void log_line(unsigned minor, const std::string& line) {
    FILE* f = plat_fopen(log_path(minor).c_str(), "a");
    if (f == nullptr) return;
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
}

PlatCdromState read_state(unsigned minor) {
    PlatCdromState s;
    FILE* f = plat_fopen(state_path(minor).c_str(), "r");
    if (f == nullptr) return s;
    char line[PATH_MAX + 16];
    while (fgets(line, sizeof line, f) != nullptr) {
        std::string l = line;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        if (l == "tray open") s.tray_open = true;
        else if (l.rfind("disc ", 0) == 0) s.disc = l.substr(5);
        else if (l.rfind("status ", 0) == 0) s.status = atoi(l.c_str() + 7);
        else if (l.rfind("fail ", 0) == 0) {
            unsigned long a = 0, b = 0;
            if (sscanf(l.c_str() + 5, "%lu %lu", &a, &b) == 2) s.failing.emplace_back((uint32_t)a, (uint32_t)b);
        }
    }
    fclose(f);
    return s;
}

// A track copy reads thousands of raw sectors a second: raw reads take the state as it was read
// within the last 50 ms (a change made by another process, a peer's eject say, reaches them that
// much later, as a drive notices a tray late); a change made here is seen at once. Guarded by
// g_state_lock.
struct RawState {
    bool valid = false;
    unsigned minor = 0;
    PlatCdromState state;
    std::chrono::steady_clock::time_point read_at;
};
RawState g_raw_state;
constexpr auto kRawStateFresh = std::chrono::milliseconds(50);

// The state for a raw read, and whether it came from the cache (call with g_state_lock held).
PlatCdromState& raw_read_state(unsigned minor, bool* fresh) {
    const auto now = std::chrono::steady_clock::now();
    *fresh = g_raw_state.valid && g_raw_state.minor == minor && now - g_raw_state.read_at < kRawStateFresh;
    if (!*fresh) {
        g_raw_state.state = read_state(minor);
        g_raw_state.minor = minor;
        g_raw_state.read_at = now;
        g_raw_state.valid = true;
    }
    return g_raw_state.state;
}

int write_state(const PlatCdromState& s, unsigned minor) {
    g_raw_state.valid = false;
    if (!plat_exists("/var/cdrom") && plat_mkdir("/var/cdrom", 0755) != 0 && errno != EEXIST) return -1;
    FILE* f = plat_fopen(state_path(minor).c_str(), "w");
    if (f == nullptr) return -1;
    fprintf(f, "tray %s\n", s.tray_open ? "open" : "closed");
    if (!s.disc.empty()) fprintf(f, "disc %s\n", s.disc.c_str());
    if (s.status >= 0) fprintf(f, "status %d\n", s.status);
    for (const auto& [a, b] : s.failing) fprintf(f, "fail %u %u\n", a, b);
    fclose(f);
    return 0;
}

// ---------- images ----------
enum class Form { none, iso, bin, folder };

struct Image {
    Form form = Form::none;
    std::string file;  // the ISO or BIN (host path)
    uint32_t data_offset = 16;
    PlatDiscToc toc;
};

std::string lower(std::string s) {
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}

bool ends_with(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() >= n && lower(s.substr(s.size() - n)) == tail;
}

uint64_t file_size(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (uint64_t)st.st_size : 0;
}

// A CUE sheet of one BIN: its tracks from their INDEX 01 points.
bool read_cue(const std::string& cue, Image* img) {
    FILE* f = fopen(cue.c_str(), "r");
    if (f == nullptr) return false;
    char line[1024];
    std::string bin;
    PlatDiscTrack cur{0, false, 0};
    bool in_track = false, first_mode2 = false;
    while (fgets(line, sizeof line, f) != nullptr) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "FILE") {
            std::string rest;
            std::getline(in, rest);
            size_t a = rest.find('"'), b = rest.rfind('"');
            std::string name = (a != std::string::npos && b > a) ? rest.substr(a + 1, b - a - 1) : "";
            // The sheet names its BIN beside itself, never elsewhere.
            name = fs::path(name).filename().string();
            bin = (fs::path(cue).parent_path() / name).string();
        } else if (word == "TRACK") {
            std::string type;
            in >> cur.number >> type;
            cur.data = type != "AUDIO";
            if (img->toc.tracks.empty() && type.rfind("MODE2", 0) == 0) first_mode2 = true;
            in_track = true;
        } else if (word == "INDEX" && in_track) {
            int idx = -1, m = 0, s = 0, fr = 0;
            std::string at;
            in >> idx >> at;
            if (idx == 1 && sscanf(at.c_str(), "%d:%d:%d", &m, &s, &fr) == 3) {
                cur.start = (uint32_t)((m * 60 + s) * 75 + fr);
                img->toc.tracks.push_back(cur);
                in_track = false;
            }
        }
    }
    fclose(f);
    if (bin.empty() || img->toc.tracks.empty() || img->toc.tracks.size() > 99) return false;
    img->form = Form::bin;
    img->file = bin;
    img->data_offset = first_mode2 ? 24 : 16;
    img->toc.lead_out = (uint32_t)(file_size(bin) / kRaw);
    bool all_audio = std::none_of(img->toc.tracks.begin(), img->toc.tracks.end(), [](auto& t) { return t.data; });
    img->toc.kind = all_audio ? CDS_AUDIO : first_mode2 ? CDS_XA_2_1 : CDS_DATA_1;
    return true;
}

uint64_t folder_bytes(const std::string& dir) {
    uint64_t total = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) total += it->file_size(ec);
    return total;
}

Image open_image(const std::string& path) {
    Image img;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return img;
    if (fs::is_directory(path, ec)) {
        img.form = Form::folder;
        img.file = path;
        img.toc.tracks.push_back({1, true, 0});
        img.toc.lead_out = (uint32_t)(17 + folder_bytes(path) / kData);
        img.toc.kind = CDS_DATA_1;
        return img;
    }
    if (ends_with(path, ".cue")) {
        if (!read_cue(path, &img)) img = Image{};
        return img;
    }
    if (ends_with(path, ".bin")) {
        std::string cue = path.substr(0, path.size() - 4) + ".cue";
        if (!read_cue(cue, &img)) img = Image{};
        return img;
    }
    img.form = Form::iso;
    img.file = path;
    img.toc.tracks.push_back({1, true, 0});
    img.toc.lead_out = (uint32_t)(file_size(path) / kData);
    img.toc.kind = CDS_DATA_1;
    return img;
}

// The newest image read, kept open: a track copy reads every sector through here.
struct Cache {
    std::string path;
    fs::file_time_type stamp;
    Image img;
    FILE* file = nullptr;
};
std::mutex g_cache_lock;
Cache g_cache;

// Call with g_cache_lock held.
Cache& cached(const std::string& path) {
    std::error_code ec;
    fs::file_time_type stamp = fs::last_write_time(path, ec);
    if (g_cache.path != path || g_cache.stamp != stamp || g_cache.img.form == Form::none) {
        if (g_cache.file) fclose(g_cache.file);
        g_cache = Cache{};
        g_cache.path = path;
        g_cache.stamp = stamp;
        g_cache.img = open_image(path);
        if (g_cache.img.form == Form::iso || g_cache.img.form == Form::bin) g_cache.file = fopen(g_cache.img.file.c_str(), "rb");
    }
    return g_cache;
}

bool read_at(FILE* f, uint64_t offset, uint8_t* out, size_t n) {
    return f != nullptr && pread(fileno(f), out, n, (off_t)offset) == (ssize_t)n;
}

// The 2 048 bytes of user data of a sector (call with g_cache_lock held).
bool data_sector(Cache& c, uint32_t lba, uint8_t out[kData]) {
    if (lba >= c.img.toc.lead_out) return false;
    if (c.img.form == Form::iso) return read_at(c.file, (uint64_t)lba * kData, out, kData);
    if (c.img.form == Form::bin) return read_at(c.file, (uint64_t)lba * kRaw + c.img.data_offset, out, kData);
    return false;
}

uint8_t bcd(unsigned v) { return (uint8_t)((v / 10) << 4 | (v % 10)); }

// One raw sector as the drive delivers it (call with g_cache_lock held).
bool raw_sector(Cache& c, uint32_t lba, uint8_t out[kRaw]) {
    if (lba >= c.img.toc.lead_out) return false;
    if (c.img.form == Form::bin) return read_at(c.file, (uint64_t)lba * kRaw, out, kRaw);
    // A 2 048-byte sector as the drive delivers it raw: sync, header (address, mode 1), data.
    memset(out, 0, kRaw);
    memset(out + 1, 0xFF, 10);
    out[12] = bcd((lba + 150) / 4500);
    out[13] = bcd((lba + 150) / 75 % 60);
    out[14] = bcd((lba + 150) % 75);
    out[15] = 1;
    if (c.img.form == Form::iso) return read_at(c.file, (uint64_t)lba * kData, out + 16, kData);
    return c.img.form == Form::folder;
}


// ---------- ISO 9660 directory ----------
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// An ISO 9660 name as isofs shows it without extensions: lower case, version and a bare
// trailing dot dropped.
std::string isofs_name(const uint8_t* p, size_t n) {
    std::string name((const char*)p, n);
    size_t semi = name.find(';');
    if (semi != std::string::npos) name.resize(semi);
    if (name.size() > 1 && name.back() == '.') name.pop_back();
    return lower(name);
}

struct Walk {
    Cache& c;
    std::vector<PlatDiscFile>* files;
    bool ok = true;

    void dir(uint32_t extent, uint32_t bytes, const std::string& prefix, int depth) {
        if (depth > kMaxDepth || bytes > kMaxDirBytes) {
            ok = false;
            return;
        }
        const uint32_t sectors = (bytes + kData - 1) / kData;
        for (uint32_t s = 0; s < sectors && ok; s++) {
            uint8_t sec[kData];
            if (!data_sector(c, extent + s, sec)) {
                ok = false;
                return;
            }
            uint32_t pos = 0;
            while (pos + 33 < kData && ok) {
                const uint8_t* r = sec + pos;
                const uint8_t len = r[0];
                if (len == 0) break;  // the rest of the sector is padding
                const uint8_t name_len = r[32];
                if (len < 33u + name_len || pos + len > kData) {
                    ok = false;
                    return;
                }
                pos += len;
                if (name_len == 1 && (r[33] == 0 || r[33] == 1)) continue;  // "." and ".."
                if (files->size() >= kMaxFiles) {
                    ok = false;
                    return;
                }
                const std::string name = isofs_name(r + 33, name_len);
                if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) continue;
                const bool is_dir = (r[25] & 0x02) != 0;
                const uint32_t ext = le32(r + 2), size = le32(r + 10);
                if (is_dir) {
                    files->push_back({prefix + name + "/", 0, ext});
                    dir(ext, size, prefix + name + "/", depth + 1);
                } else {
                    files->push_back({prefix + name, size, ext});
                }
            }
        }
    }
};

bool iso_files(Cache& c, std::vector<PlatDiscFile>* files) {
    uint8_t pvd[kData];
    if (!data_sector(c, 16, pvd) || pvd[0] != 1 || memcmp(pvd + 1, "CD001", 5) != 0) return false;
    const uint8_t* root = pvd + 156;
    Walk w{c, files};
    w.dir(le32(root + 2), le32(root + 10), "", 0);
    return w.ok;
}

// A folder's files in the order a disc would hold them (ISO 9660 sorts by name).
void folder_files(const fs::path& dir, const std::string& prefix, int depth, std::vector<PlatDiscFile>* files) {
    if (depth > kMaxDepth) return;
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) {
        std::string x = a.path().filename().string(), y = b.path().filename().string();
        for (char& ch : x) ch = (char)toupper((unsigned char)ch);
        for (char& ch : y) ch = (char)toupper((unsigned char)ch);
        return x < y;
    });
    for (auto& e : entries) {
        if (files->size() >= kMaxFiles) return;
        const std::string name = lower(e.path().filename().string());
        if (e.is_directory(ec)) {
            files->push_back({prefix + name + "/", 0, 0});
            folder_files(e.path(), prefix + name + "/", depth + 1, files);
        } else if (e.is_regular_file(ec)) {
            files->push_back({prefix + name, e.file_size(ec), 0});
        }
    }
}

bool files_of(Cache& c, std::vector<PlatDiscFile>* files) {
    files->clear();
    if (c.img.form == Form::folder) {
        folder_files(c.img.file, "", 0, files);
        return true;
    }
    if (c.img.toc.kind == CDS_AUDIO) return false;
    return iso_files(c, files);
}

// ---------- the drive ----------
// Drive nodes already identified, by the file's device, inode and change time (a node is a
// small regular file; a new node that reuses an inode has a new change time); a descriptor is
// told by one fstat. Guarded by g_nodes_lock.
using NodeId = std::tuple<dev_t, ino_t, time_t, long>;
std::mutex g_nodes_lock;
std::map<NodeId, unsigned> g_nodes;

bool drive_of_fd(int fd, unsigned* minor) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const NodeId id{st.st_dev, st.st_ino, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    {
        std::lock_guard<std::mutex> hold(g_nodes_lock);
        auto known = g_nodes.find(id);
        if (known != g_nodes.end()) {
            *minor = known->second;
            return true;
        }
    }
    char link[64], host[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, host, sizeof host - 1);
    if (n <= 0) return false;
    host[n] = '\0';
    if (!plat_cdrom_node(host, minor)) return false;
    std::lock_guard<std::mutex> hold(g_nodes_lock);
    g_nodes[id] = *minor;
    return true;
}

// The status the drive answers: forced, or from the tray and the disc.
int drive_status(const PlatCdromState& s) {
    if (s.status >= 0) return s.status;
    if (s.tray_open) return CDS_TRAY_OPEN;
    return s.disc.empty() ? CDS_NO_DISC : CDS_DISC_OK;
}

int fail(int err) {
    errno = err;
    return -1;
}

// A sector read from the disc takes the time of the drive mounted at its points (kvod
// --read-speed), as any read of a slowed drive does. Called without g_state_lock: other threads
// ask the drive meanwhile.
void sector_read(unsigned minor, size_t bytes) {
    if (!plat_mount_any_read_speed()) return;
    for (const std::string& point : plat_mount_points_of(("/dev/sr" + std::to_string(minor)).c_str())) {
        if (plat_mount_read_speed(point.c_str()) == 0) continue;
        plat_fs_read_took(point.c_str(), bytes);
        return;
    }
}

int drive_ioctl(unsigned minor, unsigned long request, void* arg) {
    std::lock_guard<std::mutex> hold(g_state_lock);
    bool fresh = false;
    PlatCdromState own;
    if (request != CDROMREADRAW) own = read_state(minor);
    PlatCdromState& s = request == CDROMREADRAW ? raw_read_state(minor, &fresh) : own;
    const int status = drive_status(s);
    switch (request) {
    case CDROM_DRIVE_STATUS: return status;
    case CDROMCLOSETRAY:
        log_line(minor, "closetray");
        s.tray_open = false;
        return write_state(s, minor) == 0 ? 0 : fail(EIO);
    case CDROMEJECT:
        log_line(minor, "eject");
        s.tray_open = true;
        return write_state(s, minor) == 0 ? 0 : fail(EIO);
    case CDROMSTOP: log_line(minor, "stop"); return 0;
    case CDROMSTART: log_line(minor, "start"); return 0;
    default: break;
    }
    if (status != CDS_DISC_OK) {
        if (request == CDROM_DISC_STATUS) return status;
        return fail(ENOMEDIUM);
    }
    std::lock_guard<std::mutex> cache_hold(g_cache_lock);
    // Within a raw read's fresh state the image it named was checked a moment ago.
    Cache& c = fresh && g_cache.path == s.disc && g_cache.img.form != Form::none ? g_cache : cached(s.disc);
    const PlatDiscToc& toc = c.img.toc;
    if (request == CDROM_DISC_STATUS) return toc.kind != 0 ? toc.kind : CDS_NO_INFO;
    if (toc.tracks.empty()) return fail(EIO);
    if (arg == nullptr) return fail(EFAULT);
    if (request == CDROMREADTOCHDR) {
        auto* h = (cdrom_tochdr*)arg;
        h->cdth_trk0 = (uint8_t)toc.tracks.front().number;
        h->cdth_trk1 = (uint8_t)toc.tracks.back().number;
        return 0;
    }
    if (request == CDROMREADTOCENTRY) {
        auto* e = (cdrom_tocentry*)arg;
        uint32_t lba;
        bool data;
        if (e->cdte_track == CDROM_LEADOUT) {
            lba = toc.lead_out;
            data = false;
        } else {
            auto t = std::find_if(toc.tracks.begin(), toc.tracks.end(), [&](auto& x) { return x.number == e->cdte_track; });
            if (t == toc.tracks.end()) return fail(EINVAL);
            lba = t->start;
            data = t->data;
        }
        e->cdte_adr = 1;
        e->cdte_ctrl = data ? CDROM_DATA_TRACK : 0;
        e->cdte_datamode = 0;
        if (e->cdte_format == CDROM_MSF) {
            e->cdte_addr.msf.minute = (uint8_t)((lba + 150) / 4500);
            e->cdte_addr.msf.second = (uint8_t)((lba + 150) / 75 % 60);
            e->cdte_addr.msf.frame = (uint8_t)((lba + 150) % 75);
        } else {
            e->cdte_format = CDROM_LBA;
            e->cdte_addr.lba = (int)lba;
        }
        return 0;
    }
    if (request == CDROMREADRAW) {
        auto* buf = (uint8_t*)arg;
        const long lba = ((long)buf[0] * 60 + buf[1]) * 75 + buf[2] - 150;
        bool failing = lba < 0;
        for (const auto& [a, b] : s.failing) failing = failing || (lba >= (long)a && lba <= (long)b);
        uint8_t sector[kRaw];
        if (failing || !raw_sector(c, (uint32_t)lba, sector)) {
            log_line(minor, "readraw fail " + std::to_string(lba));
            return fail(EIO);
        }
        memcpy(buf, sector, kRaw);
        return 0;
    }
    return fail(EINVAL);
}

// ---------- mounted discs ----------
struct View {
    std::string stash;  // host path where the point's own contents wait
    std::map<std::string, std::vector<std::pair<std::string, bool>>> dirs;  // by folder under the point
};
struct OpenDir {
    std::vector<std::pair<std::string, unsigned char>> names;  // each with its d_type
    size_t next = 0;
    dirent entry{};
};
// Views by mount point (host path: a view belongs to its machine root) and the folders open on
// them; guarded by g_view_lock.
std::mutex g_view_lock;
std::map<std::string, View> g_views;
std::map<DIR*, std::unique_ptr<OpenDir>> g_open_dirs;
std::atomic<int> g_view_count{0};

// The host path of a machine path, the key of the views (a view belongs to its machine root),
// or empty.
std::string normal(const char* machine_path) {
    char host[PATH_MAX];
    if (machine_path == nullptr || plat_map_path(machine_path, host, sizeof host) != 0) return "";
    return host;
}

bool under(const std::string& path, const std::string& point) {
    return path.compare(0, point.size(), point) == 0 && (path.size() == point.size() || path[point.size()] == '/');
}

// Puts the disc's files under the mount point (host path); false when one cannot be written.
bool fill_view(Cache& c, const std::vector<PlatDiscFile>& files, const std::string& host_point, View* view) {
    view->dirs[""] = {};
    std::vector<uint8_t> buf(kData);
    for (const PlatDiscFile& f : files) {
        const bool is_dir = f.path.back() == '/';
        const std::string rel = is_dir ? f.path.substr(0, f.path.size() - 1) : f.path;
        const size_t slash = rel.rfind('/');
        const std::string parent = slash == std::string::npos ? "" : rel.substr(0, slash);
        const std::string name = slash == std::string::npos ? rel : rel.substr(slash + 1);
        view->dirs[parent].emplace_back(name, is_dir);
        const std::string host = host_point + "/" + rel;
        std::error_code ec;
        if (is_dir) {
            view->dirs[rel];
            if (!fs::create_directory(host, ec) && ec) return false;
            continue;
        }
        if (c.img.form == Form::folder) {
            if (!fs::copy_file(fs::path(c.img.file) / rel, host, ec)) {
                // The folder's names may differ in case from the lower-case view.
                bool copied = false;
                for (auto it = fs::recursive_directory_iterator(c.img.file, ec); !copied && !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                    if (lower(fs::relative(it->path(), c.img.file).string()) == rel) copied = fs::copy_file(it->path(), host, ec);
                if (!copied) return false;
            }
            continue;
        }
        FILE* out = fopen(host.c_str(), "wb");
        if (out == nullptr) return false;
        uint64_t left = f.size;
        for (uint32_t lba = f.extent; left > 0; lba++) {
            const size_t n = (size_t)std::min<uint64_t>(left, kData);
            if (!data_sector(c, lba, buf.data())) break;  // a file past the image's end stays short
            fwrite(buf.data(), 1, n, out);
            left -= n;
        }
        if (left > 0) ftruncate(fileno(out), (off_t)f.size);  // the record's size still shows
        fclose(out);
    }
    return true;
}

std::string options_of(unsigned long flags) {
    std::string o = "ro";  // isofs never writes
    if (flags & MS_NOSUID) o += ",nosuid";
    if (flags & MS_NODEV) o += ",nodev";
    if (flags & MS_NOEXEC) o += ",noexec";
    return o + ",relatime";
}
}  // namespace

bool plat_cdrom_node(const char* host_path, unsigned* minor) {
    char type;
    unsigned major, m;
    if (!plat_device_node(host_path, &type, &major, &m) || type != 'b' || major != PLAT_CDROM_MAJOR) return false;
    if (minor) *minor = m;
    return true;
}

int plat_cdrom_open(const char* host_node, int /*flags*/) {
    if (!plat_cdrom_node(host_node, nullptr)) return fail(ENXIO);
    return open(host_node, O_RDONLY | O_CLOEXEC);
}

int plat_ioctl(int fd, unsigned long request, ...) {
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    unsigned minor;
    // Raw reads come thousands a second on one descriptor: it was told a moment ago.
    static thread_local int raw_fd = -1;
    static thread_local unsigned raw_minor;
    static thread_local std::chrono::steady_clock::time_point raw_at;
    const auto asked = [&](unsigned m) {
        const int rc = drive_ioctl(m, request, arg);
        if (rc == 0 && request == CDROMREADRAW) sector_read(m, kRaw);
        return rc;
    };
    if (request == CDROMREADRAW && fd == raw_fd && std::chrono::steady_clock::now() - raw_at < kRawStateFresh)
        return asked(raw_minor);
    if (drive_of_fd(fd, &minor)) {
        if (request == CDROMREADRAW) {
            raw_fd = fd;
            raw_minor = minor;
            raw_at = std::chrono::steady_clock::now();
        }
        return asked(minor);
    }
    return ioctl(fd, request, arg);
}

PlatCdromState plat_cdrom_state(unsigned minor) {
    std::lock_guard<std::mutex> hold(g_state_lock);
    return read_state(minor);
}

namespace {
// A disc taken out (or its tray opened) while it is mounted: the mount stays, as the kernel keeps
// it until it is unmounted, but nothing on it can be read any more. Its files are emptied, so a
// reader that had one open gets no more data.
void mounted_disc_lost(unsigned minor) {
    for (const std::string& point : plat_mount_points_of(("/dev/sr" + std::to_string(minor)).c_str())) {
        char host[PATH_MAX];
        if (plat_map_path(point.c_str(), host, sizeof host) != 0) continue;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(host, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) fs::resize_file(it->path(), 0, ec);
    }
}
}  // namespace

int plat_cdrom_set_state(const PlatCdromState& state, unsigned minor) {
    std::lock_guard<std::mutex> hold(g_state_lock);
    const PlatCdromState before = read_state(minor);
    // The drive answers for the new state before the files read nothing: a reader that finds its
    // file short and asks the drive learns that the disc is gone.
    if (write_state(state, minor) != 0) return -1;
    if (drive_status(before) == CDS_DISC_OK && (drive_status(state) != CDS_DISC_OK || state.disc != before.disc))
        mounted_disc_lost(minor);
    return 0;
}

std::vector<std::string> plat_cdrom_log(unsigned minor) {
    std::vector<std::string> lines;
    FILE* f = plat_fopen(log_path(minor).c_str(), "r");
    if (f == nullptr) return lines;
    char line[256];
    while (fgets(line, sizeof line, f) != nullptr) {
        std::string l = line;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        lines.push_back(l);
    }
    fclose(f);
    return lines;
}

PlatDiscToc plat_disc_toc(const std::string& image) {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    return cached(image).img.toc;
}

bool plat_disc_raw_sector(const std::string& image, uint32_t lba, uint8_t out[2352]) {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    return raw_sector(cached(image), lba, out);
}

bool plat_disc_files(const std::string& image, std::vector<PlatDiscFile>* files) {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    return files_of(cached(image), files);
}

namespace {
// Beside a stash, the machine path of the point it came from: a run killed with a disc mounted
// leaves both, and the next start puts the point's contents back.
std::string stash_point_file(const std::string& stash) { return stash + ".point"; }

void write_stash_point(const std::string& stash, const char* machine_point) {
    std::ofstream(stash_point_file(stash)) << machine_point;
}

// The disc's files at the point go; the point's own contents come back from the stash.
void put_back(const std::string& stash, const std::string& host_point) {
    std::error_code ec;
    fs::remove_all(host_point, ec);
    fs::rename(stash, host_point, ec);
    if (ec) fs::create_directory(host_point, ec);
    fs::remove(stash_point_file(stash), ec);
}
}  // namespace

void plat_cdrom_clear_leftovers(void) {
    // No disc is mounted when the machine starts: the table forgets the discs a killed run left.
    plat_mount_table_forget("iso9660");
    const fs::path dir = std::string(plat_root()) + "/var/cdrom";
    std::error_code ec;
    std::vector<fs::path> stashes;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind("under", 0) == 0 && e.path().extension() != ".point") stashes.push_back(e.path());
    for (const fs::path& stash : stashes) {
        std::string machine_point;
        std::getline(std::ifstream(stash_point_file(stash.string())), machine_point);
        char host_point[PATH_MAX];
        if (!machine_point.empty() && plat_map_path(machine_point.c_str(), host_point, sizeof host_point) == 0) {
            put_back(stash.string(), host_point);
        } else {
            fs::remove_all(stash, ec);  // its point is unknown: nothing can take it back
            fs::remove(stash_point_file(stash.string()), ec);
        }
    }
}

int plat_mount_call(const char* source, const char* target, const char* fstype, unsigned long flags, const void*) {
    char host_source[PATH_MAX], host_target[PATH_MAX];
    unsigned minor;
    if (source == nullptr || target == nullptr || plat_map_path(source, host_source, sizeof host_source) != 0 ||
        plat_map_path(target, host_target, sizeof host_target) != 0)
        return fail(EFAULT);
    if (!plat_cdrom_node(host_source, &minor)) return fail(ENODEV);
    if (fstype == nullptr || strcmp(fstype, "iso9660") != 0) return fail(EINVAL);
    const PlatCdromState s = plat_cdrom_state(minor);
    if (drive_status(s) != CDS_DISC_OK) return fail(ENOMEDIUM);
    struct stat st;
    if (plat_stat(target, &st) != 0) return -1;
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
    const std::string point = normal(target);  // host path
    // Lock order: the image cache, then the views; the mount table is written with the views
    // let go, as its write asks the views whether its file lies on a disc.
    std::lock_guard<std::mutex> cache_hold(g_cache_lock);
    Cache& c = cached(s.disc);
    std::vector<PlatDiscFile> files;
    if (!files_of(c, &files)) return fail(EINVAL);
    std::string stash;
    {
        std::lock_guard<std::mutex> views(g_view_lock);
        if (g_views.count(point) != 0) return fail(EBUSY);
        // The point's own contents wait beside the drive's state while the disc covers them.
        View view;
        view.stash = std::string(plat_root()) + "/var/cdrom/under" + std::to_string(minor) + "." + std::to_string(g_views.size());
        std::error_code ec;
        fs::create_directories(fs::path(view.stash).parent_path(), ec);
        fs::remove_all(view.stash, ec);
        write_stash_point(view.stash, target);
        fs::rename(host_target, view.stash, ec);
        const bool moved = !ec;
        fs::create_directory(host_target, ec);
        if (!moved || ec || !fill_view(c, files, host_target, &view)) {
            fs::remove_all(host_target, ec);
            if (moved) fs::rename(view.stash, host_target, ec);
            fs::remove(stash_point_file(view.stash), ec);
            return fail(EIO);
        }
        stash = view.stash;
        g_views[point] = std::move(view);
        g_view_count = (int)g_views.size();
    }
    // The table lists the disc only once its files are there, as a mount is seen whole.
    if (plat_mount_table_add(source, target, "iso9660", options_of(flags).c_str()) == 0) return 0;
    std::lock_guard<std::mutex> views(g_view_lock);
    g_views.erase(point);
    g_view_count = (int)g_views.size();
    put_back(stash, point);
    return fail(EBUSY);
}

int plat_umount2(const char* target, int) { return plat_umount(target); }

void plat_cdrom_unmounted(const char* target) {
    const std::string point = normal(target);
    std::lock_guard<std::mutex> hold(g_view_lock);
    auto v = g_views.find(point);
    if (v == g_views.end()) return;
    put_back(v->second.stash, point);
    g_views.erase(v);
    g_view_count = (int)g_views.size();
}

bool plat_cdrom_read_only(const char* machine_path) {
    if (g_view_count.load() == 0) return false;
    const std::string p = normal(machine_path);
    std::lock_guard<std::mutex> hold(g_view_lock);
    for (const auto& [point, view] : g_views)
        if (under(p, point)) return true;
    return false;
}

void plat_cdrom_dir_opened(const char* machine_path, DIR* dir) {
    if (dir == nullptr) return;
    const std::string p = g_view_count.load() == 0 ? std::string() : normal(machine_path);
    std::lock_guard<std::mutex> hold(g_view_lock);
    // A folder closed without plat_closedir may come back under the same pointer.
    g_open_dirs.erase(dir);
    for (const auto& [point, view] : g_views) {
        if (!under(p, point)) continue;
        auto d = view.dirs.find(p.size() == point.size() ? "" : p.substr(point.size() + 1));
        if (d == view.dirs.end()) return;
        auto od = std::make_unique<OpenDir>();
        od->names = {{".", DT_DIR}, {"..", DT_DIR}};
        for (const auto& [name, is_dir] : d->second) od->names.emplace_back(name, is_dir ? DT_DIR : DT_REG);
        g_open_dirs[dir] = std::move(od);
        return;
    }
}

namespace {
// The host's entries of an open folder in name order after "." and "..", with their types.
void read_in_name_order(DIR* dir, OpenDir& od) {
    od.names = {{".", DT_DIR}, {"..", DT_DIR}};
    while (const dirent* e = readdir(dir))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) od.names.emplace_back(e->d_name, e->d_type);
    std::sort(od.names.begin() + 2, od.names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}
}  // namespace

struct dirent* plat_readdir(DIR* dir) {
    std::lock_guard<std::mutex> hold(g_view_lock);
    auto d = g_open_dirs.find(dir);
    if (d == g_open_dirs.end()) {
        auto od = std::make_unique<OpenDir>();
        read_in_name_order(dir, *od);
        d = g_open_dirs.emplace(dir, std::move(od)).first;
    }
    OpenDir& od = *d->second;
    if (od.next >= od.names.size()) return nullptr;
    const auto& [name, type] = od.names[od.next++];
    od.entry = dirent{};
    od.entry.d_ino = od.next;
    od.entry.d_type = type;
    snprintf(od.entry.d_name, sizeof od.entry.d_name, "%s", name.c_str());
    return &od.entry;
}

int plat_closedir(DIR* dir) {
    {
        std::lock_guard<std::mutex> hold(g_view_lock);
        g_open_dirs.erase(dir);
    }
    return closedir(dir);
}
