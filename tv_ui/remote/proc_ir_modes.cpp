// Keys that change the machine's mode: setup, disc and USB media, eject and the sound page,
// vocal channel, ordered songs, main menu and the microphone page.
#include <cstdio>

#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "library/usb/tv_usb.h"
#include "net/tablet/palm.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "playback/effects/sound_effects.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr uint8_t KEY_DISC = 215, KEY_PAUSE = 89;
constexpr const char* CDROM_PATH = "/mnt/cdrom";

// The 3-D skin gives way to a key that changes the mode: the main page's idle icon switch is
// cancelled (the icon gets its picture back, the renderer ends the frame it is in), and the video
// fills the touch screen, which stops the renderer's frames: a page entering or turning stands
// still under it (a frame that was on its way lands in the page's buffer, not on the screen) and
// goes on when the page comes back.
void skin_gives_way(void) {
    if (g_SetupData.VGA_BG == 2 && main_3th.req_icon_switch_index >= 0) vga_3th_main_cancel_switch();
    vga_screen_lent_to_tv();
    if (g_pip_status != 2) {
        g_pip_mode_back = g_pip_status.load();
        Vexo_Set_Pip_Position(0, 0, 1280, 720, 1);
        g_pip_status = 2;
    }
}

bool player_took_key(void) { return g_ir_key_received == 0; }
bool player_paused(void) { return g_paused_flag; }
bool restart_done(void) { return song_restart != 1; }


// Disc playback from the password page or after no USB disk was found.
void enter_disc(void) {
    if (!proc_ir_wait_for(restart_done, 50, "the song restart"))
        DPRINTF(1, "Key_Power = 0x%02x, song_restart = %d *******************", 14, (int)song_restart);
    JOBFlag1 = 0;
    JOBStep1 = 0;
    const int rt = DVD_Mode_Entry();
    if (rt > 0) {
        g_SetupFlag = 0;
        Stop_Marquee();
        Shwo_TVContentOnHDSurface();
        TV_FillSurface(0, 0, 720, 480, 0);
        return;
    }
    DPRINTF(1, "rt = %d, MOUNT_CDROM_PATH = %s *******************", rt, CDROM_PATH);
    if (rt == -1) {
        if (!g_paused_flag) {
            g_DVD_Mode = 0;
            if (proc_ir_pause_player()) proc_ir_wait_for(player_paused, 1, "the pause");
        }
        g_DVD_Mode = 1;
        g_SetupFlag = 0;
        Shwo_TVContentOnHDSurface();
        Proc_USBMode(CDROM_PATH);
        CDROM_Stop();
        BKNI_Sleep(1000);
        exec_command("umount -f /mnt/cdrom");
        sync();
    }
    g_DVD_Mode = 0;
    if (g_SetupFlag == 1) {
        number_entry_clear();
        TVShow_Password();
    } else {
        TV_FillSurface(0, 0, 720, 480, 0);
    }
}

bool drive_is_usb_disk(int n) {
    char path[96];
    snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", n, "song_vexo.txt");
    const bool list5 = plat_exists(path);
    snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", n, "song_vexo_8.txt");
    const bool list8 = plat_exists(path);
    snprintf(path, sizeof path, "/mnt/net%d/song", n);
    return (!list5 && !list8) || !plat_exists(path);
}

void open_main_menu(void) {
    TVMenu = 0;
    TVShow_MainMenu();
    MainMenu_Flag = 1;
    Show_AudioEffect_SetupMenu_Flag = 0;
    proc_ir_arm_menu_timeout();
    NLanguage = 0;
    number_entry_clear();
}
}  // namespace

void proc_ir_leave_password_page(void) {
    // Out of the setup first: the cleared display then leaves the touch screen too.
    g_SetupFlag = 0;
    proc_ir_setup_pause_end();
    // Only a paused item is resumed, and none in the hand-over: an item started meanwhile must
    // not be paused instead. A guest's order made meanwhile ends it instead.
    if (g_song_play_status != 1 && g_paused_flag && !palm_order_waiting()) SendIR(KEY_PAUSE);
    proc_ir_close_tv_display(true);
    g_WaitForTouchScreenData = 0;
    palm_order_start();
}

void proc_ir_setup_key(void) {
    // The setup key again closes the password page, as its back key does.
    if (g_SetupFlag == 1) {
        proc_ir_leave_password_page();
        return;
    }
    if (proc_ir_songs_queued()) {
        proc_ir_playing_notice();
        return;
    }
    if (Show_BBE_SetupMenu_Flag == 1) Show_BBE_SetupMenu_Flag = 0;
    if (g_paused_flag || Multi_PublicPlayFlag_timeout > 0) return;
    if (proc_ir_in_setup()) return;
    // Nothing the skin is drawing holds the key: the password page covers the touch screen.
    skin_gives_way();
    MainMenu_Flag = 0;
    Show_AudioEffect_SetupMenu_Flag = 0;
    Show_Message = 0;
    ShowScoreTime = 0;
    g_SetupFlag = 1;
    AudioEffect_Timer = 0;
    AudioEffect_Timer_Flag = 0;
    JOBFlag1 = 0;
    JOBStep1 = 0;
    number_entry_clear();
    Stop_Marquee();
    TVShow_Password();
    tmp_Multi_PublicPlayFlag = Multi_PublicPlayFlag;
    DPRINTF(1, "the password page is open, song hand-over state %d", (int)g_song_play_status);
    // The page is up at once; the song under it is paused as soon as one plays (between two
    // songs, when the next one starts).
    proc_ir_setup_pause_begin();
}

