// Which song a drawn row of the play list is: marked when the row is drawn, found again when an
// edit aimed at it runs, after songs ended or other producers edited the list meanwhile.
#include <cstdlib>
#include <cstring>

#include "tv_ui/play_list.h"

namespace {
bool same_song(const SONGDATA& a, const SONGDATA& b) { return memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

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
