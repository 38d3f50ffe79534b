// The next-song thread: at switch-on the boot video, then for every request of the player the
// next item of the play list, the filler while the list is empty, or the item of the mode on.
#include "playback/next_song.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "core/boot/main_held.h"
#include "core/setup.h"
#include "core/settings/side_settings.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song_picks.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/play_list.h"
#include "tv_ui/song_playable.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

NextSongState next_song_state;
std::atomic<bool> g_next_song_quit{false};
SONGDATA PlayedList[PLAYED_LIST_MAX];
std::atomic<uint16_t> PlayedSong_Count;
uint8_t OriginalF9_Flag;
uint32_t Multi_PublicPlayNo;
std::atomic<uint8_t> F8_Flag;
uint32_t F8_Song_Index;

namespace {
constexpr unsigned RING_PAUSE_US = 1000;

void boot_step() {
    g_play_path[0] = '\0';
    char ad[256];
    snprintf(ad, sizeof ad, "%s/adv_video0.avi", AD_VIDEO_DIR);
    const char* path = plat_exists(ad) ? ad : plat_exists(BOOT_VIDEO) ? BOOT_VIDEO : nullptr;
    if (path != nullptr) {
        first_play = 2;  // before the status: the player reads it once it sees 3
        next_song_hand_over(path, 2, '9', 0);
    } else {
        DPRINTF(2, " path = [%s] not found ================================ ", BOOT_VIDEO);
    }
    DPRINTF(1, " g_play_path = [%s] ================================ ", g_play_path);
}

// Steps to the next entry of the list, except for the first song ordered while the filler or
// the boot video ran (it waits at g_cur_point) and the song an effect video went before. In
// public play the public songs themselves go through the list while first_play stays set, so
// there the entry is held only when what played was no list entry (a guest's order during the
// boot video). An entry that waits for a mode (g_play_list_head_waits) is a song ordered while
// the mode ran: it is the next item, and once it plays the list moves on as after any list
// song. A song found on no drive is stepped past whatever played before it.
void advance_list() {
    const bool hold = std::exchange(next_song_state.hold_current, false);
    const bool from_list = std::exchange(next_song_state.list_item_played, false);
    const bool drop = std::exchange(next_song_state.drop_current, false);
    if (OrderSongCount == 0) return;
    if (!drop) {
        if (hold) return;
        if (g_play_list_head_waits) {
            first_play = 0;
            return;
        }
        if (first_play != 0 && (Multi_PublicPlayFlag != 1 || !from_list)) {
            first_play = 0;
            return;
        }
    }
    {
        PlayListLock lock(0, RING_PAUSE_US);
        // Public play's own song ending in a list with no guest's order moves no guest's row.
        const bool filler = play_list_ordered_count() == 0;
        play_list_step_locked();
        DPRINTF_EACH(1, "OrderSongCount = %d", (int)OrderSongCount);
        Inquery_Slid(4, 0);
        if (filler)
            Vexo_VGA_Update_Inquery_Filler();
        else
            Vexo_VGA_Update_Inquery();
        VGA_3th_Reload_PlayList_BackupData(reinterpret_cast<char*>(&g_Play_List[g_cur_point]));
    }
    first_play = 0;
}

// Whether the entry at g_cur_point waits for a mode: set as a mode's item is handed over, cleared
// as any other item is.
void head_waits(bool waits) {
    PlayListLock lock(0, RING_PAUSE_US);
    g_play_list_head_waits = waits;
}

// Song types whose accompaniment lies on the first channel or track.
bool standard_vocal(char type) {
    switch (type) {
    case '1': case '3': case '5': case '7': case '9': case 'F': case 'H': case 'J': return true;
    default: return false;
    }
}

// A list song that cannot play leaves the list unplayed: a guest's order is told on the TV and
// logged as the failure it is; a song public or random play drew is only noted.
void song_missing(const SONGDATA& rec, bool public_entry, SongPlay verdict) {
    int name = (int)sizeof rec.SongName;
    while (name > 0 && rec.SongName[name - 1] == ' ') name--;
    if (public_entry) {
        DPRINTF(1, "song %.8s cannot play (%s): the next song is picked", rec.SongNo, song_play_reason(verdict));
        return;
    }
    if (verdict == SongPlay::NoFile)
        DPRINTF(2, "ordered song %.8s %.*s has no file on any of the %d drives: it can't be played and leaves the list",
                rec.SongNo, name, rec.SongName, (int)g_MountCount);
    else
        DPRINTF(2, "ordered song %.8s %.*s can't be played (%s) and leaves the list", rec.SongNo, name, rec.SongName,
                song_play_reason(verdict));
    song_missing_notice_post(rec);
}

// Hands over the list song at g_cur_point (copied into rec, with whether public or random play
// put it there); false when it is on no drive.
bool hand_over_list_song(SONGDATA* rec, bool* public_entry) {
    {
        PlayListLock lock(0, RING_PAUSE_US);
        *rec = play_list_current();
        *public_entry = g_play_list_public_head;
        // It starts now, or is dropped: a song ordered next goes behind it from here on.
        g_play_list_head_waits = false;
    }
    char no[9];
    memcpy(no, rec->SongNo, 8);
    no[8] = '\0';
    SongPlayable song;
    const SongPlay verdict = song_playable(no, SONG_ASK_DRIVES, &song);
    if (verdict != SongPlay::Plays) {
        next_song_state.drop_current = true;
        song_missing(*rec, *public_entry, verdict);
        return false;
    }
    const int ext = song.ext;
    const char* file = song.file;
    const char type = (char)toupper((unsigned char)rec->SongType);
    if (type == 'J') {
        memcpy(g_mp3_name, rec->MP3Background, 3);
        g_mp3_name[3] = '\0';
        DPRINTF_EACH(2, "g_mp3_name = %s", g_mp3_name);
    }
    g_dance_flag = rec->Dance >= '1' && rec->Dance <= '8' ? 1 : 0;
    if (strcmp(song_file_types[ext], "wav") == 0) g_wav_flag = 1;
    next_song_hand_over(file, video_type_of(song_file_types[ext]), type, standard_vocal(type) ? 0 : 1);
    return true;
}

enum class Item { None, Filler, Effect, Song };

Item choose_item(SONGDATA* rec, bool* public_entry) {
    if (Multi_PublicPlayFlag == 0 && OrderSongCount == 0 && F9_Flag == 1) {
        next_song_hand_over_filler(FILLER_VIDEO);
        return Item::Filler;
    }
    if (usb_copy_flag != 0 || g_USB_Mode != 0) return Item::None;
    const int effect_no = Device_Effect_Flag;
    char effect[64];
    snprintf(effect, sizeof effect, "/mnt/vod_tolm/effect%d.mpg", effect_no);
    if (effect_no > 0 && F9_Flag == 0 && plat_exists(effect)) {
        next_song_hand_over_filler(effect);
        next_song_state.hold_current = true;  // the ordered song plays after it
        return Item::Effect;
    }
    if (OrderSongCount == 0) {
        // Nothing ordered (public play on in coin mode): never play the old entry again.
        first_play = 1;
        F9_Flag = 1;
        next_song_hand_over_filler(FILLER_VIDEO);
        return Item::Filler;
    }
    return hand_over_list_song(rec, public_entry) ? Item::Song : Item::None;
}

// Hands the chosen item over; false when nothing was found, so that the next pick follows.
bool item_step() {
    NextSongState& st = next_song_state;
    SONGDATA rec;
    bool public_entry = false;
    const Item item = choose_item(&rec, &public_entry);
    st.last_preview = g_Preview_Flag;
    if (Device_Effect_Flag != 0) Device_Effect_Flag = 0;
    if (item == Item::None) return false;
    st.list_item_played = item == Item::Song;
    if (item != Item::Song) head_waits(false);

    // A guest's song is recorded; the song public or random play put in is not, whatever F9_Flag
    // reads by now (an order during the pick clears it).
    const uint16_t played = PlayedSong_Count.load(std::memory_order_relaxed);
    if (item == Item::Song && !public_entry && played < PLAYED_LIST_MAX) {
        PlayedList[played] = rec;
        PlayedSong_Count.store(played + 1, std::memory_order_release);
    }
    Show_Message = (F9_Flag == 1 || OrderSongCount == 0) && Message_Flag == 1 ? 1 : 0;
    if (item == Item::Song && g_basic_setting.Coin_InputerFlag == '0' && Multi_PublicPlayFlag == 1)
        Multi_PublicPlayNo = next_song_number_value(rec.SongNo);
    st.last_f9 = F9_Flag;
    DPRINTF_EACH(1,
                 "path = %s, Multi_PublicPlayFlag = %d\nOriginalF9_Flag = %d, F9_Flag = %d, OrderSongCount = %d, "
                 "Message_Flag = %d, Show_Message = %d, Multi_PublicPlayNo = %d",
                 g_play_path, (int)Multi_PublicPlayFlag, OriginalF9_Flag, (int)F9_Flag, (int)OrderSongCount,
                 Message_Flag, (int)Show_Message, (int)Multi_PublicPlayNo);
    return true;
}

// A guest's song would be handed over next (no public or random play entry) while a mode holds
// playback.
bool guest_song_waits_for_mode() {
    return F8_Flag != 1 && OrderSongCount != 0 && !g_play_list_public_head && mode_holds_playback();
}

// The guest's song stays at the head, unplayed, and the status stays 1: the player waits, and the
// pick looks again every pass until the mode ends. Public play resumes after the song (its step
// for the order is taken once).
void hold_head(bool held_before) {
    head_waits(true);
    next_song_state.last_f9 = F9_Flag;
    next_song_state.head_held = true;
    g_handover_head_held = true;
    if (!held_before) DPRINTF(1, "the ordered song waits for the mode to end: nothing is handed over");
}

// One pick; true when it ended the pass.
bool pick() {
    // A held head is looked at again every pass, without a line each time.
    const bool held = std::exchange(next_song_state.head_held, false);
    if (!held) DPRINTF_EACH(1, " OrderSongCount=%d============================ ", (int)OrderSongCount);
    g_wav_flag = 0;
    // The touch-screen USB video and audio pages play their files without stepping the list.
    if (next_song_pick_usb_page()) {
        next_song_state.list_item_played = false;
        return true;
    }
    advance_list();
    // A guest ordered during public play: it resumes with the following entry.
    if (Multi_PublicPlayFlag == 1 && next_song_state.last_f9 == 1 && F9_Flag == 0) PublicPlay_Order += 1;
    if (!held) DPRINTF_EACH(1, " OrderSongCount=%d============================ ", (int)OrderSongCount);
    OriginalF9_Flag = F9_Flag;

    if ((g_SetupFlag != 0 && g_Preview_Flag != 0) || next_song_disc_mode()) {
        head_waits(true);
        next_song_pick_preview();
        return true;
    }
    if (g_USB_Mode != 0) {
        head_waits(true);
        next_song_pick_usb_media();
        return true;
    }
    if (guest_song_waits_for_mode()) {
        hold_head(held);
        return true;
    }
    if (F8_Flag == 1) {
        next_song_pick_random();
    } else if (g_basic_setting.Coin_InputerFlag == '0' && Multi_PublicPlayFlag == 1 && OrderSongCount == 0) {
        next_song_pick_public();
    } else if (OrderSongCount == 0) {
        first_play = 1;
        F9_Flag = 1;
    }
    return item_step();
}
}  // namespace

