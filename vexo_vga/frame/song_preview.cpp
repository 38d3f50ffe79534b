// A short preview of a list row's song in a floating window (window 0 of the touch display),
// played by the player thread's second chain. Main thread; the hand-over with the player is
// g_vga_preview_flag (see playback/preview_player.h).
#include <cstdio>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/display/nexus_video_window.h"
#include "platform/host/plat_fs.h"
#include "playback/preview_player.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

// Top-left corners of the nine rows of a song list page.
short VGA_SongListP[9][2] = {{120, 125}, {120, 172}, {120, 218}, {120, 265}, {120, 311},
                             {120, 358}, {120, 403}, {120, 451}, {120, 496}};
int g_preview_alpha = 127;
int g_align;
long long g_preview_time_out;
unsigned g_preview_wait_ms = 3000;

namespace {
char old_songno[8];

constexpr int kFileMissing = 65, kDecoderBusy = 67;  // rows of g_VGA_String_Tip
constexpr int kAudioOnlyTip = 15;  // row of VGA_3th_other_string
constexpr int kMp3 = 5, kWav = 8;  // indices in SongType

int language(void) { return g_SetupData.Language == '1' ? 1 : g_SetupData.Language == '2' ? 2 : 0; }


}  // namespace

void vga_page_tip(const char* const* texts) {
    if (g_SetupData.VGA_BG == 2) return;
    vga_tip_line(texts[language()]);
}

namespace {
// The preview file of the song: "sd.wmv" or "sd.avi" beside it on the first drive that has one,
// else the song file itself. The extension's index in SongType, -2 for a preview file, -1 none.
int find_preview_file(const char* number, char* found) {
    char path[256];
    for (int n = 1; n <= g_MountCount; n++) {
        if (get_song_path_by_no(n, number, path) != 0) return -1;
        for (const char* suffix : {"sd.wmv", "sd.avi"}) {
            snprintf(found, 256, "%s%s", path, suffix);
            if (plat_exists(found)) return -2;
        }
    }
    for (int n = 1; n <= g_MountCount; n++) {
        if (get_song_path_by_no(n, number, path) != 0) return -1;
        const int kind = search_file_suffix_case_insensitive(path, SONG_TYPE_COUNT, SongType, found);
        if (kind >= 0) return kind;
    }
    return -1;
}

// The window's corner at its list row; rows low on the page open above the row.
void place_at_row(int index) {
    g_preview_x = VGA_SongListP[index][0];
    g_preview_y = VGA_SongListP[index][1];
    if (VGA_SongListP[8][1] + 32 < g_preview_y + 225) {
        g_preview_y = VGA_SongListP[index][1] - 148;
        g_align = 1;
    } else {
        g_align = 0;
    }
    DPRINTF_TRACE(2, "g_preview_x=%d,g_preview_y=%d", g_preview_x, g_preview_y);
}
}  // namespace

void vga_preview_stop(void) {
    g_preview_alpha = 127;
    g_proc_preview_flag = 0;
    g_preview_time_out = 0;
    g_preview_width_step = 0;
    g_vga_preview_flag = 2;
    vga_wait_player([] { return g_vga_preview_flag == 2; }, 1, g_preview_wait_ms, "the preview's stop");
}

void Vexo_Set_Vga_Preview(char* songno, int /*mode*/, int index) {
    if (songno == nullptr) {
        vga_preview_stop();
        return;
    }
    if (g_vga_preview_flag == 3) {
        Disp_preview_tip(0);
        vga_preview_stop();
        if (memcmp(songno, old_songno, sizeof old_songno) == 0) return;  // a second press only closes
    }
    if (vga_close_full_screen_window()) DPRINTF_TRACE(2, "preview**********************");
    memcpy(old_songno, songno, sizeof old_songno);
    Get_MountCount(0);
    char number[9] = {};
    memcpy(number, songno, 8);
    char found[256] = {};
    const int kind = find_preview_file(number, found);
    if (kind == -1) {
        vga_page_tip(g_VGA_String_Tip[kFileMissing]);
        return;
    }
    DPRINTF_TRACE(2, "g_play_preview_path=%s", found);
    if (kind == kMp3 || kind == kWav) {
        g_vga_preview_flag = -3;
        vga_page_tip(VGA_3th_other_string[kAudioOnlyTip]);
        return;
    }
    snprintf(g_play_preview_path, sizeof g_play_preview_path, "%s", found);
    Song_Select_Move_Proc(1);
    g_vga_preview_flag = 1;
    vga_wait_player([] { return g_vga_preview_flag == 1; }, 1, g_preview_wait_ms, "the preview's start");
    if (g_vga_preview_flag != 3) {
        vga_page_tip(g_VGA_String_Tip[kDecoderBusy]);
        return;
    }
    g_proc_preview_flag = 1;
    g_preview_time_out = 0;
    g_preview_alpha = 127;
    g_preview_width_step = 0;
    g_preview_sindex_bak = g_preview_song_index = index + 11;
    if (index >= 0 && index < 9) place_at_row(index);
}
