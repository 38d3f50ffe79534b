// The touch setup skins: widget streams (tools/widget_stream.h) whose backgrounds carry every
// control's normal look with its caption, followed by the highlighted looks. A background is
// its panel, with clear rounded corners over the page under setup.
#include "tools/skin_setup.h"

#include <string>

#include "tools/skin_setup_layout.h"
#include "tools/widget_stream.h"

namespace skin {
namespace {
namespace ws = widget_stream;
using setup_layout::Area;

constexpr Argb kPanel = 0xF01E2A3C, kRim = 0xFF5C7A9E, kText = 0xFFFFFFFF;
constexpr Argb kKey = 0xFF37474F, kLit = 0xFFF9A825, kExit = 0xFFC62828, kGo = 0xFF2E7D32, kTab = 0xFF263850;
constexpr Argb kField = 0xFF101820, kFieldRim = 0xFF90A4AE;

ws::Box box(const Area& a) { return ws::Box{a.x, a.y, a.w, a.h}; }

// A button face with its caption at a's place on the canvas (canvas origin at origin_x/y).
void face(Canvas& c, const Font& f, const Area& a, const std::string& text, Argb colour, int ox = 0, int oy = 0) {
    const int x = a.x - ox, y = a.y - oy;
    c.rounded(x, y, a.w, a.h, 8, 0xFF101010);
    c.rounded(x + 2, y + 2, a.w - 4, a.h - 4, 8, colour);
    c.caption(f, text, x + 4, y + 2, a.w - 8, a.h - 4, a.h / 2 < 28 ? a.h / 2 : 28, kText);
}

// The highlighted look of a control: the face in the lit colour.
Canvas lit(const Font& f, const Area& a, const std::string& text) {
    Canvas c(a.w, a.h);
    face(c, f, Area{0, 0, a.w, a.h}, text, kLit);
    return c;
}

ws::Painter paint(const Canvas& c) {
    return [&c](int x, int y) { return const_cast<Canvas&>(c).at(x, y); };
}

// The background drawn in screen coordinates: the panel and its title.
Canvas screen(const Font& f, const Area& panel, const std::string& title) {
    Canvas c(1280, 720);
    c.rounded(panel.x, panel.y, panel.w, panel.h, 18, kRim);
    c.rounded(panel.x + 3, panel.y + 3, panel.w - 6, panel.h - 6, 16, kPanel);
    c.caption(f, title, panel.x + 20, panel.y + 10, panel.w - 200, 48, 30, kText);
    return c;
}

// The panel's part of the background, at the panel's place.
void write_background(ws::Writer& w, const Canvas& bg, const Area& panel) {
    w.picture(panel.w, panel.h, [&bg, panel](int x, int y) { return const_cast<Canvas&>(bg).at(panel.x + x, panel.y + y); },
              box(panel));
}

void button(ws::Writer& w, const Font& f, const Area& a, const std::string& text) {
    const Canvas hili = lit(f, a, text);
    w.hili_button(paint(hili), box(a), box(a));
}

const char* kKeyText[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "删除", "清空"};

void input_pswd(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    Canvas bg = screen(f, kPswdPanel, "系统设置 · 请输入密码");
    face(bg, f, kPswdExit, "退出", kExit);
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
    static const char* kRows[7] = {"服务码", "程序版本", "硬盘版本", "驱动版本", "机器序号", "面板芯片", "系统内核"};
    Canvas bg = screen(f, kInfoPanel, "系统信息");
    face(bg, f, kInfoExit, "退出", kExit);
    for (int i = 0; i < 7; i++) {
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
    button(w, f, kInfoConfirm, "进入设置");
    button(w, f, kInfoUpdate, "在线升级");
    for (int i = 0; i < 7; i++)
        w.label(ws::Box{kInfoLabelX, kInfoRowY + kInfoRowStep * i, kInfoLabelW, 32}, 0, kText, 0xFF000000);
    write_file(dir + "system_info.pcx", w.bytes());
}

void update_confirm(const Font& f, const std::string& dir) {
    using namespace setup_layout;
    const Area& d = kUpdateDialog;
    Canvas c(d.w, d.h);
    c.rounded(0, 0, d.w, d.h, 18, kRim);
    c.rounded(3, 3, d.w - 6, d.h - 6, 16, 0xFF1E2A3C);
    c.caption(f, "发现新版本，现在在线升级吗？", 20, 30, d.w - 40, 60, 26, kText);
    face(c, f, kUpdateConfirm, "升级", kGo, d.x, d.y);
    face(c, f, kUpdateCancel, "取消", kKey, d.x, d.y);
    ws::Writer w;
    w.picture(d.w, d.h, paint(c), box(d));
    button(w, f, kUpdateConfirm, "升级");
    button(w, f, kUpdateCancel, "取消");
    write_file(dir + "update_confirm.pcx", w.bytes());
}

const char* kTabs[4] = {"修改密码", "系统设置", "歌曲增删", "歌曲音量"};

// A tab page's background with the faces of its tab bar and exit button.
Canvas tab_background(const Font& f) {
    using namespace setup_layout;
    Canvas bg = screen(f, kTabPanel, "");
    for (int i = 0; i < 4; i++) face(bg, f, tab_option(i), kTabs[i], kTab);
    face(bg, f, kTabExit, "退出", kExit);
    bg.fill(kTabPanel.x + 12, 132, kTabPanel.w - 24, 2, kRim);
    return bg;
}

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
        Canvas hili(kFieldW, kFieldH);
        hili.rounded(0, 0, kFieldW, kFieldH, 8, kLit);
        hili.rounded(3, 3, kFieldW - 6, kFieldH - 6, 8, 0xFF2A3440);
        const ws::Box b{kFieldX, kFieldY[i], kFieldW, kFieldH};
        w.text_input(paint(hili), b, b, ws::Box{14, 12, kFieldW - 28, 32}, 6, kText, 0xFF000000);
    }
    for (int k = 0; k < 12; k++) button(w, f, tab_key(k), kKeyText[k]);
    button(w, f, kTabConfirm, "确定");
    write_file(dir + "password.pcx", w.bytes());
}

// The pages of the tabs whose own controls are not drawn yet: the top only (alike, so that a
// demo root keeps them as one file).
void plain_tab(const Font& f, const std::string& dir, const char* file) {
    Canvas bg = tab_background(f);
    ws::Writer w;
    tab_top(w, f, bg);
    write_file(dir + file, w.bytes());
}
}  // namespace

void setup_skins(const Font& font, const std::string& vexo_dir) {
    const std::string dir = vexo_dir + "/setup/chs/";
    input_pswd(font, dir);
    system_info(font, dir);
    update_confirm(font, dir);
    password_tab(font, dir);
    for (const char* file : {"sys_setup.pcx", "add_del_song.pcx", "adjust_song.pcx"}) plain_tab(font, dir, file);
}
}  // namespace skin
