// The TV USB media mode: its menu, the scan, automatic play of videos and music, the slide
// show, the directory list, and the way back to the song program. A modal loop on the main
// thread that reads the serial input itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "library/usb/tv_jpeg.h"
#include "library/usb/usb_file_list.h"
#include "library/usb/usb_mode.h"
#include "net/tablet/palm.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/drive_timer.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, YELLOW = 0xFFFFFF00, RED = 0xFFFF0000,
                   GREEN = 0xFF00FE00;
constexpr uint8_t KEY_NEXT = 25, KEY_REPLAY = 27, KEY_PAUSE = 89, KEY_MUTE = 98;
constexpr uint64_t SLIDE_MS = 5000;
constexpr size_t NOW_PLAYING_BYTES = 30;

// The state of one run of the mode (main thread).
struct UsbModeRun {
    const char* path;
    int viewing = 0;       // 0 nothing open; 1 a file found in modes 1-3 or a picture on show; 2 a picked media file
    bool playing = false;  // a USB file was handed to the player
    bool leave = false;
    uint8_t last_key = 0;
    uint32_t key_item = 0;   // the player's item when the key in hand was read (0 between items)
    uint64_t shown_ms = 0;   // when the picture on show appeared
    long long last_sec = -1;  // the play second last drawn
};

// Digits of the key box come as their own codes.
uint8_t translate(uint8_t code) {
    switch (code) {
    case 0x9D: return '0';
    case 0x90: return '1';
    case 0x93: return '2';
    case 0xD0: return '3';
    case 0xD1: return '4';
    case 0xC1: return '5';
    case 0xC2: return '6';
    case 0x83: return '7';
    case 0x81: return '8';
    case 0x89: return '9';
    default: return (uint8_t)vexo_change_to_pc(code);
    }
}

// True (logged) when the drive count has fallen below two: the stick has left.
bool stick_gone(void) {
    if (g_DVD_Mode == 1) return false;
    Get_MountCount(0);
    if (g_MountCount >= 2) return false;
    DPRINTF(1, "the USB disk is gone: the USB media mode ends");
    return true;
}

// The mode holds the main loop: a tablet's requests are answered from here meanwhile (an order
// waits for the mode's end).
void serve_tablets(void) { palm_serve(); }

// A pause of ms while tablets are answered.
void pause_serving(unsigned ms) {
    const uint64_t until = plat_clock_ms() + ms;
    for (uint64_t now = plat_clock_ms(); now < until; now = plat_clock_ms()) {
        serve_tablets();
        if (!vexo_sleep_unless_shutdown(until - now < 10 ? (unsigned)(until - now) : 10)) return;
    }
}

// One poll of the serial input: the key taken (0 none); gone is set when the stick has left.
uint8_t read_key(bool* gone) {
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
    if (Box_IR == 0) return 0;
    const uint8_t key = translate(Box_IR);
    Box_IR = 0;
    if (stick_gone()) *gone = true;
    return key;
}

int text_bytes(const char* text) { return text != nullptr ? (int)strlen(text) : 0; }

// Waits for the player to run what it was handed; false (logged) after USB_MODE_PLAYER_WAIT_MS.
// With gone given, the drives are checked meanwhile: a file handed over as the stick is pulled
// never starts, and the player asks for it again and again until the mode sees the stick gone
// (false, gone set).
bool wait_player_running(const char* what, bool* gone = nullptr) {
    const uint64_t until = plat_clock_ms() + USB_MODE_PLAYER_WAIT_MS;
    while (g_song_play_status != 0) {
        if (gone != nullptr && tv_drive_check() && stick_gone()) {
            *gone = true;
            return false;
        }
        if (plat_clock_ms() >= until) {
            DPRINTF(1, "the player did not run %s within %u ms", what, USB_MODE_PLAYER_WAIT_MS);
            return false;
        }
        serve_tablets();
        if (!vexo_sleep_unless_shutdown(1)) return false;
    }
    return true;
}

// The red box of the scan, with n the loading text's length.
void scan_box(void) {
    const int n = text_bytes(LoadAllSingerMsg[0]);
    MTBox(310 - 12 * n, 215, 24 * n + 130, 265, RED);
}

void show_no_file(void) {
    scan_box();
    const char* text = USBMODE_MSG[1];
    show_str48((uint16_t)((720 - 24 * text_bytes(text)) / 2), 216, YELLOW, BLACK, text);
    Shwo_TVContentOnHDSurface();
    pause_serving(1000);
}

