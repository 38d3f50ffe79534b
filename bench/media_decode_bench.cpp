// What a song's video costs: a 720x480 MPEG-2 clip decoded in real time and handed to one
// video window (TV) or two (TV and touch screen), as a share of one core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/host/plat_clock.h"
#include "support/media_chain.h"

namespace {
double cpu_seconds() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}
}  // namespace

static void BM_DecodeAndShow720x480Mpeg2(benchmark::State& state) {
    TestRoot root;
    MediaChain chain;
    TwoScreens screens;
    chain.open(root, "mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_eLoop);
    double share = 0;
    for (auto _ : state) {
        chain.start_video(0xE0, NEXUS_VideoCodec_eMpeg2);
        NEXUS_VideoWindow_AddInput(screens.tv, NEXUS_VideoDecoder_GetConnector(chain.video));
        if (state.range(0) == 2)
            NEXUS_VideoWindow_AddInput(screens.touch, NEXUS_VideoDecoder_GetConnector(chain.video));
        chain.start();
        double cpu0 = cpu_seconds();
        uint64_t t0 = plat_real_ms();
        plat_real_sleep_ms(6000);  // two rounds of the 3-second clip
        share = (cpu_seconds() - cpu0) / ((double)(plat_real_ms() - t0) / 1000.0);
    }
    NEXUS_VideoDecoderStatus st = chain.video_status();
    state.counters["core_share"] = share;
    state.counters["pictures"] = st.numDisplayed;
    state.counters["dropped"] = st.numDisplayDrops;
}
BENCHMARK(BM_DecodeAndShow720x480Mpeg2)
    ->ArgName("windows")
    ->Args({1})
    ->Args({2})
    ->Args({1})  // twice each, interleaved, so a change of the host's load shows
    ->Args({2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
