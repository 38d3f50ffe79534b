/*
 * Counts conversions and live pictures, and turns a picture into ARGB when its pixels are first
 * read. Each read goes through pixels(), which runs the subclass's convert() under the picture's
 * mutex and keeps the result in argb_. Both constructors and the destructor keep the live count in
 * step.
 */
#include "platform/display/plat_video_picture.h"

#include <atomic>
#include <utility>

namespace {
// Written by any thread that converts or frees a picture; only counted.
std::atomic<unsigned> g_conversions{0}, g_alive{0};

// Pixels given ready: nothing to convert.
class ArgbPicture final : public PlatVideoPicture {
public:
    ArgbPicture(const uint32_t* argb, int width, int height)
        : PlatVideoPicture(std::vector<uint32_t>(argb, argb + (size_t)width * (size_t)height), width, height) {}

private:
    // Not reached through pixels(): the base constructor used here sets tried_ already.
    bool convert(uint32_t*) override { return false; }
};
}  // namespace

std::shared_ptr<PlatVideoPicture> PlatVideoPicture::from_argb(const uint32_t* argb, int width, int height) {
    if (argb == nullptr || width <= 0 || height <= 0) return nullptr;
    return std::make_shared<ArgbPicture>(argb, width, height);
}

PlatVideoPicture::PlatVideoPicture(int width, int height) : width_(width), height_(height) { g_alive++; }

PlatVideoPicture::PlatVideoPicture(std::vector<uint32_t> argb, int width, int height)
    : width_(width), height_(height), tried_(true), argb_(std::move(argb)) {
    g_alive++;
}

PlatVideoPicture::~PlatVideoPicture() { g_alive--; }

const uint32_t* PlatVideoPicture::pixels() {
    std::lock_guard<std::mutex> lk(mutex_);
    if (!tried_) {
        // Set before the attempt, so a failed conversion is not tried again; the emptied argb_
        // then makes later reads return null.
        tried_ = true;
        argb_.resize((size_t)width_ * (size_t)height_);
        g_conversions++;
        if (!convert(argb_.data())) argb_ = {};
    }
    return argb_.empty() ? nullptr : argb_.data();
}

unsigned plat_video_conversions() { return g_conversions.load(); }
unsigned plat_video_pictures_alive() { return g_alive.load(); }
