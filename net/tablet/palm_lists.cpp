// What the tablet reads: the machine's status words, the catalogue files' sizes and the song
// lists (download queue, ordered, played, charts, a member's favourites), each list as
// consecutive 8-character song numbers.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/effects/sound_effects.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/play_list.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
// Caps a chart list across both drives, so a full one fills 8000 bytes of the caller's buffer.
constexpr int MAX_TOP = 1000;
constexpr int MAX_COLLECT = 200;

// Entry i belongs to file number i + 1. The null entries stand for numbers 10 to 15, whose names
// palm_file_name builds without reading this table.
const char* const FILES[15] = {
    "pad_song_vexo.txt",   "song_vexo.txt",       "vexo_download_list.txt", "pad_singer_vexo.txt",
    "singer_vexo.txt",     "vexo_cloud_complete_list.txt", "song_vexo_diff_app.txt", "NewAddSong.txt",
    "top.txt",             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The entries carry no terminator, so exactly 8 bytes are compared; the search is linear over the
// n numbers so far.
bool listed(const unsigned char* buffer, int n, const char* no) {
    for (int i = 0; i < n; i++)
        if (memcmp(buffer + 8 * i, no, 8) == 0) return true;
    return false;
}

// Adds the numbers of one chart file (68-byte records with CR LF) to the list of n numbers;
// with skip_listed a number already listed is not added again. Returns the new n.
int read_chart(const char* path, unsigned char* buffer, int n, bool skip_listed) {
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        // A drive without this chart (a USB stick has none) adds nothing; that is no failure.
        if (errno == ENOENT)
            DPRINTF(3, "%s: no chart on this drive", path);
        else
            DPRINTF(2, "%s: %s", path, strerror(errno));
        return n;
    }
    char line[256];
    // The count is tested before the read, so a full list takes no further line and nothing is
    // written past entry MAX_TOP - 1.
    while (n < MAX_TOP && fgets(line, sizeof line, f) != nullptr) {
        // The length counts the CR LF that fgets keeps; blank and cut-off lines fall out here.
        if (strlen(line) != 68) continue;
        // Since n grows with each number added, this also drops a number repeated within the same
        // file.
        if (skip_listed && listed(buffer, n, line)) continue;
        memcpy(buffer + 8 * n++, line, 8);
    }
    // fgets returns null at the end of the file and on a read error alike; only ferror tells them
    // apart. The numbers read before an error stay in the list.
    if (ferror(f)) DPRINTF(2, "%s: %s", path, strerror(errno));
    fclose(f);
    return n;
}

// A terminator is not a digit, so a string shorter than n ends the test with false before anything
// behind it is read.
bool digits(const char* s, int n) {
    for (int i = 0; i < n; i++)
        if (!isdigit((unsigned char)s[i])) return false;
    return true;
}
}  // namespace

// Modes 1 to 3 and 7 to 9 report the same three states under different codes: paused is 1 in mode
// 1 but 2 in mode 7.
int get_status_palm(int mode) {
    const int volume = (int)g_org_volume;
    switch (mode) {
    case 1: return g_paused_flag ? 1 : 2;
    case 2: return MuteFlag ? 1 : 2;
    case 3: return g_audio_flag == 1 ? 2 : g_audio_flag == 2 ? 3 : 1;
    case 4: return volume;
    // Modes 5 and 6 only compute the stepped volume and leave g_org_volume alone: 97 gives 100
    // here, and in mode 6 a volume of 6 gives 1 while 5 stays 5.
    case 5: return volume + 5 > 100 ? 100 : volume + 5;
    case 6: return volume > 5 ? volume - 5 : volume;
    case 7: return g_paused_flag ? 2 : 1;
    case 8: return MuteFlag ? 2 : 1;
    case 9: return g_audio_flag == 1 ? 1 : g_audio_flag == 2 ? 2 : 3;
    case 10: return Mic1_Value < 0 ? 0 : Mic1_Value > 8 ? 8 : Mic1_Value;
    case 11: return g_basic_setting.peripheral_device == '3' ? 1 : 0;
    case 12: {
        // Reading the notice clears it, so it is reported once and later queries get 0 until it is
        // set again.
        const int notice = Ftp_Palm_DownLoad_Flag;
        Ftp_Palm_DownLoad_Flag = 0;
        return notice;
    }
    default: return -1;
    }
}

