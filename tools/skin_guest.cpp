// The advertisement and feedback skins: widget streams (tools/widget_stream.h) drawn like the
// setup skins, one set per language folder.
#include "tools/skin_guest.h"

#include <string>

#include "tools/skin_guest_layout.h"
#include "tools/skin_setup.h"
#include "tools/widget_stream.h"

namespace skin {
namespace {
namespace ws = widget_stream;
using guest_layout::Area;

constexpr Argb kText = 0xFFFFFFFF, kKey = 0xFF37474F, kExit = 0xFFC62828, kGo = 0xFF2E7D32, kTab = 0xFF263850;
constexpr Argb kField = 0xFF101820, kFieldRim = 0xFF90A4AE, kCaption = 0xFFB0BEC5;
constexpr int32_t TEXT_LEFT = 0, TEXT_MIDDLE = 1;

// Areas and boxes both hold x, y, width and height in screen coordinates, so the values pass over
// unchanged.
ws::Box box(const Area& a) { return ws::Box{a.x, a.y, a.w, a.h}; }

// The texts of one language folder.
struct Words {
    const char* dir;
    const char *adv_title, *pictures, *videos, *exit;
    const char *fb_title, *name, *tel, *addr, *advice, *songs, *song, *singer, *prev, *next, *submit, *del, *clear,
        *space, *write;
};
// Each row is filled by position, in the order of the members of Words. A text left out shifts the
// later ones and leaves the last pointer null.
const Words kWords[3] = {
    {"img_new", "广告", "图片", "视频", "退出", "信息反馈", "姓名", "电话", "地址", "建议", "缺少的歌曲", "歌名",
     "歌星", "上一页", "下一页", "提交", "删除", "清空", "空格", "手写区"},
    {"img3/cht", "廣告", "圖片", "視頻", "退出", "信息反饋", "姓名", "電話", "地址", "建議", "缺少的歌曲", "歌名",
     "歌星", "上一頁", "下一頁", "提交", "刪除", "清空", "空格", "手寫區"},
    {"img3/english", "Ads", "Pictures", "Videos", "Exit", "Feedback", "Name", "Phone", "Address", "Advice",
     "Songs missing", "Song", "Singer", "Prev page", "Next page", "Submit", "Delete", "Clear", "Space", "Write here"},
};

// Draws only the resting look into the background; the control itself comes from button(), which
// needs the same area and text for the two looks to coincide.
void face(Canvas& c, const Font& f, const Area& a, const std::string& text, Argb colour) {
    setup_face(c, f, a.x, a.y, a.w, a.h, text, colour);
}

void button(ws::Writer& w, const Font& f, const Area& a, const std::string& text) {
    // The getter below refers to this local picture, so it is valid only until button() returns.
    // The const_cast is there because Canvas::at has no const form; the pixel is only read.
    const Canvas hili = setup_lit(f, a.w, a.h, text);
    w.hili_button([&hili](int x, int y) { return const_cast<Canvas&>(hili).at(x, y); }, box(a), box(a));
}

void background(ws::Writer& w, const Canvas& bg, const Area& panel) {
    // The writer asks for pixels relative to the panel while bg is laid out in screen coordinates,
    // hence the offset: pixel (0, 0) of the advertisement panel is read from (160, 60).
    w.picture(panel.w, panel.h, [&bg, panel](int x, int y) { return const_cast<Canvas&>(bg).at(panel.x + x, panel.y + y); },
              box(panel));
}

// A field's box on the background, with its caption on the left.
void field(Canvas& bg, const Font& f, const Area& a, const char* caption) {
    bg.rounded(a.x, a.y, a.w, a.h, 6, kFieldRim);
    // Painting the inside over the rim colour leaves a 2 pixel border: the 220 x 40 name field
    // gets a 216 x 36 inside.
    bg.rounded(a.x + 2, a.y + 2, a.w - 4, a.h - 4, 6, kField);
    // The caption ends 8 pixels before the field: for the name field at x 250 it spans 154 to 242.
    // A null caption leaves that space to the caller.
    if (caption != nullptr) bg.caption(f, caption, a.x - 96, a.y + 4, 88, a.h - 8, 24, kCaption);
}

void adv(const Font& f, const Words& t, const std::string& dir) {
    using namespace guest_layout;
    Canvas bg = setup_panel(f, kAdvPanel.x, kAdvPanel.y, kAdvPanel.w, kAdvPanel.h, t.adv_title);
    face(bg, f, adv_tab(0), t.pictures, kTab);
    face(bg, f, adv_tab(1), t.videos, kTab);
    face(bg, f, kAdvExit, t.exit, kExit);
    // The larger fill shows as a 4 pixel frame once the black window covers its middle.
    bg.fill(kAdvWindow.x - 4, kAdvWindow.y - 4, kAdvWindow.w + 8, kAdvWindow.h + 8, 0xFF5C7A9E);
    bg.fill(kAdvWindow.x, kAdvWindow.y, kAdvWindow.w, kAdvWindow.h, 0xFF000000);
    ws::Writer w;
    // The background is copied out of bg here, so everything painted on it has to be finished
    // before.
    background(w, bg, kAdvPanel);
    button(w, f, adv_tab(0), t.pictures);
    button(w, f, adv_tab(1), t.videos);
    button(w, f, kAdvExit, t.exit);
    w.label(box(kAdvTip), TEXT_MIDDLE, kText, 0xFF000000);
    w.rect(box(kAdvWindow));
    write_file(dir + "adv.pcx", w.bytes());
}

void info_feedback(const Font& f, const Words& t, const std::string& dir) {
    using namespace guest_layout;
    Canvas bg = setup_panel(f, kFbPanel.x, kFbPanel.y, kFbPanel.w, kFbPanel.h, t.fb_title);
    face(bg, f, kFbExit, t.exit, kExit);
    face(bg, f, kFbPrev, t.prev, kKey);
    face(bg, f, kFbNext, t.next, kKey);
    face(bg, f, kFbSubmit, t.submit, kGo);
    field(bg, f, kFbName, t.name);
    field(bg, f, kFbTel, t.tel);
    field(bg, f, kFbAddr, t.addr);
    field(bg, f, kFbAdvice, t.advice);
    bg.caption(f, t.songs, kFbSongsCaption.x, kFbSongsCaption.y, kFbSongsCaption.w, kFbSongsCaption.h, 24, kCaption);
    for (int r = 0; r < 2; r++) {
        field(bg, f, fb_song(r), t.song);
        // The usual caption would start at x 464, inside the song field that ends at 500. The
        // narrower one below fits the gap, from 502 to 556.
        field(bg, f, fb_singer(r), nullptr);
        bg.caption(f, t.singer, fb_singer(r).x - 58, fb_singer(r).y + 4, 54, fb_singer(r).h - 8, 24, kCaption);
    }
    // One array serves both the faces and the lit pictures further down, which keeps their texts
    // paired by index.
    const char* keys[3] = {t.del, t.clear, t.space};
    for (int i = 0; i < 3; i++) face(bg, f, fb_pad_key(i), keys[i], kKey);
    for (int i = 0; i < 8; i++) bg.rounded(fb_choice(i).x, fb_choice(i).y, fb_choice(i).w, fb_choice(i).h, 4, kField);
    bg.rounded(kFbWrite.x, kFbWrite.y, kFbWrite.w, kFbWrite.h, 8, 0xFF263238);
    // The 40 pixel strip is centred on the pad's middle, y 254; the low alpha keeps the hint
    // faint.
    bg.caption(f, t.write, kFbWrite.x, kFbWrite.y + kFbWrite.h / 2 - 20, kFbWrite.w, 40, 28, 0x60FFFFFF);

    ws::Writer w;
    background(w, bg, kFbPanel);
    button(w, f, kFbExit, t.exit);
    button(w, f, kFbPrev, t.prev);
    button(w, f, kFbNext, t.next);
    button(w, f, kFbSubmit, t.submit);
    w.label(box(kFbPageLabel), TEXT_MIDDLE, kText, 0xFF000000);
    const auto input = [&w](const Area& a, int max_len) {
        // The text box is given relative to the field, with 8 pixels free on either side: 234 wide
        // in a 250 wide song field.
        w.text_input_plain(box(a), box(a), ws::Box{8, 6, a.w - 16, 32}, max_len, kText, 0xFF000000);
    };
    for (int r = 0; r < 2; r++) {
        input(fb_song(r), kFbSongLen);
        input(fb_singer(r), kFbSingerLen);
    }
    input(kFbName, kFbNameLen);
    input(kFbTel, kFbTelLen);
    input(kFbAddr, kFbAddrLen);
    input(kFbAdvice, kFbAdviceLen);
    w.lines(24, 30);
    w.rect(box(kFbTip));
    for (int i = 0; i < 3; i++) button(w, f, fb_pad_key(i), keys[i]);
    for (int i = 0; i < 8; i++) {
        const Area c = fb_choice(i);
        // Starts fully transparent, so the corners outside the rounded shape stay clear. No
        // character is drawn into it, unlike the pictures of button().
        Canvas lit(c.w, c.h);
        lit.rounded(0, 0, c.w, c.h, 4, 0xC0F9A825);
        w.text_button([&lit](int x, int y) { return lit.at(x, y); }, box(c), box(c),
                      {TEXT_MIDDLE, 28, 0, 0, kText, 0xFF000000});
    }
    w.rect(box(kFbWrite));
    write_file(dir + "info_feedback.pcx", w.bytes());
}
}  // namespace

void guest_skins(const Font& font, const std::string& vexo_dir) {
    // Every language is drawn; write_file drops the files of those that are not wanted.
    for (const Words& t : kWords) {
        // The closing slash matters, as both functions append the bare file name.
        const std::string dir = vexo_dir + "/" + t.dir + "/";
        adv(font, t, dir);
        info_feedback(font, t, dir);
    }
}
}  // namespace skin
