// The TV batch add: a list file of catalogue records and the media files beside it, on a USB
// disk's directory or at the disc's root, copied one by one to a song drive with room, filed
// under their numbers and appended to that drive's lists; the catalogue is loaded again at the
// end. Main thread; modal.
#include <cstring>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/boot/main_held.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/record/batch_song.h"
#include "library/record/batch_tv.h"
#include "library/record/batch_tv_page.h"
#include "library/record/source_gone.h"
#include "library/removable_medium.h"
#include "library/usb/usb_chooser.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "strings/record_failure_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr const char* DISC_ROOT = "/mnt/cdrom";
constexpr int BAR_X = 154, BAR_W = 352;
constexpr const char* ADD_SUFFIXES[] = {"mpg", "mp4", "vob", "avi", "dat", "mp3", "wmv", "mkv", "wav", "avc"};

// One record of the list and its media file.
struct AddItem {
    char no[9] = {};      // eight digits, "" when the record's number is not all digits
    bool listed = false;  // the number is in the catalogue
    std::string disk_name;  // the file's name in the directory, as it is there
    char stored[13] = {};   // number, dot, suffix in lower case: the name it is filed under
    uint64_t size = 0;
};

// One batch add's state.
struct AddJob {
    char source = 0;
    std::string dir;
    int drive = 0;
    int64_t free_mb = 0;
    int size = 0;  // record bytes
    bool five = false;
    int count = 0;
    std::vector<char> records;
    std::vector<AddItem> items;
    bool overwrite = false;
    uint64_t total = 0;
    int64_t left_kb = 0;
    int filed_new = 0;  // songs filed that were not in the catalogue
    bool cancelled = false;
    // What the batch did with the records, said at its end.
    int added = 0, failed = 0, skipped_present = 0, skipped_missing = 0;
};

int64_t free_megabytes(int drive) {
    const int64_t bytes = batch_drive_free(drive);
    return bytes < 0 ? 0 : bytes / (1 << 20);
}

// Drives 1 to g_MountCount except the source: the first with more than need MB, else the last.
void choose_drive(AddJob& job, int64_t need) {
    for (int d = 1; d <= g_MountCount; d++) {
        if (d == job.source) continue;
        job.drive = d;
        job.free_mb = free_megabytes(d);
        if (job.free_mb > need) break;
    }
}

void end_on_page(void) { Show_AddDelSong_Menu(); }

void red_box_text(int y, const char* text, unsigned ms) {
    batch_notice(80, 225, 640, 260, y, text, ms);
}

void header_space(const AddJob& job) {
    char text[64];
    snprintf(text, sizeof text, "%s%10lld MB", ADDSONG_MSG[2], (long long)job.free_mb);
    MTBox(80, 75, 640, 110, SETUP_RED);
    batch_text_centred(77, SETUP_BLUE, SETUP_WHITE, text, false);
}

bool suffix_of_add(const char* name, char lower[4]) {
    const char* dot = strrchr(name, '.');
    if (dot == nullptr || strlen(dot + 1) != 3) return false;
    for (int i = 0; i < 3; i++) lower[i] = (char)tolower((unsigned char)dot[1 + i]);
    lower[3] = '\0';
    for (const char* s : ADD_SUFFIXES)
        if (strcmp(s, lower) == 0) return true;
    return false;
}

bool takes_part(const AddJob& job, const AddItem& item) { return item.no[0] != '\0' && (job.overwrite || !item.listed); }

// The records' numbers and whether the catalogue holds them.
void number_items(AddJob& job) {
    job.items.assign((size_t)job.count, AddItem{});
    for (int i = 0; i < job.count; i++) {
        AddItem& item = job.items[(size_t)i];
        if (!batch_record_song_no(job.records.data() + (size_t)i * job.size, job.five, item.no)) continue;
        item.listed = g_SongData != nullptr && search_song_by_no(g_SongData, (int)g_local_song_cnt, item.no) >= 0;
    }
}

