// The disc playback mode's entry and exit: reading the disc, the start position, handing the
// disc to the player, and on leaving the fade-out, the drive stop and the return to the ordered
// songs. Also the drive spin-up that resumes a paused disc.
#include "library/disc/disc_mode.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_navigation.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "platform/display/nexus_display.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "playback/keys/player_keys.h"
#include "playback/next_song.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
constexpr uint32_t RED = 0xFFFF0000, OPAQUE_BLACK = 0xFF000000;
constexpr unsigned char KEY_PAUSE = 89, KEY_LEAVE = 127, KEY_EJECT = 88;
constexpr unsigned char KEY_EJECT_BUTTON = 210, KEY_DISC_END = 215;

// Raw reads of the playing disc that failed in a row, and whether the mode's end was logged for
// them: player thread only (the feeders and the leave).
int g_read_failures;
bool g_read_end_logged;

// A centred banner over a saved copy of its area (the reading and leaving messages).
struct Banner {
    int x, y, w, h;
};

Banner show_banner(const char* text) {
    const int len = text != nullptr ? (int)strlen(text) : 0;
    if (len == 0) return {0, 0, 0, 0};  // no text table yet: nothing to show
    const Banner b{310 - 12 * len, 215, 36 * len - 180, 50};
    TV_save_OSD(b.x, b.y, b.w, b.h);
    MTBox(b.x, 215, 130 + 24 * len, 265, RED);
    show_str48((uint16_t)(330 - 12 * len), 215, DISC_WHITE, DISC_EDGE, text);
    disc_mirror_tv();
    return b;
}

void remove_banner(const Banner& b) {
    if (b.w <= 0) return;
    TV_restore_OSD(b.x, b.y, b.w, b.h);
    disc_mirror_tv();
}

// The TV video window over the whole display, when the TV format setting asks for it.
void tv_window_whole_display(void) {
    if (g_basic_setting.TV_format_bak > 3) tv_window_full();
}

// Start position of a VCD or audio CD: track 0 on the raw reader.
void start_on_track(void) {
    if (DiscDevice == -1) {
        DiscDevice = plat_open(cdrom_device_path, O_RDONLY | O_NONBLOCK);
        if (DiscDevice == -1) DPRINTF(1, "open %s fail !!", cdrom_device_path);
    }
    dvd_refresh_cell_state();
}

// Start position of a DVD: cell 0, its VOB named for the player, which opens it and seeks to
// cdrom_song_start_addr when the item starts; subtitles from the start.
void start_on_cell(void) {
    dvd_position_cell(0);
    if (vob_no >= 0 && vob_no < vob_num)
        snprintf(g_play_path, sizeof g_play_path, "%s/%s/%s", CDROM_MOUNT_POINT, "video_ts", strvob[vob_no].fname);
    dvd_subtitle_ring_reset();
    pack_parser_reset = 1;
    subtitle_no = 0;
    subtitle_count = 0;
    Get_SPUInfo();
    dvd_refresh_cell_state();
}

// Ends the entry's hold on an item that was running: the player asks for the next item as
// usual once it ends (or at once, when it ended during the hold).
void end_entry_hold(void) {
    char held = 4;
    g_song_play_status.compare_exchange_strong(held, 0);
}

// Public play takes over again as the disc is left, unless a guest ordered a song while the disc
// played: that song is next, and plays as the guest's order.
void restart_public_play(void) {
    if (Multi_PublicPlayFlag == 1 && OrderSongCount == 0) F9_Flag = 1;
    if (tmp_Multi_PublicPlayFlag == Multi_PublicPlayFlag) return;
    if (tmp_Multi_PublicPlayFlag == 0 && Multi_PublicPlayFlag == 1) {
        PublicPlay_Order = public_play_start();
        printf("exit setup and get PublicPlay_Order = %d \n", (int)PublicPlay_Order);
    }
    first_play = 0;
}
}  // namespace

