// The USB directory chooser of the TV batch add and delete (see usb_chooser.h).
#include "library/usb/usb_chooser.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/record/batch_tv.h"
#include "library/record/batch_tv_page.h"
#include "library/record/record_run.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
USB_SONG_DIR_LIST USB_LIST_DIR[USB_DIR_ROWS];
// Rows 0 to this count minus one are the filled ones. The listing functions raise it only after a
// row is complete, so a rejected entry's row is simply used again for the next one.
int usb_dirlist_total_count;
int usb_dirlist_curIndex;
int usb_AddDel_flag = -1;
int add_song_usb_ntfs_flag;

namespace {
constexpr long FUSE_MAGIC = 0x65735546;
// The longest name shown uncut: 16 bytes, the added "/" and the terminator exactly fill the 18
// bytes of file_name.
constexpr size_t SHOWN_MAX = 16;
constexpr int LIST_X = 80, LIST_Y = 175, LIST_W = 560, LIST_H = 220;

// The directory entered last with [Enter]; empty before the first.
char g_current[256];
// The directory whose list [Start] runs.
char g_list_dir[256];

// The count and the cursor go to 0 together, so the cursor can never point past the rows of a
// shorter new list.
void clear_table(void) {
    memset(USB_LIST_DIR, 0, sizeof USB_LIST_DIR);
    usb_dirlist_total_count = 0;
    usb_dirlist_curIndex = 0;
}

bool is_dir(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The shown number follows the row, not the mount: when net2 is skipped and net3 is kept, net3 is
// shown as number 1 while its file_path stays "/mnt/net3". Code that needs the real drive must
// read file_path.
void list_drives(void) {
    for (int d = 2; d <= g_MountCount && usb_dirlist_total_count < USB_DIR_ROWS; d++) {
        if (d == now_get_up_hdd_no) {
            DPRINTF(1, "search /mnt/net%d will be written file", d);
            continue;
        }
        if (usb_song_drive(d)) {
            DPRINTF(1, "search /mnt/net%d maybe is HDD", d);
            continue;
        }
        USB_SONG_DIR_LIST& e = USB_LIST_DIR[usb_dirlist_total_count];
        // The operator looks for a USB disk: named so, counted from 1.
        char name[sizeof e.file_name - 2];  // room for the "*:" before it
        // UsbDiskName[0] is itself the format string, so each translation of it has to take
        // exactly one int.
        snprintf(name, sizeof name, UsbDiskName[0], usb_dirlist_total_count + 1);
        snprintf(e.file_name, sizeof e.file_name, "*:%s", name);
        snprintf(e.file_path, sizeof e.file_path, "/mnt/net%d", d);
        usb_dirlist_total_count++;
    }
}

// The shown form of a directory name: itself and "/" when it fits, else cut with dots from
// position 14 on (a two-byte character is never split).
void shown_name(const char* name, char out[18]) {
    const size_t n = strlen(name);
    if (n <= SHOWN_MAX) {
        snprintf(out, 18, "%s/", name);
        return;
    }
    usb_shown_cut(name, out);
}

void list_sub_directories(const char* dir_path, DIR* dir) {
    add_song_usb_ntfs_flag = 0;
    struct statfs fs;
    // A drive root such as "/mnt/net3" has 9 characters, so the length test lets it through to the
    // file system check.
    if (strlen(dir_path) < 10 && plat_statfs(dir_path, &fs) == 0 && (long)fs.f_type == FUSE_MAGIC)
        add_song_usb_ntfs_flag = 1;
    struct dirent* d;
    while ((d = plat_readdir(dir)) != nullptr && usb_dirlist_total_count < USB_DIR_ROWS) {
        if (strcmp(d->d_name, ".") == 0 || strcmp(d->d_name, "..") == 0) continue;
        USB_SONG_DIR_LIST& e = USB_LIST_DIR[usb_dirlist_total_count];
        const int n = snprintf(e.file_path, sizeof e.file_path, "%s/%s", dir_path, d->d_name);
        // snprintf returns the length it wanted, so a result of 256 or more means the path was cut
        // and would name something else. Such an entry is dropped, as is anything that is not a
        // directory.
        if (n < 0 || (size_t)n >= sizeof e.file_path || !is_dir(e.file_path)) {
            e.file_path[0] = '\0';
            continue;
        }
        // Only the shown name is converted. file_path keeps the bytes the file system gave,
        // because it is used to open the directory later.
        if (add_song_usb_ntfs_flag == 1) {
            static char converted[ZAV_CONVERT_BUFFER];
            zav_utf8_to_gbk(d->d_name, converted);
            shown_name(converted, e.file_name);
        } else {
            shown_name(d->d_name, e.file_name);
        }
        usb_dirlist_total_count++;
    }
}

void draw_entries(void) {
    // Integer division rounds the cursor down to the start of its page: cursor 8 gives 8 / 6 * 6 =
    // 6, so rows 6 to 11 are drawn. The sixth row starts at 175 + 35 * 5 = 350, inside the list
    // area, which ends at 395.
    const int first = usb_dirlist_curIndex / USB_DIR_PAGE_ROWS * USB_DIR_PAGE_ROWS;
    for (int i = 0; i < USB_DIR_PAGE_ROWS && first + i < usb_dirlist_total_count; i++) {
        const bool cursor = first + i == usb_dirlist_curIndex;
        batch_text(192, LIST_Y + 35 * i, cursor ? SETUP_BLUE : SETUP_WHITE, cursor ? SETUP_WHITE : SETUP_BLACK,
                   USB_LIST_DIR[first + i].file_name, false);
    }
    Shwo_TVContentOnHDSurface();
}

// Clears the table, both remembered directories and the flag, so the next opening starts fresh.
// The batch has to run before this, since usb_chooser_list_dir gives "" afterwards.
void leave(void) {
    clear_table();
    g_current[0] = '\0';
    g_list_dir[0] = '\0';
    usb_AddDel_flag = -1;
    Show_AddDelSong_Menu();
}

void move_cursor(uint8_t key) {
    const int n = usb_dirlist_total_count;
    // With no entries there is nothing to move to, and the modulo below would divide by zero.
    if (n == 0) return;
    int& c = usb_dirlist_curIndex;
    switch (key) {
        case 68: c = c == 0 ? n - 1 : c - 1; break;
        case 29: c = c == n - 1 ? 0 : c + 1; break;
        // Paging back past the start goes to the last entry: with 8 entries, 7 goes to 1, and 1
        // goes to 7.
        case 23: c = c - USB_DIR_PAGE_ROWS < 0 ? n - 1 : c - USB_DIR_PAGE_ROWS; break;
        // Paging forward wraps by the entry count, not by the page: with 8 entries, 7 goes to (7 +
        // 6) % 8 = 5.
        case 20: c = (c + USB_DIR_PAGE_ROWS) % n; break;
    }
    USBSong_DirShow_Menu(1);
}

// [Back]: the parent of the current directory, the cursor on the one left; false: leave.
bool go_up(void) {
    // Kept before g_current is cut, to find the directory again in the parent's list.
    char left[sizeof g_current];
    snprintf(left, sizeof left, "%s", g_current);
    char* slash = strrchr(g_current, '/');
    if (slash != nullptr) *slash = '\0';
    // From "/mnt/net2" the cut leaves "/mnt", 4 characters, which lists the drives. One more
    // [Back] leaves "", and a chooser just opened has no slash at all; both end the chooser.
    if (slash == nullptr || strlen(g_current) < 4) return false;
    USBSong_Get_DirList(g_current);
    // Matched by full path, since shown names may be cut and so alike. Without a match the cursor
    // stays on the first entry.
    for (int i = 0; i < usb_dirlist_total_count; i++)
        if (strcmp(USB_LIST_DIR[i].file_path, left) == 0) usb_dirlist_curIndex = i;
    USBSong_DirShow_Menu(1);
    return true;
}

// The list file of the batch in dir ("add_song.txt", then "add_song_8.txt"; the delete's
// "del_song.txt", then "del_song_8.txt") into path; false when dir holds neither.
bool list_in(const char* dir, char* path, size_t n) {
    const char* names[2] = {"add_song.txt", "add_song_8.txt"};
    if (usb_AddDel_flag == 1) {
        names[0] = "del_song.txt";
        names[1] = "del_song_8.txt";
    }
    for (const char* name : names) {
        snprintf(path, n, "%s/%s", dir, name);
        // An empty dir would make the path point at the root directory, so it is not looked up. On
        // failure path still holds the last name tried, which start_batch logs.
        if (dir[0] != '\0' && plat_exists(path)) return true;
    }
    return false;
}

// [Start]: the batch on the cursor's directory when it holds a list, else on the directory the
// page shows (entered with [Enter]: it may hold no directory to put the cursor on); false while
// the chooser stays.
bool start_batch(void) {
    // Large enough for the longest case: 255 bytes of directory, "/" and the 14 of
    // "add_song_8.txt" need 271 with the terminator.
    char path[300];
    const char* dir = usb_chooser_dir();
    bool found = list_in(dir, path, sizeof path);
    if (!found && g_current[0] != '\0' && list_in(g_current, path, sizeof path)) {
        dir = g_current;
        found = true;
    }
    if (!found) {
        DPRINTF(1, "hdd_path = [%s] not found", path);
        batch_notice(80, 225, 640, 260, 225, Process_Msg[1], 1000);
        return false;
    }
    // Stored before the batch starts, so that usb_chooser_list_dir names the chosen directory
    // while it runs, even when that is not the cursor's.
    snprintf(g_list_dir, sizeof g_list_dir, "%s", dir);
    // In "/mnt/net3/songs" the character at index 8 is '3', which gives source 3.
    const char source = strlen(dir) > 8 ? (char)(dir[8] - '0') : 0;
    if (usb_AddDel_flag == 1)
        BatchDeleteSong_Analysis(source);
    else
        BatchAddSong_Analysis(source);
    return true;
}

// The flag is set first because the title, the hint and the list file names depend on it. The call
// blocks until the key loop has left.
void open_chooser(int flag) {
    usb_AddDel_flag = flag;
    g_current[0] = '\0';
    char top[] = "/mnt";
    USBSong_Get_DirList(top);
    USBSong_DirShow_Menu(0);
    USBSong_Key_response();
}
}  // namespace

// Points into the table, so the next listing overwrites the text; copy it to keep it.
const char* usb_chooser_dir(void) {
    return usb_dirlist_total_count > 0 ? USB_LIST_DIR[usb_dirlist_curIndex].file_path : "";
}

const char* usb_chooser_list_dir(void) { return g_list_dir[0] != '\0' ? g_list_dir : usb_chooser_dir(); }

// "/mnt" has 4 characters and takes the drive branch. When the directory can't be opened the table
// stays empty, which the drawing and key code accept.
void USBSong_Get_DirList(char* dir_path) {
    clear_table();
    DIR* dir = plat_opendir(dir_path);
    if (dir == nullptr) return;
    if (strlen(dir_path) < 5)
        list_drives();
    else
        list_sub_directories(dir_path, dir);
    plat_closedir(dir);
}

void USBSong_DirShow_Menu(int mode) {
    if (mode == 0) {
        setup_panel();
        MTBox(80, 415, 640, 463, SETUP_BLUE);
        setup_title(Add_Del_SongMenu[usb_AddDel_flag == 1 ? 3 : 1]);
        const bool english = g_SetupData.Language == '2';
        const char* hint = usb_AddDel_flag == 1 ? (english ? "[Start]Delete Song" : "[开始]删除歌曲")
                                                : (english ? "[Start]Add Song" : "[开始]添加歌曲");
        batch_text(192, 420, SETUP_YELLOW, SETUP_BLACK, hint, false);
    } else {
        // The list area shows only the panel under its entries.
        TV_FillSurface(LIST_X, LIST_Y, LIST_W, LIST_H, SETUP_PANEL);
    }
    draw_entries();
}

void USBSong_Key_response(void) {
    for (;;) {
        const uint8_t key = batch_poll_key();
        if (key == 0) {
            // Gives up the processor between polls instead of spinning while no key is waiting.
            BKNI_Sleep(1);
            continue;
        }
        if (key == BATCH_KEY_ENTER && usb_dirlist_total_count > 0) {
            // Copied out first: the listing clears the table, and a path still pointing into it
            // would become empty.
            snprintf(g_current, sizeof g_current, "%s", USB_LIST_DIR[usb_dirlist_curIndex].file_path);
            USBSong_Get_DirList(g_current);
            USBSong_DirShow_Menu(0);
        } else if (key == 68 || key == 29 || key == 23 || key == 20) {
            move_cursor(key);
        } else if (key == BATCH_KEY_BACK) {
            if (!go_up()) break;
        } else if (key == BATCH_KEY_START) {
            // False means no list was found and the notice was shown; the loop then goes on with
            // the same list.
            if (start_batch()) break;
        }
    }
    leave();
}

void Proc_USBAddSong(void) { open_chooser(0); }

void Proc_USBDelSong(void) { open_chooser(1); }
