// The host's USB disks: partitions and device nodes under the machine root (see plat_usb_disk.h).
#include "platform/host/plat_usb_disk.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {
// Blocks of 1 KiB a plugged stick reports: 16 GB, below the size the drive check takes for a
// song disk.
constexpr long long kStickBlocks = 15000000;

bool plain_name(const std::string& name) {
    if (name.empty() || name.size() > 15) return false;
    for (char c : name)
        if (!isalnum((unsigned char)c)) return false;
    return true;
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int write_all(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".new";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (f == nullptr) return -1;
    const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    if (fclose(f) != 0 || !ok || rename(tmp.c_str(), path.c_str()) != 0) {
        remove(tmp.c_str());
        return -1;
    }
    return 0;
}

// The partition list without the line of name; minor receives the highest minor number seen.
std::string without_line(const std::string& text, const std::string& name, int* minor) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int major = 0, m = 0;
        long long blocks = 0;
        std::string n;
        if (words >> major >> m >> blocks >> n) {
            if (n == name) continue;
            if (m > *minor) *minor = m;
        }
        out += line + "\n";
    }
    return out;
}

// Where a pulled stick's files wait, beside the machine path of the point they came from: a
// folder the system never reads.
std::string stash_of(const std::string& root, const std::string& name) { return root + "/var/usb/" + name; }

// The machine's mount point of /dev/NAME in its table, empty when it is not mounted.
std::string mount_point_of(const std::string& root, const std::string& name) {
    std::istringstream table(read_all(root + "/etc/mtab"));
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream words(line);
        std::string device, point;
        if (words >> device >> point && device == "/dev/" + name && point.rfind("/mnt/", 0) == 0 &&
            point.find("..") == std::string::npos)
            return point;
    }
    return "";
}

// Moves every entry of one folder into another (made when missing); false when one stayed.
bool move_entries(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(to, ec);
    bool all = !ec;
    for (const auto& e : fs::directory_iterator(from, ec)) {
        std::error_code moved;
        fs::rename(e.path(), to / e.path().filename(), moved);
        all = all && !moved;
    }
    return all && !ec;
}

// A pull: the files under the stick's mount point go where the machine does not look.
int take_files_away(const std::string& root, const std::string& name) {
    const std::string point = mount_point_of(root, name);
    if (point.empty()) return 0;  // not mounted: nothing of it is seen
    const std::string stash = stash_of(root, name);
    if (!move_entries(root + point, stash)) return -1;
    std::ofstream(stash + ".point") << point;
    return 0;
}

// A plug after a pull: the stick's files come back to the point they were taken from.
int give_files_back(const std::string& root, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string stash = stash_of(root, name);
    std::error_code ec;
    if (!fs::is_directory(stash, ec)) return 0;
    std::string point;
    std::getline(std::ifstream(stash + ".point"), point);
    if (point.rfind("/mnt/", 0) != 0 || point.find("..") != std::string::npos) return -1;
    if (!move_entries(stash, root + point)) return -1;
    fs::remove(stash, ec);
    fs::remove(stash + ".point", ec);
    return 0;
}
}  // namespace

int usb_disk_plug(const std::string& root, const std::string& name, const std::string& file_system) {
    if (!plain_name(name) || (file_system != "vfat" && file_system != "ntfs")) return -1;
    if (give_files_back(root, name) != 0) return -1;
    mkdir((root + "/proc").c_str(), 0777);
    mkdir((root + "/dev").c_str(), 0777);
    if (write_all(root + "/dev/" + name, file_system == "vfat" ? "vfat\n" : "") != 0) return -1;
    const std::string list = root + "/proc/partitions";
    std::string text = read_all(list);
    if (text.empty()) text = "major minor  #blocks  name\n\n";
    int minor = 0;
    text = without_line(text, name, &minor);
    char line[96];
    snprintf(line, sizeof line, "   8     %3d %10lld %s\n", minor + 1, kStickBlocks, name.c_str());
    return write_all(list, text + line);
}

int usb_disk_unplug(const std::string& root, const std::string& name) {
    if (!plain_name(name)) return -1;
    if (take_files_away(root, name) != 0) return -1;
    const std::string list = root + "/proc/partitions";
    int minor = 0;
    const std::string text = read_all(list);
    if (!text.empty() && write_all(list, without_line(text, name, &minor)) != 0) return -1;
    remove((root + "/dev/" + name).c_str());
    return 0;
}