namespace {
// The USB media mode on the first drive that is a USB disk; false when there is none.
bool open_usb_disk(void) {
    for (int n = 2; n <= g_MountCount; n++) {
        if (drive_is_usb_disk(n)) {
            char path[32];
            snprintf(path, sizeof path, "/mnt/net%d", n);
            Proc_USBMode(path);
            return true;
        }
        DPRINTF(1, "search /mnt/net%d maybe is HDD", n);
    }
    return false;
}
}  // namespace

void proc_ir_media_key(uint8_t key) {
    skin_gives_way();
    if (g_N_Cdrom == 0) {
        if ((key == KEY_DISC || key == 76) && (proc_ir_songs_queued() || g_SetupFlag == 2)) {
            if (g_SetupFlag != 2) proc_ir_playing_notice();
            return;
        }
        if (key == KEY_DISC || (key == 76 && g_SetupFlag == 1)) {
            enter_disc();
            return;
        }
    }
    if (key == KEY_DISC) return;
    if (proc_ir_songs_queued()) {
        proc_ir_playing_notice();
        return;
    }
    TVMenu = 0;
    MainMenu_Flag = 0;
    Show_AudioEffect_SetupMenu_Flag = 0;
    if (Show_BBE_SetupMenu_Flag == 1) Show_BBE_SetupMenu_Flag = 0;
    if (g_paused_flag) return;
    if (g_tv_usb_browser_keys) {
        tv_usb_init(0);
        return;
    }
    Get_MountCount(0);
    // A stick plugged a moment ago may be listed by the kernel but not mounted yet: the drive
    // check runs now, and the key opens the stick it mounted.
    if (open_usb_disk() || (drives_check_now() && open_usb_disk())) return;
    Box_IR = KEY_DISC;
}

void proc_ir_bbe_eject_key(uint8_t key) {
    if (key == 210 && !proc_ir_in_setup() && proc_ir_songs_queued()) {
        proc_ir_playing_notice();
        return;
    }
    if (key == 210 || (key == 88 && g_SetupFlag == 1)) {
        eject_cdrom();
        return;
    }
    if (key != 88 || proc_ir_in_setup()) return;
    if (Show_BBE_SetupMenu_Flag == 0) {
        Stop_Marquee();
        Show_BBE_SetupMenu();
        return;
    }
    bbe_page_save();
    MT_Info_Flag = 0;
    Show_BBE_SetupMenu_Flag = 0;
    proc_ir_close_tv_display(false);
}

void proc_ir_vocal_key(void) {
    const bool setup_page = SetupPageFlag == 68 || (SetupPageFlag >= 800 && SetupPageFlag <= 809) ||
                            (SetupPageFlag == 816 && sub_menu_nowpage == 1 &&
                             (SetupIChoiceCount == 4 || SetupIChoiceCount == 5));
    if (g_SetupFlag == 2 && setup_page) {
        Proc_SetupMenu(24);
        return;
    }
    if (g_paused_flag || OrderSongCount == 0) return;
    g_ir_key_received = 24;
    player_wake();
    proc_ir_wait_for(player_took_key, 1, "the player to take the vocal key");
    MTSwitch_Audio(1);
}

void proc_ir_ordered_songs_key(void) {
    if (proc_ir_in_setup()) return;
    Show_Message = 0;
    MT_Info_Flag = 0;
    Stop_Marquee();
    if (Show_BBE_SetupMenu_Flag == 1) Show_BBE_SetupMenu_Flag = 0;
    if (TVMenu != 7 || MainMenu_Flag == 0) {
        IPage = 0;
        TVMenu = 7;
        number_entry_clear();
        TVShow_InqueryList(0);
        MainMenu_Flag = 1;
        Show_AudioEffect_SetupMenu_Flag = 0;
        proc_ir_arm_menu_timeout();
        return;
    }
    if (OrderSongCount == 0) return;
    if (IPage + 1 == IPages) {
        MT_Info_Flag = 0;
        IPages = 0;
        proc_ir_close_tv_display(false);
    } else {
        TVShow_InqueryList(1);
    }
}

void proc_ir_main_menu_key(void) {
    MyLove_Collect = 0;
    TVMenu_R_Tmp = 0;
    LogOff_Mode = 0;
    TVMenu_Love_Inquery = 0;
    TVMenu_Love_Del = 0;
    MT_Info_Flag = 0;
    Stop_Marquee();
    if (Show_BBE_SetupMenu_Flag == 1) Show_BBE_SetupMenu_Flag = 0;
    if (proc_ir_in_setup()) return;
    Show_Message = 0;
    if (MainMenu_Flag == 0 || TVMenu == 7) open_main_menu();
    else proc_ir_close_tv_display(true);
}

void proc_ir_microphone_key(void) {
    if (SetupCount >= 0) {
        if (SetupCount > 5) SetupCount = 1;
        else if (AudioEffect_Timer_Flag != 0) SetupCount++;
    }
    Show_MIC_SetupMenu();
}

void Show_MIC_SetupMenu(void) {
    if (proc_ir_in_setup()) return;
    MT_Info_Flag = 0;
    Stop_Marquee();
    Show_BBE_SetupMenu_Flag = 0;
    Show_Message = 0;
    proc_ir_clear_tv_display();
    AudioEffect_Timer = 1;
    AudioEffect_Timer_Flag = 1;
    Show_AudioEffect_SetupMenu();
}
