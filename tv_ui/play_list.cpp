// The play-list ring, its lock and the edits of the TV side.
#include "tv_ui/play_list.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/restart_ahead.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/song_playable.h"
#include "core/setup.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

SONGDATA g_Play_List[PLAY_LIST_ROWS];
std::atomic<uint16_t> SONG_LIMIT{PLAY_LIST_ROWS};
std::atomic<int32_t> g_cur_point{0};
std::atomic<int32_t> g_save_point{0};
std::atomic<uint16_t> OrderSongCount{0};
pthread_mutex_t g_inquery_mutex = PTHREAD_MUTEX_INITIALIZER;
DINDEX d2index;
std::atomic<bool> g_play_list_public_head{false};
std::atomic<bool> g_play_list_head_waits{false};

namespace {
// Whether this thread holds g_inquery_mutex through a PlayListLock.
thread_local bool t_ring_held = false;

SONGDATA copy_current() {
    const int32_t cur = g_cur_point;
    if (cur >= 0 && cur < PLAY_LIST_ROWS) return g_Play_List[cur];
    SONGDATA blank;
    memset(&blank, ' ', sizeof blank);
    return blank;
}
}  // namespace

PlayListLock::PlayListLock(int site, unsigned pause_us) {
    bool told = false;
    while (pthread_mutex_trylock(&g_inquery_mutex) == EBUSY) {
        if (site != 0 && !told) {
            printf("__LINE__=%d\n", site);
            told = true;
        }
        plat_sleep_us(pause_us);
    }
    t_ring_held = true;
}

PlayListLock::~PlayListLock() {
    t_ring_held = false;
    pthread_mutex_unlock(&g_inquery_mutex);
}

bool play_list_lock_held(void) { return t_ring_held; }

SONGDATA play_list_current(unsigned pause_us) {
    if (t_ring_held) return copy_current();
    PlayListLock lock(0, pause_us);
    return copy_current();
}

PlayListHead play_list_head(void) {
    auto copy = [] {
        PlayListHead h;
        h.count = OrderSongCount;
        const int32_t cur = g_cur_point;
        const int32_t next = play_list_next(cur);
        memset(&h.playing, ' ', sizeof h.playing);
        memset(&h.next, ' ', sizeof h.next);
        if (cur >= 0 && cur < PLAY_LIST_ROWS) h.playing = g_Play_List[cur];
        if (next >= 0 && next < PLAY_LIST_ROWS) h.next = g_Play_List[next];
        return h;
    };
    if (t_ring_held) return copy();
    PlayListLock lock(0);
    return copy();
}

int play_list_next(int index) { return index + 1 >= SONG_LIMIT ? 0 : index + 1; }

int play_list_prev(int index) { return index <= 0 ? SONG_LIMIT - 1 : index - 1; }

bool play_list_full(void) { return OrderSongCount >= SONG_LIMIT; }

int play_list_position(int index) {
    const int limit = SONG_LIMIT;
    if (index < 0 || index >= limit) return -1;
    int position = (index - g_cur_point + limit) % limit;
    // A full ring has g_save_point = g_cur_point: every index holds an entry.
    return position < OrderSongCount ? position : -1;
}

int play_list_ordered_count(void) {
    const int count = OrderSongCount;
    return count > 0 && g_play_list_public_head ? count - 1 : count;
}

int play_list_append_locked(const SONGDATA* rec) {
    if (OrderSongCount == 0) g_play_list_public_head = false;  // the new entry plays first
    const int index = g_save_point;
    g_Play_List[index] = *rec;
    g_save_point = play_list_next(index);
    OrderSongCount += 1;
    return index;
}

int play_list_insert_locked(const SONGDATA* rec) {
    const int old = g_cur_point;
    const int cur = play_list_prev(old);
    g_cur_point = cur;
    int index = cur;
    if (OrderSongCount == 0) g_play_list_public_head = false;
    // An entry that waits for a mode has not started: the new song goes in front of it.
    const bool in_front = OrderSongCount == 0 || (g_play_list_head_waits && !g_play_list_public_head);
    if (!in_front) {
        g_Play_List[cur] = g_Play_List[old];  // the playing song moves back one place
        index = old;
    }
    g_Play_List[index] = *rec;
    OrderSongCount += 1;
    return index;
}

void play_list_remove_locked(int index) {
    const int last = play_list_prev(g_save_point);
    for (int i = index; i != last; i = play_list_next(i)) g_Play_List[i] = g_Play_List[play_list_next(i)];
    g_save_point = last;
    OrderSongCount -= 1;
}

void play_list_step_locked(void) {
    g_play_list_public_head = false;
    OrderSongCount -= 1;
    g_cur_point = play_list_next(g_cur_point);
}

