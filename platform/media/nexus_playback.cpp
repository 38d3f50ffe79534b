// Files opened for playback, file playbacks and their PID channels.
#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

#include "platform/media/media_callbacks.h"
#include "platform/media/media_trace.h"
#include "platform/media/nexus_media_impl.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/media/video_pipeline.h"

namespace {
// A playing file's worker waits until its end is due: Play and Seek wake it, a pause needs no
// look before the end would have come. The longest wait only bounds a change made without a wake.
constexpr unsigned END_CHECK_MS = 5, LONGEST_WAIT_MS = 1000;

// Types without a case, such as eEs or eDssEs, become unknown, the value open_media also uses for
// its second try.
bstream_mpeg_type container_of(NEXUS_TransportType t) {
    switch (t) {
    case NEXUS_TransportType_eTs: return bstream_mpeg_type_ts;
    case NEXUS_TransportType_eMpeg2Pes: return bstream_mpeg_type_pes;
    case NEXUS_TransportType_eVob: return bstream_mpeg_type_vob;
    case NEXUS_TransportType_eMpeg1Ps: return bstream_mpeg_type_mpeg1;
    case NEXUS_TransportType_eAsf: return bstream_mpeg_type_asf;
    case NEXUS_TransportType_eAvi: return bstream_mpeg_type_avi;
    case NEXUS_TransportType_eMp4: return bstream_mpeg_type_mp4;
    case NEXUS_TransportType_eFlv: return bstream_mpeg_type_flv;
    case NEXUS_TransportType_eMkv: return bstream_mpeg_type_mkv;
    case NEXUS_TransportType_eWav: return bstream_mpeg_type_wav;
    default: return bstream_mpeg_type_unknown;
    }
}

// The file read as the transport type the caller gave; a file that is not what the caller
// said is read as what it is. Null when nothing can read it (it then plays for no time).
std::unique_ptr<MediaDemux> open_media(const std::string& path, NEXUS_TransportType transport) {
    std::unique_ptr<MediaDemux> d = MediaDemux::open_path(path, container_of(transport));
    return d ? std::move(d) : MediaDemux::open_path(path, bstream_mpeg_type_unknown);
}

// The playback's clock jumps (start, seek, loop): the decoders it feeds look at once.
void set_clock(NEXUS_Playback* p) {
    // The clock runs 45 ticks per millisecond, so a position of 2000 ms adds 90000 to the file's
    // first time stamp. State, base position, base time and at_end must be up to date before this
    // call, since playback_position reads them.
    stc_set(p->settings.stcChannel, p->info->start_pts45 + playback_position(p) * 45u,
            p->state == NEXUS_PlaybackState_ePlaying);
    // Without the wake a decoder would sleep out its current wait before noticing the jump.
    // Decoders fed by a playpump have no playback on their channel and do not match.
    for (NEXUS_VideoDecoder* d : video_decoder_slots)
        if (d && d->started && d->start.pidChannel && d->start.pidChannel->playback == p) d->worker.wake();
}

// End of the file: loop, hold or let the stream run dry, and report it.
void reach_end(NEXUS_Playback* p) {
    uint32_t length = p->info->duration_ms;
    switch (p->settings.endOfStreamAction) {
    case NEXUS_PlaybackLoopMode_eLoop:
        // Position zero now applies from this moment. at_end stays false, so playback_step goes on
        // to watch for the next end.
        p->base_position = 0;
        p->base_us = plat_clock_us();
        p->generation++;
        set_clock(p);
        break;
    case NEXUS_PlaybackLoopMode_ePause:
        // Once paused, the position is just base_position, so the length is stored there. at_end
        // also makes Play leave the clock held until a seek.
        p->state = NEXUS_PlaybackState_ePaused;
        p->base_position = length;
        p->at_end = true;
        stc_hold(p->settings.stcChannel, true);
        break;
    case NEXUS_PlaybackLoopMode_ePlay:
        // The state stays playing and the clock is not held; at_end alone keeps playback_step from
        // reporting the same end again.
        p->at_end = true;
        break;
    }
    // Reached after each of the three actions, so a looping file reports every pass.
    media_callback_fire(p, p->settings.endOfStreamCallback);
}

// The lowest number no open playback has (lock held): a name for its worker that two open
// playbacks never share.
unsigned free_playback_number() {
    // The new playback must not be in the list yet, or its own default number 0 would look taken.
    // With 0, 1 and 3 in use the result is 2.
    const std::vector<NEXUS_Playback*>& list = playback_list();
    for (unsigned n = 0;; n++)
        if (std::none_of(list.begin(), list.end(), [n](const NEXUS_Playback* p) { return p->number == n; })) return n;
}

// Looks again when the end is due; Play and Seek wake it sooner. A manual clock moves without
// waking it: look often.
unsigned playback_step(NEXUS_Playback* p) {
    MediaLock lk(media_mutex());
    const bool manual = plat_clock_is_manual();
    // Nothing is due while stopped, paused or past the end, so with the real clock the worker may
    // sleep long; Play and Seek wake it.
    if (p->state != NEXUS_PlaybackState_ePlaying || p->at_end) return manual ? END_CHECK_MS : LONGEST_WAIT_MS;
    uint32_t position = playback_position(p);
    if (position >= p->info->duration_ms) {
        reach_end(p);
        return END_CHECK_MS;
    }
    // With the real clock, a 10000 ms file at 9400 is looked at again in 600 ms; at 2000 the
    // remaining 8000 is cut to 1000.
    return manual ? END_CHECK_MS : std::clamp(p->info->duration_ms - position, 1u, LONGEST_WAIT_MS);
}
}  // namespace

