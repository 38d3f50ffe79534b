// The DVD subtitle pack parser over a 200 MB VOB with two subtitle streams, read in 32 KiB
// chunks as the player's feeder reads, every unit decoded, against a plain read of the same bytes
// from the page cache in the same run. The VOB lies in memory (tmpfs) unless KVOD_BENCH_DIR names
// another parent.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_in_turn.h"
#include "library/disc/dvd_subtitles.h"
#include "tools/dvd_spu_fuzz.h"

namespace {
constexpr size_t VOB_BYTES = 200u << 20, CHUNK = 32768, EVERY = 2u << 20;  // a unit a stream every 2 MB

struct Vob {
    std::string dir, path;
    int units = 0;
    Vob() {
        const char* parent = getenv("KVOD_BENCH_DIR");
        if (parent == nullptr || *parent != '/') parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(parent) + "/kvod-spu-bench-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) abort();
        dir = tmpl;
        path = dir + "/vts_01_1.vob";
        // Two lines of text, 600 x 60, per stream: strokes of fill (1) in an outline (3) between
        // background gaps (0), as a subtitle font draws them.
        DvdSpuUnit u;
        u.x = 60;
        u.y = 400;
        for (int r = 0; r < 60; r++) {
            std::string row;
            for (int c = 0; c < 600; c++) {
                const int k = (c + r / 3 * 5) % 17;
                row += (r % 30 >= 26) ? '0' : k < 10 ? '0' : (k == 10 || k == 16) ? '3' : '1';
            }
            u.rows.push_back(row);
        }
        const std::string unit = dvd_spu_unit(u);
        // Video packs: a pack header and an MPEG video PES filling the pack.
        std::string video(2048, '\x33');
        const char head[] = {0, 0, 1, (char)0xBA, 0x44, 0, 4, 0, 4, 1, 1, (char)0x89, (char)0xC3, (char)0xF8, 0, 0, 1,
                             (char)0xE0, 0x07, (char)0xEC};
        std::copy(head, head + sizeof head, video.begin());
        FILE* f = fopen(path.c_str(), "wb");
        if (f == nullptr) abort();
        size_t written = 0;
        uint32_t pts = 0;
        while (written < VOB_BYTES) {
            if (written % EVERY == 0) {
                for (uint8_t id : {0x20, 0x21}) {
                    const std::string packs = dvd_spu_packs(unit, id, pts);
                    fwrite(packs.data(), 1, packs.size(), f);
                    written += packs.size();
                    units++;
                }
                pts += 90000 * 3;
            }
            fwrite(video.data(), 1, video.size(), f);
            written += video.size();
        }
        fclose(f);
        subtitle_count = 2;
        subtitle_ID[0] = 0x20;
        subtitle_ID[1] = 0x21;
    }
    ~Vob() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Vob& vob() {
    static Vob v;
    return v;
}

template <bool Parse>
void feed() {
    FILE* f = fopen(vob().path.c_str(), "rb");
    if (f == nullptr) abort();
    static std::vector<unsigned char> buf(CHUNK);
    size_t got;
    int decoded = 0;
    pack_parser_reset = 1;
    while ((got = fread(buf.data(), 1, buf.size(), f)) > 0) {
        benchmark::DoNotOptimize(buf.data());
        if constexpr (Parse) {
            Parse_DVD_pack(buf.data(), (int)got);
            if (spu_save_index != 0) {  // the play-time refresh shows and wipes them meanwhile
                decoded += spu_save_index;
                dvd_subtitle_ring_reset();
            }
        }
    }
    fclose(f);
    if (Parse && decoded != vob().units) abort();
}

void BM_SubtitlePacks(benchmark::State& state) {
    vob();
    feed<false>();  // the file in the page cache
    in_turn(state, feed<false>, {{"parse", feed<true>}});
}
BENCHMARK(BM_SubtitlePacks)->Iterations(7)->UseRealTime();
}  // namespace
