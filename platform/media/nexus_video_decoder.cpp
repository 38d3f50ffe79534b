/*
 * Manages video decoders from opening to closing and reports what they are doing. Start() resets
 * the counters and runs a VideoPipeline on the decoder's worker thread; Stop() ends the thread
 * before it frees the pipeline, and Close() goes through Stop(). The state shared with that thread
 * is reset and read here under media_mutex(). The current picture can also be taken out as a
 * striped surface, whose pixels are read through a separate call.
 */
#include "platform/display/nexus_video_window.h"
#include "platform/media/media_callbacks.h"
#include "platform/media/media_trace.h"
#include "platform/media/nexus_media_impl.h"
#include "platform/media/video_pipeline.h"

NEXUS_VideoDecoderHandle NEXUS_VideoDecoder_Open(unsigned index, const NEXUS_VideoDecoderOpenSettings*) {
    MediaLock lk(media_mutex());
    if (index >= PLAT_VIDEO_DECODERS || video_decoder_slots[index]) return nullptr;
    NEXUS_VideoDecoder* d = new NEXUS_VideoDecoder;
    d->index = index;
    // Lets code that holds only the connector find its way back to the decoder.
    d->connector.decoder = d;
    // Set at opening and not by Start(), so a trick state chosen later stays in force across a
    // stop and a new start.
    d->trick.rate = NEXUS_NORMAL_DECODE_RATE;
    video_decoder_slots[index] = d;
    media_trace("VideoDecoder_Open", "video" + std::to_string(index));
    return d;
}

void NEXUS_VideoDecoder_Close(NEXUS_VideoDecoderHandle decoder) {
    if (decoder == nullptr) return;
    // The worker and the pipeline both refer to the decoder, so they have to be gone before the
    // delete. Stop() takes media_mutex() itself and returns at once if nothing was started.
    NEXUS_VideoDecoder_Stop(decoder);
    NEXUS_VideoInput_Shutdown(&decoder->connector);
    media_trace("VideoDecoder_Close", "video" + std::to_string(decoder->index));
    MediaLock lk(media_mutex());
    if (video_decoder_slots[decoder->index] == decoder) video_decoder_slots[decoder->index] = nullptr;
    lk.unlock();
    delete decoder;
}

NEXUS_VideoInput NEXUS_VideoDecoder_GetConnector(NEXUS_VideoDecoderHandle decoder) {
    // The connector is part of the decoder: the caller does not own it, and it is gone after
    // Close().
    return decoder ? &decoder->connector : nullptr;
}

void NEXUS_VideoDecoder_GetSettings(NEXUS_VideoDecoderHandle decoder, NEXUS_VideoDecoderSettings* settings) {
    plat_get_settings(media_mutex(), decoder, &NEXUS_VideoDecoder::settings, settings);
}

NEXUS_Error NEXUS_VideoDecoder_SetSettings(NEXUS_VideoDecoderHandle decoder, const NEXUS_VideoDecoderSettings* settings) {
    return plat_set_settings(media_mutex(), decoder, &NEXUS_VideoDecoder::settings, settings);
}

void NEXUS_VideoDecoder_GetDefaultStartSettings(NEXUS_VideoDecoderStartSettings* settings) {
    *settings = NEXUS_VideoDecoderStartSettings{};
    // The caller still has to fill in pidChannel; Start() refuses settings without one.
    settings->codec = NEXUS_VideoCodec_eMpeg2;
}

NEXUS_Error NEXUS_VideoDecoder_Start(NEXUS_VideoDecoderHandle decoder,
                                     const NEXUS_VideoDecoderStartSettings* settings) {
    if (decoder == nullptr || settings == nullptr || settings->pidChannel == nullptr) return NEXUS_INVALID_PARAMETER;
    {
        MediaLock lk(media_mutex());
        // A second start leaves the running one untouched; changing the stream takes a Stop()
        // first.
        if (decoder->started) return NEXUS_NOT_SUPPORTED;
        media_trace("VideoDecoder_Start", "video" + std::to_string(decoder->index));
        decoder->start = *settings;
        decoder->started = true;
        // Status values of the previous run are cleared before the worker exists, so a GetStatus()
        // right after the start does not report them.
        decoder->first_pts_passed = false;
        decoder->pts = 0;
        decoder->queued = decoder->decoded = decoder->displayed = decoder->drops = 0;
        decoder->packets.clear();
    }
    decoder->pipeline = std::make_unique<VideoPipeline>(decoder);
    // The worker is given a plain pointer, so the pipeline is built before the thread starts and
    // must outlive it; Stop() keeps that order.
    VideoPipeline* pipeline = decoder->pipeline.get();
    decoder->worker.start("video decoder " + std::to_string(decoder->index), [pipeline] { return pipeline->step(); });
    return NEXUS_SUCCESS;
}

void NEXUS_VideoDecoder_Stop(NEXUS_VideoDecoderHandle decoder) {
    if (decoder == nullptr) return;
    {
        MediaLock lk(media_mutex());
        if (!decoder->started) return;
        media_trace("VideoDecoder_Stop", "video" + std::to_string(decoder->index));
        // Cleared under the lock before the thread is stopped, so a status read in between already
        // shows the decoder as stopped with an empty queue.
        decoder->started = false;
        decoder->packets.clear();
        decoder->queued = 0;
    }
    // The order matters: once the worker has ended, no further step can use the pipeline or raise
    // a callback, so the cancel catches what is pending and the pipeline can be freed.
    decoder->worker.stop();
    media_callback_cancel(decoder);
    decoder->pipeline.reset();
    // The board mutes the video at a stop: an item that starts no video (music) shows black, not
    // the last picture of the item before it.
    plat_input_clear_picture(&decoder->connector);
}