// Needs the media lock. The position is the base plus the time played since, and is computed on
// demand, not stored as it advances.
uint32_t playback_position(const NEXUS_Playback* p) {
    uint32_t length = p->info ? p->info->duration_ms : 0;
    uint64_t pos = p->base_position;
    if (p->state == NEXUS_PlaybackState_ePlaying && !p->at_end) {
        uint64_t now = plat_clock_us();
        // The test keeps the unsigned subtraction from wrapping. From base 5000 ms, 2500900
        // microseconds later gives 7500 ms, then capped at the file's length.
        if (now > p->base_us) pos += (now - p->base_us) / 1000u;
    }
    return (uint32_t)std::min<uint64_t>(pos, length);
}

NEXUS_FilePlayHandle NEXUS_FilePlay_OpenPosix(const char* dataFileName, const char* indexFileName) {
    char host[PATH_MAX];
    if (dataFileName == nullptr || plat_map_path(dataFileName, host, sizeof host) != 0) return nullptr;
    // Opened only to find out now whether the file can be read; Start opens it again by path.
    int fd = open(host, O_RDONLY);
    if (fd < 0) return nullptr;
    close(fd);
    std::string name(dataFileName);
    // For a name without a slash, rfind gives npos and adding 1 wraps to 0, so the whole name is
    // kept.
    media_trace("FilePlay_Open", name.substr(name.rfind('/') + 1));
    // The index is kept only as a record: the stand-in seeks by time, not through an index.
    if (indexFileName != nullptr) {
        std::string index(indexFileName);
        media_trace("FilePlay_Index", index.substr(index.rfind('/') + 1));
    }
    return new NEXUS_FilePlay{host};
}

// Start copies the path into the playback, so a file handle can be closed after Start has returned
// without disturbing the playback.
void NEXUS_FilePlay_Close(NEXUS_FilePlayHandle file) {
    if (file == nullptr) return;
    media_trace("FilePlay_Close", file->path.substr(file->path.rfind('/') + 1));
    delete file;
}

NEXUS_PlaybackHandle NEXUS_Playback_Create(void) {
    NEXUS_Playback* p = new NEXUS_Playback;
    p->settings.playpumpSettings.transportType = NEXUS_TransportType_eTs;
    p->settings.playpumpSettings.playRate = NEXUS_NORMAL_PLAY_SPEED;
    p->settings.endOfStreamAction = NEXUS_PlaybackLoopMode_eLoop;
    p->settings.beginningOfStreamAction = NEXUS_PlaybackLoopMode_eLoop;
    // An empty info from the outset lets GetStatus and the other calls read it without a null test
    // before the first start.
    p->info = std::make_shared<const MediaInfo>();
    MediaLock lk(media_mutex());
    // Number and list entry are made under one lock, so two playbacks created at once cannot pick
    // the same number.
    p->number = free_playback_number();
    playback_list().push_back(p);
    media_trace("Playback_Create", "playback");
    return p;
}

