// Deleting songs whole: every list that holds one of the songs gets a new copy without its
// records, made ready beside it; only when all of them are on the disk does a journal naming the
// songs go down, then the copies take their names and the media files go, and the journal with
// them. A failure before the journal changes nothing; a power cut after it is finished by the
// next start (songs_delete_recover). So a song keeps its records and its files, or loses both.
// The copies need room, and a full disk is when songs are deleted to free some: each drive whose
// lists a deletion rewrites keeps room for them aside in a file of its own, made at start, given
// up when a deletion finds no room and made again once the songs' files have freed theirs.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/statfs.h>
#include <unistd.h>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "library/delete/whole_delete.h"
#include "library/delete_tool.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "strings/setting_unsaved_strings.h"
#include "tv_ui/osd/banners.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr const char* JOURNAL = "/mnt/vod_tolm/song_delete_journal.txt";
// The room kept aside in each drive's list folder (drive 1's is the data folder).
constexpr const char* ROOM_NAME = "song_delete_room.dat";
constexpr size_t BLOCK_RECORDS = 2048;
// Less than this free where a write failed counts as a full disk (as for the settings files).
constexpr unsigned long long FULL_BELOW_BYTES = 64 * 1024;

using Number = std::array<char, 8>;

bool listed(const std::vector<Number>& numbers, const char* no) {
    Number key;
    memcpy(key.data(), no, key.size());
    return std::binary_search(numbers.begin(), numbers.end(), key);
}

// The song number of a list record: a five-digit list's record holds the last five characters.
void number_of(const char* rec, size_t size, char* no) {
    if (size == sizeof(SONGDATA_5)) {
        memcpy(no, "000", 3);
        memcpy(no + 3, rec, 5);
    } else {
        memcpy(no, rec, 8);
    }
}

// Copies count bytes of the file at path from its start into out.
bool copy_start(const char* path, SafeFileWriter& out, size_t count) {
    FILE* in = plat_fopen(path, "rb");
    if (in == nullptr) return false;
    char buf[64 * 1024];
    bool ok = true;
    while (ok && count > 0) {
        const size_t got = fread(buf, 1, std::min(sizeof buf, count), in);
        ok = got > 0 && out.write(buf, got);
        count -= std::min(count, got);
    }
    fclose(in);
    return ok;
}

