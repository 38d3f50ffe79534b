#include "tv_ui/song_playable.h"

#include <cstring>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "library/delete_tool.h"
#include "tv_ui/play_list.h"

namespace {
// The catalogue's word on the number: its record, and the answer unless the drives or the list
// have theirs.
SongPlay catalogue_says(const char* no, unsigned ask, SONGDATA* rec) {
    CatalogueRead read(g_catalogue_lock);
    const int at = search_song_by_no(g_SongData, (int)g_local_song_cnt, no);
    // A list entry carries its own record: only its marks are read here, and the drives decide.
    if (at < 0 && (!(ask & SONG_ASK_ORDER) || (ask & SONG_ASK_ROW))) return SongPlay::Plays;
    if (at < 0) {
        const SONGDATA* cloud = g_SongData != nullptr ? g_SongData + g_local_song_cnt : nullptr;
        return search_song_by_no(cloud, (int)g_CloudCount, no) >= 0 ? SongPlay::CloudOnly : SongPlay::NoSong;
    }
    *rec = g_SongData[at];
    if (!g_delete_marks_live) return SongPlay::Plays;
    const uint8_t marks = (uint8_t)rec->Reserved[1];
    if (marks & DELETE_MARK_DELETED) return SongPlay::Deleted;
    // A song ordered before it was picked stays in the list: it plays unless the deletion comes.
    if ((ask & SONG_ASK_ORDER) && (marks & DELETE_MARK_PICKED)) return SongPlay::Picked;
    return SongPlay::Plays;
}
}  // namespace

SongPlay song_playable(const char* no, unsigned ask, SongPlayable* out) {
    SongPlayable local;
    SongPlayable& p = out != nullptr ? *out : local;
    const SongPlay said = catalogue_says(no, ask, &p.rec);
    if (said != SongPlay::Plays) return said;
    if (ask & SONG_ASK_DRIVES) {
        p.ext = find_song_on_drives(no, p.file);
        if (p.ext < 0) return SongPlay::NoFile;
    }
    if ((ask & SONG_ASK_ORDER) && play_list_full()) return SongPlay::ListFull;
    return SongPlay::Plays;
}

const char* song_play_reason(SongPlay verdict) {
    switch (verdict) {
    case SongPlay::Plays: return "taken";
    case SongPlay::NoSong: return "no such song in the library";
    case SongPlay::CloudOnly: return "only the cloud has the song: it is downloaded, not ordered";
    case SongPlay::Deleted: return "the song was deleted";
    case SongPlay::Picked: return "the song is picked for deletion";
    case SongPlay::NoFile: return "no drive holds the song's file";
    case SongPlay::ListFull: return "the list of ordered songs is full";
    }
    return "?";
}
