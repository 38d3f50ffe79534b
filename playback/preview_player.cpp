// The preview player on the second decoder chain, served by the player thread, and the direct
// stop of the background video.
#include "playback/preview_player.h"

#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "vexo_vga/vga_pages.h"

// Serves one request at a time: Proc_PlayerPreview reads g_vga_preview_flag and either builds the
// chain of file, playpump, playback, decoder and window, or takes it down. The answer goes back
// through the same flag, with g_preview_playing kept beside it. Starts, stops and failed starts
// share one tear-down, which expects g_second_chain_mutex to be held already. An MP3 song can own
// the same handles, so the start and stop paths first check who has the chain.
char g_play_preview_path[256];
std::mutex g_second_chain_mutex;

namespace {
enum : int { IDLE = 0, START = 1, STOP = 2, PLAYING = 3, REFUSED = 5 };
constexpr int TRANSPORT_ASF = 8, TRANSPORT_MP4 = 10, TRANSPORT_MKV = 12;

// Tear-down T: everything of the chain that is open, in its fixed order (caller holds the
// chain's lock).
void tear_down(bool close_pid) {
    // The decoder stops before its PID channel closes, so it is not left reading from a channel
    // that has gone.
    NEXUS_VideoDecoder_Stop(videoDecoder1);
    if (close_pid && videoPidChannel_preview != nullptr)
        NEXUS_Playback_ClosePidChannel(playback2, videoPidChannel_preview);
    videoPidChannel_preview = nullptr;
    player_close_second_playback();
    if (videoDecoder1 != nullptr) {
        // The connector belongs to the decoder and must be shut down while that decoder is still
        // open.
        NEXUS_VideoInput_Shutdown(NEXUS_VideoDecoder_GetConnector(videoDecoder1));
        NEXUS_VideoDecoder_Close(videoDecoder1);
    }
    // Cleared handles let a later tear-down skip this block, which also covers a start that failed
    // before the window was opened.
    videoDecoder1 = nullptr;
    if (g_window_VGA_Preview != nullptr) {
        NEXUS_VideoWindow_RemoveAllInputs(g_window_VGA_Preview);
        NEXUS_VideoWindow_Close(g_window_VGA_Preview);
    }
    g_window_VGA_Preview = nullptr;
    NEXUS_StcChannel_Close(stcChannel2);
    stcChannel2 = nullptr;
}

// Also wipes the 2 that an ended advertisement leaves in g_preview_playing.
void answer_stopped() {
    g_vga_preview_flag = IDLE;
    g_preview_playing = 0;
}

// A start that cannot go on: what was opened goes, and the request ends as stopped.
void refuse(const char* why) {
    // Runs with the chain's lock held by start_preview; locking again here would deadlock, as
    // std::mutex is not recursive.
    DPRINTF(2, "%s", why);
    tear_down(true);
    answer_stopped();
}

// The window of the request on the touch screen: size, position, z-order, alpha.
void open_window() {
    g_window_VGA_Preview = NEXUS_VideoWindow_Open(g_display_VGA, 0);
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &ws);
    // An advertisement (-1) gets the requester's rectangle and is opaque; background video fills
    // 1280x720 at z-order 0, beneath the others; a song preview is 320x180 and about half
    // transparent (127 of 255).
    if (g_proc_preview_flag == -1) {
        ws.position = NEXUS_Rect{(int16_t)g_preview_x, (int16_t)g_preview_y, (uint16_t)adv_window_w,
                                 (uint16_t)adv_window_h};
        ws.zorder = 3;
        ws.alpha = 255;
    } else if (g_BG_play_flag != 0) {
        g_preview_x = g_preview_y = 0;
        ws.position = NEXUS_Rect{0, 0, 1280, 720};
        ws.zorder = 0;
        ws.alpha = 255;
    } else {
        ws.position = NEXUS_Rect{(int16_t)g_preview_x, (int16_t)g_preview_y, 320, 180};
        ws.zorder = 3;
        ws.alpha = 127;
    }
    ws.visible = true;
    ws.autoMaster = false;
    NEXUS_Error rc = NEXUS_VideoWindow_SetSettings(g_window_VGA_Preview, &ws);
    DPRINTF(3, "rc = %d, windowSettings.zorder = %d", (int)rc, (int)ws.zorder);
    NEXUS_VideoWindow_AddInput(g_window_VGA_Preview, NEXUS_VideoDecoder_GetConnector(videoDecoder1));
}

