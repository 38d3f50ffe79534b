// Sound keys of the remote: volume, mute, pause, pitch and the key box's light modes.
#include <cstdio>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/serial/key_box.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/effects/sound_effects.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FE00, WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;
constexpr unsigned char CMD_PITCH = 0xCD;
constexpr uint32_t BANNER_TIMEOUT_MS = 5000;
constexpr int MUTE_ICON_BIT = VGA_ICON_MUTE;

// Language is a character digit, so the test is against '3' and not 3; the codes below it get the
// fixed-width boxes.
bool latin_ui(void) { return g_SetupData.Language >= '3'; }

// This job has its own time, step and flag, apart from those proc_ir_arm_menu_timeout sets, so a
// banner does not disturb the time-out of an open TV menu.
void arm_banner_timeout(void) {
    Clean_SecEC = BANNER_TIMEOUT_MS;
    JOBStepEC = 0;
    JOBFlagEC = 1;
}

// Banner text right-aligned to end at x 670 in the Latin-script UI.
void latin_banner(const char* text) {
    // The box grows leftwards from x 670 with the measured width: a text 100 wide fills x 570 to
    // 670.
    const int width = Get_String_Length(0, text);
    g_ECMessage_Width = (uint32_t)width;
    TV_FillSurface(670 - width, 110, width, 38, GREEN);
    Show_System_Message((uint16_t)(670 - width), 113, WHITE, BLACK, text, 0, __FILE_NAME__, __LINE__, __func__);
}

// "標準/升/降" with the step count 1 to 6 of a raised or lowered pitch.
void pitch_banner(uint8_t pitch) {
    // The call takes JOBFlagEC as the previous banner left it, so it has to come before
    // arm_banner_timeout sets the flag again.
    MTClean_tv_screen_job_ec(JOBFlagEC);
    // Lowered pitches count down from 32: 31 is one step, 26 is six. The result also indexes
    // full_width, which ends at 6, so pitch must be 0 to 6 or 26 to 31.
    const int steps = pitch == 0 ? 0 : pitch <= 6 ? pitch : 32 - pitch;
    const char* caption = ExternalCommandMsg[pitch == 0 ? 6 : pitch <= 6 ? 7 : 8];
    if (latin_ui()) {
        char text[48];
        if (steps == 0) snprintf(text, sizeof text, "%s", caption);
        else snprintf(text, sizeof text, "%s %d", caption, steps);
        latin_banner(text);
    } else {
        static const char* const full_width[] = {"", "１", "２", "３", "４", "５", "６"};
        TV_FillSurface(470, 110, 138, 38, GREEN);
        show_str32(475, 113, WHITE, BLACK, caption);
        if (steps != 0) show_str32(g_SetupData.Language == '2' ? 565 : 507, 113, WHITE, BLACK, full_width[steps]);
    }
    arm_banner_timeout();
}

// Captions of the light modes 1 to 4 and automatic: simplified, traditional, English.
const char* const kLightCaption[5][3] = {
    {"灯光模式1", "燈光模式1", "Effect"}, {"灯光模式2", "燈光模式2", "Soft"},  {"灯光模式3", "燈光模式3", "Light"},
    {"灯光模式4", "燈光模式4", "Common"}, {"自动", "自動", "Auto"},
};

// The pause and mute pictures share this place on the screen, so callers clear it before one
// replaces the other; x2 sets how much of the width is wiped.
void clear_pause_box(int x2) { MTBox(100, 250, x2, 298, 0); }

