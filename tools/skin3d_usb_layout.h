// Where the touch-screen USB pages lie: the browser page and the USB disk found panel, as the
// skin generator draws them and the tests' packs copy them. Page rectangles are on the screen,
// the others relative to their page's corner.
#pragma once

namespace skin::usb {
constexpr int PAGE[4] = {200, 80, 880, 560};
// The browser's twelve icons in index order: level up, page up, page down, videos, music,
// pictures, this folder, all folders, in order, shuffled, repeat one, close.
constexpr int ICONS[12][4] = {
    {20, 60, 160, 48},  {20, 500, 110, 48}, {450, 500, 110, 48}, {600, 120, 260, 50},
    {600, 180, 260, 50}, {600, 240, 260, 50}, {600, 320, 127, 50}, {733, 320, 127, 50},
    {600, 400, 82, 50},  {689, 400, 82, 50},  {778, 400, 82, 50},  {740, 12, 120, 44},
};
constexpr int ROW_W = 560, ROW_H = 56;
constexpr int SEL[4] = {0, 0, ROW_W, ROW_H};
// The six list rows.
constexpr int ROW_X = 20, ROW_Y = 120, ROW_STEP = 62;

constexpr int FOUND[4] = {390, 250, 500, 220};
constexpr int FOUND_ICON[4] = {170, 150, 160, 52};
}  // namespace skin::usb

// The TV USB browser's skin on the 720 x 480 TV ("tv/<language>/tv_ir_usbplay_306.pcx"): the
// skin in TV coordinates, icons and rows relative to it, the play bar in TV coordinates with its
// filled part relative to it and the knob's size, and the help picture.
namespace skin::usb_tv {
constexpr int SKIN[4] = {40, 30, 640, 420};
constexpr int SEL[4] = {0, 0, 380, 44};
// Page keys at the foot of the list, then the column: videos, music, pictures, this folder, all
// folders, in order, shuffled, the chosen file alone; help at the top, close at the bottom.
constexpr int ICONS[12][4] = {
    {20, 364, 120, 40}, {280, 364, 120, 40}, {420, 52, 200, 36},  {420, 92, 200, 36},
    {420, 132, 200, 36}, {420, 172, 200, 36}, {420, 212, 200, 36}, {420, 252, 200, 36},
    {420, 292, 200, 36}, {420, 332, 200, 36}, {420, 8, 200, 36},   {420, 376, 200, 36},
};
constexpr int ROW_X = 20, ROW_Y = 52, ROW_STEP = 50, ROW_W = 380, ROW_H = 44;
constexpr int BAR[4] = {40, 370, 640, 76};
constexpr int BAR_FILL[4] = {20, 10, 600, 14};
constexpr int KNOB[4] = {0, 0, 22, 22};
constexpr int HELP[4] = {110, 50, 500, 380};
}  // namespace skin::usb_tv
