// The play-list ring: every ordered song waits here until the next-song thread takes it.
// Producers on the main thread (and the next-song thread for public and random play) append
// or insert; the next-song thread is the only consumer.
#pragma once
#include <atomic>
#include <cstdint>
#include <pthread.h>

#include "core/setup.h"
#include "tv_ui/song_playable.h"

constexpr int PLAY_LIST_ROWS = 200;
constexpr uint16_t PLAY_LIST_COIN_LIMIT = 24;

// Catalogue position of the last song ordered by number, as the two bytes stored in an entry.
typedef union {
    uint16_t aa;
    unsigned char bb[2];
} DINDEX;

// Storage of the ring; entries 0 .. SONG_LIMIT - 1 take part. Edited and read only under
// g_inquery_mutex (play_list_current copies the playing entry).
extern SONGDATA g_Play_List[PLAY_LIST_ROWS];
// Ring size and capacity: 200, or 24 in coin mode. Changed only by play_list_set_limit.
extern std::atomic<uint16_t> SONG_LIMIT;
// The counters change only under g_inquery_mutex. They are atomic because the next-song
// thread and the TV texts read them without the lock.
extern std::atomic<int32_t> g_cur_point;        // the playing entry (= g_save_point when empty)
extern std::atomic<int32_t> g_save_point;       // the next free entry
extern std::atomic<uint16_t> OrderSongCount;    // entries from g_cur_point up to g_save_point
extern pthread_mutex_t g_inquery_mutex;
// Whether the playing entry is one that public or random play put into the ring itself, no
// guest's order. Changed only under g_inquery_mutex, with the entries; read without the lock by
// the next-song thread (its own writes) and the touch pages.
extern std::atomic<bool> g_play_list_public_head;
// The playing entry has not started and waits for a mode to end: a mode's own item was handed
// over last (the disc, a file of a USB media mode, a setup or recording preview), or a guest's
// song went into the empty list while a mode held playback. The next pick plays that entry
// instead of stepping past it, and a song ordered to play next goes in front of it. Set by the
// next-song thread (a mode's item) and the ordering (main thread); cleared by the next-song
// thread when it hands any other item over. Changed under g_inquery_mutex.
extern std::atomic<bool> g_play_list_head_waits;
// Main thread (and the next-song thread's public play), under g_inquery_mutex.
extern DINDEX d2index;

// Holds g_inquery_mutex for a scope, taken by polling as every editor does: while it is busy,
// pause pause_us. A non-zero site is printed as "__LINE__=%d" once per wait.
class PlayListLock {
public:
    explicit PlayListLock(int site, unsigned pause_us = 1);
    ~PlayListLock();
    PlayListLock(const PlayListLock&) = delete;
    PlayListLock& operator=(const PlayListLock&) = delete;
};

// Whether this thread holds g_inquery_mutex through a PlayListLock: a reader that may be called
// from inside an edit takes the lock only when this is false.
bool play_list_lock_held(void);

// A copy of the playing entry, taken under g_inquery_mutex (insert-first rewrites that entry).
// The only way to read it outside the ring's editors; a thread that already holds the lock
// through PlayListLock gets its copy without taking it again.
SONGDATA play_list_current(unsigned pause_us = 1);

// The count, the playing entry and the one after it (wrapping at SONG_LIMIT), copied together
// under g_inquery_mutex (or without taking it again when this thread holds it).
struct PlayListHead {
    uint16_t count;
    SONGDATA playing, next;
};
PlayListHead play_list_head(void);

// ---- Ring steps; the caller holds g_inquery_mutex ----
int play_list_next(int index);  // the following index, wrapping at SONG_LIMIT
int play_list_prev(int index);
bool play_list_full(void);
// Queue position of ring index (0 = the playing entry), or -1 when it holds no entry.
int play_list_position(int index);
// Stores rec behind the last entry; returns its ring index.
int play_list_append_locked(const SONGDATA* rec);
// Stores rec directly behind the playing entry (at the new g_cur_point when the list is
// empty, or in front of an entry that waits for a mode, so that it plays next without
// advancing); returns its ring index.
int play_list_insert_locked(const SONGDATA* rec);
// Removes the entry at ring index, closing the gap up to g_save_point.
void play_list_remove_locked(int index);
// The next-song thread's step to the next entry: one entry fewer, g_cur_point advanced.
void play_list_step_locked(void);

// An order of the touch skins, asked first whether the song can play (song_playable), then stored
// under g_inquery_mutex. The full test is made under the lock too: another producer (the TV, a tablet, the next-song thread's public play) may fill the ring
// between the caller's look and the lock, and a write into a full ring overwrites the playing
// entry.
struct PlayListOrder {
    bool stored = false;  // false: nothing changed, refused or verdict says why
    bool refused = false;  // orders are refused (restart_ahead): the TV said so
    SongPlay verdict = SongPlay::Plays;
    int index = -1;       // ring index written
    bool renew = false;   // the next song changed (play next, or the first behind the playing one)
    int count = 0;        // entries after the edit
    int copies = 0;       // entries of this song number after the edit
};
// insert: behind the playing song, else appended.
PlayListOrder play_list_order(const SONGDATA& rec, bool insert);

