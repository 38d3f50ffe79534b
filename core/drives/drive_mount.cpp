// Song drives: the drive count in "/tmp/mount_count", the remount after a restart of the
// program, and the rescan of the kernel's partition list when disks come and go.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/drives/drives.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "library/removable_medium.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"

namespace {
constexpr const char* kCountFile = "/tmp/mount_count";
constexpr const char* kPartitions = "/proc/partitions";
constexpr const char* kMtab = "/etc/mtab";
constexpr int kMaxDrives = 16;
constexpr int kMaxMounted = 8;
constexpr int kNameBytes = 64;
constexpr size_t kPartitionBytes = 1024;
constexpr long long kMsrBlocks = 0x20000;  // the reserved partition in front of a big disk's data

// What mode 1 remembers between calls; main thread only.
struct CheckState {
    // The partition list at the last rescan. Its content is kept, not only its length: two
    // disks swapped between checks leave the length alone.
    int check_partition = -1;
    char partitions[kPartitionBytes];
    // The list read by this check, taken over by the rescan.
    int pending_length = 0;
    char pending[kPartitionBytes];
    time_t time_old = 0;  // modification time of the count file at the last remount
};
CheckState g_check;

bool partition_list_changed() {
    FILE* f = plat_fopen(kPartitions, "r");
    if (f == nullptr) {
        perror(kPartitions);
        return false;
    }
    size_t n = fread(g_check.pending, 1, sizeof g_check.pending, f);
    fclose(f);
    g_check.pending_length = (int)n;
    if (g_check.pending_length == g_check.check_partition && memcmp(g_check.pending, g_check.partitions, n) == 0)
        return false;
    printf("partition update!!! check_partition = %d\n", g_check.check_partition);
    return true;
}

bool write_count(int drives) {
    char c = (char)('0' + drives);
    bool ok = safe_replace_file(kCountFile, &c, 1) == 0;
    sync();
    return ok;
}

// g_MountCount from the count file; false when a missing file cannot be created.
bool read_count() {
    int c = EOF;
    if (FILE* f = plat_fopen(kCountFile, "rb")) {
        c = fgetc(f);
        fclose(f);
    }
    if (c == EOF) {  // missing, or empty as a missing one is
        g_MountCount = 1;
        DPRINTF(2, "/tmp/mount_count not exist");
        if (!write_count(1)) return false;
        c = '1';
    }
    g_MountCount = (char)(c - '0');
    return true;
}

// The plain mounter in place of ntfs-3g: the first seven characters of the command change.
void mount_fallback(char* command, int times) {
    memcpy(command, "mount  ", 7);
    int ret = 0;
    for (int i = 0; i < times; i++) ret = exec_command(command);
    DPRINTF(1, "%s ret=%d", command, ret);
}

// After a restart of the program the drives of the last count are mounted again, unless
// their song files are already there.
void remount() {
    const int count = g_MountCount;
    for (int n = 2; n <= count; n++) {
        char list[48], songs[32], point[24], device[16], command[80];
        snprintf(list, sizeof list, "/mnt/net%d/vod_tolm/song_vexo.txt", n);
        snprintf(songs, sizeof songs, "/mnt/net%d/song", n);
        if (plat_exists(list) && plat_exists(songs)) {
            DPRINTF(1, "search /mnt/net%d maybe is HDD", n);
            continue;
        }
        const char letter = (char)('a' + n - 1);
        snprintf(device, sizeof device, "/dev/sd%c1", letter);
        if (!plat_exists(device)) device[8] = '\0';  // no partition: the whole disk
        snprintf(command, sizeof command, "umount %s", device);
        DPRINTF(1, "%s", command);
        exec_command(command);
        snprintf(command, sizeof command, "ntfs-3g %s /mnt/net%d", device, n);
        DPRINTF(1, "exec %s ", command);
        exec_command(command);
        snprintf(point, sizeof point, "/mnt/net%d", n);
        if (be_mounted_dir(point) != 1) mount_fallback(command, 2);
    }
}

// Kernel block names are letters and digits; nothing else reaches a command line.
bool plain_name(const char* name) {
    for (const char* p = name; *p; p++) {
        if (!isalnum((unsigned char)*p)) return false;
    }
    return *name != '\0';
}

// A disk listed after its partition adds nothing; a partition listed after its disk takes
// the disk's place; anything else is a new drive.
void keep_name(char names[][kNameBytes], int& n, const char* name) {
    for (int i = 0; i < n; i++) {
        if (strstr(names[i], name)) return;
        if (strstr(name, names[i])) {
            strcpy(names[i], name);
            return;
        }
    }
    strcpy(names[n++], name);
}

int position_of(char names[][kNameBytes], int n, const char* name) {
    for (int i = 0; i < n; i++) {
        if (strcmp(names[i], name) == 0) return i;
    }
    return n;
}

// The drives the kernel lists, in its order; -1 when the list cannot be read. quiet: a look
// that changes nothing writes nothing either.
int scan_partitions(char names[][kNameBytes], bool quiet = false) {
    FILE* f = plat_fopen(kPartitions, "r");
    if (f == nullptr) {
        if (!quiet) DPRINTF(1, "%s is missing?[%s]\n", kPartitions, strerror(errno));
        return -1;
    }
    int n = 0, line_index = 0, first_big_line = -1, first_big_pos = 0;
    char line[256];
    while (n < kMaxDrives && fgets(line, sizeof line, f)) {
        int major, minor;
        long long blocks;
        char name[kNameBytes];
        if (sscanf(line, " %d %d %lld %63s", &major, &minor, &blocks, name) != 4) continue;
        const int index = line_index++;
        const bool big = blocks / 1000000 * 1024 >= 3000000;
        if (big && !quiet) DPRINTF(1, "%d : %d %d %lld %s\n", n, major, minor, blocks, name);
        if (!strstr(name, "sd")) continue;
        if (!plain_name(name)) {
            if (!quiet) DPRINTF(2, "partition name refused: %s", name);
            continue;
        }
        keep_name(names, n, name);
        if (!big) continue;
        if (first_big_line < 0) {
            first_big_line = index;
            first_big_pos = position_of(names, n, name);
        } else if (index == first_big_line + 1 && first_big_pos < kMaxDrives) {
            if ((blocks < kMsrBlocks || blocks > kMsrBlocks + 1023) && !quiet)
                DPRINTF(2, "ERROR partation??? %d : %d %d %lld %s\n", n, major, minor, blocks, name);
            strcpy(names[first_big_pos], name);
            n = first_big_pos + 1;
        }
    }
    fclose(f);
    return n;
}

// The first nine characters ("/dev/sda1") of each mounted song drive; -1 without a table.
int scan_mtab(char mounted[][10]) {
    FILE* f = plat_fopen(kMtab, "r");
    if (f == nullptr) {
        DPRINTF(1, "%s is missing?[%s]\n", kMtab, strerror(errno));
        return -1;
    }
    int m = 0;
    char line[1024];
    while (m < kMaxMounted && fgets(line, sizeof line, f)) {
        if (!strstr(line, "dev/sd") || !strstr(line, "/mnt/net")) continue;
        snprintf(mounted[m], 10, "%.9s", line);
        DPRINTF(1, "%s \n", mounted[m]);
        m++;
    }
    fclose(f);
    return m;
}

void mount_new_drives(char names[][kNameBytes], int kept, char mounted[][10], int m) {
    for (int i = 0; i < kept; i++) {
        bool is_mounted = false;
        for (int j = 0; j < m && !is_mounted; j++) is_mounted = strstr(mounted[j], names[i]) != nullptr;
        if (is_mounted) continue;
        char point[24], command[112];
        snprintf(point, sizeof point, "/mnt/net%d", i + 1);
        if (!plat_exists(point)) {
            plat_mkdir(point, 0777);
            struct stat st;
            if (plat_stat(point, &st) == 0 && S_ISDIR(st.st_mode)) {
                DPRINTF(1, "mkdir %s OK", point);
            } else {
                DPRINTF(2, "mkdir %s NG", point);
            }
        }
        DPRINTF(1, "n = %d, i = %d \n", kept, i);
        DPRINTF(1, "n = %d, i = %d \n", kept, i);
        snprintf(command, sizeof command, "ntfs-3g /dev/%.63s /mnt/net%d", names[i], i + 1);
        int ret = exec_command(command);
        DPRINTF(1, "exec %s ret=%d", command, ret);
        char in_table[24];
        snprintf(in_table, sizeof in_table, " /mnt/net%d", i + 1);
        if (be_mounted_dir(in_table) != 1) mount_fallback(command, 1);
        if (i > 0) medium_back(MEDIUM_STICK);
        BKNI_Sleep(1);
    }
}

// The highest mount points go first, down to the number of drives still listed.
void unmount_gone_drives(int kept, int m) {
    DPRINTF(1, "usb remove???");
    for (int n = m; n > kept; n--) {
        char point[24], command[48];
        snprintf(point, sizeof point, "/mnt/net%d", n);
        int ret = plat_umount(point);
        DPRINTF(1, "umount %s,ret=%d", point, ret);
        if (ret != 0) {
            snprintf(command, sizeof command, "umount -l %s", point);
            exec_command(command);
        }
    }
}

void rescan() {
    char names[kMaxDrives][kNameBytes];
    char mounted[kMaxMounted][10];
    int kept = scan_partitions(names);
    if (kept < 0) return;
    int m = scan_mtab(mounted);
    if (m < 0) return;
    if (m < kept) {
        mount_new_drives(names, kept, mounted, m);
    } else if (m > kept) {
        unmount_gone_drives(kept, m);
    }
    if (!write_count(kept)) return;
    g_check.check_partition = g_check.pending_length;
    memcpy(g_check.partitions, g_check.pending, (size_t)g_check.pending_length);
}
}  // namespace