// Text centred on the OSD over a box of its own (16 pixels a byte, 10 either side).
void centred_line(int y, uint32_t box, uint32_t colour, const char* text) {
    const int width = 16 * text_bytes(text) + 20;
    TV_FillSurface((720 - width) / 2, y - 5, width, 42, box);
    show_str32((uint16_t)((720 - 16 * text_bytes(text)) / 2), (uint16_t)y, colour, BLACK, text);
}

void draw_menu(void) {
    g_USB_Mode = 1;
    OsdDrawTurn turn(g_osd_draw_mutex);
    TV_FillSurface(0, 0, 720, 480, WHITE);
    for (int row = 2; row <= 5; row++) show_str48(220, (uint16_t)(80 * (row - 1)), YELLOW, BLACK, USBMODE_MSG[row]);
    show_str48(220, 400, YELLOW, BLACK, SMARTDELETESONG_MSG[17]);
    Shwo_TVContentOnHDSurface();
}

// The menu's choice: 1-4, 0 when the stick left; false when the guest went back.
bool choose_mode(void) {
    g_USB_Mode = 0;
    for (;;) {
        tv_drive_check();  // the main loop's timers wait for the mode: the count must follow a pull
        bool gone = false;
        const uint8_t key = read_key(&gone);
        if (key >= '1' && key <= '4') {
            g_USB_Mode = key - '0';
            return true;
        }
        if (key == 64 || key == 148 || vexo_shutdown_requested()) return false;
        if (gone) return true;
        serve_tablets();
        BKNI_Sleep(1);
    }
}

// Hands the list's file to the player through the next-song thread. A guest's key names the
// item it was meant for (ended): when that item ended by itself meanwhile, the list has moved on
// to this file already and nothing more is ended.
bool start_playback(UsbModeRun& run, uint32_t ended = 0) {
    g_song_play_status = 2;
    if (ended == 0) {
        SendIR(KEY_NEXT);
    } else if (!SendIR_For(KEY_NEXT, ended) && player_running_item() != 0) {
        g_song_play_status = 0;  // the next file runs already: its start was before the 2
    }
    // A handed-over file counts as playing even when the player is late: leaving must stop it.
    run.playing = true;
    bool gone = false;
    if (!wait_player_running("the USB file", &gone)) {
        run.leave = gone;
        return false;
    }
    pause_serving(500);
    clean_screen = 1;
    return true;
}

// Modes 1 and 3: the next playable file from file_index on, started; false when none plays.
// ended: the item a guest's key was meant to end (0: whatever runs). True, with run.leave set,
// when the stick left meanwhile: the mode ends for that reason, not for an empty list.
bool play_next_found(UsbModeRun& run, uint32_t ended = 0) {
    for (int tries = 0; tries < g_USB_file_count; tries++) {
        run.viewing = SearchAvailableFile();
        if (run.viewing == 0) return false;
        if (start_playback(run, ended) || run.leave) return true;
        ended = 0;  // that one never started: the next try ends whatever runs
        file_index = (file_index + 1) % g_USB_file_count;  // this one never started
    }
    return false;
}

// A next key read while the file it was meant for ended by itself (or between two files): the
// list has moved on to the next file already, and the key would skip that one too.
bool key_for_ended_file(const UsbModeRun& run) {
    const uint32_t now = player_running_item();
    if (run.key_item != 0 && run.key_item == now) return false;
    DPRINTF(1, "next key for item %u dropped: that file ended, item %u plays", (unsigned)run.key_item, (unsigned)now);
    return true;
}

// The next file of the mode after a key 25 or at the start: false when nothing is left. A
// guest's key acts on the file it was read for only.
bool advance(UsbModeRun& run, bool guest_key = false) {
    if (g_USB_Mode == 1 || g_USB_Mode == 3) {
        if (!guest_key || !run.playing) return play_next_found(run);
        if (key_for_ended_file(run)) return true;
        return play_next_found(run, run.key_item);
    }
    if (g_USB_Mode == 2) {
        run.viewing = SearchAvailableFile();
        run.shown_ms = plat_clock_ms();
        return run.viewing != 0;
    }
    return true;
}