// [Enter] overwrites, [Delete] or ten seconds without an answer does not.
bool ask_overwrite(void) {
    MTBox(80, 175, 640, 280, SETUP_RED);
    // Three lines 35 pixels apart: the 32-pixel font.
    batch_text_centred(175, SETUP_WHITE, SETUP_BLACK, ADDSONG_MSG[11], false);
    batch_text_centred(210, SETUP_WHITE, SETUP_BLACK, ADDSONG_MSG[19], false);
    batch_text_centred(245, SETUP_WHITE, SETUP_BLACK, ADDSONG_MSG[20], false);
    bool answer = false;
    for (int left = 10; left >= 1; left--) {
        char n[16];
        snprintf(n, sizeof n, "%2d", left);
        MTBox(570, 245, 630, 280, SETUP_RED);
        batch_text(570, 245, SETUP_WHITE, SETUP_BLACK, n, false);
        Shwo_TVContentOnHDSurface();
        const uint64_t until = plat_clock_ms() + 1000;
        uint8_t key = 0;
        while (plat_clock_ms() < until && key != BATCH_KEY_ENTER && key != BATCH_KEY_DELETE) {
            key = batch_poll_key();
            if (key == 0) BKNI_Sleep(1);
        }
        if (key == BATCH_KEY_ENTER || key == BATCH_KEY_DELETE) {
            answer = key == BATCH_KEY_ENTER;
            break;
        }
    }
    MTBox(80, 175, 640, 280, SETUP_PANEL);
    return answer;
}

// Matches the directory's media files to the records: false when one vanished meanwhile.
bool match_files(AddJob& job, DIR* dir) {
    const int len = job.five ? 5 : 8;
    struct dirent* e;
    while ((e = plat_readdir(dir)) != nullptr) {
        char lower[4];
        if (!suffix_of_add(e->d_name, lower) || strlen(e->d_name) != (size_t)len + 4) continue;
        for (AddItem& item : job.items) {
            if (!takes_part(job, item) || item.stored[0] != '\0') continue;
            if (memcmp(e->d_name, item.no + 8 - len, (size_t)len) != 0 || e->d_name[len] != '.') continue;
            char path[256];
            const int n = snprintf(path, sizeof path, "%s/%s", job.dir.c_str(), e->d_name);
            if (n < 0 || (size_t)n >= sizeof path) break;  // a name too long for the path is passed over
            struct stat st;
            if (plat_stat(path, &st) != 0) return false;
            item.disk_name = e->d_name;
            snprintf(item.stored, sizeof item.stored, "%.*s.%s", len, item.no + 8 - len, lower);
            item.size = (uint64_t)st.st_size;
            job.total += item.size;
            break;
        }
    }
    return true;
}

// A file of another form named as an add list: said, with its name and what its records should
// be, until the operator leaves; nothing is copied.
void not_an_add_list(const char* path, int size) {
    DPRINTF(1, "%s is not an add list: its records of %d bytes do not all end in CR LF", path, size);
    const char* slash = strrchr(path, '/');
    char form[64];
    snprintf(form, sizeof form, ADDSONG_MSG[30], size);
    const char* const lines[3] = {ADDSONG_MSG[29], slash != nullptr ? slash + 1 : path, form};
    batch_result_page(Add_Del_SongMenu[1], lines, 3);
}

