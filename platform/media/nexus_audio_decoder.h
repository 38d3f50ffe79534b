// Audio decoders. A started decoder follows its stream's time on its STC channel; there is no
// sound on this host, so its audio is consumed at its rate and only the state is kept.
#pragma once
#include "platform/media/nexus_media_types.h"

enum NEXUS_AudioDecoderConnectorType {
    NEXUS_AudioDecoderConnectorType_eStereo,
    NEXUS_AudioDecoderConnectorType_eMultichannel,
    NEXUS_AudioDecoderConnectorType_eCompressed,
    NEXUS_AudioDecoderConnectorType_eMax
};

struct NEXUS_AudioDecoderOpenSettings {
    size_t fifoSize;
};
struct NEXUS_AudioDecoderSettings {
    bool muted;
    NEXUS_CallbackDesc firstPts;
    NEXUS_CallbackDesc sourceChanged;
};
struct NEXUS_AudioDecoderStartSettings {
    NEXUS_PidChannelHandle pidChannel;
    NEXUS_AudioCodec codec;
    NEXUS_StcChannelHandle stcChannel;
    bool targetSyncEnabled;
};
struct NEXUS_AudioDecoderStatus {
    bool started;
    NEXUS_AudioCodec codec;
    uint32_t pts;  // 45 kHz
    unsigned sampleRate;
    unsigned numChannels;
    unsigned framesDecoded;
    size_t fifoDepth, fifoSize;
};
struct NEXUS_AudioDecoderTrickState {
    int rate;  // NEXUS_NORMAL_DECODE_RATE; 0 holds
    bool muted;
    bool forceStopped;
    bool stcTrickEnabled;
};

#define PLAT_AUDIO_DECODERS 3

// Null when the index is out of range or already open. settings may be null.
NEXUS_AudioDecoderHandle NEXUS_AudioDecoder_Open(unsigned index,
                                                 const NEXUS_AudioDecoderOpenSettings* settings);
void NEXUS_AudioDecoder_Close(NEXUS_AudioDecoderHandle decoder);
NEXUS_AudioInput NEXUS_AudioDecoder_GetConnector(NEXUS_AudioDecoderHandle decoder,
                                                 NEXUS_AudioDecoderConnectorType type);
void NEXUS_AudioDecoder_GetSettings(NEXUS_AudioDecoderHandle decoder, NEXUS_AudioDecoderSettings* settings);
NEXUS_Error NEXUS_AudioDecoder_SetSettings(NEXUS_AudioDecoderHandle decoder,
                                           const NEXUS_AudioDecoderSettings* settings);
void NEXUS_AudioDecoder_GetDefaultStartSettings(NEXUS_AudioDecoderStartSettings* settings);
// Fails when already started or without a PID channel.
NEXUS_Error NEXUS_AudioDecoder_Start(NEXUS_AudioDecoderHandle decoder,
                                     const NEXUS_AudioDecoderStartSettings* settings);
void NEXUS_AudioDecoder_Stop(NEXUS_AudioDecoderHandle decoder);
void NEXUS_AudioDecoder_Flush(NEXUS_AudioDecoderHandle decoder);
NEXUS_Error NEXUS_AudioDecoder_GetStatus(NEXUS_AudioDecoderHandle decoder, NEXUS_AudioDecoderStatus* status);
void NEXUS_AudioDecoder_GetTrickState(NEXUS_AudioDecoderHandle decoder, NEXUS_AudioDecoderTrickState* state);
NEXUS_Error NEXUS_AudioDecoder_SetTrickState(NEXUS_AudioDecoderHandle decoder,
                                             const NEXUS_AudioDecoderTrickState* state);
