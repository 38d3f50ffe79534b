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