// Reads the list and matches the media: false when the job has ended with its message.
bool prepare(AddJob& job) {
    char list[256];
    snprintf(list, sizeof list, "%s/add_song.txt", job.dir.c_str());
    if (!plat_exists(list)) snprintf(list, sizeof list, "%s/add_song_8.txt", job.dir.c_str());
    job.size = batch_add_record_size(list);
    job.five = job.size == BATCH_ADD_RECORD_5;
    job.records.resize((size_t)job.size * BATCH_TV_MAX_RECORDS);
    const int read = ReadADDSongTxt(list, &job.count, job.records.data(), job.size);
    if (read == 2) {
        not_an_add_list(list, job.size);
        return false;
    }
    if (read != 1 || job.count == 0) {
        DPRINTF(1, " ReadSongTxtExt fail, path=<%s>", list);
        red_box_text(225, Process_Msg[0], 1000);
        return false;
    }
    number_items(job);
    for (const AddItem& item : job.items) {
        if (!item.listed || item.no[0] == '\0') continue;
        job.overwrite = ask_overwrite();
        break;
    }
    DIR* dir = plat_opendir(job.dir.c_str());
    if (dir == nullptr) {
        batch_notice(80, 225, 640, 275, 226, ADDSONG_MSG[3], 1000);
        return false;
    }
    const bool whole = match_files(job, dir);
    plat_closedir(dir);
    if (!whole) {
        batch_text_centred(225, SETUP_RED, SETUP_WHITE, ADDSONG_MSG[14]);
        return false;
    }
    DPRINTF(1, "total_size = %d MB", (int)(job.total >> 20));
    return true;
}

// Copy page.
void draw_copy_page(const AddJob& job) {
    setup_panel();
    header_space(job);
    batch_text(112, 115, SETUP_BLUE, SETUP_WHITE, ADDSONG_MSG[21], false);
    char text[128];
    snprintf(text, sizeof text, "%s%04lld%s(100MB/%s)", ADDSONG_MSG[17], (long long)(job.free_mb / 100), ADDSONG_MSG[8],
             ADDSONG_MSG[8]);
    batch_text(90, 150, SETUP_BLUE, SETUP_WHITE, text, false);
    snprintf(text, sizeof text, "%s%03d%s", ADDSONG_MSG[7], job.count, ADDSONG_MSG[8]);
    batch_text(112, 185, SETUP_BLUE, SETUP_WHITE, text, false);
    batch_text(154, 371, SETUP_RED, SETUP_WHITE, "0", false);
    batch_text(346, 371, SETUP_RED, SETUP_WHITE, "50", false);
    batch_text(506, 371, SETUP_RED, SETUP_WHITE, "100", false);
    Shwo_TVContentOnHDSurface();
}

// A message line of the copy page for ms.
void copy_line(int y, const char* text, unsigned ms) {
    MTBox(80, y, 640, y + 35, SETUP_PANEL);
    batch_text_centred(y, SETUP_RED, SETUP_WHITE, text, false);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(ms);
}

// What one file's copy reports to: the bar, the speed line, the [Back] key.
struct CopyWatch {
    AddJob* job;
    uint64_t chunk_count;
    uint64_t chunks = 0;
    uint64_t copied = 0;
    uint64_t start_ms;
    std::atomic<int> stop{0};
};

void draw_speed(const CopyWatch& w) {
    const uint64_t elapsed = plat_clock_ms() - w.start_ms;
    if (elapsed == 0) return;
    const int64_t speed = (int64_t)((w.copied / 1024) * 1000 / elapsed);
    if (speed <= 0) return;
    char text[128];
    batch_speed_text(speed, w.job->left_kb, text, sizeof text);
    TV_FillSurface(0, 415, 720, 32, SETUP_BLACK);
    batch_text(70, 415, SETUP_BLUE, SETUP_WHITE, text, false);
}

void copy_report(void* ctx, uint64_t bytes, int blocks) {
    auto* w = static_cast<CopyWatch*>(ctx);
    w->copied += bytes;
    w->job->left_kb -= (int64_t)(bytes / 1024);
    w->chunks += (uint64_t)blocks;
    if (w->chunk_count > 0) {
        const uint64_t done = w->chunks > w->chunk_count ? w->chunk_count : w->chunks;
        const int end = BAR_X + (int)(done * BAR_W / w->chunk_count);
        // The TV shows the bar at once; the touch screen's copy follows with the speed line.
        if (end > BAR_X) MTBox_vol(BAR_X, 355, end, 367, SETUP_RED);
    }
    if (w->chunks % BATCH_TV_SPEED_CHUNKS == 0) {
        draw_speed(*w);
        Shwo_TVContentOnHDSurface();
    }
    if (batch_poll_key() == BATCH_KEY_BACK) w->stop = 1;
}

