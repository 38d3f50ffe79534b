// Deleting the listed songs after the operator password: last entry first, each song's records
// and media leave every drive, songs the cloud still offers go back to its part, and the
// catalogue is loaded again. A song not deleted (a failed write, or still playing) stays listed,
// and the panel says what happened to each. Runs to its end on the main thread; a TV banner asks not to switch
// the machine off meanwhile.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "library/delete_tool.h"
#include "net/ftp_server.h"
#include "net/zav_thread_communication.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "strings/setting_unsaved_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_text.h"

unsigned g_del_playing_wait_ms = 10000;  // main thread
DeleteOutcome g_del_outcome;             // main thread

namespace {
constexpr uint32_t kShadow = 0x50000000;

const char* deleting_text() {
    return g_SetupData.Language == '2' ? "Delete songs, Don't turn it off" : "删歌中, 请勿断电";
}

// The text in the password dialog's own notice line, its entry field: red.
void touch_notice(const char* text) { favor_login_say(text, 0xFFFF0000); }

bool plays(const char* no, uint32_t item) {
    if (g_handover_item.load() != item) return false;
    const SONGDATA now = play_list_current();
    return memcmp(now.SongNo, no, 8) == 0;
}

// The player leaves song no before its files go: the next-song key every 2 s until the player
// hands over another item or the ring moves on. False when it still plays it after the limit:
// the song is then skipped, not deleted.
bool player_left(const char* no) {
    const uint32_t item = g_handover_item.load();
    if (!plays(no, item)) return true;
    const uint64_t start = plat_clock_ms();
    uint64_t next_key = start;
    while (plays(no, item)) {
        const uint64_t now = plat_clock_ms();
        if (now - start >= g_del_playing_wait_ms) {
            DPRINTF(1, "song %.8s still playing after %u ms: not deleted, it stays listed", no, g_del_playing_wait_ms);
            return false;
        }
        if (now >= next_key) {
            SendIR(25);
            next_key = now + 2000;
        }
        if (!vexo_sleep_unless_shutdown(20)) return false;
    }
    return true;
}
}  // namespace

namespace {
// Songs a failed write kept: said on the TV for a second, in the deletion banner's place.
void kept_notice(int kept, int result) {
    char text[96];
    songs_kept_count_text(text, sizeof text, kept, result);
    touch_notice(text);
    const int w = std::min(16 * (int)strlen(text), 720);
    const int x = (720 - w) / 2, y = (480 - 38) / 2;
    TV_FillSurface(0, y, 720, 38, 0xFFFF0000);
    if (g_SetupData.Language < '3')
        show_str32((uint16_t)x, (uint16_t)(y + 3), 0xFFFFFFFF, kShadow, text);
    else
        Show_System_Message((uint16_t)x, (uint16_t)(y + 3), 0xFFFFFFFF, kShadow, text, 0, __FILE_NAME__, __LINE__,
                            __func__);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
    TV_FillSurface(0, y, 720, 38, 0);
}
}  // namespace

void Delete_String_Show(char mode) {
    const char* text = deleting_text();
    const int w = std::min(16 * (int)strlen(text), 720);
    const int x = (720 - w) / 2, y = (480 - 38) / 2;
    if (mode == 0) {
        TV_FillSurface(x, y, w, 38, 0);
    } else {
        TV_FillSurface(x, y, w, 38, 0xFFFF0000);
        if (g_SetupData.Language < '3')
            show_str32((uint16_t)x, (uint16_t)(y + 3), 0xFFFFFFFF, kShadow, text);
        else
            Show_System_Message((uint16_t)x, (uint16_t)(y + 3), 0xFFFFFFFF, kShadow, text, 0, __FILE_NAME__,
                                __LINE__, __func__);
    }
    Shwo_TVContentOnHDSurface();
}

void VGA_3th_Delete_Confirm(void) { del_thread_run(); }

void del_thread_run(void) {
    touch_notice(deleting_text());
    DeleteOutcome said;
    // The songs not deleted stay listed, in their order, for the panel to show with what happened.
    std::vector<SONGDATA> left;
    while (VgaSongDelCount != 0) {
        Delete_String_Show(1);
        const SONGDATA song = g_Del_List[VgaSongDelCount - 1];
        char no[9];
        snprintf(no, sizeof no, "%.8s", song.SongNo);
        if (!player_left(no)) {
            said.playing++;
            left.push_back(song);
        } else if (const int result = songs_delete_whole({std::string(no, 8)}); result == SONGS_DELETED) {
            said.deleted++;
            {
                CatalogueEdit edit(g_catalogue_lock);
                if (g_local_song_cnt > 0) g_local_song_cnt--;
            }
            Ftp_Delete_Song(no);
        } else {
            said.kept++;
            said.kept_result = result;
            left.push_back(song);
        }
        VgaSongDelCount--;
        Delete_Refresh_Flag = true;
    }
    if (said.kept > 0) kept_notice(said.kept, said.kept_result);
    {
        CatalogueEdit edit(g_catalogue_lock);
        Open_Song();
        read_cloud_song_list();
        mark_server_new_song();
        write_pad_cloud_new_song_file_from_mem();
        Open_Singer();
    }
    std::reverse(left.begin(), left.end());
    for (size_t i = 0; i < left.size(); i++) g_Del_List[i] = left[i];
    VgaSongDelCount = (uint16_t)left.size();
    g_del_outcome = said;
    // Songs still listed are deleted by another press of the button, after the password again.
    if (VgaSongDelCount > 0) vol_passwd_flag = false;
    DPRINTF(1, "3-D deletion: %d deleted, %d kept by a failed write, %d still playing", said.deleted, said.kept,
            said.playing);
    Delete_Refresh_Flag = true;
    Delete_String_Show(0);
    Cloud_Show_Refresh_Flag = 1;
}
