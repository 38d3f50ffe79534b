// The host's USB disks: partitions and device nodes under the machine root (see plat_usb_disk.h).
#include "platform/host/plat_usb_disk.h"

#include <cctype>
#include <cstdio>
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
}  // namespace

int usb_disk_plug(const std::string& root, const std::string& name, const std::string& file_system) {
    if (!plain_name(name) || (file_system != "vfat" && file_system != "ntfs")) return -1;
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
    const std::string list = root + "/proc/partitions";
    int minor = 0;
    const std::string text = read_all(list);
    if (!text.empty() && write_all(list, without_line(text, name, &minor)) != 0) return -1;
    remove((root + "/dev/" + name).c_str());
    return 0;
}