// Shows the song being copied.
void show_song(const AddJob& job, int position, const AddItem& item) {
    MTBox(80, 220, 640, 330, SETUP_PANEL);
    char text[96];
    snprintf(text, sizeof text, "%s%d%s", ADDSONG_MSG[9], position, ADDSONG_MSG[8]);
    batch_text(112, 220, SETUP_BLUE, SETUP_WHITE, text, false);
    snprintf(text, sizeof text, "%s%.*s", ADDSONG_MSG[10], job.five ? 5 : 8, item.no + (job.five ? 3 : 0));
    batch_text(350, 220, SETUP_BLUE, SETUP_WHITE, text, false);
    const char* record = job.records.data() + (size_t)(position - 1) * job.size;
    char name[21] = {};
    memcpy(name, job.five ? reinterpret_cast<const SONGDATA_5*>(record)->SongName
                          : reinterpret_cast<const SONGDATA_8*>(record)->SongName, 20);
    snprintf(text, sizeof text, "%s%s", Song_AllInformation[4], name);
    batch_text(112, 255, SETUP_BLUE, SETUP_WHITE, text, false);
}

enum class Step { Next, Stop };

// A song the batch could not file whole: said on the page and counted as not added.
Step not_filed(AddJob& job, const AddItem& item, const char* why_logged) {
    DPRINTF(2, "%.8s not added: %s", item.no, why_logged);
    copy_line(290, ADDSONG_MSG[13], 1000);
    job.failed++;
    return Step::Next;
}

// Files the copied song: its old media and records go first when it is overwritten, then the
// new file is moved in and its record appended.
Step file_song(AddJob& job, AddItem& item, int index, const char* tmp, const char* dst) {
    Shwo_TVContentOnHDSurface();
    char match[256];
    snprintf(match, sizeof match, "%.*s.", (int)(strrchr(dst, '.') - dst), dst);
    const bool replaced = job.overwrite && item.listed;
    // A file of the old song that stays would stand beside the new one: the copy is dropped and
    // the old song keeps its records and what is left of its files.
    const bool old_gone = !(replaced && Proc_NumberDeleteSong(item.no) != 0) && delete_match_file(match) != DELETE_MATCH_KEPT;
    vexo_main_sync();
    if (!old_gone) {
        plat_unlink(tmp);
        return not_filed(job, item, "a file of the song it replaces could not be removed");
    }
    if (safe_file_put_in_place(tmp, dst) != 0) {
        plat_unlink(tmp);
        copy_line(290, ADDSONG_MSG[14], 1000);
        job.failed++;
        return Step::Next;
    }
    if (replaced) {
        const int records = Delete_HDD_Songtxt(item.no);
        vexo_main_sync();
        // The old records, left whole, name the new file: the song plays it with its old details.
        if (records != SONGS_DELETED) return not_filed(job, item, "the records of the song it replaces could not be removed");
    } else {
        job.filed_new++;
    }
    char* record = job.records.data() + (size_t)index * job.size;
    record[job.size - 2] = '\r';
    record[job.size - 1] = '\n';
    int written;
    {
        DeletionTurn turn(g_deletion_lock);
        written = batch_record_song(job.drive, record, job.size);
    }
    if (written != 0) {
        DPRINTF(2, "records of %.8s not all written", item.no);
        job.failed++;
    } else {
        job.added++;
    }
    g_song_change = 1;
    return Step::Next;
}

// A record that is not copied: counted for the end of the batch. True when it is copied.
bool tally_passed_over(AddJob& job, const AddItem& item) {
    if (item.no[0] == '\0') job.failed++;  // not all digits: nothing of it is touched
    else if (!takes_part(job, item)) job.skipped_present++;
    else if (item.stored[0] == '\0') job.skipped_missing++;
    else return true;
    return false;
}

