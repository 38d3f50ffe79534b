// The temporary files of song copies: made, put in place, and cleared after a kill.
#include "library/record/song_temp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/catalogue/song_data.h"
#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_random.h"

namespace {
constexpr size_t PATH_BYTES = 256;
}  // namespace

int batch_temp_file(int drive, char* tmp) {
    char dir[32];
    snprintf(dir, sizeof dir, "/mnt/net%d/song", drive);
    struct stat st;
    if (plat_stat(dir, &st) != 0 && make_dirent(dir, 0777) != 0) return -1;
    for (int attempt = 0; attempt < 100; attempt++) {
        snprintf(tmp, PATH_BYTES, "%s/s-%08x", dir, plat_random_u32());
        int fd = plat_open(tmp, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            return 0;
        }
        if (errno != EEXIST) break;
    }
    tmp[0] = '\0';
    return -1;
}

namespace {
// Removes the song's files under dst's name with another extension ("<name>.*" but dst itself).
void remove_other_extensions(const char* dst) {
    const char* slash = strrchr(dst, '/');
    const char* dot = slash != nullptr ? strrchr(slash, '.') : nullptr;
    if (dot == nullptr) return;
    const std::string dir(dst, (size_t)(slash - dst));
    const std::string stem(slash + 1, (size_t)(dot - slash));  // with its dot
    DIR* d = plat_opendir(dir.c_str());
    if (d == nullptr) return;
    while (const dirent* e = readdir(d)) {
        if (strncmp(e->d_name, stem.c_str(), stem.size()) != 0 || strcmp(e->d_name, slash + 1) == 0) continue;
        const std::string full = dir + "/" + e->d_name;
        struct stat st;
        if (plat_stat(full.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) plat_remove(full.c_str());
    }
    closedir(d);
}
}  // namespace

int batch_put_in_place(const char* tmp, const char* dst) {
    // The copy is on the disk before it takes the name (flushed while the main loop serves); the
    // rename replaces a file of the same name at once, so at every moment the song has its old
    // file or its new one.
    vexo_main_sync();
    if (safe_file_put_in_place(tmp, dst) != 0) {
        plat_unlink(tmp);
        return -1;
    }
    remove_other_extensions(dst);
    vexo_main_sync();
    return 0;
}

namespace {
bool is_copy_temp(const char* name) {
    if (strncmp(name, "s-", 2) != 0 || strlen(name) != 10) return false;
    for (const char* p = name + 2; *p; p++)
        if (!((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f'))) return false;
    return true;
}
}  // namespace

void batch_clear_stale_temps(int drives) {
    for (int d = 1; d <= drives; d++) {
        char dir[32];
        snprintf(dir, sizeof dir, "/mnt/net%d/song", d);
        DIR* folder = plat_opendir(dir);
        if (folder == nullptr) continue;
        while (const dirent* e = readdir(folder)) {
            if (!is_copy_temp(e->d_name)) continue;
            char path[64];
            snprintf(path, sizeof path, "%s/%.10s", dir, e->d_name);  // a temporary name is 10 bytes
            if (plat_unlink(path) == 0) DPRINTF(1, "removed %s: a copy that never finished", path);
        }
        closedir(folder);
    }
}

