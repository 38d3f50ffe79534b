// What the deletion core needs of its neighbours, for the core built alone under
// ThreadSanitizer: the drive count from the machine's count file, no history page, no devices,
// no TV to say a finished deletion on.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <sys/statfs.h>

#include "core/setup.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/vga_pages.h"

std::mutex g_deletion_lock;
// Starts at 0; in these stubs only Get_MountCount raises it, once the count file exists.
std::atomic<char> g_MountCount{0};
std::atomic<int> g_song_change{0}, g_singer_change{0};
int SetupPageFlag;
StringSource<9> top_string_8 = {"top1_8.txt", "top2_8.txt", "top3_8.txt", "top4_8.txt", "top5_8.txt",
                                "top_new_8.txt", "top6_8.txt", "top7_8.txt", "top_8.txt"};

StringTable<6> delete_unsaved_msg = {"no room", "write failed", "%d no room", "%d write failed", "unfinished", "%d unfinished"};
StringTable<3> delete_recovered_msg = {"finished", "%d deleted", "not finished"};
void tv_notice_post(const char*, const char*) {}
// Answers at once, so no deletion spends time waiting here.
bool plat_drives_wait_known(unsigned) { return true; }

// Takes the count from the first byte of the file alone and ignores its argument: '2' gives 2. A
// missing or empty file, a '0' or another character leaves the previous count standing.
void Get_MountCount(int) {
    if (FILE* f = plat_fopen("/tmp/mount_count", "rb")) {
        // Kept as int so that EOF from an empty file stays distinct from a real byte and fails the
        // range check.
        const int c = fgetc(f);
        fclose(f);
        if (c >= '1' && c <= '9') g_MountCount = (char)(c - '0');
    }
}
// Leaves the caller's statfs figures as they are.
void plat_mount_statfs_view(const char*, struct statfs*) {}
bool plat_mount_space_limited(const char*) { return false; }
// Spending succeeds without being recorded, which is why plat_mount_return_space has nothing to
// give back.
bool plat_mount_spend_space(const char*, unsigned long long) { return true; }
bool plat_mount_any_space() { return false; }
std::string plat_mount_sized_point(const char*) { return ""; }
void plat_mount_return_space(const char*, unsigned long long) {}
unsigned plat_mount_read_speed(const char*) { return 0; }
bool plat_mount_any_read_speed() { return false; }
bool plat_device_node(const char*, char*, unsigned*, unsigned*) { return false; }
// With no device here, connecting reports -1, in line with plat_device_node finding none.
int plat_device_connect(const char*, char, unsigned, unsigned, int) { return -1; }
bool plat_cdrom_node(const char*, unsigned*) { return false; }
int plat_cdrom_open(const char*, int) { return -1; }
bool plat_cdrom_read_only(const char*) { return false; }
void plat_cdrom_dir_opened(const char*, DIR*) {}
