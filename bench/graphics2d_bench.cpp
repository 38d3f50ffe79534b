// The 2-D engine on full screens of the touch monitor, against memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "platform/display/nexus_display.h"

namespace {
// Times full-screen blits of the 2-D engine and a plain memcpy of one screen, so that their byte
// rates can be compared. Each blit benchmark creates its surfaces, puts their handles into the
// settings and passes these to one shared loop, which issues a blit and waits for it before the
// next pass. The surfaces have to outlive that loop, since the settings carry only handles.
struct Surface {
    NEXUS_SurfaceHandle h;
    uint32_t* px;
    Surface(int w, int hgt, uint32_t seed) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.width = (uint16_t)w;
        cs.height = (uint16_t)hgt;
        h = NEXUS_Surface_Create(&cs);
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(h, &m);
        // The fill below treats the buffer as w * hgt adjacent pixels, so it relies on rows
        // without padding.
        px = static_cast<uint32_t*>(m.buffer);
        // Every alpha level occurs, so no shortcut for opaque or clear pixels helps.
        for (int i = 0; i < w * hgt; i++) px[i] = (seed + (uint32_t)i * 2654435761u);
    }
    ~Surface() { NEXUS_Surface_Destroy(h); }
};

constexpr int kW = 1280, kH = 720;
// One screen is 1280 * 720 * 4 = 3,686,400 bytes. Each pass counts this much, so the scaled blit
// is rated by its output, not its smaller source.
constexpr int64_t kBytes = (int64_t)kW * kH * 4;

void blit(benchmark::State& state, NEXUS_Graphics2DBlitSettings& bs) {
    NEXUS_Graphics2DHandle g = NEXUS_Graphics2D_Open(0, nullptr);
    for (auto _ : state) {
        NEXUS_Graphics2D_Blit(g, &bs);
        // Waiting inside the timed loop charges the whole blit to its own pass; any result other
        // than busy ends the wait.
        while (NEXUS_Graphics2D_Checkpoint(g, nullptr) == NEXUS_GRAPHICS2D_BUSY) {
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
    NEXUS_Graphics2D_Close(g);
}
}  // namespace

static void BM_Memcpy(benchmark::State& state) {
    // Filling both vectors touches their pages before timing starts.
    std::vector<uint32_t> a(kW * kH, 1), b(kW * kH, 2);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), (size_t)kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy);

static void BM_CopyBlit(benchmark::State& state) {
    Surface src(kW, kH, 1), out(kW, kH, 2);
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.source.surface = src.h;
    bs.output.surface = out.h;
    blit(state, bs);
}
BENCHMARK(BM_CopyBlit);

// Source over the picture in place: colour by source alpha, alpha combined.
static void BM_SourceOverBlend(benchmark::State& state) {
    Surface src(kW, kH, 1), pic(kW, kH, 2);
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.source.surface = src.h;
    // Dest and output are one surface, so each pass blends over the result of the pass before.
    bs.dest.surface = pic.h;
    bs.output.surface = pic.h;
    bs.colorOp = NEXUS_BlitColorOp_eUseSourceAlpha;
    bs.alphaOp = NEXUS_BlitAlphaOp_eCombine;
    blit(state, bs);
}
BENCHMARK(BM_SourceOverBlend);

// The TV picture onto the touch screen.
static void BM_ScaledBlit720x480To1280x720(benchmark::State& state) {
    Surface src(720, 480, 1), out(kW, kH, 2);
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.source.surface = src.h;
    bs.output.surface = out.h;
    blit(state, bs);
}
BENCHMARK(BM_ScaledBlit720x480To1280x720)->Unit(benchmark::kMillisecond);