void set_playback(int transport) {
    NEXUS_PlaybackSettings ps;
    NEXUS_Playback_GetSettings(playback2, &ps);
    ps.playpump = playpump2;
    ps.playpumpSettings.transportType = (NEXUS_TransportType)transport;
    ps.stcChannel = stcChannel2;
    ps.accurateSeek = true;
    // An advertisement pauses on its end and reports it through playend_callback3; other previews
    // loop and register no callback here.
    if (g_proc_preview_flag == -1) {
        ps.endOfStreamAction = NEXUS_PlaybackLoopMode_ePause;
        ps.endOfStreamCallback = NEXUS_CallbackDesc{playend_callback3, event, 0};
        printf("=========================================== NEXUS_PlaybackLoopMode_ePause\n");
    } else {
        ps.endOfStreamAction = NEXUS_PlaybackLoopMode_eLoop;
        printf("=========================================== NEXUS_PlaybackLoopMode_eLoop\n");
    }
    NEXUS_Playback_SetSettings(playback2, &ps);
}

void start_preview() {
    // Refused before the lock and the tear-down, so the MP3 song's running chain is not touched.
    if (g_second_decoder_start == 1) {
        g_vga_preview_flag = REFUSED;
        return;
    }
    // Held until the function returns, including through refuse, so no other holder sees a
    // half-built chain.
    std::lock_guard<std::mutex> lock(g_second_chain_mutex);
    // The old preview is closed first; otherwise the opens below would overwrite its handles and
    // leak them.
    if (g_preview_playing == 1) {
        tear_down(true);
        g_preview_playing = 0;
    }
    g_hd_flag = 0;
    const int transport = Media_Probe(g_play_preview_path);
    // Indexed files are passed as their own index: type 10 or 12 gives the path twice, while type
    // 8 does so only if the path contains "BG.mpg" and otherwise passes null.
    const bool indexed = (transport == TRANSPORT_ASF && strstr(g_play_preview_path, "BG.mpg") != nullptr) ||
                         transport == TRANSPORT_MP4 || transport == TRANSPORT_MKV;
    file2 = NEXUS_FilePlay_OpenPosix(g_play_preview_path, indexed ? g_play_preview_path : nullptr);
    if (file2 == nullptr) {
        fprintf(stderr, "can't open file:%s\n", g_play_preview_path);
        return refuse("the preview file cannot be opened");
    }
    stcChannel2 = player_open_second_stc();
    videoDecoder1 = NEXUS_VideoDecoder_Open(1, nullptr);
    playpump2 = NEXUS_Playpump_Open(1, nullptr);
    if (playpump2 == nullptr) return refuse("playpump2");
    playback2 = NEXUS_Playback_Create();
    if (playback2 == nullptr) return refuse("playback2");
    open_window();
    set_playback(transport);

    // Needs playback2 already configured with its playpump, as the channel is opened through that
    // playback.
    videoPidChannel_preview = player_open_video_pid(playback2, videoDecoder1);
    NEXUS_VideoDecoderStartSettings vp;
    NEXUS_VideoDecoder_GetDefaultStartSettings(&vp);
    vp.pidChannel = videoPidChannel_preview;
    vp.codec = v_codec;
    vp.stcChannel = stcChannel2;
    DPRINTF(3, "v_codec=%d", (int)v_codec);
    // The decoder starts ahead of the playback, so it is ready when the first data arrives.
    NEXUS_VideoDecoder_Start(videoDecoder1, &vp);
    NEXUS_Playback_Start(playback2, file2, nullptr);
    g_vga_preview_flag = PLAYING;
    g_preview_playing = 1;
}

void stop_preview() {
    // An MP3 song with background video already took the chain over when it started.
    if (!(g_video_type == 4 && g_wav_flag == 0)) {
        std::lock_guard<std::mutex> lock(g_second_chain_mutex);
        tear_down(true);
    }
    answer_stopped();
    DPRINTF(1, "************************* VGA_PREVIEW_NULL, g_play_mp3_flag = %d ************************* ",
            g_play_mp3_flag.load());
}
}  // namespace

void Proc_PlayerPreview(void) {
    DPRINTF(1,
            "Device_Effect_Flag = %d, ************************* VGA_PREVIEW_NULL, g_play_mp3_flag = %d "
            "************************* ",
            (int)Device_Effect_Flag, g_play_mp3_flag.load());
    // Read once, so that both tests judge the same value even if a requester writes in between.
    const int request = g_vga_preview_flag;
    if (request == STOP) stop_preview();
    else if (request == START) start_preview();
}

void vga_BG_video_stop_(void) {
    {
        // Ownership is tested under the lock, after any start in progress on the player thread has
        // finished.
        std::lock_guard<std::mutex> lock(g_second_chain_mutex);
        // The chain may be an MP3 song's by now: only a preview's own chain is torn down.
        if (g_second_decoder_start != 1) tear_down(false);
    }
    answer_stopped();
}

// Only a playing preview is given up. A start still waiting keeps its flag at 1 and is answered
// later by start_preview, with 5 if the song holds the chain by then.
void preview_give_up_chain_locked(void) {
    if (g_vga_preview_flag != PLAYING) return;
    DPRINTF(3, " g_BG_play_flag = %d ======================== ", (int)g_BG_play_flag);
    tear_down(true);
    answer_stopped();
    g_BG_play_flag = 0;
}
