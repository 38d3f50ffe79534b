/*
 * Gives the ordering fuzz targets a known state in the program's global lists. The catalogue is
 * built once and backed by a vector here; the reset runs before each input and the check after it.
 */
#include "tools/play_list_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "net/ftp_server.h"
#include "tv_ui/play_list.h"

namespace {
std::vector<SONGDATA> g_catalogue;

// The number fills its eight bytes with no terminator, so readers must copy it out.
SONGDATA record(int no) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    char digits[12];
    snprintf(digits, sizeof digits, "%08d", no);
    memcpy(s.SongNo, digits, 8);
    s.LF[0] = '\r';
    s.LF[1] = '\n';
    return s;
}
}  // namespace

void play_list_fuzz_catalogue() {
    g_catalogue.clear();
    for (int i = 1; i <= 20; i++) g_catalogue.push_back(record(i));
    for (int i = 1001; i <= 1005; i++) g_catalogue.push_back(record(i));
    // Set after the last push_back, because a growing vector would move the records.
    g_SongData = g_catalogue.data();
    g_local_song_cnt = 20;
    g_CloudCount = 5;
    // The local songs' media on drive 1, so that they can be ordered.
    for (int i = 0; i < 20; i++) {
        char no[9], path[SONG_PATH_MAX];
        memcpy(no, g_catalogue[i].SongNo, 8);
        no[8] = '\0';
        if (get_song_path_by_no(1, no, path) != 0) abort();
        // Creates each parent in turn: for /a/b/c it makes /a, then /a/b.
        for (const char* p = path + 1; (p = strchr(p, '/')) != nullptr; p++) plat_mkdir(std::string(path, (size_t)(p - path)).c_str());
        if (FILE* f = plat_fopen((std::string(path) + ".mpg").c_str(), "wb")) fclose(f);
    }
    g_MountCount = 1;
}

void play_list_fuzz_reset() {
    g_cur_point = 198;
    g_save_point = 1;
    OrderSongCount = 3;
    for (int i : {198, 199, 0}) g_Play_List[i] = record(1 + i % 7);
    FtpDownSongCount = 2;
    g_Down_List[0] = record(1001);
    g_Down_List[1] = record(1002);
}

void play_list_fuzz_check() {
    const int limit = SONG_LIMIT, count = OrderSongCount, cur = g_cur_point, save = g_save_point;
    if (count > limit || cur < 0 || cur >= limit || save < 0 || save >= limit) abort();
    // Adding the limit keeps the difference from going negative. With a limit of 200, the reset
    // state gives (1 - 198 + 200) % 200 = 3. A full ring has equal ends, hence the remainder of
    // the count.
    if ((save - cur + limit) % limit != count % limit) abort();
    if (FtpDownSongCount > FTP_DOWN_LIST_MAX) abort();
}
