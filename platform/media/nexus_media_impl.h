// Inside of the stand-in's decoder, playback and audio objects; only platform/ (and its
// tests) include this.
//
// One lock, media_mutex(), guards the state of every media object below. Worker threads take
// it briefly; nobody holds it while calling out (callbacks, windows, the host codecs) or while
// joining a worker.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/plat_video_picture.h"
#include "platform/media/media_demux.h"
#include "platform/media/nexus_media.h"
#include "platform/media/pes_demux.h"
#include "platform/plat_settings.h"

std::mutex& media_mutex();
using MediaLock = std::unique_lock<std::mutex>;

// A thread of its own for one object: calls step() until stopped, waiting in real time
// between calls for as long as step() asks (ms) or until woken. Real time, because the manual
// clock of the tests moves only when the test moves it.
class MediaWorker {
public:
    ~MediaWorker() { stop(); }
    // The thread is named `name` (at most 15 bytes are kept).
    void start(std::string name, std::function<unsigned()> step);
    // Wakes and joins the thread; never from the thread itself.
    void stop();
    void wake();
    bool running() const { return thread_.joinable(); }

private:
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false, woken_ = false;  // guarded by m_
};

// --- STC channels ---
struct NEXUS_StcChannel {
    unsigned index = 0;
    NEXUS_StcChannelSettings settings{};
    bool valid = false;    // set by a playback or by a playpump's first time stamp
    bool running = false;  // held while paused
    uint64_t base_us = 0;  // platform clock at base
    uint32_t base = 0;     // 45 kHz value at base_us
};
uint32_t stc_read(const NEXUS_StcChannel* stc);
void stc_set(NEXUS_StcChannel* stc, uint32_t value, bool running);
void stc_hold(NEXUS_StcChannel* stc, bool hold);

// --- feeds ---
struct NEXUS_FilePlay {
    std::string path;  // on the host
};

struct NEXUS_PidChannel {
    unsigned pid = 0;
    NEXUS_PidType type = NEXUS_PidType_eOther;
    NEXUS_Playback* playback = nullptr;  // exactly one of the two feeds
    NEXUS_Playpump* playpump = nullptr;
};

struct NEXUS_Playback {
    unsigned number = 0;  // the lowest free among the open playbacks when made: its worker's name
    NEXUS_PlaybackSettings settings{};
    NEXUS_PlaybackState state = NEXUS_PlaybackState_eStopped;
    std::string path;
    std::shared_ptr<const MediaInfo> info;
    std::unique_ptr<MediaDemux> spare;  // the file as Start read it, for the video decoder to take
    uint64_t base_us = 0;        // platform clock when base_position applied
    uint32_t base_position = 0;  // ms
    bool at_end = false;         // end reached and reported
    unsigned generation = 0;     // bumped by start, seek and loop: decoders find their place again
    std::vector<NEXUS_PidChannel*> pids;
    MediaWorker worker;
};
uint32_t playback_position(const NEXUS_Playback* p);
// "video", "audio" or "other", for the call record.
inline const char* pid_type_name(NEXUS_PidType type) {
    return type == NEXUS_PidType_eVideo ? "video" : type == NEXUS_PidType_eAudio ? "audio" : "other";
}

// PID channels of a feed (lock held): open one into the feed's list, close one or all. Decoders
// started on a closed channel stop using it.
NEXUS_PidChannel* pid_channel_open(std::vector<NEXUS_PidChannel*>& list, unsigned pid, NEXUS_PidType type,
                                   NEXUS_Playback* playback, NEXUS_Playpump* playpump);
void pid_channel_close(std::vector<NEXUS_PidChannel*>& list, NEXUS_PidChannel* channel);
void pid_channels_close_all(std::vector<NEXUS_PidChannel*>& list);

struct NEXUS_Playpump {
    unsigned index = 0;
    NEXUS_PlaypumpSettings settings{};
    bool started = false, paused = false;
    std::vector<uint8_t> fifo;
    size_t read = 0, depth = 0, given = 0;
    uint64_t played = 0;
    NEXUS_Playback* playback = nullptr;  // the playback feeding it, if any
    std::vector<NEXUS_PidChannel*> pids;
    PesDemux demux;
    bool holding = false;  // a packet waits for its time
    PesPacket held;
    NEXUS_StcChannel* stc = nullptr;  // the clock its time stamps set
    bool clock_set = false;           // a time stamp since the start or the last flush set it
    unsigned flushes = 0;
    MediaWorker worker;
};