// A failed write, and whether the disk it went to has no room left.
struct Failure {
    std::string path;
    int error = 0;
    bool no_room() const {
        if (error == ENOSPC || error == EDQUOT) return true;
        // The folder: the file itself may never have been made.
        const std::string folder = path.substr(0, path.rfind('/'));
        struct statfs st;
        return plat_statfs(folder.empty() ? "/" : folder.c_str(), &st) == 0 &&
               (unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize < FULL_BELOW_BYTES;
    }
};

// The new copy of one list, ready on the disk under its temporary name.
struct ListCopy {
    std::string path;
    bool song_list;  // keeps the list as it stood under its "1.txt" name
    size_t size;
    std::unique_ptr<SafeFileWriter> out;
    std::vector<char> dropped;  // the records left out, one after another
};

// Makes the copy of the list at path without the records of numbers: 1 ready, 0 the list is not
// there or holds none of them (nothing to write), -1 failed (said in failure).
int copy_without(const char* path, size_t size, const std::vector<Number>& numbers, ListCopy& copy, Failure& failure) {
    if (!plat_exists(path)) return 0;
    FILE* in = plat_fopen(path, "rb");
    if (in == nullptr) {
        failure = {path, errno};
        return -1;
    }
    std::unique_ptr<char[]> block(new char[size * BLOCK_RECORDS]);
    size_t kept = 0;  // bytes of the records before the first one left out
    bool ok = true;
    size_t n;
    while (ok && (n = fread(block.get(), size, BLOCK_RECORDS, in)) > 0) {
        for (size_t i = 0; ok && i < n; i++) {
            const char* rec = block.get() + i * size;
            char no[8];
            number_of(rec, size, no);
            if (listed(numbers, no)) {
                if (!copy.out) {
                    copy.out = std::make_unique<SafeFileWriter>(path);
                    ok = copy.out->file() != nullptr && copy_start(path, *copy.out, kept);
                }
                copy.dropped.insert(copy.dropped.end(), rec, rec + size);
            } else if (copy.out) {
                ok = copy.out->write(rec, size);
            } else {
                kept += size;
            }
        }
    }
    ok = ok && !ferror(in);
    fclose(in);
    // A short last record goes with the rewrite; a list with nothing to leave out stays as it is.
    if (ok && copy.out) ok = copy.out->prepare() == 0;
    if (!ok) {
        failure = {path, errno};
        copy.out.reset();
        return -1;
    }
    if (!copy.out) return 0;
    copy.path = path;
    copy.size = size;
    return 1;
}

// Points the song list's "1.txt" name at the list as it stands: a new link is made beside it and
// renamed over the old one, so the previous copy stays until the new one is in place.
void keep_previous_list(const char* list_path) {
    char keep[160], fresh[176];
    snprintf(keep, sizeof keep, "%s1.txt", list_path);
    snprintf(fresh, sizeof fresh, "%s.link", keep);
    plat_unlink(fresh);  // left by a kill between the link and the rename
    if (plat_link(list_path, fresh) != 0 || plat_rename(fresh, keep) != 0) {
        DPRINTF(2, "%s not kept as %s", list_path, keep);
        plat_unlink(fresh);
    }
}

// Every list a song's record may be in: a five-digit song listed in the long list too (the loader
// takes it from there as well) loses that record with the others, or it would stay listed
// without its file.
struct ListPlace {
    const char* name;
    size_t size;
    bool song_list;
};
constexpr ListPlace DRIVE_LISTS[] = {{"song_vexo.txt", sizeof(SONGDATA_5), true},
                                     {"song_vexo_8.txt", sizeof(SONGDATA_8), true},
                                     {"NewAddSong.txt", sizeof(SONGDATA_5), false},
                                     {"NewAddSong_8.txt", sizeof(SONGDATA), false}};

// Copies of every list that holds one of the numbers; false (none kept) when one failed.
bool copy_lists(const std::vector<Number>& numbers, std::vector<ListCopy>& copies, Failure& failure) {
    const auto add = [&](const char* path, size_t size, bool song_list) {
        ListCopy copy;
        copy.song_list = song_list;
        const int made = copy_without(path, size, numbers, copy, failure);
        if (made > 0) copies.push_back(std::move(copy));
        return made >= 0;
    };
    char path[128];
    const int drives = g_MountCount;
    for (int d = 1; d <= drives; d++) {
        for (const ListPlace& list : DRIVE_LISTS) {
            snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", d, list.name);
            if (!add(path, list.size, list.song_list)) return false;
        }
    }
    for (const char* chart : top_string_8) {
        snprintf(path, sizeof path, "/mnt/vod_tolm/%s", chart);
        if (!add(path, sizeof(SONGDATA), false)) return false;
    }
    return true;
}

// The copies take their names; each song list's old copy stays under its "1.txt" name. A rename
// that fails is said; the journal, still there, has the next deletion or start finish it.
[[nodiscard]] bool put_copies_in_place(std::vector<ListCopy>& copies) {
    bool all = true;
    for (ListCopy& copy : copies) {
        if (copy.song_list) keep_previous_list(copy.path.c_str());
        if (copy.out->commit() != 0) {
            DPRINTF(2, "%s not replaced: the next deletion or start finishes the deletion", copy.path.c_str());
            all = false;
        }
    }
    return all;
}

// False when a file of a song's name is left on a drive (logged where it stayed).
[[nodiscard]] bool remove_media(const std::vector<Number>& numbers) {
    bool all = true;
    const int drives = g_MountCount;
    for (const Number& number : numbers) {
        char no[9];
        memcpy(no, number.data(), 8);
        no[8] = '\0';
        DPRINTF(1, "delete media of [%.8s]", no);
        // Every file of the song's name on each drive, whatever its suffix and case.
        for (int d = 1; d <= drives; d++) {
            char base[SONG_PATH_MAX];
            if (get_song_path_by_no(d, no, base) != 0) continue;
            const int removed = delete_match_file(base);
            if (removed == DELETE_MATCH_KEPT) all = false;
            if (removed != 0) continue;
            // The names' removal reaches the disk before the journal that asked for it goes.
            if (safe_file_sync_dir_of(base) != 0) DPRINTF(1, "the folder of %s not flushed", base);
        }
    }
    return all;
}

// The distinct song numbers, sorted; anything that is not eight digits is left out.
std::vector<Number> sorted_numbers(const std::vector<std::string>& given) {
    std::vector<Number> numbers;
    for (const std::string& no : given) {
        if (no.size() < 8 || !song_no_legal(no.c_str(), 8)) {
            DPRINTF(2, "delete no = [%.8s] refused: not a song number", no.c_str());
            continue;
        }
        Number n;
        memcpy(n.data(), no.data(), 8);
        numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::string journal_text(const std::vector<Number>& numbers) {
    std::string text;
    for (const Number& n : numbers) text.append(n.data(), 8).append("\r\n");
    return text;
}

// The songs of a journal still there: a deletion a list's failed rename left unfinished.
std::vector<std::string> journal_numbers(void) {
    std::vector<std::string> given;
    FILE* f = plat_fopen(JOURNAL, "rb");
    if (f == nullptr) return given;
    char line[16];
    while (fgets(line, sizeof line, f) != nullptr)
        if (song_no_legal(line, 8)) given.emplace_back(line, 8);
    fclose(f);
    return given;
}

// A journal that already names exactly these songs (the start finishing one) is left as it is.
[[nodiscard]] bool write_journal(const std::vector<Number>& numbers, Failure& failure) {
    const std::string text = journal_text(numbers);
    if (safe_file_holds(JOURNAL, text.data(), text.size())) return true;
    errno = 0;
    plat_mkdir("/mnt/vod_tolm", 0777);  // the data folder, when a machine has none yet
    SafeFileWriter out(JOURNAL);
    if (out.write(text.data(), text.size()) && out.commit() == 0) return true;
    failure = {JOURNAL, out.error() != 0 ? out.error() : errno};
    return false;
}

// The journal goes once every list and file it names is done; one left behind only has the next
// deletion or start do the same work again.
void end_journal(void) {
    if (plat_unlink(JOURNAL) != 0 && errno != ENOENT)
        DPRINTF(1, "%s not removed: %s", JOURNAL, strerror(errno));
    else if (safe_file_sync_dir_of(JOURNAL) != 0)
        DPRINTF(1, "the removal of %s not flushed", JOURNAL);
}

// Hands each record the song lists lost to dropped (may be empty); the catalogue changed.
void tell_dropped(const std::vector<ListCopy>& copies, const SongRecordDropped& dropped) {
    if (dropped)
        for (const ListCopy& copy : copies)
            if (copy.song_list)
                for (size_t at = 0; at + copy.size <= copy.dropped.size(); at += copy.size)
                    dropped(copy.dropped.data() + at, copy.size);
    g_song_change = 1;
}

// ---- The room kept aside for a deletion's copies ----

void room_path(int drive, char* path, size_t n) { snprintf(path, n, "/mnt/net%d/vod_tolm/%s", drive, ROOM_NAME); }

// What a file takes of its drive: its bytes in whole blocks.
unsigned long long on_disk(const char* path) {
    struct stat st;
    if (plat_stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return ((unsigned long long)st.st_size + 4095) / 4096 * 4096;
}

// The room a deletion's copies may take on the drive: a new copy of each of its lists (never
// larger than the list), and on drive 1 (the data folder) the charts' and a journal's, whole
// mebibytes; 0 when the drive holds no list.
unsigned long long room_needed(int drive) {
    unsigned long long lists = 0;
    char path[128];
    for (const ListPlace& list : DRIVE_LISTS) {
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", drive, list.name);
        lists += on_disk(path);
    }
    if (lists == 0) return 0;
    unsigned long long need = lists;
    if (drive == 1) {
        for (const char* chart : top_string_8) {
            snprintf(path, sizeof path, "/mnt/vod_tolm/%s", chart);
            need += on_disk(path);
        }
        need += on_disk(JOURNAL) + 64 * 1024;  // a journal, and one that grows by a later deletion's songs
    }
    constexpr unsigned long long MIB = 1ull << 20;
    return (need + MIB - 1) / MIB * MIB;
}

// Makes the drive's room (as a whole file of zeros: it takes its blocks) when it is missing or
// smaller than the lists now need; a drive without the space for it keeps what it had.
void room_keep_on(int drive) {
    const unsigned long long need = room_needed(drive);
    char path[128];
    room_path(drive, path, sizeof path);
    struct stat st;
    if (need == 0 || (plat_stat(path, &st) == 0 && (unsigned long long)st.st_size >= need)) return;
    SafeFileCallerSays said_here;  // a full disk is said once below, not by the writer
    SafeFileWriter out(path);
    static const char zeros[64 * 1024] = {};
    bool ok = out.file() != nullptr;
    for (unsigned long long left = need; ok && left > 0; left -= std::min<unsigned long long>(left, sizeof zeros))
        ok = out.write(zeros, (size_t)std::min<unsigned long long>(left, sizeof zeros));
    if (ok && out.commit() == 0) {
        DPRINTF(1, "%llu bytes kept aside on drive %d for the lists' copies of a deletion", need, drive);
        return;
    }
    DPRINTF(1, "%s not made (%s): a deletion on a full drive %d finds no room for the lists' copies", path,
            strerror(out.error()), drive);
}

void room_keep(void) {
    for (int d = 1; d <= g_MountCount; d++) room_keep_on(d);
}

// The drive a list or the journal is on: drive 1 holds the data folder; 0 when not a drive's.
int drive_of(const std::string& path) {
    if (path.rfind("/mnt/vod_tolm/", 0) == 0) return 1;
    int drive = 0;
    return sscanf(path.c_str(), "/mnt/net%d/", &drive) == 1 ? drive : 0;
}

// Gives up the room kept on the drive; true when it was there.
bool room_give_up(int drive) {
    char path[128];
    room_path(drive, path, sizeof path);
    if (!plat_exists(path)) return false;
    if (plat_unlink(path) != 0) {
        DPRINTF(1, "%s not removed: %s", path, strerror(errno));
        return false;
    }
    DPRINTF(1, "the room kept on drive %d given up for a deletion", drive);
    return true;
}

// The copies of every list and the journal, all on the disk; a drive without room for them gives
// up the room kept aside on it first, and they are made again in it.
[[nodiscard]] bool make_ready(const std::vector<Number>& numbers, std::vector<ListCopy>& copies, Failure& failure) {
    SafeFileCallerSays said_here;  // a failure is said once, by the caller
    for (;;) {
        copies.clear();  // the temporaries of a try that found no room go first
        if (copy_lists(numbers, copies, failure) && write_journal(numbers, failure)) return true;
        copies.clear();
        if (!failure.no_room() || !room_give_up(drive_of(failure.path))) return false;
    }
}

// The lists, then the media, of the songs, and of those a journal still there names. Callers
// hold g_deletion_lock.
[[nodiscard]] int delete_named(std::vector<Number> numbers, const SongRecordDropped& dropped) {
    SafeFileCallerSays says;  // a failed write is said once below, with what follows from it
    const std::vector<Number> pending = sorted_numbers(journal_numbers());
    const size_t asked = numbers.size();
    numbers.insert(numbers.end(), pending.begin(), pending.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (numbers.size() > asked)
        DPRINTF(1, "%zu song(s) of an unfinished deletion deleted with these", numbers.size() - asked);
    std::vector<ListCopy> copies;
    Failure failure;
    if (!make_ready(numbers, copies, failure)) {
        const bool full = failure.no_room();
        DPRINTF(2, "%zu song(s) not deleted: %s could not be written%s; every list and file left as it was",
                numbers.size(), failure.path.c_str(), full ? " (disk full)" : "");
        room_keep();  // room given up for nothing is still free
        return full ? SONGS_KEPT_NO_ROOM : SONGS_KEPT_WRITE_FAILED;
    }
    const bool placed = put_copies_in_place(copies);
    // A song file left behind keeps the journal too: the next deletion or start removes it.
    const bool removed = remove_media(numbers);
    if (!removed) DPRINTF(2, "song files left on a drive: the next deletion or start removes them");
    if (placed && removed) end_journal();
    tell_dropped(copies, dropped);
    room_keep();
    return placed && removed ? SONGS_DELETED : SONGS_DELETE_UNFINISHED;
}

}  // namespace

int songs_delete_whole(const std::vector<std::string>& given, const SongRecordDropped& dropped) {
    const std::vector<Number> numbers = sorted_numbers(given);
    if (numbers.empty()) return SONGS_DELETED;
    DeletionTurn turn(g_deletion_lock);
    Get_MountCount(0);
    for (const Number& n : numbers) DPRINTF(1, "delete no = [%.8s]", n.data());
    return delete_named(numbers, dropped);
}

int song_records_delete(const char* sno, const SongRecordDropped& dropped) {
    const std::vector<Number> numbers = sorted_numbers({std::string(sno, strnlen(sno, 8))});
    if (numbers.empty()) return SONGS_KEPT_WRITE_FAILED;
    DeletionTurn turn(g_deletion_lock);
    Get_MountCount(0);
    DPRINTF(1, "delete no = [%.8s]", sno);
    SafeFileCallerSays says;  // a failed write is said once below, with what follows from it
    std::vector<ListCopy> copies;
    Failure failure;
    if (!copy_lists(numbers, copies, failure)) {
        DPRINTF(2, "records of [%.8s] not deleted: %s could not be written", sno, failure.path.c_str());
        return failure.no_room() ? SONGS_KEPT_NO_ROOM : SONGS_KEPT_WRITE_FAILED;
    }
    const bool placed = put_copies_in_place(copies);
    tell_dropped(copies, dropped);
    return placed ? SONGS_DELETED : SONGS_KEPT_WRITE_FAILED;
}

int list_delete_numbers(const char* path, size_t size, const std::vector<std::string>& given,
                        const SongRecordDropped& dropped) {
    if (size != sizeof(SONGDATA_5) && size != sizeof(SONGDATA) && size != sizeof(SONGDATA_8)) return -1;
    const std::vector<Number> numbers = sorted_numbers(given);
    ListCopy copy;
    Failure failure;
    int made = 0;
    if (!numbers.empty()) {
        SafeFileCallerSays says;  // said once here
        made = copy_without(path, size, numbers, copy, failure);
    }
    if (made < 0) DPRINTF(2, "%s left as it was: its new copy could not be written", path);
    if (made <= 0) return made;
    if (copy.out->commit() != 0) return -1;
    if (dropped)
        for (size_t at = 0; at + size <= copy.dropped.size(); at += size) dropped(copy.dropped.data() + at, size);
    return 0;
}

bool song_media_delete(const char* sno) {
    const std::vector<Number> numbers = sorted_numbers({std::string(sno, strnlen(sno, 8))});
    if (numbers.empty()) return false;
    DeletionTurn turn(g_deletion_lock);
    Get_MountCount(0);
    return remove_media(numbers);
}

const char* songs_kept_text(int result) {
    return delete_unsaved_msg[result == SONGS_KEPT_NO_ROOM ? 0 : result == SONGS_DELETE_UNFINISHED ? 4 : 1];
}

void songs_kept_count_text(char* out, size_t size, int songs, int result) {
    snprintf(out, size, delete_unsaved_msg[result == SONGS_KEPT_NO_ROOM ? 2 : result == SONGS_DELETE_UNFINISHED ? 5 : 3],
             songs);
}

void songs_delete_room_keep(void) {
    DeletionTurn turn(g_deletion_lock);
    room_keep();
}

void songs_delete_recover(void) {
    const std::vector<std::string> given = journal_numbers();
    const bool journal = plat_exists(JOURNAL);
    if (journal) {
        // The deletion reaches every drive: one still spinning up at power-on is waited for, as
        // the catalogue's first load waits.
        for (int waits = 0; waits < 2; waits++) {
            if (!plat_drives_wait_known(1000)) DPRINTF(2, "the drives are not known after 1000 ms");
            Get_MountCount(1);
            Get_MountCount(0);
            if (g_MountCount >= 2) break;
        }
    }
    // What a kill left of the lists' new copies (and of the room's) on every drive: none is
    // being written yet.
    const int drives = g_MountCount;
    for (int d = 1; d <= drives; d++) {
        char dir[32];
        snprintf(dir, sizeof dir, "/mnt/net%d/vod_tolm", d);
        safe_file_clear_stale(dir);
    }
    if (!journal) return;
    const std::vector<Number> numbers = sorted_numbers(given);
    if (numbers.empty()) {
        end_journal();  // names no song
        return;
    }
    DPRINTF(1, "song deletion cut short at the last run: finishing it for %zu song(s)", numbers.size());
    DeletionTurn turn(g_deletion_lock);
    const int result = delete_named(numbers, nullptr);
    if (result != SONGS_DELETED)
        DPRINTF(2, "song deletion cut short at the last run not finished: %s kept for the next start", JOURNAL);
    // Said once on the TV as well, when the main loop runs.
    char why[64];
    if (result == SONGS_DELETED)
        snprintf(why, sizeof why, delete_recovered_msg[1], (int)numbers.size());
    else
        snprintf(why, sizeof why, "%s", songs_kept_text(result));
    tv_notice_post(delete_recovered_msg[result == SONGS_DELETED ? 0 : 2], why);
}