void NEXUS_VideoDecoder_Flush(NEXUS_VideoDecoderHandle decoder) {
    if (decoder == nullptr) return;
    MediaLock lk(media_mutex());
    decoder->packets.clear();
    // Nothing of the new data is shown yet: the status reports no picture (presentation time 0)
    // until one is, as after a start, not the last picture of the data flushed.
    decoder->pts = 0;
    // Counted even when no packet was queued. The decoded, displayed and dropped totals run on
    // across a flush; only Start() sets them back to zero.
    decoder->flushes++;
    decoder->worker.wake();
}

NEXUS_Error NEXUS_VideoDecoder_GetStatus(NEXUS_VideoDecoderHandle decoder, NEXUS_VideoDecoderStatus* status) {
    if (decoder == nullptr || status == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    *status = NEXUS_VideoDecoderStatus{};
    status->started = decoder->started;
    status->firstPtsPassed = decoder->first_pts_passed;
    status->pts = decoder->pts;
    // Source and display size are both reported from the one decoded size.
    status->sourceHorizontalSize = status->displayHorizontalSize = decoder->width;
    status->sourceVerticalSize = status->displayVerticalSize = decoder->height;
    status->queueDepth = decoder->started ? decoder->queued : 0;
    status->numDecoded = decoder->decoded;
    status->numDisplayed = decoder->displayed;
    status->numDisplayDrops = decoder->drops;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_VideoDecoder_GetStreamInformation(NEXUS_VideoDecoderHandle decoder,
                                                    NEXUS_VideoDecoderStreamInformation* info) {
    if (decoder == nullptr || info == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    *info = NEXUS_VideoDecoderStreamInformation{};
    // The width alone decides, so this does not depend on whether the decoder is started at the
    // moment.
    info->valid = decoder->width > 0;
    info->sourceHorizontalSize = decoder->width;
    info->sourceVerticalSize = decoder->height;
    info->frameRate = decoder->frame_rate;
    info->streamProgressive = decoder->progressive;
    return NEXUS_SUCCESS;
}

void NEXUS_VideoDecoder_GetTrickState(NEXUS_VideoDecoderHandle decoder, NEXUS_VideoDecoderTrickState* state) {
    MediaLock lk(media_mutex());
    *state = decoder->trick;
}

NEXUS_Error NEXUS_VideoDecoder_SetTrickState(NEXUS_VideoDecoderHandle decoder,
                                             const NEXUS_VideoDecoderTrickState* state) {
    if (decoder == nullptr || state == nullptr) return NEXUS_INVALID_PARAMETER;
    MediaLock lk(media_mutex());
    // Replaces the whole state. To change one field, read the state with GetTrickState() first and
    // pass it back altered.
    decoder->trick = *state;
    decoder->worker.wake();
    return NEXUS_SUCCESS;
}

NEXUS_StripedSurfaceHandle NEXUS_VideoDecoder_CreateStripedSurface(NEXUS_VideoDecoderHandle decoder) {
    if (decoder == nullptr) return nullptr;
    MediaLock lk(media_mutex());
    // Without a picture there is nothing to wrap, so callers must expect null, for example before
    // the first one is decoded.
    if (!decoder->picture) return nullptr;
    // The caller owns the surface and releases it with either of the two destroy functions below,
    // once.
    return new NEXUS_StripedSurface{decoder->picture};
}

void NEXUS_VideoDecoder_DestroyStripedSurface(NEXUS_VideoDecoderHandle, NEXUS_StripedSurfaceHandle surface) {
    // The decoder plays no part in the release, and a null surface is allowed.
    delete surface;
}

void NEXUS_StripedSurface_Destroy(NEXUS_StripedSurfaceHandle surface) { delete surface; }

NEXUS_Error NEXUS_StripedSurface_GetStatus(NEXUS_StripedSurfaceHandle surface, NEXUS_StripedSurfaceStatus* status) {
    if (surface == nullptr || status == nullptr) return NEXUS_INVALID_PARAMETER;
    // The size comes from the picture without asking for its pixels, so this call does not request
    // the conversion that plat_striped_surface_pixels() may cause.
    status->width = (unsigned)surface->picture->width();
    status->height = (unsigned)surface->picture->height();
    return NEXUS_SUCCESS;
}

const uint32_t* plat_striped_surface_pixels(NEXUS_StripedSurfaceHandle surface, unsigned* width,
                                            unsigned* height) {
    if (surface == nullptr) return nullptr;
    const uint32_t* pixels = surface->picture->pixels();  // converted on the first read
    // Width and height are optional. If the picture yields no pixels they are set to 0 along with
    // the null result, but for a null surface they are left unwritten, so test the returned
    // pointer first.
    if (width) *width = pixels ? (unsigned)surface->picture->width() : 0;
    if (height) *height = pixels ? (unsigned)surface->picture->height() : 0;
    return pixels;
}
