// A title-set IFO opened for checked reads: every read must lie wholly inside the file, so no
// offset or count taken from the disc reaches past it. Big-endian helpers for its fields.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/host/plat_fs.h"

inline uint32_t dvd_be32(const unsigned char* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}
inline uint16_t dvd_be16(const unsigned char* p) { return (uint16_t)(p[0] << 8 | p[1]); }

class DvdIfoFile {
public:
    explicit DvdIfoFile(const char* path) : f_(plat_fopen(path, "rb")) {
        if (f_ != nullptr && fseeko(f_, 0, SEEK_END) == 0) size_ = ftello(f_);
    }
    ~DvdIfoFile() { close(); }
    DvdIfoFile(const DvdIfoFile&) = delete;
    DvdIfoFile& operator=(const DvdIfoFile&) = delete;

    bool is_open() const { return f_ != nullptr; }
    long long size() const { return size_; }
    void close() {
        if (f_ != nullptr) fclose(f_);
        f_ = nullptr;
    }
    // n bytes at byte at; false (nothing read) when they pass the end of the file or the read fails.
    bool read(long long at, void* buf, long n) const {
        if (f_ == nullptr || at < 0 || n < 0 || at + n > size_) return false;
        return fseeko(f_, at, SEEK_SET) == 0 && fread(buf, 1, (size_t)n, f_) == (size_t)n;
    }
    bool be32(long long at, uint32_t* v) const {
        unsigned char b[4];
        if (!read(at, b, 4)) return false;
        *v = dvd_be32(b);
        return true;
    }

private:
    FILE* f_;
    long long size_ = 0;
};

// The IFO of title set ifoflag (from 0) on the mounted disc: "vts_NN_0.ifo".
inline void dvd_ifo_path(int ifoflag, char* path, size_t size) {
    snprintf(path, size, "%s/%s/vts_%02d_0.ifo", "/mnt/cdrom", "video_ts", ifoflag + 1);
}
