// Audio decoders: they follow their stream's time; nothing is heard on this host.
#include <algorithm>

#include "platform/media/media_callbacks.h"
#include "platform/media/media_trace.h"
#include "platform/media/nexus_media_impl.h"

namespace {
// The stream time the decoder is at (lock held).
uint32_t current_pts(const NEXUS_AudioDecoder* d) {
    // A held decoder stays at the time SetTrickState saved when the hold began, or at 0 if it was
    // already on hold when started.
    if (d->holding) return d->held_pts;
    const NEXUS_PidChannel* pid = d->start.pidChannel;
    // After a stop this is the PTS that Stop saved. A started decoder whose feed isn't running
    // also reports the last saved value, which is 0 after a fresh Start.
    if (!d->started || !pid_feed_running(pid)) return d->held_pts;
    const NEXUS_StcChannel* stc = d->start.stcChannel;
    if (pid->playback) {
        const NEXUS_Playback* p = pid->playback;
        // A millisecond is 45 ticks of the 45 kHz PTS: a stream that starts at 90000 and lasts
        // 10000 ms ends at 540000. The clamp below keeps the result in that span even when a valid
        // STC is outside it.
        uint32_t start = p->info->start_pts45, end = start + p->info->duration_ms * 45u;
        uint32_t now = stc && stc->valid ? stc_read(stc) : start + playback_position(p) * 45u;
        return std::clamp(now, start, end);
    }
    // Without a playback there is no known span: the PTS is 0 until fed is set, then the STC's
    // time if valid, else fed_pts.
    if (!d->fed) return 0;
    return stc && stc->valid ? stc_read(stc) : d->fed_pts;
}

// Null without a playback, in which case GetStatus leaves the sample rate and channel count at 0.
const MediaTrack* track_of(const NEXUS_AudioDecoder* d) {
    const NEXUS_PidChannel* pid = d->start.pidChannel;
    return pid && pid->playback ? pid->playback->info->track(pid->pid) : nullptr;
}
}  // namespace

NEXUS_AudioDecoderHandle NEXUS_AudioDecoder_Open(unsigned index, const NEXUS_AudioDecoderOpenSettings*) {
    MediaLock lk(media_mutex());
    // Checked under the same lock that fills the slot, so two opens of one index can't both
    // succeed.
    if (index >= PLAT_AUDIO_DECODERS || audio_decoder_slots[index]) return nullptr;
    NEXUS_AudioDecoder* d = new NEXUS_AudioDecoder;
    d->index = index;
    d->trick.rate = NEXUS_NORMAL_DECODE_RATE;
    for (NEXUS_AudioInputObj& c : d->connector) {
        c.owner = d;
        c.name = "audio" + std::to_string(index);
    }
    audio_decoder_slots[index] = d;
    media_trace("AudioDecoder_Open", d->connector[0].name);
    return d;
}

void NEXUS_AudioDecoder_Close(NEXUS_AudioDecoderHandle decoder) {
    if (decoder == nullptr) return;
    NEXUS_AudioDecoder_Stop(decoder);
    media_trace("AudioDecoder_Close", decoder->connector[0].name);
    MediaLock lk(media_mutex());
    // Mixers and outputs keep bare pointers to the connectors, so these come off before the
    // decoder is deleted.
    for (NEXUS_AudioInputObj& c : decoder->connector) audio_input_detach(&c);
    if (audio_decoder_slots[decoder->index] == decoder) audio_decoder_slots[decoder->index] = nullptr;
    lk.unlock();
    delete decoder;
}

NEXUS_AudioInput NEXUS_AudioDecoder_GetConnector(NEXUS_AudioDecoderHandle decoder,
                                                 NEXUS_AudioDecoderConnectorType type) {
    if (decoder == nullptr || type < 0 || type >= NEXUS_AudioDecoderConnectorType_eMax) return nullptr;
    return &decoder->connector[type];
}

