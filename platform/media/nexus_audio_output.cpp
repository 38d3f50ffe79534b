// The audio outputs of the board. They live for the whole process (the I2S output only
// changes between open and closed), so handles never dangle.
#include <algorithm>
#include <map>

#include "platform/media/media_trace.h"
#include "platform/media/nexus_media_impl.h"

// Each of these handle types wraps the same kind of output object. The connector functions return
// its address, which lets the NEXUS_AudioOutput calls treat all outputs alike.
struct NEXUS_SpdifOutput {
    NEXUS_AudioOutputObj audio;
};
struct NEXUS_AudioDac {
    NEXUS_AudioOutputObj audio;
};
struct NEXUS_I2sOutput {
    // Starts open, so NEXUS_I2sOutput_Open fails until the output has been closed once.
    bool open = true;
    NEXUS_I2sOutputSettings settings{};
    NEXUS_AudioOutputObj audio;
};

namespace {
// All guarded by media_mutex(); never destroyed.
struct Outputs {
    NEXUS_SpdifOutput spdif;
    NEXUS_AudioDac dac;
    NEXUS_I2sOutput i2s[PLAT_I2S_OUTPUTS];
    // Filled on demand by NEXUS_HdmiOutput_GetAudioConnector; the handle serves just as a key
    // here.
    std::map<NEXUS_HdmiOutputHandle, NEXUS_AudioOutputObj*> hdmi;

    Outputs() {
        spdif.audio.name = "spdif";
        dac.audio.name = "dac";
        for (NEXUS_I2sOutput& o : i2s) {
            o.audio.name = "i2s";
            NEXUS_I2sOutput_GetDefaultSettings(&o.settings);
        }
    }
};
Outputs& outputs() {
    static Outputs* o = new Outputs;
    return *o;
}
}  // namespace

// The caller holds media_mutex(). An HDMI output whose connector was never asked for has no entry
// and so nothing to detach.
void audio_outputs_detach(NEXUS_AudioInput input) {
    Outputs& o = outputs();
    std::erase(o.spdif.audio.inputs, input);
    std::erase(o.dac.audio.inputs, input);
    for (NEXUS_I2sOutput& i : o.i2s) std::erase(i.audio.inputs, input);
    for (auto& h : o.hdmi) std::erase(h.second->inputs, input);
}

void plat_audio_outputs_configure(NEXUS_PlatformConfiguration* config) {
    MediaLock lk(media_mutex());
    Outputs& o = outputs();
    config->outputs.spdif[0] = &o.spdif;
    config->outputs.audioDacs[0] = &o.dac;
    // A closed I2S output shows up as null, so a reader of the configuration has to check for it.
    config->outputs.i2s[0] = o.i2s[0].open ? &o.i2s[0] : nullptr;
}

int plat_audio_output_input_count(NEXUS_AudioOutput output) {
    MediaLock lk(media_mutex());
    return output ? (int)output->inputs.size() : 0;
}

// Resets the output settings such as volumes, mute and channel mode alone: connected inputs, the
// I2S clock settings and the open state stay as they are.
void plat_audio_outputs_settings_reset(void) {
    MediaLock lk(media_mutex());
    Outputs& o = outputs();
    o.spdif.audio.settings = {};
    o.dac.audio.settings = {};
    for (NEXUS_I2sOutput& i : o.i2s) i.audio.settings = {};
    for (auto& h : o.hdmi) h.second->settings = {};
}

void NEXUS_AudioOutput_GetSettings(NEXUS_AudioOutput output, NEXUS_AudioOutputSettings* settings) {
    plat_get_settings(media_mutex(), output, &NEXUS_AudioOutputObj::settings, settings);
}

NEXUS_Error NEXUS_AudioOutput_SetSettings(NEXUS_AudioOutput output, const NEXUS_AudioOutputSettings* settings) {
    return plat_set_settings(media_mutex(), output, &NEXUS_AudioOutputObj::settings, settings);
}

