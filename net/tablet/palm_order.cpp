// The remote clients' edits of the play list: order by number, delete, play next and repeat.
// Every edit names a list position together with the song number the client believes is there,
// and is made only when both agree, under g_inquery_mutex; the views are brought up to date
// after the lock is let go. Ring arithmetic wraps at SONG_LIMIT (24 in coin mode).
#include <cstdio>
#include <cstring>

#include "core/boot/main_held.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/disc.h"
#include "net/tablet/palm.h"
#include "net/tablet/palm_parts.h"
#include "platform/host/plat_clock.h"
#include "playback/effects/sound_effects.h"
#include "playback/next_song.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/restart_ahead.h"
#include "tv_ui/song_playable.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
// An edit of a held turn left the next song's text and the TV's list to the main loop. Main
// thread only.
bool g_views_due = false;

// Ring index of list position q. The caller holds g_inquery_mutex.
int ring_at(int q) { return (int)((g_cur_point + q) % SONG_LIMIT); }

// Whether position q is a listed entry holding the 8-digit number no. The caller holds the lock.
bool names_entry(int q, const unsigned char* no) {
    return q < OrderSongCount && memcmp(g_Play_List[ring_at(q)].SongNo, no, 8) == 0;
}

// The next song changed: its text on the TV is rebuilt and the marquee runs unless a TV page
// covers it. In a held turn the main loop does it as it comes round.
void renew_next_song() {
    if (vexo_main_held()) {
        g_views_due = true;
        return;
    }
    UpdateNextSongContent();
    if (MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0 && MT_Info_Flag == 0) Start_Marquee();
}

// Ends the filler or public play so that the ordered song starts: only the item that ran
// before the edit is stopped.
void start_ordered(uint32_t running) {
    F9_Flag = 0;
    F8_Flag = 0;
    SendIR_Stop(running);
}

// An order whose start waits for a mode: the item that ran when it came, which its start ends.
// Main thread only (the WeChat relay's orders are carried out on the main loop too).
bool g_start_waits = false;
uint32_t g_start_item = 0;

// The ordered song starts now (renew: with the next song's text), or, while a mode holds
// playback, as the mode ends: public play and random play end at once; an ordered song that
// became the playing entry waits there, and a song ordered next goes in front of it.
void start_or_wait(uint32_t running, bool renew) {
    if (!mode_holds_playback()) {
        start_ordered(running);
        if (renew) renew_next_song();
        return;
    }
    F9_Flag = 0;
    F8_Flag = 0;
    {
        PlayListLock lock(__LINE__);
        if (!g_play_list_public_head) g_play_list_head_waits = true;
    }
    if (!palm_order_waiting()) {
        g_start_waits = true;
        g_start_item = running;
    }
    if (vexo_main_held())
        g_views_due = true;
    else
        UpdateNextSongContent();  // the marquee runs again as the mode ends
    DPRINTF(1, "the ordered song waits for the mode to end (item %u plays)", (unsigned)running);
}

void redraw_tv_list() {
    if (TVMenu != 7) return;
    if (vexo_main_held()) {
        g_views_due = true;
        return;
    }
    InqueryPoint = -1;
    InqueryPointI = -1;
    TVShow_InqueryList(0);
}

// Removes CR, LF and '#', closing up the text; returns its new length.
size_t strip_separators(char* text) {
    size_t n = 0;
    for (const char* p = text; *p != '\0'; p++)
        if (*p != '\r' && *p != '\n' && *p != '#') text[n++] = *p;
    text[n] = '\0';
    return n;
}

// Stores one song (mode 1 appended, mode 0 behind the playing one); the ring index written, or
// -1 when the list is full. Fullness is tested again under the lock: another producer may fill
// the ring at any time, and a write into a full ring overwrites the playing entry.
int store_song(const SONGDATA& rec, int mode) {
    PlayListLock lock(__LINE__);
    if (play_list_full()) return -1;
    return mode == 1 ? play_list_append_locked(&rec) : play_list_insert_locked(&rec);
}

// One number of an order into the list: PALM_ORDER_TAKEN, or why it was not taken (*detail then
// says why the song cannot play).
uint8_t order_one(const char* number, int mode, const char** detail) {
    if (restart_ahead()) return PALM_ORDER_NOT_KEPT;
    SongPlayable song;
    SongPlay verdict = song_playable(number, SONG_ASK_ORDER | SONG_ASK_DRIVES, &song);
    int slot = -1;
    if (verdict == SongPlay::Plays) {
        slot = store_song(song.rec, mode);
        if (slot < 0) verdict = SongPlay::ListFull;
    }
    if (verdict == SongPlay::ListFull) printf("song full !!!!!!!!!!!!!!!\n");
    if (verdict != SongPlay::Plays) {
        *detail = song_play_reason(verdict);
        return verdict == SongPlay::ListFull ? PALM_ORDER_LIST_FULL : PALM_ORDER_NO_SONG;
    }
    // Random order keeps its backup in step with the ring.
    if (mode == 1)
        VGA_3th_Add_PlayList_BackupData(slot);
    else
        VGA_3th_Reset_PlayList_BackupData();
    return PALM_ORDER_TAKEN;
}
}  // namespace

