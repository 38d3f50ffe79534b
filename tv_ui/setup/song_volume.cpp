#include "tv_ui/setup/song_volume.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/own_volume.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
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

// Which of a record's files a rewrite touches (only: nullptr for all, else those paths) and the
// paths that took it (taken, when given).
struct FileScope {
    const std::vector<std::string>* only;
    std::vector<std::string>* taken;
    template <class Rewrite>
    int apply(const char* path, Rewrite rewrite) const {
        if (only != nullptr && std::find(only->begin(), only->end(), path) == only->end()) return 0;
        const int r = rewrite(path);
        if (r == 0 && taken != nullptr) taken->emplace_back(path);
        return r;
    }
};

// The list of that name in the data directory and on every song drive but the first.
// 0, or -1 when a rewrite failed (every one is tried).
template <class Rewrite>
int on_every_drive(const FileScope& scope, const char* name, Rewrite rewrite) {
    char path[96];
    snprintf(path, sizeof path, "%s/%s", DATA_DIR, name);
    int result = scope.apply(path, rewrite);
    const int drives = g_MountCount.load();
    for (int n = 2; n <= drives; n++) {
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", n, name);
        if (scope.apply(path, rewrite) != 0) result = -1;
    }
    return result;
}

int replace_in_chart(const FileScope& scope, const char* name, const SONGDATA* record) {
    char path[96];
    snprintf(path, sizeof path, "%s/%s", DATA_DIR, name);
    return scope.apply(path, [&](const char* p) { return song_txt_replace(p, record, (int)sizeof *record, 0, 8); });
}

int rewrite_song_files(const SONGDATA* song_data, const FileScope& scope) {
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
            check(on_every_drive(scope, name, [&](const char* path) { return song_txt_replace(path, &five, (int)sizeof five, 0, 5); }));
    } else {
        SONGDATA_8 wide;
        song_txt_to_8(&record, &wide);
        check(on_every_drive(scope, "song_vexo_8.txt",
                             [&](const char* path) { return song_txt_replace(path, &wide, (int)sizeof wide, 0, 8); }));
        check(on_every_drive(scope, "NewAddSong_8.txt",
                             [&](const char* path) { return song_txt_replace(path, &record, (int)sizeof record, 0, 8); }));
    }
    check(replace_in_chart(scope, top_string_8[6], &record));
    if (record.SongMode == '1') check(replace_in_chart(scope, top_string_8[7], &record));
    if (record.Language >= '1' && record.Language <= '5') check(replace_in_chart(scope, top_string_8[record.Language - '1'], &record));
    return result;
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

int replace_song_info(const SONGDATA* song_data) { return rewrite_song_files(song_data, FileScope{nullptr, nullptr}); }

bool store_song_change(int i, const std::function<void(SONGDATA&)>& change, SongFilesStep also) {
    SONGDATA old, record;
    {
        CatalogueEdit edit(g_catalogue_lock);
        old = g_SongData[i];
        change(g_SongData[i]);
        record = g_SongData[i];
    }
    std::vector<std::string> taken;
    const bool listed = rewrite_song_files(&record, FileScope{nullptr, &taken}) == 0;
    const bool charted = also == nullptr || also(old, record) == 0;
    if (listed && charted) return true;
    // The files that took the new record get the old one back (those that refused it kept it;
    // the charts are written again from the table as the setup is left), and so does the table:
    // what plays now is what the next start reads.
    if (rewrite_song_files(&old, FileScope{&taken, nullptr}) != 0 || (charted && also != nullptr && also(record, old) != 0))
        DPRINTF(1, "song %.8s: a list keeps the change that was not saved", old.SongNo);
    CatalogueEdit edit(g_catalogue_lock);
    const int at = search_song_by_no(g_SongData, (int)g_local_song_cnt, old.SongNo);
    if (at >= 0) g_SongData[at] = old;
    return false;
}

void Save_SongNOVolume(void) {
    // The row's own line (what number the page takes) goes under the notices: the whole row is
    // cleared, so nothing of it shows beside them.
    MTBox(80, 265, 640, 315, PANEL);
    setup_notice_box(265, RED, WHITE, BLACK, PROCESSING[0]);

    const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, Enter_NO);
    bool stored = true;
    if (i >= 0) {
        stored = store_song_change(i, [](SONGDATA& s) { s.Reserved[0] = (char)TVSetup_PrivateVolume; });
    }

    MTBox(80, 265, 640, 315, PANEL);
    const char* done = stored ? setup_saved_text() : setting_unsaved_text();
    setup_text48(std::max(80, 330 - setup_text_width(done, true) / 2), 265, RED, WHITE, done);
    BKNI_Sleep(MESSAGE_MS);
    Show_SongVolumeAdj_Menu();
}
