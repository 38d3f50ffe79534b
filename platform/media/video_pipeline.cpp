/*
 * Does a decoder's work in turns: step takes a snapshot of the shared decoder state under the
 * media lock, then works on its own data, retaking the lock briefly to publish counters and
 * pictures. A file turn opens or seeks the demuxer, a packet turn sends PES payloads through a
 * parser, and both go on to decode_next and present_due. One decoded picture at a time waits in
 * pending_, its time in pending_pts_, valid only while have_pending_ is set. Times are compared in
 * 45 kHz units; codec time stamps are converted with time_num_ and time_den_.
 */
#include "platform/media/video_pipeline.h"

#include <algorithm>

#include "platform/display/nexus_video_window.h"
#include "platform/host/plat_clock.h"
#include "platform/media/decoded_picture.h"
#include "platform/media/ffmpeg_api.h"
#include "platform/media/media_callbacks.h"

namespace {
// Pictures decoded and dropped at most per turn when far behind, so a turn stays short.
constexpr int MAX_DROPS_PER_TURN = 30;
constexpr uint32_t DEFAULT_FRAME_45K = 1501;  // 29.97 Hz

AVCodecID codec_id_of(NEXUS_VideoCodec c) {
    switch (c) {
    case NEXUS_VideoCodec_eMpeg1: return AV_CODEC_ID_MPEG1VIDEO;
    case NEXUS_VideoCodec_eMpeg2: return AV_CODEC_ID_MPEG2VIDEO;
    case NEXUS_VideoCodec_eMpeg4Part2: return AV_CODEC_ID_MPEG4;
    case NEXUS_VideoCodec_eH263: return AV_CODEC_ID_H263;
    case NEXUS_VideoCodec_eH264: return AV_CODEC_ID_H264;
    case NEXUS_VideoCodec_eVc1: return AV_CODEC_ID_VC1;
    case NEXUS_VideoCodec_eVc1SimpleMain: return AV_CODEC_ID_WMV3;
    case NEXUS_VideoCodec_eDivx311: return AV_CODEC_ID_MSMPEG4V3;
    case NEXUS_VideoCodec_eAvs: return AV_CODEC_ID_CAVS;
    default: return AV_CODEC_ID_NONE;
    }
}


// Until the next picture is due, rounded up: a wait that ended a fraction of a millisecond early
// would only wake the worker once more for nothing. A jump of the clock (start, seek, trick state,
// flush) wakes the worker, so it need not look sooner. A manual clock moves without waking it:
// look often.
unsigned wait_for(int32_t ahead45) {
    // A picture 1501 units ahead gives 1545 / 45 = 34 ms, where plain division would give 33 and
    // wake too early.
    return (unsigned)std::clamp((ahead45 + 44) / 45, 1, plat_clock_is_manual() ? 10 : 50);
}
}  // namespace

NEXUS_VideoFrameRate frame_rate_of(double fps) {
    static const struct {
        double fps;
        NEXUS_VideoFrameRate rate;
    } rates[] = {{23.976, NEXUS_VideoFrameRate_e23_976}, {24, NEXUS_VideoFrameRate_e24},
                 {25, NEXUS_VideoFrameRate_e25},         {29.97, NEXUS_VideoFrameRate_e29_97},
                 {30, NEXUS_VideoFrameRate_e30},         {50, NEXUS_VideoFrameRate_e50},
                 {59.94, NEXUS_VideoFrameRate_e59_94},   {60, NEXUS_VideoFrameRate_e60}};
    // The tolerance has to stay below the 0.024 between 23.976 and 24, the closest pair, or the
    // first entry would also catch the second. 24000/1001 = 23.97602 still matches.
    for (const auto& r : rates)
        if (fps > r.fps - 0.01 && fps < r.fps + 0.01) return r.rate;
    return NEXUS_VideoFrameRate_eUnknown;
}

// Without the library the packet and frames stay null; step checks for that before it decodes,
// though keep_time still works.
VideoPipeline::VideoPipeline(NEXUS_VideoDecoder* decoder) : d_(decoder), ff_(media_ffmpeg()) {
    if (ff_ == nullptr) return;
    pkt_ = ff_->av_packet_alloc();
    pending_ = ff_->av_frame_alloc();
    shown_ = ff_->av_frame_alloc();
}

VideoPipeline::~VideoPipeline() {
    if (ff_ == nullptr) return;
    close_codec();
    ff_->av_packet_free(&pkt_);
    ff_->av_frame_free(&pending_);
    ff_->av_frame_free(&shown_);
}