void palm_select_song(unsigned char* number, PalmOrderResult* result, const char* who) {
    presentsong((char*)number + 1, number[0] == 2 ? 0 : 1, result, who);
}

void presentsong(char* buffer, int mode, PalmOrderResult* result, const char* who) {
    PalmOrderResult r;
    const size_t n = strip_separators(buffer) / 8;
    r.asked = (int)n;
    const uint32_t running = stop_key_item();  // before the list changes
    for (size_t k = 0; k < n; k++) {
        const char* number = buffer + 8 * k;
        if (r.taken == PALM_ORDER_MOST) {
            palm_order_not_taken(r, PALM_ORDER_TOO_MANY, number, (int)(n - k), who);
            break;
        }
        char group[9];
        memcpy(group, number, 8);
        group[8] = '\0';
        printf("%s\n", group);
        const char* detail = nullptr;
        const uint8_t why = order_one(group, mode, &detail);
        if (why == PALM_ORDER_TAKEN)
            r.taken++;
        else
            palm_order_not_taken(r, why, group, 1, who, detail);
    }
    if (n == 0) palm_order_not_taken(r, PALM_ORDER_NO_SONG, "", 0, who);
    if (r.taken > 0 && (OrderSongCount == 1 || F9_Flag == 1)) start_or_wait(running, true);
    redraw_tv_list();
    Vexo_VGA_Update_Inquery();
    if (result != nullptr) *result = r;
}

void palm_drop_unplayable(void) {
    const PlayListDropped dropped = play_list_drop_unplayable();
    if (dropped.next_changed) renew_next_song();
    if (dropped.count > 0) redraw_tv_list();
}

void palm_order_catch_up(void) {
    if (g_views_due) {
        g_views_due = false;
        UpdateNextSongContent();
        redraw_tv_list();
    }
    if (!mode_holds_playback() && palm_order_waiting()) palm_order_start();
}

bool palm_order_waiting(void) {
    // Stale once another item was handed over: the list has taken the song by then.
    return g_start_waits && OrderSongCount != 0 && stop_key_item() == g_start_item;
}

void palm_order_start(void) {
    const bool waiting = palm_order_waiting();
    g_start_waits = false;
    // A song the pick held for the mode: nothing plays to be ended, and the pick's next look,
    // woken now, hands it over.
    const bool held = g_handover_head_held;
    if (held) next_song_wake();
    if (!waiting) return;
    DPRINTF(1, "the mode has ended: the ordered song starts");
    if (!held) SendIR_Stop(g_start_item);
    renew_next_song();
}

void palm_del_order_song(unsigned char* buffer) {
    const int q = buffer[0];
    printf("del order song: %d\n", (int)((g_cur_point + q) % SONG_LIMIT));
    {
        PlayListLock lock(__LINE__);
        if (q == 0 || !names_entry(q, buffer + 1)) return;
        play_list_remove_locked(ring_at(q));
        printf("i = %d g_cur_point = %d \n", (int)OrderSongCount, (int)g_cur_point);
    }
    VGA_3th_Reset_PlayList_BackupData();
    if (q == 1) renew_next_song();
    redraw_tv_list();
    g_needed_reshow_inquery = 1;
}

void palm_prior_song(unsigned char* buffer) {
    const int q = buffer[0];
    {
        PlayListLock lock(__LINE__);
        if (q == 0 || !names_entry(q, buffer + 1)) return;
        const SONGDATA kept = g_Play_List[ring_at(q)];
        for (int j = q; j >= 2; j--) g_Play_List[ring_at(j)] = g_Play_List[ring_at(j - 1)];
        g_Play_List[ring_at(1)] = kept;
    }
    VGA_3th_Reset_PlayList_BackupData();
    redraw_tv_list();
    g_needed_reshow_inquery = 1;
}

void palm_repeat_order_song(unsigned char* buffer) {
    if (restart_ahead()) return (void)DPRINTF(1, "repeat refused: the machine restarts without its list");
    const int q = buffer[0];
    const uint32_t running = stop_key_item();
    bool full = false;
    {
        PlayListLock lock(__LINE__);
        full = play_list_full();
        if (!full) {
            printf("repeat:%d\n", ring_at(q));
            // A slot past the end of the list may still hold an old copy of the song.
            if (!names_entry(q, buffer + 1)) return;
            const int t = ring_at(q + 1);
            int j = g_save_point >= SONG_LIMIT ? 0 : (int)g_save_point;
            for (;;) {
                g_Play_List[j] = g_Play_List[play_list_prev(j)];
                if (j == t) break;
                j = play_list_prev(j);
            }
            OrderSongCount += 1;
            g_save_point = play_list_next(g_save_point);
        }
    }
    if (full) {
        if (!vexo_main_held()) vga_tip_line(g_SetupData.Language == '2' ? "Song Full" : "歌曲已满");
        return;
    }
    VGA_3th_Reset_PlayList_BackupData();
    if (q == 0) renew_next_song();
    redraw_tv_list();
    if (OrderSongCount == 1 || F9_Flag == 1) start_or_wait(running, false);
    g_needed_reshow_inquery = 1;
}