// The add-song help video of setup page 2, or a notice that it is missing. The file is looked
// for into a buffer of our own: g_play_path belongs to the next-song thread's hand-over.
void setup_help_video(void) {
    Get_MountCount(0);
    char path[256];
    if (find_song_on_drives(SETUP_TEST_SONG, path) >= 0) {
        MTUSB_Preview_Song();
        return;
    }
    const char* text = Add_Song_Viedo_Message[2];
    // The strip under the notice is saved first and put back after the sleep, which holds the key
    // handler for as long as the notice shows.
    TV_save_OSD(80, 216, 560, 48);
    TV_FillSurface(80, 216, 560, 48, RED);
    // Centred in the 560-wide strip at 24 pixels a byte: 10 bytes take 240, so the text starts at
    // 80 + 160 = 240.
    show_str48((uint16_t)(80 + (560 - 24 * (int)strlen(text)) / 2), 216, WHITE, BLACK, text);
    BKNI_Sleep(500);
    TV_restore_OSD(80, 216, 560, 48);
    DPRINTF(2, " 99997.mpg not found !!!");
}
}  // namespace

// Key 2 raises the volume by 5 and any other key lowers it; either one ends a mute. The new level
// goes to the front panel, and the key is put in the player's slot before player_wake, so that the
// woken player finds it.
void proc_ir_volume_key(uint8_t key) {
    // Muting faded the panel to 0 but left g_BBEVolume alone, so the panel first climbs back to
    // that level and the step is taken from there.
    if (MuteFlag == 1) {
        if (F9_Flag == 0 && g_Play_List[g_cur_point].Reserved[0] != ' ' && g_BBEVolume > 100) g_BBEVolume = 100;
        proc_ir_fade_up(g_BBEVolume);
    }
    if (key == 2) {
        if (g_BBEVolume < 100) {
            g_BBEVolume += 5;
            g_org_volume = g_BBEVolume.load();
            proc_ir_send_volume(g_BBEVolume);
            g_ir_key_received = 2;
            player_wake();
        } else if (MuteFlag == 1) {
            // The player lifts its digital mute too.
            g_ir_key_received = 98;
            player_wake();
        }
    } else if (g_BBEVolume != 0) {
        g_BBEVolume -= 5;
        if (g_BBEVolume > 100) g_BBEVolume = 100;
        g_org_volume = g_BBEVolume.load();
        proc_ir_send_volume(g_BBEVolume);
        g_ir_key_received = 3;
        player_wake();
    }
    // Cleared only now, because the branch for a volume already at its top still tests it above.
    MuteFlag = 0;
    MTShow_Volume();
    if (g_SetupData.VGA_BG == 2) vga_3th_comm_vol(0);
    g_needed_show_flag |= MUTE_ICON_BIT;
}

// Toggles the mute. The panel is faded only while the song plays: a pause has already brought it
// to 0, and after an unmute during a pause, proc_ir_pause_key fades it up on resuming.
void proc_ir_mute_key(void) {
    if (Show_Message == 2) {
        TV_FillSurface(0, 0, 720, 480, 0);
        Show_Message = 0;
        proc_ir_redraw_banners(false);
    }
    // With the main menu or the sound page open the box is left alone, since clearing it would cut
    // a hole in that page.
    const bool quiet_page = MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0;
    if (MuteFlag == 1) {
        if (!g_paused_flag) {
            proc_ir_own_volume_limit();
            proc_ir_fade_up(g_BBEVolume);
        }
        MuteFlag = 0;
        if (quiet_page) clear_pause_box(196);
        if (g_paused_flag) MTShow_Pause();
    } else {
        if (!g_paused_flag) {
            g_org_volume = g_BBEVolume.load();
            // The fade counts down a copy, so g_BBEVolume keeps the level to return to. From 12
            // the panel gets 7, 2, 0 and a closing 0.
            proc_ir_fade_down(g_BBEVolume);
        }
        MuteFlag = 1;
        if (quiet_page && g_paused_flag) clear_pause_box(244);
        MTShow_Mute();
    }
    // The same key is posted for muting and unmuting; any panel fade has finished by then.
    g_ir_key_received = 98;
    player_wake();
}

