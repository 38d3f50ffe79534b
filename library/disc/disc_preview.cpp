// The recording preview: the review page's video windows and the hole in the OSD, and the
// player's data source put on the source-list entry under the cursor (a VCD track on the raw
// sector reader, a DVD cell in its VOB file). An entry with nothing to read holds the player
// until the cursor reaches one that has.
#include <atomic>
#include <cstdio>
#include <fcntl.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/cdrom.h"
#include "library/disc/disc_preview.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_titles.h"
#include "library/tv_window.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr int TV_X = 435, TV_Y = 123, TV_W = 216, TV_H = 162;
constexpr int TOUCH_X = 773, TOUCH_Y = 184, TOUCH_W = 384, TOUCH_H = 243;
constexpr unsigned char PLAYER_END_ITEM = 25, PLAYER_PREVIEW_MOVE = 122;
constexpr char HOLD = 4;

// Set while the entry under the cursor has nothing to read and the player is held for it.
// Written by Get_PreviewData (main thread) and Change_PreviewSong (player thread).
std::atomic<bool> g_preview_nothing{false};
// Why the preview ended by itself (1 disc gone, 3 read error), handed from the player thread
// (disc_preview_read_failed) to the main thread (disc_preview_take_lost).
std::atomic<int> g_preview_lost{0};
// Failed reads in a row of the preview (player thread only).
int g_preview_failures = 0;
constexpr int LOST_DISC_GONE = 1, LOST_READ_ERROR = 3;

void open_raw_device(void) {
    if (DiscDevice != -1) return;
    DiscDevice = plat_open(cdrom_device_path, O_RDONLY | O_NONBLOCK);
    if (DiscDevice == -1) DPRINTF(1, "open %s fail !!", cdrom_device_path);
}

// The raw reader on the cursor entry's own track; false when the entry has none.
bool vcd_on_cursor(void) {
    const int cell = disc_item_cell(OSDSongCursorIndex);
    if (cell < 0) {
        DPRINTF(2, "entry %d has no track to preview", OSDSongCursorIndex);
        return false;
    }
    g_DVD_cur_cell = CurrentCell = (uint32_t)cell;
    disc_reader_at(CellSector[cell][0]);
    DPRINTF(3, "g_DVD_cur_cell = %d, CurrentSector = %ld", (int)g_DVD_cur_cell, (long)CurrentSector);
    return true;
}

// Nothing is read for an entry no VOB file holds: vob_no stays past the list, the path empty.
void dvd_nothing(int item) {
    vob_no = vob_num;
    g_play_path[0] = '\0';
    cdrom_song_start_addr = cdrom_song_end_addr = 0;
    DPRINTF(2, "entry %d: no VOB file holds its cell", item);
}

// The cursor's cell in its VOB file; false when no file holds it.
bool dvd_on_cursor(void) {
    const int item = OSDSongCursorIndex;
    if (item < 0 || item >= tmaps_index || item >= TMAP_ROWS) {
        dvd_nothing(item);
        return false;
    }
    const TMAP& t = tmaps[item];
    uint64_t offset = 0;
    const int v = dvd_locate_sector(t.ifoflag, t.s_add, &offset);
    if (v < 0) {
        dvd_nothing(item);
        return false;
    }
    vob_no = v;
    DPRINTF(3, "seek_byte = %lld", (long long)(t.s_add * 2048ULL - offset));
    // 64-bit: a cell past 4 GiB of its title set would wrap a 32-bit product.
    cdrom_song_start_addr = (int64_t)offset;
    cdrom_song_end_addr = (int64_t)t.cycle * 2048;
    dvd_vob_path(v, g_play_path, sizeof g_play_path);
    g_DVD_cur_sec = 0;
    return true;
}
}  // namespace

void Get_PreviewData(void) {
    if (copy_disc_flag == 0) return;
    g_Preview_Flag = 1;
    if (g_basic_setting.TV_format_bak > 3) place_video_window(g_window_TV, g_display_TV, TV_X, TV_Y, TV_W, TV_H, 0, true);
    place_video_window(g_window_VGA, nullptr, TOUCH_X, TOUCH_Y, TOUCH_W, TOUCH_H, -1, false);
    TV_FillSurface(TV_X, TV_Y, TV_W, TV_H, 0);
    bool playable = false;
    if (CD_Flag == 1) {
        open_raw_device();
        playable = vcd_on_cursor();
    } else if (CD_Flag == 2) {
        playable = dvd_on_cursor();
    }
    g_preview_nothing = !playable;
    DPRINTF(1, "g_paused_flag = %d, g_DVD_cur_cell = %d ************", (int)g_paused_flag, (int)g_DVD_cur_cell);
}

namespace {
// The preview shows nothing: the DVD cell's file closes and the player holds.
void hold_preview(void) {
    if (CD_Flag == 2 && file_vob != nullptr) {
        fclose(file_vob);
        file_vob = nullptr;
    }
    g_preview_nothing = true;
    g_song_play_status = HOLD;
    stop_flag = 1;
}
}  // namespace

void Change_PreviewSong(void) {
    g_DVD_cur_cell = (uint32_t)OSDSongCursorIndex;
    bool playable;
    if (CD_Flag == 1) {
        open_raw_device();
        playable = vcd_on_cursor();
    } else {
        playable = dvd_on_cursor();
        if (playable) {
            // The cell's own file: the repeat at its end reopens g_play_path.
            DVD_SeekToCell((unsigned)OSDSongCursorIndex);
            read_byte = 0;
            Player_Flush();
            DPRINTF(3, "g_DVD_cur_cell = %d", (int)g_DVD_cur_cell);
        }
    }
    if (!playable) hold_preview();
}

void disc_preview_read_failed(void) {
    const int status = cdrom_disc_status(cdrom_device_path);
    const bool gone = cdrom_status_gone(status);
    if (!gone && ++g_preview_failures < DISC_READ_TRIES) {
        BKNI_Sleep(DISC_READ_RETRY_MS);
        return;
    }
    if (gone)
        DPRINTF(1, "the disc is gone from the drive (status %d): the preview of entry %d ends", status,
                OSDSongCursorIndex);
    else
        DPRINTF(2, "entry %d can't be read (%d tries): its preview ends", OSDSongCursorIndex, DISC_READ_TRIES);
    g_preview_failures = 0;
    hold_preview();
    g_preview_lost = gone ? LOST_DISC_GONE : LOST_READ_ERROR;
}

void disc_preview_read_ok(void) { g_preview_failures = 0; }

int disc_preview_take_lost(void) { return g_preview_lost.exchange(0); }

void Test_SaveDiscData(void) { DPRINTF(3, "disc data test: nothing to do"); }

void disc_preview_play(void) {
    if (g_preview_nothing) {
        const char seen = g_song_play_status.exchange(HOLD);
        if (seen == 0) SendIR(PLAYER_END_ITEM);
        return;
    }
    char held = HOLD;
    if (!g_song_play_status.compare_exchange_strong(held, 1)) SendIR(PLAYER_END_ITEM);
}

void disc_preview_move(void) {
    if (g_preview_nothing && g_song_play_status == HOLD) {
        Get_PreviewData();
        disc_preview_play();
        return;
    }
    SendIR(PLAYER_PREVIEW_MOVE);
}

bool disc_preview_held(void) { return g_preview_nothing; }