bool palm_file_name(unsigned char fileNo, char* out, size_t size) {
    if (fileNo < 1 || fileNo > 15) return false;
    // Number 10 gives top1_8.txt and 15 gives top6_8.txt.
    if (fileNo >= 10)
        snprintf(out, size, "top%d_8.txt", fileNo - 9);
    else
        snprintf(out, size, "%s", FILES[fileNo - 1]);
    return true;
}

unsigned int palm_get_file_size(unsigned char fileNo) {
    char name[64];
    // An unknown number and a file that cannot be examined both give 0, the same as an empty file.
    if (!palm_file_name(fileNo, name, sizeof name)) return 0;
    char path[96];
    snprintf(path, sizeof path, "%s/%s", CLOUD_DATA_DIR, name);
    struct stat st;
    if (plat_stat(path, &st) != 0) return 0;
    return (unsigned int)((uint64_t)st.st_size & 0xFFFFFFFFu);
}

int get_cloud_download_number(unsigned char* buffer, int flag) {
    (void)flag;
    if (FtpDownSongCount == 0) return 0;
    while (!f_inquery_mutex.try_lock()) {
        printf("__LINE__=%d\n", __LINE__);
        plat_sleep_us(1);
    }
    // Read again under the lock, since the count may have changed after the test above; the cap
    // bounds the copy.
    int n = FtpDownSongCount;
    if (n > FTP_DOWN_LIST_MAX) n = FTP_DOWN_LIST_MAX;
    for (int i = 0; i < n; i++) memcpy(buffer + 8 * i, g_Down_List[i].SongNo, 8);
    f_inquery_mutex.unlock();
    return 8 * n;
}

int get_inquery_number(unsigned char* buffer, int flag) {
    (void)flag;
    if (OrderSongCount == 0) return 0;
    PlayListLock lock(__LINE__);
    const int n = OrderSongCount;
    // Position 0 is the entry at g_cur_point; play_list_next carries the walk round the ring's
    // end, so the output is in list order, not array order.
    for (int k = 0, i = g_cur_point; k < n; k++, i = play_list_next(i)) memcpy(buffer + 8 * k, g_Play_List[i].SongNo, 8);
    return 8 * n;
}

int get_played_number(unsigned char* buffer) {
    int n = PlayedSong_Count;
    if (n > PLAYED_LIST_MAX) n = PLAYED_LIST_MAX;
    for (int i = 0; i < n; i++) memcpy(buffer + 8 * i, PlayedList[i].SongNo, 8);
    // The result is a length in bytes, not a count of songs: 3 songs give 24.
    return 8 * n;
}

int get_top_number(unsigned char* buffer, int mode) {
    if (mode < 1 || mode > 8) return 0;
    char path[96];
    snprintf(path, sizeof path, "/mnt/vod_tolm/%s", top_string_8[mode - 1]);
    printf("%s\n", path);
    int n = read_chart(path, buffer, 0, false);
    Get_MountCount(0);
    if (g_MountCount > 1 && n < MAX_TOP) {
        snprintf(path, sizeof path, "/mnt/net2/vod_tolm/%s", top_string_8[mode - 1]);
        // Continues behind the first drive's numbers: 600 there and 300 here, 50 of them already
        // listed, make 850.
        n = read_chart(path, buffer, n, true);
    }
    return 8 * n;
}

int get_collect_number(unsigned char* buffer, char* file) {
    int n = 0;
    char path[96];
    char line[1024];
    // Five-digit songs: stored without their "000".
    snprintf(path, sizeof path, "/mnt/vod_tolm/collection/love%s.txt", file);
    printf("%s\n", path);
    if (FILE* f = plat_fopen(path, "rb")) {
        // n runs on through both files, so MAX_COLLECT limits them together and the five-digit
        // songs take their places first.
        while (n < MAX_COLLECT && fgets(line, sizeof line, f) != nullptr) {
            if (!digits(line, 2)) continue;
            // Pads to the common 8-character form: 12345 becomes 00012345.
            memcpy(buffer + 8 * n, "000", 3);
            memcpy(buffer + 8 * n + 3, line, 5);
            n++;
        }
        fclose(f);
    }
    snprintf(path, sizeof path, "/mnt/vod_tolm/collection/love%s_8.txt", file);
    printf("%s\n", path);
    if (FILE* f = plat_fopen(path, "rb")) {
        while (n < MAX_COLLECT && fgets(line, sizeof line, f) != nullptr) {
            if (!digits(line, 5)) continue;
            memcpy(buffer + 8 * n++, line, 8);
        }
        fclose(f);
    }
    return 8 * n;
}
