/*
 * Node files and abstract Unix sockets together stand for device nodes. plat_mknod writes a
 * device's type and numbers as text, plat_device_node parses them back, and plat_device_connect
 * turns them into a socket name. The listening side builds its name with the same device_address,
 * which is what makes the two ends meet.
 */
#include "platform/host/plat_devices.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/host/plat_fs.h"

namespace {
const char kMagic[] = "kvod-node";

// Abstract socket address of a device; the root is taken by its real path so that a peer and
// the machine agree however each was given the directory.
socklen_t device_address(const char* root_dir, char type, unsigned major, unsigned minor,
                         sockaddr_un* addr) {
    char real[PATH_MAX];
    const char* root = realpath(root_dir, real) ? real : root_dir;
    uint32_t h = 2166136261u;  // FNV-1a
    for (const char* p = root; *p; ++p) h = (h ^ (uint8_t)*p) * 16777619u;
    memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    // The first byte of sun_path stays zero, which makes the name abstract, with no file on disk.
    // Every byte of such a name counts, so the returned length must be exact: c 240:0 gives 25
    // characters of text plus the zero byte.
    int n = snprintf(addr->sun_path + 1, sizeof addr->sun_path - 1, "kvod-dev-%08x-%c-%u-%u", h,
                     type, major, minor);
    return (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + n);
}
}  // namespace

int plat_mknod(const char* machine_path, char type, unsigned major, unsigned minor) {
    if (type != 'c' && type != 'b') return -1;
    FILE* f = plat_fopen(machine_path, "wx");
    if (f == nullptr) return -1;  // also when the node is there already, as mknod does
    fprintf(f, "%s %c %u %u\n", kMagic, type, major, minor);
    fclose(f);
    return 0;
}

bool plat_device_node(const char* host_path, char* type, unsigned* major, unsigned* minor) {
    struct stat st;
    // A link is not followed, and a FIFO is turned away before fopen could block on it. The
    // longest node line is 34 bytes, well under the limit.
    if (lstat(host_path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 64) return false;
    FILE* f = fopen(host_path, "r");
    if (f == nullptr) return false;
    char magic[16];
    // The outputs may be overwritten even when the result is false, so callers use them only on
    // true.
    bool ok = fscanf(f, "%15s %c %u %u", magic, type, major, minor) == 4 && strcmp(magic, kMagic) == 0;
    fclose(f);
    return ok;
}

int plat_device_connect(const char* root_dir, char type, unsigned major, unsigned minor, int flags) {
    sockaddr_un addr;
    socklen_t len = device_address(root_dir, type, major, minor, &addr);
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, (sockaddr*)&addr, len) != 0) {
        close(fd);
        errno = ENXIO;
        return -1;
    }
    // Set only after connecting, so the connect itself is a blocking one.
    if (flags & O_NONBLOCK) fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

int plat_device_listen(const char* root_dir, char type, unsigned major, unsigned minor) {
    sockaddr_un addr;
    socklen_t len = device_address(root_dir, type, major, minor, &addr);
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, (sockaddr*)&addr, len) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
