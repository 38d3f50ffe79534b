// Play time of the item: from the clock for file playback, from the bytes fed for raw PCM,
// from the video decoder's presentation time for disc items; the disc clock, cell changes and
// trick steps, and the disc mode's timed banners.
#include <algorithm>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "library/disc.h"
#include "library/disc/disc_reader.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/player_pace.h"
#include "playback/player_time.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

namespace {
// Decoder time stamps and the STC are counted here at 45 kHz, so a pts of 450000 is second 10.
constexpr uint32_t PTS_PER_SEC = 45000, PTS_PER_MS = 45;
constexpr uint32_t CLOCK_BOX = 0x50000000u;
constexpr unsigned char KEY_NEXT_CELL = 29, KEY_PREVIOUS_CELL = 68;

// Player thread only.
uint32_t g_clock_drawn = UINT32_MAX;  // disc clock second drawn last
// Get_Current_PlayTime sets this when the second changes and trick_step clears it, so one
// remembered pts serves one step.
bool g_trick_pts_valid = false;        // a trick step's start is remembered
uint32_t g_trick_pts;
// The trick mode trick_mode_change last acted on; a difference from g_DVD_Trick_Mode is what
// triggers it.
char g_trick_mode_seen;

// Fills the box before drawing, so the old digits do not show through. The text stays in the
// caller's buffer, for logging: 3725 seconds gives 01:02:05.
void draw_clock(uint32_t sec, char* text, size_t size) {
    snprintf(text, size, "%02d:%02d:%02d", (int)(sec / 3600), (int)(sec / 60 % 60), (int)(sec % 60));
    TV_FillSurface(530, 50, 138, 38, CLOCK_BOX);
    show_str32(535, 53, 0xffffffffu, 0xff000000u, text);
}

void file_play_time(void) {
    // Without a first pts there is nothing to measure from, so the time stays as it was; type 4
    // reads the audio decoder's pts and needs none.
    if (g_video_type != 4 && g_first_pts == -1) return;
    if (g_video_type == 4) {
        NEXUS_AudioDecoderStatus as{};
        NEXUS_AudioDecoder_GetStatus(audioDecoder, &as);
        g_SongPlaySec = as.pts / PTS_PER_SEC;
    } else {
        uint32_t stc = 0;
        NEXUS_StcChannel_GetStc(stcChannel, &stc);
        // Copied once, so that the sign check and the subtraction use the same value. With a first
        // pts of 90000 and an STC of 540000 the result is 10 seconds; a negative value on either
        // side gives 0.
        int32_t first = g_first_pts;
        g_SongPlaySec = (int32_t)stc < 0 || first < 0 ? 0 : (stc - (uint32_t)first) / PTS_PER_SEC;
    }
    if (g_DVD_cur_sec != g_SongPlaySec) {
        if (g_SongTotalSec == 0) g_SongTotalSec = 1;
        g_DVD_cur_sec = g_SongPlaySec.load();
    }
}

// Redraws only when the second differs from the one drawn last. g_clock_drawn starts at
// UINT32_MAX, so second 0 is drawn too.
void cd_clock(void) {
    if (g_DVD_Show_Time != 1 || g_DVD_cur_sec == g_clock_drawn) return;
    char text[16];
    draw_clock(g_DVD_cur_sec, text, sizeof text);
    g_clock_drawn = g_DVD_cur_sec;
}

void log_cell_change(void) {
    DPRINTF(3, "g_DVD_prev_sec = %d, g_SongPlaySec = %d, g_DVD_TotalSec = %d, g_DVD_cell_end_time = %d",
            (int)g_DVD_prev_sec, (int)g_SongPlaySec, (int)g_DVD_TotalSec, (int)g_DVD_cell_end_time);
}

void log_trick_jump(void) {
    DPRINTF(3, "g_DVD_cur_sec = %d, g_DVD_TotalSec = %d", (int)g_DVD_cur_sec, (int)g_DVD_TotalSec);
}

// Makes one jump: back in mode 1, forward in the other nonzero modes. With CD_Flag 2 it moves by
// 10 seconds and seeks by time, otherwise it repositions the reader by sectors, 75 to a second.
// Too near the start or at the end it sends a cell key instead.
void trick_step(void) {
    uint32_t cur = g_DVD_cur_sec;
    if (g_DVD_Trick_Mode == 1 && CD_Flag == 2) {
        // From 11 the step lands on 1, never on 0, which below stands for a cell change.
        if (cur < 11) {
            log_trick_jump();
            Proc_DVDModeIR(KEY_PREVIOUS_CELL);
            cur = 0;
        } else {
            cur -= 10;
        }
        g_DVD_prev_sec = cur;
    } else if (g_DVD_Trick_Mode == 1) {
        if (cur < 3) {
            log_trick_jump();
            Proc_DVDModeIR(KEY_PREVIOUS_CELL);
            cur = 0;
            g_DVD_prev_sec = 0;
        } else {
            // At second 10 this reads from 600 sectors into the cell, which is second 8. As cur is
            // at least 3 here, the target stays behind the cell's first sector.
            disc_reader_at(CellSector[CurrentCell][0] + 75 * cur - 150);
            cur -= 2;
        }
    } else if (CD_Flag == 2) {
        if (cur < g_DVD_TotalSec) {
            cur += 10;
        } else {
            log_trick_jump();
            Proc_DVDModeIR(KEY_NEXT_CELL);
            cur = 0;
        }
        g_DVD_prev_sec = cur;
    } else {
        if (cur < g_DVD_TotalSec) {
            disc_reader_at(CellSector[CurrentCell][0] + 75 * cur + 150);
            g_DVD_prev_sec = cur + 2;
        } else {
            log_trick_jump();
            Proc_DVDModeIR(KEY_NEXT_CELL);
            cur = 0;
            g_DVD_prev_sec = 0;
        }
    }
    g_DVD_cur_sec = cur;
    // The branches that sent a cell key leave cur at 0, so no seek or flush follows the key.
    if (cur != 0) {
        if (CD_Flag == 1) {
            uint32_t cell = g_DVD_cur_cell < 32 ? g_DVD_cur_cell : 31;
            DPRINTF(3, "CurrentSector = %ld, CellSector[%d][0] = %ld", (long)CurrentSector, (int)cell,
                    (long)CellSector[cell][0]);
            if (CurrentSector > CellSector[cell][1])
                Proc_DVDModeIR(KEY_NEXT_CELL);
            else if (CurrentSector < CellSector[cell][0])
                Proc_DVDModeIR(KEY_PREVIOUS_CELL);
        } else if (CD_Flag == 2) {
            DVD_SeekToSecond(cur);
        }
        // Data queued from the old position has to go, or it would still be played after the jump.
        NEXUS_Playpump_Flush(playpump);
        NEXUS_VideoDecoder_Flush(videoDecoder);
        // With 0 here the next nonzero time counts as a change, which lets Get_Current_PlayTime
        // remember a new pts for the next step.
        g_DVD_cur_sec = 0;
    }
    g_trick_pts_valid = false;
    read_byte = 0;
}

// Sound stops when stepping begins and starts again when the mode returns to 0; going from one
// trick mode to another only updates the remembered mode. While g_audio_start is not 1 nothing is
// remembered, so the change is handled later.
void trick_mode_change(void) {
    if (g_audio_start != 1 || g_DVD_Trick_Mode == g_trick_mode_seen) return;
    DPRINTF(3, "tmp_trick_mode = %d, g_DVD_Trick_Mode = %d", (int)g_trick_mode_seen, (int)g_DVD_Trick_Mode);
    if (g_trick_mode_seen == 0) {
        NEXUS_AudioDecoder_Flush(audioDecoder);
        NEXUS_AudioDecoder_Stop(audioDecoder);
    } else if (g_DVD_Trick_Mode == 0) {
        NEXUS_AudioDecoderStatus as{};
        NEXUS_AudioDecoder_GetStatus(audioDecoder, &as);
        if (as.started) NEXUS_AudioDecoder_Stop(audioDecoder);
        NEXUS_AudioDecoder_Start(audioDecoder, &audioProgram);
    }
    g_trick_mode_seen = g_DVD_Trick_Mode;
}
}  // namespace

