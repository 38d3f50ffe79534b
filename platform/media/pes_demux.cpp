/*
 * Buffers the bytes fed in and walks them with a read position, at_, that next moves on one unit
 * at a time. unit_length measures the unit at that position; next steps over it, or over a single
 * byte when no unit starts there, and has parse separate header, time stamp and payload. A packet
 * split between two feeds stays in the buffer until the rest arrives.
 */
#include "platform/media/pes_demux.h"

namespace {
constexpr uint8_t PACK = 0xBA, END = 0xB9, PRIVATE_1 = 0xBD;

bool start_code(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 1; }

// The 33-bit 90 kHz stamp is spread over five bytes with marker bits between its parts; halved to
// 45 kHz it fits 32 bits. Hex bytes 21 00 05 BF 21 give 65536 + 24448 + 16 = 90000, so the result
// is 45000, one second.
uint32_t pts45_at(const uint8_t* p) {
    uint64_t pts = ((uint64_t)(p[0] & 0x0E) << 29) | ((uint64_t)p[1] << 22) | ((uint64_t)(p[2] & 0xFE) << 14) |
                   ((uint64_t)p[3] << 7) | ((uint64_t)p[4] >> 1);
    return (uint32_t)(pts >> 1);
}

bool media_stream(uint8_t id) { return id == PRIVATE_1 || (id >= 0xC0 && id <= 0xEF); }
}  // namespace

void PesDemux::feed(const uint8_t* data, size_t n) {
    // Consumed bytes are erased only once they fill more than half the buffer, so each erase moves
    // fewer bytes than it drops.
    if (at_ > 0 && at_ * 2 > buf_.size()) {
        buf_.erase(buf_.begin(), buf_.begin() + (long)at_);
        at_ = 0;
    }
    buf_.insert(buf_.end(), data, data + n);
}

void PesDemux::reset() {
    buf_.clear();
    at_ = 0;
}

long PesDemux::unit_length() const {
    size_t have = buf_.size() - at_;
    if (have < 6) return 0;
    const uint8_t* p = &buf_[at_];
    if (!start_code(p)) return -1;
    if (p[3] == PACK) {
        if (have < 14) return 0;
        if ((p[4] & 0xC0) == 0x40) return 14 + (p[13] & 7);
        return 12;
    }
    if (p[3] == END) return 4;
    if (p[3] < END) return -1;  // a start code of the elementary stream: not ours
    return 6 + ((long)p[4] << 8 | p[5]);
}

bool PesDemux::next(PesPacket& packet) {
    for (;;) {
        long len = unit_length();
        if (len < 0) {
            at_++;
            continue;
        }
        if (len == 0 || buf_.size() - at_ < (size_t)len) return false;
        const uint8_t* p = &buf_[at_];
        at_ += (size_t)len;
        if (len > 6 && media_stream(p[3])) {
            parse(p, (size_t)len, packet);
            return true;
        }
    }
}

void PesDemux::parse(const uint8_t* p, size_t len, PesPacket& packet) const {
    packet = PesPacket{};
    packet.number = p[3];
    size_t i = 6;
    if ((p[6] & 0xC0) == 0x80) {  // MPEG-2 PES header
        if (len < 9) return;
        size_t header_end = 9 + (size_t)p[8];
        if ((p[7] & 0x80) && len >= 14) {
            packet.has_pts = true;
            packet.pts45 = pts45_at(p + 9);
        }
        i = header_end;
    } else {  // MPEG-1: stuffing, buffer size, time stamps
        while (i < len && p[i] == 0xFF) i++;
        if (i < len && (p[i] & 0xC0) == 0x40) i += 2;
        if (i < len && (p[i] & 0xE0) == 0x20 && i + 5 <= len) {
            packet.has_pts = true;
            packet.pts45 = pts45_at(p + i);
            // Bit 0x10 says that a decoding time follows the presentation time, five bytes each.
            i += (p[i] & 0x10) ? 10 : 5;
        } else {
            i++;
        }
    }
    if (i >= len) return;
    if (packet.number == PRIVATE_1) {
        uint8_t sub = p[i];
        packet.number = (unsigned)sub << 8 | PRIVATE_1;
        // Sub-stream headers: AC-3 and DTS 4 bytes, LPCM 7.
        i += (sub >= 0xA0 && sub <= 0xAF) ? 7 : (sub >= 0x80 && sub <= 0x8F) ? 4 : 1;
        if (i >= len) return;
    }
    packet.payload.assign(p + i, p + len);
}
