// Where the generated touch setup skins ("vexo/setup/chs") put their controls, in screen
// coordinates: the generator draws them there, and the whole-machine tests touch them there.
#pragma once

namespace setup_layout {

struct Area {
    int x, y, w, h;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

// The password screen ("input_pswd.pcx"): a 3 x 4 keypad, 1-9 above delete, 0, delete-all.
constexpr Area kPswdPanel = {400, 70, 480, 600};
constexpr Area kPswdExit = {790, 84, 76, 40};
constexpr Area kPswdStars = {480, 156, 320, 32};
constexpr Area kPswdConfirm = {540, 588, 200, 60};
constexpr int kPswdKeyX[3] = {475, 590, 705}, kPswdKeyY[4] = {218, 290, 362, 434}, kPswdKeyW = 100, kPswdKeyH = 60;
// Digit d (0-9), or 10 delete, 11 delete-all, on a keypad with these columns and rows.
constexpr Area keypad_key(const int* xs, const int* ys, int w, int h, int k) {
    const int col = k == 0 ? 1 : k == 10 ? 0 : k == 11 ? 2 : (k - 1) % 3;
    const int row = k == 0 || k >= 10 ? 3 : (k - 1) / 3;
    return Area{xs[col], ys[row], w, h};
}
constexpr Area pswd_key(int k) { return keypad_key(kPswdKeyX, kPswdKeyY, kPswdKeyW, kPswdKeyH, k); }

// The system information screen ("system_info.pcx"): seven rows, then back, update, confirm.
constexpr Area kInfoPanel = {290, 70, 700, 600};
constexpr Area kInfoExit = {900, 84, 76, 40};
constexpr int kInfoRowY = 140, kInfoRowStep = 52, kInfoCaptionX = 320, kInfoLabelX = 520, kInfoLabelW = 440;
constexpr Area kInfoBack = {330, 588, 190, 60};
constexpr Area kInfoUpdate = {545, 588, 190, 60};
constexpr Area kInfoConfirm = {760, 588, 200, 60};

// The update confirmation dialog ("update_confirm.pcx").
constexpr Area kUpdateDialog = {420, 250, 440, 220};
constexpr Area kUpdateConfirm = {460, 390, 160, 56};
constexpr Area kUpdateCancel = {660, 390, 160, 56};

// Every tab page: the panel, the head tab bar's four options, the exit button.
constexpr Area kTabPanel = {160, 60, 960, 620};
constexpr Area tab_option(int i) { return Area{180 + 200 * i, 72, 190, 52}; }
constexpr Area kTabExit = {1010, 72, 90, 52};

// The password tab ("password.pcx"): old, new and repeated field, a keypad, the confirm button.
constexpr int kFieldCaptionX = 220, kFieldX = 420, kFieldW = 300, kFieldH = 56, kFieldY[3] = {170, 250, 330};
constexpr int kTabKeyX[3] = {800, 895, 990}, kTabKeyY[4] = {170, 240, 310, 380}, kTabKeyW = 85, kTabKeyH = 60;
constexpr Area tab_key(int k) { return keypad_key(kTabKeyX, kTabKeyY, kTabKeyW, kTabKeyH, k); }
constexpr Area kTabConfirm = {540, 600, 200, 60};

}  // namespace setup_layout
