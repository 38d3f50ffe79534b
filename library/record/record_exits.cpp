// The recording wizard's two exits and the search for a target drive with room.
#include <cstdio>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "platform/display/nexus_display.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_osd.h"
#include "library/record/batch_tv.h"

namespace {
constexpr int USB_OR_VCD_LEAST_MB = 200, DVD_LEAST_MB = 500;

// Free MiB of a drive, or -1 when it cannot be measured.
long long drive_free_mb(int n) {
    char path[24];
    snprintf(path, sizeof path, "/mnt/net%d", n);
    struct statfs st;
    if (plat_statfs(path, &st) != 0) return -1;
    return (long long)(((unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize) >> 20);
}

void touch_window_hidden(void) {
    if (g_window_VGA == nullptr) return;
    NEXUS_VideoWindowSettings touch;
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &touch);
    touch.visible = false;
    NEXUS_VideoWindow_SetSettings(g_window_VGA, &touch);
}

// Black OSD, the add and delete page, and the catalogue reloaded when the run added songs.
void back_to_page(void) {
    TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);
    Show_AddDelSong_Menu();
    if (songinfo_copysong > 0) {
        Show_SaveData_Msg();
        Show_AddDelSong_Menu();
        songinfo_copysong = 0;
    }
}

// Waits until the player runs an item (0) or is held (4); after the time limit it goes on as
// for a held player. The status seen.
int wait_player_settled(void) {
    const uint64_t until = plat_clock_ms() + EXIT_PLAYER_WAIT_MS;
    for (;;) {
        const int status = g_song_play_status.load();
        if (status == 0 || status == 4) return status;
        if (plat_clock_ms() >= until) {
            DPRINTF(1, "the player did not settle within %u ms (status %d)", EXIT_PLAYER_WAIT_MS, status);
            return 4;
        }
        if (!vexo_sleep_unless_shutdown(1)) return 4;
    }
}

// Holds the player; one that was running the preview is told to end it.
void hold_player(int status_seen) {
    g_song_play_status = 4;
    g_Preview_Flag = 0;
    DPRINTF(1, "g_song_play_status = %d", (int)g_song_play_status.load());
    if (status_seen == 0) SendIR(25);
}
}  // namespace

void MTGet_More_Space_Left_HDD(void) {
    for (int n = 2; n <= g_MountCount; n++) {
        now_up_hd_size = 0;
        const long long free_mb = drive_free_mb(n);
        if (free_mb < 0) continue;
        now_up_hd_size = (int)free_mb;
        bool room = true;
        if (usb_copy_flag != 0 || CD_Flag == 1)
            room = free_mb > USB_OR_VCD_LEAST_MB;
        else if (CD_Flag == 2)
            room = free_mb > DVD_LEAST_MB;
        if (room) {
            now_get_up_hdd_no = n;
            DPRINTF(1, "target /mnt/net%d, %d MB free", n, now_up_hd_size);
            return;
        }
    }
    now_up_hd_size = 0;
}

void MTCopy_Exit_Process(void) {
    TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);
    tv_window_full();
    touch_window_hidden();
    DPRINTF(1, " ====================================== ");
    back_to_page();

    const char* text = LoadAllSingerMsg[0] != nullptr ? LoadAllSingerMsg[0] : "";
    const int n = (int)strlen(text);
    const int save_x = 310 - 12 * n, save_w = 36 * n - 180;
    if (save_w > 0) TV_save_OSD(save_x, 215, save_w, 50);
    MTBox(g_SetupData.Language == '2' ? 320 - 12 * n : 310 - 12 * n, 215, 24 * n + 130, 265, SETUP_RED);
    show_str48((uint16_t)(330 - 12 * n), 215, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();

    hold_player(wait_player_settled());
    copy_disc_flag = 0;
    record_disc_first_mode = 0;

    CDROM_Stop();
    plat_umount2(CDROM_MOUNT_POINT, MNT_FORCE);
    sync();
    if (save_w > 0) TV_restore_OSD(save_x, 215, save_w, 50);
}

void MTUSB_Exit_Process(void) {
    TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);
    if (g_basic_setting.TV_format_bak > 3) tv_window_full();
    touch_window_hidden();
    DPRINTF(1, " ====================================== ");
    back_to_page();
    hold_player(wait_player_settled());
    usb_copy_flag = 0;
    COPY_DISC_STATUS = 0;
}