const char* mode_holding_playback(void) {
    // Work first: it runs inside the modes too, and its own waits read the keys.
    if (vexo_main_held()) return "work holds the main loop";
    if (g_SetupFlag == 1) return "the TV setup's password page is open";
    if (g_SetupFlag != 0) return "the TV setup is open";
    if (vga_setup_flag != 0) return "the touch setup is open";
    if (g_USB_Mode == 255) return "the TV USB browser is open";
    if (g_USB_Mode != 0) return "the TV USB media mode is on";
    if (g_DVD_Mode == 1) return "the disc mode is on";
    return nullptr;
}

bool mode_holds_playback(void) { return mode_holding_playback() != nullptr; }

char video_type_of(const char* ext) {
    if (strcmp(ext, "wmv") == 0) return 3;
    if (strcmp(ext, "avi") == 0) return 2;
    if (strcmp(ext, "mp3") == 0 || strcmp(ext, "wav") == 0 || strcmp(ext, "wma") == 0) return 4;
    return 0;
}

uint32_t next_song_number_value(const char* song_no) {
    uint32_t value = 0;
    for (int i = 0; i < 8 && song_no[i] >= '0' && song_no[i] <= '9'; i++) value = value * 10 + (uint32_t)(song_no[i] - '0');
    return value;
}

void next_song_pass(void) {
    Get_MountCount(0);
    if (!next_song_state.boot_done) {
        boot_step();
        next_song_state.boot_done = true;
        return;
    }
    next_song_state.random_draws = 0;
    // A song found on no drive ends no pass: the next pick drops it and goes on at once.
    while (!pick()) {
    }
}

void next_song_reset(void) { next_song_state = NextSongState{}; }

void* vexo_proc_next_song(void*) {
    while (!g_next_song_quit) {
        if (g_song_play_status.load(std::memory_order_acquire) == 1) next_song_pass();
        next_song_pause();
    }
    return nullptr;
}
