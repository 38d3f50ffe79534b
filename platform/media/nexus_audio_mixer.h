// The audio mixer and the audio playback channels (raw PCM written by the host). A started
// playback channel consumes its queue at sample rate x channels x bytes per sample per second
// of the platform clock and raises its data callback as room frees up.
#pragma once
#include "platform/media/nexus_media_types.h"

struct NEXUS_AudioMixerSettings {
    NEXUS_AudioInput master;
    bool mixUsingDsp;
};

void NEXUS_AudioMixer_GetDefaultSettings(NEXUS_AudioMixerSettings* settings);
NEXUS_AudioMixerHandle NEXUS_AudioMixer_Open(const NEXUS_AudioMixerSettings* settings);
void NEXUS_AudioMixer_Close(NEXUS_AudioMixerHandle mixer);
// Fails for a null input or one the mixer already has.
NEXUS_Error NEXUS_AudioMixer_AddInput(NEXUS_AudioMixerHandle mixer, NEXUS_AudioInput input);
NEXUS_Error NEXUS_AudioMixer_RemoveInput(NEXUS_AudioMixerHandle mixer, NEXUS_AudioInput input);
void NEXUS_AudioMixer_RemoveAllInputs(NEXUS_AudioMixerHandle mixer);
NEXUS_AudioInput NEXUS_AudioMixer_GetConnector(NEXUS_AudioMixerHandle mixer);
// Takes the input off every mixer and output it is connected to.
void NEXUS_AudioInput_Shutdown(NEXUS_AudioInput input);

struct NEXUS_AudioPlaybackOpenSettings {
    size_t fifoSize;
    size_t threshold;
};
struct NEXUS_AudioPlaybackStartSettings {
    unsigned sampleRate;
    unsigned bitsPerSample;  // 8, 16, 24 or 32
    bool signedData;
    bool stereo;
    NEXUS_Timebase timebase;
    size_t startThreshold;
    NEXUS_CallbackDesc dataCallback;  // room freed up in the queue
    bool loopAround;
};
struct NEXUS_AudioPlaybackSettings {
    bool muted;
    int32_t leftVolume, rightVolume;
};
struct NEXUS_AudioPlaybackStatus {
    bool started;
    size_t queuedBytes;
    size_t fifoSize;
    uint64_t playedBytes;
};

#define PLAT_AUDIO_PLAYBACKS 2

void NEXUS_AudioPlayback_GetDefaultOpenSettings(NEXUS_AudioPlaybackOpenSettings* settings);
// Null when the index is out of range or already open. settings may be null.
NEXUS_AudioPlaybackHandle NEXUS_AudioPlayback_Open(unsigned index,
                                                   const NEXUS_AudioPlaybackOpenSettings* settings);
void NEXUS_AudioPlayback_Close(NEXUS_AudioPlaybackHandle playback);
void NEXUS_AudioPlayback_GetDefaultStartSettings(NEXUS_AudioPlaybackStartSettings* settings);
// Fails when already started, or for a rate of 0 or an unknown sample size.
NEXUS_Error NEXUS_AudioPlayback_Start(NEXUS_AudioPlaybackHandle playback,
                                      const NEXUS_AudioPlaybackStartSettings* settings);
// Stops and drops what is queued.
void NEXUS_AudioPlayback_Stop(NEXUS_AudioPlaybackHandle playback);
void NEXUS_AudioPlayback_GetSettings(NEXUS_AudioPlaybackHandle playback, NEXUS_AudioPlaybackSettings* settings);
NEXUS_Error NEXUS_AudioPlayback_SetSettings(NEXUS_AudioPlaybackHandle playback,
                                            const NEXUS_AudioPlaybackSettings* settings);
NEXUS_Error NEXUS_AudioPlayback_GetStatus(NEXUS_AudioPlaybackHandle playback,
                                          NEXUS_AudioPlaybackStatus* status);
// The free room that follows the write point, contiguous (0 when full).
NEXUS_Error NEXUS_AudioPlayback_GetBuffer(NEXUS_AudioPlaybackHandle playback, void** buffer, size_t* size);
// Commits amount bytes written at the buffer; fails when more than the room given.
NEXUS_Error NEXUS_AudioPlayback_WriteComplete(NEXUS_AudioPlaybackHandle playback, size_t amount);
NEXUS_AudioInput NEXUS_AudioPlayback_GetConnector(NEXUS_AudioPlaybackHandle playback);