// Adds g_DVD_cur_Timebase to the decoder's seconds: a base of 120 and a pts of 450000 give 130. If
// the playpump gives no status, time, subtitles and trick steps all stay as they are.
void Get_Current_PlayTime(void) {
    NEXUS_PlaypumpStatus ps;
    if (NEXUS_Playpump_GetStatus(playpump, &ps) != NEXUS_SUCCESS) return;
    NEXUS_VideoDecoderStatus vs{};
    NEXUS_VideoDecoder_GetStatus(videoDecoder, &vs);
    const uint32_t pts = vs.pts;
    g_SongPlaySec = pts / PTS_PER_SEC;

    if (spu_diaplay_index != spu_save_index) {
        const SPU_Data& s = spu_data[spu_diaplay_index % 100];
        // Halving brings the subtitle's stamp to the 45 kHz scale: a PTS of 900000 with a delay of
        // 500 ms is due at 472500.
        if (pts >= s.PTS / 2 + s.delay_ms * PTS_PER_MS) Show_DVD_Subtitle();
    } else if (spu_clear_index != spu_diaplay_index) {
        const SPU_Data& s = spu_data[spu_clear_index % 100];
        if (s.clear_ms != 0 && pts >= s.PTS / 2 + s.clear_ms * PTS_PER_MS) Clear_DVD_Subtitle();
    }

    const uint32_t played = g_SongPlaySec;
    const uint32_t t = played + (uint32_t)g_DVD_cur_Timebase;
    if (t != g_DVD_cur_sec && played != 0) {
        // A count back at 1 after a higher second means that the time stamps started again.
        if ((played == 1 && played < g_DVD_prev_sec) || t > g_DVD_TotalSec || t >= g_DVD_cell_end_time) {
            log_cell_change();
            DVD_CellChanged();
        } else if (g_DVD_RepeatMode == 1 && (t >= g_DVD_TotalSec - 1 || t >= g_DVD_cell_end_time - 1)) {
            log_cell_change();
            DVD_CellChanged();
        } else {
            g_DVD_cur_sec = t;
            g_DVD_prev_sec = played;
        }
        if (!g_trick_pts_valid) {
            g_trick_pts = pts;
            g_trick_pts_valid = true;
        }
        if (g_DVD_Show_Time == 1) {
            char text[16];
            draw_clock(g_DVD_cur_sec, text, sizeof text);
            if (g_DVD_cur_sec % 30 == 0)
                DPRINTF(3, "current_playback_time = [%s], g_DVD_cur_cell = %d", text, (int)g_DVD_cur_cell);
        }
    }
    // The pts must have moved since it was remembered, so the decoder has advanced before the next
    // jump.
    if (g_DVD_Trick_Mode != 0 && g_trick_pts_valid && pts != g_trick_pts && played != 0) trick_step();
    trick_mode_change();
}

