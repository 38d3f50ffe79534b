// The records of a recorded song and its directory on the target drive.
#include "library/record/song_entry.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/record/record_list.h"
#include "library/record/roman_word.h"
#include "library/record_page.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, BLACK = 0xFF000000;

void white(int x, int y, const char* text) { tv_menu_literal(x, y, WHITE, BLACK, text); }

// A value below ten gets a zero in front, so 7 shows as "07" and 12 as "12".
void counter(int x, int value) {
    char text[16];
    snprintf(text, sizeof text, value < 10 ? "0%d" : "%d", value);
    tv_menu_literal(x, 122, RED, WHITE, text);
}

// Initials of GB2312 characters of field (size bytes) into out (room bytes), then spaces.
void table_initials(const char* field, int size, char* out, int room) {
    int n = 0;
    for (int k = 0; k < size && n < room; k++) {
        const unsigned char b = (unsigned char)field[k];
        // ASCII bytes give no initial and are stepped over singly; a byte from 0x80 up is taken as
        // the first half of a pair.
        if (b < 0x80) continue;
        // A first byte at the very end of the field has no partner to read, so the scan stops
        // there.
        if (k + 1 >= size) break;
        const unsigned char t = (unsigned char)field[++k];
        const unsigned code = b * 256u + t;
        if (code > 0xB09F && code < 0xF7FF) {
            // The index counts 94 second bytes to each first byte: 0xB0A1 gives 176 * 94 + 161 -
            // 16703 = 2, and 0xB1A1 gives 96.
            const int r = Analysis_Find_Index(b * 94u + t - 16703u);
            // A character for which the lookup gives nothing above 0 takes no place, so the
            // letters stay together at the front.
            if (r > 0) out[n++] = (char)r;
        }
    }
    memset(out + n, ' ', (size_t)(room - n));
}

// The first letter of every word of the name, in small letters, then spaces.
void word_initials(SONGDATA& e) {
    int n = 0;
    for (int k = 0; k < (int)sizeof e.SongName && n < (int)sizeof e.SongWord; k++) {
        // Digits and signs before a word's first letter are passed over: "Love me 2day" gives
        // "lmd". The cast keeps bytes from 0x80 up from reaching isalpha as negative values.
        if (!isalpha((unsigned char)e.SongName[k])) continue;
        e.SongWord[n++] = (char)tolower((unsigned char)e.SongName[k]);
        while (k + 1 < (int)sizeof e.SongName && e.SongName[k + 1] != ' ') k++;
    }
    memset(e.SongWord + n, ' ', sizeof e.SongWord - (size_t)n);
    memset(e.SingerWord, ' ', sizeof e.SingerWord);
    const unsigned char s = (unsigned char)e.Singer[0];
    if (s < 0x80 && isalpha(s)) e.SingerWord[0] = (char)tolower(s);
}

// index must be the COPYDATA row of e: the table branch finds the entry by index, the others write
// through e. A language in neither group gets blank initials.
void initials(SONGDATA& e, int index) {
    switch (e.Language) {
    case 1: case 2: case 3: Analysis_Songname_Singer(index); break;
    case 4: case 10: case 11: word_initials(e); break;
    default:
        memset(e.SongWord, ' ', sizeof e.SongWord);
        memset(e.SingerWord, ' ', sizeof e.SingerWord);
    }
}

char language_byte(int code) {
    // 7 is tested before the digits, or it would come out as '7'. Codes 10 to 12 become 'A' to
    // 'C', and a code outside the ranges becomes '0'.
    if (code == 7) return 'E';
    if (code >= 0 && code <= 9) return (char)('0' + code);
    if (code >= 10 && code <= 12) return (char)('A' + code - 10);
    return '0';
}

char code_or_space(char code) { return code == 0 ? ' ' : (char)('0' + code); }

// No terminator is copied, so the spaces song_record has filled in stay behind a short text.
void copy_text(char* to, const char* from, size_t most) { memcpy(to, from, strnlen(from, most)); }

void song_record(const SONGDATA& e, SONGDATA_8& r) {
    // The spaces must come first: they pad the short texts and stand in whatever is not set below.
    memset(&r, ' ', sizeof r);
    memcpy(r.SongNo, e.SongNo, sizeof r.SongNo);
    // A type already in the entry wins. Without one, CD_Flag 1 gives '1' and other values '6', as
    // for a USB recording, which starts with CD_Flag 0.
    r.SongType = e.SongType != 0 ? e.SongType : CD_Flag == 1 ? '1' : '6';
    r.Language = language_byte(e.Language);
    copy_text(r.SongName, e.SongName, sizeof e.SongName);
    copy_text(r.Singer, e.Singer, sizeof e.Singer);
    r.Country = (char)('0' + e.Country);
    memcpy(r.SingerWord, e.SingerWord, sizeof e.SingerWord);
    r.SongCnt = (char)('0' + e.SongCnt);  // ten is ':'
    // strchr also finds the zero that ends "MFOG", so a tone of 0 needs its own test to become
    // 'O'.
    r.SongTone = strchr("MFOG", e.SongTone) != nullptr && e.SongTone != 0 ? e.SongTone : 'O';
    r.Dance = code_or_space(e.Dance);
    r.SongMode = code_or_space(e.SongMode);
    memcpy(r.SongWord, e.SongWord, sizeof e.SongWord);
    r.LF[0] = '\r';
    r.LF[1] = '\n';
}