// --- video ---
struct NEXUS_VideoInputObj {
    NEXUS_VideoDecoder* decoder = nullptr;
};

class VideoPipeline;
struct NEXUS_VideoDecoder {
    unsigned index = 0;
    NEXUS_VideoDecoderSettings settings{};
    NEXUS_VideoDecoderStartSettings start{};
    NEXUS_VideoDecoderTrickState trick{};
    bool started = false;
    NEXUS_VideoInputObj connector;
    // Status, written by the pipeline.
    bool first_pts_passed = false;
    uint32_t pts = 0;
    unsigned width = 0, height = 0, queued = 0;
    unsigned decoded = 0, displayed = 0, drops = 0;
    NEXUS_VideoFrameRate frame_rate = NEXUS_VideoFrameRate_eUnknown;
    bool progressive = true;
    std::shared_ptr<PlatVideoPicture> picture;  // on show, as the windows have it
    // Packets from a playpump, and flushes asked for.
    std::deque<PesPacket> packets;
    unsigned flushes = 0;
    std::unique_ptr<VideoPipeline> pipeline;  // only the decoder's worker uses it
    MediaWorker worker;
};

struct NEXUS_StripedSurface {
    std::shared_ptr<PlatVideoPicture> picture;
};

// --- audio ---
struct NEXUS_AudioInputObj {
    const void* owner = nullptr;
    std::string name;  // for the call record
};
struct NEXUS_AudioOutputObj {
    const char* name = "";
    NEXUS_AudioOutputSettings settings{};
    std::vector<NEXUS_AudioInput> inputs;
};

struct NEXUS_AudioDecoder {
    unsigned index = 0;
    NEXUS_AudioDecoderSettings settings{};
    NEXUS_AudioDecoderStartSettings start{};
    NEXUS_AudioDecoderTrickState trick{};
    bool started = false;
    bool holding = false;
    uint32_t held_pts = 0;
    uint32_t fed_pts = 0;  // last time stamp a playpump delivered
    bool fed = false;
    NEXUS_AudioInputObj connector[NEXUS_AudioDecoderConnectorType_eMax];
};

struct NEXUS_AudioMixer {
    NEXUS_AudioMixerSettings settings{};
    std::vector<NEXUS_AudioInput> inputs;
    NEXUS_AudioInputObj connector;
};

struct NEXUS_AudioPlayback {
    unsigned index = 0;
    NEXUS_AudioPlaybackSettings settings{};
    NEXUS_AudioPlaybackStartSettings start{};
    bool started = false;
    std::vector<uint8_t> fifo;
    size_t write = 0, queued = 0, given = 0;
    uint64_t played = 0;
    uint64_t last_us = 0;   // platform clock of the last drain
    uint64_t carry = 0;     // byte-microseconds not yet a whole byte
    size_t reported = 0;    // queued bytes when the data callback last ran
    NEXUS_AudioInputObj connector;
    MediaWorker worker;
};
// Lets the channel consume what its time allows (lock held).
void audio_playback_drain(NEXUS_AudioPlayback* p);

// Takes an input off every mixer and output (lock held).
void audio_input_detach(NEXUS_AudioInput input);
void audio_outputs_detach(NEXUS_AudioInput input);

// --- between the objects (lock held) ---
// Open decoders by index, null where none is open.
extern NEXUS_VideoDecoder* video_decoder_slots[PLAT_VIDEO_DECODERS];
extern NEXUS_AudioDecoder* audio_decoder_slots[PLAT_AUDIO_DECODERS];
extern NEXUS_Playpump* playpump_slots[PLAT_PLAYPUMPS];
std::vector<NEXUS_Playback*>& playback_list();
// An STC channel is closing: everything that names it forgets it.
void media_forget_stc(NEXUS_StcChannel* stc);
// The feed of a PID channel is running (playback started, or playpump started).
bool pid_feed_running(const NEXUS_PidChannel* pid);
// A playpump hands a packet of stream `pid` to the decoders started on it.
void decoders_deliver(NEXUS_Playpump* pump, const PesPacket& packet);
// A playpump flushed: decoders started on it drop what they hold.
void decoders_flush_feed(NEXUS_Playpump* pump);
// The STC of the first decoder started on one of the playpump's PID channels.
NEXUS_StcChannel* decoders_stc_of(NEXUS_Playpump* pump);
// A PID channel is going away: decoders started on it stop using it.
void decoders_forget_pid(NEXUS_PidChannel* pid);
