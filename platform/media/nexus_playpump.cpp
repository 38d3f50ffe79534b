// Playpumps: a buffer the host fills, consumed on a thread of its own at the pace of the time
// stamps it carries. Program streams (video CD sectors, DVD VOB files) are split into PES
// packets and handed to the decoders started on the playpump's PID channels; the first time
// stamp sets their STC channel (automatic mode).
#include <algorithm>
#include <cstring>

#include "platform/media/media_callbacks.h"
#include "platform/media/media_trace.h"
#include "platform/media/nexus_media_impl.h"

namespace {
constexpr size_t DEFAULT_FIFO = 1024 * 1024;
constexpr size_t CHUNK = 32 * 1024;
// Packets go to the decoders this far ahead of their time (45 kHz).
constexpr int32_t LEAD = 45 * 500;
// Counts turns of the loop in playpump_step(), not packets. A packet takes one turn to leave the
// demultiplexer and another to be delivered, so one step hands over at most 32.
constexpr int PACKETS_PER_STEP = 64;

bool program_stream(NEXUS_TransportType t) {
    return t == NEXUS_TransportType_eMpeg1Ps || t == NEXUS_TransportType_eVob || t == NEXUS_TransportType_eMpeg2Pes;
}

// The write point is derived, never stored: with a size of 100, read 80 and depth 30 it is 110 %
// 100 = 10. It equals read both when the buffer is empty and when it is full, so only depth tells
// the two apart.
size_t write_pos(const NEXUS_Playpump* p) { return (p->read + p->depth) % p->fifo.size(); }

// True when the held packet may go now.
bool due(NEXUS_Playpump* p) {
    // A packet without a time stamp has nothing to be compared with the clock, so it follows its
    // predecessor at once, even while paused.
    if (!p->held.has_pts) return true;
    // The clock found through the decoders is kept in p->stc, where SetPause() and drop_data() use
    // it as well.
    NEXUS_StcChannel* stc = p->stc ? p->stc : decoders_stc_of(p);
    if (stc == nullptr) return true;  // no decoder: nothing to pace
    p->stc = stc;
    // Automatic mode: the first time stamp of the stream sets the clock, whatever an earlier
    // source left in it (the last item's file playback holds it where that item ended).
    if (!p->clock_set || !stc->valid) {
        stc_set(stc, p->held.pts45, !p->paused);
        p->clock_set = true;
        return true;
    }
    // The signed difference keeps the comparison right when the 32-bit clock wraps. With a stamp
    // of 100000 the packet waits at clock 77000 (23000 ahead) and goes from 77500 (22500 ahead,
    // half a second).
    return !p->paused && (int32_t)(p->held.pts45 - stc_read(stc)) <= LEAD;
}

// Moves up to one chunk from the buffer into the demultiplexer (or drops it for other
// transports); returns the bytes taken.
size_t take(NEXUS_Playpump* p) {
    // The third limit stops at the physical end of the buffer, since the demultiplexer is fed one
    // contiguous run. With a size of 1048576, read 1040000 and depth 20000, this call takes 8576
    // bytes and read wraps to 0; the next takes the other 11424.
    size_t n = std::min({p->depth, CHUNK, p->fifo.size() - p->read});
    if (n == 0) return 0;
    if (program_stream(p->settings.transportType)) p->demux.feed(&p->fifo[p->read], n);
    p->read = (p->read + n) % p->fifo.size();
    p->depth -= n;
    p->played += n;
    return n;
}

// One turn of the worker thread. Each pass of the loop delivers the held packet, or fetches the
// next one from the demultiplexer, or refills it from the buffer, in that order, so packets stay
// in stream order and bytes leave the buffer only when the demultiplexer has no packet ready.
unsigned playpump_step(NEXUS_Playpump* p) {
    MediaLock lk(media_mutex());
    if (!p->started) return 20;
    size_t freed = 0;
    for (int i = 0; i < PACKETS_PER_STEP; i++) {
        if (p->holding) {
            // The packet stays in p->held for a later step. Nothing behind it is taken meanwhile,
            // which fills the buffer and so slows the host down to the pace of the clock.
            if (!due(p)) break;
            decoders_deliver(p, p->held);
            p->holding = false;
        } else if (p->demux.next(p->held)) {
            p->holding = true;
        } else {
            size_t n = take(p);
            if (n == 0) break;
            freed += n;
        }
    }
    // Copied under the lock because SetSettings() can replace it, then raised after the unlock,
    // once for the whole step however many chunks were freed.
    NEXUS_CallbackDesc cb = p->settings.dataCallback;
    bool busy = p->depth > 0 && !p->holding;
    lk.unlock();
    if (freed) media_callback_fire(p, cb);
    return busy ? 1 : 5;
}

// Returns the feed to its empty state; callers hold media_mutex(). Clearing given also voids a
// buffer handed out before, so a WriteComplete() for it with a nonzero amount is refused. The
// played count and the pause state are kept.
void drop_data(NEXUS_Playpump* p) {
    p->read = p->depth = p->given = 0;
    p->demux.reset();
    p->holding = false;
    p->clock_set = false;
    p->flushes++;
    decoders_flush_feed(p);
    if (p->stc) p->stc->valid = false;  // the next time stamp sets the clock again
}
}  // namespace