// Copies what the turn needs, so that decoding, which can be slow, does not hold the media lock.
// The shared pointer to the file's info keeps it alive even if the playback moves on during the
// turn.
VideoPipeline::Turn VideoPipeline::read_turn() {
    MediaLock lk(media_mutex());
    Turn t;
    t.decoding = plat_media_decoding();
    if (!d_->started) return t;
    t.hold = d_->trick.rate == 0 || d_->trick.forceStopped;
    NEXUS_PidChannel* pid = d_->start.pidChannel;
    if (!pid_feed_running(pid)) return t;
    t.feed = true;
    NEXUS_StcChannel* stc = d_->start.stcChannel;
    if (stc && stc->valid) {
        t.stc = stc_read(stc);
        t.stc_valid = true;
    }
    if (pid->playback) {
        NEXUS_Playback* p = pid->playback;
        t.path = p->path;
        t.info = p->info;
        t.number = pid->pid;
        t.generation = p->generation;
        // Takes the playback's open demuxer only when the source differs from the one in use, the
        // same test by which open_file decides to open.
        if (p->spare && (from_packets_ || path_ != p->path || number_ != pid->pid)) t.spare = std::move(p->spare);
        if (!t.stc_valid) {  // no clock of its own: follow the playback
            // The position is in milliseconds, 45 units each: 2000 ms into the file is start_pts45
            // + 90000.
            t.stc = p->info->start_pts45 + playback_position(p) * 45u;
            t.stc_valid = true;
        }
    } else {
        t.packets = true;
        t.flushes = d_->flushes;
        t.codec = d_->start.codec;
    }
    return t;
}

unsigned VideoPipeline::step() {
    Turn t = read_turn();
    if (!t.feed) return 10;
    if (!t.decoding) return keep_time(t);
    if (t.hold) return 5;
    // Without the host's codecs nothing decodes, as with a file they cannot read.
    if (ff_ == nullptr || pkt_ == nullptr || pending_ == nullptr || shown_ == nullptr) return 20;
    if (t.packets) {
        // Data from before a flush must not reach the codec or parser again, so both are rebuilt
        // when the flush count changes. The new count is stored before the codec is opened: if
        // opening fails, later turns stop at the null codec_ instead of trying again.
        if (!from_packets_ || t.flushes != flushes_) {
            close_codec();
            demux_.reset();
            path_.clear();
            from_packets_ = true;
            flushes_ = t.flushes;
            time_num_ = 1;
            time_den_ = 45000;
            AVCodecID id = codec_id_of(t.codec);
            if (id == AV_CODEC_ID_NONE || !open_codec(id, nullptr)) return 20;
            parser_ = ff_->av_parser_init(id);
        }
        if (codec_ == nullptr) return 20;
    } else {
        if (!open_file(t)) return 20;
        if (t.generation != generation_) seek(t);
    }
    if (!have_pending_ && !decode_next(t)) {
        MediaLock lk(media_mutex());
        d_->queued = (unsigned)d_->packets.size();
        return 5;
    }
    return present_due(t);
}

// Decoding off: the decoder only keeps the stream's time.
unsigned VideoPipeline::keep_time(const Turn& t) {
    if (!t.stc_valid) return 5;
    uint32_t pts = t.stc;
    bool seen = true;
    {
        MediaLock lk(media_mutex());
        if (t.packets) {
            // With packets, time counts only once data has arrived; the packets themselves are
            // discarded so that the queue does not grow while nothing decodes them.
            seen = !d_->packets.empty() || d_->first_pts_passed;
            d_->packets.clear();
        } else {
            const MediaTrack* track = t.info->track(t.number);
            if (track == nullptr || !track->video) return 20;
            uint32_t start = t.info->start_pts45, end = start + t.info->duration_ms * 45u;
            // Holds the time inside the file: with a duration of 10000 ms it stops at start +
            // 450000 even if the clock runs on.
            pts = std::clamp(pts, start, end);
            d_->width = track->width;
            d_->height = track->height;
            d_->frame_rate = frame_rate_of(track->frame_rate);
            d_->progressive = track->progressive;
        }
        if (seen) d_->pts = pts;
    }
    if (seen) first_picture_seen(pts);
    return 5;
}

bool VideoPipeline::open_file(Turn& t) {
    // A failed open leaves path_ set and stream_ at -1, so the same file is refused here each turn
    // without being opened again.
    if (!from_packets_ && path_ == t.path && number_ == t.number) return stream_ >= 0;
    close_codec();
    demux_.reset();
    from_packets_ = false;
    path_ = t.path;
    number_ = t.number;
    generation_ = t.generation;
    stream_ = -1;
    eof_ = false;
    demux_ = std::move(t.spare);  // the playback's reading of the file saves opening it again
    if (!demux_) demux_ = MediaDemux::open_path(path_, t.info->type, false);
    // Second try, with the type left open, in case the type the playback reported does not fit.
    if (!demux_) demux_ = MediaDemux::open_path(path_, bstream_mpeg_type_unknown, false);
    if (!demux_) return false;
    const MediaTrack* track = demux_->info().track(number_);
    if (track == nullptr || !track->video) return false;
    AVStream* st = demux_->format()->streams[track->index];
    if (!open_codec(st->codecpar->codec_id, st->codecpar)) return false;
    stream_ = track->index;
    time_num_ = st->time_base.num;
    time_den_ = st->time_base.den;
    MediaLock lk(media_mutex());
    d_->frame_rate = frame_rate_of(track->frame_rate);
    d_->progressive = track->progressive;
    return true;
}

