// Counting a play: the song number of the playing ring entry goes to the end of the play log.
#include "core/log/play_log.h"

#include <cstdio>
#include <unistd.h>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/play_list.h"

void play_log_path(char* path, unsigned size) { snprintf(path, size, "%s/song%s_8.txt", "/mnt/vod_tolm", SN); }

void MTRec_Song(void) {
    char path[128];
    play_log_path(path, sizeof path);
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
        DPRINTF(3, "%.5s is recorded in %s\n", song.SongNo, path);
    else
        DPRINTF(2, "Error while writing %s\n", path);
    fflush(fp);
    fclose(fp);
    sync();
}
