// Texts of the information and number-entry strips.
#include "tv_ui/osd/banner_texts.h"

#include <cstdio>

#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/play_list.h"

namespace {
const char* text_of(const char* s) { return s != nullptr ? s : ""; }

const char* tone_text(void) {
    if (F9_Flag == 1 || OrderSongCount == 0) return text_of(msg[5]);
    switch (g_Play_List[banner_ring_index(g_cur_point)].SongTone) {
    case 'F': return text_of(msg[4]);
    case 'M': return text_of(msg[3]);
    default: return text_of(msg[5]);
    }
}

const char* vocal_text(void) {
    if (OrderSongCount == 0 || g_audio_flag == 1) return text_of(msg[28]);
    if (g_audio_flag == 2) return text_of(msg[29]);
    return text_of(msg[30]);
}
}  // namespace

// The ring's indices are read without its lock here, as the other TV texts do; an index the
// ring cannot hold (never written so) is taken as 0 rather than read past the storage.
int banner_ring_index(int index) { return index >= 0 && index < PLAY_LIST_ROWS ? index : 0; }

void banner_info_text(char* out, size_t size) {
    // A Chinese tone is two characters; an English one is a whole word.
    const int tone_bytes = g_SetupData.Language == '2' ? 16 : 4;
    snprintf(out, size, "%s:%.*s                  %s", text_of(msg[8]), tone_bytes, tone_text(), vocal_text());
}

const SONGDATA& banner_enter_entry(char xmode) {
    const int limit = SONG_LIMIT;
    int index;
    if (xmode == 0) {
        index = g_save_point < 1 ? limit - 1 : g_save_point - 1;
    } else {
        const int cur = g_cur_point;
        index = first_play != 0 ? cur : (cur > limit - 2 ? 0 : cur + 1);
    }
    return g_Play_List[banner_ring_index(index)];
}

void banner_enter_text(char xmode, const SONGDATA& entry, char* out, size_t size) {
    char text[64];
    if (xmode == 1)
        snprintf(text, sizeof text, "%s:%s", text_of(msg[9]), text_of(msg[10]));
    else
        snprintf(text, sizeof text, "%s:%.*s %.20s", text_of(msg[xmode == 0 ? 9 : 12]), 8, entry.SongNo,
                 entry.SongName);
    snprintf(out, size, "%s", text);
}
