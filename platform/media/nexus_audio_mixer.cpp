// The audio mixer and the way audio inputs are taken off mixers and outputs.
#include <algorithm>

#include "platform/media/media_trace.h"
#include "platform/media/nexus_media_impl.h"

namespace {
// Allocated on first use and not freed, so the list can still be used while other statics are
// being destroyed at exit.
std::vector<NEXUS_AudioMixer*>& open_mixers() {
    static auto* mixers = new std::vector<NEXUS_AudioMixer*>;  // guarded by media_mutex()
    return *mixers;
}

bool has(const std::vector<NEXUS_AudioInput>& inputs, NEXUS_AudioInput input) {
    return std::find(inputs.begin(), inputs.end(), input) != inputs.end();
}
}  // namespace

// The caller holds media_mutex(). The input is looked up by address in every open mixer and then
// in the outputs, so this has to run before the object that contains it is deleted.
void audio_input_detach(NEXUS_AudioInput input) {
    for (NEXUS_AudioMixer* m : open_mixers()) std::erase(m->inputs, input);
    audio_outputs_detach(input);
}

void NEXUS_AudioMixer_GetDefaultSettings(NEXUS_AudioMixerSettings* settings) {
    *settings = NEXUS_AudioMixerSettings{};
}

NEXUS_AudioMixerHandle NEXUS_AudioMixer_Open(const NEXUS_AudioMixerSettings* settings) {
    NEXUS_AudioMixer* m = new NEXUS_AudioMixer;
    if (settings) m->settings = *settings;
    m->connector.owner = m;
    m->connector.name = "mixer";
    media_trace("AudioMixer_Open", "mixer");
    MediaLock lk(media_mutex());
    // From here on audio_input_detach can find this mixer and take inputs off it.
    open_mixers().push_back(m);
    return m;
}

void NEXUS_AudioMixer_Close(NEXUS_AudioMixerHandle mixer) {
    if (mixer == nullptr) return;
    media_trace("AudioMixer_Close", "mixer");
    MediaLock lk(media_mutex());
    // The mixer leaves the list first, then its own connector comes off the other mixers and the
    // outputs. Its inputs are bare pointers and belong to their owners.
    std::erase(open_mixers(), mixer);
    audio_input_detach(&mixer->connector);
    lk.unlock();
    delete mixer;
}

NEXUS_Error NEXUS_AudioMixer_AddInput(NEXUS_AudioMixerHandle mixer, NEXUS_AudioInput input) {
    if (mixer == nullptr || input == nullptr || input == &mixer->connector) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (has(mixer->inputs, input)) return NEXUS_INVALID_PARAMETER;
    media_trace("AudioMixer_AddInput", input->name);
    mixer->inputs.push_back(input);
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_AudioMixer_RemoveInput(NEXUS_AudioMixerHandle mixer, NEXUS_AudioInput input) {
    if (mixer == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    // std::erase returns how many it removed, so an input that isn't connected gives an error.
    return std::erase(mixer->inputs, input) ? NEXUS_SUCCESS : NEXUS_INVALID_PARAMETER;
}

void NEXUS_AudioMixer_RemoveAllInputs(NEXUS_AudioMixerHandle mixer) {
    if (mixer == nullptr) return;
    media_trace("AudioMixer_RemoveAllInputs", "mixer");
    MediaLock lk(media_mutex());
    mixer->inputs.clear();
}

NEXUS_AudioInput NEXUS_AudioMixer_GetConnector(NEXUS_AudioMixerHandle mixer) {
    return mixer ? &mixer->connector : nullptr;
}

// The input object itself lives on and can be connected again.
void NEXUS_AudioInput_Shutdown(NEXUS_AudioInput input) {
    if (input == nullptr) return;
    media_trace("AudioInput_Shutdown", input->name);
    MediaLock lk(media_mutex());
    audio_input_detach(input);
}
