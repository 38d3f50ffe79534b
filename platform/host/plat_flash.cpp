/*
 * Emulates a flash chip on an image file. Opening makes the image when needed and records the
 * descriptor in g_open_fds; the other calls refuse a descriptor that is not recorded there.
 * Requests carry their address in their own bytes, and pread and pwrite use it directly, so the
 * descriptor's position plays no part. One mutex is held through each public call, and the helpers
 * rely on their caller holding it.
 */
#include "platform/host/plat_flash.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/plat_fs.h"

namespace {
const char kImage[] = "/var/flash/brcm0.img";
const char kLog[] = "/var/log/brcm0.log";

std::mutex g_flash_lock;  // guards everything below
std::set<int> g_open_fds;
bool g_absent = false;
int g_fail_erase = 0, g_fail_program = 0;  // countdowns; 0 = no failure planned

// Opens and closes the log for each line, so a line is readable by others once the call returns.
// It may change errno, so callers set theirs afterwards.
void log_line(const char* fmt, ...) {
    FILE* f = plat_fopen(kLog, "a");
    if (f == nullptr) return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(f, fmt, ap);
    va_end(ap);
    fputc('\n', f);
    fclose(f);
}

// Lowest byte first: 00 00 08 00 gives 0x00080000.
uint32_t address_of(const uint8_t* b) {
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

// True when the countdown reaches this request.
bool planned_failure(int& countdown) { return countdown > 0 && --countdown == 0; }

// A fresh chip reads erased (0xFF) everywhere.
bool make_image() {
    // The results are ignored because the folders may exist already; a real failure shows when the
    // image is opened.
    plat_mkdir("/var");
    plat_mkdir("/var/flash");
    FILE* f = plat_fopen(kImage, "wb");
    if (f == nullptr) return false;
    static uint8_t sector[PLAT_FLASH_SECTOR];
    memset(sector, 0xFF, sizeof sector);
    bool ok = true;
    for (uint32_t at = 0; ok && at < PLAT_FLASH_SIZE; at += PLAT_FLASH_SECTOR)
        ok = fwrite(sector, 1, sizeof sector, f) == sizeof sector;
    // fclose comes first so that the file is closed even after a failed write.
    return fclose(f) == 0 && ok;
}

bool known(int fd) { return g_open_fds.count(fd) != 0; }
}  // namespace

int plat_flash_open(const char* machine_path) {
    std::lock_guard<std::mutex> hold(g_flash_lock);
    if (g_absent || machine_path == nullptr || strcmp(machine_path, "/dev/brcm0") != 0) {
        errno = ENXIO;
        return -1;
    }
    struct stat st;
    // An image of any other size is rebuilt whole, and its contents are lost.
    if ((plat_stat(kImage, &st) != 0 || st.st_size != (off_t)PLAT_FLASH_SIZE) && !make_image()) {
        errno = ENXIO;
        return -1;
    }
    int fd = plat_open(kImage, O_RDWR | O_CLOEXEC);
    if (fd >= 0) g_open_fds.insert(fd);
    return fd;
}

int plat_flash_close(int fd) {
    std::lock_guard<std::mutex> hold(g_flash_lock);
    if (g_open_fds.erase(fd) == 0) {
        errno = EBADF;
        return -1;
    }
    return close(fd);
}

long plat_flash_read(int fd, uint8_t* buf, size_t n) {
    std::lock_guard<std::mutex> hold(g_flash_lock);
    if (!known(fd) || buf == nullptr) return -1;
    if (n < 4) {
        if (n == 0) return 0;
        errno = EINVAL;
        return -1;
    }
    // Taken before anything is read, because the data overwrites the address in the same buffer.
    const uint32_t at = address_of(buf);
    if (n == 10 && at == 0) {
        memcpy(buf, PLAT_FLASH_VERSION, 10);
        log_line("version");
        return 10;
    }
    // Subtracting from the size avoids the overflow that at + n could have. At 0x00FFFFF0, 16
    // bytes pass and 17 are refused.
    if (at >= PLAT_FLASH_SIZE || n > PLAT_FLASH_SIZE - at) {
        errno = EINVAL;
        return -1;
    }
    log_line("read 0x%08x %zu", at, n);
    return pread(fd, buf, n, at) == (ssize_t)n ? (long)n : -1;
}

int plat_flash_erase(int fd, const uint8_t req[8], uint32_t length) {
    std::lock_guard<std::mutex> hold(g_flash_lock);
    if (!known(fd) || req == nullptr) return -1;
    static const uint8_t kErase[4] = {0x0A, 0x05, 0x05, 0x0A};
    const uint32_t at = address_of(req + 4);
    // The countdown is tested last, so a request that is refused anyway does not use it up. With a
    // count of 2, one valid erase passes and the next fails.
    if (memcmp(req, kErase, 4) != 0 || at >= PLAT_FLASH_SIZE || planned_failure(g_fail_erase)) {
        log_line("fail erase 0x%08x 0x%x", at, length);
        errno = EIO;
        return -1;
    }
    static uint8_t sector[PLAT_FLASH_SECTOR];  // under the lock
    memset(sector, 0xFF, sizeof sector);
    // Rounds down to the sector: 0x00081234 erases from 0x00080000.
    const uint32_t start = at - at % PLAT_FLASH_SECTOR;
    if (pwrite(fd, sector, sizeof sector, start) != (ssize_t)sizeof sector) return -1;
    log_line("erase 0x%08x 0x%x", at, length);
    return 0;
}

long plat_flash_program(int fd, const uint8_t req[260]) {
    std::lock_guard<std::mutex> hold(g_flash_lock);
    if (!known(fd) || req == nullptr) return -1;
    const uint32_t at = address_of(req);
    // An aligned address below the size also keeps the whole page inside the flash.
    if (at % PLAT_FLASH_PAGE != 0 || at >= PLAT_FLASH_SIZE || planned_failure(g_fail_program)) {
        log_line("fail program 0x%08x", at);
        errno = EIO;
        return -1;
    }
    uint8_t page[PLAT_FLASH_PAGE];
    if (pread(fd, page, sizeof page, at) != (ssize_t)sizeof page) return -1;
    // A cleared bit stays cleared until an erase: 0xF0 programmed with 0x3C leaves 0x30.
    for (uint32_t i = 0; i < PLAT_FLASH_PAGE; i++) page[i] &= req[4 + i];
    if (pwrite(fd, page, sizeof page, at) != (ssize_t)sizeof page) return -1;
    log_line("program 0x%08x", at);
    return (long)PLAT_FLASH_PAGE;
}

void plat_flash_set_absent(bool absent) {
    std::lock_guard<std::mutex> hold(g_flash_lock);
    g_absent = absent;
}

void plat_flash_fail_after(const char* kind, int nth) {
    std::lock_guard<std::mutex> hold(g_flash_lock);
    // A new count replaces the one still running, and 0 cancels it. An unknown kind changes
    // nothing.
    if (strcmp(kind, "erase") == 0) g_fail_erase = nth;
    if (strcmp(kind, "program") == 0) g_fail_program = nth;
}
