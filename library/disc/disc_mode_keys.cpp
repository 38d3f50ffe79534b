// The disc playback mode's remote keys on the player thread: trick play, pause, chapters,
// subtitle and audio streams, repeat, volume and mute with their fades, the time display and
// leaving. The entry boxes have their own file.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "library/disc/disc_mode.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_navigation.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "platform/host/bkni.h"
#include "playback/keys/player_keys.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/player_time.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
// Carries out the disc mode's remote keys. Proc_DVDModeIR offers a key to the entry boxes first
// and then to play_key, which hands it to the function for that action, and mirrors the TV picture
// if either took it. What a key does depends on shared flags: g_DVD_Trick_Mode blocks volume,
// mute, subtitle and audio changes, and g_paused_flag decides whether the player must be started
// again. MuteFlag, g_BBEVolume and g_org_volume together carry the sound level through mutes and
// pauses.
constexpr unsigned CMD_VOLUME = 0x81;
constexpr uint32_t TIP_MS = 3000;
constexpr uint32_t CLOCK_BOX = 0x50000000u;

enum Key : unsigned char {
    K_TIME_SHOW = 10, K_TIME_SHOW2 = 138,
    K_LEFT = 28, K_FAST_BACK = 200, K_RIGHT = 72, K_FAST_FORWARD = 132,
    K_DOWN = 29, K_NEXT = 150, K_UP = 68, K_PREVIOUS = 204,
    K_PAUSE = 30, K_PAUSE2 = 89, K_PAUSE3 = 155,
    K_SUBTITLE = 84, K_SUBTITLE2 = 214,
    K_AUDIO = 24, K_AUDIO2 = 202, K_AUDIO3 = 213,
    K_REPEAT = 27, K_REPEAT2 = 146,
    K_VOL_UP = 2, K_VOL_UP2 = 133, K_VOL_DOWN = 3, K_VOL_DOWN2 = 130,
    K_MUTE = 98, K_MUTE2 = 139,
    K_LEAVE = 76, K_LEAVE2 = 215, K_EJECT = 88, K_EJECT2 = 210, K_BACK = 64, K_BACK2 = 148,
};

// Gives 0 to 20, so BBEVolumeTable needs 21 entries; volume 47 is level 9.
uint32_t level_of(uint32_t volume) { return std::min<uint32_t>(volume, 100) / 5; }

// One volume pair to the front panel, held together against the other writers.
void send_volume(uint32_t volume) {
    BKNI_Sleep(2);
    vexo_pic_pair(CMD_VOLUME, BBEVolumeTable[level_of(volume)]);
}

// The tip at (100, 200), width w, with text; its job erases it TIP_MS later.
void show_tip(int w, const char* text, char kind) {
    TV_FillSurface(100, 200, w, 48, DISC_TIP_BLUE);
    show_str48(100, 200, DISC_WHITE, DISC_EDGE, text);
    Clean_Sec = TIP_MS;
    JOBStep1 = 0;
    JOBFlag1 = kind;
}

// Counts bytes, not characters, at 24 pixels each, so a label of 10 bytes gets 240; text must not
// be null.
int text_width(const char* text) { return 24 * (int)strlen(text); }

void label_area_clear(void) { MTBox(100, 250, 244, 298, 0); }

void fast_key(bool forward) {
    if (disc_audio_cd() || input_time != 0) return;
    g_DVD_Trick_Mode = forward ? 2 : 1;
    Clear_DVD_Subtitle();
    dvd_subtitle_ring_reset();
    if (g_paused_flag && !disc_resume()) return;
    // Drawn after the resume, because disc_resume clears this same area or shows the mute label.
    TV_FillSurface(100, 250, 96, 48, DISC_TIP_BLUE);
    show_str48(100, 250, DISC_WHITE, DISC_EDGE, DVDMode_Msg[forward ? 5 : 4]);
}

void pause_key(void) {
    // During fast play the pause key goes back to normal speed rather than pausing; a second press
    // then pauses.
    if (g_DVD_Trick_Mode != 0) {
        pack_parser_reset = 1;
        disc_end_trick();
    } else if (!g_paused_flag) {
        Player_Pause();
        MTShow_Pause();
    } else {
        disc_resume();
    }
}

