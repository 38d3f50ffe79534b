// The USB recording source: the wizard's entry for a USB disk, the scan of drives and
// directories into USB_LIST, its pages and the preview of the entry under the cursor.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/record/batch_tv_page.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "library/record/record_wizard.h"
#include "library/record_page.h"
#include "library/tv_window.h"
#include "library/usb/usb_chooser.h"
#include "platform/display/nexus_display.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
char pre_path[256];
// Number of pages of the whole list, set after the scan of the drives and shown behind the slash
// in the page heading.
int preview_tpage;

namespace {
// Compared with the file system type statfs reports; a match turns on the conversion of names from
// UTF-8 to GBK.
constexpr long FUSE_MAGIC = 0x65735546;
// A name of up to 16 bytes is shown whole; a longer one keeps about 14 and is filled up with dots
// to 16.
constexpr size_t SHOWN_MAX = 16, SHOWN_CUT = 14;
constexpr int ROWS = 6;
// The review page's list region, kept in the page save buffer.
constexpr short LIST_X = 60, LIST_Y = 81, LIST_W = 315, LIST_H = 300;

// found is the text looked for in a file name, suffix the spelling stored in the list entry, so
// ".ts" and ".TS" both give "TS".
struct MediaEntry {
    const char* found;
    const char* suffix;
};
// Searched in this order in the name as read; the first found decides.
constexpr MediaEntry MEDIA[] = {
    {".mpg", "mpg"}, {".MPG", "mpg"}, {".vob", "vob"}, {".VOB", "vob"},   {".dat", "dat"},   {".DAT", "dat"},
    {".avi", "avi"}, {".AVI", "avi"}, {".wmv", "wmv"}, {".WMV", "wmv"},   {".mp4", "mp4"},   {".MP4", "mp4"},
    {".TS", "TS"},   {".ts", "TS"},   {".M2TS", "M2TS"}, {".m2ts", "M2TS"}, {".MKV", "MKV"}, {".mkv", "MKV"},
    {".TP", "TP"},   {".tp", "TP"},   {"mp3", "mp3"},  {"wav", "wav"},     {"wma", "wma"},   {"avc", "avc"},
};

bool is_dir(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Checked before a row is taken, because the count is also the index of the next free row.
bool list_full(void) { return usb_list_total_count >= USB_LIST_ROWS; }

void list_drives(void) {
    // The flag belongs to the drive entered last, so it is cleared when the choice of drives is
    // built again.
    add_song_usb_ntfs_flag = 0;
    for (int n = 2; n <= g_MountCount && !list_full(); n++) {
        // The drive that receives the recordings is not offered as their source.
        if (n == now_get_up_hdd_no) {
            DPRINTF(1, "search /mnt/net%d will be written file", n);
            continue;
        }
        if (usb_song_drive(n)) {
            DPRINTF(1, "search /mnt/net%d maybe is HDD", n);
            continue;
        }
        // Rows are numbered by the list and not by the drive, so skipped drives leave no gap: if
        // drive 3 is skipped, drives 2 and 4 are shown as disks 1 and 2.
        USB_SONG_LIST& e = USB_LIST[usb_list_total_count];
        // The operator looks for a USB disk: named so, counted from 1.
        snprintf(e.file_name, sizeof e.file_name, UsbDiskName[0], usb_list_total_count + 1);
        snprintf(e.file_path, sizeof e.file_path, "/mnt/net%d", n);
        e.dir_flag = 1;
        printf("filename:%s ", e.file_name);
        printf("file_path:%s \n", e.file_path);
        usb_list_total_count++;
    }
}

// The name as shown: GBK on a FUSE drive, cut at its first '.' for files, shortened.
void shown_name(const char* name, bool file, char (&out)[18]) {
    static char converted[ZAV_CONVERT_BUFFER];
    const char* from = name;
    if (add_song_usb_ntfs_flag == 1) {
        zav_utf8_to_gbk(name, converted);
        from = converted;
    }
    char text[256];
    const size_t n = strnlen(from, sizeof text - 1);
    memcpy(text, from, n);
    text[n] = '\0';
    if (file) {
        // The first dot ends the shown name, so "a.b.mpg" shows as "a". The second byte of a GBK
        // character is never a '.', so no character is split here.
        char* dot = strchr(text, '.');
        if (dot != nullptr) *dot = '\0';
    }
    usb_shown_cut(text, out);
}

void add_entry(const char* dir_path, const char* name) {
    USB_SONG_LIST& e = USB_LIST[usb_list_total_count];
    // The path is built aside, so an entry that is too long or of no known kind returns before the
    // row or the count is touched.
    char path[sizeof e.file_path];
    const int n = snprintf(path, sizeof path, "%s/%s", dir_path, name);
    // snprintf returns the length it wanted to write; a value that reaches the buffer size means
    // the path was cut.
    if (n < 0 || (size_t)n >= sizeof path) {
        DPRINTF(2, "%s/%s: path too long, not listed", dir_path, name);
        return;
    }
    if (is_dir(path)) {
        memset(&e, 0, sizeof e);
        shown_name(name, false, e.file_name);
        e.dir_flag = 1;
    } else {
        const char* suffix = usb_media_suffix(name);
        if (suffix == nullptr) return;
        memset(&e, 0, sizeof e);
        shown_name(name, true, e.file_name);
        snprintf(e.suffix, sizeof e.suffix, "%s", suffix);
        struct stat st;
        // The size goes to the same index as the entry, so whatever reorders USB_LIST must reorder
        // cdfsize too.
        if (plat_stat(path, &st) == 0) cdfsize[usb_list_total_count] = (long long)st.st_size;
    }
    memcpy(e.file_path, path, (size_t)n + 1);
    usb_list_total_count++;
}

// Directories to the front in their order, their sizes moved with them.
void directories_first(void) {
    // j is the next place at the front. Files may change their order: file A, file B, directory C
    // becomes C, B, A.
    int j = 0;
    for (int i = 0; i < usb_list_total_count; i++) {
        if (USB_LIST[i].dir_flag == 0) continue;
        if (i != j) {
            std::swap(USB_LIST[i], USB_LIST[j]);
            std::swap(cdfsize[i], cdfsize[j]);
        }
        j++;
    }
}

// Every failed exit of start_recording after the flag is set goes through here, so that
// usb_copy_flag does not stay on without a recording.
void back_to_page(void) {
    usb_copy_flag = 0;
    Show_AddDelSong_Menu();
}

// The notice is published and then held by the sleep, because the caller draws the menu over it
// right afterwards.
void red_notice(int x1, int y1, int x2, int y2, int tx, int ty, const char* text) {
    MTBox(x1, y1, x2, y2, SETUP_RED);
    batch_text(tx, ty, SETUP_WHITE, SETUP_BLACK, text, false);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
}

// Measures the target: "/mnt/net1", or a drive the target search finds. False after the notice.
bool measure_target(void) {
    struct statfs st;
    if (plat_statfs("/mnt/net1", &st) == 0) {
        // The product is taken in 64 bits and shifted down to megabytes: 1000000 free blocks of
        // 4096 bytes give 3906.
        copy_disc_now_hd_size = (int)(((unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize) >> 20);
        DPRINTF(1, "path = %s, copy_disc_now_hd_size = %d", "/mnt/net1", copy_disc_now_hd_size);
        MTBox(170, 206, 462, 256, SETUP_PANEL);
        return true;
    }
    // Cleared before the search, so that the test below sees this search's result and not an
    // earlier one.
    now_up_hd_size = 0;
    now_copy_to_up_hdd = 0;
    MTGet_More_Space_Left_HDD();
    if (now_up_hd_size < 1) {
        red_notice(170, 246, 462, 296, 180, 256, Add_Song[10]);
        return false;
    }
    now_copy_to_up_hdd = 1;
    copy_disc_now_hd_size = now_up_hd_size;
    DPRINTF(1, "now_up_hd_size = %d", now_up_hd_size);
    return true;
}

// A new recording: checks, target space and the scan of the drives. False when it ended.
bool start_recording(void) {
    CD_Flag = 0;
    now_get_up_hdd_no = 1;
    usb_copy_flag = 1;
    pre_path[0] = '\0';
    // The count is refreshed before it is tested; fewer than two drives means none besides drive
    // 1, which is never listed as a source.
    Get_MountCount(0);
    if (g_MountCount < 2) {
        Show_NoUSB_Msg();
        back_to_page();
        return false;
    }
    MTBox(80, 75, 640, 415, SETUP_PANEL);
    if (!measure_target()) {
        back_to_page();
        return false;
    }
    MTBox(190, 190, 520, 240, SETUP_PANEL);
    batch_text(200, 200, SETUP_WHITE, SETUP_BLACK, Add_Song[74], false);
    Shwo_TVContentOnHDSurface();
    DPRINTF(1, "g_MountCount = %d, now_get_up_hdd_no = %d", (int)g_MountCount, now_get_up_hdd_no);
    // The scan appends at the current count, so the count and the old rows are cleared before it.
    usb_list_total_count = 0;
    memset(USB_LIST, 0, sizeof USB_LIST);
    // The four characters of "/mnt" are what makes MTUSB_Get_List list the drives and not the
    // contents of a directory.
    char top[] = "/mnt";
    MTUSB_Get_List(0, top);
    DPRINTF(1, "usb_list_total_count = %d", usb_list_total_count);
    if (usb_list_total_count == 0) {
        red_notice(152, 240, 498, 275, 181, 243, Add_Song[75]);
        back_to_page();
        return false;
    }
    // Rounded up to whole pages: 6 entries give (6 + 5) / 6 = 1 page, 7 give 2.
    preview_tpage = (usb_list_total_count + ROWS - 1) / ROWS;
    if (preview_tpage < 1) preview_tpage = 1;
    copy_icount = usb_list_total_count - 1;
    return true;
}

// A video window placed at (x, y) of the 720x480 OSD, scaled to the display, size as given.
void place_window(NEXUS_VideoWindowHandle window, NEXUS_DisplayHandle display, int x, int y, int w, int h, int z,
                  bool scale) {
    // A null display stands for "do not scale", so display is not used when scale is false.
    place_video_window(window, scale ? display : nullptr, x, y, w, h, z, false);
}
}  // namespace

// Both the song list and the song directory must be there; a stick with just one of them is still
// offered as a source.
bool usb_song_drive(int n) {
    char list[48], tree[32];
    snprintf(list, sizeof list, "/mnt/net%d/vod_tolm/song_vexo.txt", n);
    snprintf(tree, sizeof tree, "/mnt/net%d/song", n);
    return plat_exists(list) && is_dir(tree);
}

// The text may stand anywhere in the name and the table's order decides, not the position:
// "clip.avi.mpg" gives "mpg". Case counts, so ".Mpg" is not found. The result points into the
// table and needs no freeing.
const char* usb_media_suffix(const char* name) {
    for (const MediaEntry& m : MEDIA)
        if (strstr(name, m.found) != nullptr) return m.suffix;
    return nullptr;
}

// Joins base and the suffix in small letters: "M2TS" ends as ".m2ts". On false the path did not
// fit and out must not be used.
bool usb_record_path(const char* base, const char* suffix, char* out, size_t out_size) {
    char lower[sizeof USB_SONG_LIST::suffix];
    size_t k = 0;
    for (; k + 1 < sizeof lower && suffix[k] != '\0'; k++)
        lower[k] = (char)(suffix[k] >= 'A' && suffix[k] <= 'Z' ? suffix[k] - 'A' + 'a' : suffix[k]);
    lower[k] = '\0';
    const int n = snprintf(out, out_size, "%s.%s", base, lower);
    return n > 0 && (size_t)n < out_size;
}

// Cuts without splitting a double-byte character; out needs at least 17 bytes. Twenty ASCII
// letters leave 14 and two dots. If a double-byte character starts at byte 13, 15 bytes are kept
// and one dot follows.
void usb_shown_cut(const char* name, char* out) {
    const size_t n = strlen(name);
    if (n <= SHOWN_MAX) {
        memcpy(out, name, n + 1);
        return;
    }
    size_t i = 0;
    while (i < SHOWN_CUT) i += (unsigned char)name[i] >= 0x80 ? 2 : 1;
    memcpy(out, name, i);
    for (size_t k = i; k < SHOWN_MAX; k++) out[k] = '.';
    out[i > SHOWN_MAX ? i : SHOWN_MAX] = '\0';
}

// Appends to USB_LIST and does not clear it; that is left to the caller. A path of up to four
// characters lists the drives, a longer one the entries of that directory.
void MTUSB_Get_List(int, char* dir_path) {
    if (usb_list_total_count > USB_LIST_ROWS - 1) return;
    DIR* dir = plat_opendir(dir_path);
    if (dir == nullptr) return;
    if (strlen(dir_path) <= 4) {
        list_drives();
        plat_closedir(dir);
        return;
    }
    struct statfs fs;
    // Fewer than ten characters fits a drive's own directory such as "/mnt/net2". The flag then
    // stays set for the directories below it, which are not tested again.
    if (strlen(dir_path) < 10 && plat_statfs(dir_path, &fs) == 0 && (long)fs.f_type == FUSE_MAGIC)
        add_song_usb_ntfs_flag = 1;
    struct dirent* d;
    // The full test stands first, so no entry is read that could not be stored.
    while (!list_full() && (d = plat_readdir(dir)) != nullptr) {
        if (strcmp(d->d_name, ".") == 0 || strcmp(d->d_name, "..") == 0) continue;
        add_entry(dir_path, d->d_name);
    }
    plat_closedir(dir);
    // Sorted after the scan, since a directory may be read after many files.
    directories_first();
}

void MTUSB_Show_List(int list_page) {
    // The saved background wipes the rows of the previous page. usb_copy_flag must be set by now,
    // as it selects the row layout the buffer is read with.
    Record_Review_Org_Restore_OSD(LIST_X, LIST_Y, LIST_W, LIST_H);
    tv_menu_literal(188, 55, SETUP_WHITE, SETUP_BLACK, "USB");
    char text[32];
    snprintf(text, sizeof text, "%.2d/%.2d", preview_npage + 1, preview_tpage);
    tv_menu_literal(60, 83, SETUP_YELLOW, SETUP_BLACK, text);
    // A last page may be short: with 8 entries, page 1 draws entries 6 and 7 and stops.
    for (int i = 0; i < ROWS && list_page * ROWS + i < usb_list_total_count; i++)
        usb_list_row(list_page * ROWS + i, i, i == OSDSongCursorIndex);
    Shwo_TVContentOnHDSurface();
}

// Draws one row without publishing it, so the caller has to publish. Row 2 lies at y = 118 + 90 =
// 208.
void usb_list_row(int index, int row, bool cursor) {
    if (index < 0 || index >= USB_LIST_ROWS) return;
    const USB_SONG_LIST& e = USB_LIST[index];
    const char* mark = e.dir_flag != 0 ? "＋" : e.record_select != 0 ? "√" : "□";
    char text[32];
    snprintf(text, sizeof text, "%s%.*s", mark, (int)sizeof e.file_name, e.file_name);
    tv_menu_literal(60, 118 + 45 * row, cursor ? SETUP_BLUE : SETUP_WHITE, cursor ? SETUP_WHITE : SETUP_BLACK, text);
}

void MTUSB_Preview_Song(void) {
    // The cursor counts within the page: cursor 2 on page 1 is entry 8.
    const int index = OSDSongCursorIndex + preview_npage * ROWS;
    if (index >= 0 && index < USB_LIST_ROWS)
        DPRINTF(1, "USB_LIST[OSDSongCursorIndex+(preview_npage*6)].record_select = %d, file_path = %s",
                USB_LIST[index].record_select, USB_LIST[index].file_path);
    g_Preview_Flag = 1;
    // Chooses between two layouts: the large centred window with a message line, or the small
    // window beside the list.
    const bool help = SetupPageFlag == 2 && usb_copy_flag == 0 && copy_disc_flag == 0;
    DPRINTF(1, "SetupPageFlag = 0x%02x, usb_copy_flag = %d, copy_disc_flag = %d", SetupPageFlag, usb_copy_flag,
            copy_disc_flag);
    if (g_basic_setting.TV_format_bak > 3) {
        if (help)
            place_window(g_window_TV, g_display_TV, 180, 150, 360, 240, 3, true);
        else
            place_window(g_window_TV, g_display_TV, 435, 123, 216, 162, 0, true);
    }
    DPRINTF(1, "g_basic_setting.TV_format_bak = %d", g_basic_setting.TV_format_bak);
    if (help)
        place_window(g_window_VGA, nullptr, 320, 225, 640, 360, 3, false);
    else
        place_window(g_window_VGA, nullptr, 773, 184, 384, 243, -1, false);
    DPRINTF(1, "g_paused_flag = %d", (int)g_song_play_status.load());
    char held = 4;
    // A status of 4 becomes 1 in one atomic step, so a change by another thread cannot slip in
    // between. With another status nothing is stored and key 25 is sent. A failed exchange
    // overwrites held, so it cannot be a constant.
    if (!g_song_play_status.compare_exchange_strong(held, 1)) SendIR(25);
    if (help) {
        MTBox(80, 415, 640, 463, SETUP_BLUE);
        batch_text(80, 415, SETUP_YELLOW, SETUP_BLACK, Add_Song_Viedo_Message[1]);
    } else {
        // This is the rectangle given to the TV window above; the two have to be changed together.
        TV_FillSurface(435, 123, 216, 162, 0);
    }
    Shwo_TVContentOnHDSurface();
}

void MTUSB_Record_Main(int mode) {
    // The marks are cleared while the old count still holds, because start_recording resets it.
    for (int i = 0; i < usb_list_total_count && i < USB_LIST_ROWS; i++) {
        USB_LIST[i].record_select = 0;
        memset(COPYDATA[i].LF, 0, sizeof COPYDATA[i].LF);
    }
    // Mode 1 keeps the list as it stands and reopens it at the first page; other modes scan the
    // drives anew.
    if (mode != 1 && !start_recording()) return;
    preview_npage = 0;
    OSDSongCursorIndex = 0;
    COPY_DISC_STATUS = 5;
    MTShowPictureInTv("/mnt/net1/vod_tolm/record/review.pd");
    // The region is saved after the picture is drawn and before the first row, so that each
    // restore brings back an empty list area.
    Record_Review_Org_Save_OSD(LIST_X, LIST_Y, LIST_W, LIST_H);
    record_source_keys();
    MTUSB_Show_List(preview_npage);
    MTUSB_Preview_Song();
}
