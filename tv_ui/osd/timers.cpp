// The main loop's timers: drive check, microphone-effect page time-out, microphone detection
// for the guide vocal, the end of a timed public play, multi-tap commits and the list note.
// Times are tv_clock_ms; the 32-bit ones are compared by unsigned difference only, so neither
// setting the clock nor the 32-bit wrap fires or freezes a timer.
#include "core/boot/main_loop_wait.h"
#include "core/catalogue/catalogue.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "net/ftp_server.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/drive_timer.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/multitap.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/setup/song_list_backup.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vga_pages.h"

// Main thread only, unless the declaration says otherwise.
uint32_t MICStartTime;
int64_t Multi_PublicPlayFlag_timeout;
uint32_t InputTimer;
int64_t TVSelectSongTime;
uint8_t TimeOut;

namespace {
constexpr uint32_t DRIVE_CHECK_MS = 1302, EFFECT_PAGE_MS = 5000;
constexpr unsigned MIC_REGISTER = 0x408C04, MIC_SIGNAL = 8;

// Microphone detection state between passes.
uint32_t tmp_time, use_time;

bool drive_check(uint32_t now) {
    static uint32_t check_partition_time;
    if (now - check_partition_time < DRIVE_CHECK_MS) {
        vexo_main_loop_due_in(DRIVE_CHECK_MS - (now - check_partition_time));
        return false;
    }
    check_partition_time = now;
    vexo_main_loop_due_in(DRIVE_CHECK_MS);
    Get_MountCount(1);
    return true;
}

void close_effect_page(void) {
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        banner_clear_osd();
    }
    banner_close_menus();
    Start_Marquee();  // outside the drawing turn: it may wait for the marquee thread
    OsdDrawTurn turn(g_osd_draw_mutex);
    if (banner_public_play()) MTShow_Public();
    if (ForService_Flag != 0) {
        TV_FillSurface(470, 110, 124, 38, 0xFF00FE00u);
        show_str32(475, 113, BANNER_WHITE, BANNER_BLACK, Tvset_service[0] != nullptr ? Tvset_service[0] : "");
    }
    if (g_paused_flag) MTShow_Pause();
    if (MuteFlag == 1) MTShow_Mute();
    AudioEffect_Timer = AudioEffect_Timer_Flag = 0;
    Show_AudioEffect_SetupMenu_Flag = 0;
    if (!Save_AudioEffect_Setting(0)) sound_settings_unsaved_note();
}

void effect_page_timeout(uint32_t now) {
    if (MainMenu_Flag != 0 || Enter_Count != 0 || Show_BBE_SetupMenu_Flag != 0 || TVMenu != 0 ||
        MT_Info_Flag != 0 || g_SetupFlag != 0)
        AudioEffect_Timer = AudioEffect_Timer_Flag = 0;
    if (AudioEffect_Timer_Flag == 1) {
        Clean_Start = now;
        AudioEffect_Timer_Flag = 2;
    }
    // "Before now" by difference: a start up to 2^31 ms behind counts.
    const uint32_t elapsed = now - Clean_Start;
    if (AudioEffect_Timer == 1 && AudioEffect_Timer_Flag == 2 && elapsed < 0x80000000u && elapsed >= EFFECT_PAGE_MS)
        close_effect_page();
}

// Adds the time since the last sample to the window's evidence, opening a window if none.
void window_evidence(uint32_t now) {
    if (MICStartTime == 0) {
        MICStartTime = now != 0 ? now : 1;  // 0 means no window
        use_time = 0;
    } else {
        use_time += now - tmp_time;
    }
}

void microphone(uint32_t now) {
    if ((g_audio_flag != 4 && g_basic_setting.ScoreOn != 1) || g_paused_flag) return;
    const bool voice = (Read_REG(MIC_REGISTER) & MIC_SIGNAL) != 0;
    const bool on = g_MIC_ON == 1;
    if (voice || on) {
        if (tmp_time != 0) MICTotalTime += now - tmp_time;
        if (voice != on) window_evidence(now);
    }
    tmp_time = now;
    if (MICStartTime == 0) return;
    if (now - MICStartTime <= (on ? 2000u : 500u)) {
        const bool change = on ? use_time > 1700 : use_time > 250;
        if (!change) return;
        g_MIC_ON = on ? 0 : 1;
        if (g_audio_flag == 4 && !g_paused_flag) MTSwitch_Audio(0);
        return;
    }
    MICStartTime = tmp_time = use_time = 0;
}

void public_play_end(int64_t now) {
    if (Multi_PublicPlayFlag_timeout == 0 || Multi_PublicPlayFlag_timeout >= now + 100) return;
    PostIR_Stop();
    Multi_PublicPlayFlag_timeout = 0;
    F9_Flag = 0;
    DPRINTF(1, "*** Multi_PublicPlayFlag_timeout and play next*** \n");
}

void multitap_commit(uint32_t now) {
    static uint32_t Input_Start_Time;
    if (InputTimer == 0) return;
    if (InputTimer == 1) Input_Start_Time = now;
    InputTimer = now > 1 ? now : 2;  // 0 and 1 have their own meanings
    if (now - Input_Start_Time < 1500) return;
    if (copy_disc_flag != 0 || usb_copy_flag != 0) {
        multitap_commit_recording();
    } else if (multitap_setup_page()) {
        multitap_commit_setup();
    } else {
        Box_IR = 72;
        DPRINTF_TRACE(2, "InputTimer = %d", (int)InputTimer);
        TimeOut = 1;
        InputTimer = 0;
    }
}

void list_note(int64_t now) {
    if (TVSelectSongTime == 0 || now - TVSelectSongTime <= 5000) return;
    TVSelectSongTime = 0;
    OsdDrawTurn turn(g_osd_draw_mutex);
    TV_FillSurface(60, 300, 500, 32, 0);
}

// A song drive has gone (or come back): the catalogue is loaded again, so that the pages offer
// only songs a drive holds, and the pages are told to list them anew. Not while a setup or a
// mode holds the songs or the screens: the next check after it does it.
void songs_follow_drives(void) {
    if (g_SetupFlag != 0 || vga_setup_flag != 0 || g_USB_Mode != 0 || g_DVD_Mode != 0) return;
    if (!catalogue_drives_changed()) return;
    DPRINTF(1, "the song drives changed (%d counted): the catalogue is loaded again", (int)g_MountCount);
    song_lists_reload(true);
    g_song_change = 1;
    Cloud_Show_Refresh_Flag = 1;
}
}  // namespace

void tv_list_note_shown(void) {
    const int64_t now = (int64_t)tv_clock_ms();
    TVSelectSongTime = now != 0 ? now : 1;  // 0 means no note
}

bool tv_drive_check(void) { return drive_check(tv_clock_ms32()); }

void MTCheck_Timer(void) {
    const uint32_t now = tv_clock_ms32();
    if (drive_check(now)) {
        songs_follow_drives();
        return;
    }
    effect_page_timeout(now);
    microphone(now);
    public_play_end((int64_t)tv_clock_ms());
    multitap_commit(now);
    list_note((int64_t)tv_clock_ms());
}
