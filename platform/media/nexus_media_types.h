// Types shared by the decoders, playback, playpump, STC channels and audio objects of the
// platform library: handles, callbacks, transport types and codecs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/nexus_platform.h"

typedef struct NEXUS_VideoDecoder* NEXUS_VideoDecoderHandle;
typedef struct NEXUS_AudioDecoder* NEXUS_AudioDecoderHandle;
typedef struct NEXUS_AudioMixer* NEXUS_AudioMixerHandle;
typedef struct NEXUS_AudioPlayback* NEXUS_AudioPlaybackHandle;
typedef struct NEXUS_Playback* NEXUS_PlaybackHandle;
typedef struct NEXUS_Playpump* NEXUS_PlaypumpHandle;
typedef struct NEXUS_FilePlay* NEXUS_FilePlayHandle;
typedef struct NEXUS_StcChannel* NEXUS_StcChannelHandle;
typedef struct NEXUS_PidChannel* NEXUS_PidChannelHandle;
typedef struct NEXUS_StripedSurface* NEXUS_StripedSurfaceHandle;
typedef struct NEXUS_VideoInputObj* NEXUS_VideoInput;
typedef struct NEXUS_AudioInputObj* NEXUS_AudioInput;
typedef struct NEXUS_AudioOutputObj* NEXUS_AudioOutput;

// Callbacks (NEXUS_CallbackDesc, nexus_platform.h) of the media objects run on the platform's
// callback thread. Callbacks of an object that is stopped or closed are dropped; a stop or
// close made on another thread waits until that object's callback in progress has returned.

// Presentation times and the STC run at 45 kHz.
#define NEXUS_NORMAL_DECODE_RATE 1000
#define NEXUS_NORMAL_PLAY_SPEED 1000

enum NEXUS_TransportType {
    NEXUS_TransportType_eUnknown = 0,
    NEXUS_TransportType_eEs = 1,
    NEXUS_TransportType_eTs = 2,
    NEXUS_TransportType_eMpeg2Pes = 3,
    NEXUS_TransportType_eVob = 4,
    NEXUS_TransportType_eMpeg1Ps = 5,
    NEXUS_TransportType_eDssEs = 6,
    NEXUS_TransportType_eDssPes = 7,
    NEXUS_TransportType_eAsf = 8,
    NEXUS_TransportType_eAvi = 9,
    NEXUS_TransportType_eMp4 = 10,
    NEXUS_TransportType_eFlv = 11,
    NEXUS_TransportType_eMkv = 12,
    NEXUS_TransportType_eWav = 13,
    NEXUS_TransportType_eMax
};

enum NEXUS_VideoCodec {
    NEXUS_VideoCodec_eUnknown = 0,
    NEXUS_VideoCodec_eMpeg1,
    NEXUS_VideoCodec_eMpeg2,
    NEXUS_VideoCodec_eMpeg4Part2,
    NEXUS_VideoCodec_eH263,
    NEXUS_VideoCodec_eH264,
    NEXUS_VideoCodec_eVc1,
    NEXUS_VideoCodec_eVc1SimpleMain,
    NEXUS_VideoCodec_eDivx311,
    NEXUS_VideoCodec_eAvs,
    NEXUS_VideoCodec_eMax
};

enum NEXUS_AudioCodec {
    NEXUS_AudioCodec_eUnknown = 0,
    NEXUS_AudioCodec_eMpeg = 1,
    NEXUS_AudioCodec_eMp3 = 2,
    NEXUS_AudioCodec_eAac = 3,
    NEXUS_AudioCodec_eAacPlus = 4,
    NEXUS_AudioCodec_eAacPlusAdts = 5,
    NEXUS_AudioCodec_eAc3 = 6,
    NEXUS_AudioCodec_eAc3Plus = 7,
    NEXUS_AudioCodec_eLpcmDvd = 8,
    NEXUS_AudioCodec_eDts = 9,
    NEXUS_AudioCodec_eLpcmHdDvd = 10,
    NEXUS_AudioCodec_eLpcmBluRay = 11,
    NEXUS_AudioCodec_eDtsHd = 12,
    NEXUS_AudioCodec_eWmaStd = 13,
    NEXUS_AudioCodec_eWmaPro = 14,
    NEXUS_AudioCodec_eAvs = 15,
    NEXUS_AudioCodec_ePcmWav = 16,
    NEXUS_AudioCodec_eMax
};

// Timebases the STC channels and audio playback channels run on.
enum NEXUS_Timebase {
    NEXUS_Timebase_e0 = 0,
    NEXUS_Timebase_e1,
    NEXUS_Timebase_e2,
    NEXUS_Timebase_e3,
};
