// Where the generated advertisement and feedback skins ("adv.pcx", "info_feedback.pcx") put
// their controls, in screen coordinates: the generator draws them there, the tests touch them
// there. Both screens leave the 3-D page's strip and common bar running, so their panels keep to
// the band between them (kGuestBand).
#pragma once
#include "tools/skin_setup_layout.h"

namespace guest_layout {
using setup_layout::Area;

// Below the scrolling strip (y 20 to 52) and above the common bar (from y 652).
constexpr Area kGuestBand = {0, 60, 1280, 580};

// The advertisement screen: the pictures / videos tabs, exit, the message line, the window.
constexpr Area kAdvPanel = {160, 60, 960, 580};
constexpr Area adv_tab(int i) { return Area{420 + 200 * i, 70, 180, 50}; }
constexpr Area kAdvExit = {1010, 70, 92, 50};
constexpr Area kAdvTip = {200, 596, 880, 32};
constexpr Area kAdvWindow = {240, 134, 800, 450};

// The feedback form: exit, page keys and page label, submit; the fields; the result line; the
// handwriting pad (its three keys, eight candidates and the writing area).
constexpr Area kFbPanel = {140, 60, 1000, 580};
constexpr Area kFbExit = {1030, 70, 96, 44};
constexpr Area kFbPrev = {250, 476, 110, 44};
constexpr Area kFbNext = {500, 476, 110, 44};
constexpr Area kFbSubmit = {540, 568, 200, 56};
constexpr Area kFbPageLabel = {370, 482, 120, 32};
constexpr Area kFbSongsCaption = {250, 346, 300, 30};
constexpr Area fb_song(int r) { return Area{250, 380 + 48 * r, 250, 40}; }
constexpr Area fb_singer(int r) { return Area{560, 380 + 48 * r, 170, 40}; }
constexpr Area kFbName = {250, 124, 220, 40};
constexpr Area kFbTel = {580, 124, 220, 40};
constexpr Area kFbAddr = {250, 172, 550, 40};
constexpr Area kFbAdvice = {250, 220, 550, 120};
constexpr Area kFbTip = {440, 528, 400, 32};
constexpr Area fb_pad_key(int i) { return Area{830 + 100 * i, 392, 92, 44}; }
constexpr Area fb_choice(int i) { return Area{830 + 37 * i, 446, 34, 40}; }
constexpr Area kFbWrite = {830, 124, 290, 260};
constexpr int kFbSongLen = 20, kFbSingerLen = 10, kFbNameLen = 20, kFbTelLen = 20, kFbAddrLen = 50, kFbAdviceLen = 200;

}  // namespace guest_layout
