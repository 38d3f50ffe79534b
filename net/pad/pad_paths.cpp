// Where a pad request may read and write: the data directory and nothing else. The names come
// from the network, so they are bounded to their field, kept out of ".." and checked against
// where links really lead.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/settings/password_file.h"
#include "net/pad/pad_service.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";

// The name's components joined by single slashes, "." dropped; false when one is "..".
bool normalize(const std::string& name, std::string& out) {
    out.clear();
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return true;
}

// The host path where it really leads, or empty when it cannot be resolved.
std::string resolved(const char* machine_path) {
    char host[PATH_MAX];
    if (plat_map_path(machine_path, host, sizeof host) != 0) return {};
    char real[PATH_MAX];
    if (realpath(host, real) == nullptr) return {};
    return real;
}

bool inside(const std::string& real, const std::string& dir, bool dir_itself) {
    if (real.empty() || dir.empty()) return false;
    if (real == dir) return dir_itself;
    return real.size() > dir.size() && real.compare(0, dir.size(), dir) == 0 && real[dir.size()] == '/';
}

bool is_password_file(const char* machine_path) {
    char password[128];
    setup_password_path(password, sizeof password);
    if (strcmp(machine_path, password) == 0) return true;  // a missing one is not made either
    struct stat a, b;
    if (plat_stat(machine_path, &a) != 0 || plat_stat(password, &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
}  // namespace

bool pad_file_path(const char* field, bool must_exist, char* out, size_t size) {
    const size_t len = strnlen(field, PAD_NAME_SIZE);
    if (len == 0 || len == PAD_NAME_SIZE) return false;  // no terminator within the field
    std::string name(field, len);
    const std::string dir_prefix = std::string(DATA_DIR) + "/";
    if (name[0] == '/') {
        if (name.compare(0, dir_prefix.size(), dir_prefix) != 0) return false;
        name.erase(0, dir_prefix.size());
    }
    std::string clean;
    if (!normalize(name, clean) || clean.empty()) return false;
    const std::string machine = dir_prefix + clean;
    if (machine.size() + 1 > size) return false;

    const std::string dir = resolved(DATA_DIR);
    std::string real = resolved(machine.c_str());
    if (real.empty()) {
        if (must_exist) return false;
        // A new file: its directory must be inside, and the name itself no dangling link.
        char host[PATH_MAX];
        struct stat st;
        if (plat_map_path(machine.c_str(), host, sizeof host) != 0 || lstat(host, &st) == 0) return false;
        const std::string parent = machine.substr(0, machine.rfind('/'));
        if (!inside(resolved(parent.c_str()), dir, true)) return false;
    } else if (!inside(real, dir, false)) {
        return false;
    }
    if (is_password_file(machine.c_str())) return false;
    snprintf(out, size, "%s", machine.c_str());
    return true;
}