// The drive's data directory, made when missing: false when it is not (or cannot be) one.
bool data_directory(const char* dir) {
    struct stat st;
    if (plat_stat(dir, &st) == 0) return S_ISDIR(st.st_mode);
    if (plat_mkdir(dir, 0777) != 0) {
        DPRINTF(1, "mkdir fail %s", dir);
        return false;
    }
    sync();
    return true;
}

bool song_list(const char* path) {
    if (plat_exists(path)) return true;
    // "wb+" empties a file that exists, so this may run only after the test above has found none.
    FILE* f = plat_fopen(path, "wb+");
    if (f == nullptr) return false;
    fclose(f);
    return true;
}
}  // namespace

void MTCopy_Process_View(unsigned char* NO) {
    MTShowPictureInTv(COPY_DISC_STATUS == 1 ? "/mnt/net1/vod_tolm/record/fast_status.pd"
                                            : "/mnt/net1/vod_tolm/record/detail_status.pd");
    white(188, 55, record_source_name());
    counter(426, (int)mt_copy_now_song);
    counter(536, symbol_count + 1);
    char text[32];
    // The number is eight bytes that need no terminator; the precision stops the read after them.
    snprintf(text, sizeof text, "%.*s", 8, (const char*)NO);
    white(204, 184, text);
    snprintf(text, sizeof text, "%8d", copy_disc_now_hd_size);
    white(287, 363, text);
    Shwo_TVContentOnHDSurface();
}

int MTCopy_Check_Dir(unsigned char* this_no) {
    const char* no = (const char*)this_no;
    if (no == nullptr || !song_no_legal(no, 8)) return -2;
    char dir[64];
    // The last two digits never enter the path, so songs that differ only there share a directory.
    // In the longer form 12345678 on drive 1 goes to "/mnt/net1/song/12/34/56".
    const int drive = record_target_drive();
    if (is_song_no_head_0(no))
        snprintf(dir, sizeof dir, "/mnt/net%d/song/%c/%c%c", drive, no[3], no[4], no[5]);
    else
        snprintf(dir, sizeof dir, "/mnt/net%d/song/%c%c/%c%c/%c%c", drive, no[0], no[1], no[2], no[3], no[4], no[5]);
    const int made = make_dirent(dir, 0777);
    sync();
    return made == 0 ? 1 : -2;
}

int MTCopy_Add_Songtxt(int copy_index) {
    if (copy_index < 0 || copy_index >= COPYDATA_ROWS) return 0;
    SONGDATA& e = COPYDATA[copy_index];
    if (!record_entry_numbered(e)) {
        DPRINTF(1, "entry %d has no full number: not entered", copy_index);
        return 0;
    }
    char dir[48], list[80];
    snprintf(dir, sizeof dir, "/mnt/net%d/vod_tolm", record_target_drive());
    snprintf(list, sizeof list, "%s/song_vexo_8.txt", dir);
    // The directory is made first because the list lies in it; the second call is skipped when the
    // first fails.
    if (!data_directory(dir) || !song_list(list)) return 0;
    // The initials are filled in before song_record, which copies them into the record.
    initials(e, copy_index);
    SONGDATA_8 record;
    song_record(e, record);
    SONGDATA medium;
    // The catalogue row and the new-song entry come from the finished record, so they carry the
    // same defaults and codes as the drive's list.
    song_txt_8_2_medium(&medium, &record);
    {
        DeletionTurn turn(g_deletion_lock);
        // A failed append is logged and the work goes on; the result stays 1.
        if (song_txt_add(list, &record, sizeof record) != 0) DPRINTF(1, "song %.8s not added to %s", e.SongNo, list);
    }
    if (g_SongData != nullptr && g_local_song_cnt < SONG_TABLE_ROWS) {
        CatalogueEdit edit(g_catalogue_lock);
        // The row is filled before the count takes it in, so the count never covers an unwritten
        // row.
        g_SongData[g_local_song_cnt] = medium;
        g_local_song_cnt = g_local_song_cnt + 1;
    }
    songinfo_copysong++;
    {
        DeletionTurn turn(g_deletion_lock);
        if (file_insert_head("/mnt/vod_tolm/NewAddSong_8.txt", &medium, sizeof medium) != 0)
            DPRINTF(1, "song %.8s not put into the new songs", e.SongNo);
    }
    g_song_change = 1;
    return 1;
}

void Analysis_Songname_Singer(int ana_index) {
    if (ana_index < 0 || ana_index >= COPYDATA_ROWS) return;
    SONGDATA& e = COPYDATA[ana_index];
    table_initials(e.SongName, sizeof e.SongName, e.SongWord, sizeof e.SongWord);
    table_initials(e.Singer, sizeof e.Singer, e.SingerWord, sizeof e.SingerWord);
}
