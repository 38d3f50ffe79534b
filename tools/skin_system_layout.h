// Where the generated skins of the system settings tab and its sub-screens put their controls,
// in screen coordinates: the generator draws them there, and the tests touch them there. The
// pages use the tab page's panel, tab bar and exit of skin_setup_layout.h.
#pragma once
#include "tools/skin_setup_layout.h"

namespace system_layout {
using setup_layout::Area;

// The system settings tab ("sys_setup.pcx"). Left: six switches (left half off, right half on)
// and the two bars. Right: the language, peripheral, search and wireless rows, the labels.
constexpr int kCaptionX = 190, kSwitchX = 360;
constexpr Area sys_switch(int i) { return Area{kSwitchX, 146 + 50 * i, 120, 40}; }
constexpr Area kVolMinus = {360, 448, 50, 44}, kVolValue = {415, 448, 80, 44}, kVolPlus = {500, 448, 50, 44};
constexpr Area kScoreMinus = {360, 502, 50, 44}, kScoreValue = {415, 502, 80, 44}, kScorePlus = {500, 502, 50, 44};
constexpr int kRowCaptionX = 600, kRowX = 720;
constexpr int kRowY[4] = {146, 196, 246, 296};  // language, peripheral, search, wireless
constexpr int kRowOptions[4] = {3, 4, 2, 2};
constexpr Area row_option(int row, int i) {
    return row == 1 ? Area{kRowX + 66 * i, kRowY[row], 62, 40} : Area{kRowX + 94 * i, kRowY[row], 90, 40};
}
constexpr Area kWirelessSet = {1000, 296, 104, 40};
constexpr Area kOutputLabel = {720, 352, 260, 32};
constexpr Area kIpLabel = {720, 402, 260, 32};
constexpr Area kIpSet = {1000, 398, 104, 40};
constexpr Area kTipLabel = {570, 452, 530, 32};  // room for a notice of 16 characters
// The sub-screen buttons along the bottom: calibration, update, machine information, TV
// output, then the clock.
constexpr Area sub_button(int i) { return Area{182 + 186 * i, 566, 176, 56}; }

// The peripheral confirmation dialog ("peripheral_confirm.pcx"), where the update dialog is.
constexpr Area kPeripheralConfirm = setup_layout::kUpdateConfirm;
constexpr Area kPeripheralCancel = setup_layout::kUpdateCancel;

// The sub-screens' back button.
constexpr Area kBack = {200, 570, 160, 56};

// Machine information ("mac_info.pcx"): the song count, then drives 1-4.
constexpr int kInfoCaptionX = 330, kInfoLabelX = 560;
constexpr Area info_label(int i) { return Area{kInfoLabelX, 204 + 64 * i, 360, 32}; }

// TV output ("video_output.pcx"): the five formats, one under the other.
constexpr Area tv_option(int i) { return Area{480, 196 + 76 * i, 320, 60}; }

// Touch calibration ("screen_calibration.pcx"): the tip and the four 32 x 32 targets centred
// on (320, 240), (960, 240), (320, 480), (960, 480).
constexpr Area kCalibrationTip = {240, 340, 800, 32};
constexpr Area calibration_target(int i) { return Area{(i % 2 == 0 ? 320 : 960) - 16, (i < 2 ? 240 : 480) - 16, 32, 32}; }

// The clock ("set_time.pcx"): year, month, day, hour, minute in a row; the keypad of the tabs
// (setup_layout::tab_key) on the right, OK below.
constexpr Area time_field(int i) { return Area{200 + 112 * i, 190, 72, 56}; }
constexpr Area kTimeConfirm = {540, 570, 200, 60};
}  // namespace system_layout