bool scan(UsbModeRun& run) {
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        scan_box();
        const int n = text_bytes(LoadAllSingerMsg[0]);
        show_str48((uint16_t)(330 - 12 * n), 215, WHITE, BLACK, LoadAllSingerMsg[0]);
        Shwo_TVContentOnHDSurface();
    }
    g_USB_file_count = 0;
    dir_depth = 0;
    memset(g_USB_file_list, 0, sizeof g_USB_file_list);
    const uint64_t start = plat_clock_ms();
    SearchDirectory(run.path);
    const uint64_t spent = plat_clock_ms() - start;
    printf("%s: Elapsed time to parse was %d.%2.2ld seconds, g_USB_file_count = %d\n", run.path, (int)(spent / 1000),
           (long)(spent % 1000 / 10), g_USB_file_count);
    if (g_USB_file_count == 0) return false;
    usb_file_count_pages();
    DPRINTF(1, "g_USB_file_count = %d, g_USB_file_page = %d", g_USB_file_count, g_USB_file_page);
    qsort(g_USB_file_list, (size_t)g_USB_file_count, sizeof g_USB_file_list[0], cmp_file);
    if (g_USB_Mode == 4) {
        Show_FileList(0);
        return true;
    }
    file_index = 0;
    return advance(run);
}

// The last four characters of a list entry, lower-cased.
void suffix_of(const char* entry, char (&tmp)[5]) {
    const size_t length = strnlen(entry, sizeof g_USB_file_list[0] - 1);
    memset(tmp, 0, sizeof tmp);
    for (size_t i = length < 4 ? 0 : length - 4, o = 0; i < length; i++, o++) tmp[o] = (char)tolower((unsigned char)entry[i]);
}

// Music whose suffix and audio codec agree, or any video, as the last probe found it.
bool playable_music(const char* tmp) {
    return (strcmp(tmp, ".mp3") == 0 && a_codec == NEXUS_AudioCodec_eMp3) ||
           (strcmp(tmp, ".wma") == 0 && a_codec == NEXUS_AudioCodec_eWmaStd) ||
           (strcmp(tmp, ".wav") == 0 && a_codec == NEXUS_AudioCodec_ePcmWav);
}
bool has_video(void) { return v_codec != NEXUS_VideoCodec_eUnknown; }

int show_picture(char* entry, const char* tmp) {
    if (strcmp(tmp, ".jpg") == 0) return TVShow_JPEG(entry);
    if (strcmp(tmp, ".bmp") == 0) return TVShow_BMP(entry);
    return 0;
}

// Mode 4: the picked entry shown or played, else the notice and the list again.
void open_picked(UsbModeRun& run) {
    const int index = file_page * USB_FILE_PAGE_ROWS + file_index;
    char* entry = g_USB_file_list[index];
    struct stat st;
    if (plat_stat(entry, &st) != 0) {
        perror("stat");
        return;
    }
    char tmp[5];
    suffix_of(entry, tmp);
    if (strcmp(tmp, ".jpg") == 0 || strcmp(tmp, ".bmp") == 0) {
        run.viewing = show_picture(entry, tmp);
        if (run.viewing == 1) {
            pause_serving(1000);
            return;
        }
    } else if (Media_Probe(entry) != 0 && (playable_music(tmp) || has_video())) {
        run.viewing = 2;
        if (start_playback(run) || run.leave) return;
        run.viewing = 0;
    }
    DPRINTF(1, "g_USB_file_list[%d] = %s, tmp = %s\n", index, entry, tmp);
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        centred_line(224, RED, YELLOW, USBMODE_MSG[0]);
        Shwo_TVContentOnHDSurface();
    }
    pause_serving(1000);
    Show_FileList(0);
}

void draw_play_time(long long played) {
    char text[48];
    snprintf(text, sizeof text, "%lld:%02lld / %d:%02d", played / 60, played % 60, (int)(g_SongTotalSec / 60),
             (int)(g_SongTotalSec % 60));
    OsdDrawTurn turn(g_osd_draw_mutex);
    centred_line(224, BLACK, WHITE, text);
    Shwo_TVContentOnHDSurface();
}

// After a hand-over: a clear OSD, and for music the name and the time. The list steps on past
// the file handed over, the videos of the video mode as music: the next key and the file's end
// play the next one in the list's order (a video alone on the stick plays again).
void new_file_screen(UsbModeRun& run) {
    TV_FillSurface(0, 0, 720, 480, 0);
    const bool music = g_video_type == 4 || g_video_type == 5;
    const int index = file_index >= 0 && file_index < g_USB_file_count ? file_index : 0;
    if (music || g_USB_Mode == 1) file_index = g_USB_file_count > 0 ? (index + 1) % g_USB_file_count : 0;
    if (music) {
        char converted[ZAV_CONVERT_BUFFER];
        const char* name = usb_shown_name(g_USB_file_list[index], converted, NOW_PLAYING_BYTES);
        char line[ZAV_CONVERT_BUFFER + 64];
        snprintf(line, sizeof line, "%s%s", msg[42], name);
        OsdDrawTurn turn(g_osd_draw_mutex);
        centred_line(124, BLACK, WHITE, line);
        draw_play_time(0);
        run.last_sec = 0;
    }
    clean_screen = 0;
}

