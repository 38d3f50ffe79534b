// Video decode of the GFX3D native level: a stream file played through a playpump and playback
// into one video decoder (with audio) or one decoder per program (a mosaic), shown in a video
// window of the touch screen and captured into surfaces. Nothing in this machine calls it.
#include <cstring>

#include "core/boot/platform_init.h"
#include "gl/lib_3d/gfx3d_native.h"
#include "platform/display/nexus_destripe.h"
#include "platform/display/nexus_display.h"
#include "platform/media/nexus_media.h"

namespace {
// Width of the surface AcquireCapture creates and the value GetWidth reports. The two must stay
// equal, since callers size by the one and receive the other.
constexpr int kCaptureWidth = 1408;
}

// State behind one decode handle. Open fills the stc channel, playpump, playback and decoders,
// which last until Close. File, window and channel count exist only between Start and Stop, so one
// handle can be started again after a Stop.
struct GFX3D_NATIVE_P_Decode {
    int iIndex;
    NEXUS_StcChannelHandle Stc;
    NEXUS_PlaypumpHandle Playpump;
    NEXUS_PlaybackHandle Playback;
    NEXUS_FilePlayHandle File;
    NEXUS_VideoDecoderHandle aVideo[GFX3D_MAX_CHANNELS_NATIVE];
    // Number of slots in aVideo that Stop and Close walk. It also caps the programs Start will
    // play.
    int iVideoCount;
    NEXUS_AudioDecoderHandle Audio;
    // True only after the audio decoder really started, so that Stop leaves an idle or absent one
    // alone.
    bool bAudioStarted;
    NEXUS_VideoWindowHandle Window;
    // Created by the first AcquireCapture, reused by later ones and destroyed in Close. Callers
    // only borrow it.
    NEXUS_SurfaceHandle Capture;
    GFX3D_Rect aChannelRects[GFX3D_MAX_CHANNELS_NATIVE];
    // Programs now playing, zero when stopped. The capture functions loop up to it, so after Stop
    // they copy nothing.
    int iChannelCount;
};

// The width and height are only checked for being positive; they are not stored and do not affect
// the capture size. The handle is zero-filled at creation, so after a failure halfway Close can
// tell from the null fields what there is to release.
GFX3D_NATIVE_Decode GFX3D_NATIVE_Decode_Open(GFX3D_NATIVE_Display, int iDecoderIndex, int iWidth, int iHeight,
                                             int iChannels) {
    if (iDecoderIndex < 0 || iDecoderIndex > 1 || iChannels < 1 || iChannels > GFX3D_MAX_CHANNELS_NATIVE ||
        iWidth <= 0 || iHeight <= 0)
        return nullptr;
    auto* d = new GFX3D_NATIVE_P_Decode{};
    d->iIndex = iDecoderIndex;
    d->Stc = NEXUS_StcChannel_Open((unsigned)iDecoderIndex, nullptr);
    d->Playpump = NEXUS_Playpump_Open((unsigned)iDecoderIndex, nullptr);
    d->Playback = NEXUS_Playback_Create();
    bool ok = d->Playpump != nullptr && d->Playback != nullptr;
    // Mosaic decoders are numbered from 0 whatever iDecoderIndex says, so a mosaic of four takes
    // video decoders 0 to 3. No audio decoder is opened, and start_audio later treats that as
    // success.
    if (iChannels > 1) {  // a mosaic: one decoder per program
        for (int i = 0; ok && i < iChannels; i++) {
            d->aVideo[i] = NEXUS_VideoDecoder_Open((unsigned)i, nullptr);
            ok = d->aVideo[i] != nullptr;
            // Counted even when this open failed: the slot is then null, and Close skips it while
            // still closing the ones before it.
            d->iVideoCount = i + 1;
        }
    } else {
        d->aVideo[0] = NEXUS_VideoDecoder_Open((unsigned)iDecoderIndex, nullptr);
        d->Audio = NEXUS_AudioDecoder_Open((unsigned)iDecoderIndex, nullptr);
        d->iVideoCount = 1;
        ok = ok && d->aVideo[0] != nullptr && d->Audio != nullptr;
    }
    if (!ok) {
        GFX3D_NATIVE_Decode_Close(nullptr, d);
        return nullptr;
    }
    return d;
}