// In the setup this key only starts the help video, on page 2 with no preview running. Elsewhere
// it passes the pause on to the player, then brings the screen, marquee and panel volume in line
// with the result.
void proc_ir_pause_key(void) {
    if (proc_ir_in_setup()) {
        if (SetupPageFlag == 2 && g_Preview_Flag == 0) setup_help_video();
        return;
    }
    SendIR(89);
    if (Show_Message == 2) {
        TV_FillSurface(0, 0, 720, 480, 0);
        Show_Message = 0;
        if (F9_Flag == 1 || Multi_PublicPlayFlag != 0) MTShow_Public();
        if (ForService_Flag != 0) TVShow_Service_Message();
    }
    // A half-typed number is dropped along with its picture, so later digits start a new entry.
    if (Enter_NO[0] != '\0') {
        TV_FillSurface(0, 0, 720, 480, 0);
        number_entry_clear();
    }
    // Read after SendIR and taken as the new state: set means the song now stands paused.
    if (g_paused_flag) {
        if (MainMenu_Flag == 0) {
            MTShow_Pause();
            if (MT_Info_Flag != 0) Stop_Marquee();
            else Start_Marquee();
        } else {
            Stop_Marquee();
        }
        if (MuteFlag != 1) {
            // The limit comes before the level is saved and faded: with 80 set and an entry's own
            // volume of 60, both g_org_volume and the later fade up use 60.
            proc_ir_own_volume_limit();
            g_org_volume = g_BBEVolume.load();
            proc_ir_fade_down(g_BBEVolume);
        }
    } else {
        if (MuteFlag != 1) proc_ir_fade_up(g_BBEVolume);
        if (MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0) {
            clear_pause_box(244);
            if (MT_Info_Flag != 0) Stop_Marquee();
            else Start_Marquee();
        } else {
            Stop_Marquee();
        }
        // Drawn after the box was cleared, which would otherwise wipe the picture of a mute that
        // outlasts the pause.
        if (MuteFlag == 1) MTShow_Mute();
    }
}

// Pitch is held as 0 for normal, 1 to 6 raised and 31 down to 26 lowered, like a 5-bit negative
// number. Key 67 goes up one step, 31 to 0 to 1, and stays at 6; key 69 goes down, 1 to 0 to 31,
// and stays at 26; other keys reset to 0.
void proc_ir_pitch_key(uint8_t key) {
    uint8_t pitch = g_YSS915_Key;
    if (key == 67) {
        if (pitch < 16) {
            pitch = pitch + 1 > 6 ? 6 : pitch + 1;
        } else {
            // A value from 16 to 25 lies outside the lowered range and is pulled to its end before
            // the step: 20 becomes 26, then 27.
            if (pitch < 26) pitch = 26;
            pitch = pitch + 1 > 31 ? 0 : pitch + 1;
        }
    } else if (key == 69) {
        if (pitch == 0 || pitch > 15) {
            pitch = pitch == 0 ? 31 : pitch - 1;
            if (pitch < 26) pitch = 26;
        } else {
            if (pitch > 6) pitch = 6;
            pitch = pitch - 1;
        }
    } else {
        pitch = 0;
    }
    g_YSS915_Key = pitch;
    printf("(%s %d) g_YSS915_Key = 0x%02x ***************************\n", __FILE_NAME__, __LINE__, pitch);
    vexo_pic_pair(CMD_PITCH, pitch);
    BKNI_Sleep(2);
    pitch_banner(pitch);
}

// Takes keys 113 to 117 only, as key - 113 indexes the five caption rows; 117 is the automatic
// mode, with a shorter caption in a narrower box.
void proc_ir_light_key(uint8_t key) {
    key_box_light((unsigned)(key - 113));
    MTClean_tv_screen_job_ec(JOBFlagEC);
    // A language index without a caption column falls back to the simplified one.
    const int column = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
    TV_FillSurface(470, 110, key == 117 ? 138 : 154, 38, GREEN);
    show_str32(key == 117 ? 511 : 475, 113, WHITE, BLACK, kLightCaption[key - 113][column]);
    arm_banner_timeout();
}