void clear_pause_box(void) { MTBox(100, 250, 244, 298, 0); }
// The volume raised back to what it was before the pause or mute.
void volume_back(void) {
    proc_ir_fade_up(g_org_volume);
    g_BBEVolume = g_org_volume.load();
}

void replay_key(void) {
    const bool paused = g_paused_flag;
    SendIR(KEY_REPLAY);
    if (!paused) return;
    if (MuteFlag != 1) volume_back();
    clear_pause_box();
    if (MuteFlag == 1) MTShow_Mute();
}

void pause_key(void) {
    if (g_paused_flag) {
        if (MuteFlag != 1) volume_back();
        clear_pause_box();
        if (MuteFlag == 1) MTShow_Mute();
    } else {
        MTShow_Pause();
        if (MuteFlag != 1) {
            proc_ir_own_volume_limit();
            g_org_volume = g_BBEVolume.load();
            proc_ir_fade_down(g_BBEVolume);
        }
    }
    SendIR(KEY_PAUSE);
}

void mute_key(void) {
    const bool quiet = MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0;
    if (MuteFlag != 1) {
        MuteFlag = 1;
        if (g_paused_flag && quiet) clear_pause_box();
        MTShow_Mute();
    } else {
        MuteFlag = 0;
        if (quiet) MTBox(100, 250, 196, 298, 0);
        if (g_paused_flag) MTShow_Pause();
    }
    g_ir_key_received = KEY_MUTE;
    player_wake();
}

void volume_key(bool up) {
    if (MuteFlag == 1) {
        clear_pause_box();
        volume_back();
        proc_ir_own_volume_limit();
        proc_ir_send_volume(g_BBEVolume);
        MuteFlag = 0;
    }
    if (up && g_BBEVolume < 100) {
        g_BBEVolume += 5;
        proc_ir_own_volume_limit();
        g_org_volume = g_BBEVolume.load();
        proc_ir_send_volume(g_BBEVolume);
        g_ir_key_received = 2;
        player_wake();
    } else if (!up && g_BBEVolume > 0) {
        g_BBEVolume -= 5;
        proc_ir_own_volume_limit();
        g_org_volume = g_BBEVolume.load();
        proc_ir_send_volume(g_BBEVolume);
        g_ir_key_received = 3;
        player_wake();
    }
    MTShow_Volume();
}

void back_key(UsbModeRun& run, uint8_t key) {
    DPRINTF(1, "IR_KEY = 0x%02x, g_USB_Mode = %d, g_paused_flag = %d, viewing = %d", key, g_USB_Mode.load(),
            (int)g_paused_flag, run.viewing);
    JOBStep1 = 0;
    JOBFlag1 = 0;
    if (run.viewing != 1) {
        run.leave = true;
        return;
    }
    if (!g_paused_flag) SendIR(KEY_PAUSE);
    run.viewing = 0;
    if (g_USB_Mode == 4) Show_FileList(0);
    else run.leave = true;
}

void list_key(UsbModeRun& run, uint8_t key) {
    const bool last_entry = file_page * USB_FILE_PAGE_ROWS + file_index + 1 >= g_USB_file_count;
    switch (key) {
    case 81: case 206: open_picked(run); break;
    case 68: case 128:
        if (file_index == 0) Show_FileList(2);
        else Show_FileSelected(2);
        break;
    case 29: case 207:
        if (file_index == USB_FILE_PAGE_ROWS - 1 || last_entry) Show_FileList(1);
        else Show_FileSelected(1);
        break;
    case 23: case 28: case 205: Show_FileList(2); break;
    case 20: case 72: case 140: Show_FileList(1); break;
    default: break;
    }
}

void act_on_key(UsbModeRun& run, uint8_t key, bool guest) {
    const bool v = run.viewing == 1 && g_USB_Mode != 2;
    const bool l = g_USB_Mode == 4 && run.viewing == 0;
    switch (key) {
    case 25: case 150:
        JOBStep1 = 0;
        JOBFlag1 = 0;
        if (g_USB_Mode != 4 && !advance(run, guest)) {
            DPRINTF(1, "nothing left to play on the USB disk: the USB media mode ends");
            run.leave = true;
        }
        return;
    case 64: case 148: back_key(run, key); return;
    default: break;
    }
    if (v) {
        switch (key) {
        case 27: case 204: case 146: replay_key(); return;
        case 89: case 155: case 30: pause_key(); return;
        case 98: case 139: mute_key(); return;
        case 2: case 133: if (!g_paused_flag) volume_key(true); return;
        case 3: case 130: if (!g_paused_flag) volume_key(false); return;
        default: break;
        }
    }
    if (l) list_key(run, key);
}