namespace {
// The match is exact and case-sensitive. Any other text, the empty string included, gives
// eUnknown, which start_video takes as a program without video.
NEXUS_VideoCodec video_codec(const char* format) {
    if (strcmp(format, "MPEG2") == 0) return NEXUS_VideoCodec_eMpeg2;
    if (strcmp(format, "AVC") == 0) return NEXUS_VideoCodec_eH264;
    return NEXUS_VideoCodec_eUnknown;
}

NEXUS_AudioCodec audio_codec(const char* format) {
    if (strcmp(format, "MPEG") == 0) return NEXUS_AudioCodec_eMpeg;
    if (strcmp(format, "MP3") == 0) return NEXUS_AudioCodec_eMp3;
    if (strcmp(format, "AC3") == 0) return NEXUS_AudioCodec_eAc3;
    if (strcmp(format, "AAC") == 0) return NEXUS_AudioCodec_eAac;
    return NEXUS_AudioCodec_eUnknown;
}

// The pid channel belongs to playback, not to the caller: nothing here closes one singly, and Stop
// closes them all together.
NEXUS_PidChannelHandle open_pid(GFX3D_NATIVE_Decode d, unsigned pid, NEXUS_PidType type) {
    NEXUS_PlaybackPidChannelSettings ps;
    NEXUS_Playback_GetDefaultPidChannelSettings(&ps);
    ps.pidSettings.pidType = type;
    return NEXUS_Playback_OpenPidChannel(d->Playback, pid, &ps);
}

// Returns false only for a real failure. All programs of a mosaic become inputs of the same
// window, and all run on the handle's one stc channel, as does the audio.
bool start_video(GFX3D_NATIVE_Decode d, int i, const GFX3D_NATIVE_Channel& ch) {
    const NEXUS_VideoCodec codec = video_codec(ch.szVideoFormat);
    if (codec == NEXUS_VideoCodec_eUnknown) return true;  // no video in this program
    NEXUS_VideoDecoderStartSettings start;
    NEXUS_VideoDecoder_GetDefaultStartSettings(&start);
    start.pidChannel = open_pid(d, ch.usVideoPid, NEXUS_PidType_eVideo);
    start.codec = codec;
    start.stcChannel = d->Stc;
    if (start.pidChannel == nullptr) return false;
    NEXUS_VideoWindow_AddInput(d->Window, NEXUS_VideoDecoder_GetConnector(d->aVideo[i]));
    return NEXUS_VideoDecoder_Start(d->aVideo[i], &start) == NEXUS_SUCCESS;
}

bool start_audio(GFX3D_NATIVE_Decode d, const GFX3D_NATIVE_Channel& ch) {
    const NEXUS_AudioCodec codec = audio_codec(ch.szAudioFormat);
    // No decoder, no known format or pid 0 all mean silence by design, so playback goes on without
    // sound and bAudioStarted stays false.
    if (d->Audio == nullptr || codec == NEXUS_AudioCodec_eUnknown || ch.usAudioPid == 0) return true;
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_AudioOutput_AddInput(NEXUS_AudioDac_GetConnector(config.outputs.audioDacs[0]),
                               NEXUS_AudioDecoder_GetConnector(d->Audio, NEXUS_AudioDecoderConnectorType_eStereo));
    NEXUS_AudioDecoderStartSettings start;
    NEXUS_AudioDecoder_GetDefaultStartSettings(&start);
    start.pidChannel = open_pid(d, ch.usAudioPid, NEXUS_PidType_eAudio);
    start.codec = codec;
    start.stcChannel = d->Stc;
    // The null test comes first so that the decoder is never started without a pid channel.
    d->bAudioStarted = start.pidChannel != nullptr && NEXUS_AudioDecoder_Start(d->Audio, &start) == NEXUS_SUCCESS;
    return d->bAudioStarted;
}
}  // namespace

