/*
 * Scales and converts decoded frames to 32-bit pixels through libswscale. A converter is bound to
 * one source size and format and owns the swscale context; each picture shares it and holds the
 * frame taken over at construction. Reading a picture runs the frame through the converter, then
 * drops both, and the last holder of the converter frees the context.
 */
#include "platform/media/decoded_picture.h"

#include <algorithm>

#include "platform/media/ffmpeg_api.h"

namespace {
// Pictures larger than the biggest window are scaled down when converted.
constexpr int MAX_WIDTH = 1280, MAX_HEIGHT = 720;
}  // namespace

class PictureConverter {
public:
    PictureConverter(const FfmpegApi& ff, int width, int height, int format)
        : ff_(ff), width_(width), height_(height), format_(format) {
        // The tighter limit sets one factor for both sides, and 1.0 keeps small pictures from
        // growing: 2560x720 gives min(1, 0.5, 1) = 0.5, so 1280x360. A very flat picture such as
        // 4000x1 would truncate to height 0, hence the floor of 1.
        double scale = std::min({1.0, (double)MAX_WIDTH / width, (double)MAX_HEIGHT / height});
        out_width_ = std::max(1, (int)(width * scale));
        out_height_ = std::max(1, (int)(height * scale));
        sws_ = ff_.sws_getContext(width, height, (AVPixelFormat)format, out_width_, out_height_, AV_PIX_FMT_BGRA,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
    }
    ~PictureConverter() { ff_.sws_freeContext(sws_); }
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    bool fits(int width, int height, int format) const {
        return width == width_ && height == height_ && format == format_;
    }
    bool valid() const { return sws_ != nullptr; }
    int out_width() const { return out_width_; }
    int out_height() const { return out_height_; }
    const FfmpegApi& ff() const { return ff_; }

    // out must hold out_width_ * out_height_ pixels, rows packed without padding. sws_scale
    // returns the number of rows written, so zero or a negative error counts as failure.
    bool convert(const AVFrame* frame, uint32_t* out) {
        std::lock_guard<std::mutex> lk(mutex_);
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out), nullptr, nullptr, nullptr};
        int stride[4] = {out_width_ * 4, 0, 0, 0};
        return ff_.sws_scale(sws_, frame->data, frame->linesize, 0, height_, dst, stride) > 0;
    }

private:
    const FfmpegApi& ff_;
    int width_, height_, format_;
    int out_width_ = 0, out_height_ = 0;
    std::mutex mutex_;  // one conversion at a time: the context keeps scratch rows
    SwsContext* sws_ = nullptr;
};

namespace {
class DecodedPicture final : public PlatVideoPicture {
public:
    // The base and ff_ read converter before it is moved from; members initialise in declaration
    // order, so ff_ must stay declared ahead of converter_.
    DecodedPicture(AVFrame* frame, std::shared_ptr<PictureConverter> converter)
        : PlatVideoPicture(converter->out_width(), converter->out_height()),
          ff_(converter->ff()),
          converter_(std::move(converter)) {
        frame_ = ff_.av_frame_alloc();
        // If the allocation failed, the caller's frame keeps its reference and convert() later
        // returns false.
        if (frame_) ff_.av_frame_move_ref(frame_, frame);
    }
    ~DecodedPicture() override { ff_.av_frame_free(&frame_); }

private:
    bool convert(uint32_t* out) override {
        // Works once: a second call finds frame_ null and returns false before touching the
        // released converter.
        bool ok = frame_ != nullptr && converter_->convert(frame_, out);
        ff_.av_frame_free(&frame_);  // the decoder may have its buffer back
        converter_.reset();
        return ok;
    }
    const FfmpegApi& ff_;
    AVFrame* frame_ = nullptr;
    std::shared_ptr<PictureConverter> converter_;
};
}  // namespace

std::shared_ptr<PictureConverter> picture_converter_make(int width, int height, int format) {
    const FfmpegApi* ff = media_ffmpeg();
    // The constructor divides by width and height, so zero must be stopped here.
    if (width <= 0 || height <= 0 || ff == nullptr) return nullptr;
    auto converter = std::make_shared<PictureConverter>(*ff, width, height, format);
    return converter->valid() ? converter : nullptr;
}

bool picture_converter_fits(const PictureConverter& converter, int width, int height, int format) {
    return converter.fits(width, height, format);
}

std::shared_ptr<PlatVideoPicture> decoded_picture_make(AVFrame* frame, std::shared_ptr<PictureConverter> converter) {
    if (frame == nullptr || converter == nullptr) return nullptr;
    return std::make_shared<DecodedPicture>(frame, std::move(converter));
}
