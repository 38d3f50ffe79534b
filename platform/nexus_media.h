// Decoders, mixer, playback, playpump, STC channels and audio outputs of the platform library.
// Each stop, close or destroy accepts a handle that was never opened (null) and does nothing.
#pragma once
#include "platform/nexus_platform.h"

// Handles are pointers to types left incomplete here, so a user of this header alone can pass them
// on but can't read their fields or delete them; that is left to the calls below.
typedef struct NEXUS_VideoDecoder* NEXUS_VideoDecoderHandle;
typedef struct NEXUS_AudioDecoder* NEXUS_AudioDecoderHandle;
typedef struct NEXUS_AudioMixer* NEXUS_AudioMixerHandle;
typedef struct NEXUS_Playback* NEXUS_PlaybackHandle;
typedef struct NEXUS_Playpump* NEXUS_PlaypumpHandle;
typedef struct NEXUS_FilePlay* NEXUS_FilePlayHandle;
typedef struct NEXUS_StcChannel* NEXUS_StcChannelHandle;
// An input handle got from a decoder or mixer points into that object. It has a shutdown call but
// no close, and it dangles once its owner is closed.
typedef struct NEXUS_VideoInputObj* NEXUS_VideoInput;
typedef struct NEXUS_AudioInputObj* NEXUS_AudioInput;
typedef struct NEXUS_AudioOutputObj* NEXUS_AudioOutput;

// The values index the audio decoder's connector array, so they must run from 0 without gaps, and
// a new value needs a larger array.
enum NEXUS_AudioDecoderConnectorType {
    NEXUS_AudioDecoderConnectorType_eStereo,
    NEXUS_AudioDecoderConnectorType_eMultichannel,
    NEXUS_AudioDecoderConnectorType_eCompressed,
};

void NEXUS_VideoDecoder_Stop(NEXUS_VideoDecoderHandle decoder);
void NEXUS_VideoDecoder_Close(NEXUS_VideoDecoderHandle decoder);
NEXUS_VideoInput NEXUS_VideoDecoder_GetConnector(NEXUS_VideoDecoderHandle decoder);
void NEXUS_VideoInput_Shutdown(NEXUS_VideoInput input);

void NEXUS_AudioDecoder_Stop(NEXUS_AudioDecoderHandle decoder);
void NEXUS_AudioDecoder_Close(NEXUS_AudioDecoderHandle decoder);
// Each type has a connector of its own, so shutting down the stereo one leaves the compressed one
// as it was.
NEXUS_AudioInput NEXUS_AudioDecoder_GetConnector(NEXUS_AudioDecoderHandle decoder,
                                                 NEXUS_AudioDecoderConnectorType type);
NEXUS_AudioInput NEXUS_AudioMixer_GetConnector(NEXUS_AudioMixerHandle mixer);
void NEXUS_AudioInput_Shutdown(NEXUS_AudioInput input);
void NEXUS_AudioMixer_RemoveAllInputs(NEXUS_AudioMixerHandle mixer);
void NEXUS_AudioMixer_Close(NEXUS_AudioMixerHandle mixer);

// The result is null whatever handle is passed, and the remove call below accepts null, so the two
// can be chained without a test.
NEXUS_AudioOutput NEXUS_SpdifOutput_GetConnector(NEXUS_SpdifOutputHandle output);
NEXUS_AudioOutput NEXUS_I2sOutput_GetConnector(NEXUS_I2sOutputHandle output);
NEXUS_AudioOutput NEXUS_HdmiOutput_GetAudioConnector(NEXUS_HdmiOutputHandle output);
void NEXUS_AudioOutput_RemoveAllInputs(NEXUS_AudioOutput output);

void NEXUS_Playback_Stop(NEXUS_PlaybackHandle playback);
void NEXUS_Playback_Destroy(NEXUS_PlaybackHandle playback);
void NEXUS_FilePlay_Close(NEXUS_FilePlayHandle file);
void NEXUS_Playpump_Close(NEXUS_PlaypumpHandle playpump);
void NEXUS_StcChannel_Close(NEXUS_StcChannelHandle channel);