// Opens the file and window, configures playback, starts the decoders and starts playback last, so
// the decoders are ready when data begins to flow. Returns 1 on success. A failure after the
// argument check goes through Stop, which leaves the handle ready for another try.
int GFX3D_NATIVE_Decode_Start(GFX3D_NATIVE_Display, GFX3D_NATIVE_Decode Decode,
                              const GFX3D_NATIVE_Channel* aChannelInfo, const GFX3D_Rect* aChannelRects,
                              int iChannelCount, int, const char* szStreamFilename) {
    if (Decode == nullptr || aChannelInfo == nullptr || szStreamFilename == nullptr || iChannelCount < 1) return 0;
    // Never more programs than decoders: a handle opened for 4 channels and started with 6 plays
    // the first 4, and one opened for a single channel plays only the first.
    const int count = iChannelCount < Decode->iVideoCount ? iChannelCount : Decode->iVideoCount;
    Decode->File = NEXUS_FilePlay_OpenPosix(szStreamFilename, nullptr);
    // The touch screen's second window: the machine's own video uses window 1.
    Decode->Window = NEXUS_VideoWindow_Open(g_display_VGA, 0);
    if (Decode->File == nullptr || Decode->Window == nullptr) {
        GFX3D_NATIVE_Decode_Stop(nullptr, Decode);
        return 0;
    }
    NEXUS_PlaybackSettings s;
    NEXUS_Playback_GetSettings(Decode->Playback, &s);
    // Playback must know its playpump before the pid channels are opened through it, so these
    // settings are applied ahead of start_audio and start_video.
    s.playpump = Decode->Playpump;
    s.playpumpSettings.transportType = NEXUS_TransportType_eTs;
    s.stcChannel = Decode->Stc;
    // The stream starts over at its end and runs until Stop.
    s.endOfStreamAction = NEXUS_PlaybackLoopMode_eLoop;
    NEXUS_Playback_SetSettings(Decode->Playback, &s);
    // Sound comes from the first program only. If it fails, ok keeps the video loop from running
    // at all.
    bool ok = start_audio(Decode, aChannelInfo[0]);
    for (int i = 0; ok && i < count; i++) {
        ok = start_video(Decode, i, aChannelInfo[i]);
        // Without rectangles the stored ones stay as they are, which on a fresh handle means
        // zero-sized. AcquireCapture places the pictures by them.
        if (aChannelRects != nullptr) Decode->aChannelRects[i] = aChannelRects[i];
    }
    Decode->iChannelCount = count;
    if (!ok || NEXUS_Playback_Start(Decode->Playback, Decode->File, nullptr) != NEXUS_SUCCESS) {
        GFX3D_NATIVE_Decode_Stop(nullptr, Decode);
        return 0;
    }
    return 1;
}

// Works backwards through Start: the decoders stop first because they read from the pid channels
// closed below, and the file is closed only after playback, which reads it, has stopped. Start
// also calls this when it fails halfway, hence the null checks on window and file.
void GFX3D_NATIVE_Decode_Stop(GFX3D_NATIVE_Display, GFX3D_NATIVE_Decode Decode) {
    if (Decode == nullptr) return;
    for (int i = 0; i < Decode->iVideoCount; i++) NEXUS_VideoDecoder_Stop(Decode->aVideo[i]);
    if (Decode->bAudioStarted) NEXUS_AudioDecoder_Stop(Decode->Audio);
    Decode->bAudioStarted = false;
    NEXUS_Playback_Stop(Decode->Playback);
    NEXUS_Playback_CloseAllPidChannels(Decode->Playback);
    if (Decode->Window != nullptr) {
        NEXUS_VideoWindow_RemoveAllInputs(Decode->Window);
        NEXUS_VideoWindow_Close(Decode->Window);
    }
    Decode->Window = nullptr;
    if (Decode->File != nullptr) NEXUS_FilePlay_Close(Decode->File);
    Decode->File = nullptr;
    Decode->iChannelCount = 0;
}

// Stops first, so the decoders are idle and detached from the window before they are closed. Open
// uses it too, to clear up a half-built handle. The handle is deleted and must not be used
// afterwards.
void GFX3D_NATIVE_Decode_Close(GFX3D_NATIVE_Display, GFX3D_NATIVE_Decode Decode) {
    if (Decode == nullptr) return;
    GFX3D_NATIVE_Decode_Stop(nullptr, Decode);
    for (int i = 0; i < Decode->iVideoCount; i++) {
        if (Decode->aVideo[i] == nullptr) continue;
        // The decoder's connector is shut down while the decoder still exists, as the connector is
        // part of it.
        NEXUS_VideoInput_Shutdown(NEXUS_VideoDecoder_GetConnector(Decode->aVideo[i]));
        NEXUS_VideoDecoder_Close(Decode->aVideo[i]);
    }
    if (Decode->Audio != nullptr) NEXUS_AudioDecoder_Close(Decode->Audio);
    // Playback goes before the playpump because its settings refer to that playpump.
    if (Decode->Playback != nullptr) NEXUS_Playback_Destroy(Decode->Playback);
    if (Decode->Playpump != nullptr) NEXUS_Playpump_Close(Decode->Playpump);
    if (Decode->Stc != nullptr) NEXUS_StcChannel_Close(Decode->Stc);
    if (Decode->Capture != nullptr) NEXUS_Surface_Destroy(Decode->Capture);
    delete Decode;
}

