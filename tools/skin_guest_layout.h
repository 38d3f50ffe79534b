// Where the generated advertisement and feedback skins ("adv.pcx", "info_feedback.pcx") put
// their controls, in screen coordinates: the generator draws them there, the tests touch them
// there.
#pragma once
#include "tools/skin_setup_layout.h"

namespace guest_layout {
using setup_layout::Area;

// The advertisement screen: the pictures / videos tabs, exit, the message line, the window.
constexpr Area kAdvPanel = {160, 40, 960, 640};
constexpr Area adv_tab(int i) { return Area{420 + 200 * i, 52, 180, 50}; }
constexpr Area kAdvExit = {1010, 52, 92, 50};
constexpr Area kAdvTip = {200, 622, 880, 32};
constexpr Area kAdvWindow = {224, 120, 832, 468};

// The feedback form: exit, page keys and page label, submit; the fields; the result line; the
// handwriting pad (its three keys, eight candidates and the writing area).
constexpr Area kFbPanel = {140, 30, 1000, 660};
constexpr Area kFbExit = {1030, 42, 96, 48};
constexpr Area kFbPrev = {250, 520, 110, 48};
constexpr Area kFbNext = {500, 520, 110, 48};
constexpr Area kFbSubmit = {540, 612, 200, 60};
constexpr Area kFbPageLabel = {370, 528, 120, 32};
constexpr Area fb_song(int r) { return Area{250, 410 + 54 * r, 250, 44}; }
constexpr Area fb_singer(int r) { return Area{560, 410 + 54 * r, 170, 44}; }
constexpr Area kFbName = {250, 96, 220, 44};
constexpr Area kFbTel = {580, 96, 220, 44};
constexpr Area kFbAddr = {250, 152, 550, 44};
constexpr Area kFbAdvice = {250, 208, 550, 150};
constexpr Area kFbTip = {440, 572, 400, 32};
constexpr Area fb_pad_key(int i) { return Area{830 + 100 * i, 416, 92, 44}; }
constexpr Area fb_choice(int i) { return Area{830 + 37 * i, 470, 34, 40}; }
constexpr Area kFbWrite = {830, 96, 290, 306};
constexpr int kFbSongLen = 20, kFbSingerLen = 10, kFbNameLen = 20, kFbTelLen = 20, kFbAddrLen = 50, kFbAdviceLen = 200;

}  // namespace guest_layout
