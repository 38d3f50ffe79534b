// The USB pages' timed disk and directory tests, the play-list selection of the media pages,
// the hand-over of a directory to the TV USB media mode's file list, and the main page's watch
// that opens the browser when a USB disk appears.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/time.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "gl/render_requests.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/usb/usb_file_list.h"
#include "library/usb/vga_usb.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_pointer.h"

// Guarded by g_usb_play_mutex while a media page is current (the next-song thread selects).
int vga_usb_play_mode;
bool vga_usb_play_init_flag;
bool vga_usb_title_flag;
int vga_usb_play_kind;
std::mutex g_usb_play_mutex;

namespace {
unsigned g_disk_test_ms;   // last disk test
unsigned g_dir_test_ms;    // last directory test
bool g_watch_primed;       // the main page's watch has its first state
bool g_watch_had_disk;

// Seconds x 1000 + milliseconds of the time of day, 32-bit as the tests compare it.
unsigned now_ms() {
    struct timeval tv;
    plat_gettimeofday(&tv);
    return (unsigned)tv.tv_sec * 1000u + (unsigned)(tv.tv_usec / 1000);
}

// The list index at play position p.
int seq_at(int p) {
    const int i = usb_data->seq[p];
    return i >= 0 && i < usb_data->total ? i : p;
}

bool wanted(int p, int kind) { return usb_data->list[seq_at(p)].flag == kind; }

// The first position from..to-1 (forward) holding kind, or -1.
int forward(int from, int to, int kind) {
    for (int p = from < 0 ? 0 : from; p < to; p++)
        if (wanted(p, kind)) return p;
    return -1;
}
int backward(int from, int to, int kind) {
    for (int p = from; p >= to && p >= 0; p--)
        if (wanted(p, kind)) return p;
    return -1;
}

// Appends "%s/%s" of the directory and entry e; paths that do not fit an entry are left out.
void add_file(const char* dir, int e) {
    if (g_USB_file_count >= USB_FILE_ROWS) return;
    char* slot = g_USB_file_list[g_USB_file_count];
    const int n = snprintf(slot, sizeof g_USB_file_list[0], "%s/%s", dir, usb_data->list[e].path);
    if (n < 0 || n >= (int)sizeof g_USB_file_list[0]) {
        DPRINTF(2, "path too long for the file list: %s/%s", dir, usb_data->list[e].path);
        memset(slot, 0, sizeof g_USB_file_list[0]);
        return;
    }
    g_USB_file_count++;
}

// The entries of kind from current to the end, then those before it; 0 when there is no listing.
int fill_file_list(int current, int kind, bool only_current) {
    g_USB_file_count = 0;
    file_index = 0;
    memset(g_USB_file_list, 0, sizeof g_USB_file_list);
    if (usb_data == nullptr) return 0;
    char dir[USB_DIR_PATH_BYTES];
    if (!vga_usb_dir_path(usb_data, dir, sizeof dir)) return 0;
    const int total = usb_data->total;
    if (current < 0 || current >= total) current = 0;
    if (only_current) {
        if (total > 0 && usb_data->list[current].flag == kind) add_file(dir, current);
        return g_USB_file_count;
    }
    for (int e = current; e < total; e++)
        if (usb_data->list[e].flag == kind) add_file(dir, e);
    for (int e = 0; e < current; e++)
        if (usb_data->list[e].flag == kind) add_file(dir, e);
    return g_USB_file_count;
}

bool watch_may_act() {
    return VEXO_CUR_INIT_PROC == vga_3th_init_main && g_SetupFlag == 0 && vga_setup_flag == 0 && g_USB_Mode == 0 &&
           g_DVD_Mode != 1 && copy_disc_flag == 0 && usb_copy_flag == 0;
}
}  // namespace

int vga_usb_local_dir_detect(void) {
    const unsigned now = now_ms();
    if (now - g_disk_test_ms <= 1000) return 0;
    g_disk_test_ms = now;
    Get_MountCount(0);
    const int drives = g_MountCount;
    if (drives < 2) return -1;
    for (int n = 2; n <= drives; n++) {
        if (!usb_dir_is_song_drive(n)) return 1;
        DPRINTF(3, "search /mnt/net%d maybe is HDD", n);
    }
    return -1;
}

bool vga_usb_time_fun(void) {
    const unsigned now = now_ms();
    if (now - g_dir_test_ms <= 2000) return true;
    g_dir_test_ms = now;
    STU_USB_DATA* d = usb_data;
    if (d == nullptr) return false;
    if (d->level < 2) return usb_dir_search_local_file(d);
    if (d->level == 2 && d->total == 0) return usb_dir_disk_exist(d);
    char path[USB_DIR_PATH_BYTES];
    if (!vga_usb_dir_path(d, path, sizeof path)) return false;
    if (d->total > 0) {
        const size_t used = strlen(path);
        if (snprintf(path + used, sizeof path - used, "/%s", d->list[0].path) >= (int)(sizeof path - used))
            return false;
    }
    struct stat st;
    return plat_stat(path, &st) == 0;
}