void NEXUS_Playpump_GetDefaultOpenSettings(NEXUS_PlaypumpOpenSettings* settings) {
    settings->fifoSize = DEFAULT_FIFO;
}

NEXUS_PlaypumpHandle NEXUS_Playpump_Open(unsigned index, const NEXUS_PlaypumpOpenSettings* settings) {
    MediaLock lk(media_mutex());
    if (index >= PLAT_PLAYPUMPS || playpump_slots[index]) return nullptr;
    NEXUS_Playpump* p = new NEXUS_Playpump;
    p->index = index;
    media_trace("Playpump_Open", "pump" + std::to_string(index));
    // Zero also selects the default, as write_pos() and take() divide by the size.
    p->fifo.resize(settings && settings->fifoSize ? settings->fifoSize : DEFAULT_FIFO);
    // Not a program stream: until SetSettings() names one, take() consumes the data without
    // passing it to the demultiplexer.
    p->settings.transportType = NEXUS_TransportType_eTs;
    p->settings.playRate = NEXUS_NORMAL_PLAY_SPEED;
    playpump_slots[index] = p;
    return p;
}

void NEXUS_Playpump_Close(NEXUS_PlaypumpHandle playpump) {
    if (playpump == nullptr) return;
    // Both calls take media_mutex() themselves, so they come before the lock below.
    NEXUS_Playpump_Stop(playpump);
    NEXUS_Playpump_CloseAllPidChannels(playpump);
    media_trace("Playpump_Close", "pump" + std::to_string(playpump->index));
    MediaLock lk(media_mutex());
    if (playpump_slots[playpump->index] == playpump) playpump_slots[playpump->index] = nullptr;
    // Playbacks set to this pump must lose the pointer before the delete.
    for (NEXUS_Playback* pb : playback_list())
        if (pb->settings.playpump == playpump) pb->settings.playpump = nullptr;
    lk.unlock();
    delete playpump;
}

void NEXUS_Playpump_GetSettings(NEXUS_PlaypumpHandle playpump, NEXUS_PlaypumpSettings* settings) {
    plat_get_settings(media_mutex(), playpump, &NEXUS_Playpump::settings, settings);
}

NEXUS_Error NEXUS_Playpump_SetSettings(NEXUS_PlaypumpHandle playpump, const NEXUS_PlaypumpSettings* settings) {
    return plat_set_settings(media_mutex(), playpump, &NEXUS_Playpump::settings, settings);
}

NEXUS_Error NEXUS_Playpump_Start(NEXUS_PlaypumpHandle playpump) {
    if (playpump == nullptr) return NEXUS_INVALID_PARAMETER;
    {
        MediaLock lk(media_mutex());
        // A pump attached to a playback is fed by it and cannot be started by the host as well.
        if (playpump->started || playpump->playback) return NEXUS_NOT_SUPPORTED;
        media_trace("Playpump_Start", "pump" + std::to_string(playpump->index));
        playpump->started = true;
        // A pause set before the start does not carry over.
        playpump->paused = false;
        drop_data(playpump);
    }
    // Started last, so the first step already finds the started flag set and the old data gone.
    playpump->worker.start("playpump " + std::to_string(playpump->index),
                           [playpump] { return playpump_step(playpump); });
    return NEXUS_SUCCESS;
}

void NEXUS_Playpump_Stop(NEXUS_PlaypumpHandle playpump) {
    if (playpump == nullptr) return;
    {
        MediaLock lk(media_mutex());
        if (!playpump->started) return;
        media_trace("Playpump_Stop", "pump" + std::to_string(playpump->index));
        playpump->started = false;
        drop_data(playpump);
    }
    // Outside the lock, because a step in progress needs media_mutex() to finish. The cancel
    // follows, since a step past its unlock can still raise the data callback.
    playpump->worker.stop();
    media_callback_cancel(playpump);
}

