// The song deletions over full lists, each against a plain copy of the files it edits in the
// same run:
// - one number deleted (Delete_HDD_Songtxt) with a 200 000-record "song_vexo_8.txt" (34.6 MB)
//   and nine 1 000-record charts listing it, against cp of the same files (read, write, and the
//   flush to the disk the list's replacement makes);
// - the list deletion's edit of the lists (songs_delete_whole of the 200 picked songs), lists of
//   200 000 records on two drives, each replaced whole, against one read and one write of each
//   list; the closing step's reload of the catalogue (MTDelete_Record_SongTxt) is timed beside it.
// - the batch delete by list file (ReadDelSongTxt): 250 numbers from a USB disk's list, spread
//   over 200 000-record lists on two drives, in groups of 100 (three passes over the lists),
//   against one read and one write of each list it edits.
// The root lies in memory (tmpfs) unless KVOD_BENCH_DIR names another parent.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_in_turn.h"
#include "bench_machine.h"
#include "core/boot/platform_init.h"
#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "library/delete/delete_files.h"
#include "library/delete_tool.h"
#include "library/record/batch_tv.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr int LIST_SONGS = 200000, CHART_SONGS = 1000, MARKED = 200;

std::string number(int i) {
    char no[12];
    snprintf(no, sizeof no, "%08d", 30000000 + i);
    return no;
}

std::string records(int count, int size, int step = 1) {
    std::string all;
    all.reserve((size_t)count * (size_t)size);
    for (int i = 0; i < count; i++) {
        std::string r = number(i * step);
        r.resize((size_t)size - 2, 'n');
        all += r + "\r\n";
    }
    return all;
}

void put(const char* path, const std::string& bytes) {
    FILE* f = plat_fopen(path, "wb");
    if (f == nullptr || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) abort();
    fclose(f);
}

