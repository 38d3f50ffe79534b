/*
 * Implements the media calls on plain heap objects: a stop, shutdown or remove call only changes a
 * field, and a close or destroy call deletes the object. Connectors of decoders and mixers are
 * addresses inside their owner, so callers must be done with a connector before they close the
 * decoder or mixer it came from. The included header supplies the complete types that field access
 * and delete need.
 */
#include "platform/nexus_media_impl.h"

void NEXUS_VideoDecoder_Stop(NEXUS_VideoDecoderHandle decoder) {
    if (decoder) decoder->started = false;
}
void NEXUS_VideoDecoder_Close(NEXUS_VideoDecoderHandle decoder) { delete decoder; }
NEXUS_VideoInput NEXUS_VideoDecoder_GetConnector(NEXUS_VideoDecoderHandle decoder) {
    return decoder ? &decoder->connector : nullptr;
}
void NEXUS_VideoInput_Shutdown(NEXUS_VideoInput input) {
    if (input) input->shut_down = true;
}

void NEXUS_AudioDecoder_Stop(NEXUS_AudioDecoderHandle decoder) {
    if (decoder) decoder->started = false;
}
void NEXUS_AudioDecoder_Close(NEXUS_AudioDecoderHandle decoder) { delete decoder; }
NEXUS_AudioInput NEXUS_AudioDecoder_GetConnector(NEXUS_AudioDecoderHandle decoder,
                                                 NEXUS_AudioDecoderConnectorType type) {
    // The type doubles as the array index, so its values must stay 0 to 2 for the three
    // connectors; the compressed type, for example, gives connector[2].
    return decoder ? &decoder->connector[type] : nullptr;
}
NEXUS_AudioInput NEXUS_AudioMixer_GetConnector(NEXUS_AudioMixerHandle mixer) {
    return mixer ? &mixer->connector : nullptr;
}
void NEXUS_AudioInput_Shutdown(NEXUS_AudioInput input) {
    if (input) input->shut_down = true;
}
void NEXUS_AudioMixer_RemoveAllInputs(NEXUS_AudioMixerHandle mixer) {
    // Resets the count only; the connectors that fed the mixer keep their own shut_down state.
    if (mixer) mixer->inputs = 0;
}
void NEXUS_AudioMixer_Close(NEXUS_AudioMixerHandle mixer) { delete mixer; }

// The outputs belong to the platform configuration, which has none open before the display
// bring-up exists; their connectors are then null.
NEXUS_AudioOutput NEXUS_SpdifOutput_GetConnector(NEXUS_SpdifOutputHandle) { return nullptr; }
NEXUS_AudioOutput NEXUS_I2sOutput_GetConnector(NEXUS_I2sOutputHandle) { return nullptr; }
NEXUS_AudioOutput NEXUS_HdmiOutput_GetAudioConnector(NEXUS_HdmiOutputHandle) { return nullptr; }
void NEXUS_AudioOutput_RemoveAllInputs(NEXUS_AudioOutput output) {
    if (output) output->inputs = 0;
}

void NEXUS_Playback_Stop(NEXUS_PlaybackHandle playback) {
    if (playback) playback->started = false;
}
void NEXUS_Playback_Destroy(NEXUS_PlaybackHandle playback) { delete playback; }
void NEXUS_FilePlay_Close(NEXUS_FilePlayHandle file) { delete file; }
void NEXUS_Playpump_Close(NEXUS_PlaypumpHandle playpump) { delete playpump; }
void NEXUS_StcChannel_Close(NEXUS_StcChannelHandle channel) { delete channel; }
