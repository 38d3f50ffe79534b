// Where the touch-screen USB media pages lie: the video, audio and picture pages as the skin
// generator draws them and the tests read them back. Page rectangles are on the screen, the
// others relative to their page's corner; the audio page's TV picture is on the TV display.
#pragma once

namespace skin::usb_media {
// The video page: previous, rewind, play/pause, fast, next, back to the browser, close.
constexpr int VIDEO_PAGE[4] = {140, 70, 1000, 570};
constexpr int VIDEO_ICONS[7][4] = {
    {20, 480, 120, 56}, {150, 480, 120, 56}, {280, 480, 120, 56}, {410, 480, 120, 56},
    {540, 480, 120, 56}, {700, 64, 280, 60},  {700, 140, 280, 60},
};
constexpr int VIDEO_WINDOW[4] = {20, 64, 640, 360};
constexpr int VIDEO_TITLE[4] = {20, 14, 660, 40};
// The track, the filled part, the knob.
constexpr int VIDEO_BARS[3][4] = {{20, 440, 640, 20}, {20, 440, 640, 20}, {20, 440, 20, 20}};

constexpr int AUDIO_PAGE[4] = {240, 120, 800, 460};
constexpr int AUDIO_ICONS[7][4] = {
    {30, 180, 130, 60}, {180, 180, 130, 60}, {330, 180, 130, 60}, {480, 180, 130, 60},
    {630, 180, 130, 60}, {30, 300, 300, 60},  {470, 300, 300, 60},
};
constexpr int AUDIO_TITLE[4] = {30, 24, 740, 44};
constexpr int AUDIO_BARS[3][4] = {{30, 110, 560, 20}, {30, 110, 560, 20}, {30, 110, 20, 20}};
// Stretched over the whole TV display while a WAV file plays.
constexpr int AUDIO_TV[4] = {0, 0, 360, 240};

// The picture page: previous, next, back to the browser, close.
constexpr int PIC_PAGE[4] = {140, 70, 1000, 570};
constexpr int PIC_ICONS[4][4] = {{20, 500, 200, 56}, {240, 500, 200, 56}, {560, 500, 200, 56}, {780, 500, 200, 56}};
constexpr int PIC_VIEW[4] = {20, 64, 960, 424};
constexpr int PIC_TITLE[4] = {20, 14, 700, 40};
}  // namespace skin::usb_media