void vga_usb_video_time_fun(void) {
    if (usb_data == nullptr || stu_vga_usb == nullptr) return;
    const unsigned now = now_ms();
    if (now - g_dir_test_ms <= 2000) return;
    const bool disk_list = usb_data->level < 2;
    const bool had = usb_data->total > 0;
    const bool ok = vga_usb_time_fun();
    if (disk_list && (ok || had)) vga_usb_list_show(0);
    if (!ok && !disk_list) {
        usb_data->level = 1;
        vga_usb_io(0, 0);
        DPRINTF(3, "usb_data->total = %d", usb_data->total);
        vga_usb_list_show(0);
    }
}

void vga_usb_data_free(void) {
    UsbPlayLock lock(g_usb_play_mutex);
    free(usb_data);
    usb_data = nullptr;
}

int vga_usb_video_play_get(char* file_path) {
    UsbPlayLock lock(g_usb_play_mutex);
    const int kind = vga_usb_play_kind;
    if ((kind != USB_DIR_TYPE_VIDEO && kind != USB_DIR_TYPE_AUDIO) || usb_data == nullptr) return 0;
    const int total = usb_data->total;
    int cur = usb_data->current;
    if (cur > total) cur = total;
    if (cur < 0) cur = 0;
    int found = -1;
    if (usb_data->playmode == USB_DIR_PLAYMODE_ONE) {
        found = forward(cur, total, kind);
        if (found < 0) found = forward(0, cur, kind);
    } else {
        if (vga_usb_play_mode == 0) {
            if (vga_usb_play_init_flag)
                vga_usb_play_init_flag = false;
            else
                vga_usb_play_mode = 2;
        }
        if (vga_usb_play_mode == 1) {
            found = backward(cur - 1, 0, kind);
            if (found < 0) found = backward(total - 1, cur + 1, kind);
        } else {
            found = forward(vga_usb_play_mode == 2 ? cur + 1 : cur, total, kind);
            if (found < 0) found = forward(0, cur, kind);
        }
    }
    if (found >= 0) cur = found;
    usb_data->current = cur;
    vga_usb_play_mode = 0;
    char dir[USB_DIR_PATH_BYTES];
    vga_usb_dir_path(usb_data, dir, sizeof dir);
    const char* name = cur < total ? usb_data->list[seq_at(cur)].path : "";
    if (snprintf(file_path, USB_DIR_PATH_BYTES, "%s/%s", dir, name) >= USB_DIR_PATH_BYTES)
        DPRINTF(2, "path cut at %d bytes: %s/%s", USB_DIR_PATH_BYTES - 1, dir, name);
    vga_usb_title_flag = true;
    return 1;
}

void vga_usb_video_play(int current) {
    if (usb_data == nullptr || stu_vga_usb == nullptr) return;
    const int mode = stu_vga_usb->setting.playmode;
    const int count = fill_file_list(current, USB_DIR_TYPE_VIDEO, mode == USB_DIR_PLAYMODE_ONE);
    if (mode == USB_DIR_PLAYMODE_RAMDOM && count > 1) {
        char tmp[sizeof g_USB_file_list[0]];
        for (int p = 0; p < count; p++) {
            const int q = rand() % count;
            if (p == q || (current > 0 && (p == 0 || q == 0))) continue;
            memcpy(tmp, g_USB_file_list[p], sizeof tmp);
            memcpy(g_USB_file_list[p], g_USB_file_list[q], sizeof tmp);
            memcpy(g_USB_file_list[q], tmp, sizeof tmp);
        }
    }
    if (count == 0) return;
    SendIR(25);
    const uint64_t start = plat_clock_ms();
    while (g_SongTotalSec == 0) {
        if (plat_clock_ms() - start >= USB_PLAY_WAIT_MS) {
            DPRINTF(1, "the player gave no total time within %u ms", USB_PLAY_WAIT_MS);
            return;
        }
        if (!vexo_sleep_unless_shutdown(10)) return;
    }
}

void vga_usb_show_pic(int current) { fill_file_list(current, USB_DIR_TYPE_PIC, false); }

bool vga_is_usb_playing(void) {
    return VEXO_CUR_INIT_PROC == vga_usb_video_init || VEXO_CUR_INIT_PROC == vga_usb_audio_init ||
           VEXO_CUR_INIT_PROC == vga_usb_pic_init;
}

void vga_usb_main_watch_reset(void) { g_watch_primed = false; }

void vga_usb_disk_tests_reset(void) { g_disk_test_ms = g_dir_test_ms = 0; }

void vga_usb_main_watch(void) {
    if (!watch_may_act()) {
        g_watch_primed = false;
        return;
    }
    const int test = vga_usb_local_dir_detect();
    if (test == 0) return;
    const bool disk = test == 1;
    const bool opens = g_watch_primed && disk && !g_watch_had_disk;
    g_watch_primed = true;
    g_watch_had_disk = disk;
    if (!opens) return;
    // The browser lies over the carousel: it stops turning as for any page the main page opens.
    // It is no list page: in the song list's mode a carousel frame still in the renderer would
    // end as a song page turn and draw the song list's page bar over the browser.
    vga_3th_main_leave_carousel((char)255);
    vga_usb_init(0);
    if (VEXO_CUR_INIT_PROC != vga_usb_init) Change_Render_Mode(10);  // it could not open: turning again
}
