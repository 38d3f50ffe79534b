// A picture a decoder hands to the video windows. On the board the windows scan the decoder's
// picture out in hardware; here a picture stays as decoded (its planes, kept alive by a
// reference) and becomes ARGB8888 only when something reads its pixels: a snapshot, a capture
// of the decoder's picture. It is converted once, on the first read, and the result is shared
// by every window and reader holding it.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class PlatVideoPicture {
public:
    // A picture that is already ARGB8888 (width x height words, copied).
    static std::shared_ptr<PlatVideoPicture> from_argb(const uint32_t* argb, int width, int height);
    virtual ~PlatVideoPicture();
    PlatVideoPicture(const PlatVideoPicture&) = delete;
    PlatVideoPicture& operator=(const PlatVideoPicture&) = delete;

    // The size of the pixels a read gives, known without converting.
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows of width words; converts on the first call. Null when the conversion failed.
    // Any thread; the pixels stay valid as long as the picture.
    const uint32_t* pixels();

protected:
    PlatVideoPicture(int width, int height);
    PlatVideoPicture(std::vector<uint32_t> argb, int width, int height);  // converted already
    // Fills out (width x height words) from the decoded planes and may let them go; false on
    // failure. Called once, under the picture's lock.
    virtual bool convert(uint32_t* out) = 0;

private:
    int width_, height_;
    std::mutex mutex_;  // guards the conversion; taken after the display lock
    bool tried_ = false;
    std::vector<uint32_t> argb_;
};

// Conversions done by every picture so far, and pictures alive now (for tests).
unsigned plat_video_conversions();
unsigned plat_video_pictures_alive();