void NEXUS_AudioDecoder_GetSettings(NEXUS_AudioDecoderHandle decoder, NEXUS_AudioDecoderSettings* settings) {
    plat_get_settings(media_mutex(), decoder, &NEXUS_AudioDecoder::settings, settings);
}

NEXUS_Error NEXUS_AudioDecoder_SetSettings(NEXUS_AudioDecoderHandle decoder, const NEXUS_AudioDecoderSettings* settings) {
    return plat_set_settings(media_mutex(), decoder, &NEXUS_AudioDecoder::settings, settings);
}

// pidChannel stays null, so Start refuses these defaults until the caller sets one.
void NEXUS_AudioDecoder_GetDefaultStartSettings(NEXUS_AudioDecoderStartSettings* settings) {
    *settings = NEXUS_AudioDecoderStartSettings{};
    settings->codec = NEXUS_AudioCodec_eMpeg;
    settings->targetSyncEnabled = true;
}

NEXUS_Error NEXUS_AudioDecoder_Start(NEXUS_AudioDecoderHandle decoder,
                                     const NEXUS_AudioDecoderStartSettings* settings) {
    if (decoder == nullptr || settings == nullptr || settings->pidChannel == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (decoder->started) return NEXUS_NOT_SUPPORTED;
    media_trace("AudioDecoder_Start", decoder->connector[0].name);
    decoder->start = *settings;
    decoder->started = true;
    decoder->fed = false;
    decoder->held_pts = 0;
    // The trick state outlives a stop and may be set before a start: with rate 0 or forceStopped
    // the decoder starts frozen at PTS 0.
    decoder->holding = decoder->trick.rate == 0 || decoder->trick.forceStopped;
    return NEXUS_SUCCESS;
}

void NEXUS_AudioDecoder_Stop(NEXUS_AudioDecoderHandle decoder) {
    if (decoder == nullptr) return;
    {
        MediaLock lk(media_mutex());
        if (!decoder->started) return;
        media_trace("AudioDecoder_Stop", decoder->connector[0].name);
        // Must come before started is cleared: after that current_pts returns just held_pts, and
        // the stop position would be lost.
        decoder->held_pts = current_pts(decoder);
        decoder->started = false;
    }
    media_callback_cancel(decoder);
}

void NEXUS_AudioDecoder_Flush(NEXUS_AudioDecoderHandle decoder) {
    if (decoder == nullptr) return;
    MediaLock lk(media_mutex());
    // Matters for a decoder without a playback, whose PTS falls to 0 until fed is set again; a
    // position taken from a playback is untouched.
    decoder->fed = false;
}

NEXUS_Error NEXUS_AudioDecoder_GetStatus(NEXUS_AudioDecoderHandle decoder, NEXUS_AudioDecoderStatus* status) {
    if (decoder == nullptr || status == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    *status = NEXUS_AudioDecoderStatus{};
    status->started = decoder->started;
    status->codec = decoder->start.codec;
    status->pts = current_pts(decoder);
    if (const MediaTrack* t = decoder->started ? track_of(decoder) : nullptr) {
        status->sampleRate = t->sample_rate;
        status->numChannels = t->channels;
    }
    return NEXUS_SUCCESS;
}

void NEXUS_AudioDecoder_GetTrickState(NEXUS_AudioDecoderHandle decoder, NEXUS_AudioDecoderTrickState* state) {
    MediaLock lk(media_mutex());
    *state = decoder->trick;
}

NEXUS_Error NEXUS_AudioDecoder_SetTrickState(NEXUS_AudioDecoderHandle decoder,
                                             const NEXUS_AudioDecoderTrickState* state) {
    if (decoder == nullptr || state == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    bool hold = state->rate == 0 || state->forceStopped;
    // Saves the PTS just on entry to a hold, before holding changes. Going from rate 0 at PTS
    // 90000 to forceStopped keeps 90000. Leaving the hold returns to the stream's current time
    // rather than counting on from the held one.
    if (hold && !decoder->holding) decoder->held_pts = current_pts(decoder);
    decoder->holding = hold;
    decoder->trick = *state;
    return NEXUS_SUCCESS;
}