int DVD_Mode_Entry(void) {
    cdrom_tray_open = 0;
    const int status = GetCdromDevice_Status();
    if (status == -1) return 0;
    if (status == 1) {
        cdrom_no_disc_notice();
        disc_mirror_tv();
        BKNI_Sleep(1000);
        return 0;
    }
    // Nothing is handed over until the disc is: an item handed over while the disc is read
    // would start after g_DVD_Mode is set and be built as a disc item. A running item plays on.
    const bool held_running = handover_hold_next_item();
    // The item that ran when the hold began: the entry's keys are for it alone (0 once it ended).
    const uint32_t held_item = held_running ? player_running_item() : 0;
    const Banner reading = show_banner(Add_Song[1]);
    if (!plat_exists(CDROM_MOUNT_POINT)) plat_mkdir(CDROM_MOUNT_POINT, 0777);
    record_disc_first_mode = 0;
    const int rt = MTReadCDROM_DIR();
    remove_banner(reading);
    if (rt < 0) {
        MTBox(152, 174, 508, 264, RED);
        if (held_running) end_entry_hold();
        return rt;
    }
    g_Preview_Flag = 1;
    tv_window_whole_display();
    g_DVD_Trick_Mode = 0;
    g_DVD_Show_Time = 0;
    g_DVD_TotalSec = 0;
    g_DVD_cur_cell = 0;
    g_DVD_cur_Timebase = 0;
    g_DVD_RepeatMode = 0;
    // A song that ended while the disc was read has nothing left to pause: the disc's first
    // item must not take a pause meant for it.
    if (!g_paused_flag && held_item != 0) SendIR_For(KEY_PAUSE, held_item);
    if (CD_Flag == 1)
        start_on_track();
    else
        start_on_cell();
    // Keys typed while the disc was read (the disc key pressed again) are dropped before the
    // disc plays; a key typed once it plays is the mode's, also while the entry ends.
    for (int i = 0; i < 3; i++) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        vexo_uart_drop_keys();
    }
    g_DVD_Mode = 1;
    // The item that ran when the hold began ends with the leave key; one that ended meanwhile
    // left the player waiting for the hold to end, and it then asks for the next item itself.
    if (held_running) {
        end_entry_hold();
        SendIR_For(KEY_LEAVE, held_item);
    } else if (char held = 4; g_song_play_status.compare_exchange_strong(held, 1)) {
        next_song_wake();
    } else {
        SendIR(KEY_LEAVE);
    }
    BKNI_Sleep(500);
    TV_FillSurface(0, 0, 720, 480, 0);
    g_DVD_cur_cell = 0;
    g_DVD_prev_sec = 0;
    DPRINTF(1, "disc mode on: CD_Flag = %d, chapters = %d", CD_Flag, (int)disc_chapter_count());
    return 1;
}

bool disc_resume(void) {
    const int fd = plat_open(cdrom_device_path, O_RDONLY | O_NONBLOCK);
    if (fd == -1) {
        DPRINTF(1, "open %s fail !!", cdrom_device_path);
        return false;
    }
    if (plat_ioctl(fd, CDROMSTART, 0) != 0) {
        DPRINTF(1, "ioctl error !!");
        close(fd);
        return false;
    }
    close(fd);
    BKNI_Sleep(2);
    Player_Start();
    BKNI_Sleep(2);
    if (MuteFlag)
        MTShow_Mute();
    else
        MTBox(100, 250, 244, 298, 0);
    return true;
}

void disc_end_trick(void) {
    if (g_DVD_Trick_Mode == 0) return;
    g_DVD_Trick_Mode = 0;
    if (MuteFlag)
        MTShow_Mute();
    else
        MTBox(100, 250, 244, 298, 0);
}

void disc_mode_read_ok(void) {
    g_read_failures = 0;
    g_read_end_logged = false;
}

void disc_mode_read_failed(bool retry) {
    const int status = cdrom_disc_status(cdrom_device_path);
    const bool gone = cdrom_status_gone(status);
    if (!gone && retry && ++g_read_failures < DISC_READ_TRIES) {
        BKNI_Sleep(DISC_READ_RETRY_MS);
        return;
    }
    if (!g_read_end_logged) {
        if (gone)
            DPRINTF(1, "the disc is gone from the drive (status %d): the disc mode ends", status);
        else
            DPRINTF(1, "the disc can't be read (%d tries): the disc mode ends", retry ? DISC_READ_TRIES : 1);
        g_read_end_logged = true;
    }
    // A guest's key waiting in the slot goes first; the next failed read posts the end again.
    uint8_t none = 0;
    if (!g_ir_key_received.compare_exchange_strong(none, KEY_DISC_END)) BKNI_Sleep(DISC_READ_RETRY_MS);
}

void disc_mode_leave(unsigned char key) {
    disc_mode_read_ok();  // the next disc counts its own failures
    Player_Pause();
    // Only the front panel fades: g_BBEVolume stays for the next item's fade-in.
    if (g_BBEVolume != 0) disc_fade(g_BBEVolume, 0);
    TV_FillSurface(0, 0, 720, 480, OPAQUE_BLACK);
    tv_window_whole_display();
    TV_FillSurface(0, 0, 720, 480, OPAQUE_BLACK);
    const Banner loading = show_banner(LoadAllSingerMsg[0]);
    CDROM_Stop();
    BKNI_Sleep(1000);
    sync();
    g_ir_key_received = key == KEY_EJECT || key == KEY_EJECT_BUTTON ? KEY_EJECT : KEY_LEAVE;
    input_time = 0;
    remove_banner(loading);
    copy_disc_flag = 0;
    record_disc_first_mode = 0;
    g_Preview_Flag = 0;
    g_DVD_Mode = 0;
    restart_public_play();
    UpdateNextSongContent();
    Start_Marquee();
}
