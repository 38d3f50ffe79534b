// Audio playback channels: a queue of raw PCM that a started channel consumes at its byte
// rate on the platform clock. The consumption is worked out whenever the channel is looked
// at; a thread of its own raises the data callback as room frees up.
#include <algorithm>

#include "platform/media/media_callbacks.h"
#include "platform/media/media_trace.h"
#include "platform/media/nexus_media_impl.h"
#include "platform/host/plat_clock.h"

namespace {
constexpr size_t DEFAULT_FIFO = 64 * 1024;
// An empty channel frees nothing until a write, which wakes its worker (as the stop does): the
// longest wait only bounds a change made without a wake.
constexpr unsigned CALLBACK_CHECK_MS = 5, EMPTY_CHECK_MS = 1000;

NEXUS_AudioPlayback* g_open[PLAT_AUDIO_PLAYBACKS];  // guarded by media_mutex()

// For the default 44100 Hz, 16-bit stereo: 44100 x 2 x 2 = 176400 bytes per second. Start admits
// whole-byte sample sizes, so the division by 8 is exact.
uint64_t bytes_per_second(const NEXUS_AudioPlaybackStartSettings& s) {
    return (uint64_t)s.sampleRate * (s.stereo ? 2u : 1u) * (s.bitsPerSample / 8u);
}

// Run repeatedly by the worker; the result is how many ms it may wait before the next run.
unsigned playback_step(NEXUS_AudioPlayback* p) {
    MediaLock lk(media_mutex());
    audio_playback_drain(p);
    // reported is the queue level at the last look. GetStatus and GetBuffer drain too but leave it
    // alone, so what they took off still raises the callback here, unless a write resets the level
    // first.
    bool freed = p->started && p->queued < p->reported;
    p->reported = p->queued;
    NEXUS_CallbackDesc cb = p->start.dataCallback;
    // Nothing queued, nothing can free up until a write, which wakes the worker. A manual clock
    // moves without waking it: look often.
    bool empty = p->queued == 0 && !plat_clock_is_manual();
    lk.unlock();
    if (freed) media_callback_fire(p, cb);
    return empty ? EMPTY_CHECK_MS : CALLBACK_CHECK_MS;
}
}  // namespace

// The caller holds media_mutex(). last_us moves on even when stopped or empty, so idle time isn't
// charged to data written later.
void audio_playback_drain(NEXUS_AudioPlayback* p) {
    uint64_t now = plat_clock_us();
    // A clock that steps back counts as no time; the unsigned difference would otherwise be huge.
    uint64_t elapsed = now > p->last_us ? now - p->last_us : 0;
    p->last_us = now;
    if (!p->started || p->queued == 0) {
        p->carry = 0;
        return;
    }
    // Counts in millionths of a byte and carries the rest, so that frequent calls lose nothing. At
    // 176400 bytes per second, 10 us give 1764000 units: 1 byte, carry 764000. The next 10 us give
    // 2528000: 2 bytes, carry 528000.
    uint64_t units = p->carry + elapsed * bytes_per_second(p->start);
    uint64_t bytes = units / 1000000u;
    if (bytes >= p->queued) {
        bytes = p->queued;
        p->carry = 0;  // ran dry: the time without data is not owed
    } else {
        p->carry = units % 1000000u;
    }
    p->queued -= (size_t)bytes;
    p->played += bytes;
}

void NEXUS_AudioPlayback_GetDefaultOpenSettings(NEXUS_AudioPlaybackOpenSettings* settings) {
    *settings = NEXUS_AudioPlaybackOpenSettings{};
    settings->fifoSize = DEFAULT_FIFO;
}

NEXUS_AudioPlaybackHandle NEXUS_AudioPlayback_Open(unsigned index, const NEXUS_AudioPlaybackOpenSettings* settings) {
    MediaLock lk(media_mutex());
    if (index >= PLAT_AUDIO_PLAYBACKS || g_open[index]) return nullptr;
    NEXUS_AudioPlayback* p = new NEXUS_AudioPlayback;
    p->index = index;
    // Size 0 also means the default, so the modulo in WriteComplete has a non-zero divisor.
    p->fifo.resize(settings && settings->fifoSize ? settings->fifoSize : DEFAULT_FIFO);
    p->connector.owner = p;
    p->connector.name = "pcm" + std::to_string(index);
    g_open[index] = p;
    media_trace("AudioPlayback_Open", p->connector.name);
    return p;
}

void NEXUS_AudioPlayback_Close(NEXUS_AudioPlaybackHandle playback) {
    if (playback == nullptr) return;
    // Ends the worker, whose function holds this bare pointer, before the object goes.
    NEXUS_AudioPlayback_Stop(playback);
    media_trace("AudioPlayback_Close", playback->connector.name);
    MediaLock lk(media_mutex());
    audio_input_detach(&playback->connector);
    if (g_open[playback->index] == playback) g_open[playback->index] = nullptr;
    lk.unlock();
    delete playback;
}

