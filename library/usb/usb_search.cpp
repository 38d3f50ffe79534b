// The recursive search of a USB disk or data disc for the media mode's files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/disc.h"
#include "library/usb/usb_file_list.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"

// Main thread; the next-song thread reads the list only after a scan (see library/disc.h).
int g_USB_file_count;
int g_USB_file_page;
int dir_depth;
int zav_usb_b_ntfs_disk;

namespace {
constexpr long FUSE_SUPER_MAGIC = 0x65735546;
constexpr size_t ENTRY = sizeof g_USB_file_list[0];

constexpr const char* VIDEO[] = {".mpg", ".vob", ".dat", ".avi", ".wmv", ".mp4",
                                 ".mkv", ".m2ts", ".ts", ".mov", ".avc"};
constexpr const char* PICTURE[] = {".jpg", ".bmp"};
constexpr const char* MUSIC[] = {".mp3", ".wma", ".wav"};

// Levels of SearchDirectory now open, and whether the full list was already reported.
int g_levels;
bool g_full_reported;

template <size_t N>
bool listed(const char* ext, const char* const (&table)[N]) {
    for (const char* e : table)
        if (strncmp(ext, e, 4) == 0) return true;
    return false;
}

void note_file_system(const char* dirname) {
    struct statfs fs;
    zav_usb_b_ntfs_disk = plat_statfs(dirname, &fs) == 0 && (long)fs.f_type == FUSE_SUPER_MAGIC ? 1 : 0;
}

void add_if_matching(const char* path) {
    const size_t length = strlen(path);
    if (usb_file_kind(path, g_USB_Mode) == 0) return;
    // A cut entry would name no file: it is left out.
    if (length >= ENTRY) {
        DPRINTF(1, "path too long for the list: %s", path);
        return;
    }
    memcpy(g_USB_file_list[g_USB_file_count], path, length + 1);
    g_USB_file_count++;
}

void search_entries(DIR* dir, const char* dirname) {
    while (struct dirent* entry = plat_readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        char path[4096];
        if (snprintf(path, sizeof path, "%s/%s", dirname, entry->d_name) >= (int)sizeof path) continue;
        // The entry itself, not where a link leads: a link loop on a stick would never end.
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            DPRINTF(1, "path = %s\n", path);
            perror("stat");
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (g_levels <= USB_SEARCH_MAX_LEVELS) SearchDirectory(path);
            else DPRINTF(1, "deeper than %d levels, not searched: %s", USB_SEARCH_MAX_LEVELS, path);
            dir_depth++;
        } else if (S_ISREG(st.st_mode)) {
            add_if_matching(path);
        }
        if (g_USB_file_count >= USB_FILE_ROWS) {
            if (!g_full_reported) DPRINTF(1, "***** Too much files ****** \n");
            g_full_reported = true;
            break;
        }
    }
}
}  // namespace

int usb_file_kind(const char* path, int mode) {
    const size_t length = strlen(path);
    const char* dot = strrchr(path, '.');
    const char* from = dot != nullptr && dot >= path + length - std::min<size_t>(length, 4) ? dot
                       : length >= 5                                                    ? path + length - 5
                                                                                        : path;
    char ext[6] = {};
    for (size_t i = 0; i < 5 && from[i] != '\0'; i++) ext[i] = (char)tolower((unsigned char)from[i]);
    if ((mode == 1 || mode == 4) && listed(ext, VIDEO)) return 1;
    if ((mode == 2 || mode == 4) && listed(ext, PICTURE)) return 2;
    if ((mode == 3 || mode == 4) && listed(ext, MUSIC)) return 3;
    return 0;
}

void SearchDirectory(const char* dirname) {
    if (g_DVD_Mode != 1 && g_MountCount <= 1) return;
    file_page = 0;
    file_index = 0;
    if (g_levels == 0) {
        // Every scan judges its own disk: one without subdirectories must not keep the last
        // disk's flag.
        g_full_reported = false;
        note_file_system(dirname);
    }
    DIR* dir = plat_opendir(dirname);
    if (dir == nullptr) {
        DPRINTF(1, "open [%s] fail", dirname);
        return;
    }
    g_levels++;
    search_entries(dir, dirname);
    g_levels--;
    plat_closedir(dir);
}

int cmp_file(const void* a, const void* b) {
    const int c = memcmp(a, b, ENTRY);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void usb_file_count_pages(void) {
    g_USB_file_page = g_USB_file_count / USB_FILE_PAGE_ROWS + (g_USB_file_count % USB_FILE_PAGE_ROWS != 0 ? 1 : 0);
}
