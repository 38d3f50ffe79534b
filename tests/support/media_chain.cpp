/*
 * Plays a clip through one playback, feeding a video and an audio decoder, and reads back what two
 * displays show. The calls go in order: open() gives the playback its pump, clock and file,
 * start_video() and start_audio() then open their PID channels on that playback, and start() sets
 * the file running. Playback and both decoders share one STC channel, so their times are on the
 * same clock. Callbacks only add to atomic counters, which a test can read while the clip plays.
 */
#include "support/media_chain.h"

#include <mutex>

#include "platform/display/nexus_display_impl.h"

#include "support/test_media.h"

namespace {
// The context must point to a std::atomic<int> that outlives the callback's registration; the int
// parameter is ignored.
void count(void* context, int) { static_cast<std::atomic<int>*>(context)->fetch_add(1); }
}  // namespace

MediaChain::MediaChain()
    : stc(NEXUS_StcChannel_Open(0, nullptr)), pump(NEXUS_Playpump_Open(0, nullptr)),
      playback(NEXUS_Playback_Create()) {}

// Consumers stop before the playback that feeds them. The playback is destroyed before the file
// and pump it uses are closed, and the STC channel goes last because decoders and playback were
// all set up with it.
MediaChain::~MediaChain() {
    NEXUS_VideoDecoder_Stop(video);
    NEXUS_AudioDecoder_Stop(audio);
    NEXUS_Playback_Stop(playback);
    NEXUS_Playback_Destroy(playback);
    NEXUS_FilePlay_Close(file);
    NEXUS_Playpump_Close(pump);
    NEXUS_VideoInput_Shutdown(NEXUS_VideoDecoder_GetConnector(video));
    NEXUS_VideoDecoder_Close(video);
    NEXUS_AudioDecoder_Close(audio);
    NEXUS_StcChannel_Close(stc);
}

// The same machine path serves to place the clip and to open it. Settings are read first and
// written back whole, so fields not named here keep their values. The result tells only whether
// the file opened.
bool MediaChain::open(const TestRoot& root, const std::string& clip, NEXUS_TransportType transport,
                      NEXUS_PlaybackLoopMode at_end) {
    std::string path = "/mnt/net1/" + clip;
    put_media(root, clip, path);
    file = NEXUS_FilePlay_OpenPosix(path.c_str(), nullptr);
    NEXUS_PlaybackSettings s;
    NEXUS_Playback_GetSettings(playback, &s);
    s.playpump = pump;
    s.playpumpSettings.transportType = transport;
    s.stcChannel = stc;
    s.endOfStreamAction = at_end;
    s.endOfStreamCallback = {count, &ends, 0};
    NEXUS_Playback_SetSettings(playback, &s);
    return file != nullptr;
}

// The decoder is opened on the first call and reused later, but each call opens a new PID channel.
// The callback set here makes first_pts count video only.
NEXUS_Error MediaChain::start_video(unsigned pid, NEXUS_VideoCodec codec) {
    if (video == nullptr) video = NEXUS_VideoDecoder_Open(0, nullptr);
    NEXUS_VideoDecoderSettings vs;
    NEXUS_VideoDecoder_GetSettings(video, &vs);
    vs.firstPts = {count, &first_pts, 0};
    NEXUS_VideoDecoder_SetSettings(video, &vs);
    NEXUS_PlaybackPidChannelSettings ps;
    NEXUS_Playback_GetDefaultPidChannelSettings(&ps);
    ps.pidSettings.pidType = NEXUS_PidType_eVideo;
    NEXUS_VideoDecoderStartSettings start;
    NEXUS_VideoDecoder_GetDefaultStartSettings(&start);
    start.pidChannel = NEXUS_Playback_OpenPidChannel(playback, pid, &ps);
    start.codec = codec;
    start.stcChannel = stc;
    return NEXUS_VideoDecoder_Start(video, &start);
}

NEXUS_Error MediaChain::start_audio(unsigned pid, NEXUS_AudioCodec codec) {
    if (audio == nullptr) audio = NEXUS_AudioDecoder_Open(0, nullptr);
    NEXUS_PlaybackPidChannelSettings ps;
    NEXUS_Playback_GetDefaultPidChannelSettings(&ps);
    ps.pidSettings.pidType = NEXUS_PidType_eAudio;
    NEXUS_AudioDecoderStartSettings start;
    NEXUS_AudioDecoder_GetDefaultStartSettings(&start);
    start.pidChannel = NEXUS_Playback_OpenPidChannel(playback, pid, &ps);
    start.codec = codec;
    start.stcChannel = stc;
    return NEXUS_AudioDecoder_Start(audio, &start);
}

NEXUS_Error MediaChain::start() { return NEXUS_Playback_Start(playback, file, nullptr); }

uint32_t MediaChain::stc_now() {
    uint32_t v = 0;
    NEXUS_StcChannel_GetStc(stc, &v);
    return v;
}

NEXUS_PlaybackStatus MediaChain::status() {
    NEXUS_PlaybackStatus s;
    NEXUS_Playback_GetStatus(playback, &s);
    return s;
}

NEXUS_VideoDecoderStatus MediaChain::video_status() {
    NEXUS_VideoDecoderStatus s;
    NEXUS_VideoDecoder_GetStatus(video, &s);
    return s;
}

// Display 0 carries the TV window and display 1 the touch window, each as window 0 of its own
// display.
TwoScreens::TwoScreens() {
    NEXUS_DisplaySettings settings;
    NEXUS_Display_GetDefaultSettings(&settings);
    for (unsigned i = 0; i < 2; i++) display[i] = NEXUS_Display_Open(i, &settings);
    tv = NEXUS_VideoWindow_Open(display[0], 0);
    touch = NEXUS_VideoWindow_Open(display[1], 0);
}

TwoScreens::~TwoScreens() {
    NEXUS_VideoWindow_Close(tv);
    NEXUS_VideoWindow_Close(touch);
    for (NEXUS_DisplayHandle d : display) NEXUS_Display_Close(d);
}

// The shared pointer holds the picture while its pixels are copied, row after row without padding:
// 720 x 480 gives 345600 values. With no pixels, the sizes asked for become 0.
std::vector<uint32_t> TwoScreens::picture(NEXUS_VideoWindowHandle window, int* width, int* height) {
    std::shared_ptr<PlatVideoPicture> picture = plat_window_picture(window);
    const uint32_t* pixels = picture ? picture->pixels() : nullptr;
    if (width) *width = pixels ? picture->width() : 0;
    if (height) *height = pixels ? picture->height() : 0;
    if (pixels == nullptr) return {};
    return std::vector<uint32_t>(pixels, pixels + (size_t)picture->width() * (size_t)picture->height());
}
