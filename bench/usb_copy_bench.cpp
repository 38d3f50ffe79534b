// Recording one file from a USB stick folder with the copy engine (status page, bar, a poll of
// the serial input every block, the status line every 100 blocks, the record and the catalogue
// entry), against copies of the same file in the same run: cp, and a plain loop of read(2) and
// write(2) in the engine's 128 KiB blocks.
// The file is 16 MiB; KVOD_BENCH_COPY_MB gives another size (512 for the recording goal). The
// root lies in memory (tmpfs) unless KVOD_BENCH_DIR names another parent. Before each timed
// copy, untimed, every copy's target goes and sync writes out what the one before left, so that
// no copy pays for another's writing; the engine's own syncs are timed with it. The status page's
// picture is not in the root (the page is drawn without it).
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
#include "library/add_song.h"
#include "library/disc.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "library/record/copy_entry.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"

namespace {
constexpr char SOURCE[] = "/mnt/net2/clips/clip.mpg";
constexpr char SONG_NO[] = "00500000";  // the number copy_test_entry(0) gives
constexpr int CATALOGUE_ROWS = 16;

long long file_bytes() {
    const char* mb = getenv("KVOD_BENCH_COPY_MB");
    const long long n = mb != nullptr ? atoll(mb) : 0;
    return (n > 0 ? n : 16) << 20;
}

struct Root {
    BenchRoot root;
    long long bytes = file_bytes();
    std::string song;  // machine path the engine stores the file under
    Root() {
        const char* parent = getenv("KVOD_BENCH_DIR");
        if (parent == nullptr || *parent != '/') parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(parent) + "/kvod-usb-copy-bench-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) abort();
        root.dir = tmpl;
        plat_set_root(tmpl.c_str());
        plat_prepare_root();
        Create_Surface();
        g_SetupData.Language = '2';  // the status line's English texts
        Change_Message();
        // Drive 1 the song drive, drive 2 the stick with the clip.
        std::filesystem::create_directories(tmpl + "/mnt/net1/song");
        std::filesystem::create_directories(tmpl + "/mnt/net2/clips");
        if (plat_mount_share_data_dir() < 0) abort();
        FILE* m = plat_fopen("/etc/mtab", "wb");
        fputs("/dev/sda1 /mnt/net1 ext3 rw 0 0\n/dev/sdb1 /mnt/net2 vfat rw 0 0\n", m);
        fclose(m);
        FILE* c = plat_fopen("/tmp/mount_count", "wb");
        fputs("2", c);
        fclose(c);
        const int fd = plat_open(SOURCE, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); i++) block[i] = (char)(i * 131);
        for (long long done = 0; done < bytes; done += (long long)block.size())
            if (write(fd, block.data(), block.size()) != (ssize_t)block.size()) abort();
        close(fd);
        // The catalogue the new song joins, and the recording list of the one clip.
        g_SongData = (SONGDATA*)bench_platform_block((size_t)CATALOGUE_ROWS * sizeof(SONGDATA));
        char base[SONG_PATH_MAX];
        if (get_song_path_by_no(1, SONG_NO, base) != 0) abort();
        song = std::string(base) + ".mpg";
    }
};

Root& bench_root() {
    static Root r;
    return r;
}

// The list as the review page leaves it: the clip chosen, numbered SONG_NO.
void list_the_clip() {
    memset(COPYDATA, 0, sizeof COPYDATA);
    memset(USB_LIST, 0, sizeof USB_LIST);
    copy_test_entry(0);
    snprintf(USB_LIST[0].file_path, sizeof USB_LIST[0].file_path, "%s", SOURCE);
    snprintf(USB_LIST[0].suffix, sizeof USB_LIST[0].suffix, "mpg");
    cdfsize[0] = bench_root().bytes;
    copy_icount = 0;
    symbol_count = 0;
    usb_copy_flag = 1;
    CD_Flag = 0;
    COPY_DISC_STATUS = 1;
    now_get_up_hdd_no = 1;
    g_local_song_cnt = 0;
}

void fresh_start() {
    Root& r = bench_root();
    plat_unlink(r.song.c_str());
    plat_unlink("/mnt/net1/cp.mpg");
    plat_unlink("/mnt/net1/plain.mpg");
    plat_unlink("/mnt/net1/vod_tolm/song_vexo_8.txt");
    plat_unlink("/mnt/vod_tolm/NewAddSong_8.txt");
    list_the_clip();
    sync();
}

void record_clip() {
    MTCopy_Source_File();
    if (songinfo_copysong != 1) abort();
}

void cp_clip() {
    const std::string dir = bench_root().root.dir;
    const std::string cp = "cp '" + dir + SOURCE + "' '" + dir + "/mnt/net1/cp.mpg'";
    if (system(cp.c_str()) != 0) abort();
}

void plain_copy() {
    const int in = plat_open(SOURCE, O_RDONLY);
    const int out = plat_open("/mnt/net1/plain.mpg", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static char block[COPY_BLOCK_BYTES];
    ssize_t n;
    while ((n = read(in, block, sizeof block)) > 0)
        if (write(out, block, (size_t)n) != n) abort();
    close(in);
    close(out);
}

void BM_RecordUsbFile(benchmark::State& state) {
    bench_root();
    in_turn(state, cp_clip, {{"record", record_clip}, {"plain_loop", plain_copy}}, fresh_start);
    state.counters["file_mib"] = (double)(bench_root().bytes >> 20);
}
BENCHMARK(BM_RecordUsbFile)->Iterations(7)->UseRealTime();
}  // namespace
