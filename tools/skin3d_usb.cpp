// The touch-screen USB pages' packs in "karpo/lang_<n>/": the browser ("vga_usb_main.pcx") with
// its twelve icons in two looks, the row highlight, and the USB disk found panel
// ("vga_usb_found.pcx").
#include <string>
#include <vector>

#include "tools/skin3d_gen.h"
#include "tools/skin3d_usb_layout.h"

namespace skin {
namespace {
const std::vector<Target> kKarpo = {{"karpo/lang_0/", 0}, {"karpo/lang_1/", 1}, {"karpo/lang_2/", 2}};

Words kIcons[12] = {{"上一级", "上一級", "Up a level", ""},    {"上一页", "上一頁", "Page up", ""},
                    {"下一页", "下一頁", "Page down", ""},     {"视频", "視頻", "Videos", ""},
                    {"音乐", "音樂", "Music", ""},             {"图片", "圖片", "Pictures", ""},
                    {"本目录", "本目錄", "This folder", ""},   {"全部目录", "全部目錄", "All folders", ""},
                    {"顺序", "順序", "In order", ""},          {"随机", "隨機", "Shuffle", ""},
                    {"单曲", "單曲", "Repeat one", ""},        {"关闭", "關閉", "Close", ""}};
Words kTitle = {"U盘浏览", "U盤瀏覽", "USB disk", ""};
Words kShow = {"显示", "顯示", "Show", ""};
Words kPlay = {"播放", "播放", "Play", ""};
Words kFound = {"请插入U盘", "請插入U盤", "Please plug in a USB disk", ""};
Words kFoundIcon = {"返回主页", "返回主頁", "Main page", ""};

void put(Gen& g, const Canvas& c) {
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

void line(Gen& g, const int r[4]) { g.w.line({r[0], r[1], r[2], r[3]}); }

// An icon: a dark face with its caption, or, in its second look, lit with a yellow edge.
void icon(Gen& g, int w, int h, const std::string& text, int tint, bool lit) {
    Canvas c(w, h);
    c.rounded(0, 0, w, h, 10, lit ? 0xFFFFD040 : 0xFF101820);
    c.rounded(3, 3, w - 6, h - 6, 8, lit ? kTints[tint % 6] : 0xFF2A3A50);
    c.caption(g.font, text, 4, 2, w - 8, h - 4, h / 2, lit ? 0xFFFFFFFF : 0xFFC8D4E0);
    put(g, c);
}

void browser_pack(Gen& g) {
    using namespace usb;
    line(g, PAGE);
    for (const auto& r : ICONS) line(g, r);
    line(g, SEL);
    for (int r = 0; r < 6; r++) g.w.line({ROW_X, ROW_Y + r * ROW_STEP, ROW_W, ROW_H});
    Canvas page(PAGE[2], PAGE[3]);
    page.rounded(0, 0, PAGE[2], PAGE[3], 22, 0xFF142030);
    page.frame(4, 4, PAGE[2] - 8, PAGE[3] - 8, 2, 0xFF60A0E0);
    page.caption(g.font, g.t(kTitle), 200, 10, 500, 44, 32, 0xFFFFFFFF);
    for (int r = 0; r < 6; r++) page.rounded(ROW_X, ROW_Y + r * ROW_STEP, ROW_W, ROW_H, 8, 0xFF1C2C40);
    page.caption(g.font, g.t(kShow), 600, 92, 260, 26, 20, 0xFFA0C0E0);
    page.caption(g.font, g.t(kPlay), 600, 372, 260, 26, 20, 0xFFA0C0E0);
    put(g, page);
    for (int i = 0; i < 12; i++)
        for (int lit = 0; lit < 2; lit++) icon(g, ICONS[i][2], ICONS[i][3], g.t(kIcons[i]), i, lit == 1);
    Canvas sel(SEL[2], SEL[3]);
    sel.rounded(0, 0, SEL[2], SEL[3], 8, 0xFF203850);
    sel.frame(0, 0, SEL[2], SEL[3], 2, 0xFF00FE00);
    put(g, sel);
}

void found_pack(Gen& g) {
    using namespace usb;
    line(g, FOUND);
    line(g, FOUND_ICON);
    Canvas panel(FOUND[2], FOUND[3]);
    panel.rounded(0, 0, FOUND[2], FOUND[3], 20, 0xFF142030);
    panel.frame(4, 4, FOUND[2] - 8, FOUND[3] - 8, 2, 0xFF60A0E0);
    panel.caption(g.font, g.t(kFound), 20, 40, FOUND[2] - 40, 60, 34, 0xFFFFFFFF);
    put(g, panel);
    for (int lit = 0; lit < 2; lit++) icon(g, FOUND_ICON[2], FOUND_ICON[3], g.t(kFoundIcon), 0, lit == 1);
}
}  // namespace

void usb_pages(const Font& font, const std::string& root) {
    emit(font, root, kKarpo, "vga_usb_main.pcx", browser_pack);
    emit(font, root, kKarpo, "vga_usb_found.pcx", found_pack);
}
}  // namespace skin