bool VideoPipeline::open_codec(int codec_id, const AVCodecParameters* par) {
    const AVCodec* c = ff_->avcodec_find_decoder((AVCodecID)codec_id);
    if (c == nullptr) return false;
    codec_ = ff_->avcodec_alloc_context3(c);
    if (codec_ == nullptr) return false;
    // Packet streams pass no parameters; their codec has to learn them from the stream itself.
    if (par) ff_->avcodec_parameters_to_context(codec_, par);
    // One thread avoids the delay of frame threading, which holds back pictures in proportion to
    // its threads.
    codec_->thread_count = 1;
    if (ff_->avcodec_open2(codec_, c, nullptr) < 0) {
        close_codec();
        return false;
    }
    have_pending_ = false;
    preroll_ = true;
    return true;
}

void VideoPipeline::close_codec() {
    // Freeing also nulls codec_, which step relies on to tell that no codec is open.
    ff_->avcodec_free_context(&codec_);
    if (parser_) ff_->av_parser_close(parser_);
    parser_ = nullptr;
    parsed_.clear();
    have_pending_ = false;
    converter_.reset();  // a new stream gets its own
}

// The playback jumped (start, seek, loop): find the picture at the clock again.
void VideoPipeline::seek(Turn& t) {
    generation_ = t.generation;
    have_pending_ = false;
    eof_ = false;
    // Converts the clock to the stream's units: at a time base of 1/90000, 90000 becomes 180000.
    // The backward flag lands on a point at or before that time, so decoding can reach the wanted
    // picture; present_due drops those it passes over.
    int64_t ts = ff_->av_rescale(t.stc, time_den_, 45000 * time_num_);
    if (ff_->av_seek_frame(demux_->format(), stream_, ts, AVSEEK_FLAG_BACKWARD) < 0) {
        path_.clear();  // cannot seek: read it again from the start
        open_file(t);
        return;
    }
    // Discards pictures of the old position and also lets a codec that was drained at the end of
    // the file accept packets again.
    ff_->avcodec_flush_buffers(codec_);
    preroll_ = true;
}

// Asks the codec for a picture before feeding it, since one packet may yield none or several.
// After the end of the file the loop still collects the drained pictures, and gives up only when
// receive has no more.
bool VideoPipeline::decode_next(const Turn& t) {
    for (;;) {
        if (receive()) return true;
        if (eof_) return false;
        if (!(t.packets ? feed_packets() : feed_file())) return false;
    }
}

bool VideoPipeline::receive() {
    if (ff_->avcodec_receive_frame(codec_, pending_) < 0) return false;
    int64_t ts = pending_->best_effort_timestamp;
    uint32_t step = codec_->framerate.num > 0 ? (uint32_t)(45000ll * codec_->framerate.den / codec_->framerate.num)
                                             : DEFAULT_FRAME_45K;
    // A picture without a time stamp is placed one frame after the previous one, at 25 frames per
    // second 45000 / 25 = 1800 units later.
    pending_pts_ = ts == AV_NOPTS_VALUE ? last_pts_ + step : (uint32_t)ff_->av_rescale(ts, 45000 * time_num_, time_den_);
    last_pts_ = pending_pts_;
    have_pending_ = true;
    MediaLock lk(media_mutex());
    d_->decoded++;
    return true;
}

bool VideoPipeline::feed_file() {
    for (;;) {
        if (ff_->av_read_frame(demux_->format(), pkt_) < 0) {
            ff_->avcodec_send_packet(codec_, nullptr);  // drain the last pictures
            eof_ = true;
            return true;
        }
        bool ours = pkt_->stream_index == stream_;
        if (ours) ff_->avcodec_send_packet(codec_, pkt_);
        ff_->av_packet_unref(pkt_);
        // Returns after one packet of the stream, so decode_next empties the codec before giving
        // it another.
        if (ours) return true;
    }
}

