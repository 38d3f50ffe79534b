// Counting a play: the song number of the playing ring entry goes to the end of the play log.
#include "core/log/play_log.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/play_list.h"

namespace {
std::mutex g_play_log_lock;  // guards the play log file between MTRec_Song and play_log_take

// Appends the whole of one file to another; false when any of it could not be written.
bool append_file(const char* from, const char* to) {
    FILE* in = plat_fopen(from, "rb");
    if (in == nullptr) return false;
    FILE* out = plat_fopen(to, "ab");
    bool ok = out != nullptr;
    char buf[4096];
    size_t got;
    while (ok && (got = fread(buf, 1, sizeof buf, in)) > 0) ok = fwrite(buf, 1, got, out) == got;
    ok = ok && !ferror(in);
    fclose(in);
    if (out != nullptr) {
        ok = fflush(out) == 0 && fsync(fileno(out)) == 0 && ok;
        ok = fclose(out) == 0 && ok;
    }
    return ok;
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
        if (!plat_exists(taken))
            plat_rename(path, taken);
        else if (append_file(path, taken))
            plat_remove(path);
    }
    return plat_exists(taken);
}

void MTRec_Song(void) {
    char path[128];
    play_log_path(path, sizeof path);
    std::lock_guard<std::mutex> hold(g_play_log_lock);
    FILE* fp = plat_fopen(path, "r+");
    if (fp == nullptr) fp = plat_fopen(path, "w+");
    if (fp == nullptr) {
        DPRINTF(2, "Can't create %s\n", path);
        return;
    }
    if (fseek(fp, 0, SEEK_END) != 0) {
        DPRINTF(2, "Error while seeking %s\n", path);
        fclose(fp);
        return;
    }
    const SONGDATA song = play_list_current();
    if (fwrite(song.SongNo, 1, 8, fp) == 8)
        DPRINTF(3, "%.8s is recorded in %s\n", song.SongNo, path);
    else
        DPRINTF(2, "Error while writing %s\n", path);
    fflush(fp);
    fclose(fp);
    sync();
}
