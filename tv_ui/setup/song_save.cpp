// Saving the song information editor's record: into the catalogue, into every list file that
// holds the song, and into the charts. Main thread only.
#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/own_volume.h"
#include "core/catalogue/song_data.h"
#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/song_fields.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr unsigned MESSAGE_MS = 1000;
constexpr int BANNER_X0 = 80, BANNER_Y0 = 175, BANNER_X1 = 640, BANNER_Y1 = 225;

// A text buffer into its record field: its text, then spaces to the field's width.
template <size_t N>
void field_from(char (&field)[N], const char* text) {
    const size_t n = strnlen(text, N);
    memcpy(field, text, n);
    memset(field + n, ' ', N - n);
}

bool language_chart(char code) { return code >= '1' && code <= '5'; }

struct Chart {
    char path[96];
    explicit Chart(const char* name) { snprintf(path, sizeof path, "%s/%s", DATA_DIR, name); }
};

// The charts a save touches beyond the record's own rewrite (replace_song_info replaces it in
// the all-songs chart, in the chorus chart when it is a chorus and in its language's chart):
// the chorus chart's copy kept current whatever the new type, and a new language moves the
// record from the old language's chart to the new one's.
// 0, or -1 when a chart could not be written.
int update_charts(const SONGDATA& old, const SONGDATA& changed) {
    SONGDATA record = changed;
    record.LF[0] = '\r';
    record.LF[1] = '\n';
    if ((unsigned char)record.SongCnt > '9') record.SongCnt = '9';
    int result = 0;
    if (record.SongMode != '1') result = song_txt_replace(Chart(top_string_8[7]).path, &record, (int)sizeof record, 0, 8);
    if (!language_chart(old.Language) || old.Language == record.Language) return result;
    if (song_txt_delete(Chart(top_string_8[old.Language - '1']).path, old.SongNo, (int)sizeof record, 0, 8) != 0) result = -1;
    if (!language_chart(record.Language)) return result;
    const Chart chart(top_string_8[record.Language - '1']);
    // Never listed twice: a chart that still holds the song gets no second record. The list
    // writers logged each failure.
    if (song_txt_delete(chart.path, record.SongNo, (int)sizeof record, 0, 8) != 0 ||
        song_txt_add(chart.path, &record, (int)sizeof record) != 0)
        result = -1;
    return result;
}

void banner(const char* text, uint32_t word) {
    MTBox(BANNER_X0, BANNER_Y0, BANNER_X1, BANNER_Y1, SETUP_RED);
    setup_text48(330 - 12 * (int)strlen(text), BANNER_Y0, word, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
}
}  // namespace

void Save_SongInfo(void) {
    if (SetupPageFlag != 816 || FindSong_Flag != 1) return;
    banner(PROCESSING[0], SETUP_WHITE);
    const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, Song_Info_SongNo);
    if (i < 0) return;  // the editor holds only numbers it found

    const bool stored = store_song_change(
        i,
        [](SONGDATA& s) {
            const SONGDATA& w = g_Setup_SongData;
            s.SongType = w.SongType;
            s.Country = w.Country;
            s.SongCnt = w.SongCnt;
            s.Language = w.Language;
            s.SongMode = w.SongMode;
            s.Dance = w.Dance;
            s.SongTone = w.SongTone;
            // No volume of its own stays the lists' space.
            s.Reserved[0] = TVSetup_PrivateVolume == OWN_VOLUME_NONE ? SONG_NO_OWN_VOLUME : (char)TVSetup_PrivateVolume;
            field_from(s.Singer, Song_Info_Singer);
            field_from(s.SongName, Song_Info_SongName);
            field_from(s.SingerWord, Song_Info_SingerWord);
            field_from(s.SongWord, Song_Info_SongWord);
        },
        update_charts);
    banner(stored ? setup_saved_text() : setting_unsaved_text(), SETUP_WHITE);
    BKNI_Sleep(MESSAGE_MS);
    Show_SongInfo_Menu();
    ReadSongTxtFlag = 1;
    g_song_change = 1;
}
