#include "tv_ui/setup/song_volume.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/own_volume.h"
#include "core/catalogue/song_data.h"
#include "core/settings/settings_store.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
unsigned char TVSetup_PrivateVolume;
SONGDATA g_Setup_SongData;

namespace {
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, PANEL = 0xFF0080C0;
constexpr unsigned MESSAGE_MS = 1000;
constexpr const char* DATA_DIR = "/mnt/vod_tolm";

// The list of that name in the data directory and on every song drive but the first.
// 0, or -1 when a rewrite failed (every one is tried).
template <class Rewrite>
int on_every_drive(const char* name, Rewrite rewrite) {
    char path[96];
    snprintf(path, sizeof path, "%s/%s", DATA_DIR, name);
    int result = rewrite(path);
    const int drives = g_MountCount.load();
    for (int n = 2; n <= drives; n++) {
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", n, name);
        if (rewrite(path) != 0) result = -1;
    }
    return result;
}

int replace_in_chart(const char* name, const SONGDATA* record) {
    char path[96];
    snprintf(path, sizeof path, "%s/%s", DATA_DIR, name);
    return song_txt_replace(path, record, (int)sizeof *record, 0, 8);
}

}  // namespace

const char* setup_saved_text(void) {
    const char* text = save_sucessmsg[0];
    return strncmp(text, "密码", strlen("密码")) == 0 ? text + strlen("密码") : text;
}

int Find_SongExist(const char* sno) {
    const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, sno);
    if (i < 0) return 0;
    TVSetup_PrivateVolume = song_own_volume(g_SongData[i].Reserved[0]);
    g_Setup_SongData = g_SongData[i];
    return 1;
}

int replace_song_info(const SONGDATA* song_data) {
    // The files' form; the table in memory keeps its own (a cloud row's new mark, word counts
    // above nine that its order relies on).
    SONGDATA record = *song_data;
    record.LF[0] = '\r';
    record.LF[1] = '\n';
    if ((unsigned char)record.SongCnt > '9') record.SongCnt = '9';
    int result = 0;
    auto check = [&](int r) {
        if (r != 0) result = -1;
    };
    if (is_song_no_head_0(record.SongNo)) {
        SONGDATA_5 five;
        song_txt_R_5_medium(&five, &record);
        for (const char* name : {"song_vexo.txt", "NewAddSong.txt"})
            check(on_every_drive(name, [&](const char* path) { return song_txt_replace(path, &five, (int)sizeof five, 0, 5); }));
    } else {
        SONGDATA_8 wide;
        song_txt_to_8(&record, &wide);
        check(on_every_drive("song_vexo_8.txt",
                             [&](const char* path) { return song_txt_replace(path, &wide, (int)sizeof wide, 0, 8); }));
        check(on_every_drive("NewAddSong_8.txt",
                             [&](const char* path) { return song_txt_replace(path, &record, (int)sizeof record, 0, 8); }));
    }
    check(replace_in_chart(top_string_8[6], &record));
    if (record.SongMode == '1') check(replace_in_chart(top_string_8[7], &record));
    if (record.Language >= '1' && record.Language <= '5') check(replace_in_chart(top_string_8[record.Language - '1'], &record));
    return result;
}

void Save_SongNOVolume(void) {
    // The row's own line (what number the page takes) goes under the notices: the whole row is
    // cleared, so nothing of it shows beside them.
    MTBox(80, 265, 640, 315, PANEL);
    setup_notice_box(265, RED, WHITE, BLACK, PROCESSING[0]);

    const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, Enter_NO);
    bool stored = true;
    if (i >= 0) {
        SONGDATA record;
        {
            CatalogueEdit edit(g_catalogue_lock);
            g_SongData[i].Reserved[0] = (char)TVSetup_PrivateVolume;
            record = g_SongData[i];
        }
        stored = replace_song_info(&record) == 0;
    }

    MTBox(80, 265, 640, 315, PANEL);
    const char* done = stored ? setup_saved_text() : setting_unsaved_text();
    setup_text48(std::max(80, 330 - setup_text_width(done, true) / 2), 265, RED, WHITE, done);
    BKNI_Sleep(MESSAGE_MS);
    Show_SongVolumeAdj_Menu();
}