void chapter_key(bool next) {
    const uint32_t n = disc_chapter_count();
    if (n == 0) return;
    // Brings a number past the end back to the last chapter before stepping. With 9 chapters, next
    // from 8 wraps to 0 and previous from 0 wraps to 8.
    const uint32_t cur = std::min(g_DVD_cur_cell, n - 1);
    g_DVD_cur_cell = next ? (cur + 1 >= n ? 0 : cur + 1) : (cur == 0 ? n - 1 : cur - 1);
    disc_end_trick();
    g_DVD_prev_sec = 0;
    dvd_refresh_cell_state();
    if (disc_on_cd()) {
        Player_Flush();
    } else {
        DVD_SeekToCell(g_DVD_cur_cell);
        Player_Flush();
        dvd_subtitle_erase_shown();
        dvd_subtitle_ring_reset();
    }
    disc_resume_if_paused();
    DPRINTF(3, "chapter: g_DVD_cur_cell = %d, CurrentSector = %ld", (int)g_DVD_cur_cell, (long)CurrentSector);
}

void subtitle_key(void) {
    if (disc_on_cd() || subtitle_count <= 1 || g_DVD_Trick_Mode != 0) {
        DPRINTF(3, "subtitle key: CD_Flag = %d, subtitle_count = %d, g_DVD_Trick_Mode = %d", CD_Flag,
                (int)subtitle_count, (int)g_DVD_Trick_Mode);
        return;
    }
    // The previous tip may be wider than the new one and would show beside it.
    player_erase_disc_tip();
    subtitle_no = (uint8_t)(subtitle_no + 1 >= subtitle_count ? 0 : subtitle_no + 1);
    DPRINTF(3, "subtitle stream: subtitle_no = %d of %d", (int)subtitle_no, (int)subtitle_count);
    const char* label = subtitle_Language[subtitle_no % SPU_STREAMS];
    show_tip(text_width(label), label, 2);
    dvd_subtitle_erase_shown();
    dvd_subtitle_ring_drop_shown();
}

void repeat_key(void) {
    player_erase_disc_tip();
    g_DVD_RepeatMode = g_DVD_RepeatMode == 1 ? 0 : 1;
    const char* text = DVDMode_Msg[g_DVD_RepeatMode == 1 ? 7 : 6];
    show_tip(text_width(text), text, 3);
}

// Unmutes by fading back to the volume kept at the mute.
void unmute_by_fade(void) {
    // disc_fade moves the front panel without touching g_BBEVolume, so the level is stored
    // afterwards.
    disc_fade(g_BBEVolume, g_org_volume);
    g_BBEVolume = std::min<uint32_t>(g_org_volume, 100);
}

void volume_key(bool up) {
    if (g_paused_flag || g_DVD_Trick_Mode != 0) return;
    // Unmuting comes first so that the step counts from the restored level: 40 muted, then up,
    // gives 45.
    if (MuteFlag) {
        unmute_by_fade();
        MuteFlag = 0;
        label_area_clear();
    }
    const uint32_t v = std::min<uint32_t>(g_BBEVolume, 100);
    // Steps stop at the ends: 98 goes up to 100 and 5 down to 0, while 6 goes down to 1.
    const uint32_t now = up ? std::min<uint32_t>(v + 5, 100) : (v < 6 ? 0 : v - 5);
    g_BBEVolume = now;
    // Kept equal to g_BBEVolume, because a mute during a pause saves no level and unmuting later
    // fades to g_org_volume.
    g_org_volume = now;
    send_volume(now);
    player_set_digital_volume(false);
    char value[8];
    snprintf(value, sizeof value, ":%d", (int)now);
    TV_FillSurface(100, 200, 192, 48, DISC_TIP_BLUE);
    show_str48(100, 200, DISC_WHITE, DISC_EDGE, msg[11]);
    show_str48(196, 200, DISC_WHITE, DISC_EDGE, value);
    Clean_Sec = TIP_MS;
    JOBStep1 = 0;
    JOBFlag1 = 1;
}

void mute_key(void) {
    if (g_DVD_Trick_Mode != 0) return;
    const bool quiet = MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0;
    if (!MuteFlag) {
        if (!g_paused_flag) {
            // Saved before the fade, because g_BBEVolume is set to 0 right after it. While paused
            // there is no fade and both levels stay as they are.
            g_org_volume = std::min<uint32_t>(g_BBEVolume, 100);
            disc_fade(g_BBEVolume, 0);
            g_BBEVolume = 0;
        }
        MuteFlag = 1;
        if (g_paused_flag && quiet) label_area_clear();
        MTShow_Mute();
    } else {
        if (!g_paused_flag) unmute_by_fade();
        MuteFlag = 0;
        if (quiet) MTBox(100, 250, 196, 298, 0);
        if (g_paused_flag) MTShow_Pause();
    }
    player_set_digital_volume(MuteFlag != 0);
}

