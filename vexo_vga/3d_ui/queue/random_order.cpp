// Random play order: the waiting songs are shuffled in the ring itself while a backup keeps them
// in the order they were ordered, so that switching it off puts them back. The backup follows
// every song added and every song started; any other edit of the ring abandons it.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"

SONGDATA g_Play_List_bak[PLAY_LIST_ROWS];  // g_inquery_mutex

namespace {
// Ring index of queue position p (0 = the playing song).
int slot_of(int position) {
    int slot = g_cur_point + position;
    const int limit = SONG_LIMIT;
    return slot >= limit ? slot - limit : slot;
}

// Takes the lock into lock unless this thread already holds it.
void ring_lock(std::optional<PlayListLock>& lock, int site) {
    if (!play_list_lock_held()) lock.emplace(site);
}
}  // namespace

RandomSwitch play_list_random_switch(void) {
    std::optional<PlayListLock> lock;
    ring_lock(lock, __LINE__);
    const int count = OrderSongCount;
    if (count < 3) {
        if (order_song.random == 0) return RandomSwitch::kUnchanged;
        order_song.random = 0;
        return RandomSwitch::kEnded;
    }
    if (order_song.random == 0) {
        for (int p = 1; p < count; p++) g_Play_List_bak[p] = g_Play_List[slot_of(p)];
        // The generator is left unseeded, as the machine always ran it.
        for (int i = 1; i < count; i++) {
            const int j = i + rand() % (count - i);
            if (j != i) std::swap(g_Play_List[slot_of(i)], g_Play_List[slot_of(j)]);
        }
        order_song.random = 1;
        return RandomSwitch::kOn;
    }
    for (int p = 1; p < count; p++) g_Play_List[slot_of(p)] = g_Play_List_bak[p];
    order_song.random = 0;
    return RandomSwitch::kOff;
}

bool play_list_random_end(void) {
    std::optional<PlayListLock> lock;
    ring_lock(lock, __LINE__);
    const bool was_on = order_song.random != 0;
    order_song.random = 0;
    return was_on;
}

void play_list_random_record(int index) {
    std::optional<PlayListLock> lock;
    ring_lock(lock, __LINE__);
    const int count = OrderSongCount;
    if (order_song.random == 0 || count < 2 || index < 0 || index >= PLAY_LIST_ROWS) return;
    g_Play_List_bak[count - 1] = g_Play_List[index];
}

// The next-song thread, holding g_inquery_mutex, after the count went down and g_cur_point on:
// the song that started leaves the backup. It leaves it however few songs remain, or a later
// restore would bring it back in place of a waiting one.
void VGA_3th_Reload_PlayList_BackupData(char* No) {
    if (order_song.random == 0 || No == nullptr) return;
    // Entries 1 .. count held the waiting songs before the step (count is already one less).
    const int count = OrderSongCount;
    for (int i = 1; i <= count && i < PLAY_LIST_ROWS; i++) {
        if (memcmp(g_Play_List_bak[i].SongNo, No, 8) != 0) continue;
        for (int k = i; k < count && k + 1 < PLAY_LIST_ROWS; k++) g_Play_List_bak[k] = g_Play_List_bak[k + 1];
        return;
    }
}