namespace {
// Entries holding the song number no, from the playing one up to the last; the caller holds
// g_inquery_mutex.
int count_in_list_locked(const char* no) {
    const int limit = SONG_LIMIT, first = g_cur_point, end = g_save_point;
    const int slots = first == end ? (OrderSongCount == 0 ? 0 : limit) : (end - first + limit) % limit;
    int n = 0;
    for (int k = 0, i = first; k < slots; k++, i = play_list_next(i))
        if (memcmp(g_Play_List[i].SongNo, no, sizeof g_Play_List[i].SongNo) == 0) n++;
    return n;
}
}  // namespace

PlayListOrder play_list_order(const SONGDATA& rec, bool insert) {
    PlayListOrder out;
    if (restart_ahead()) {
        out.refused = true;
        restart_ahead_refuse("touch screen");
        return out;
    }
    char no[9];
    memcpy(no, rec.SongNo, 8);
    no[8] = '\0';
    // The row's record carries the song; the pick asks the drives when its turn comes.
    out.verdict = song_playable(no, SONG_ASK_ORDER | SONG_ASK_ROW);
    if (out.verdict != SongPlay::Plays) {
        DPRINTF(2, "order of song %.8s not taken: %s", rec.SongNo, song_play_reason(out.verdict));
        return out;
    }
    PlayListLock lock(__LINE__);
    if (play_list_full()) {
        out.verdict = SongPlay::ListFull;
        return out;
    }
    DPRINTF(1, "g_cur_point=%d %d %d", (int)g_cur_point, (int)OrderSongCount, (int)g_save_point);
    const uint16_t before = OrderSongCount;
    out.index = insert ? play_list_insert_locked(&rec) : play_list_append_locked(&rec);
    out.stored = true;
    out.renew = insert || before == 1;
    out.count = OrderSongCount;
    out.copies = count_in_list_locked(rec.SongNo);
    return out;
}

namespace {
// The catalogue record of song number sno as the ring keeps it (its catalogue position in the
// line end, and in d2index); false when no song has the number. The caller holds the ring.
bool catalogue_record_locked(const char* sno, SONGDATA* rec) {
    const int position = search_song_by_no(g_SongData, (int)g_local_song_cnt, sno);
    if (position < 0) {
        fprintf(stderr, "Can't find song %.8s in %s\n", sno, "song_vexo.txt");
        return false;
    }
    *rec = g_SongData[position];
    d2index.aa = (uint16_t)position;
    rec->LF[0] = (char)(d2index.aa & 0xFF);
    rec->LF[1] = (char)(d2index.aa >> 8);
    return true;
}
}  // namespace

int MTSearch_Song(const char* sno, unsigned char xmode) {
    if (restart_ahead()) {
        restart_ahead_refuse("remote");
        return -3;
    }
    const SongPlay verdict = song_playable(sno, SONG_ASK_ORDER | SONG_ASK_DRIVES);
    if (verdict == SongPlay::NoSong) fprintf(stderr, "Can't find song %.8s in %s\n", sno, "song_vexo.txt");
    if (verdict != SongPlay::Plays) {
        DPRINTF(2, "order of song %.8s not taken: %s", sno, song_play_reason(verdict));
        return verdict == SongPlay::ListFull ? -2 : -1;
    }
    int index;
    uint16_t before;
    {
        PlayListLock lock(__LINE__);
        // Tested under the lock: two producers must not both see the last free entry.
        if (play_list_full()) return -2;
        SONGDATA rec;
        if (!catalogue_record_locked(sno, &rec)) return -1;
        before = OrderSongCount;
        index = xmode == 0 ? play_list_append_locked(&rec) : play_list_insert_locked(&rec);
    }
    Vexo_VGA_Update_Inquery();
    if (xmode == 0) {
        DPRINTF(1, "==========");
        VGA_3th_Add_PlayList_BackupData(index);
        if (before == 1) UpdateNextSongContent();
    } else {
        VGA_3th_Reset_PlayList_BackupData();
        UpdateNextSongContent();
    }
    return 1;
}

int play_list_public_song(const char* sno) {
    int index;
    {
        PlayListLock lock(__LINE__);
        if (OrderSongCount != 0) return 0;
        SONGDATA rec;
        if (!catalogue_record_locked(sno, &rec)) return -1;
        index = play_list_append_locked(&rec);
        g_play_list_public_head = true;
        F9_Flag = 1;
    }
    Vexo_VGA_Update_Inquery_Filler();
    VGA_3th_Add_PlayList_BackupData(index);
    return 1;
}

namespace {
bool is_next_song(int index) { return index == play_list_next(g_cur_point); }

// The removal shared by delete and move-to-front; the caller holds the lock and has checked
// that index is a waiting entry.
void remove_selected_locked(int index) {
    Inquery_Slid(6, play_list_position(index));
    const bool was_next = is_next_song(index);
    play_list_remove_locked(index);
    DPRINTF(1, "g_cur_point = %d, InqueryPoint = %d", (int)g_cur_point, index);
    if (was_next) UpdateNextSongContent();
}
}  // namespace

