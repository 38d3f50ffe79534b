// The F9 list of public-play songs and the public-play file with its switch and volume.
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/safe_file.h"
#include "core/settings/side_settings.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr size_t OLD_RECORD_BYTES = 7;  // five digits, a NUL and the channel byte

// Reads the F9 list file: the first `digits` characters of each line, behind `prefix`.
void read_f9_lines(FILE* fp, const char* prefix, size_t digits) {
    char line[1024];
    bool at_line_start = true;
    // The count is tested before the read, so a full list takes no further line. F9_Count is not
    // reset here; the caller must do it.
    while (F9_Count < F9_MAX && fgets(line, sizeof line, fp) != nullptr) {
        // A line longer than the buffer is one entry, not several.
        bool starts = at_line_start;
        at_line_start = strchr(line, '\n') != nullptr;
        // A 1500-character line arrives in two pieces: the first has no newline, so the second is
        // skipped.
        if (!starts) continue;
        char* entry = F9_TXT[F9_Count++];
        memset(entry, 0, sizeof F9_TXT[0]);
        size_t p = strlen(prefix);
        memcpy(entry, prefix, p);
        // Prefix and digits together make eight characters at most, so the ninth byte stays NUL.
        // With prefix "000" and five digits, "12345" becomes "00012345".
        memcpy(entry + p, line, strnlen(line, digits));
    }
}

void public_path(char* path, size_t n) { snprintf(path, n, "%s/public%s_8.dat", DATA_DIR, SN); }

// The 1002-byte image of the public-play file.
void public_image(unsigned char* image) {
    // Byte 0 is the switch, byte 1 the volume, and the other 1000 bytes are the entries.
    // read_current_file takes them apart in the same order, so both must change together.
    image[0] = Multi_PublicPlayFlag;
    image[1] = (unsigned char)Multi_PublicPlayVolume;
    memcpy(image + 2, MultiPlayList, sizeof MultiPlayList);
}

// Switch, volume and entries of the current file; false when it is not 1002 bytes.
bool read_current_file(const char* path) {
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return false;
    // The file goes into a local image first, so a short read leaves the defaults set by
    // Read_PublicSetting untouched.
    unsigned char image[PUBLIC_FILE_BYTES];
    size_t n = fread(image, 1, sizeof image, fp);
    fclose(fp);
    sync();
    if (n != sizeof image) return false;
    Multi_PublicPlayFlag = image[0];
    Multi_PublicPlayVolume = image[1];
    memcpy(MultiPlayList, image + 2, sizeof MultiPlayList);
    return true;
}

// Opening the file is enough for true, even when it holds no records; the caller then leaves the
// F9 list aside. Reading stops at the first incomplete record, and the entries after it stay
// zeroed.
bool read_old_file() {
    char path[300];
    snprintf(path, sizeof path, "%s/public%s.dat", DATA_DIR, SN);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return false;
    unsigned char head[2] = {1, 100};
    if (fread(head, 1, 2, fp) == 2) {
        Multi_PublicPlayFlag = head[0];
        Multi_PublicPlayVolume = head[1];
    }
    char record[OLD_RECORD_BYTES];
    for (int i = 0; i < PUBLIC_PLAY_ENTRIES && fread(record, 1, sizeof record, fp) == sizeof record; i++) {
        // Five digits are widened to eight: "12345" becomes "00012345".
        memcpy(MultiPlayList[i].Multi_SongNo, "000", 3);
        memcpy(MultiPlayList[i].Multi_SongNo + 3, record, 5);
        MultiPlayList[i].Song_Chanel = (unsigned char)record[6];
    }
    fclose(fp);
    return true;
}

// Only the numbers are copied and the channel stays 0. Open_99999 must have filled F9_TXT before,
// otherwise nothing is taken.
void take_f9_list() {
    for (unsigned i = 0; i < F9_Count && i < (unsigned)PUBLIC_PLAY_ENTRIES; i++) {
        memcpy(MultiPlayList[i].Multi_SongNo, F9_TXT[i], 8);
    }
}
}  // namespace

MULTI_PUBLICPLAY MultiPlayList[PUBLIC_PLAY_ENTRIES];
unsigned char Multi_PublicPlay_FindSong_Flag[PUBLIC_PLAY_ENTRIES];
unsigned char PublicPlay_Order;
char F9_TXT[F9_MAX][9];
unsigned F9_Count;

