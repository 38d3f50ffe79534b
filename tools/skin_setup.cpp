// The touch setup skins: widget streams (tools/widget_stream.h) whose backgrounds carry every
// control's normal look with its caption, followed by the highlighted looks. A background is
// its panel, with clear rounded corners over the page under setup.
#include "tools/skin_setup.h"

#include <string>
#include <vector>

#include "tools/skin_setup_layout.h"
#include "tools/skin_setup_system.h"
#include "tools/widget_stream.h"

namespace skin {
// Shared with the other setup skin files (skin_setup_parts.h).
namespace parts {
namespace ws = widget_stream;
using setup_layout::Area;

// Colours are alpha, red, green, blue from the top byte down. kPanel has alpha 0xF0, so it is not
// quite opaque; confirm_dialog spells out the same colour with alpha 0xFF instead.
constexpr Argb kPanel = 0xF01E2A3C, kRim = 0xFF5C7A9E, kText = 0xFFFFFFFF;
constexpr Argb kKey = 0xFF37474F, kLit = 0xFFF9A825, kExit = 0xFFC62828, kGo = 0xFF2E7D32, kTab = 0xFF263850;
constexpr Argb kField = 0xFF101820, kFieldRim = 0xFF90A4AE;
// The chooser's strips, text buttons and icon places are counted by this one number, so they stay
// in step. Changing it needs chooser_row, chooser_row_touch and chooser_icon to cover the new
// range.
constexpr int SELECT_ROWS = 14;
// Caption alignments of the widget records.
constexpr int32_t TEXT_LEFT = 0, TEXT_MIDDLE = 1, TEXT_LEFT_MIDDLE = 3;

// Both types hold a corner and a size. Do not mix this up with the Box of skin_layout.h, which
// holds left, top, right and bottom.
ws::Box box(const Area& a) { return ws::Box{a.x, a.y, a.w, a.h}; }

// A button face with its caption at a's place on the canvas (canvas origin at origin_x/y).
void face(Canvas& c, const Font& f, const Area& a, const std::string& text, Argb colour, int ox = 0, int oy = 0) {
    // Areas are given in screen coordinates. A canvas that holds only a panel passes the panel's
    // corner as ox, oy: an area at x 500 on a panel at x 400 is drawn at canvas x 100.
    const int x = a.x - ox, y = a.y - oy;
    // The dark shape shows as a rim 2 pixels wide, because the coloured one laid over it is 2
    // smaller on each side.
    c.rounded(x, y, a.w, a.h, 8, 0xFF101010);
    c.rounded(x + 2, y + 2, a.w - 4, a.h - 4, 8, colour);
    // The text size is half the control's height but at most 28: a key 40 high gets 20, and from
    // 56 upward it stays at 28.
    c.caption(f, text, x + 4, y + 2, a.w - 8, a.h - 4, a.h / 2 < 28 ? a.h / 2 : 28, kText);
}

// The highlighted look of a control: the face in the lit colour.
Canvas lit(const Font& f, const Area& a, const std::string& text) {
    // The canvas is just the size of the control and the face is moved to its origin, so the lit
    // look covers the normal one exactly when it is put at a's place.
    Canvas c(a.w, a.h);
    face(c, f, Area{0, 0, a.w, a.h}, text, kLit);
    return c;
}

// The painter keeps only a reference to c, so the canvas must outlive its use. Callers hold their
// canvases in named variables; a temporary would compile here and leave the reference dangling.
// The const is cast away just to call at(), and nothing is written.
ws::Painter paint(const Canvas& c) {
    return [&c](int x, int y) { return const_cast<Canvas&>(c).at(x, y); };
}

// The background drawn in screen coordinates: the panel and its title.
Canvas screen(const Font& f, const Area& panel, const std::string& title) {
    // The canvas spans the whole screen so that layout areas can be used on it without an offset.
    // What lies outside the panel is dropped later by write_background.
    Canvas c(1280, 720);
    c.rounded(panel.x, panel.y, panel.w, panel.h, 18, kRim);
    c.rounded(panel.x + 3, panel.y + 3, panel.w - 6, panel.h - 6, 16, kPanel);
    // The title's box ends 180 pixels before the panel's right edge (20 + w - 200), which keeps
    // that stretch of the top free for a button.
    c.caption(f, title, panel.x + 20, panel.y + 10, panel.w - 200, 48, 30, kText);
    return c;
}

// The panel's part of the background, at the panel's place.
void write_background(ws::Writer& w, const Canvas& bg, const Area& panel) {
    // Pixel (0, 0) of the picture is the panel's corner on the big canvas, so for a panel at (200,
    // 100) the picture's (5, 5) is read at (205, 105).
    w.picture(panel.w, panel.h, [&bg, panel](int x, int y) { return const_cast<Canvas&>(bg).at(panel.x + x, panel.y + y); },
              box(panel));
}

// Writes just the highlighted look. The normal one must already be on the background, drawn by
// face with the same area and text, or the control can't be seen until it is lit.
void button(ws::Writer& w, const Font& f, const Area& a, const std::string& text) {
    // This canvas is gone when the function returns, while w lives on, so the writer has to read
    // its painters during the call and not later in bytes().
    const Canvas hili = lit(f, a, text);
    w.hili_button(paint(hili), box(a), box(a));
}

// The index is the key number handed to pswd_key and tab_key: 0 to 9 are the digits themselves, 10
// deletes and 11 clears. Reordering the texts would put captions on the wrong keys.
const char* kKeyText[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "删除", "清空"};

// Like the other screens, it works in two passes: first the normal looks go on bg, then the
// records go into w. The record calls pass no name or id, so their order is part of the file's
// format and must not be changed casually.
void input_pswd(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    Canvas bg = screen(f, kPswdPanel, "系统设置 · 请输入密码");
    face(bg, f, kPswdExit, "退出", kExit);
    // The frame reaches 10 pixels beyond the stars' label on the left and right and 12 above and
    // below; adding 20 and 24 to the size keeps the label centred in it.
    const Area field = {kPswdStars.x - 10, kPswdStars.y - 12, kPswdStars.w + 20, kPswdStars.h + 24};
    bg.rounded(field.x, field.y, field.w, field.h, 8, kFieldRim);
    bg.rounded(field.x + 2, field.y + 2, field.w - 4, field.h - 4, 8, kField);
    for (int k = 0; k < 12; k++) face(bg, f, pswd_key(k), kKeyText[k], kKey);
    face(bg, f, kPswdConfirm, "确定", kGo);
    ws::Writer w;
    write_background(w, bg, kPswdPanel);
    button(w, f, kPswdExit, "退出");
    for (int k = 0; k < 12; k++) button(w, f, pswd_key(k), kKeyText[k]);
    button(w, f, kPswdConfirm, "确定");
    w.label(box(kPswdStars), 4, kText, 0xFF000000);
    write_file(dir + "input_pswd.pcx", w.bytes());
}

void system_info(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    // These captions are fixed and go into the background. The values beside them get seven label
    // records further down, stepped by the same kInfoRowY and kInfoRowStep.
    static const char* kRows[7] = {"服务码", "程序版本", "硬盘版本", "驱动版本", "机器序号", "面板芯片", "系统内核"};
    Canvas bg = screen(f, kInfoPanel, "系统信息");
    face(bg, f, kInfoExit, "退出", kExit);
    for (int i = 0; i < 7; i++) {
        // Here y is the top of the row's value label, which is 32 high. The caption (y - 4, 40
        // high) and the dark strip (y - 6, 44 high) share its middle at y + 16, so the three line
        // up.
        const int y = kInfoRowY + kInfoRowStep * i;
        bg.caption(f, kRows[i], kInfoCaptionX, y - 4, 180, 40, 26, 0xFFB0BEC5);
        bg.fill(kInfoLabelX - 6, y - 6, kInfoLabelW + 12, 44, 0x60000000);
    }
    face(bg, f, kInfoBack, "返回", kKey);
    face(bg, f, kInfoUpdate, "在线升级", kKey);
    face(bg, f, kInfoConfirm, "进入设置", kGo);
    ws::Writer w;
    write_background(w, bg, kInfoPanel);
    button(w, f, kInfoExit, "退出");
    button(w, f, kInfoBack, "返回");
    // Confirm is written before update, although their faces were drawn the other way round. The
    // drawing order on the background is free while the faces don't overlap; the order of the
    // records is not.
    button(w, f, kInfoConfirm, "进入设置");
    button(w, f, kInfoUpdate, "在线升级");
    for (int i = 0; i < 7; i++)
        w.label(ws::Box{kInfoLabelX, kInfoRowY + kInfoRowStep * i, kInfoLabelW, 32}, 0, kText, 0xFF000000);
    write_file(dir + "system_info.pcx", w.bytes());
}

// A confirm/cancel dialog at the update dialog's place: the question, the confirm button's text.
void confirm_dialog(const Font& f, const std::string& path, const std::string& question, const std::string& yes) {
    using namespace setup_layout;
    // The canvas covers just the dialog, so the faces are given its corner as their origin. The
    // button records below keep their screen coordinates.
    const Area& d = kUpdateDialog;
    Canvas c(d.w, d.h);
    c.rounded(0, 0, d.w, d.h, 18, kRim);
    c.rounded(3, 3, d.w - 6, d.h - 6, 16, 0xFF1E2A3C);
    c.caption(f, question, 20, 30, d.w - 40, 60, 26, kText);
    face(c, f, kUpdateConfirm, yes, kGo, d.x, d.y);
    face(c, f, kUpdateCancel, "取消", kKey, d.x, d.y);
    ws::Writer w;
    w.picture(d.w, d.h, paint(c), box(d));
    button(w, f, kUpdateConfirm, yes);
    button(w, f, kUpdateCancel, "取消");
    write_file(path, w.bytes());
}

void update_confirm(const Font& f, const std::string& dir) {
    confirm_dialog(f, dir + "update_confirm.pcx", "发现新版本，现在在线升级吗？", "升级");
}

// The index is the tab number for tab_option, used alike for the faces in tab_background and the
// lit looks in tab_top.
const char* kTabs[4] = {"修改密码", "系统设置", "歌曲增删", "歌曲音量"};

// A tab page's background with the faces of its tab bar and exit button.
Canvas tab_background(const Font& f) {
    using namespace setup_layout;
    // Callers add their own faces to the returned canvas and then pass it to tab_top, which writes
    // the matching records.
    Canvas bg = screen(f, kTabPanel, "");
    for (int i = 0; i < 4; i++) face(bg, f, tab_option(i), kTabs[i], kTab);
    face(bg, f, kTabExit, "退出", kExit);
    // The line under the tab bar, 2 pixels high, stops 12 short of the panel on both sides.
    bg.fill(kTabPanel.x + 12, 132, kTabPanel.w - 24, 2, kRim);
    return bg;
}

// Call it first on a fresh writer and only once bg is complete: the background is read here, so
// faces drawn on bg afterwards would not reach the file.
void tab_top(ws::Writer& w, const Font& f, const Canvas& bg) {
    using namespace setup_layout;
    write_background(w, bg, kTabPanel);
    for (int i = 0; i < 4; i++) {
        const Canvas hili = lit(f, tab_option(i), kTabs[i]);
        w.hili_button(paint(hili), box(tab_option(i)), box(tab_option(i)));
    }
    button(w, f, kTabExit, "退出");
}

void password_tab(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    static const char* kFields[3] = {"原密码", "新密码", "确认新密码"};
    Canvas bg = tab_background(f);
    // The fields' normal frames are part of the background; their lit frames follow as records at
    // the same places.
    for (int i = 0; i < 3; i++) {
        bg.caption(f, kFields[i], kFieldCaptionX, kFieldY[i], 180, kFieldH, 26, 0xFFB0BEC5);
        bg.rounded(kFieldX, kFieldY[i], kFieldW, kFieldH, 8, kFieldRim);
        bg.rounded(kFieldX + 2, kFieldY[i] + 2, kFieldW - 4, kFieldH - 4, 8, kField);
    }
    bg.caption(f, "密码为6位数字：点选一栏，再按数字键", kFieldCaptionX, 420, 520, 40, 22, 0xFFB0BEC5);
    for (int k = 0; k < 12; k++) face(bg, f, tab_key(k), kKeyText[k], kKey);
    face(bg, f, kTabConfirm, "确定", kGo);
    ws::Writer w;
    tab_top(w, f, bg);
    for (int i = 0; i < 3; i++) {
        // The lit field has a rim of 3 pixels where the normal one has 2, and a lighter inside, at
        // the same outer size so that it covers the normal frame.
        Canvas hili(kFieldW, kFieldH);
        hili.rounded(0, 0, kFieldW, kFieldH, 8, kLit);
        hili.rounded(3, 3, kFieldW - 6, kFieldH - 6, 8, 0xFF2A3440);
        const ws::Box b{kFieldX, kFieldY[i], kFieldW, kFieldH};
        // The text's box is relative to the field, not the screen: it starts 14 in and is 28
        // narrower, which leaves 14 on the right too. The 6 agrees with the six digits that the
        // hint on the page asks for.
        w.text_input(paint(hili), b, b, ws::Box{14, 12, kFieldW - 28, 32}, 6, kText, 0xFF000000);
    }
    for (int k = 0; k < 12; k++) button(w, f, tab_key(k), kKeyText[k]);
    button(w, f, kTabConfirm, "确定");
    write_file(dir + "password.pcx", w.bytes());
}

// An off/on switch at sw: "关" with the knob left, "开" with it right. A tap anywhere on it turns
// it over (both states' hit areas are the whole switch), as does sliding the knob across.
void on_off_switch(ws::Writer& w, const Font& f, const Area& sw) {
    // Both looks have the full size of the switch, and the caption takes the half the knob leaves
    // free. On a switch 120 wide, "off" has its knob from 6 to 50 and its caption from 70 to 110;
    // "on" has its caption from 10 to 50 and its knob from 70 to 114.
    Canvas off(sw.w, sw.h), on(sw.w, sw.h);
    off.rounded(0, 0, sw.w, sw.h, 26, 0xFF546E7A);
    off.caption(f, "关", sw.w / 2 + 10, 6, sw.w / 2 - 20, sw.h - 12, 26, kText);
    off.disc(28, sw.h / 2, 22, 0xFFECEFF1);
    on.rounded(0, 0, sw.w, sw.h, 26, kGo);
    on.caption(f, "开", 10, 6, sw.w / 2 - 20, sw.h - 12, 26, kText);
    on.disc(sw.w - 28, sw.h / 2, 22, 0xFFECEFF1);
    w.switch_(paint(off), paint(on), box(sw), box(sw), box(sw));
}

void add_del_song_tab(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    Canvas bg = tab_background(f);
    face(bg, f, kBatchAdd, "批量加歌", kKey);
    face(bg, f, kBatchDel, "批量删歌", kKey);
    bg.caption(f, "自动删歌", 300, kAutoDelSwitch.y + 8, 300, 40, 26, 0xFFB0BEC5);
    ws::Writer w;
    tab_top(w, f, bg);
    button(w, f, kBatchAdd, "批量加歌");
    button(w, f, kBatchDel, "批量删歌");
    // No face is drawn for the switch on bg, as both of its looks are in its own record.
    on_off_switch(w, f, kAutoDelSwitch);
    const Area& tip = kAutoDelTip;
    // The tip is a picture of its own on a clear canvas and not part of the background, so it can
    // be handled apart from the page.
    Canvas t(tip.w, tip.h);
    t.caption(f, "硬盘空间不足时，自动删除不在排行榜中的歌曲", 0, 6, tip.w, tip.h - 12, 24, 0xFFFFE082);
    w.picture(tip.w, tip.h, paint(t), box(tip));
    write_file(dir + "add_del_song.pcx", w.bytes());
}

// A tri-state button: its normal face lies in the background, its grey and lit looks follow.
void tri_button(ws::Writer& w, const Font& f, const Area& a, const std::string& text) {
    // The grey look starts as an ordinary face, and the wash comes after it so that the caption is
    // covered as well as the colour.
    Canvas grey(a.w, a.h);
    face(grey, f, Area{0, 0, a.w, a.h}, text, 0xFF5F6368);
    grey.fill(0, 0, a.w, a.h, 0x80303030);
    const Canvas hili = lit(f, a, text);
    w.tri_button(paint(grey), paint(hili), box(a), box(a));
}

void adjust_song_tab(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    static const char* kViews[3] = {"歌曲音量", "备份歌单", "复原歌单"};
    Canvas bg = tab_background(f);
    for (int i = 0; i < 3; i++) face(bg, f, kAdjustView[i], kViews[i], kKey);
    // The panel of view 0, drawn over the background only there.
    const Area& p = kAdjustPanel;
    // This canvas has its origin at the panel's corner. Layout positions therefore lose p.x and
    // p.y, by hand or through face's last two arguments, while plain numbers such as 20 are
    // already relative to the panel.
    Canvas panel(p.w, p.h);
    panel.rounded(0, 0, p.w, p.h, 12, 0xC0101820);
    panel.caption(f, "歌号", 20, kAdjustNumber.y - p.y, 90, 40, 26, 0xFFB0BEC5);
    // The number's frame in panel coordinates, 8 wider on each side and 6 higher above and below
    // than the label written later at kAdjustNumber.
    const Area n = {kAdjustNumber.x - p.x - 8, kAdjustNumber.y - p.y - 6, kAdjustNumber.w + 16, kAdjustNumber.h + 12};
    panel.rounded(n.x, n.y, n.w, n.h, 8, kFieldRim);
    panel.rounded(n.x + 2, n.y + 2, n.w - 4, n.h - 4, 8, kField);
    // The caption starts 56 above the minus button and is 40 high, which leaves a gap of 16
    // between them.
    panel.caption(f, "音量 (10-100)", 20, kAdjustMinus.y - p.y - 56, 300, 40, 24, 0xFFB0BEC5);
    for (int k = 0; k < 12; k++) face(panel, f, tab_key(k), kKeyText[k], kKey, p.x, p.y);
    face(panel, f, kAdjustMinus, "-", kKey, p.x, p.y);
    face(panel, f, kAdjustPlus, "+", kKey, p.x, p.y);
    // Only the empty box is drawn; the value itself belongs to the integer bar, which is given the
    // same area.
    panel.rounded(kAdjustValue.x - p.x, kAdjustValue.y - p.y, kAdjustValue.w, kAdjustValue.h, 8, kField);
    face(panel, f, kAdjustConfirm, "确定", kGo, p.x, p.y);
    // The number is the catalogue's eight digits: the keypad greys any other first digit.
    panel.caption(f, "歌号8位（如00012345），设定该歌曲的音量", 20, p.h - 36, p.w - 40, 32, 20, 0xFFB0BEC5);

    ws::Writer w;
    tab_top(w, f, bg);
    for (int i = 0; i < 3; i++) button(w, f, kAdjustView[i], kViews[i]);
    w.label(box(kAdjustTip), TEXT_LEFT, kText, 0xFF000000);
    // The panel goes in ahead of the number, keys and volume bar that stand on it, as these rely
    // on the normal faces it carries.
    w.picture(p.w, p.h, paint(panel), box(p));
    w.label(box(kAdjustNumber), TEXT_LEFT, kText, 0xFF000000);
    for (int k = 0; k < 12; k++) tri_button(w, f, tab_key(k), kKeyText[k]);
    tri_button(w, f, kAdjustConfirm, "确定");
    // The two canvases need names here because the painters passed to integer_bar refer to them.
    const Canvas minus = lit(f, kAdjustMinus, "-"), plus = lit(f, kAdjustPlus, "+");
    w.integer_bar(paint(minus), paint(plus), box(kAdjustMinus), box(kAdjustPlus), box(kAdjustValue), box(kAdjustMinus),
                  box(kAdjustPlus), kText, 0xFF000000);
    write_file(dir + "adjust_song.pcx", w.bytes());
}

// A button that carries its own normal look (style 3).
void own_button(ws::Writer& w, const Font& f, const Area& a, const std::string& text) {
    // For controls whose normal look must not be baked into the background, because they may have
    // to disappear. The picture record comes directly before its button; don't draw a face for
    // such a control on bg as well.
    Canvas normal(a.w, a.h);
    face(normal, f, Area{0, 0, a.w, a.h}, text, kKey);
    w.image(a.w, a.h, paint(normal));
    button(w, f, a, text);
}

void select_file(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    Canvas bg = tab_background(f);
    face(bg, f, kChooserBack, "返回", kKey);
    face(bg, f, kChooserPrev, "上一层", kKey);
    face(bg, f, kChooserConfirm, "确定", kGo);
    // Strips behind the rows only; the file names are not known here and come through the text
    // buttons.
    for (int r = 0; r < SELECT_ROWS; r++) {
        const Area a = chooser_row(r);
        bg.fill(a.x, a.y, a.w, a.h, 0x40000000);
    }
    ws::Writer w;
    tab_top(w, f, bg);
    // The order is back, confirm, page up, page down, level up, unlike that of the faces above.
    // The two page buttons have no face on bg since own_button brings their normal look.
    button(w, f, kChooserBack, "返回");
    button(w, f, kChooserConfirm, "确定");
    own_button(w, f, kChooserPageUp, "上页");
    own_button(w, f, kChooserPageDown, "下页");
    button(w, f, kChooserPrev, "上一层");
    const ws::Writer::Caption caption{TEXT_LEFT_MIDDLE, 28, 10, 0, kText, 0xFF000000};
    // One lit strip, sized from row 0, is written with row 0 alone. The other 13 records hold no
    // picture, so the rows should keep one common size.
    Canvas row_lit(chooser_row(0).w, chooser_row(0).h);
    row_lit.rounded(0, 0, row_lit.width(), row_lit.height(), 6, 0xC0F9A825);
    w.text_button(paint(row_lit), box(chooser_row(0)), box(chooser_row_touch(0)), caption);
    for (int r = 1; r < SELECT_ROWS; r++) w.text_button_no_pic(box(chooser_row(r)), box(chooser_row_touch(r)), caption);
    // First the 14 icon places, then the pictures that can go there. The pictures are written
    // once, without a position, rather than once a row.
    for (int r = 0; r < SELECT_ROWS; r++) w.rect(box(chooser_icon(r)));
    // The pictures are square, with the width of the first icon's place as their side.
    const int s = chooser_icon(0).w;
    Canvas folder(s, s), file(s, s), picked(s, s);
    // With a side of 32 the body spans 8 to 28 downward and the tab 4 to 12, so they overlap by 4
    // rows and read as one shape.
    folder.rounded(2, 8, s - 4, s - 12, 4, 0xFFFFCA28);
    folder.rounded(2, 4, s / 2, 8, 3, 0xFFFFB300);
    file.rounded(6, 2, s - 12, s - 4, 3, 0xFFECEFF1);
    picked.rounded(6, 2, s - 12, s - 4, 3, 0xFF66BB6A);
    picked.caption(f, "√", 6, 4, s - 12, s - 8, 20, kText);
    // The order folder, file, picked file is what tells the three pictures apart, as they are
    // equal in size and carry no name.
    for (const Canvas* c : {&folder, &file, &picked}) w.raw(s, s, paint(*c));
    w.label(box(kChooserPageLabel), TEXT_MIDDLE, kText, 0xFF000000);
    write_file(dir + "select_file.pcx", w.bytes());
}

// A batch screen's top: the tab page, its back button.
Canvas batch_background(const Font& f, const std::string& title) {
    using namespace setup_layout;
    // Goes with batch_top: this draws the back button's face, and that writes its lit look along
    // with the tab bar's.
    Canvas bg = tab_background(f);
    bg.caption(f, title, 240, 146, 600, 40, 28, 0xFFB0BEC5);
    face(bg, f, kBatchBack, "返回", kKey);
    return bg;
}

void batch_top(ws::Writer& w, const Font& f, const Canvas& bg) {
    tab_top(w, f, bg);
    button(w, f, setup_layout::kBatchBack, "返回");
}

void batch_screens(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    // The blocks below each build one file from a fresh background and writer, so nothing carries
    // over from one screen to the next.
    const auto label = [](ws::Writer& w, const Area& a) { w.label(box(a), TEXT_LEFT, kText, 0xFF000000); };
    {
        Canvas bg = batch_background(f, "批量加歌");
        ws::Writer w;
        batch_top(w, f, bg);
        label(w, kBatchTip);
        write_file(dir + "batch_add_song_error.pcx", w.bytes());
    }
    {
        Canvas bg = batch_background(f, "批量加歌");
        face(bg, f, kBatchCover, "覆盖", kKey);
        face(bg, f, kBatchSkip, "跳过", kKey);
        ws::Writer w;
        batch_top(w, f, bg);
        button(w, f, kBatchCover, "覆盖");
        button(w, f, kBatchSkip, "跳过");
        label(w, kBatchTip);
        write_file(dir + "batch_add_song_cover.pcx", w.bytes());
    }
    {
        Canvas bg = batch_background(f, "批量加歌");
        ws::Writer w;
        batch_top(w, f, bg);
        for (const Area* a : {&kBatchTip, &kBatchSpeed, &kBatchIndex}) label(w, *a);
        // The bar is left out of the background here: its place comes first, then its empty and
        // its full look. Both have the same size and corners, so part of one can be laid over the
        // other without a seam.
        w.rect(box(kBatchBar));
        Canvas empty(kBatchBar.w, kBatchBar.h), full(kBatchBar.w, kBatchBar.h);
        empty.rounded(0, 0, kBatchBar.w, kBatchBar.h, 8, 0xFF37474F);
        full.rounded(0, 0, kBatchBar.w, kBatchBar.h, 8, kGo);
        w.raw(kBatchBar.w, kBatchBar.h, paint(empty));
        w.raw(kBatchBar.w, kBatchBar.h, paint(full));
        write_file(dir + "batch_add_song_copy.pcx", w.bytes());
    }
    {
        Canvas bg = batch_background(f, "批量删歌");
        ws::Writer w;
        batch_top(w, f, bg);
        label(w, kBatchTip);
        own_button(w, f, kBatchDelete, "确定删除");  // its own picture: it goes once answered
        write_file(dir + "batch_del_song.pcx", w.bytes());
    }
    {
        Canvas bg = batch_background(f, "程序更新 (U盘或光盘)");
        face(bg, f, kUpdateStart, "开始更新", kKey);
        ws::Writer w;
        batch_top(w, f, bg);
        button(w, f, kUpdateStart, "开始更新");
        label(w, kUpdateTip);
        write_file(dir + "update_program.pcx", w.bytes());
    }
    {
        // This screen has a panel of its own and no tab bar, so its background is written directly
        // and not by tab_top.
        Canvas bg = screen(f, kOnlinePanel, "在线升级");
        // The empty bar is part of the background here, unlike on the copy screen, so only the
        // full one follows as a raw picture. The pause button is missing from bg because its look
        // depends on its state.
        bg.rounded(kOnlineBar.x, kOnlineBar.y, kOnlineBar.w, kOnlineBar.h, 8, 0xFF37474F);
        face(bg, f, kOnlineCancel, "取消升级", kKey);
        face(bg, f, kOnlineBackground, "后台下载", kKey);
        ws::Writer w;
        write_background(w, bg, kOnlinePanel);
        // State 0 paused (offers to go on), state 1 running (offers a pause).
        Canvas go(kOnlinePause.w, kOnlinePause.h), pause(kOnlinePause.w, kOnlinePause.h);
        face(go, f, Area{0, 0, kOnlinePause.w, kOnlinePause.h}, "继续下载", kGo);
        face(pause, f, Area{0, 0, kOnlinePause.w, kOnlinePause.h}, "暂停下载", kKey);
        const Canvas go_lit = lit(f, kOnlinePause, "继续下载"), pause_lit = lit(f, kOnlinePause, "暂停下载");
        // The position in the list is the state number, and each pair holds the normal look before
        // the lit one. Swapping the pairs would offer a pause while paused.
        w.state_button(box(kOnlinePause), box(kOnlinePause), {{paint(go), paint(go_lit)}, {paint(pause), paint(pause_lit)}});
        button(w, f, kOnlineCancel, "取消升级");
        button(w, f, kOnlineBackground, "后台下载");
        for (const Area* a : {&kOnlineSpeed, &kOnlinePercent}) w.label(box(*a), TEXT_LEFT, kText, 0xFF000000);
        w.rect(box(kOnlineBar));
        Canvas full(kOnlineBar.w, kOnlineBar.h);
        full.rounded(0, 0, kOnlineBar.w, kOnlineBar.h, 8, kGo);
        w.raw(kOnlineBar.w, kOnlineBar.h, paint(full));
        write_file(dir + "update_online.pcx", w.bytes());
    }
}

// --- the network screens of the system tab ---

// A text field's frame on the background.
void field(Canvas& bg, const Area& a) {
    // The two shapes leave a rim of 2 pixels: a label of 200x40 gets a frame of 220x56 with an
    // inside of 216x52.
    bg.rounded(a.x - 10, a.y - 8, a.w + 20, a.h + 16, 8, kFieldRim);
    bg.rounded(a.x - 8, a.y - 6, a.w + 16, a.h + 12, 8, kField);
}

void ip_set(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    // This keypad has its own numbering: 10 is the dot, and delete, clear and confirm follow as 11
    // to 13. In kKeyText delete is 10, so the two tables can't stand in for each other.
    static const char* kIpKeys[14] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "删除", "清空", "确定"};
    Canvas bg = tab_background(f);
    bg.caption(f, "IP地址", 240, kIpField.y - 4, 180, 48, 28, 0xFFB0BEC5);
    field(bg, kIpField);
    face(bg, f, kNetBack, "返回", kKey);
    for (int k = 0; k < 14; k++) face(bg, f, ip_key(k), kIpKeys[k], k == 13 ? kGo : kKey);
    ws::Writer w;
    tab_top(w, f, bg);
    button(w, f, kNetBack, "返回");
    w.label(box(kIpField), TEXT_LEFT, kText, 0xFF000000);
    // These keys have a grey look too, and the confirm key is simply the last of them, so no
    // separate record is written for it.
    for (int k = 0; k < 14; k++) tri_button(w, f, ip_key(k), kIpKeys[k]);
    write_file(dir + "ip_set.pcx", w.bytes());
}

void route_setting(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    Canvas bg = tab_background(f);
    bg.caption(f, "WIFI密码", 240, kApSwitch.y + 8, 180, 40, 26, 0xFFB0BEC5);
    bg.caption(f, "新密码(8位数字)", 240, kApStars.y, 190, 40, 22, 0xFFB0BEC5);
    field(bg, kApStars);
    face(bg, f, kNetBack, "返回", kKey);
    for (int k = 0; k < 12; k++) face(bg, f, tab_key(k), kKeyText[k], kKey);
    face(bg, f, kApConfirm, "确定", kGo);
    ws::Writer w;
    tab_top(w, f, bg);
    button(w, f, kNetBack, "返回");
    on_off_switch(w, f, kApSwitch);
    w.label(box(kApStars), TEXT_LEFT, kText, 0xFF000000);
    w.label(box(kApTip), TEXT_LEFT, 0xFFFFE082, 0xFF000000);
    w.label(box(kApName), TEXT_LEFT, kText, 0xFF000000);
    // Plain buttons, unlike the keys of ip_set: this keypad has no grey look to show.
    for (int k = 0; k < 12; k++) button(w, f, tab_key(k), kKeyText[k]);
    button(w, f, kApConfirm, "确定");
    write_file(dir + "route_setting.pcx", w.bytes());
}

void wifi_select(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    Canvas bg = tab_background(f);
    bg.caption(f, "选择无线网络", 220, 136, 400, 24, 22, 0xFFB0BEC5);
    for (int r = 0; r < 4; r++) {
        const Area a = wifi_row(r);
        bg.fill(a.x, a.y, a.w, a.h, 0x40000000);
    }
    face(bg, f, kNetBack, "返回", kKey);
    face(bg, f, kWifiPrev, "上页", kKey);
    face(bg, f, kWifiNext, "下页", kKey);
    ws::Writer w;
    tab_top(w, f, bg);
    button(w, f, kNetBack, "返回");
    button(w, f, kWifiPrev, "上页");
    button(w, f, kWifiNext, "下页");
    w.label(box(kWifiPage), TEXT_MIDDLE, kText, 0xFF000000);
    const ws::Writer::Caption caption{TEXT_LEFT_MIDDLE, 28, 14, 0, kText, 0xFF000000};
    // Drawn once from the size of row 0 but written with each of the four rows, unlike the
    // chooser's strip. The row is also its own touch area.
    Canvas row_lit(wifi_row(0).w, wifi_row(0).h);
    row_lit.rounded(0, 0, row_lit.width(), row_lit.height(), 6, 0xC0F9A825);
    for (int r = 0; r < 4; r++) w.text_button(paint(row_lit), box(wifi_row(r)), box(wifi_row(r)), caption);
    w.label(box(kWifiTip), TEXT_MIDDLE, 0xFFFFE082, 0xFF000000);
    // The places of the four locks come first, then the one picture they share. The signal bars
    // below follow the same pattern with a dark and a lit picture.
    for (int r = 0; r < 4; r++) w.rect(box(wifi_lock(r)));
    const Area lk = wifi_lock(0);
    Canvas lock(lk.w, lk.h);
    lock.rounded(6, 2, lk.w - 12, lk.h / 2 + 2, 8, 0xFFB0BEC5);
    lock.rounded(10, 6, lk.w - 20, lk.h / 2 - 4, 5, 0x00000000);
    lock.rounded(4, lk.h / 2 - 2, lk.w - 8, lk.h / 2, 4, 0xFFFFCA28);
    w.raw(lk.w, lk.h, paint(lock));
    for (int r = 0; r < 4; r++) w.rect(box(wifi_signal(r)));
    const Area sg = wifi_signal(0);
    Canvas dark(sg.w, sg.h), lit_bar(sg.w, sg.h);
    for (int i = 0; i < 10; i++) {
        // Ten segments with gaps of 2: a bar 100 wide gets segments of 8 at 1, 11 and so on up to
        // 91. Multiplying before dividing spreads a remainder over the bar. Below a width of 30
        // the segments would have no width left.
        dark.fill(i * sg.w / 10 + 1, 0, sg.w / 10 - 2, sg.h, 0xFF455A64);
        // The same grid as the dark bar, so a lit part cut off between two segments lies exactly
        // over the dark ones.
        lit_bar.fill(i * sg.w / 10 + 1, 0, sg.w / 10 - 2, sg.h, 0xFF66BB6A);
    }
    w.raw(sg.w, sg.h, paint(dark));
    w.raw(sg.w, sg.h, paint(lit_bar));
    // Only the width and height are used for drawing the mark; x and y go into the stream as they
    // are.
    const Area& m = kWifiMarkOffset;
    w.rect(box(m));
    Canvas mark(m.w, m.h);
    mark.disc(m.w / 2, m.h / 2, m.w / 2 - 1, kGo);
    mark.caption(f, "√", 4, 2, m.w - 8, m.h - 4, 24, kText);
    w.raw(m.w, m.h, paint(mark));
    write_file(dir + "wifi_select.pcx", w.bytes());
}

// A keyboard: the panel with every key's face, the keys' grey and lit looks, the text line.
void keyboard(const Font& f, const std::string& path, const std::vector<std::string>& keys, Area (*place)(int)) {
    using namespace setup_layout;
    // place maps a key's index to its area on the screen, so keys must be in the order that place
    // expects. The faces are moved by the panel's corner; the records are not.
    const Area& p = kKeyboardPanel;
    Canvas panel(p.w, p.h);
    panel.rounded(0, 0, p.w, p.h, 14, kRim);
    panel.rounded(3, 3, p.w - 6, p.h - 6, 12, 0xFF14202E);
    const Area& t = kKeyboardText;
    panel.rounded(t.x - p.x, t.y - p.y, t.w, t.h, 8, kField);
    // The last key gets the green face. In the three lists that keyboards builds this is the
    // connect key, so it has to stay at the end.
    for (size_t k = 0; k < keys.size(); k++) face(panel, f, place((int)k), keys[k], k + 1 == keys.size() ? kGo : kKey, p.x, p.y);
    ws::Writer w;
    w.picture(p.w, p.h, paint(panel), box(p));
    for (size_t k = 0; k < keys.size(); k++) tri_button(w, f, place((int)k), keys[k]);
    Canvas line_lit(t.w, t.h);
    line_lit.rounded(0, 0, t.w, t.h, 8, 0xFF2A3440);
    w.text_button(paint(line_lit), box(t), box(t), ws::Writer::Caption{TEXT_LEFT_MIDDLE, 30, 12, 0, kText, 0xFF000000});
    write_file(path, w.bytes());
}

void keyboards(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    // lower and upper grow in step, so that a key has the same index in both and letter_key serves
    // the two: letters 0 to 25, digits 26 to 35, controls 36 to 41.
    std::vector<std::string> lower, upper, punc;
    for (char c = 'a'; c <= 'z'; c++) {
        lower.push_back(std::string(1, c));
        // The distance from 'a' is added to 'A': 'c' is 2 further on and gives 'C'.
        upper.push_back(std::string(1, (char)(c - 'a' + 'A')));
    }
    for (char c = '0'; c <= '9'; c++) {
        lower.push_back(std::string(1, c));
        upper.push_back(std::string(1, c));
    }
    for (const char* control : {"删除", "清空", "关闭", "大小写", "符号", "连接"}) {
        lower.push_back(control);
        upper.push_back(control);
    }
    // 33 marks at 0 to 32, the space key last among them. The five controls after them take 33 to
    // 37, one fewer than on the letter keyboards, as a single key leads back to the letters.
    for (const char* mark : {"~", "`", "!", "@", "#", "$", "%", "^", "&", "*", "(", ")", "_", "-", "+", "=", "{",
                             "}", "[", "]", ":", ";", "\"", "'", "|", "\\", "<", ">", ",", "?", "/", ".", "空格"})
        punc.push_back(mark);
    for (const char* control : {"删除", "清空", "关闭", "字母", "连接"}) punc.push_back(control);
    keyboard(f, dir + "lowercase_input.pcx", lower, letter_key);
    keyboard(f, dir + "uppercase_input.pcx", upper, letter_key);
    keyboard(f, dir + "punc_input.pcx", punc, punc_key);
}
}  // namespace parts
using namespace parts;