void TV_ProcInqueryDel(char xmode) {
    {
        PlayListLock lock(__LINE__);
        const int a = InqueryPoint;
        // The selection may be stale (the next-song thread moved on) or empty.
        if (play_list_position(a) < 1) {
            DPRINTF(2, "InqueryPoint = %d is no waiting song", a);
            return;
        }
        remove_selected_locked(a);
    }
    // Redrawn after the lock is let go: the view copies what it shows under the lock itself.
    if (xmode == 1) {
        InqueryPoint = -1;
        InqueryPointI = -1;
        TVShow_InqueryList(0);
    }
    Vexo_VGA_Update_Inquery();
    VGA_3th_Reset_PlayList_BackupData();
}

void TV_ProcInqueryInsert(void) {
    {
        PlayListLock lock(__LINE__);
        const int a = InqueryPoint;
        if (is_next_song(a)) {
            DPRINTF(3, "InqueryPoint = %d, g_cur_point = %d =======================================", a,
                    (int)g_cur_point);
            return;
        }
        if (play_list_position(a) < 2) {
            DPRINTF(2, "InqueryPoint = %d is no waiting song", a);
            return;
        }
        const SONGDATA rec = g_Play_List[a];
        remove_selected_locked(a);
        play_list_insert_locked(&rec);
    }
    Vexo_VGA_Update_Inquery();
    VGA_3th_Reset_PlayList_BackupData();
    UpdateNextSongContent();
    InqueryPoint = -1;
    InqueryPointI = -1;
    IPage = 0;
    if (TVMenu == 7) TVShow_InqueryList(0);
}

void play_list_keep_current(void) {
    {
        PlayListLock lock(__LINE__);
        // With nothing playing from the list there is nothing to keep: the entry at
        // g_cur_point is an old song and must not come back.
        if (OrderSongCount == 0) return;
        g_Play_List[0] = g_Play_List[g_cur_point];
        OrderSongCount = 1;
        g_cur_point = 0;
        g_save_point = 1;
    }
    Vexo_VGA_Update_Inquery();
    VGA_3th_Reset_PlayList_BackupData();
    UpdateNextSongContent();
}

void play_list_set_limit(uint16_t limit) {
    if (limit == 0 || limit > PLAY_LIST_ROWS) return;
    {
        PlayListLock lock(__LINE__);
        if (limit == SONG_LIMIT) return;
        const int keep = OrderSongCount < limit ? (int)OrderSongCount : (int)limit;
        // The playing entry's record stays at the new g_cur_point even when the list is empty:
        // its own volume is still read while it plays.
        SONGDATA kept[PLAY_LIST_ROWS];
        int from = g_cur_point;
        for (int i = 0; i < (keep > 0 ? keep : 1); i++, from = play_list_next(from)) kept[i] = g_Play_List[from];
        for (int i = 0; i < (keep > 0 ? keep : 1); i++) g_Play_List[i] = kept[i];
        SONG_LIMIT = limit;
        g_cur_point = 0;
        g_save_point = keep % limit;
        OrderSongCount = (uint16_t)keep;
    }
    Vexo_VGA_Update_Inquery();
    VGA_3th_Reset_PlayList_BackupData();
    UpdateNextSongContent();
}

PlayListDropped play_list_drop_unplayable(void) {
    // The songs are asked outside the ring's lock: the catalogue's lock comes first.
    std::vector<std::string> waiting;
    {
        PlayListLock lock(__LINE__);
        for (int q = 1, i = play_list_next(g_cur_point); q < OrderSongCount; q++, i = play_list_next(i))
            waiting.emplace_back(g_Play_List[i].SongNo, 8);
    }
    std::vector<std::string> refused;
    for (const std::string& no : waiting) {
        if (std::find(refused.begin(), refused.end(), no) != refused.end()) continue;
        const SongPlay verdict = song_playable(no.c_str(), 0);
        if (verdict == SongPlay::Plays) continue;
        DPRINTF(2, "ordered song %s can't be played (%s) and leaves the list", no.c_str(), song_play_reason(verdict));
        refused.push_back(no);
    }
    PlayListDropped out;
    if (refused.empty()) return out;
    SONGDATA told{};
    {
        PlayListLock lock(__LINE__);
        // From the last entry back, so that a removal moves none still to be looked at.
        for (int q = OrderSongCount - 1; q >= 1; q--) {
            const int i = (int)((g_cur_point + q) % SONG_LIMIT);
            if (std::find(refused.begin(), refused.end(), std::string(g_Play_List[i].SongNo, 8)) == refused.end())
                continue;
            told = g_Play_List[i];
            if (q == 1) out.next_changed = true;
            play_list_remove_locked(i);
            out.count++;
        }
    }
    if (out.count == 0) return out;
    song_missing_notice_post(told);
    VGA_3th_Reset_PlayList_BackupData();
    Vexo_VGA_Update_Inquery();
    g_needed_reshow_inquery = 1;
    return out;
}
