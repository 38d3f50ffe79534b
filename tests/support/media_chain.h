// A file playback of a test clip on STC channel 0 and playpump 0, with a video and an audio
// decoder that can be started on its streams; everything is stopped and closed at the end.
#pragma once
#include <atomic>
#include <string>

#include <cstdint>
#include <vector>

#include "platform/display/nexus_display.h"
#include "platform/media/nexus_media.h"
#include "support/test_root.h"

struct MediaChain {
    NEXUS_StcChannelHandle stc;
    NEXUS_PlaypumpHandle pump;
    NEXUS_PlaybackHandle playback;
    NEXUS_FilePlayHandle file = nullptr;
    NEXUS_VideoDecoderHandle video = nullptr;
    NEXUS_AudioDecoderHandle audio = nullptr;
    std::atomic<int> ends{0}, first_pts{0};  // end-of-stream and first-picture callbacks seen

    MediaChain();
    ~MediaChain();
    MediaChain(const MediaChain&) = delete;
    MediaChain& operator=(const MediaChain&) = delete;

    // Puts the clip under the root as "/mnt/net1/<clip>", opens it and sets up the playback.
    // False when the file cannot be opened.
    bool open(const TestRoot& root, const std::string& clip, NEXUS_TransportType transport,
              NEXUS_PlaybackLoopMode at_end);
    NEXUS_Error start_video(unsigned pid, NEXUS_VideoCodec codec);
    NEXUS_Error start_audio(unsigned pid, NEXUS_AudioCodec codec);
    NEXUS_Error start();

    uint32_t stc_now();
    NEXUS_PlaybackStatus status();
    NEXUS_VideoDecoderStatus video_status();
};

// The two displays with one video window each (TV and touch screen), closed at the end.
struct TwoScreens {
    NEXUS_DisplayHandle display[2];
    NEXUS_VideoWindowHandle tv, touch;

    TwoScreens();
    ~TwoScreens();
    TwoScreens(const TwoScreens&) = delete;
    TwoScreens& operator=(const TwoScreens&) = delete;

    // The picture a window shows now (empty when none), with its size.
    static std::vector<uint32_t> picture(NEXUS_VideoWindowHandle window, int* width = nullptr,
                                         int* height = nullptr);
};
