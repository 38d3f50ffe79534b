// Where a song's media file lies on a drive, and finding it whatever the case of its extension.
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"

int get_song_path_by_no(int hard_no, const char* song_no, char* path) {
    path[0] = '\0';
    // Numbers come from lists, the cloud, tablets and USB disks: only eight digits make a path.
    if (!song_no_legal(song_no, 8)) {
        DPRINTF(2, "refused song number %.8s", song_no == nullptr ? "" : song_no);
        return -1;
    }
    const char* n = song_no;
    if (is_song_no_head_0(n)) {
        snprintf(path, SONG_PATH_MAX, "/mnt/net%d/song/%c/%c%c/%.5s", hard_no, n[3], n[4], n[5], n + 3);
    } else {
        snprintf(path, SONG_PATH_MAX, "/mnt/net%d/song/%c%c/%c%c/%c%c/%.*s", hard_no, n[0], n[1], n[2], n[3],
                 n[4], n[5], 8, n);
    }
    return 0;
}

int search_file_suffix_case_insensitive(const char* path, int suffix_count, const char* const* suffix,
                                        char* file_path) {
    const char* slash = path == nullptr ? nullptr : strrchr(path, '/');
    if (slash == nullptr) return -1;
    char dir[256];
    size_t dir_len = (size_t)(slash - path) + 1;
    if (dir_len >= sizeof dir) return -1;
    memcpy(dir, path, dir_len);
    dir[dir_len] = '\0';
    const char* base = slash + 1;
    size_t base_len = strlen(base);

    DIR* d = plat_opendir(dir);
    if (d == nullptr) return -1;
    int best = -1;
    char best_name[256] = "";
    while (struct dirent* e = readdir(d)) {
        if (strncmp(e->d_name, base, base_len) != 0 || e->d_name[base_len] != '.') continue;
        const char* ext = e->d_name + base_len + 1;
        for (int i = 0; i < suffix_count && (best < 0 || i <= best); i++) {
            if (strcasecmp(ext, suffix[i]) != 0) continue;
            // The extension list gives the preference; a tie in spelling goes to the lower name
            // so that the result never depends on the directory's order.
            if (best < 0 || i < best || strcmp(e->d_name, best_name) < 0) {
                best = i;
                snprintf(best_name, sizeof best_name, "%s", e->d_name);
            }
            break;
        }
    }
    closedir(d);
    size_t path_len = strlen(path), ext_len = best < 0 ? 0 : strlen(best_name + base_len);
    if (best >= 0 && path_len + ext_len < 256) {
        memcpy(file_path, path, path_len);
        memcpy(file_path + path_len, best_name + base_len, ext_len + 1);
    } else {
        best = -1;
    }
    sync();
    return best;
}

int find_song_on_drives(const char* song_no, char* file_path) {
    for (int drive = 1; drive <= g_MountCount; drive++) {
        char path[SONG_PATH_MAX];
        if (get_song_path_by_no(drive, song_no, path) != 0) return -1;
        int ext = search_file_suffix_case_insensitive(path, SONG_FILE_TYPE_COUNT, song_file_types, file_path);
        if (ext >= 0) return ext;
    }
    return -1;
}
