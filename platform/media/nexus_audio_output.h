// Audio outputs: HDMI, S/PDIF, I2S (towards the sound processor) and the DAC, each with its
// inputs, channel mode and volumes. The S/PDIF, I2S and DAC outputs are in the platform
// configuration; I2S output 0 can be closed and opened again with other settings.
#pragma once
#include "platform/media/nexus_media_types.h"

enum NEXUS_AudioChannelMode {
    NEXUS_AudioChannelMode_eStereo = 0,
    NEXUS_AudioChannelMode_eLeft = 1,
    NEXUS_AudioChannelMode_eRight = 2,
    NEXUS_AudioChannelMode_eSwapped = 3,
    NEXUS_AudioChannelMode_eMono = 4,
};

#define NEXUS_AUDIO_VOLUME_DB_NORMAL 0
#define NEXUS_AUDIO_VOLUME_DB_MIN (-32767)

struct NEXUS_AudioOutputSettings {
    NEXUS_AudioChannelMode channelMode;
    int32_t leftVolume, rightVolume;  // hundredths of a dB, 0 full level
    bool muted;
    unsigned pll;
    unsigned defaultSampleRate;
};

void NEXUS_AudioOutput_GetSettings(NEXUS_AudioOutput output, NEXUS_AudioOutputSettings* settings);
NEXUS_Error NEXUS_AudioOutput_SetSettings(NEXUS_AudioOutput output, const NEXUS_AudioOutputSettings* settings);
// Fails for a null input or one the output already has.
NEXUS_Error NEXUS_AudioOutput_AddInput(NEXUS_AudioOutput output, NEXUS_AudioInput input);
NEXUS_Error NEXUS_AudioOutput_RemoveInput(NEXUS_AudioOutput output, NEXUS_AudioInput input);
void NEXUS_AudioOutput_RemoveAllInputs(NEXUS_AudioOutput output);

NEXUS_AudioOutput NEXUS_SpdifOutput_GetConnector(NEXUS_SpdifOutputHandle output);
NEXUS_AudioOutput NEXUS_HdmiOutput_GetAudioConnector(NEXUS_HdmiOutputHandle output);
NEXUS_AudioOutput NEXUS_AudioDac_GetConnector(NEXUS_AudioDacHandle dac);
NEXUS_AudioOutput NEXUS_I2sOutput_GetConnector(NEXUS_I2sOutputHandle output);

enum NEXUS_I2sOutputSclkRate {
    NEXUS_I2sOutputSclkRate_e64Fs = 0,
    NEXUS_I2sOutputSclkRate_e128Fs,
};
enum NEXUS_I2sOutputMclkRate {
    NEXUS_I2sOutputMclkRate_eAuto = 0,
    NEXUS_I2sOutputMclkRate_e128Fs,
    NEXUS_I2sOutputMclkRate_e256Fs,
    NEXUS_I2sOutputMclkRate_e384Fs,
};
struct NEXUS_I2sOutputSettings {
    bool lsbAtLRClock;
    bool alignedToLRClock;
    bool lrPolarity;
    NEXUS_I2sOutputSclkRate sclkRate;
    NEXUS_I2sOutputMclkRate mclkRate;
};

#define PLAT_I2S_OUTPUTS 1

void NEXUS_I2sOutput_GetDefaultSettings(NEXUS_I2sOutputSettings* settings);
// Null when the index is out of range or the output is open. settings may be null.
NEXUS_I2sOutputHandle NEXUS_I2sOutput_Open(unsigned index, const NEXUS_I2sOutputSettings* settings);
void NEXUS_I2sOutput_Close(NEXUS_I2sOutputHandle output);
void NEXUS_I2sOutput_GetSettings(NEXUS_I2sOutputHandle output, NEXUS_I2sOutputSettings* settings);

// --- inside the stand-in ---
// Fills the audio outputs of the platform configuration (S/PDIF, I2S, DAC).
void plat_audio_outputs_configure(NEXUS_PlatformConfiguration* config);
// Number of inputs an output has (0 for null).
int plat_audio_output_input_count(NEXUS_AudioOutput output);
// Every output's settings as at power-on (a machine made anew).
void plat_audio_outputs_settings_reset(void);
