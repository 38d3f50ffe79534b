// USB disks and their listings by media kind for the USB browsers.
#include "library/usb/usb_dir.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "library/removable_medium.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/text_convert.h"

// Fills a caller's STU_USB_DATA with USB drives, directories or media files, and also handles the
// browser's settings file and page paths. Listing the drives empties the list first, while the
// directory searches append to what is there, so a caller that wants a fresh list resets total
// itself. The tree search calls the single-directory search for each directory it meets, and both
// stop once the list is full. The flag here is set while the drives are listed and later decides
// whether usb_get_play_path converts a path, so the drive listing has to come first.
bool usb_b_ntfs_disk;  // main thread

namespace {
constexpr long FUSE_MAGIC = 0x65735546;
constexpr long NTFS_MAGIC = 0x5346544E;
constexpr const char* DATA_DIR = "/mnt/vod_tolm";

// suffixes is a plain pointer, so count must be changed together with the array it points to.
struct SuffixRow {
    int mask, kind;
    const char* const* suffixes;
    int count;
};
constexpr const char* VIDEO[] = {".mpg", ".vob", ".dat", ".avi", ".wmv", ".mp4",  ".mkv",
                                 ".m2ts", ".ts", ".mov", ".avc", ".f4v", ".m4v"};
constexpr const char* MUSIC[] = {".mp3", ".wma", ".wav"};
constexpr const char* PICTURE[] = {".jpg", ".bmp", ".png"};
constexpr SuffixRow SUFFIXES[] = {
    {USB_DIR_MASK_VIDEO, USB_DIR_TYPE_VIDEO, VIDEO, 13},
    {USB_DIR_MASK_AUDIO, USB_DIR_TYPE_AUDIO, MUSIC, 3},
    {USB_DIR_MASK_PIC, USB_DIR_TYPE_PIC, PICTURE, 3},
};

// The kind of a file path for the mask, or USB_DIR_TYPE_NULL.
int kind_of(const char* path, int mask) {
    const size_t length = strlen(path);
    const char* from = nullptr;
    // Looks for the last dot within the final four characters: "A.TS" gives ".TS". A four-letter
    // suffix has its dot one place further back, so "a.m2ts" finds none here and takes its last
    // five characters below.
    for (size_t back = 1; back <= 4 && back <= length && from == nullptr; back++)
        if (path[length - back] == '.') from = path + length - back;
    if (from == nullptr) from = path + (length > 5 ? length - 5 : 0);
    char ext[6] = {};
    // The cast matters for names with non-ASCII bytes: tolower is undefined for a negative char.
    // At most five characters are copied, so the sixth byte stays the terminator.
    for (size_t i = 0; i < 5 && from[i] != '\0'; i++) ext[i] = (char)tolower((unsigned char)from[i]);
    for (const SuffixRow& row : SUFFIXES) {
        // Kinds outside the mask are passed over, so a file of an unwanted kind ends as
        // USB_DIR_TYPE_NULL. For suffixes of up to three characters the four-character comparison
        // includes the terminator, so ".ts" matches only ".ts".
        if ((mask & row.mask) == 0) continue;
        for (int i = 0; i < row.count; i++)
            if (strncmp(ext, row.suffixes[i], 4) == 0) return row.kind;
    }
    return USB_DIR_TYPE_NULL;
}

// A path longer than the entry's buffer is cut; a full list is left unchanged and gives false.
bool append(STU_USB_DATA* d, int flag, const char* path) {
    if (d->total >= USB_DIR_ENTRIES) return false;
    USB_DIR_LIST& e = d->list[d->total];
    snprintf(e.path, sizeof e.path, "%s", path);
    e.flag = flag;
    d->total++;
    return true;
}

bool full(const STU_USB_DATA* d) {
    if (d->total < USB_DIR_ENTRIES) return false;
    DPRINTF(2, "***** Too much files ****** \n");
    return true;
}

// The path below the disk root: after the first "/" that follows the leading "/mnt/".
const char* below_disk(const char* path) {
    // "/mnt/net2/a/b.mp3" becomes "net2/a/b.mp3" here and "a/b.mp3" after the slash is passed.
    // With no further slash the rest is returned as it is.
    const char* rest = strncmp(path, "/mnt/", 5) == 0 ? path + 5 : path;
    const char* slash = strchr(rest, '/');
    return slash != nullptr ? slash + 1 : rest;
}

const char* last_name(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// Links, devices and the like are Other. The searches skip Other and Failed alike, so one
// unreadable entry does not end a listing.
enum class Kind { Dir, File, Other, Failed };

// What an entry is, without following a link: the directory's own type when it gives one.
Kind entry_kind(DIR* dir, const dirent* entry, const char* path) {
    if (entry->d_type == DT_DIR) return Kind::Dir;
    if (entry->d_type == DT_REG) return Kind::File;
    // Some file systems report no type in the directory entry; only for those is the extra stat
    // below needed.
    if (entry->d_type != DT_UNKNOWN) return Kind::Other;
    struct stat st;
    // Not following links keeps a link to a parent directory from sending the tree search round in
    // circles.
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        perror("stat");
        DPRINTF_MEDIUM_READ(path, "path = %s", path);
        return Kind::Failed;
    }
    return S_ISDIR(st.st_mode) ? Kind::Dir : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

// "%s/%s" in a listing buffer; false (and logged) when it does not fit: a cut path names no file.
bool join(char (&out)[USB_DIR_PATH_BYTES], const char* dirname, const char* name) {
    if (snprintf(out, sizeof out, "%s/%s", dirname, name) < (int)sizeof out) return true;
    DPRINTF(2, "path too long, left out: %s/%s", dirname, name);
    return false;
}

// For each sub-directory, first adds the matches directly in it, then descends. Files lying
// directly in the starting dirname are not added by this walk. Each level keeps its directory open
// and a path buffer on the stack, which is why the depth is limited.
void search_tree(STU_USB_DATA* d, const char* dirname, int mask, int depth) {
    DIR* dir = plat_opendir(dirname);
    if (dir == nullptr) {
        DPRINTF_MEDIUM_READ(dirname, "open [%s] fail", dirname);
        return;
    }
    while (const dirent* entry = plat_readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        char path[USB_DIR_PATH_BYTES];
        if (!join(path, dirname, entry->d_name)) continue;
        if (entry_kind(dir, entry, path) == Kind::Dir) {
            usb_dir_search_file_type(d, path, mask);
            // At the last level a sub-directory's own files have already been added above; only
            // what lies deeper is left out.
            if (depth < USB_DIR_TREE_MAX_LEVELS)
                search_tree(d, path, mask, depth + 1);
            else
                DPRINTF(2, "deeper than %d levels, not searched: %s", USB_DIR_TREE_MAX_LEVELS, path);
        }
        // Also ends the recursion: after an inner call fills the list, each outer level sees it
        // full here and closes its directory.
        if (full(d)) break;
    }
    plat_closedir(dir);
}

// Takes both signs together: at least one of the two list files and a song directory. A disk with
// only one of them still counts as an ordinary USB disk.
bool song_drive_at(const char* root) {
    char path[USB_DIR_PATH_BYTES];
    snprintf(path, sizeof path, "%s/vod_tolm/%s", root, "song_vexo.txt");
    bool list = plat_exists(path);
    snprintf(path, sizeof path, "%s/vod_tolm/%s", root, "song_vexo_8.txt");
    list = list || plat_exists(path);
    snprintf(path, sizeof path, "%s/song", root);
    struct stat st;
    return list && plat_stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// True means the file holds the setting, whether just written or already the same.
bool write_setting(const USB_SETTING* setting) {
    char path[256];
    usb_dir_get_file_path(TV_USB_FILE_MODE_SETTING, path, sizeof path);
    DPRINTF(3, "Setting");
    // Replaced whole; unchanged (the browser writes it on every exit), it is not written at all.
    if (safe_file_holds(path, setting, sizeof *setting)) return true;
    if (safe_replace_file(path, setting, sizeof *setting) == SAFE_FILE_OK) return true;
    DPRINTF(1, "%s not written: the USB browser's choices of this visit are not kept", path);
    return false;
}
}  // namespace

bool usb_dir_is_song_drive(int n) {
    char root[32];
    snprintf(root, sizeof root, "/mnt/net%d", n);
    return song_drive_at(root);
}

bool usb_dir_search_local_file(STU_USB_DATA* d) {
    memset(d->list, 0, sizeof d->list);
    d->total = 0;
    Get_MountCount(0);
    // Read after Get_MountCount and kept, so the bound stays fixed through the loop. Below 2 the
    // list is already emptied, but level and dir are left as they were.
    const int drives = g_MountCount;
    if (drives < 2) return false;
    d->level = 1;
    snprintf(d->dir[0], sizeof d->dir[0], "/mnt");
    for (int n = 2; n <= drives; n++) {
        if (usb_dir_is_song_drive(n)) {
            DPRINTF(1, "search /mnt/net%d maybe is HDD", n);
            continue;
        }
        char name[16], root[32];
        snprintf(name, sizeof name, "net%d", n);
        snprintf(root, sizeof root, "/mnt/net%d", n);
        // Only "net2" is stored; with dir[0] as "/mnt" the two join to the full root, as
        // usb_dir_disk_exist does.
        append(d, USB_DIR_TYPE_DOC, name);
        usb_b_ntfs_disk = usb_dir_is_ntfs(root);
    }
    return d->total > 0;
}

void usb_dir_search_file_type(STU_USB_DATA* d, const char* dirname, int mask) {
    if (d->mode == USB_DIR_SEARCH_MODE_LOCAL) {
        Get_MountCount(0);
        if (g_MountCount < 2) return;
    }
    DIR* dir = plat_opendir(dirname);
    if (dir == nullptr) return;
    while (const dirent* entry = plat_readdir(dir)) {
        // Skips hidden names along with "." and "..".
        if (entry->d_name[0] == '.') continue;
        char path[USB_DIR_PATH_BYTES];
        if (!join(path, dirname, entry->d_name)) continue;
        const Kind kind = entry_kind(dir, entry, path);
        if (kind == Kind::Dir) {
            // In ALL mode directories are not entries, since search_tree walks them itself.
            if (d->mode != USB_DIR_SEARCH_MODE_ALL) append(d, USB_DIR_TYPE_DOC, last_name(path));
        } else if (kind == Kind::File) {
            const int type = kind_of(path, mask);
            // ALL mode mixes files from many directories, so each entry keeps its path below the
            // disk; otherwise the bare name is enough, as all come from dirname.
            if (type != USB_DIR_TYPE_NULL)
                append(d, type, d->mode == USB_DIR_SEARCH_MODE_ALL ? below_disk(path) : last_name(path));
        }
        if (full(d)) break;
    }
    plat_closedir(dir);
}

// Keeps the order inside both groups: file a, directory b, file c, directory d becomes b, d, a, c.
// Directories can move forward in place because dirs never passes i, so no unread entry is
// overwritten.
void usb_dir_directories_first(STU_USB_DATA* d) {
    static USB_DIR_LIST others[USB_DIR_ENTRIES];  // main thread only
    int dirs = 0, rest = 0;
    for (int i = 0; i < d->total; i++) {
        if (d->list[i].flag == USB_DIR_TYPE_DOC)
            d->list[dirs++] = d->list[i];
        else
            others[rest++] = d->list[i];
    }
    memcpy(&d->list[dirs], others, sizeof others[0] * (size_t)rest);
}

void usb_dir_search_all_file(STU_USB_DATA* d, const char* dirname, int mask) { search_tree(d, dirname, mask, 1); }

// Tells whether the chosen disk in dir[1] can still be browsed. Below level 2 none is chosen. With
// 3 mounts, "net2" and "net3" pass the digit test and "net4" fails; a song drive is refused as
// well.
bool usb_dir_disk_exist(STU_USB_DATA* d) {
    if (d->level < 2) return false;
    Get_MountCount(0);
    const int drives = g_MountCount;
    if (drives < 2) return false;
    const char* disk = d->dir[1];
    if (strncmp(disk, "net", 3) != 0) return false;
    const char n = disk[3];
    if (n < '2' || n > '0' + drives) return false;
    char root[USB_DIR_PATH_BYTES];
    snprintf(root, sizeof root, "%s/%s", d->dir[0], disk);
    return !song_drive_at(root);
}

// A failed statfs counts as not NTFS. Both magic numbers are accepted because NTFS may be mounted
// through FUSE or by a kernel driver.
bool usb_dir_is_ntfs(const char* path) {
    struct statfs fs;
    const bool ntfs = plat_statfs(path, &fs) == 0 && ((long)fs.f_type == FUSE_MAGIC || (long)fs.f_type == NTFS_MAGIC);
    if (ntfs)
        DPRINTF(4, "NTFS !!!PATH = %s ", path);
    else
        DPRINTF(4, "Others FS !!!PATH = %s ", path);
    return ntfs;
}

// path and out_path may be the same buffer: one branch uses memmove, the other converts into a
// local buffer first. out_path needs room for the result and its terminator.
int usb_get_play_path(char* path, char* out_path) {
    if (!usb_b_ntfs_disk) {
        memmove(out_path, path, strlen(path) + 1);
        return 0;
    }
    char converted[ZAV_CONVERT_BUFFER] = {};
    zav_utf8_to_gbk(path, converted);
    memcpy(out_path, converted, strlen(converted) + 1);
    return 0;
}

// str must hold size + 1 bytes. With size 12, "holiday_video.mp4" has the suffix ".mp4", keeps 12
// - 4 - 2 = 6 characters and becomes "holida ~.mp4".
void file_get_path_shot_name(char* str, char* filename, int size) {
    const int length = (int)strlen(filename);
    if (size < 0) size = 0;
    if (length <= size) {
        memcpy(str, filename, (size_t)length + 1);
        return;
    }
    const char* suffix = "";
    for (int i = length >= 6 ? length - 6 : 0; i < length; i++)
        if (filename[i] == '.') {
            suffix = filename + i;
            break;
        }
    const int suffix_len = (int)strlen(suffix);
    // A size too small for " ~" and the suffix keeps what fits, never more than size.
    int keep = size - suffix_len - 2;
    if (keep < 0) keep = 0;
    char out[1024];
    snprintf(out, sizeof out, "%.*s ~%s", keep, filename, suffix);
    // Enforces the limit when even " ~" and the suffix are too long: size 3 cuts " ~.mp4" to "
    // ~.".
    out[size < (int)sizeof out ? size : (int)sizeof out - 1] = '\0';
    memcpy(str, out, strlen(out) + 1);
}

bool usb_dir_setting_get(USB_SETTING* setting) {
    char path[256];
    usb_dir_get_file_path(TV_USB_FILE_MODE_SETTING, path, sizeof path);
    DPRINTF(3, "Setting");
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return false;
    const size_t got = fread(setting, 1, sizeof *setting, f);
    fclose(f);
    // A short file gives false, but setting may then be partly overwritten, so don't use it after
    // a false.
    return got == sizeof *setting;
}

bool usb_dir_setting_set(USB_SETTING* setting) { return write_setting(setting); }

// setting is filled with the defaults even when the result is false; the result only tells whether
// they were stored.
bool usb_dir_setting_get_default(USB_SETTING* setting) {
    *setting = USB_SETTING{};
    setting->video = 1;
    return write_setting(setting);
}

bool usb_dir_get_file_path(int mode, char* path, int len) {
    // Checked before the casts below, which would turn a negative len into a huge size.
    if (len <= 0) return false;
    if (mode == TV_USB_FILE_MODE_SETTING) {
        snprintf(path, (size_t)len, "%s/vexo/tv/%s", DATA_DIR, "usbplay_setting.txt");
        return true;
    }
    if (mode != TV_USB_FILE_MODE_MAIN && mode != TV_USB_FILE_MODE_HELP) return false;
    const char* name = mode == TV_USB_FILE_MODE_MAIN ? "tv_ir_usbplay_306.pcx" : "tv_ir_usbplay_help.pcx";
    // Any language other than '2' and '1' takes the "chs" pictures. The settings path above does
    // not depend on the language, so the choices survive a change of it.
    const char* lang = g_SetupData.Language == '2' ? "eng" : g_SetupData.Language == '1' ? "cht" : "chs";
    snprintf(path, (size_t)len, "%s/vexo/tv/%s/%s", DATA_DIR, lang, name);
    return true;
}