// PES packets do not end where pictures do, so the parser regroups their bytes into whole codec
// packets. One PES packet may complete none, leaving the loop to fetch the next, or several, which
// then wait in parsed_.
bool VideoPipeline::feed_packets() {
    while (parsed_.empty()) {
        PesPacket pes;
        {
            MediaLock lk(media_mutex());
            if (d_->packets.empty()) return false;
            pes = std::move(d_->packets.front());
            d_->packets.pop_front();
        }
        int64_t pts = pes.has_pts ? (int64_t)pes.pts45 : AV_NOPTS_VALUE;
        int left = (int)pes.payload.size();
        pes.payload.resize(pes.payload.size() + AV_INPUT_BUFFER_PADDING_SIZE);  // the parser reads past the end
        const uint8_t* data = pes.payload.data();
        while (left > 0) {
            uint8_t* out = nullptr;
            int out_size = 0;
            int used = ff_->av_parser_parse2(parser_, codec_, &out, &out_size, data, left, pts, pts, 0);
            // No input used and no output would repeat forever, so the rest of this payload is
            // given up.
            if (used <= 0 && out_size == 0) break;
            data += used;
            left -= used;
            if (out_size > 0) {
                // The parser's output may point into its own buffer or into the payload, neither
                // of which outlasts this loop, so it is copied.
                std::vector<uint8_t> packet(out, out + out_size);
                packet.resize(packet.size() + AV_INPUT_BUFFER_PADDING_SIZE);
                parsed_.push_back({std::move(packet), parser_->pts});
            }
        }
    }
    Parsed& p = parsed_.front();
    pkt_->data = p.data.data();
    pkt_->size = (int)(p.data.size() - AV_INPUT_BUFFER_PADDING_SIZE);
    pkt_->pts = p.pts;
    pkt_->dts = AV_NOPTS_VALUE;
    ff_->avcodec_send_packet(codec_, pkt_);
    // pkt_ only borrowed these bytes and the codec made its own copy; the pointer must be cleared
    // before pop_front frees them.
    pkt_->data = nullptr;
    pkt_->size = 0;
    parsed_.pop_front();
    return true;
}

// Shows the newest picture whose time has come, dropping the ones it passes over.
unsigned VideoPipeline::present_due(const Turn& t) {
    if (!t.stc_valid) return 5;
    // The signed difference stays right when the 32-bit clock wraps: a picture at 16 with the
    // clock at 0xFFFFFFF0 is 32 ahead.
    int32_t ahead = (int32_t)(pending_pts_ - t.stc);
    if (ahead > 0 && !preroll_) return wait_for(ahead);
    preroll_ = false;
    uint32_t pts = pending_pts_;
    for (int drops = 0;; drops++) {
        // Swapping frees pending_ for the next decode while the candidate stays in shown_; its
        // time is saved first because receive overwrites pending_pts_. With the clock at 10000 and
        // pictures at 8200, 10000 and 11800, the first is dropped, the second shown, and the third
        // stays pending with a wait of 1844 / 45 = 40 ms.
        std::swap(pending_, shown_);
        pts = pending_pts_;
        have_pending_ = false;
        if (drops == MAX_DROPS_PER_TURN || !decode_next(t) || (int32_t)(pending_pts_ - t.stc) > 0) break;
        MediaLock lk(media_mutex());
        d_->drops++;
    }
    show(pts);
    MediaLock lk(media_mutex());
    d_->queued = (have_pending_ ? 1u : 0u) + (unsigned)d_->packets.size();
    return have_pending_ ? wait_for((int32_t)(pending_pts_ - t.stc)) : 5;
}

// Hands the picture to the windows as decoded: it is converted only if something reads it.
void VideoPipeline::show(uint32_t pts) {
    int w = shown_->width, h = shown_->height;
    if (w <= 0 || h <= 0) return;
    if (converter_ == nullptr || !picture_converter_fits(*converter_, w, h, shown_->format))
        converter_ = picture_converter_make(w, h, shown_->format);
    std::shared_ptr<PlatVideoPicture> picture = decoded_picture_make(shown_, converter_);
    if (picture == nullptr) return;
    {
        MediaLock lk(media_mutex());
        // Decoded from data a flush has dropped since: a flushed decoder shows nothing of it.
        if (from_packets_ && d_->flushes != flushes_) return;
        d_->picture = picture;
        d_->pts = pts;
        d_->width = (unsigned)w;
        d_->height = (unsigned)h;
        d_->displayed++;
    }
    // Called with the lock released, as is first_picture_seen, which takes it itself.
    plat_input_show_picture(&d_->connector, picture);
    first_picture_seen(pts);
}

// Setting the flag under the lock lets one caller through until it is cleared again. The callback
// is copied there but fired afterwards, so its handler does not run with the lock held by this
// method.
void VideoPipeline::first_picture_seen(uint32_t) {
    NEXUS_CallbackDesc cb{};
    {
        MediaLock lk(media_mutex());
        if (d_->first_pts_passed) return;
        d_->first_pts_passed = true;
        cb = d_->settings.firstPts;
    }
    media_callback_fire(d_, cb);
}