void time_display_key(void) {
    if (g_DVD_Show_Time == 1) {
        g_DVD_Show_Time = 0;
        TV_FillSurface(530, 50, 138, 38, 0);
        return;
    }
    player_draw_disc_clock(g_DVD_cur_sec);
    g_DVD_Show_Time = 1;
}

// The mode's own keys (no box involved); false for a code the mode ignores.
bool play_key(unsigned char key) {
    // True means the code is known, even if its function refused to act, as volume does while
    // paused.
    switch (key) {
    case K_TIME_SHOW: case K_TIME_SHOW2: time_display_key(); return true;
    case K_LEFT: case K_FAST_BACK: fast_key(false); return true;
    case K_RIGHT: case K_FAST_FORWARD: fast_key(true); return true;
    case K_DOWN: case K_NEXT: chapter_key(true); return true;
    case K_UP: case K_PREVIOUS: chapter_key(false); return true;
    case K_PAUSE: case K_PAUSE2: case K_PAUSE3: pause_key(); return true;
    case K_SUBTITLE: case K_SUBTITLE2: subtitle_key(); return true;
    case K_AUDIO: case K_AUDIO2: case K_AUDIO3:
        if (g_DVD_Trick_Mode == 0) DVDSwitch_Audio();
        return true;
    case K_REPEAT: case K_REPEAT2: repeat_key(); return true;
    case K_VOL_UP: case K_VOL_UP2: volume_key(true); return true;
    case K_VOL_DOWN: case K_VOL_DOWN2: volume_key(false); return true;
    case K_MUTE: case K_MUTE2: mute_key(); return true;
    case K_LEAVE: case K_LEAVE2: case K_EJECT: case K_EJECT2: disc_mode_leave(key); return true;
    // With no entry box open, back leaves the mode as it leaves every other mode of the TV.
    case K_BACK: case K_BACK2: disc_mode_leave(K_LEAVE); return true;
    default: return false;
    }
}
}  // namespace

bool disc_on_cd(void) { return CD_Flag == 1; }

bool disc_audio_cd(void) { return disc_on_cd() && (g_video_type == 5 || g_video_type == 6); }

uint32_t disc_chapter_count(void) {
    if (disc_on_cd()) return std::min<uint32_t>(CellCount, DISC_CELL_ROWS);
    // tmaps_index is signed; a negative one counts as no chapters, and the upper limit keeps a
    // cell number below the count within TMAP_ROWS.
    return (uint32_t)std::clamp(tmaps_index, 0, TMAP_ROWS);
}

void disc_resume_if_paused(void) {
    if (g_paused_flag) disc_resume();
}

// From 47 down to 0 the panel gets 42, 37 and so on to 2 and then 0, with 0 sent again. Equal
// levels still cause the one send at the end.
void disc_fade(uint32_t from, uint32_t to) {
    uint32_t v = std::min<uint32_t>(from, 100);
    to = std::min<uint32_t>(to, 100);
    while (v != to) {
        v = to > v ? v + std::min<uint32_t>(5, to - v) : v - std::min<uint32_t>(5, v - to);
        send_volume(v);
    }
    send_volume(v);
}

void Proc_DVDModeIR(unsigned char IR_KEY) {
    DPRINTF(3, "Proc_DVDModeIR: IR_KEY = %d, input_time = %d", (int)IR_KEY, (int)input_time);
    // The call that closes the box stands last, so it runs for these two codes with a box open and
    // for nothing else.
    const bool chapter_step = (IR_KEY == K_DOWN || IR_KEY == K_UP) && input_time != 0 && disc_box_yields_chapter_key();
    // A chapter step skips the box, which has just been closed, and goes to play_key; otherwise
    // the box has first claim on codes both use, such as 28 and 72.
    const bool handled = (!chapter_step && disc_box_key(IR_KEY)) || play_key(IR_KEY);
    if (handled) disc_mirror_tv();
}
