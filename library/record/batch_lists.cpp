// The TV batch tools' list readers: the add list's records and the deletion list's numbers in
// groups. They read files and call back; the screens and the deletions are the callers'.
#include <cstring>
#include <set>
#include <string>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "library/record/batch_song.h"
#include "library/record/batch_tv.h"
#include "platform/host/plat_fs.h"

namespace {
// The next listed number that steps.listed takes and that was not handed out before: false at
// the list's end. A piece shorter than a number ends the list; pieces that are not all digits
// are passed over.
bool next_number(FILE* f, int len, const BatchDeleteSteps& steps, std::set<std::string>& seen, char no[9]) {
    char piece[10];
    for (;;) {
        const size_t got = fread(piece, 1, (size_t)len + 2, f);
        if (got < (size_t)len) return false;
        memset(no, '0', 8);
        memcpy(no + 8 - len, piece, (size_t)len);
        no[8] = '\0';
        if (!song_no_legal(no, 8) || !steps.listed(no)) continue;
        if (!seen.insert(no).second) continue;  // listed twice: handed out once
        return true;
    }
}
}  // namespace

int ReadADDSongTxt(const char* path, int* song_cnt, void* buffer, int size) {
    *song_cnt = 0;
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        DPRINTF(1, "open %s error", path);
        return 0;
    }
    // Every record is looked at before any is taken: a list of another record size would be read
    // out of step, each record a piece of two.
    if (!batch_list_form_ok(f, size)) {
        fclose(f);
        return 2;
    }
    char* out = static_cast<char*>(buffer);
    while (*song_cnt < BATCH_TV_MAX_RECORDS && batch_list_next(f, out + (size_t)*song_cnt * size, size) == 1)
        (*song_cnt)++;
    fclose(f);
    return 1;
}

int batch_delete_groups(FILE* f, int song_no_length, const BatchDeleteSteps& steps) {
    const int len = song_no_length == 5 ? 5 : 8;
    std::set<std::string> seen;
    int handed = 0;
    bool more = true;
    while (more) {
        std::vector<SONGDATA> group;
        while ((int)group.size() < BATCH_TV_DELETE_GROUP) {
            char no[9];
            if (!next_number(f, len, steps, seen, no)) {
                more = false;
                break;
            }
            steps.found((int)group.size() + 1, no);
            SONGDATA gone;
            memset(&gone, ' ', sizeof gone);
            memcpy(gone.SongNo, no, 8);
            group.push_back(gone);
            handed++;
        }
        if (!group.empty()) steps.group(group);
    }
    return handed;
}