// Stop and CloseAllPidChannels take the media lock themselves, so both run before it is taken
// here. Once they return, the worker is joined and the decoders have forgotten this playback's
// channels.
void NEXUS_Playback_Destroy(NEXUS_PlaybackHandle playback) {
    if (playback == nullptr) return;
    NEXUS_Playback_Stop(playback);
    NEXUS_Playback_CloseAllPidChannels(playback);
    media_trace("Playback_Destroy", "playback");
    MediaLock lk(media_mutex());
    std::erase(playback_list(), playback);
    // A playpump keeps a pointer back to the playback that was started on it, which would dangle
    // after the delete.
    for (NEXUS_Playpump* pump : playpump_slots)
        if (pump && pump->playback == playback) pump->playback = nullptr;
    // Released first because deleting the playback destroys its worker, and workers are not joined
    // under the media lock.
    lk.unlock();
    delete playback;
}

void NEXUS_Playback_GetSettings(NEXUS_PlaybackHandle playback, NEXUS_PlaybackSettings* settings) {
    plat_get_settings(media_mutex(), playback, &NEXUS_Playback::settings, settings);
}

NEXUS_Error NEXUS_Playback_SetSettings(NEXUS_PlaybackHandle playback, const NEXUS_PlaybackSettings* settings) {
    // Not the shared setter: a running playback takes the new clock under the same lock.
    if (playback == nullptr || settings == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    playback->settings = *settings;
    // The new settings may name another STC channel, which is brought to the current position
    // right away.
    if (playback->state != NEXUS_PlaybackState_eStopped) set_clock(playback);
    return NEXUS_SUCCESS;
}

void NEXUS_Playback_GetDefaultStartSettings(NEXUS_PlaybackStartSettings* settings) {
    settings->mode = NEXUS_PlaybackMode_eIndexed;
    settings->bitrate = 0;
}

NEXUS_Error NEXUS_Playback_Start(NEXUS_PlaybackHandle playback, NEXUS_FilePlayHandle file,
                                 const NEXUS_PlaybackStartSettings*) {
    if (playback == nullptr || file == nullptr) return NEXUS_INVALID_PARAMETER;
    NEXUS_TransportType transport;
    {
        MediaLock lk(media_mutex());
        // A playback must be stopped and have a playpump in its settings before it can start.
        if (playback->state != NEXUS_PlaybackState_eStopped || playback->settings.playpump == nullptr)
            return NEXUS_INVALID_PARAMETER;
        transport = playback->settings.playpumpSettings.transportType;
    }
    // The file is read without the lock, so a slow open does not hold up the other media objects;
    // the transport type was copied out for this.
    std::unique_ptr<MediaDemux> demux = open_media(file->path, transport);
    // When no reader accepts the file, the playback still starts, with an empty info.
    auto info = std::make_shared<const MediaInfo>(demux ? demux->info() : MediaInfo{});
    {
        MediaLock lk(media_mutex());
        // Checked again because another thread may have started this playback while the file was
        // being read.
        if (playback->state != NEXUS_PlaybackState_eStopped) return NEXUS_INVALID_PARAMETER;
        playback->path = file->path;
        playback->info = info;
        playback->spare = std::move(demux);
        playback->state = playback->settings.startPaused ? NEXUS_PlaybackState_ePaused : NEXUS_PlaybackState_ePlaying;
        playback->base_position = 0;
        playback->base_us = plat_clock_us();
        playback->at_end = false;
        playback->generation++;
        // Tested again although it was set above: SetSettings may have replaced the settings while
        // the lock was released.
        if (playback->settings.playpump) playback->settings.playpump->playback = playback;
        // Comes after info, state and bases are stored, since it computes the clock from them.
        set_clock(playback);
        for (NEXUS_VideoDecoder* d : video_decoder_slots) {
            if (!d || !d->started || !d->start.pidChannel || d->start.pidChannel->playback != playback) continue;
            // The stream's sequence header is known as soon as the feed starts.
            const MediaTrack* track = info->track(d->start.pidChannel->pid);
            if (track != nullptr && track->video) {
                d->frame_rate = frame_rate_of(track->frame_rate);
                d->progressive = track->progressive;
            }
        }
    }
    // Started after the lock is released: starting a worker first joins any previous one, whose
    // step may need that lock.
    playback->worker.start("playback " + std::to_string(playback->number), [playback] { return playback_step(playback); });
    return NEXUS_SUCCESS;
}

void NEXUS_Playback_Stop(NEXUS_PlaybackHandle playback) {
    if (playback == nullptr) return;
    // Receives the unused demuxer, so that the file is closed after the lock has been released.
    std::unique_ptr<MediaDemux> spare;
    {
        MediaLock lk(media_mutex());
        // A repeated stop ends here, which also lets Destroy call Stop on a playback that never
        // ran.
        if (playback->state == NEXUS_PlaybackState_eStopped) return;
        media_trace("Playback_Stop", "playback");
        playback->state = NEXUS_PlaybackState_eStopped;
        playback->generation++;
        stc_hold(playback->settings.stcChannel, true);
        spare = std::move(playback->spare);
    }
    // Joined without the media lock, because playback_step takes it and would otherwise never
    // finish.
    playback->worker.stop();
    // Comes last: with the worker gone, no new end-of-stream callback can be fired after the
    // cancel.
    media_callback_cancel(playback);
}

NEXUS_Error NEXUS_Playback_Pause(NEXUS_PlaybackHandle playback) {
    if (playback == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (playback->state == NEXUS_PlaybackState_eStopped) return NEXUS_NOT_SUPPORTED;
    if (playback->state == NEXUS_PlaybackState_ePaused) return NEXUS_SUCCESS;
    // Must come before the state change, as elapsed time is counted only while playing. After 3
    // seconds from zero this stores 3000; in the other order it would store 0.
    playback->base_position = playback_position(playback);
    playback->state = NEXUS_PlaybackState_ePaused;
    stc_hold(playback->settings.stcChannel, true);
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Playback_Play(NEXUS_PlaybackHandle playback) {
    if (playback == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (playback->state == NEXUS_PlaybackState_eStopped) return NEXUS_NOT_SUPPORTED;
    if (playback->state == NEXUS_PlaybackState_ePaused) {
        // Restarts the count from now, so the pause is not played through: paused at 3000 ms for
        // 10 seconds, it goes on from 3000, not 13000.
        playback->base_us = plat_clock_us();
        playback->state = NEXUS_PlaybackState_ePlaying;
        // A file held at its end keeps its clock still until a seek clears at_end.
        if (!playback->at_end) stc_hold(playback->settings.stcChannel, false);
        playback->worker.wake();  // its end is due again
    }
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Playback_Seek(NEXUS_PlaybackHandle playback, uint32_t position) {
    if (playback == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    if (playback->state == NEXUS_PlaybackState_eStopped) return NEXUS_NOT_SUPPORTED;
    // A target past the end becomes the end itself; if playing, the worker then reports the end on
    // its next step.
    playback->base_position = std::min(position, playback->info->duration_ms);
    playback->base_us = plat_clock_us();
    // Lets the end be reported again. The state is left as it is, so a paused playback stays
    // paused at the new position.
    playback->at_end = false;
    playback->generation++;
    set_clock(playback);
    // The worker's present wait was worked out from the old position.
    playback->worker.wake();
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Playback_GetStatus(NEXUS_PlaybackHandle playback, NEXUS_PlaybackStatus* status) {
    if (playback == nullptr || status == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    *status = NEXUS_PlaybackStatus{};
    status->state = playback->state;
    // Computed under the same lock as the state, so the two agree.
    status->position = playback_position(playback);
    status->last = playback->info->duration_ms;
    status->trickModeSpeed = playback->state == NEXUS_PlaybackState_ePlaying ? NEXUS_NORMAL_PLAY_SPEED : 0;
    return NEXUS_SUCCESS;
}

void NEXUS_Playback_GetDefaultPidChannelSettings(NEXUS_PlaybackPidChannelSettings* settings) {
    *settings = NEXUS_PlaybackPidChannelSettings{};
    settings->pidSettings.pidType = NEXUS_PidType_eOther;
}

NEXUS_PidChannelHandle NEXUS_Playback_OpenPidChannel(NEXUS_PlaybackHandle playback, unsigned pid,
                                                     const NEXUS_PlaybackPidChannelSettings* settings) {
    if (playback == nullptr) return nullptr;
    MediaLock lk(media_mutex());
    // Without settings the channel is typed eOther.
    return pid_channel_open(playback->pids, pid, settings ? settings->pidSettings.pidType : NEXUS_PidType_eOther,
                            playback, nullptr);
}

void NEXUS_Playback_ClosePidChannel(NEXUS_PlaybackHandle playback, NEXUS_PidChannelHandle channel) {
    if (playback == nullptr) return;
    MediaLock lk(media_mutex());
    // Traced before the close, which deletes the channel and its type with it.
    if (channel) media_trace("Playback_ClosePidChannel", pid_type_name(channel->type));
    pid_channel_close(playback->pids, channel);
}

// Leaves the list empty, so Destroy can call it again after the caller already has.
void NEXUS_Playback_CloseAllPidChannels(NEXUS_PlaybackHandle playback) {
    if (playback == nullptr) return;
    MediaLock lk(media_mutex());
    pid_channels_close_all(playback->pids);
}