void leave(UsbModeRun& run) {
    DPRINTF(1, "IR_KEY = 0x%02x", run.last_key);
    // The paused song, or the USB file, goes on; a guest's order made meanwhile ends the paused
    // song instead (below), or plays as the next item after the USB file.
    g_USB_Mode = 1;
    if (g_paused_flag && !palm_order_waiting()) SendIR(KEY_PAUSE);
    if (run.playing) {
        g_USB_Mode = 0;
        g_song_play_status = 2;
        if (g_DVD_Mode == 1) g_DVD_Mode = 0;
        SendIR(KEY_NEXT);
        wait_player_running("the next song");
    }
    g_USB_Mode = 0;
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        TV_FillSurface(0, 0, 720, 480, 0);
        Show_Message = 0;
        if (F9_Flag == 1 || Multi_PublicPlayFlag != 0) MTShow_Public();
        if (ForService_Flag != 0) {
            TV_FillSurface(470, 110, 124, 38, GREEN);
            show_str32(475, 113, WHITE, BLACK, Tvset_service[0]);
        }
        Shwo_TVContentOnHDSurface();
        Start_Marquee();
    }
    palm_order_start();
}

void one_pass(UsbModeRun& run) {
    if (clean_screen) new_file_screen(run);
    if (g_video_type == 5 && g_SongPlaySec == 864000) {
        DPRINTF(1, "EXIT USB MODE");
        run.leave = true;
        return;
    }
    MTCheck_Job();
    tv_drive_check();  // the main loop's timers wait for the mode: the count must follow a pull
    bool gone = false;
    uint8_t key = read_key(&gone);
    const bool guest = key != 0;
    if (key != 0) {
        run.last_key = key;
        run.key_item = player_running_item();
    }
    if (gone) {
        run.leave = true;
        return;
    }
    if (g_USB_Mode == 2 && run.viewing == 1 && plat_clock_ms() - run.shown_ms > SLIDE_MS) key = KEY_NEXT;
    if (key != 0) act_on_key(run, key, guest);
    serve_tablets();
    BKNI_Sleep(1);
    if ((g_video_type == 4 || g_video_type == 5) && !g_paused_flag && g_song_play_status == 0 && run.playing) {
        const long long sec = g_SongPlaySec;
        if (sec != run.last_sec) {
            run.last_sec = sec;
            draw_play_time(sec);
        }
    }
}
}  // namespace

int SearchAvailableFile(void) {
    if (g_DVD_Mode != 1) {
        Get_MountCount(0);
        if (g_MountCount < 2) return 0;
    }
    const int mode = g_USB_Mode;
    int found = 0;
    for (int n = 0; n < g_USB_file_count && found == 0; n++) {
        if (file_index < 0 || file_index >= g_USB_file_count) file_index = 0;
        char* entry = g_USB_file_list[file_index];
        char tmp[5];
        suffix_of(entry, tmp);
        DPRINTF(1, "g_USB_file_list[%d] = %s, tmp = %s\n", file_index, entry, tmp);
        bool shown = false;
        if (mode == 1) {
            found = Media_Probe(entry) != 0 && has_video();
        } else if (mode == 3) {
            found = Media_Probe(entry) != 0 && playable_music(tmp);
        } else if (mode == 2) {
            found = shown = show_picture(entry, tmp) == 1;
        }
        if (found == 0 || shown) file_index = file_index + 1 >= g_USB_file_count ? 0 : file_index + 1;
    }
    return found;
}

void Proc_USBMode(const char* usb_path) {
    UsbModeRun run;
    run.path = usb_path;
    if (!g_paused_flag) SendIR(KEY_PAUSE);
    Stop_Marquee();
    // The mode draws the whole TV: the song screen's banner job has nothing left to clear, and
    // ending later it would cut a band out of the mode's pictures.
    JOBFlag1 = 0;
    JOBStep1 = 0;
    draw_menu();
    if (choose_mode()) {
        if (!scan(run)) show_no_file();
        else
            while (!run.leave && !vexo_shutdown_requested()) one_pass(run);
    }
    // A shutdown ends the mode at once: the player is stopped by the shutdown, not handed a song.
    if (!vexo_shutdown_requested()) leave(run);
}
