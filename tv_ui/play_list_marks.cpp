// Which song a drawn row of the play list is: marked when the row is drawn, found again when an
// edit aimed at it runs, after songs ended or other producers edited the list meanwhile.
#include <cstdlib>
#include <cstring>

#include "platform/host/plat_clock.h"
#include "tv_ui/play_list.h"

namespace {
bool same_song(const SONGDATA& a, const SONGDATA& b) { return memcmp(&a, &b, sizeof a) == 0; }

// Whether a repaint for a change of the list is under way (main thread only).
int g_change_repaints;

bool shows_song(const PlayListMark& m) { return m.position >= 0 && m.index >= 0; }
}  // namespace

PlayListChangeRepaint::PlayListChangeRepaint() { g_change_repaints++; }
PlayListChangeRepaint::~PlayListChangeRepaint() { g_change_repaints--; }

void PlayListRows::drawn(int row, const PlayListMark& m) {
    if (row < 0 || row >= PLAY_LIST_PAGE_ROWS) return;
    const PlayListMark& was = mark[row];
    const bool moved = shows_song(was) != shows_song(m) || (shows_song(m) && !same_song(was.song, m.song));
    if (g_change_repaints > 0 && moved) {
        changed_ms[row] = plat_clock_ms();
        stamped[row] = true;
    } else if (g_change_repaints == 0) {
        stamped[row] = false;  // the guest asked for this drawing and sees it as it comes
    }
    mark[row] = m;
}

bool PlayListRows::settled(int row) const {
    if (row < 0 || row >= PLAY_LIST_PAGE_ROWS || !stamped[row]) return true;
    return plat_clock_ms() - changed_ms[row] >= PLAY_LIST_ROW_SETTLE_MS;
}

PlayListMark play_list_mark_locked(int position) {
    PlayListMark m;
    m.position = position;
    if (position < 0 || position >= OrderSongCount) return m;
    m.index = (g_cur_point + position) % SONG_LIMIT;
    m.song = g_Play_List[m.index];
    return m;
}

int song_list_find(const SONGDATA* list, int count, const PlayListMark& mark) {
    if (mark.index < 0) return -1;
    if (mark.index < count && same_song(list[mark.index], mark.song)) return mark.index;
    int found = -1;
    for (int p = 0; p < count; p++)
        if (same_song(list[p], mark.song) && (found < 0 || abs(p - mark.position) < abs(found - mark.position)))
            found = p;
    return found;
}

int play_list_find_locked(const PlayListMark& mark) {
    if (mark.index < 0) return -1;
    // An entry keeps its ring index while the songs before it end; other edits move the
    // records, and the song is then the copy nearest to where it was drawn.
    const int at = play_list_position(mark.index);
    if (at >= 0 && same_song(g_Play_List[mark.index], mark.song)) return at;
    int found = -1;
    for (int p = 0, i = g_cur_point; p < OrderSongCount; p++, i = play_list_next(i))
        if (same_song(g_Play_List[i], mark.song) && (found < 0 || abs(p - mark.position) < abs(found - mark.position)))
            found = p;
    return found;
}