namespace {
// Copies decoder i's current picture into target at rect; false when it has none yet.
bool destripe(NEXUS_VideoDecoderHandle decoder, NEXUS_SurfaceHandle target, const GFX3D_Rect& rect) {
    NEXUS_StripedSurfaceHandle striped = NEXUS_VideoDecoder_CreateStripedSurface(decoder);
    if (striped == nullptr) return false;
    const NEXUS_Rect r{(int16_t)rect.iX, (int16_t)rect.iY, (uint16_t)rect.iWidth, (uint16_t)rect.iHeight};
    const bool ok = NEXUS_Graphics2D_DestripeToSurface(g_graphics2d, striped, target, &r) == NEXUS_SUCCESS;
    // Given back whether or not the copy worked, because the decoder lent this picture buffer.
    NEXUS_VideoDecoder_DestroyStripedSurface(decoder, striped);
    return ok;
}
}  // namespace

// Draws the current picture of each playing program into one shared surface, at the rectangles
// given to Start. The next call draws over the same surface, so a caller must finish with it
// first. pCaptureRect is written only on success.
NEXUS_SurfaceHandle GFX3D_NATIVE_Decode_AcquireCapture(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode,
                                                       GFX3D_Rect* pCaptureRect) {
    if (Decode == nullptr || g_iDisplayHeight <= 0) return nullptr;
    if (Decode->Capture == nullptr)
        Decode->Capture = GFX3D_NATIVE_Surface_Create(Display, kCaptureWidth, g_iDisplayHeight, 8, 1, nullptr);
    if (Decode->Capture == nullptr) return nullptr;
    bool any = false;
    // The |= does not short-circuit, so each channel is copied even after an earlier one
    // succeeded. One picture is enough for the call to succeed.
    for (int i = 0; i < Decode->iChannelCount; i++) any |= destripe(Decode->aVideo[i], Decode->Capture, Decode->aChannelRects[i]);
    if (!any) return nullptr;
    *pCaptureRect = GFX3D_Rect{0, 0, kCaptureWidth, g_iDisplayHeight};
    return Decode->Capture;
}

// Nothing to give back: the surface stays with the handle until Close.
void GFX3D_NATIVE_Decode_ReleaseCapture(GFX3D_NATIVE_Display, GFX3D_NATIVE_Decode) {}

// Spreads the channels over the caller's surfaces and returns how many pictures were copied. A
// channel whose surface is missing or which has no picture yet is skipped without ending the loop.
int GFX3D_NATIVE_Decode_Capture(GFX3D_NATIVE_Display, GFX3D_NATIVE_Decode Decode, NEXUS_SurfaceHandle* aSurfaces,
                                int iSurfaceCount, const GFX3D_Rect* aTextureRects, int iChannelPerSurface) {
    if (Decode == nullptr || aSurfaces == nullptr || aTextureRects == nullptr || iChannelPerSurface < 1) return 0;
    int captured = 0;
    for (int i = 0; i < Decode->iChannelCount; i++) {
        // With 4 channels per surface, channels 0 to 3 go to surface 0 and channel 5 to surface 1.
        // The rectangles are indexed by channel, not by place within a surface, so aTextureRects
        // needs an entry for each playing channel.
        const int s = i / iChannelPerSurface;
        if (s < iSurfaceCount && aSurfaces[s] != nullptr && destripe(Decode->aVideo[i], aSurfaces[s], aTextureRects[i]))
            captured++;
    }
    return captured;
}

void GFX3D_NATIVE_Decode_Display(GFX3D_NATIVE_Display, GFX3D_NATIVE_Decode Decode, const GFX3D_Rect* pDisplayRect) {
    if (Decode == nullptr || Decode->Window == nullptr) return;
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(Decode->Window, &ws);
    // A null rectangle hides the window and leaves its last position alone. Decoding goes on, so
    // captures still work.
    ws.visible = pDisplayRect != nullptr;
    if (pDisplayRect != nullptr)
        ws.position = NEXUS_Rect{(int16_t)pDisplayRect->iX, (int16_t)pDisplayRect->iY, (uint16_t)pDisplayRect->iWidth,
                                 (uint16_t)pDisplayRect->iHeight};
    NEXUS_VideoWindow_SetSettings(Decode->Window, &ws);
}

int GFX3D_NATIVE_Decode_GetWidth(GFX3D_NATIVE_Display, GFX3D_NATIVE_Decode) { return kCaptureWidth; }