// The width must match the text drawn, at 24 pixels a byte: six bytes clear 144 pixels.
void player_erase_disc_tip(void) {
    int width = 0;
    if (JOBFlag1 == 1)
        width = 192;
    else if (JOBFlag1 == 2)
        width = 24 * (int)strlen(subtitle_Language[subtitle_no % 32]);
    else if (JOBFlag1 == 3)
        width = 24 * (int)strlen(DVDMode_Msg[g_DVD_RepeatMode == 1 ? 7 : 6]);
    if (width > 0) TV_FillSurface(100, 200, width, 48, 0);
}

// The first call at step 0 only takes the start time; later calls wait until Clean_Sec, compared
// here in milliseconds, has passed.
void DVDCheck_Job(void) {
    uint32_t now = (uint32_t)plat_clock_ms();
    if (JOBStep1 == 0) {
        Clean_Start = now;
        JOBStep1 = 1;
        return;
    }
    if (JOBStep1 != 1 || JOBFlag1 == 0 || now - Clean_Start < Clean_Sec) return;
    // Must come before JOBFlag1 is cleared, since the flag selects the width to erase.
    player_erase_disc_tip();
    JOBStep1 = 0;
    JOBFlag1 = 0;
}

void player_draw_disc_clock(uint32_t sec) {
    char text[16];
    draw_clock(sec, text, sizeof text);
}

// Gives the wait until the play time next needs an update, under the same conditions as the file
// clock in player_update_play_time.
unsigned player_play_time_due_ms(void) {
    const PlayerItem& it = g_player_item;
    if (g_paused_flag || g_Marquee_exit != 0 || g_playpump_start != 0 || it.pcm_item || it.wav_song)
        return PLAYER_WATCH_MS;
    const int32_t first = g_first_pts;
    if (g_video_type == 4 || first == -1) return PLAYER_IDLE_MS;
    uint32_t stc = 0;
    NEXUS_StcChannel_GetStc(stcChannel, &stc);
    if ((int32_t)stc < 0 || first < 0) return PLAYER_IDLE_MS;
    const uint32_t into = (stc - (uint32_t)first) % PTS_PER_SEC;
    // Rounds up and adds 1 ms so that the wake-up falls after the second has changed: with 1000
    // ticks left it gives 23 + 1 = 24 ms, capped at PLAYER_WATCH_MS.
    return std::min(PLAYER_WATCH_MS, (PTS_PER_SEC - into + PTS_PER_MS - 1) / PTS_PER_MS + 1);
}

void player_update_play_time(void) {
    const PlayerItem& it = g_player_item;
    // g_playpump_start separates the two sources of g_SongPlaySec: 0 leads to the file clock, 1 to
    // the disc's decoder time.
    if (!g_paused_flag && g_Marquee_exit == 0 && g_playpump_start == 0 && !it.pcm_item && !it.wav_song)
        file_play_time();
    if (it.pcm_item && g_DVD_Mode == 1) cd_clock();
    if (g_playpump_start == 1 && g_DVD_Mode == 1 && g_USB_Mode == 0 && !g_paused_flag) Get_Current_PlayTime();
}