// The eight-digit file wins over the five-digit one. The result is 1 when either could be opened,
// even if it gave no entry, and -1 when neither could.
int Open_99999(void) {
    char path[300];
    F9_Count = 0;
    snprintf(path, sizeof path, "%s/999999.txt", DATA_DIR);
    FILE* fp = plat_fopen(path, "rb");
    if (fp != nullptr) {
        read_f9_lines(fp, "", 8);
        fclose(fp);
        DPRINTF(3, "F9_Count = %d", F9_Count);
        return 1;
    }
    char old_path[300];
    snprintf(old_path, sizeof old_path, "%s/99999.txt", DATA_DIR);
    fp = plat_fopen(old_path, "rb");
    if (fp == nullptr) return -1;
    read_f9_lines(fp, "000", 5);
    fclose(fp);
    // The list moves to the eight-digit file.
    char lines[F9_MAX * 10];
    size_t n = 0;
    // Each entry takes ten bytes, eight digits and CR LF, so three entries make 30. F9_Count never
    // passes F9_MAX, which keeps this inside the buffer.
    for (unsigned i = 0; i < F9_Count; i++) {
        memcpy(lines + n, F9_TXT[i], 8);
        lines[n + 8] = '\r';
        lines[n + 9] = '\n';
        n += 10;
    }
    // The five-digit file stays and is read again until the move succeeds.
    if (safe_replace_file(path, lines, n) != SAFE_FILE_OK) DPRINTF(1, "%s not written: %s read again next time", path, old_path);
    sync();
    DPRINTF(3, "F9_Count = %d", F9_Count);
    return 1;
}

// Defaults are set first, then one source is laid over them, then every entry is checked against
// the song catalogue. The catalogue must therefore be loaded before this call, or the numbers
// cannot be found.
void Read_PublicSetting(void) {
    static bool order_chosen = false;
    // Chosen once per run, from 0 to 99; later calls keep the same value.
    if (!order_chosen) {
        order_chosen = true;
        PublicPlay_Order = (unsigned char)((plat_clock_ms() % 1000 + (unsigned)rand()) % 100);
    }
    memset(Multi_PublicPlay_FindSong_Flag, 0, sizeof Multi_PublicPlay_FindSong_Flag);
    memset(MultiPlayList, 0, sizeof MultiPlayList);
    Multi_PublicPlayFlag = 1;
    Multi_PublicPlayVolume = 100;

    char path[300];
    public_path(path, sizeof path);
    struct stat st;
    // 0 means no usable file, 1 the current file, 2 the old one. Any value but 1 makes the current
    // file be written at the end.
    int match = 0;
    if (plat_stat(path, &st) == 0) {
        // A current file of the wrong size leaves match at 0. The old file is not tried then,
        // since it is read only when the current one cannot be found, and the F9 list is used.
        if (st.st_size == PUBLIC_FILE_BYTES && read_current_file(path)) match = 1;
    } else if (read_old_file()) {
        match = 2;
    }
    DPRINTF(3, "match=%d", match);
    if (match == 0) take_f9_list();
    // A switch byte other than 0 or 1 counts as off, and a volume byte such as 180 becomes 100.
    if (Multi_PublicPlayFlag > 1) Multi_PublicPlayFlag = 0;
    if (Multi_PublicPlayVolume > 100) Multi_PublicPlayVolume = 100;

    for (int i = 0; i < PUBLIC_PLAY_ENTRIES; i++) {
        MULTI_PUBLICPLAY& e = MultiPlayList[i];
        e.Multi_SongNo[8] = '\0';  // the number is read as text by the players
        // The legality test runs first, so the search only sees numbers that passed it. An entry
        // failing either test keeps flag 0 and loses its number, but not its channel.
        if (song_no_legal(e.Multi_SongNo, 8) &&
            search_song_by_no(g_SongData, (int)g_local_song_cnt, e.Multi_SongNo) >= 0) {
            Multi_PublicPlay_FindSong_Flag[i] = 1;
        } else {
            memset(e.Multi_SongNo, 0, 8);
        }
    }
    // Written after the check, so the new file holds no number that the catalogue lacks.
    if (match != 1) {
        unsigned char image[PUBLIC_FILE_BYTES];
        public_image(image);
        if (safe_replace_file(path, image, sizeof image) != SAFE_FILE_OK) DPRINTF(1, "%s not written: made again next time", path);
        sync();
    }
}

// Mode 1 clears every entry whose find flag is 0, channel included, so the flags must be current.
// Other modes write the table as it stands.
int Save_PublicSetting(int mode) {
    char path[300];
    public_path(path, sizeof path);
    int kept = PUBLIC_PLAY_ENTRIES;
    if (mode == 1) {
        for (int i = 0; i < PUBLIC_PLAY_ENTRIES; i++) {
            if (Multi_PublicPlay_FindSong_Flag[i] == 0) {
                memset(&MultiPlayList[i], 0, sizeof MultiPlayList[i]);
                kept--;
            }
        }
    }
    unsigned char image[PUBLIC_FILE_BYTES];
    public_image(image);
    // On failure the entries cleared above stay cleared in memory, while the caller gets -1.
    if (safe_replace_file(path, image, sizeof image) != 0) return -1;  // the writer logged why
    printf("save %s , count = %d\n", path, kept);
    sync();
    return 0;
}