Step copy_one(AddJob& job, int index, bool& quiet_run) {
    AddItem& item = job.items[(size_t)index];
    if (!takes_part(job, item)) {
        tally_passed_over(job, item);
        return Step::Next;
    }
    char src[256];
    snprintf(src, sizeof src, "%s/%s", job.dir.c_str(), item.disk_name.c_str());
    struct stat st;
    if (item.stored[0] == '\0' || plat_stat(src, &st) != 0) {
        // No file beside the list, or one that was there and can no longer be read: each said as it is.
        const bool no_file = item.stored[0] == '\0';
        const char* why = ADDSONG_MSG[28];
        if (no_file) {
            job.skipped_missing++;
        } else {
            job.failed++;
            const RemovableMedium gone = DPRINTF_MEDIUM_READ(src, "batch add: %s can't be read any more", src);
            why = gone != MEDIUM_NONE ? record_failure_msg[gone] : ADDSONG_MSG[12];
        }
        if (!quiet_run) {
            MTBox(80, 220, 640, 330, SETUP_PANEL);
            char text[64];
            snprintf(text, sizeof text, "%s%03d%s", ADDSONG_MSG[9], index + 1, ADDSONG_MSG[8]);
            batch_text(112, 220, SETUP_BLUE, SETUP_WHITE, text, false);
            copy_line(290, why, 500);
        }
        quiet_run = true;
        return Step::Next;
    }
    quiet_run = false;
    show_song(job, index + 1, item);
    int ext = -1;
    for (int i = 0; i < SONG_TYPE_COUNT; i++)
        if (strcmp(SongType[i], item.stored + strlen(item.stored) - 3) == 0) ext = i;
    char dst[256];
    if (batch_song_destination(job.drive, item.no, ext, dst) != 0) {
        copy_line(290, ADDSONG_MSG[14], 500);
        job.failed++;
        return Step::Next;
    }
    MTBox(BAR_X, 355, BAR_X + BAR_W, 367, SETUP_WHITE);
    char text[64];
    snprintf(text, sizeof text, "%s%d MB", ADDSONG_MSG[22], (int)(item.size >> 20));
    batch_text(112, 290, SETUP_BLUE, SETUP_WHITE, text, false);
    job.free_mb = free_megabytes(job.drive);
    header_space(job);
    if (job.source != 0) {
        if (source_medium_gone(src) != RECORD_KEPT) {
            batch_text(125, 175, SETUP_RED, SETUP_WHITE, Program_update[7]);
            BKNI_Sleep(500);
            job.failed++;
            return Step::Next;
        }
    }
    if (plat_access(src, R_OK) != 0) {
        copy_line(285, source_failure_text(src, ADDSONG_MSG[12]), 500);
        job.failed++;
        return Step::Next;
    }
    char tmp[256];
    if (batch_temp_file(job.drive, tmp) != 0) {
        DPRINTF(2, "name = %s", tmp);
        copy_line(285, ADDSONG_MSG[13], 500);
        job.failed++;
        return Step::Next;
    }
    CopyWatch watch{&job, item.size / BATCH_TV_CHUNK, 0, 0, plat_clock_ms()};
    DPRINTF(1, "add_song_size[%d] = %d MB, rw_times = %d", index, (int)(item.size >> 20), (int)watch.chunk_count);
    const int result = batch_copy_to_temp_in(src, tmp, BATCH_TV_CHUNK, 1, &watch.stop, copy_report, &watch);
    if (result == BATCH_COPY_CANCELLED) {
        MTBox(220, 214, 458, 254, SETUP_RED);
        batch_text(245, 219, SETUP_WHITE, SETUP_BLACK, Add_Song[21]);
        vexo_main_sync();
        BKNI_Sleep(1000);
        job.cancelled = true;
        return Step::Stop;
    }
    if (result != BATCH_COPY_OK) {
        const char* why = result == BATCH_COPY_WRITE_FAILED ? ADDSONG_MSG[13] : source_failure_text(src, ADDSONG_MSG[12]);
        copy_line(290, why, 1000);
        copy_line(290, ADDSONG_MSG[14], 1000);
        vexo_main_sync();
        job.failed++;
        return Step::Next;
    }
    return file_song(job, item, index, tmp, dst);
}

