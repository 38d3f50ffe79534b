// Counting a play: the song number of the playing ring entry goes to the end of the play log.
#include "core/log/play_log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/play_list.h"

namespace {
std::mutex g_play_log_lock;  // guards the play log file between MTRec_Song and play_log_take

// Appends the whole of one file to another, or nothing of it (a short append is cut off again,
// so the log keeps whole numbers); false when it could not.
bool append_file(const char* from, const char* to) {
    FILE* in = plat_fopen(from, "rb");
    if (in == nullptr) return false;
    std::string bytes;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, got);
    const bool read = !ferror(in);
    fclose(in);
    return read && safe_append_file(to, bytes.data(), bytes.size()) == 0;
}
}  // namespace

void play_log_path(char* path, unsigned size) { snprintf(path, size, "%s/song%s_8.txt", "/mnt/vod_tolm", SN); }

void play_log_taken_path(char* path, unsigned size) {
    snprintf(path, size, "%s/song%s_8.txt.fold", "/mnt/vod_tolm", SN);
}

bool play_log_take(void) {
    char path[128], taken[128];
    play_log_path(path, sizeof path);
    play_log_taken_path(taken, sizeof taken);
    std::lock_guard<std::mutex> hold(g_play_log_lock);
    // A play appended after this point starts a new log; one that failed to move stays.
    if (plat_exists(path)) {
        if (!plat_exists(taken)) {
            if (safe_file_put_in_place(path, taken) != 0) DPRINTF(1, "the plays stay in %s", path);
        } else if (append_file(path, taken) && safe_file_remove(path) != 0) {
            DPRINTF(1, "%s not removed: its plays are in %s too", path, taken);
        }
    }
    return plat_exists(taken);
}

void MTRec_Song(void) {
    char path[128];
    play_log_path(path, sizeof path);
    std::lock_guard<std::mutex> hold(g_play_log_lock);
    // Eight bytes or none: a log that ended in part of a number would shift every later one.
    const SONGDATA song = play_list_current();
    if (safe_append_file(path, song.SongNo, 8) == 0)
        DPRINTF(3, "%.8s is recorded in %s\n", song.SongNo, path);
    else
        DPRINTF(2, "Error while writing %s\n", path);
    sync();
}