// A song of the list as a page drew it on a row. An edit aimed at the row runs later (a press's
// release, the end of a drag, a preview's button): by then songs may have ended and other
// producers edited the list, and the rows of the page moved under the finger. The edit acts on
// the song marked, wherever it stands by then.
struct PlayListMark {
    int position = -1;  // queue position when drawn; -1: no row was drawn
    int index = -1;     // ring index when drawn; -1: the row showed no song
    SONGDATA song{};
};
// The mark of queue position; a position past the list marks an empty row. The caller holds
// g_inquery_mutex.
PlayListMark play_list_mark_locked(int position);
// The queue position of the marked song now (0 when it plays), or -1 when it has left the
// list or the row showed none. The caller holds g_inquery_mutex.
int play_list_find_locked(const PlayListMark& mark);
// The same for a list that is no ring (the download queue: index = position): the marked
// entry when it still holds the song, else the copy nearest the marked position, else -1. The
// caller holds the list's lock.
int song_list_find(const SONGDATA* list, int count, const PlayListMark& mark);

// The marks of a page's drawn rows, with the time each row's song last changed under the
// guest's eyes: a repaint for a change of the list that moved a row's song (another song, or
// none) stamps the row; a drawing the guest asked for (a page entered or turned, the guest's own
// edit) stamps none. A finger already on its way was aimed at what the row showed before, so a
// press on a row within PLAY_LIST_ROW_SETTLE_MS of its change is no edit: the row lights as it
// is pressed and nothing else happens. Main thread (the pages' own tables).
constexpr uint64_t PLAY_LIST_ROW_SETTLE_MS = 1500;
constexpr int PLAY_LIST_PAGE_ROWS = 9;
struct PlayListRows {
    PlayListMark mark[PLAY_LIST_PAGE_ROWS];
    uint64_t changed_ms[PLAY_LIST_PAGE_ROWS] = {};
    bool stamped[PLAY_LIST_PAGE_ROWS] = {};
    // Row drawn with mark m (rows past the table are ignored).
    void drawn(int row, const PlayListMark& m);
    // Whether a press on row may act now: not within the settle time of its change.
    bool settled(int row) const;
};
// Held by the main thread around a repaint that follows a change of the list made elsewhere (the
// queue notice): while it lives, PlayListRows::drawn stamps the rows whose songs changed.
class PlayListChangeRepaint {
public:
    PlayListChangeRepaint();
    ~PlayListChangeRepaint();
    PlayListChangeRepaint(const PlayListChangeRepaint&) = delete;
    PlayListChangeRepaint& operator=(const PlayListChangeRepaint&) = delete;
};

// The songs guests ordered and still wait for or hear: the entries less a public-play entry
// that plays. The touch skins' counts and lists show these.
int play_list_ordered_count(void);

// ---- Edits of this subsystem ----
// Orders the catalogue song with the eight-digit number sno: xmode 0 appends, 1 places it
// behind the playing song. 1, -1 when the song cannot play (song_playable), -2 when full, -3
// when orders are refused (restart_ahead: the TV said so).
int MTSearch_Song(const char* sno, unsigned char xmode);
// Public play's song: the catalogue song numbered sno becomes the playing entry of the empty
// ring, marked as no guest's order, and F9_Flag is set with it under the lock (an order that
// takes the lock next sees public play on and starts at once). 1 added; 0 the ring holds an
// order that came after the caller looked, nothing added; -1 no catalogue song has the number.
int play_list_public_song(const char* sno);
// Deletes the entry InqueryPoint selected on the TV ordered-songs page; xmode 1 also clears the
// selection and redraws the page. A selection that is no waiting entry changes nothing.
void TV_ProcInqueryDel(char xmode);
// Moves the entry InqueryPoint so that it plays next.
void TV_ProcInqueryInsert(void);
// Keeps only the playing song (the service code of the number entry).
void play_list_keep_current(void);
// Changes SONG_LIMIT (200, or 24 in coin mode) in one locked step that leaves a valid ring: the
// playing entry and the waiting ones that fit stay, in order, from index 0 on.
void play_list_set_limit(uint16_t limit);

// The waiting entries whose songs can no longer play (song_playable without the drives: the
// deletion tool deleted them) leave the list, the guest told on the TV as when the pick meets such a song; the
// touch views are told. The playing entry is left to the pick. The next song's text and the TV's
// list page are the caller's (a turn of held work draws nothing). Main thread, holding neither the
// catalogue's lock nor the ring's.
struct PlayListDropped {
    int count = 0;              // entries dropped
    bool next_changed = false;  // the entry after the playing one was among them
};
PlayListDropped play_list_drop_unplayable(void);
