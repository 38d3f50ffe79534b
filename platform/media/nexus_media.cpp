// What the media objects share: their lock, their worker threads, and the hand-over between
// feeds (playback, playpump) and the decoders started on their PID channels.
#include <atomic>

#include "platform/media/nexus_media_impl.h"

#include "platform/host/plat_thread.h"

namespace {
// Atomic, so the flag can be set and read without the media lock.
std::atomic<bool> g_decoding{true};
}

// The mutex is not recursive: code that already holds it must not call a function that takes it.
std::mutex& media_mutex() {
    // Never destroyed: workers and callbacks may still run while the process exits.
    static std::mutex* m = new std::mutex;
    return *m;
}

void plat_media_set_decoding(bool on) { g_decoding.store(on); }
bool plat_media_decoding() { return g_decoding.load(); }

void MediaWorker::start(std::string name, std::function<unsigned()> step) {
    // A previous run ends first: assigning over a joinable std::thread would terminate the
    // process, and the flags can be reset without m_ only while no worker exists.
    stop();
    stop_ = false;
    woken_ = false;
    thread_ = std::thread([this, name = std::move(name), step = std::move(step)] {
        plat_thread_name(name.c_str());
        std::unique_lock<std::mutex> lk(m_);
        while (!stop_) {
            // m_ is released during the step. The feeds call wake() with the media lock held, so a
            // step taking the media lock while m_ was held could deadlock with them.
            lk.unlock();
            unsigned wait_ms = step();
            lk.lock();
            // A wake during the step leaves woken_ set, so the next step follows at once; the
            // predicate also catches a stop made meanwhile. Several wakes before the next step
            // count as one.
            if (!woken_) cv_.wait_for(lk, std::chrono::milliseconds(wait_ms), [this] { return stop_ || woken_; });
            woken_ = false;
        }
    });
}

void MediaWorker::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lk(m_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void MediaWorker::wake() {
    {
        std::lock_guard<std::mutex> lk(m_);
        woken_ = true;
    }
    cv_.notify_all();
}

NEXUS_VideoDecoder* video_decoder_slots[PLAT_VIDEO_DECODERS];
NEXUS_AudioDecoder* audio_decoder_slots[PLAT_AUDIO_DECODERS];
NEXUS_Playpump* playpump_slots[PLAT_PLAYPUMPS];

// Create adds to this list and Destroy erases, so unlike the slots it holds no null entries and
// loops over it do not test for them.
std::vector<NEXUS_Playback*>& playback_list() {
    static auto* list = new std::vector<NEXUS_Playback*>;
    return *list;
}

// Covers decoders that are not started too, since their start settings could still name the
// closing channel.
void media_forget_stc(NEXUS_StcChannel* stc) {
    for (NEXUS_VideoDecoder* d : video_decoder_slots)
        if (d && d->start.stcChannel == stc) d->start.stcChannel = nullptr;
    for (NEXUS_AudioDecoder* d : audio_decoder_slots)
        if (d && d->start.stcChannel == stc) d->start.stcChannel = nullptr;
    for (NEXUS_Playpump* p : playpump_slots)
        if (p && p->stc == stc) p->stc = nullptr;
    for (NEXUS_Playback* p : playback_list())
        if (p->settings.stcChannel == stc) p->settings.stcChannel = nullptr;
}

NEXUS_PidChannel* pid_channel_open(std::vector<NEXUS_PidChannel*>& list, unsigned pid, NEXUS_PidType type,
                                   NEXUS_Playback* playback, NEXUS_Playpump* playpump) {
    NEXUS_PidChannel* ch = new NEXUS_PidChannel;
    ch->pid = pid;
    ch->type = type;
    ch->playback = playback;
    ch->playpump = playpump;
    // The list owns the channel from here on. Opening the same PID twice gives two separate
    // channels.
    list.push_back(ch);
    return ch;
}

void pid_channel_close(std::vector<NEXUS_PidChannel*>& list, NEXUS_PidChannel* channel) {
    // Compares pointers only, so a null handle or one not in this list returns before anything is
    // dereferenced.
    if (std::erase(list, channel) == 0) return;
    decoders_forget_pid(channel);
    delete channel;
}

void pid_channels_close_all(std::vector<NEXUS_PidChannel*>& list) {
    for (NEXUS_PidChannel* ch : list) {
        decoders_forget_pid(ch);
        delete ch;
    }
    list.clear();
}

bool pid_feed_running(const NEXUS_PidChannel* pid) {
    if (pid == nullptr) return false;
    // A paused playback still counts as running.
    if (pid->playback) return pid->playback->state != NEXUS_PlaybackState_eStopped;
    return pid->playpump && pid->playpump->started;
}

void decoders_deliver(NEXUS_Playpump* pump, const PesPacket& packet) {
    for (NEXUS_VideoDecoder* d : video_decoder_slots) {
        // Matches by pump and PID number, not by channel handle, so two decoders on the same
        // stream each queue their own copy.
        if (d && d->started && d->start.pidChannel && d->start.pidChannel->playpump == pump &&
            d->start.pidChannel->pid == packet.number) {
            d->packets.push_back(packet);
            d->worker.wake();
        }
    }
    for (NEXUS_AudioDecoder* d : audio_decoder_slots) {
        // Audio keeps just the newest time stamp, not the data; a packet without one changes
        // nothing.
        if (d && d->started && packet.has_pts && d->start.pidChannel &&
            d->start.pidChannel->playpump == pump && d->start.pidChannel->pid == packet.number) {
            d->fed = true;
            d->fed_pts = packet.pts45;
        }
    }
}

void decoders_flush_feed(NEXUS_Playpump* pump) {
    for (NEXUS_VideoDecoder* d : video_decoder_slots) {
        if (d && d->started && d->start.pidChannel && d->start.pidChannel->playpump == pump) {
            d->packets.clear();
            d->flushes++;
            d->worker.wake();
        }
    }
    for (NEXUS_AudioDecoder* d : audio_decoder_slots)
        if (d && d->started && d->start.pidChannel && d->start.pidChannel->playpump == pump) d->fed = false;
}

NEXUS_StcChannel* decoders_stc_of(NEXUS_Playpump* pump) {
    // Video comes before audio and lower slots before higher ones; a decoder without an STC is
    // passed over.
    for (NEXUS_VideoDecoder* d : video_decoder_slots)
        if (d && d->started && d->start.stcChannel && d->start.pidChannel && d->start.pidChannel->playpump == pump)
            return d->start.stcChannel;
    for (NEXUS_AudioDecoder* d : audio_decoder_slots)
        if (d && d->started && d->start.stcChannel && d->start.pidChannel && d->start.pidChannel->playpump == pump)
            return d->start.stcChannel;
    return nullptr;
}

// The decoder stays started, but with a null channel the delivery, flush and STC lookups above
// pass it by.
void decoders_forget_pid(NEXUS_PidChannel* pid) {
    for (NEXUS_VideoDecoder* d : video_decoder_slots)
        if (d && d->start.pidChannel == pid) d->start.pidChannel = nullptr;
    for (NEXUS_AudioDecoder* d : audio_decoder_slots)
        if (d && d->start.pidChannel == pid) d->start.pidChannel = nullptr;
}
