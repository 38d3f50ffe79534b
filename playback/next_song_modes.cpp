// Picks of the next-song thread's modes: setup and recording previews, disc, TV USB media,
// random play and public play.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/catalogue/catalogue_lock.h"
#include <string_view>
#include <sys/time.h>

#include "core/setup.h"
#include "core/settings/side_settings.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/usb/usb_file_list.h"
#include "library/usb/vga_usb_media.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/next_song_picks.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr unsigned RING_PAUSE_US = 1000;
// Random songs drawn in one pass before the filler plays instead: a catalogue whose songs are
// on no drive would otherwise be drawn from for ever.
constexpr int RANDOM_DRAWS_PER_PASS = 16;

void hold_player() { g_song_play_status.store(4, std::memory_order_release); }

void pick_setup_test_song() {
    g_play_path[0] = '\0';
    char file[256];
    const int ext = find_song_on_drives(SETUP_TEST_SONG, file);
    if (ext < 0) {
        // Nothing to play: hold until the setup page asks again or is left.
        DPRINTF(2, "%s not found, nothing to preview", SETUP_TEST_SONG);
        hold_player();
        return;
    }
    // The ten song types play as video here; a recorded-only type keeps its own.
    next_song_publish_path(file, ext < SONG_TYPE_COUNT ? 0 : video_type_of(song_file_types[ext]));
    DPRINTF_TRACE(2, " SetupPageFlag = 0x%02x *******************", SetupPageFlag);
}

void pick_recording_preview() {
    const int index = preview_npage * 6 + OSDSongCursorIndex;
    if (usb_list_total_count < 1 || index < 0 || index >= USB_LIST_ROWS || USB_LIST[index].dir_flag != 0) {
        hold_player();
        return;
    }
    const USB_SONG_LIST& entry = USB_LIST[index];
    const std::string_view suffix(entry.suffix, strnlen(entry.suffix, sizeof entry.suffix));
    const char type = suffix == "wmv" ? 3 : suffix == "avi" ? 2 : suffix == "mp3" ? 4 : 0;
    char path[256];
    snprintf(path, sizeof path, "%.*s", (int)strnlen(entry.file_path, sizeof path - 1), entry.file_path);
    g_current_vocal_type = 0;
    next_song_publish_path(path, type);
    DPRINTF(1, "g_song_play_status:%d", (int)g_song_play_status.load());
}

void public_play_off() {
    Multi_PublicPlayFlag = 0;
    if (Save_PublicSetting(0) != 0) DPRINTF(1, "public play is off until the restart: its setting not written");
}

unsigned char next_public_entry(unsigned char order) { return order >= PUBLIC_PLAY_ENTRIES - 1 ? 0 : order + 1; }

bool public_entry_empty(const MULTI_PUBLICPLAY& entry) { return entry.Multi_SongNo[0] == '\0'; }
}  // namespace

void next_song_pick_preview(void) {
    if (SetupPageFlag == 2 && usb_copy_flag == 0 && copy_disc_flag == 0 && g_Preview_Flag == 1) {
        pick_setup_test_song();
    } else if (usb_copy_flag != 0 && g_MountCount < 2) {
        BKNI_Sleep(1000);  // no USB disk to record from yet; the status stays 1
    } else if (usb_copy_flag == 0) {
        // The disc code has written g_play_path and its own values already.
        if (copy_disc_flag != 0 || next_song_disc_mode()) {
            g_current_vocal_type = 0;
            if (g_video_type != 6) g_video_type = 0;
            next_song_publish();
        }
    } else {
        pick_recording_preview();
    }
    next_song_state.last_preview = g_Preview_Flag;
}

void next_song_pick_usb_media(void) {
    int index = file_index;
    if (g_USB_Mode == 4) {
        index = file_page * 10 + file_index;
    } else {
        clean_screen = 1;
    }
    if (index < 0 || index >= USB_FILE_ROWS) {
        DPRINTF(2, "g_USB_file_list[%d] is outside the list", index);
        return;
    }
    // The TV USB browser's list: the player steps one entry on at every file it takes.
    if (g_USB_Mode == 255 && g_USB_file_count > 0) file_index = (index + 1) % g_USB_file_count;
    const char* name = g_USB_file_list[index];
    const size_t length = strnlen(name, sizeof g_USB_file_list[0] - 1);
    char tmp[5] = {};
    const size_t from = length < 4 ? 0 : length - 4;
    for (size_t i = from; i < length; i++) tmp[i - from] = (char)tolower((unsigned char)name[i]);
    DPRINTF(1, "g_USB_file_list[%d] = %.*s, tmp = %s, g_USB_Mode = %d\n", index, (int)length, name, tmp, g_USB_Mode.load());
    if (g_MountCount < 2 && g_DVD_Mode == 0) {
        // The USB disk is gone. The file cannot start, so no end of it will come: the stop key is
        // posted here, as at a file's end, and the mode's loop leaves.
        DPRINTF_TRACE(2, "g_USB_Mode = %d ==> Key_Stop", g_USB_Mode.load());
        usb_stop_when_no_disk();
        BKNI_Sleep(1000);
    }
    const std::string_view suffix(tmp);
    const char type = suffix == ".wmv" ? 3 : suffix == ".avi" ? 2 : suffix == ".mp3" || suffix == ".wma" ? 4
                      : suffix == ".wav" ? 5 : 0;
    char path[256];
    snprintf(path, sizeof path, "%.*s", (int)length, name);
    g_current_vocal_type = 0;
    next_song_publish_path(path, type);
}

