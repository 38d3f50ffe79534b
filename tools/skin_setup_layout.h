// Where the generated touch setup skins ("vexo/setup/chs") put their controls, in screen
// coordinates: the generator draws them there, and the whole-machine tests touch them there.
// Every panel ends by y 640, clear of the 3-D skin's common bar (from y 652) below it.
#pragma once

namespace setup_layout {

struct Area {
    int x, y, w, h;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

// The password screen ("input_pswd.pcx"): a 3 x 4 keypad, 1-9 above delete, 0, delete-all.
// The screen's timed message has its own fixed place (520, 533, 320 x 32): the confirm button
// stands below it, as on the system information screen.
constexpr Area kPswdPanel = {400, 70, 480, 570};
constexpr Area kPswdExit = {790, 84, 76, 40};
constexpr Area kPswdStars = {480, 156, 320, 32};
constexpr Area kPswdConfirm = {540, 575, 200, 58};
constexpr int kPswdKeyX[3] = {475, 590, 705}, kPswdKeyY[4] = {218, 290, 362, 434}, kPswdKeyW = 100, kPswdKeyH = 60;
// Digit d (0-9), or 10 delete, 11 delete-all, on a keypad with these columns and rows.
constexpr Area keypad_key(const int* xs, const int* ys, int w, int h, int k) {
    const int col = k == 0 ? 1 : k == 10 ? 0 : k == 11 ? 2 : (k - 1) % 3;
    const int row = k == 0 || k >= 10 ? 3 : (k - 1) / 3;
    return Area{xs[col], ys[row], w, h};
}
constexpr Area pswd_key(int k) { return keypad_key(kPswdKeyX, kPswdKeyY, kPswdKeyW, kPswdKeyH, k); }

// The system information screen ("system_info.pcx"): seven rows, then back, update, confirm.
constexpr Area kInfoPanel = {290, 70, 700, 570};
constexpr Area kInfoExit = {900, 84, 76, 40};
constexpr int kInfoRowY = 140, kInfoRowStep = 52, kInfoCaptionX = 320, kInfoLabelX = 520, kInfoLabelW = 440;
constexpr Area kInfoBack = {330, 575, 190, 58};
constexpr Area kInfoUpdate = {545, 575, 190, 58};
constexpr Area kInfoConfirm = {760, 575, 200, 58};

// The update confirmation dialog ("update_confirm.pcx").
constexpr Area kUpdateDialog = {420, 250, 440, 220};
constexpr Area kUpdateConfirm = {460, 390, 160, 56};
constexpr Area kUpdateCancel = {660, 390, 160, 56};

// Every tab page: the panel, the head tab bar's four options, the exit button.
constexpr Area kTabPanel = {160, 60, 960, 580};
constexpr Area tab_option(int i) { return Area{180 + 200 * i, 72, 190, 52}; }
constexpr Area kTabExit = {1010, 72, 90, 52};

// The password tab ("password.pcx"): old, new and repeated field, a keypad, the confirm button.
constexpr int kFieldCaptionX = 220, kFieldX = 420, kFieldW = 300, kFieldH = 56, kFieldY[3] = {170, 250, 330};
constexpr int kTabKeyX[3] = {800, 895, 990}, kTabKeyY[4] = {170, 240, 310, 380}, kTabKeyW = 85, kTabKeyH = 60;
constexpr Area tab_key(int k) { return keypad_key(kTabKeyX, kTabKeyY, kTabKeyW, kTabKeyH, k); }
constexpr Area kTabConfirm = {540, 570, 200, 60};

// The per-song volume tab: the three views on the left, the volume panel on the right with the
// number, the keypad (digits, delete, clear: tab_key), the bar and the confirm button.
constexpr Area kAdjustView[3] = {{200, 170, 200, 64}, {200, 260, 200, 64}, {200, 350, 200, 64}};
constexpr Area kAdjustTip = {460, 330, 600, 40};
constexpr Area kAdjustPanel = {440, 150, 660, 490};
constexpr Area kAdjustNumber = {560, 178, 200, 40};
constexpr Area kAdjustMinus = {480, 420, 70, 60}, kAdjustValue = {560, 420, 120, 60}, kAdjustPlus = {690, 420, 70, 60};
constexpr Area kAdjustConfirm = {640, 548, 200, 60};

// The add and delete songs tab ("add_del_song.pcx"): batch add, batch delete, the auto-delete
// switch (its left half off, its right half on) and the tip beside it.
constexpr Area kBatchAdd = {300, 200, 280, 90};
constexpr Area kBatchDel = {700, 200, 280, 90};
constexpr Area kAutoDelSwitch = {640, 380, 160, 56};
constexpr Area kAutoDelTip = {300, 460, 680, 48};

// The file chooser ("select_file.pcx"): back, confirm, page keys and the parent key along the
// bottom; 14 rows in two columns, each with its icon; the page label.
constexpr Area kChooserBack = {200, 570, 130, 56};
constexpr Area kChooserPrev = {350, 570, 150, 56};
constexpr Area kChooserPageUp = {520, 570, 130, 56};
constexpr Area kChooserPageDown = {790, 570, 130, 56};
constexpr Area kChooserConfirm = {940, 570, 150, 56};
constexpr Area kChooserPageLabel = {660, 582, 120, 32};
constexpr Area chooser_row(int r) { return Area{230 + 440 * (r / 7), 146 + 60 * (r % 7), 400, 52}; }
constexpr Area chooser_icon(int r) { return Area{186 + 440 * (r / 7), 156 + 60 * (r % 7), 32, 32}; }
// A row answers a touch on its name or on its icon (the check box of a file), short of the next column.
constexpr Area chooser_row_touch(int r) {
    return Area{chooser_icon(r).x - 4, chooser_row(r).y, chooser_row(r).x + chooser_row(r).w - 10 - (chooser_icon(r).x - 4),
                chooser_row(r).h};
}

// The batch screens: back, the message lines, the cover choice, the progress bar.
constexpr Area kBatchBack = {200, 570, 160, 56};
constexpr Area kBatchTip = {240, 200, 800, 32};
constexpr Area kBatchSpeed = {240, 300, 800, 32};
constexpr Area kBatchIndex = {240, 360, 800, 32};
constexpr Area kBatchBar = {240, 440, 800, 40};
constexpr Area kBatchCover = {360, 420, 240, 80};
constexpr Area kBatchSkip = {680, 420, 240, 80};
// The batch delete's answer to its question (how many songs go), where the add's choices lie.
constexpr Area kBatchDelete = {520, 420, 240, 80};
// Program update screen (update_program.pcx): back, start, the message line.
constexpr Area kUpdateStart = {560, 420, 240, 80};
constexpr Area kUpdateTip = {240, 300, 800, 32};
// Online update screen (update_online.pcx): pause/resume, cancel, background, two labels, the bar.
constexpr Area kOnlinePanel = {240, 120, 800, 480};
constexpr Area kOnlinePause = {300, 480, 200, 60};
constexpr Area kOnlineCancel = {540, 480, 200, 60};
constexpr Area kOnlineBackground = {780, 480, 200, 60};
constexpr Area kOnlineSpeed = {300, 260, 680, 32};
constexpr Area kOnlinePercent = {300, 200, 680, 32};
constexpr Area kOnlineBar = {300, 340, 680, 40};

// The network screens of the system tab: back at the bottom left of each.
constexpr Area kNetBack = {200, 570, 160, 56};
// The address screen ("ip_set.pcx"): the address field, a keypad of digits with the dot left of
// 0 and delete right of it, delete-all beside the keypad, confirm below.
constexpr Area kIpField = {440, 160, 400, 40};
constexpr int kIpKeyX[3] = {480, 590, 700}, kIpKeyY[4] = {240, 310, 380, 450};
constexpr Area kIpDelAll = {820, 240, 150, 60};
constexpr Area kIpConfirm = {540, 570, 200, 60};
// Digit d (0-9), 10 dot, 11 delete, 12 delete-all, 13 confirm.
constexpr Area ip_key(int k) {
    return k == 12 ? kIpDelAll : k == 13 ? kIpConfirm : keypad_key(kIpKeyX, kIpKeyY, 100, 60, k);
}
// The access-point screen ("route_setting.pcx"): the name line, the passphrase switch (its left
// half off, its right half on), the stars, the saving notice, the keypad (tab_key) and confirm.
constexpr Area kApName = {220, 150, 540, 40};
constexpr Area kApSwitch = {440, 220, 160, 56};
constexpr Area kApStars = {440, 310, 300, 40};
constexpr Area kApTip = {220, 520, 560, 36};
constexpr Area kApConfirm = {540, 570, 200, 60};
// The Wi-Fi screen ("wifi_select.pcx"): four rows, each with its lock left and its signal bar
// right (the mark of the linked network past the bar); the page keys and label; the notice.
constexpr Area wifi_row(int r) { return Area{300, 160 + 80 * r, 420, 60}; }
constexpr Area wifi_lock(int r) { return Area{240, 172 + 80 * r, 36, 36}; }
constexpr Area wifi_signal(int r) { return Area{750, 180 + 80 * r, 100, 20}; }
constexpr Area kWifiMarkOffset = {110, -8, 36, 36};
constexpr Area kWifiPrev = {740, 570, 130, 56};
constexpr Area kWifiNext = {960, 570, 130, 56};
constexpr Area kWifiPage = {872, 582, 86, 32};
constexpr Area kWifiTip = {300, 480, 680, 32};
// The keyboards ("lowercase_input.pcx", "uppercase_input.pcx", "punc_input.pcx"): the panel,
// the text line at its top, then the keys on a 10 x 5 grid.
constexpr Area kKeyboardPanel = {250, 220, 780, 420};
constexpr Area kKeyboardText = {270, 230, 740, 44};
constexpr Area keyboard_slot(int s) { return Area{260 + 76 * (s % 10), 286 + 58 * (s / 10), 70, 50}; }
// Key k of a letter layout (36 typing keys, delete, delete-all, close, change case, punctuation,
// connect) or of the punctuation layout (33 marks, delete, delete-all, close, letters, connect).
constexpr Area letter_key(int k) {
    constexpr int control[6] = {36, 37, 40, 38, 39, 49};
    return keyboard_slot(k < 36 ? k : control[k - 36]);
}
constexpr Area punc_key(int k) {
    constexpr int control[5] = {36, 37, 40, 38, 49};
    return keyboard_slot(k < 33 ? k : control[k - 33]);
}

}  // namespace setup_layout