// Plain copy of a file to "<path>.copy", flushed like the list's replacement.
void copy_plain(const char* path, bool flush) {
    char dst[160];
    snprintf(dst, sizeof dst, "%s.copy", path);
    int in = plat_open(path, O_RDONLY);
    int out = plat_open(dst, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static char block[1 << 16];
    ssize_t n;
    while ((n = read(in, block, sizeof block)) > 0)
        if (write(out, block, (size_t)n) != n) abort();
    if (flush) fsync(out);
    close(in);
    close(out);
}

struct Root {
    BenchRoot root;
    std::string list8, chart;
    Root() {
        const char* parent = getenv("KVOD_BENCH_DIR");
        if (parent == nullptr || *parent != '/') parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(parent) + "/kvod-delete-bench-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) abort();
        root.dir = tmpl;
        plat_set_root(tmpl.c_str());
        plat_prepare_root();
        for (const char* dir : {"/mnt/net1/vod_tolm", "/mnt/net2/vod_tolm", "/mnt/vod_tolm"})
            std::filesystem::create_directories(root.dir + dir);
        list8 = records(LIST_SONGS, (int)sizeof(SONGDATA_8));
        chart = records(CHART_SONGS, (int)sizeof(SONGDATA));
        put("/tmp/mount_count", "2");
        Get_MountCount(0);
    }
};

Root& bench_root() {
    static Root r;
    return r;
}

// --- one number ---
std::string g_victim;

void lay_one_number() {
    Root& r = bench_root();
    put("/mnt/net1/vod_tolm/song_vexo_8.txt", r.list8);
    for (const char* name : top_string_8) put(("/mnt/vod_tolm/" + std::string(name)).c_str(), r.chart);
    put("/tmp/mount_count", "1");
}

void delete_one_number() {
    static int next = 0;
    g_victim = number(next++ % CHART_SONGS);
    char sno[9];
    memcpy(sno, g_victim.c_str(), 9);
    if (Delete_HDD_Songtxt(sno) != SONGS_DELETED) abort();
}

void cp_one_number_files() {
    copy_plain("/mnt/net1/vod_tolm/song_vexo_8.txt", true);
    for (const char* name : top_string_8) copy_plain(("/mnt/vod_tolm/" + std::string(name)).c_str(), false);
}

void BM_DeleteOneNumber(benchmark::State& state) {
    bench_root();
    in_turn(state, cp_one_number_files, {{"delete", delete_one_number}}, lay_one_number);
}
BENCHMARK(BM_DeleteOneNumber)->Iterations(7)->UseRealTime();

// --- the list deletion's closing step ---
std::vector<SONGDATA> g_table;

void lay_two_drives() {
    Root& r = bench_root();
    put("/tmp/mount_count", "2");
    Get_MountCount(0);
    for (int d = 1; d <= 2; d++) {
        const std::string dir = "/mnt/net" + std::to_string(d) + "/vod_tolm/";
        put((dir + "song_vexo_8.txt").c_str(), r.list8);
        put((dir + "song_vexo.txt").c_str(), "");
        put((dir + "NewAddSong.txt").c_str(), "");
        put((dir + "NewAddSong_8.txt").c_str(), r.chart);
    }
    songs_delete_room_keep();  // as at start: the deletions timed find the room for their copies made
}

// The table as the list deletion leaves it: every song listed, MARKED of them deleted.
void mark_table() {
    if (g_table.empty()) g_table.resize(SONG_TABLE_ROWS);
    g_SongData = g_table.data();
    const std::string& list = bench_root().list8;
    for (int i = 0; i < LIST_SONGS; i++) {
        SONGDATA_8 wide;
        memcpy(&wide, list.data() + (size_t)i * sizeof wide, sizeof wide);
        song_txt_8_2_medium(&g_SongData[i], &wide);
        g_SongData[i].Reserved[1] = (i % (LIST_SONGS / MARKED) == 7) ? 0x20 : 0;
    }
    g_local_song_cnt = LIST_SONGS;
    g_CloudCount = 0;
}

void lay_marked_drives() {
    lay_two_drives();
    mark_table();
}

void record_songtxt() {
    MTDelete_Record_SongTxt();
}

// The deletion's list edits: the marked songs out of both drives' lists, each list replaced whole.
void edit_lists_only() {
    std::vector<std::string> gone;
    for (uint32_t i = 0; i < g_local_song_cnt; i++)
        if (((uint8_t)g_SongData[i].Reserved[1] >> 5) == 1) gone.emplace_back(g_SongData[i].SongNo, 8);
    if (songs_delete_whole(gone) != SONGS_DELETED) abort();
}

// One read and one write of each list, flushed as the edit's lists are.
void read_write_lists() {
    for (int d = 1; d <= 2; d++) {
        const std::string dir = "/mnt/net" + std::to_string(d) + "/vod_tolm/";
        for (const char* name : {"song_vexo_8.txt", "NewAddSong_8.txt"}) {
            const std::string path = dir + name;
            const int fd = plat_open(path.c_str(), O_RDWR);
            std::string bytes((size_t)lseek(fd, 0, SEEK_END), '\0');
            if (pread(fd, bytes.data(), bytes.size(), 0) != (ssize_t)bytes.size()) abort();
            if (pwrite(fd, bytes.data(), bytes.size(), 0) != (ssize_t)bytes.size()) abort();
            fsync(fd);
            close(fd);
        }
    }
}

void BM_ListDeletionClosingStep(benchmark::State& state) {
    bench_root();
    Create_Surface();
    SetupPageFlag = 35;
    in_turn(state, read_write_lists, {{"edit", edit_lists_only}, {"reload", record_songtxt}}, lay_marked_drives);
}
BENCHMARK(BM_ListDeletionClosingStep)->Iterations(5)->UseRealTime();

// --- the batch delete by list file ---
constexpr int LISTED = 250;

// Both drives' lists laid anew, every list song in the table, the deletion list on the stick.
void lay_batch_delete() {
    lay_two_drives();
    mark_table();
    for (int i = 0; i < LIST_SONGS; i++) g_SongData[i].Reserved[1] = 0;
    std::string list;
    for (int i = 0; i < LISTED; i++) list += number(i * (LIST_SONGS / LISTED) + 3) + "\r\n";
    plat_mkdir("/mnt/net3", 0777);
    put("/mnt/net3/del_song_8.txt", list);
}

void batch_delete() {
    if (ReadDelSongTxt("/mnt/net3/del_song_8.txt", 8) != 1 || batch_deleted_songs != LISTED) abort();
}

void BM_BatchDeleteByList(benchmark::State& state) {
    bench_root();
    Create_Surface();
    g_SetupData.Language = '2';  // the texts it shows
    Change_Message();
    plat_clock_set_manual(true);  // the count's second on show costs nothing
    in_turn(state, read_write_lists, {{"batch_delete", batch_delete}}, lay_batch_delete);
    plat_clock_set_manual(false);
}
BENCHMARK(BM_BatchDeleteByList)->Iterations(5)->UseRealTime();
}  // namespace
