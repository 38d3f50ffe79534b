// The skins of the system settings tab and its sub-screens, in the widget records' reading
// order of each screen.
#include "tools/skin_setup_system.h"

#include "tools/skin_setup_parts.h"
#include "tools/skin_system_layout.h"

namespace skin {
namespace {
using namespace parts;
using namespace system_layout;

// The palette shared by the file: kDim for captions and titles, kKey for ordinary button faces,
// and kGo, a green, for the confirm face and a switch that is on.
constexpr Argb kText = 0xFFFFFFFF, kDim = 0xFFB0BEC5, kKey = 0xFF37474F, kGo = 0xFF2E7D32;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr int32_t TEXT_LEFT = 0;

void caption_left(Canvas& c, const Font& f, const std::string& text, int x, int y, int w, int h) {
    c.caption(f, text, x, y, w, h, 24, kDim);
}

// A label's place: a darker strip behind it.
void label_strip(Canvas& c, const Area& a) { c.fill(a.x - 6, a.y - 4, a.w + 12, a.h + 8, 0x60000000); }

// An on/off switch, the knob left when off and right when on; a tap anywhere on it turns it over.
void switch_record(ws::Writer& w, const Font& f, const Area& a) {
    // Both pictures have their origin at 0, 0 and differ from the screen place a. The caption
    // takes the half the knob leaves free: right when off, left when on. The knob's radius of a.h
    // / 2 - 4 leaves a 4 pixel rim, so a 56 high switch gets a knob of radius 24.
    Canvas off(a.w, a.h), on(a.w, a.h);
    off.rounded(0, 0, a.w, a.h, a.h / 2, 0xFF546E7A);
    off.caption(f, "关", a.w / 2, 4, a.w / 2 - 10, a.h - 8, 24, kText);
    off.disc(a.h / 2, a.h / 2, a.h / 2 - 4, 0xFFECEFF1);
    on.rounded(0, 0, a.w, a.h, a.h / 2, kGo);
    on.caption(f, "开", 10, 4, a.w / 2 - 10, a.h - 8, 24, kText);
    on.disc(a.w - a.h / 2, a.h / 2, a.h / 2 - 4, 0xFFECEFF1);
    w.switch_(paint(off), paint(on), box(a), box(a), box(a));
}

// A choice row: the options' faces in the background, their lit looks as records.
void row_faces(Canvas& bg, const Font& f, int row, const char* const* texts) {
    // Reads kRowOptions[row] texts without a check, so the array passed must hold at least that
    // many.
    for (int i = 0; i < kRowOptions[row]; i++) face(bg, f, row_option(row, i), texts[i], kKey);
}
// Must get the same row and texts as row_faces, or a lit option would show another caption than
// the face beneath it.
void row_records(ws::Writer& w, const Font& f, int row, const char* const* texts) {
    for (int i = 0; i < kRowOptions[row]; i++) button(w, f, row_option(row, i), texts[i]);
}

// The background holds the normal minus and plus faces from bar_faces; this record adds their lit
// looks and the place of the number.
void bar_record(ws::Writer& w, const Font& f, const Area& minus, const Area& value, const Area& plus) {
    const Canvas m = lit(f, minus, "-"), p = lit(f, plus, "+");
    w.integer_bar(paint(m), paint(p), box(minus), box(plus), box(value), box(minus), box(plus), kText, kBlack);
}
// Draws only an empty dark field for the value, since the number belongs to the bar record.
void bar_faces(Canvas& bg, const Font& f, const Area& minus, const Area& value, const Area& plus) {
    face(bg, f, minus, "-", kKey);
    face(bg, f, plus, "+", kKey);
    bg.rounded(value.x, value.y, value.w, value.h, 8, 0xFF101820);
}

// Entry i captions sys_switch(i). Reordering the texts moves the captions but not the switch
// records.
const char* kSwitches[6] = {"歌星图片", "功放音量", "下首提示", "云端歌曲", "评分", "微信点歌"};
const char* kRowCaptions[4] = {"界面语言", "串口外设", "搜索方式", "无线模式"};
const char* kLang[3] = {"简体", "繁體", "English"};
const char* kPeripheral[4] = {"关闭", "19200", "9600", "T26"};
const char* kSearch[2] = {"精确", "模糊"};
const char* kWireless[2] = {"网卡", "路由"};
// The same index picks text and place for both face and record. The last entry's record is written
// apart from the other four.
const char* kSubButtons[5] = {"屏幕校准", "程序升级", "机器信息", "电视输出", "时间设置"};

void system_tab(const Font& f, const std::string& dir) {
    Canvas bg = tab_background(f);
    for (int i = 0; i < 6; i++) caption_left(bg, f, kSwitches[i], kCaptionX, sys_switch(i).y, 160, 40);
    caption_left(bg, f, "系统音量", kCaptionX, kVolMinus.y, 160, 44);
    caption_left(bg, f, "基础分数", kCaptionX, kScoreMinus.y, 160, 44);
    bar_faces(bg, f, kVolMinus, kVolValue, kVolPlus);
    bar_faces(bg, f, kScoreMinus, kScoreValue, kScorePlus);
    for (int r = 0; r < 4; r++) caption_left(bg, f, kRowCaptions[r], kRowCaptionX, kRowY[r], 110, 40);
    row_faces(bg, f, 0, kLang);
    row_faces(bg, f, 1, kPeripheral);
    row_faces(bg, f, 2, kSearch);
    row_faces(bg, f, 3, kWireless);
    face(bg, f, kWirelessSet, "WiFi设置", kKey);
    caption_left(bg, f, "电视输出", kRowCaptionX, kOutputLabel.y - 4, 110, 40);
    caption_left(bg, f, "本机IP", kRowCaptionX, kIpLabel.y - 4, 110, 40);
    // The strip reaches 6 pixels past the label at each side and 4 above and below: a label at
    // 520, 140 of 440 x 32 gets a strip at 514, 136 of 452 x 40. Its top therefore lines up with
    // the caption, which starts at y - 4.
    label_strip(bg, kOutputLabel);
    label_strip(bg, kIpLabel);
    face(bg, f, kIpSet, "IP设置", kKey);
    for (int i = 0; i < 5; i++) face(bg, f, sub_button(i), kSubButtons[i], kKey);

    ws::Writer w;
    // The background is handed over here, so every face has to be on bg by now. The records that
    // follow go by position, and moving one shifts those after it.
    tab_top(w, f, bg);
    row_records(w, f, 0, kLang);
    row_records(w, f, 1, kPeripheral);
    row_records(w, f, 2, kSearch);
    row_records(w, f, 3, kWireless);
    for (int i = 0; i < 6; i++) switch_record(w, f, sys_switch(i));
    bar_record(w, f, kVolMinus, kVolValue, kVolPlus);
    bar_record(w, f, kScoreMinus, kScoreValue, kScorePlus);
    // Four of the five sub-screen buttons; the fifth comes after the labels to keep the record
    // order, though its face was drawn with the others.
    for (int i = 0; i < 4; i++) button(w, f, sub_button(i), kSubButtons[i]);
    button(w, f, kWirelessSet, "WiFi设置");
    button(w, f, kIpSet, "IP设置");
    // kTipLabel gets a record but neither caption nor strip in the background.
    for (const Area* a : {&kOutputLabel, &kIpLabel, &kTipLabel}) w.label(box(*a), TEXT_LEFT, kText, kBlack);
    button(w, f, sub_button(4), kSubButtons[4]);
    write_file(dir + "sys_setup.pcx", w.bytes());
}

void peripheral_confirm(const Font& f, const std::string& dir) {
    confirm_dialog(f, dir + "peripheral_confirm.pcx", "更改串口外设吗？", "确定");
}

// A sub-screen's page: the tab page with a title and the back button.
Canvas sub_background(const Font& f, const std::string& title) {
    // The title's band, y 142 to 182, lies below the tab bar, whose options end at y 124.
    Canvas bg = tab_background(f);
    bg.caption(f, title, setup_layout::kTabPanel.x, 142, setup_layout::kTabPanel.w, 40, 28, kDim);
    face(bg, f, kBack, "返回", kKey);
    return bg;
}
// Pairs with sub_background: the back button's record directly follows those of the tab top, ahead
// of a sub-screen's own records.
void sub_top(ws::Writer& w, const Font& f, const Canvas& bg) {
    tab_top(w, f, bg);
    button(w, f, kBack, "返回");
}

void machine_info(const Font& f, const std::string& dir) {
    static const char* kRows[5] = {"歌曲总数", "硬盘1剩余", "硬盘2剩余", "硬盘3剩余", "硬盘4剩余"};
    Canvas bg = sub_background(f, "机器信息");
    // Only captions and strips are drawn; the values appear through the label records, written in
    // the same row order.
    for (int i = 0; i < 5; i++) {
        caption_left(bg, f, kRows[i], kInfoCaptionX, info_label(i).y - 4, 200, 40);
        label_strip(bg, info_label(i));
    }
    ws::Writer w;
    sub_top(w, f, bg);
    for (int i = 0; i < 5; i++) w.label(box(info_label(i)), TEXT_LEFT, kText, kBlack);
    write_file(dir + "mac_info.pcx", w.bytes());
}

void video_output(const Font& f, const std::string& dir) {
    static const char* kFormats[5] = {"自动", "HDMI(720p)", "AV(480i)", "HDMI(1080p)", "HDMI(1080i)"};
    Canvas bg = sub_background(f, "电视输出 (下次开机生效)");
    for (int i = 0; i < 5; i++) face(bg, f, tv_option(i), kFormats[i], kKey);
    ws::Writer w;
    sub_top(w, f, bg);
    for (int i = 0; i < 5; i++) button(w, f, tv_option(i), kFormats[i]);
    write_file(dir + "video_output.pcx", w.bytes());
}

void screen_calibration(const Font& f, const std::string& dir) {
    Canvas bg = sub_background(f, "屏幕校准");
    ws::Writer w;
    sub_top(w, f, bg);
    w.label(box(kCalibrationTip), 1, kText, kBlack);
    for (int i = 0; i < 4; i++) w.rect(box(calibration_target(i)));
    // One dot picture is written for the four targets, its side taken from the first one's width.
    const int s = calibration_target(0).w;
    Canvas dot(s, s);
    // Painted from back to front: a white disc, a red one 3 pixels smaller in radius, then a white
    // cross 2 pixels thick. With s = 40 the radii are 19 and 16, and the cross covers pixels 2 to
    // 37.
    dot.disc(s / 2, s / 2, s / 2 - 1, 0xFFFFFFFF);
    dot.disc(s / 2, s / 2, s / 2 - 4, 0xFFE53935);
    dot.fill(s / 2 - 1, 2, 2, s - 4, 0xFFFFFFFF);
    dot.fill(2, s / 2 - 1, s - 4, 2, 0xFFFFFFFF);
    w.raw(s, s, paint(dot));
    write_file(dir + "screen_calibration.pcx", w.bytes());
}

void set_time(const Font& f, const std::string& dir) {
    using setup_layout::tab_key;
    static const char* kUnits[5] = {"年", "月", "日", "时", "分"};
    Canvas bg = sub_background(f, "时间设置");
    for (int i = 0; i < 5; i++) {
        const Area a = time_field(i);
        // A light plate with a dark one inset by 2 pixels leaves a thin border.
        bg.rounded(a.x, a.y, a.w, a.h, 8, 0xFF90A4AE);
        bg.rounded(a.x + 2, a.y + 2, a.w - 4, a.h - 4, 8, 0xFF101820);
        bg.caption(f, kUnits[i], a.x + a.w + 2, a.y, 34, a.h, 26, kDim);
    }
    // Ends at x 760, short of the keypad, which starts at x 800.
    bg.caption(f, "年份填后两位 (26 即 2026 年)，依次输入年月日时分", 200, 270, 560, 36, 22, kDim);
    // k is both the key's number and its index in kKeyText: 5 lies at 895, 240, while 10 (delete)
    // and 11 (delete-all) stand either side of 0 at y 380.
    for (int k = 0; k < 12; k++) face(bg, f, tab_key(k), kKeyText[k], kKey);
    face(bg, f, kTimeConfirm, "确定", kGo);
    ws::Writer w;
    sub_top(w, f, bg);
    for (int i = 0; i < 5; i++) {
        const Area a = time_field(i);
        // The highlighted field uses the same inset trick with a 3 pixel amber border, drawn from
        // 0, 0 because the canvas covers just the field.
        Canvas hili(a.w, a.h);
        hili.rounded(0, 0, a.w, a.h, 8, 0xFFF9A825);
        hili.rounded(3, 3, a.w - 6, a.h - 6, 8, 0xFF2A3440);
        w.text_input(paint(hili), box(a), box(a), ws::Box{16, 12, a.w - 20, 32}, 2, kText, kBlack);
    }
    for (int k = 0; k < 12; k++) tri_button(w, f, tab_key(k), kKeyText[k]);
    tri_button(w, f, kTimeConfirm, "确定");
    write_file(dir + "set_time.pcx", w.bytes());
}
}  // namespace

// Each call builds its own canvas and writes one file, so their order is free. dir is joined
// directly to the file names and must end with a separator.
void system_setup_skins(const Font& font, const std::string& dir) {
    system_tab(font, dir);
    peripheral_confirm(font, dir);
    machine_info(font, dir);
    video_output(font, dir);
    screen_calibration(font, dir);
    set_time(font, dir);
}
}  // namespace skin
