// The disc copies against plain reads and copies of the same bytes in the same run:
// - save_disc of a 4 600-sector video CD track through the drive stand-in, against reading the
//   same raw sectors from the BIN with read(2), one sector a call as the drive reads them;
// - MTRecordDVD_Pick_Out of a 100 MB cell (51 200 sectors over two VOB files), against cp of
//   the same bytes.
// The root lies in memory (tmpfs) unless KVOD_BENCH_DIR names another parent.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench_in_turn.h"
#include "bench_machine.h"
#include "core/boot/platform_init.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/dvd_titles.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"

namespace {
constexpr uint32_t TRACK = 4600, LEAD = 10;
constexpr uint32_t CELL = 51200, FIRST_VOB = 30000;

struct Root {
    BenchRoot root;
    std::string bin;
    Root() {
        const char* parent = getenv("KVOD_BENCH_DIR");
        if (parent == nullptr || *parent != '/') parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(parent) + "/kvod-disc-bench-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) abort();
        root.dir = tmpl;
        plat_set_root(tmpl.c_str());
        plat_prepare_root();
        plat_clock_set_manual(true);  // the drive's spin-up waits cost nothing
        Create_Surface();
        // A disc of a short track and the track to copy.
        bin = root.dir + "/disc.bin";
        std::ofstream b(bin, std::ios::binary);
        std::string sector(2352, '\x5a');
        for (uint32_t i = 0; i < LEAD + TRACK; i++) b.write(sector.data(), (std::streamsize)sector.size());
        b.close();
        std::ofstream(root.dir + "/disc.cue") << "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                              << "  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n";
        plat_mknod("/dev/sr0", 'b', 11, 0);
        PlatCdromState st;
        st.disc = root.dir + "/disc.cue";
        plat_cdrom_set_state(st);
        g_video_type = 6;
        if (open_disc() != 0 || CellCount != 1) abort();
        cdpos[0] = 0;
        // A title set of two VOB files holding the cell.
        std::filesystem::create_directories(root.dir + "/mnt/cdrom/video_ts");
        std::filesystem::create_directories(root.dir + "/mnt/net1");
        uint32_t s = 0;
        for (int n = 1; n <= 2; n++) {
            std::ofstream v(root.dir + "/mnt/cdrom/video_ts/vts_01_" + std::to_string(n) + ".vob", std::ios::binary);
            for (uint32_t i = 0; i < (n == 1 ? FIRST_VOB : CELL - FIRST_VOB); i++, s++) {
                const std::string b(2048, (char)s);
                v.write(b.data(), (std::streamsize)b.size());
            }
            strvob[n - 1] = VOB{};
            snprintf(strvob[n - 1].fname, sizeof strvob[n - 1].fname, "vts_01_%c.vob", (char)('0' + n));
            strvob[n - 1].vobflag = 0;
        }
        vob_num = 2;
        tmaps[0] = TMAP{};
        tmaps[0].s_add = 0;
        tmaps[0].e_add = CELL - 1;
        tmaps[0].cycle = CELL;
        tmaps_index = 1;
        copy_icount = 0;
        memcpy(COPYDATA[0].SongNo, "00500001", 8);
        MTRecordDVD_Start_Read();
    }
};

Root& bench_root() {
    static Root r;
    return r;
}

void save_track() {
    char path[] = "/mnt/net1/track.dat";
    if (save_disc(0, path) != 1) abort();
}

void read_track_sectors() {
    const int fd = open(bench_root().bin.c_str(), O_RDONLY);
    static char sector[2352];
    lseek(fd, (off_t)LEAD * 2352, SEEK_SET);
    for (uint32_t i = 0; i < TRACK; i++)
        if (read(fd, sector, sizeof sector) != (ssize_t)sizeof sector) abort();
    close(fd);
}

void pick_out_cell() {
    if (MTRecordDVD_Pick_Out(0, 0) != 1) abort();
}

void cp_cell() {
    const std::string dir = bench_root().root.dir;
    const std::string cp = "cp '" + dir + "/mnt/cdrom/video_ts/vts_01_1.vob' '" + dir + "/mnt/net1/cell.copy'";
    if (system(cp.c_str()) != 0) abort();
    const std::string cp2 = "cp '" + dir + "/mnt/cdrom/video_ts/vts_01_2.vob' '" + dir + "/mnt/net1/cell2.copy'";
    if (system(cp2.c_str()) != 0) abort();
}

void BM_SaveDiscTrack(benchmark::State& state) {
    bench_root();
    in_turn(state, read_track_sectors, {{"save_disc", save_track}});
}
BENCHMARK(BM_SaveDiscTrack)->Iterations(15)->UseRealTime();

void BM_PickOutCell(benchmark::State& state) {
    bench_root();
    in_turn(state, cp_cell, {{"pick_out", pick_out_cell}});
}
BENCHMARK(BM_PickOutCell)->Iterations(7)->UseRealTime();
}  // namespace
