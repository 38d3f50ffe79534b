// What a song's video costs: a 720x480 MPEG-2 clip decoded in real time and handed to the
// two video windows (TV and touch screen), as a share of one core.
#include <benchmark/benchmark.h>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/nexus_display_impl.h"
#include "platform/nexus_media.h"
#include "platform/plat_clock.h"
#include "platform/plat_fs.h"

namespace {
double cpu_seconds() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}
}  // namespace

static void BM_DecodeAndShow720x480Mpeg2(benchmark::State& state) {
    char root[] = "/tmp/kvod-bench-media-XXXXXX";
    if (mkdtemp(root) == nullptr) return state.SkipWithError("no temporary directory");
    plat_set_root(root);
    plat_prepare_root();
    std::string copy = std::string("mkdir -p ") + root + "/mnt/net1 && cp " KVOD_TEST_MEDIA "/mpeg2_ps.mpg " + root +
                       "/mnt/net1/song.mpg";
    if (system(copy.c_str()) != 0) return state.SkipWithError("no test clip");

    NEXUS_VideoWindow tv, touch;
    NEXUS_StcChannelHandle stc = NEXUS_StcChannel_Open(0, nullptr);
    NEXUS_VideoDecoderHandle video = NEXUS_VideoDecoder_Open(0, nullptr);
    NEXUS_VideoWindow_AddInput(&tv, NEXUS_VideoDecoder_GetConnector(video));
    NEXUS_VideoWindow_AddInput(&touch, NEXUS_VideoDecoder_GetConnector(video));
    NEXUS_PlaypumpHandle pump = NEXUS_Playpump_Open(0, nullptr);
    NEXUS_PlaybackHandle playback = NEXUS_Playback_Create();
    NEXUS_FilePlayHandle file = NEXUS_FilePlay_OpenPosix("/mnt/net1/song.mpg", nullptr);
    NEXUS_PlaybackSettings ps;
    NEXUS_Playback_GetSettings(playback, &ps);
    ps.playpump = pump;
    ps.playpumpSettings.transportType = NEXUS_TransportType_eVob;
    ps.stcChannel = stc;
    ps.endOfStreamAction = NEXUS_PlaybackLoopMode_eLoop;
    NEXUS_Playback_SetSettings(playback, &ps);
    NEXUS_PlaybackPidChannelSettings pcs;
    NEXUS_Playback_GetDefaultPidChannelSettings(&pcs);
    pcs.pidSettings.pidType = NEXUS_PidType_eVideo;
    NEXUS_VideoDecoderStartSettings vs;
    NEXUS_VideoDecoder_GetDefaultStartSettings(&vs);
    vs.pidChannel = NEXUS_Playback_OpenPidChannel(playback, 0xE0, &pcs);
    vs.stcChannel = stc;

    double share = 0;
    for (auto _ : state) {
        NEXUS_VideoDecoder_Start(video, &vs);
        NEXUS_Playback_Start(playback, file, nullptr);
        double cpu0 = cpu_seconds();
        uint64_t t0 = plat_real_ms();
        plat_real_sleep_ms(6000);  // two rounds of the 3-second clip
        share = (cpu_seconds() - cpu0) / ((double)(plat_real_ms() - t0) / 1000.0);
        NEXUS_Playback_Stop(playback);
        NEXUS_VideoDecoder_Stop(video);
    }
    NEXUS_VideoDecoderStatus st;
    NEXUS_VideoDecoder_GetStatus(video, &st);
    state.counters["core_share"] = share;
    state.counters["pictures"] = st.numDisplayed;
    state.counters["dropped"] = st.numDisplayDrops;

    NEXUS_Playback_Destroy(playback);
    NEXUS_FilePlay_Close(file);
    NEXUS_Playpump_Close(pump);
    NEXUS_VideoInput_Shutdown(NEXUS_VideoDecoder_GetConnector(video));
    NEXUS_VideoDecoder_Close(video);
    NEXUS_StcChannel_Close(stc);
    std::string clean = std::string("rm -rf ") + root;
    if (system(clean.c_str()) != 0) state.SkipWithError("could not clean up");
}
BENCHMARK(BM_DecodeAndShow720x480Mpeg2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
