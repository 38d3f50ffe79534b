// The work of one started video decoder, run by its worker thread: take the stream from the
// decoder's PID channel (a file playback, or packets a playpump delivered), decode it with
// the host's codecs, and present each picture when the STC reaches its time, dropping
// pictures when behind.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/nexus_media_impl.h"

// The platform code of a frame rate in frames per second (unknown when none matches).
NEXUS_VideoFrameRate frame_rate_of(double fps);

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;
struct FfmpegApi;
class PictureConverter;

class VideoPipeline {
public:
    explicit VideoPipeline(NEXUS_VideoDecoder* decoder);
    ~VideoPipeline();
    VideoPipeline(const VideoPipeline&) = delete;
    VideoPipeline& operator=(const VideoPipeline&) = delete;

    // One turn; returns how long to wait (ms) before the next.
    unsigned step();

private:
    // What the turn works from, read under the media lock.
    struct Turn {
        bool feed = false;  // a running feed
        bool hold = false;  // trick rate 0 or stopped by force
        bool decoding = true;
        uint32_t stc = 0;
        bool stc_valid = false;
        // From a playback:
        std::string path;
        std::shared_ptr<const MediaInfo> info;
        unsigned number = 0, generation = 0;
        std::unique_ptr<MediaDemux> spare;
        // From a playpump:
        bool packets = false;
        unsigned flushes = 0;
        NEXUS_VideoCodec codec = NEXUS_VideoCodec_eUnknown;
    };
    Turn read_turn();
    unsigned keep_time(const Turn& t);
    bool open_file(Turn& t);
    bool open_codec(int codec_id, const struct AVCodecParameters* par);
    void close_codec();
    void seek(Turn& t);
    // Decodes the next picture into pending_; false when none is available now.
    bool decode_next(const Turn& t);
    bool receive();
    bool feed_file();
    bool feed_packets();
    unsigned present_due(const Turn& t);
    void show(uint32_t pts);
    void first_picture_seen(uint32_t pts);

    NEXUS_VideoDecoder* d_;
    const FfmpegApi* ff_;  // null when the host's FFmpeg cannot be loaded
    // File source.
    std::string path_;
    unsigned number_ = 0, generation_ = 0;
    std::unique_ptr<MediaDemux> demux_;
    int stream_ = -1;
    bool eof_ = false;
    // Playpump source.
    bool from_packets_ = false;
    unsigned flushes_ = 0;
    AVCodecParserContext* parser_ = nullptr;
    struct Parsed {
        std::vector<uint8_t> data;
        int64_t pts;
    };
    std::deque<Parsed> parsed_;  // cut out by the parser, waiting for the codec
    // Decoding and presenting.
    AVCodecContext* codec_ = nullptr;
    AVPacket* pkt_ = nullptr;
    AVFrame* pending_ = nullptr;  // decoded, waiting for its time
    AVFrame* shown_ = nullptr;
    bool have_pending_ = false;
    bool preroll_ = false;  // the first picture after a start or seek shows at once
    uint32_t pending_pts_ = 0, last_pts_ = 0;
    int64_t time_num_ = 1, time_den_ = 45000;  // the codec's time stamps in seconds per unit
    std::shared_ptr<PictureConverter> converter_;  // for the stream's pictures of the current size
};