void NEXUS_AudioPlayback_GetDefaultStartSettings(NEXUS_AudioPlaybackStartSettings* settings) {
    *settings = NEXUS_AudioPlaybackStartSettings{};
    settings->sampleRate = 44100;
    settings->bitsPerSample = 16;
    settings->signedData = true;
    settings->stereo = true;
}

NEXUS_Error NEXUS_AudioPlayback_Start(NEXUS_AudioPlaybackHandle playback,
                                      const NEXUS_AudioPlaybackStartSettings* settings) {
    if (playback == nullptr || settings == nullptr || settings->sampleRate == 0) return NEXUS_INVALID_PARAMETER;
    unsigned bits = settings->bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return NEXUS_INVALID_PARAMETER;
    {
        MediaLock lk(media_mutex());
        if (playback->started) return NEXUS_NOT_SUPPORTED;
        media_trace("AudioPlayback_Start", playback->connector.name);
        audio_playback_drain(playback);  // brings the clock up to now
        playback->start = *settings;
        playback->started = true;
        playback->carry = 0;
        // Data may be queued before the start; it is the level to fall from, not freed room.
        playback->reported = playback->queued;
    }
    playback->worker.start("audio playback", [playback] { return playback_step(playback); });
    return NEXUS_SUCCESS;
}

void NEXUS_AudioPlayback_Stop(NEXUS_AudioPlaybackHandle playback) {
    if (playback == nullptr) return;
    {
        MediaLock lk(media_mutex());
        if (!playback->started) return;
        media_trace("AudioPlayback_Stop", playback->connector.name);
        playback->started = false;
        // Clearing given voids a buffer handed out before the stop: WriteComplete then refuses any
        // amount above 0. played isn't reset and runs on over later starts.
        playback->queued = playback->given = playback->write = 0;
    }
    // Outside the lock, because playback_step needs it to finish. The cancel comes after, so it
    // also covers a callback fired by the last step.
    playback->worker.stop();
    media_callback_cancel(playback);
}

void NEXUS_AudioPlayback_GetSettings(NEXUS_AudioPlaybackHandle playback, NEXUS_AudioPlaybackSettings* settings) {
    plat_get_settings(media_mutex(), playback, &NEXUS_AudioPlayback::settings, settings);
}

NEXUS_Error NEXUS_AudioPlayback_SetSettings(NEXUS_AudioPlaybackHandle playback, const NEXUS_AudioPlaybackSettings* settings) {
    return plat_set_settings(media_mutex(), playback, &NEXUS_AudioPlayback::settings, settings);
}

NEXUS_Error NEXUS_AudioPlayback_GetStatus(NEXUS_AudioPlaybackHandle playback, NEXUS_AudioPlaybackStatus* status) {
    if (playback == nullptr || status == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    audio_playback_drain(playback);
    *status = NEXUS_AudioPlaybackStatus{};
    status->started = playback->started;
    status->queuedBytes = playback->queued;
    status->fifoSize = playback->fifo.size();
    status->playedBytes = playback->played;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_AudioPlayback_GetBuffer(NEXUS_AudioPlaybackHandle playback, void** buffer, size_t* size) {
    if (playback == nullptr || buffer == nullptr || size == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    audio_playback_drain(playback);
    size_t room = playback->fifo.size() - playback->queued;
    // Free room may wrap round the end, so one call gives just the part up to it. With a
    // 65536-byte queue, write at 60000 and 10000 queued, room is 55536 but 5536 are given. Once
    // they are committed write is 0 and, if nothing was played meanwhile, the next call gives
    // 50000.
    playback->given = std::min(room, playback->fifo.size() - playback->write);
    *buffer = &playback->fifo[playback->write];
    *size = playback->given;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_AudioPlayback_WriteComplete(NEXUS_AudioPlaybackHandle playback, size_t amount) {
    if (playback == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (amount > playback->given) return NEXUS_INVALID_PARAMETER;
    // Drained before the new bytes count, so time that passed with an empty queue isn't taken from
    // them.
    audio_playback_drain(playback);
    playback->write = (playback->write + amount) % playback->fifo.size();
    playback->queued += amount;
    // Otherwise the worker's next step would compare with the older level, say 400 after a write
    // raised it to 1000, and miss the room freed since.
    playback->reported = playback->queued;
    // Each GetBuffer allows one commit; even an amount of 0 uses it up.
    playback->given = 0;
    if (amount > 0) playback->worker.wake();
    return NEXUS_SUCCESS;
}

NEXUS_AudioInput NEXUS_AudioPlayback_GetConnector(NEXUS_AudioPlaybackHandle playback) {
    return playback ? &playback->connector : nullptr;
}