void copy_all(AddJob& job) {
    draw_copy_page(job);
    char lists[64];
    snprintf(lists, sizeof lists, "/mnt/net%d/vod_tolm", job.drive);
    if (!plat_exists(lists)) {
        DPRINTF(2, "%s not found!!!", lists);
        DPRINTF(1, "%s %s", lists, plat_mkdir(lists, 0777) == 0 ? "OK" : "NG");
    }
    job.left_kb = (int64_t)(job.total / 1024);
    bool quiet_run = false;
    for (int i = 0; i < job.count; i++) {
        if (batch_poll_key() == BATCH_KEY_BACK) {
            vexo_main_sync();
            job.cancelled = true;
            break;
        }
        if (copy_one(job, i, quiet_run) == Step::Stop) break;
    }
    TV_FillSurface(0, 415, 720, 32, SETUP_BLACK);
}

// The end of a batch that went through its list: what was added, failed and skipped, until the
// operator leaves.
void show_counts(const AddJob& job) {
    char lines[3][96];
    snprintf(lines[0], sizeof lines[0], ADDSONG_MSG[23], job.added, job.failed);
    snprintf(lines[1], sizeof lines[1], ADDSONG_MSG[25], job.skipped_present);
    snprintf(lines[2], sizeof lines[2], ADDSONG_MSG[26], job.skipped_missing);
    DPRINTF(1, "batch add from %s ended: %d added, %d skipped as in the library, %d skipped without a file, %d failed",
            job.dir.c_str(), job.added, job.skipped_present, job.skipped_missing, job.failed);
    const char* const shown[3] = {lines[0], lines[1], lines[2]};
    batch_result_page(Add_Del_SongMenu[1], shown, 3);
}

void run_add(AddJob& job) {
    Get_MountCount(0);
    choose_drive(job, BATCH_TV_LEAST_MB);
    DPRINTF(1, "target_path = /mnt/net%d, target_space = %d MB, source = %d\n", job.drive, (int)job.free_mb, job.source);
    if (job.drive == 0 || job.free_mb < BATCH_TV_LEAST_MB) {
        setup_panel();
        char text[64];
        batch_text(160, 175, SETUP_RED, SETUP_WHITE, ADDSONG_MSG[0]);
        snprintf(text, sizeof text, "%s<%d MB", ADDSONG_MSG[5], (int)BATCH_TV_LEAST_MB);
        batch_text(160, 275, SETUP_RED, SETUP_WHITE, text);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(1000);
        return;
    }
    setup_panel();
    header_space(job);
    MTBox(80, 210, 640, 265, SETUP_RED);
    batch_text_centred(215, SETUP_WHITE, SETUP_BLACK, LoadAllSingerMsg[0]);
    Shwo_TVContentOnHDSurface();
    if (!prepare(job)) return;
    if (job.total == 0) {
        setup_panel();
        batch_text_centred(225, SETUP_RED, SETUP_WHITE, msg[14]);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(1000);
        for (const AddItem& item : job.items) tally_passed_over(job, item);
        show_counts(job);
        return;
    }
    const int64_t need = (int64_t)(job.total >> 20);
    if (need > job.free_mb) {
        choose_drive(job, need);
        if (need > job.free_mb) {
            setup_panel();
            char text[64];
            batch_text(160, 175, SETUP_RED, SETUP_WHITE, ADDSONG_MSG[0]);
            MTBox(80, 175, 640, 225, SETUP_PANEL);
            snprintf(text, sizeof text, "%s%lld MB ", ADDSONG_MSG[6], (long long)need);
            batch_text(160, 175, SETUP_RED, SETUP_WHITE, text);
            BKNI_Sleep(1000);
            return;
        }
    }
    copy_all(job);
    Close_FNT();
    Open_FNT();
    if (job.overwrite || job.filed_new > 0 || job.cancelled) {
        Show_SaveData_Msg();
    } else {
        setup_panel();
        batch_text_centred(225, SETUP_RED, SETUP_WHITE, msg[14]);
        BKNI_Sleep(500);
    }
    show_counts(job);
}
}  // namespace

