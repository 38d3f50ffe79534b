// Video decoders. A started decoder takes its stream from a PID channel (of a playback or a
// playpump), decodes it with the host's codecs on a thread of its own, presents each picture
// when its STC channel reaches the picture's time (dropping pictures when behind) and hands
// it to every video window it is connected to. Its first picture raises the first-PTS
// callback. With decoding switched off (plat_media_set_decoding) it keeps only the time.
#pragma once
#include "platform/media/nexus_media_types.h"

enum NEXUS_VideoFrameRate {
    NEXUS_VideoFrameRate_eUnknown = 0,
    NEXUS_VideoFrameRate_e23_976,
    NEXUS_VideoFrameRate_e24,
    NEXUS_VideoFrameRate_e25,
    NEXUS_VideoFrameRate_e29_97,
    NEXUS_VideoFrameRate_e30,
    NEXUS_VideoFrameRate_e50,
    NEXUS_VideoFrameRate_e59_94,
    NEXUS_VideoFrameRate_e60,
    NEXUS_VideoFrameRate_eMax
};

struct NEXUS_VideoDecoderOpenSettings {
    size_t fifoSize;
};
struct NEXUS_VideoDecoderSettings {
    NEXUS_CallbackDesc firstPts;       // first picture presented
    NEXUS_CallbackDesc sourceChanged;  // picture size or rate changed
    bool customSourceOrientation;
    bool mute;
};
struct NEXUS_VideoDecoderStartSettings {
    NEXUS_PidChannelHandle pidChannel;
    NEXUS_VideoCodec codec;
    NEXUS_StcChannelHandle stcChannel;
};
struct NEXUS_VideoDecoderStatus {
    bool started;
    bool firstPtsPassed;
    uint32_t pts;  // 45 kHz, of the picture on show
    unsigned sourceHorizontalSize, sourceVerticalSize;
    unsigned displayHorizontalSize, displayVerticalSize;
    unsigned queueDepth;  // pictures decoded and waiting for their time
    unsigned numDecoded, numDisplayed, numDisplayDrops;
    size_t fifoDepth, fifoSize;
};
struct NEXUS_VideoDecoderStreamInformation {
    bool valid;
    unsigned sourceHorizontalSize, sourceVerticalSize;
    NEXUS_VideoFrameRate frameRate;
    bool streamProgressive;
};
struct NEXUS_VideoDecoderTrickState {
    int rate;  // NEXUS_NORMAL_DECODE_RATE; 0 holds the picture
    bool forceStopped;
    unsigned forceSourceFrameRate;  // thousandths of a frame per second, 0 = the stream's
    bool topFieldOnly;
};
struct NEXUS_StripedSurfaceStatus {
    unsigned width, height;
};

#define PLAT_VIDEO_DECODERS 2

// Null when the index is out of range or already open. settings may be null.
NEXUS_VideoDecoderHandle NEXUS_VideoDecoder_Open(unsigned index,
                                                 const NEXUS_VideoDecoderOpenSettings* settings);
void NEXUS_VideoDecoder_Close(NEXUS_VideoDecoderHandle decoder);
NEXUS_VideoInput NEXUS_VideoDecoder_GetConnector(NEXUS_VideoDecoderHandle decoder);
// Takes the input off every window it feeds.
void NEXUS_VideoInput_Shutdown(NEXUS_VideoInput input);
void NEXUS_VideoDecoder_GetSettings(NEXUS_VideoDecoderHandle decoder, NEXUS_VideoDecoderSettings* settings);
NEXUS_Error NEXUS_VideoDecoder_SetSettings(NEXUS_VideoDecoderHandle decoder,
                                           const NEXUS_VideoDecoderSettings* settings);
void NEXUS_VideoDecoder_GetDefaultStartSettings(NEXUS_VideoDecoderStartSettings* settings);
// Fails when already started or without a PID channel.
NEXUS_Error NEXUS_VideoDecoder_Start(NEXUS_VideoDecoderHandle decoder,
                                     const NEXUS_VideoDecoderStartSettings* settings);
// The windows it feeds show no picture (black) until a picture after the next start.
void NEXUS_VideoDecoder_Stop(NEXUS_VideoDecoderHandle decoder);
// Drops the data not yet shown; the status's pts is 0 until a picture of the data after it shows.
void NEXUS_VideoDecoder_Flush(NEXUS_VideoDecoderHandle decoder);
NEXUS_Error NEXUS_VideoDecoder_GetStatus(NEXUS_VideoDecoderHandle decoder, NEXUS_VideoDecoderStatus* status);
NEXUS_Error NEXUS_VideoDecoder_GetStreamInformation(NEXUS_VideoDecoderHandle decoder,
                                                    NEXUS_VideoDecoderStreamInformation* info);
void NEXUS_VideoDecoder_GetTrickState(NEXUS_VideoDecoderHandle decoder, NEXUS_VideoDecoderTrickState* state);
NEXUS_Error NEXUS_VideoDecoder_SetTrickState(NEXUS_VideoDecoderHandle decoder,
                                             const NEXUS_VideoDecoderTrickState* state);

// The picture on show as a capture surface; null when there is none.
NEXUS_StripedSurfaceHandle NEXUS_VideoDecoder_CreateStripedSurface(NEXUS_VideoDecoderHandle decoder);
void NEXUS_VideoDecoder_DestroyStripedSurface(NEXUS_VideoDecoderHandle decoder,
                                              NEXUS_StripedSurfaceHandle surface);
void NEXUS_StripedSurface_Destroy(NEXUS_StripedSurfaceHandle surface);
NEXUS_Error NEXUS_StripedSurface_GetStatus(NEXUS_StripedSurfaceHandle surface,
                                           NEXUS_StripedSurfaceStatus* status);

// --- inside the stand-in ---
// The captured picture as ARGB8888 words, width x height, rows of 4 x width bytes; for the
// 2-D engine's destripe.
const uint32_t* plat_striped_surface_pixels(NEXUS_StripedSurfaceHandle surface, unsigned* width,
                                            unsigned* height);
// Off: decoders decode nothing and keep only the time (tests of timing). On by default.
void plat_media_set_decoding(bool on);
bool plat_media_decoding();
