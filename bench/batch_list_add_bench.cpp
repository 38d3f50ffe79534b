// The TV batch add by list file (BatchAddSong_Analysis) of 900 eight-digit records, each with a
// 1 MiB media file, from a USB disk's folder of 5 000 entries to the song drive: matching,
// copying, filing, listing and the catalogue's reload; against cp of the same 900 files into
// the song tree in the same run (128 KiB reads and writes, as cp makes them). The batch add
// flushes the system's writes after each song, as the machine does, and cp does not: on a shared
// host that flush meets the others' writes too. The root lies in memory (tmpfs) unless
// KVOD_BENCH_DIR names another parent.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_in_turn.h"
#include "bench_machine.h"
#include "core/boot/platform_init.h"
#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "library/record/batch_tv.h"
#include "library/usb/usb_chooser.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"

namespace {
constexpr int SONGS = 900, ENTRIES = 5000;
constexpr size_t SONG_BYTES = 1u << 20;
constexpr const char* STICK = "/mnt/net2/songs";

std::string number(int i) {
    char no[12];
    snprintf(no, sizeof no, "%08d", 40000000 + i * 7);
    return no;
}

void put(const std::string& path, const std::string& bytes) {
    FILE* f = plat_fopen(path.c_str(), "wb");
    if (f == nullptr || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) abort();
    fclose(f);
}

struct Root {
    BenchRoot root;
    Root() {
        const char* parent = getenv("KVOD_BENCH_DIR");
        if (parent == nullptr || *parent != '/') parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(parent) + "/kvod-batch-list-bench-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) abort();
        root.dir = tmpl;
        plat_set_root(tmpl.c_str());
        plat_prepare_root();
        for (const char* dir : {"/mnt/net1", "/mnt/net2/songs", "/mnt/vod_tolm", "/tmp"})
            std::filesystem::create_directories(root.dir + dir);
        // Drive 1's lists are the data directory's, as on the machine.
        if (plat_mount_share_data_dir() != 0) abort();
        g_SetupData.Language = '2';
        Change_Message();
        std::string list, media(SONG_BYTES, '\0');
        for (size_t i = 0; i < media.size(); i++) media[i] = (char)(i * 131 >> 3);
        for (int i = 0; i < SONGS; i++) {
            std::string r = number(i) + "/batch song/singer&";
            r.resize(171, ' ');
            list += r + "\r\n";
            put(std::string(STICK) + "/" + number(i) + ".mpg", media);
        }
        put(std::string(STICK) + "/add_song_8.txt", list);
        // The rest of the folder: names no record matches.
        for (int i = SONGS + 1; i < ENTRIES; i++) put(std::string(STICK) + "/other" + std::to_string(i) + ".mpg", "");
        put("/tmp/mount_count", "2");
        Get_MountCount(0);
        Create_Surface();
        g_SongData = (SONGDATA*)bench_platform_block((size_t)SONG_TABLE_ROWS * sizeof(SONGDATA));
        g_SongData_For_Top_Or_Other = (SONGDATA*)bench_platform_block((size_t)TOP_TABLE_ROWS * sizeof(SONGDATA));
        g_SingerData = (SINGERDATA*)bench_platform_block((size_t)SINGER_TABLE_ROWS * sizeof(SINGERDATA));
        g_local_song_cnt = 0;
    }
};

Root& bench_root() {
    static Root r;
    return r;
}

// The song drive as before the batch: empty lists, no song tree; the chooser on the folder.
void lay_drive() {
    std::filesystem::remove_all(bench_root().root.dir + "/mnt/net1/song");
    put("/mnt/net1/vod_tolm/song_vexo.txt", "");
    put("/mnt/net1/vod_tolm/song_vexo_8.txt", "");
    put("/mnt/net1/vod_tolm/NewAddSong_8.txt", "");
    put("/mnt/vod_tolm/song_vexo.txt", "");
    g_local_song_cnt = 0;
    memset(USB_LIST_DIR, 0, sizeof USB_LIST_DIR);
    snprintf(USB_LIST_DIR[0].file_path, sizeof USB_LIST_DIR[0].file_path, "%s", STICK);
    usb_dirlist_total_count = 1;
    usb_dirlist_curIndex = 0;
    sync();
}

void batch_add() {
    BatchAddSong_Analysis(2);
    char last[SONG_PATH_MAX];
    if (get_song_path_by_no(1, number(SONGS - 1).c_str(), last) != 0 || !plat_exists((std::string(last) + ".mpg").c_str()))
        abort();
}

// cp of the 900 files into the same tree.
void cp_files() {
    static char block[128 << 10];
    for (int i = 0; i < SONGS; i++) {
        const std::string no = number(i);
        char dst[SONG_PATH_MAX];
        if (get_song_path_by_no(1, no.c_str(), dst) != 0) abort();
        std::filesystem::create_directories(bench_root().root.dir + std::filesystem::path(dst).parent_path().string());
        const int in = plat_open((std::string(STICK) + "/" + no + ".mpg").c_str(), O_RDONLY);
        const int out = plat_open((std::string(dst) + ".mpg").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t n;
        while ((n = read(in, block, sizeof block)) > 0)
            if (write(out, block, (size_t)n) != n) abort();
        close(in);
        close(out);
    }
}

void BM_BatchAddByList(benchmark::State& state) {
    bench_root();
    plat_clock_set_manual(true);  // the messages' time on show costs nothing
    in_turn(state, cp_files, {{"batch_add", batch_add}}, lay_drive);
}
BENCHMARK(BM_BatchAddByList)->Iterations(3)->UseRealTime();
}  // namespace