NEXUS_Error NEXUS_Playpump_SetPause(NEXUS_PlaypumpHandle playpump, bool paused) {
    if (playpump == nullptr) return NEXUS_INVALID_PARAMETER;
    media_trace(paused ? "Playpump_Pause" : "Playpump_Resume", "pump" + std::to_string(playpump->index));
    MediaLock lk(media_mutex());
    playpump->paused = paused;
    // If no clock is known yet this does nothing; due() then looks at paused when it sets the
    // clock.
    stc_hold(playpump->stc, paused);
    playpump->worker.wake();
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Playpump_Flush(NEXUS_PlaypumpHandle playpump) {
    if (playpump == nullptr) return NEXUS_INVALID_PARAMETER;
    media_trace("Playpump_Flush", "pump" + std::to_string(playpump->index));
    MediaLock lk(media_mutex());
    drop_data(playpump);
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Playpump_GetBuffer(NEXUS_PlaypumpHandle playpump, void** buffer, size_t* size) {
    if (playpump == nullptr || buffer == nullptr || size == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (!playpump->started) return NEXUS_NOT_SUPPORTED;
    size_t w = write_pos(playpump);
    size_t room = playpump->fifo.size() - playpump->depth;
    // Room is offered only up to the physical end. With a size of 100, read 30 and depth 50 the
    // write point is 80 and 50 bytes are free, but 20 are given; after they are committed the next
    // call gives 30 from the start.
    playpump->given = std::min(room, playpump->fifo.size() - w);
    *buffer = &playpump->fifo[w];
    *size = playpump->given;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Playpump_WriteComplete(NEXUS_PlaypumpHandle playpump, size_t skip, size_t amount) {
    if (playpump == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (!playpump->started || skip + amount > playpump->given) return NEXUS_INVALID_PARAMETER;
    // Still the address GetBuffer() gave, even if the worker took data in between: take() moves
    // read forward by as much as it lowers depth.
    size_t w = write_pos(playpump);
    // Closes the gap so that the committed bytes follow the earlier ones directly; source and
    // target may overlap, hence memmove.
    if (skip) memmove(playpump->fifo.data() + w, playpump->fifo.data() + w + skip, amount);
    playpump->depth += amount;
    // One GetBuffer() covers one commit; the next write has to ask again.
    playpump->given = 0;
    playpump->worker.wake();
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Playpump_GetStatus(NEXUS_PlaypumpHandle playpump, NEXUS_PlaypumpStatus* status) {
    if (playpump == nullptr || status == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    *status = NEXUS_PlaypumpStatus{};
    // A pump run by a playback never has its own flag set by Start(), so the playback's state
    // counts too.
    status->started = playpump->started ||
                      (playpump->playback && playpump->playback->state != NEXUS_PlaybackState_eStopped);
    status->paused = playpump->paused;
    // Bytes already moved into the demultiplexer or the held packet are not included.
    status->fifoDepth = playpump->depth;
    status->fifoSize = playpump->fifo.size();
    status->bytesPlayed = playpump->played;
    return NEXUS_SUCCESS;
}

void NEXUS_Playpump_GetDefaultOpenPidChannelSettings(NEXUS_PlaypumpOpenPidChannelSettings* settings) {
    settings->pidType = NEXUS_PidType_eOther;
}

NEXUS_PidChannelHandle NEXUS_Playpump_OpenPidChannel(NEXUS_PlaypumpHandle playpump, unsigned pid,
                                                     const NEXUS_PlaypumpOpenPidChannelSettings* settings) {
    if (playpump == nullptr) return nullptr;
    MediaLock lk(media_mutex());
    return pid_channel_open(playpump->pids, pid, settings ? settings->pidType : NEXUS_PidType_eOther, nullptr,
                            playpump);
}

void NEXUS_Playpump_ClosePidChannel(NEXUS_PlaypumpHandle playpump, NEXUS_PidChannelHandle channel) {
    if (playpump == nullptr) return;
    MediaLock lk(media_mutex());
    // Traced before the close, while the channel's type can still be read.
    if (channel) media_trace("Playpump_ClosePidChannel", pid_type_name(channel->type));
    pid_channel_close(playpump->pids, channel);
}

void NEXUS_Playpump_CloseAllPidChannels(NEXUS_PlaypumpHandle playpump) {
    if (playpump == nullptr) return;
    MediaLock lk(media_mutex());
    pid_channels_close_all(playpump->pids);
}
