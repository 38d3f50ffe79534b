// The operator's tablets as the pads' folder sees them: the addresses that gave the right setup
// password, which the tablet service keeps in PALM_TRUSTED_FILE (one dotted address a line,
// replaced whole). The serving thread reads the file again whenever it was replaced.
#include <arpa/inet.h>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "net/pad/pad_slots.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_fs.h"

namespace pad {
namespace {
// The addresses as last read, and which file they came from; the serving thread only.
std::vector<uint32_t> g_trusted;
struct stat g_trusted_seen {};
bool g_trusted_read = false;

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void read_trusted() {
    struct stat st{};
    const bool there = plat_stat(PALM_TRUSTED_FILE, &st) == 0;
    if (g_trusted_read && (there ? same_file(st, g_trusted_seen) : g_trusted_seen.st_ino == 0)) return;
    g_trusted_read = true;
    g_trusted_seen = st;
    g_trusted = there ? palm_trusted_file_read() : std::vector<uint32_t>{};
}
}  // namespace

bool pad_trusted(uint32_t address) {
    read_trusted();
    for (const uint32_t t : g_trusted)
        if (t == address) return true;
    return false;
}
}  // namespace pad
