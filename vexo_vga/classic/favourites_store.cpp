// The favourites store: the list of the member number entered and its two files.
#include "vexo_vga/classic/favourites_store.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/play_list.h"

SONGDATA VGA_Collection_Song_List[COLLECTION_MAX];  // main thread
int g_collection_song_count;                        // main thread

namespace {
uint32_t g_changes;  // main thread: changes of the list, counted
// The shown favourites list as built: its change count and the song number of each position.
// Main thread.
uint32_t g_built_changes;
int g_built_count;
char g_built_no[COLLECTION_MAX][8];
// Positions whose song a followed rebuild changed, and when. Main thread.
bool g_built_stamped[COLLECTION_MAX];
uint64_t g_built_changed_ms[COLLECTION_MAX];
int g_follows;  // main thread: a FavouritesFollow lives
}  // namespace

namespace {
constexpr const char* COLLECTION_DIR = "/mnt/vod_tolm/collection";
constexpr size_t SHORT_RECORD = sizeof(SONGDATA_5);
constexpr size_t NO_HEAD = sizeof(SONGDATA) - SHORT_RECORD;  // the "000" of five-digit numbers
constexpr size_t MEMBER_DIGITS = kMemberDigitsMax;

void file_names(const char* no, char (&short_path)[80], char (&long_path)[80]) {
    snprintf(short_path, sizeof short_path, "%s/love%s.txt", COLLECTION_DIR, no);
    snprintf(long_path, sizeof long_path, "%s/love%s_8.txt", COLLECTION_DIR, no);
}

bool listed_between(const SONGDATA& rec, int from, int to) {
    for (int i = from; i < to; i++)
        if (memcmp(VGA_Collection_Song_List[i].SongNo, rec.SongNo, sizeof rec.SongNo) == 0) return true;
    return false;
}

// Reads records of one file behind n; a record whose number this file gave already is dropped.
int read_file(const char* path, size_t skip, int n) {
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return n;
    const int first = n;
    while (n < COLLECTION_MAX) {
        SONGDATA& rec = VGA_Collection_Song_List[n];
        if (fread((char*)&rec + skip, 1, sizeof rec - skip, fp) != sizeof rec - skip) break;
        if (skip != 0) memcpy(rec.SongNo, "000", NO_HEAD);
        if (!listed_between(rec, first, n)) n++;
    }
    // A record read but dropped (or short) must not linger behind the count.
    if (n < COLLECTION_MAX) memset(&VGA_Collection_Song_List[n], 0, sizeof(SONGDATA));
    fclose(fp);
    return n;
}

bool digits_only(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

bool favourites_member_valid(const char* no) {
    if (no == nullptr) return false;
    const size_t n = strnlen(no, MEMBER_DIGITS + 1);
    return n > 0 && n <= MEMBER_DIGITS && digits_only(no, n);
}

bool favourites_member_accepted(const char* text, size_t max) {
    if (text == nullptr) return false;
    const size_t n = strnlen(text, max);
    return n >= kMemberDigitsMin && n <= kMemberDigitsMax && digits_only(text, n);
}

void Vexo_VGA_Make_Collection_List(const char* no) {
    g_changes++;
    memset(VGA_Collection_Song_List, 0, sizeof VGA_Collection_Song_List);
    g_collection_song_count = 0;
    if (!favourites_member_valid(no)) {
        DPRINTF(2, "member number is not 1 to %zu digits: no favourites", MEMBER_DIGITS);
        return;
    }
    char short_path[80], long_path[80];
    file_names(no, short_path, long_path);
    const int n = read_file(short_path, NO_HEAD, 0);
    g_collection_song_count = read_file(long_path, 0, n);
}

bool Vexo_VGA_Collection_Save(const char* no) {
    if (!favourites_member_valid(no)) {
        DPRINTF(2, "member number is not 1 to %zu digits: favourites not saved", MEMBER_DIGITS);
        return false;
    }
    struct stat st;
    if (plat_stat(COLLECTION_DIR, &st) != 0) make_dirent(COLLECTION_DIR, 0755);
    char short_path[80], long_path[80];
    file_names(no, short_path, long_path);
    // This function says a failure, once, as the error; the writers' own lines are notes.
    SafeFileCallerSays caller_says;
    // Both new files are on the disk before either takes its name, so a file that cannot be made
    // or written leaves both as they were.
    SafeFileWriter five(short_path), eight(long_path);
    bool wrote = true;
    for (int i = 0; i < g_collection_song_count && i < COLLECTION_MAX; i++) {
        const SONGDATA& rec = VGA_Collection_Song_List[i];
        if (is_song_no_head_0(rec.SongNo))
            wrote = five.write((const char*)&rec + NO_HEAD, SHORT_RECORD) && wrote;
        else
            wrote = eight.write(&rec, sizeof rec) && wrote;
    }
    const bool ready = wrote && five.prepare() == 0 && eight.prepare() == 0;
    const bool saved = ready && five.commit() == 0 && eight.commit() == 0;
    sync();
    if (!saved) {
        const int why = five.error() != 0 ? five.error() : eight.error();
        DPRINTF(2, "favourites of %s not saved: %s", no, strerror(why != 0 ? why : EIO));
    }
    return saved;
}

int favourites_offered(bool (&offered)[COLLECTION_MAX]) {
    const int n = g_collection_song_count < COLLECTION_MAX ? g_collection_song_count : COLLECTION_MAX;
    for (bool& o : offered) o = false;
    if (n <= 0 || g_SongData == nullptr) return 0;
    // The favourites' numbers in order, then one pass over the catalogue: a catalogue of 200 000
    // songs costs a bisection of at most 210 numbers per song.
    std::array<int, COLLECTION_MAX> by_no{};
    for (int k = 0; k < n; k++) by_no[(size_t)k] = k;
    const auto no_of = [](int k) { return VGA_Collection_Song_List[k].SongNo; };
    std::sort(by_no.begin(), by_no.begin() + n, [&](int a, int b) { return memcmp(no_of(a), no_of(b), 8) < 0; });
    const uint64_t songs = (uint64_t)g_local_song_cnt + g_CloudCount;
    int found = 0;
    for (uint64_t i = 0; i < songs && found < n; i++) {
        const char* no = g_SongData[i].SongNo;
        auto at = std::lower_bound(by_no.begin(), by_no.begin() + n, no,
                                   [&](int k, const char* key) { return memcmp(no_of(k), key, 8) < 0; });
        if (at == by_no.begin() + n || memcmp(no_of(*at), no, 8) != 0 || offered[*at]) continue;
        // Every entry of that number (the store keeps one of each; a file may repeat one).
        for (; at != by_no.begin() + n && memcmp(no_of(*at), no, 8) == 0; ++at) {
            if (!offered[*at]) found++;
            offered[*at] = true;
        }
    }
    return found;
}

FavouriteAdd favourites_add(const SONGDATA& rec) {
    if (g_collection_song_count >= COLLECTION_MAX) return FavouriteAdd::Full;
    if (listed_between(rec, 0, g_collection_song_count)) return FavouriteAdd::Present;
    VGA_Collection_Song_List[g_collection_song_count++] = rec;
    g_changes++;
    if (Vexo_VGA_Collection_Save(g_Register_Number)) return FavouriteAdd::Added;
    memset(&VGA_Collection_Song_List[--g_collection_song_count], 0, sizeof(SONGDATA));
    return FavouriteAdd::Unsaved;
}

FavouriteRemove favourites_remove(int index) {
    if (index < 0 || index >= g_collection_song_count) return FavouriteRemove::NotListed;
    SONGDATA* list = VGA_Collection_Song_List;
    const SONGDATA removed = list[index];
    std::copy(list + index + 1, list + g_collection_song_count, list + index);
    g_collection_song_count--;
    memset(&list[g_collection_song_count], 0, sizeof(SONGDATA));
    g_changes++;
    if (Vexo_VGA_Collection_Save(g_Register_Number)) return FavouriteRemove::Removed;
    std::copy_backward(list + index, list + g_collection_song_count, list + g_collection_song_count + 1);
    list[index] = removed;
    g_collection_song_count++;
    return FavouriteRemove::Unsaved;
}

uint32_t favourites_changes(void) { return g_changes; }

FavouritesFollow::FavouritesFollow() { g_follows++; }
FavouritesFollow::~FavouritesFollow() { g_follows--; }

void favourites_rows_built(void) {
    const int was = g_built_count;
    g_built_changes = g_changes;
    g_built_count = 0;
    for (int p = 0; p < VGA_SongListCount && p < COLLECTION_MAX; p++, g_built_count++) {
        const char* no = g_SongBuffer[search_song_result[p]].SongNo;
        const bool moved = p >= was || memcmp(g_built_no[p], no, 8) != 0;
        if (g_follows > 0 && moved) {
            g_built_stamped[p] = true;
            g_built_changed_ms[p] = plat_clock_ms();
        } else if (g_follows == 0) {
            g_built_stamped[p] = false;  // the guest asked for this list and sees it as it comes
        }
        memcpy(g_built_no[p], no, 8);
    }
}

void favourites_rows_all_moved(void) {
    for (int p = 0; p < g_built_count; p++) {
        g_built_stamped[p] = true;
        g_built_changed_ms[p] = plat_clock_ms();
    }
}

bool favourites_rows_stale(void) { return g_built_changes != g_changes; }

int favourites_tap_position(int pos, void (*rebuild)(void)) {
    if (!favourites_rows_stale()) {
        const bool fresh = pos >= 0 && pos < g_built_count && g_built_stamped[pos] &&
                           plat_clock_ms() - g_built_changed_ms[pos] < PLAY_LIST_ROW_SETTLE_MS;
        if (!fresh) return pos;
        DPRINTF(1, "favourites row %d showed another song a moment before the tap: no edit", pos);
        return -1;
    }
    char no[8];
    const bool showed = pos >= 0 && pos < g_built_count;
    if (showed) memcpy(no, g_built_no[pos], sizeof no);
    DPRINTF(1, "favourites changed under the page: rows rebuilt before the tap acts");
    rebuild();
    if (!showed) return -1;
    for (int p = 0; p < VGA_SongListCount && p < COLLECTION_MAX; p++)
        if (memcmp(g_SongBuffer[search_song_result[p]].SongNo, no, sizeof no) == 0) return p;
    DPRINTF(1, "the favourite the row showed has left the list: the tap does nothing");
    return -1;
}