void BatchAddSong_Analysis(char source_hdd) {
    MTBox(80, 415, 640, 463, SETUP_BLACK);
    copy_del_keyflag = 1;
    AddJob job;
    job.source = source_hdd;
    job.dir = source_hdd == 0 ? DISC_ROOT : usb_chooser_list_dir();
    DPRINTF(1, "source_path = [%s] found, source_hdd = %d", job.dir.c_str(), source_hdd);
    run_add(job);
    end_on_page();
}

void Proc_DVDAddSong(void) {
    Get_MountCount(0);
    char path[64];
    snprintf(path, sizeof path, "%s/%s", DISC_ROOT, "add_song_8.txt");
    if (!plat_exists(path)) snprintf(path, sizeof path, "%s/%s", DISC_ROOT, "add_song.txt");
    if (!plat_exists(path)) {
        batch_disc_without_list(path);
        return;
    }
    BatchAddSong_Analysis(0);
}

void Show_NoUSB_Msg(void) {
    const bool english = g_SetupData.Language == '2';
    TV_FillSurface(80, 225, 560, 50, SETUP_RED);
    batch_text(english ? 115 : 150, 226, SETUP_WHITE, SETUP_BLACK, Add_Song[73]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(500);
    TV_FillSurface(80, 225, 560, 50, SETUP_RED);
    batch_text(125, 226, SETUP_WHITE, SETUP_BLACK, Program_update[7]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(500);
}

void Show_SaveData_Msg(void) {
    TV_FillSurface(80, 75, 560, 340, SETUP_PANEL);
    TV_FillSurface(80, 225, 560, 50, SETUP_RED);
    batch_text_centred(226, SETUP_WHITE, SETUP_BLACK, SaveAllSettingInfoMsg[0]);
    Shwo_TVContentOnHDSurface();
    {
        CatalogueEdit edit(g_catalogue_lock);
        Open_Song();
        read_cloud_song_list();
        mark_server_new_song();
        write_pad_cloud_new_song_file_from_mem();
        make_pad_NewAddSong_file();
    }
    ReadSongTxtFlag = 1;
}

void batch_speed_text(int64_t speed, int64_t left_kb, char* out, size_t out_size) {
    const long long s = speed > 0 ? speed : 1;
    const long long r = left_kb / 1024;
    const long long secs = left_kb / s;
    const long long whole = s / 1024, part = ((s * 1000 / 1024) % 1000) / 10;
    if (r > 5120)
        snprintf(out, out_size, "%2lld.%02lld MB/s,%s%lld.%01lld GB,%s%lld%s", whole, part, Add_Song[76], r / 1000,
                 (r % 1000) / 100, Add_Song[77], secs / 60, Add_Song[78]);
    else if (r > 1024)
        snprintf(out, out_size, "%2lld.%02lld MB/s,%s%lld.%02lld GB,%s%lld%s", whole, part, Add_Song[76], r / 1000,
                 (r % 1000) / 10, Add_Song[77], secs, Add_Song[79]);
    else
        snprintf(out, out_size, "%2lld.%02lld MB/s,%s%lld MB,%s%lld%s", whole, part, Add_Song[76], r, Add_Song[77], secs,
                 Add_Song[79]);
}
