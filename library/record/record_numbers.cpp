// The recording list's globals and its song numbers: automatic numbers, the checks of a typed
// number and the reset of an entry left without one.
#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/delete/delete_pages.h"
#include "library/disc.h"
#include "library/record/record_list.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/remote/number_entry.h"

// Main thread only (the recording wizard and its pages).
int copy_icount = -1;  // no list yet
int songinfo_page;
int songinfo_tpage;
int songinfo_copysong;
const char* record_run_note;
RecordFailure record_failure[COPYDATA_ROWS];
long long cdfsize[COPYDATA_ROWS];
int copy_disc_now_hd_size;
int now_copy_to_up_hdd;
int now_get_up_hdd_no = 1;
int now_up_hd_size;
unsigned int mt_copy_now_song;

namespace {
const char FIRST_NO[] = "00500000", LAST_NO[] = "00533333";
constexpr int NO_LEN = 8;

int last_entry(void) { return std::clamp(copy_icount, -1, COPYDATA_ROWS - 1); }

// "005" read as the first three bytes of a little-endian word.
constexpr uint32_t RANGE_HEAD = '0' | '0' << 8 | '5' << 16;
static_assert(std::endian::native == std::endian::little);
using Taken = std::bitset<RECORD_NO_LAST - RECORD_NO_FIRST + 1>;

// The numbers of the range the local catalogue holds, found in one pass. Every number of the
// range begins "005" and a digit up to 3 (most of the catalogue fails that at once); the five
// digits after "005" are its place in the range.
void numbers_taken(Taken& taken) {
    const int n = g_SongData == nullptr ? 0 : (int)g_local_song_cnt;
    for (int i = 0; i < n; i++) {
        const char* no = g_SongData[i].SongNo;
        uint32_t head;
        memcpy(&head, no, 4);
        if ((head & 0xFFFFFF) != RANGE_HEAD || no[3] > '3') continue;
        int v = 0;
        for (int k = 3; k < NO_LEN && v >= 0; k++) v = no[k] < '0' || no[k] > '9' ? -1 : v * 10 + (no[k] - '0');
        if (v >= 0 && v <= RECORD_NO_LAST - RECORD_NO_FIRST) taken.set((size_t)v);
    }
}

// Typed digits compared with the same number of characters of a bound.
int typed(void) { return (int)std::min<uint32_t>(Enter_Count, NO_LEN); }

void number_notice(int result) {
    delete_notice(313, 277, 461, 314, 323, 280, Add_Song[result == 2 ? 68 : 67]);
}
}  // namespace

void MTCopy_Get_SongNo(void) {
    static Taken taken;  // 4 KiB: kept off the stack
    taken.reset();
    numbers_taken(taken);
    int candidate = RECORD_NO_FIRST;
    bool range_ended = false;
    const int keep_page = songinfo_page;
    for (int i = 0; i <= last_entry(); i++) {
        if (COPYDATA[i].LF[0] != 'A') continue;
        while (candidate <= RECORD_NO_LAST && taken.test((size_t)(candidate - RECORD_NO_FIRST))) candidate++;
        if (candidate > RECORD_NO_LAST) {
            // No number left: the entry leaves the run rather than take one past the range.
            songinfo_page = i;
            MTCopy_Reset_Record_Data(1);
            range_ended = true;
            continue;
        }
        char digits[16];
        snprintf(digits, sizeof digits, "%08d", candidate++);
        memcpy(COPYDATA[i].SongNo, digits, NO_LEN);
    }
    songinfo_page = keep_page;
    if (range_ended) {
        DPRINTF(2, "no recording number left after %s", LAST_NO);
        number_notice(2);
    }
}

int MTCopy_Check_SongNo(void) {
    if (songinfo_page < 0 || songinfo_page >= COPYDATA_ROWS) return 2;
    const SONGDATA& entry = COPYDATA[songinfo_page];
    if (g_SongData != nullptr && search_song_by_no(g_SongData, (int)g_local_song_cnt, entry.SongNo) >= 0) return 1;
    const int n = typed();
    if (memcmp(entry.SongNo, FIRST_NO, (size_t)n) < 0 || memcmp(entry.SongNo, LAST_NO, (size_t)n) > 0) return 2;
    for (int i = 0; i <= last_entry(); i++)
        if (i != songinfo_page && COPYDATA[i].LF[0] == 'A' && memcmp(COPYDATA[i].SongNo, entry.SongNo, (size_t)n) == 0)
            return 3;
    return 0;
}

int MTCopy_Check_SongNo_Data(void) {
    if (USER_INPUT_STATUS == 0 && Enter_Count > 3) {
        // A number of 4 to 7 digits is no number: it is refused like one out of the range.
        const int result = Enter_Count < NO_LEN ? 2 : MTCopy_Check_SongNo();
        if (result > 0) {
            number_notice(result);
            return 0;
        }
    }
    MTCopy_Reset_Record_Data(0);
    return 1;
}

void MTCopy_Reset_Record_Data(int mode) {
    if (songinfo_page < 0 || songinfo_page >= COPYDATA_ROWS) return;
    SONGDATA& e = COPYDATA[songinfo_page];
    memcpy(CMD, e.SongNo, NO_LEN);
    CMD[NO_LEN] = '\0';
    if (strlen(CMD) >= 4 && mode != 1) return;
    memset(e.SongNo, 0, sizeof e.SongNo);
    memset(e.SongName, 0, sizeof e.SongName);
    e.SongTone = 0;
    record_default_fields(e);
    e.LF[0] = 'B';
}

void record_default_fields(SONGDATA& e) {
    e.SongCnt = 1;
    e.Language = 1;
    e.SongType = CD_Flag == 2 ? '6' : '1';
    memset(e.Singer, 0, sizeof e.Singer);
    e.Country = 0;
    memset(e.SingerWord, 0, sizeof e.SingerWord);
    e.Dance = 0;
    e.SongMode = 0;
    memset(e.SongWord, 0, 5);
    memset(e.MP3Background, 0, sizeof e.MP3Background);
    memset(e.Reserved, 0, sizeof e.Reserved);
}

bool record_entry_numbered(const SONGDATA& entry) { return song_no_legal(entry.SongNo, NO_LEN); }

int MTstrtod(char* cstr) {
    int value = 0;
    for (const char* p = cstr; *p != '\0'; p++) value = value * 10 + (*p - '0');
    return value;
}
