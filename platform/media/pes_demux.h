// Splits the bytes of an MPEG program stream (MPEG-1 or MPEG-2 packs, as video CDs and DVDs
// carry them) into PES packets, skipping anything between start codes (sector headers of raw
// disc sectors, padding).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct PesPacket {
    unsigned number = 0;  // stream id; private stream 1 as sub-stream id << 8 | 0xBD
    bool has_pts = false;
    uint32_t pts45 = 0;   // presentation time, 45 kHz
    std::vector<uint8_t> payload;
};

class PesDemux {
public:
    void feed(const uint8_t* data, size_t n);
    // The next whole packet of a video, audio or private stream; false until one is complete.
    bool next(PesPacket& packet);
    void reset();
    size_t buffered() const { return buf_.size() - at_; }

private:
    // Length of the unit at at_ (pack, header, packet), 0 when more bytes are needed, or
    // -1 when at_ is not a start code.
    long unit_length() const;
    void parse(const uint8_t* p, size_t len, PesPacket& packet) const;

    std::vector<uint8_t> buf_;
    size_t at_ = 0;
};