void Get_MountCount(int mode) {
    if (mode == 1) {
        wifi_dongle_check();
        if (!partition_list_changed()) return;
    }
    if (!read_count() || mode == 0) return;
    struct stat st;
    if (plat_stat(kCountFile, &st) != 0) return;
    DPRINTF(1, "mount_count modify time: %d \n", (int)st.st_mtime);
    if (st.st_mtime != g_check.time_old) {
        g_check.time_old = st.st_mtime;
        remount();
        return;
    }
    rescan();
}

bool drives_check_now(void) {
    if (!partition_list_changed()) return false;
    // The first check after a count written by the last one remounts, the next rescans.
    for (int i = 0; i < 2 && partition_list_changed(); i++) Get_MountCount(1);
    Get_MountCount(0);
    return true;
}

int drives_listed(void) {
    char names[kMaxDrives][kNameBytes];
    return scan_partitions(names, true);
}

void mount_check_reset(void) {
    g_check = CheckState{};
    wifi_dongle_reset();
}

int be_mounted_dir(const char* path) {
    FILE* f = plat_fopen(kMtab, "r");
    if (f == nullptr) return -1;
    char line[1024];
    int found = 0;
    while (!found && fgets(line, sizeof line, f)) found = strstr(line, path) != nullptr;
    fclose(f);
    return found;
}

int make_dirent(const char* path, mode_t mode) {
    char prefix[260];
    size_t len = strlen(path);
    if (len >= sizeof prefix) return -1;
    struct stat st;
    for (size_t i = 1; i <= len; i++) {
        if (i < len && path[i - 1] != '/') continue;
        memcpy(prefix, path, i);
        prefix[i] = '\0';
        if (plat_stat(prefix, &st) != 0 && plat_mkdir(prefix, (int)mode) != 0) return -1;
    }
    return 0;
}