NEXUS_Error NEXUS_AudioOutput_AddInput(NEXUS_AudioOutput output, NEXUS_AudioInput input) {
    if (output == nullptr || input == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (std::find(output->inputs.begin(), output->inputs.end(), input) != output->inputs.end())
        return NEXUS_INVALID_PARAMETER;
    output->inputs.push_back(input);
    // Recorded with the lock held, so the trace has connections in the order they were made, as in
    // "AudioOutput_AddInput spdif mixer".
    media_trace("AudioOutput_AddInput", std::string(output->name) + " " + input->name);
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_AudioOutput_RemoveInput(NEXUS_AudioOutput output, NEXUS_AudioInput input) {
    if (output == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    // Zero removed means the input wasn't connected, which is an error here.
    return std::erase(output->inputs, input) ? NEXUS_SUCCESS : NEXUS_INVALID_PARAMETER;
}

void NEXUS_AudioOutput_RemoveAllInputs(NEXUS_AudioOutput output) {
    if (output == nullptr) return;
    media_trace("AudioOutput_RemoveAllInputs", output->name);
    MediaLock lk(media_mutex());
    output->inputs.clear();
}

NEXUS_AudioOutput NEXUS_SpdifOutput_GetConnector(NEXUS_SpdifOutputHandle output) {
    return output ? &output->audio : nullptr;
}

NEXUS_AudioOutput NEXUS_AudioDac_GetConnector(NEXUS_AudioDacHandle dac) { return dac ? &dac->audio : nullptr; }

NEXUS_AudioOutput NEXUS_HdmiOutput_GetAudioConnector(NEXUS_HdmiOutputHandle output) {
    if (output == nullptr) return nullptr;
    MediaLock lk(media_mutex());
    // operator[] adds a null entry for a new handle, and the reference lets the code below fill it
    // in place. Later calls with the same handle get the same object, with its inputs and
    // settings.
    NEXUS_AudioOutputObj*& audio = outputs().hdmi[output];
    if (audio == nullptr) {
        audio = new NEXUS_AudioOutputObj;
        audio->name = "hdmi";
    }
    return audio;
}

// Null while the output is closed. A connector fetched earlier still points at the same object
// after a close and reopen.
NEXUS_AudioOutput NEXUS_I2sOutput_GetConnector(NEXUS_I2sOutputHandle output) {
    if (output == nullptr) return nullptr;
    MediaLock lk(media_mutex());
    return output->open ? &output->audio : nullptr;
}

// Takes no lock, as NEXUS_I2sOutput_Open calls it with media_mutex() already held.
void NEXUS_I2sOutput_GetDefaultSettings(NEXUS_I2sOutputSettings* settings) {
    *settings = NEXUS_I2sOutputSettings{};
    settings->lsbAtLRClock = true;
    settings->alignedToLRClock = true;
    settings->sclkRate = NEXUS_I2sOutputSclkRate_e64Fs;
    settings->mclkRate = NEXUS_I2sOutputMclkRate_e256Fs;
}

NEXUS_I2sOutputHandle NEXUS_I2sOutput_Open(unsigned index, const NEXUS_I2sOutputSettings* settings) {
    MediaLock lk(media_mutex());
    // PLAT_I2S_OUTPUTS is 1, so index 0 is the one that can succeed, and just after a close.
    if (index >= PLAT_I2S_OUTPUTS || outputs().i2s[index].open) return nullptr;
    NEXUS_I2sOutput& o = outputs().i2s[index];
    o.open = true;
    if (settings)
        o.settings = *settings;
    else
        NEXUS_I2sOutput_GetDefaultSettings(&o.settings);
    return &o;
}

void NEXUS_I2sOutput_Close(NEXUS_I2sOutputHandle output) {
    if (output == nullptr) return;
    MediaLock lk(media_mutex());
    output->open = false;
    // Dropping the inputs and output settings makes the next open start unconnected at default
    // levels; the I2S settings stay until Open replaces them.
    output->audio.inputs.clear();
    output->audio.settings = NEXUS_AudioOutputSettings{};
}

void NEXUS_I2sOutput_GetSettings(NEXUS_I2sOutputHandle output, NEXUS_I2sOutputSettings* settings) {
    plat_get_settings(media_mutex(), output, &NEXUS_I2sOutput::settings, settings);
}