bool next_song_pick_usb_page(void) {
    char path[USB_DIR_PATH_BYTES];
    if (vga_usb_video_play_get(path) != 1) return false;
    if (strlen(path) >= sizeof g_play_path) DPRINTF(2, "USB path too long for the player: %s", path);
    g_current_vocal_type = 0;
    next_song_publish_path(path, vga_usb_media_video_type(path));
    return true;
}

void next_song_pick_random(void) {
    NextSongState& st = next_song_state;
    bool drawn = false, filler = false;
    {
        CatalogueRead catalogue(g_catalogue_lock);
        PlayListLock lock(0, RING_PAUSE_US);
        filler = play_list_ordered_count() == 0;
        OrderSongCount = 0;
        g_cur_point = 0;
        g_save_point = 0;
        if (g_local_song_cnt != 0 && g_SongData != nullptr && st.random_draws < RANDOM_DRAWS_PER_PASS) {
            struct timeval tv;
            const uint32_t r = plat_gettimeofday(&tv) == 0 ? (uint32_t)tv.tv_usec : (uint32_t)rand();
            F8_Song_Index = r % g_local_song_cnt;
            play_list_append_locked(&g_SongData[F8_Song_Index]);
            g_play_list_public_head = true;
            st.random_draws++;
            drawn = true;
        }
    }
    if (filler)
        Vexo_VGA_Update_Inquery_Filler();
    else
        Vexo_VGA_Update_Inquery();
    if (!drawn) {
        // An empty catalogue, or none of the songs drawn is on a drive: the filler plays.
        DPRINTF(2, "no song to draw => play %s", FILLER_VIDEO);
        first_play = 1;
        F9_Flag = 1;
    }
}

void next_song_pick_public(void) {
    NextSongState& st = next_song_state;
    if (PublicPlay_Order > PUBLIC_PLAY_ENTRIES - 1) PublicPlay_Order = 0;
    bool any = false;
    for (const MULTI_PUBLICPLAY& entry : MultiPlayList) any = any || !public_entry_empty(entry);
    if (!any) public_play_off();

    if (st.last_preview != 0) {
        st.last_preview = 0;  // the entry a preview interrupted is tried again
    } else if (Multi_PublicPlayNo == next_song_number_value(MultiPlayList[PublicPlay_Order].Multi_SongNo)) {
        PublicPlay_Order = next_public_entry(PublicPlay_Order);  // it was the song just played
    }

    for (int examined = 1; Multi_PublicPlayFlag == 1; examined++) {
        const MULTI_PUBLICPLAY& entry = MultiPlayList[PublicPlay_Order];
        if (public_entry_empty(entry)) {
            PublicPlay_Order = next_public_entry(PublicPlay_Order);
            if (examined >= PUBLIC_PLAY_ENTRIES + 1) {
                public_play_off();
                DPRINTF(2, "All Multi_PublicPlay song not found => play conti0.mpg");
            }
            continue;
        }
        char file[256];
        const bool found = find_song_on_drives(entry.Multi_SongNo, file) >= 0;
        // Public play's song goes in (and F9_Flag with it) only while the ring is still empty:
        // a guest's order that came since the pick looked plays instead, as an order does.
        int added = -1;
        if (found) {
            CatalogueRead catalogue(g_catalogue_lock);
            added = play_list_public_song(entry.Multi_SongNo);
        }
        if (added == 0) break;
        if (added == 1) {
            g_audio_flag = entry.Song_Chanel != 0 ? 2 : 1;
            break;
        }
        PublicPlay_Order = next_public_entry(PublicPlay_Order);
        if (examined >= PUBLIC_PLAY_ENTRIES) {
            F9_Flag = 0;
            public_play_off();
        }
    }
    if (Multi_PublicPlayFlag == 0) {
        first_play = 1;
        F9_Flag = 1;
    }
}