// This and the next two functions offer screen, face and lit to callers that have plain numbers
// rather than an Area.
Canvas setup_panel(const Font& f, int x, int y, int w, int h, const std::string& title) {
    return screen(f, Area{x, y, w, h}, title);
}
void setup_face(Canvas& c, const Font& f, int x, int y, int w, int h, const std::string& text, Argb colour, int ox,
                int oy) {
    face(c, f, Area{x, y, w, h}, text, colour, ox, oy);
}
// No position is needed, as lit uses only the width and height of its area.
Canvas setup_lit(const Font& f, int w, int h, const std::string& text) { return lit(f, Area{0, 0, w, h}, text); }

void setup_skins(const Font& font, const std::string& vexo_dir) {
    // The path must end in a slash because the screens append their file names to it directly.
    const std::string dir = vexo_dir + "/setup/chs/";
    input_pswd(font, dir);
    system_info(font, dir);
    update_confirm(font, dir);
    password_tab(font, dir);
    system_setup_skins(font, dir);
    adjust_song_tab(font, dir);
    add_del_song_tab(font, dir);
    select_file(font, dir);
    batch_screens(font, dir);
    ip_set(font, dir);
    route_setting(font, dir);
    wifi_select(font, dir);
    keyboards(font, dir);
}
}  // namespace skin
