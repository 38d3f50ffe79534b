// The player thread: its permanent objects, the loop over items and the hand-over to the
// next-song thread.
#include <csignal>
#include <pthread.h>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"

// The shutdown asks (any thread); the player thread answers.
std::atomic<bool> g_player_quit{false};
std::atomic<bool> g_player_running{false};

namespace {
// Player thread only.
NEXUS_PlaybackStartSettings g_scene_start_settings;

// A skipped item is followed by a short pause, so that an item that can never be opened
// (a missing filler video) does not make the two threads spin.
constexpr unsigned SKIP_PAUSE_MS = 500;

void reopen_i2s(void) {
    NEXUS_I2sOutput_Close(platformConfig.outputs.i2s[0]);
    NEXUS_I2sOutputSettings settings;
    NEXUS_I2sOutput_GetDefaultSettings(&settings);
    settings.lsbAtLRClock = false;
    settings.alignedToLRClock = false;
    settings.lrPolarity = false;
    settings.sclkRate = NEXUS_I2sOutputSclkRate_e64Fs;
    settings.mclkRate = NEXUS_I2sOutputMclkRate_eAuto;
    platformConfig.outputs.i2s[0] = NEXUS_I2sOutput_Open(0, &settings);
    if (platformConfig.outputs.i2s[0] == nullptr) printf("\n\n\n open i2s err \n\n\n");
}

void set_output_defaults(NEXUS_AudioOutput output) {
    NEXUS_AudioOutputSettings settings;
    NEXUS_AudioOutput_GetSettings(output, &settings);
    settings.channelMode = NEXUS_AudioChannelMode_eStereo;
    settings.leftVolume = settings.rightVolume = 0;
    settings.pll = 0;
    NEXUS_AudioOutput_SetSettings(output, &settings);
}

bool wait_for_status(char value) {
    while (g_song_play_status.load(std::memory_order_acquire) != value) {
        if (g_player_quit) return false;
        player_pass_pause(false);
    }
    return true;
}
}  // namespace

const NEXUS_PlaybackStartSettings* player_scene_start_settings(void) { return &g_scene_start_settings; }

void player_thread_start(void) {
    player_note_boot_time();

    NEXUS_Playback_GetDefaultStartSettings(&g_scene_start_settings);
    printf("mode = %d (%d, %d, %d), bitrate = %d\n", (int)g_scene_start_settings.mode,
           (int)NEXUS_PlaybackMode_eIndexed, (int)NEXUS_PlaybackMode_eFixedBitrate,
           (int)NEXUS_PlaybackMode_eAutoBitrate, (int)g_scene_start_settings.bitrate);
    g_scene_start_settings.mode = NEXUS_PlaybackMode_eAutoBitrate;

    BKNI_CreateEvent(&event);
    BKNI_CreateEvent(&event_effect);
    g_file_effect = nullptr;

    videoDecoder = NEXUS_VideoDecoder_Open(0, nullptr);
    NEXUS_VideoWindow_AddInput(g_window_TV, NEXUS_VideoDecoder_GetConnector(videoDecoder));
    NEXUS_VideoWindow_AddInput(g_window_VGA, NEXUS_VideoDecoder_GetConnector(videoDecoder));

    reopen_i2s();

    NEXUS_StcChannelSettings stc;
    NEXUS_StcChannel_GetDefaultSettings(0, &stc);
    stc.timebase = NEXUS_Timebase_e0;
    stc.mode = NEXUS_StcChannelMode_eAuto;
    stcChannel = NEXUS_StcChannel_Open(0, &stc);

    set_output_defaults(player_i2s_output());
    set_output_defaults(player_hdmi_output());
    set_output_defaults(player_spdif_output());
}

int play(void) {
    player_thread_start();
    if (!wait_for_status(3)) return 0;
    for (;;) {
        PlayerChainResult built = player_build_chain();
        if (built == CHAIN_END) return 0;
        if (built == CHAIN_READY) player_run_item();
        player_tear_down();
        if (g_player_quit) return 0;
        if (built == CHAIN_SKIP) {
            // As a song found on no drive: the item is passed over and the next one asked for.
            stop_flag = 1;
            BKNI_Sleep(SKIP_PAUSE_MS);
        }
        if (stop_flag == 1 && !handover_wait_next_item(&g_player_quit)) return 0;
        if (stop_flag != 0) stop_flag = 0;
    }
}

void* vexo_player_tv(void*) {
    // The shutdown signals go to the other threads: a handler run on this thread (or on the
    // platform threads it starts, which inherit the mask) would meet the media objects in the
    // middle of a call and wait for this thread forever.
    sigset_t shutdown;
    sigemptyset(&shutdown);
    sigaddset(&shutdown, SIGTERM);
    sigaddset(&shutdown, SIGINT);
    pthread_sigmask(SIG_BLOCK, &shutdown, nullptr);
    g_player_running = true;
    play();
    g_player_running = false;
    return nullptr;
}

bool player_quiesce(unsigned timeout_ms) {
    g_player_quit = true;
    player_wake();
    // Real time: the shutdown may run while a test holds the manual clock.
    for (unsigned waited = 0; g_player_running && waited < timeout_ms; waited += 10) usleep(10000);
    return !g_player_running;
}

void player_reset_for_test(void) { g_player_quit = false; }
