// The touch-screen USB pages' packs in "karpo/lang_<n>/": the browser ("vga_usb_main.pcx") with
// its twelve icons in two looks, the row highlight, and the USB disk found panel
// ("vga_usb_found.pcx"); the TV USB browser's skin and help picture in "tv/<language>/".
#include <string>
#include <vector>

#include "tools/skin3d_gen.h"
#include "tools/skin3d_usb_layout.h"

namespace skin {
namespace {
// Generates four packs, two for the touch screen and two for the TV, each by a function that first
// writes the rectangles from skin3d_usb_layout.h and then the pictures. Both use the same header
// constants, so a picture always has the size of its rectangle. The words tables are indexed
// together with the ICONS arrays, and icon writes the two looks of an icon as neighbours, normal
// first. usb_pages pairs each drawing function with its file name and language folders.
const std::vector<Target> kKarpo = {{"karpo/lang_0/", 0}, {"karpo/lang_1/", 1}, {"karpo/lang_2/", 2}};

// Entry i labels usb::ICONS[i], so the two tables must be reordered together.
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

// Takes a pointer to four numbers despite the array form, so an array with fewer would be read
// past its end.
void line(Gen& g, const int r[4]) { g.w.line({r[0], r[1], r[2], r[3]}); }

// An icon: a dark face with its caption, or, in its second look, lit with a yellow edge.
void icon(Gen& g, int w, int h, const std::string& text, int tint, bool lit) {
    Canvas c(w, h);
    c.rounded(0, 0, w, h, 10, lit ? 0xFFFFD040 : 0xFF101820);
    c.rounded(3, 3, w - 6, h - 6, 8, lit ? kTints[tint % 6] : 0xFF2A3A50);
    // Half the height is only the starting size: caption makes the text smaller until it fits the
    // width.
    c.caption(g.font, text, 4, 2, w - 8, h - 4, h / 2, lit ? 0xFFFFFFFF : 0xFFC8D4E0);
    put(g, c);
}

// Writes 20 rectangles (page, 12 icons, highlight, 6 rows), then 26 pictures: the page, the icons
// in pairs and the highlight. Icon i is picture 1 + 2 * i, its lit look the one after: lit
// "Videos", i = 3, is picture 8.
void browser_pack(Gen& g) {
    using namespace usb;
    line(g, PAGE);
    for (const auto& r : ICONS) line(g, r);
    line(g, SEL);
    // The rows have no table and are worked out from the step. The last starts at 120 + 5 * 62 =
    // 430 and ends at 486, clear of the page keys at 500.
    for (int r = 0; r < 6; r++) g.w.line({ROW_X, ROW_Y + r * ROW_STEP, ROW_W, ROW_H});
    Canvas page(PAGE[2], PAGE[3]);
    page.rounded(0, 0, PAGE[2], PAGE[3], 22, 0xFF142030);
    page.frame(4, 4, PAGE[2] - 8, PAGE[3] - 8, 2, 0xFF60A0E0);
    page.caption(g.font, g.t(kTitle), 200, 10, 500, 44, 32, 0xFFFFFFFF);
    // The empty rows are part of the page picture, at the positions written above, so the two
    // loops must agree.
    for (int r = 0; r < 6; r++) page.rounded(ROW_X, ROW_Y + r * ROW_STEP, ROW_W, ROW_H, 8, 0xFF1C2C40);
    // Headings for the icon groups below them: this one ends at 92 + 26 = 118, above the icons at
    // 120, and the next at 398, above those at 400.
    page.caption(g.font, g.t(kShow), 600, 92, 260, 26, 20, 0xFFA0C0E0);
    page.caption(g.font, g.t(kPlay), 600, 372, 260, 26, 20, 0xFFA0C0E0);
    put(g, page);
    for (int i = 0; i < 12; i++)
        for (int lit = 0; lit < 2; lit++) icon(g, ICONS[i][2], ICONS[i][3], g.t(kIcons[i]), i, lit == 1);
    // As large as a list row, since SEL is built from ROW_W and ROW_H.
    Canvas sel(SEL[2], SEL[3]);
    sel.rounded(0, 0, SEL[2], SEL[3], 8, 0xFF203850);
    sel.frame(0, 0, SEL[2], SEL[3], 2, 0xFF00FE00);
    put(g, sel);
}

// Two rectangles, then three pictures: the panel and the icon in both looks. The icon is centred,
// 170 + 160 / 2 = 250 in a panel 500 wide, and is not drawn on the panel itself.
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

// ---- the TV USB browser ("tv/<language>/") ----
const std::vector<Target> kTv = {{"tv/chs/", 0}, {"tv/cht/", 1}, {"tv/eng/", 2}};

// The order is that of usb_tv::ICONS and differs from kIcons: there is no level-up icon, and help
// stands before close.
Words kTvIcons[12] = {{"上一页", "上一頁", "Page up", ""},       {"下一页", "下一頁", "Page down", ""},
                      {"视频", "視頻", "Videos", ""},            {"音乐", "音樂", "Music", ""},
                      {"图片", "圖片", "Pictures", ""},          {"本目录", "本目錄", "This folder", ""},
                      {"全部目录", "全部目錄", "All folders", ""}, {"顺序播放", "順序播放", "In order", ""},
                      {"随机播放", "隨機播放", "Shuffle", ""},    {"单曲播放", "單曲播放", "Chosen file only", ""},
                      {"帮助", "幫助", "Help", ""},              {"关闭", "關閉", "Close", ""}};
Words kTvTitle = {"U盘播放", "U盤播放", "USB player", ""};
Words kHelpTitle = {"遥控器按键", "遙控器按鍵", "Remote keys", ""};
// The eight entries are drawn one per line by tv_help_pack, whose loop bound must change with
// them.
Words kHelpLines[8] = {
    {"上下左右: 移动光标", "上下左右: 移動光標", "Arrows: move the focus", ""},
    {"确定: 打开目录或文件", "確定: 打開目錄或文件", "OK: open a folder or file", ""},
    {"播放: 从光标处播放", "播放: 從光標處播放", "Play: play from the focus", ""},
    {"返回: 上一级或退出", "返回: 上一級或退出", "Back: up a level or leave", ""},
    {"播放时 左右: 快退快进10秒", "播放時 左右: 快退快進10秒", "Playing, left/right: 10 s back/on", ""},
    {"播放时 上下: 上一个下一个", "播放時 上下: 上一個下一個", "Playing, up/down: previous/next", ""},
    {"播放时 麦克风键: 选时播放", "播放時 麥克風鍵: 選時播放", "Playing, MIC key: go to a time", ""},
    {"确定或返回: 关闭帮助", "確定或返回: 關閉幫助", "OK or Back: close this help", ""}};

// Writes 23 rectangles and 29 pictures. Unlike browser_pack, the highlight comes second in both,
// ahead of the icons, so icon i is picture 2 + 2 * i. The play bar, its filled part and the knob
// close both lists in that order.
void tv_browser_pack(Gen& g) {
    using namespace usb_tv;
    line(g, SKIN);
    line(g, SEL);
    for (const auto& r : ICONS) line(g, r);
    for (int r = 0; r < 6; r++) g.w.line({ROW_X, ROW_Y + r * ROW_STEP, ROW_W, ROW_H});
    line(g, BAR);
    line(g, BAR_FILL);
    line(g, KNOB);
    Canvas skin_picture(SKIN[2], SKIN[3]);
    skin_picture.rounded(0, 0, SKIN[2], SKIN[3], 18, 0xF0142030);
    skin_picture.frame(3, 3, SKIN[2] - 6, SKIN[3] - 6, 2, 0xFF60A0E0);
    skin_picture.caption(g.font, g.t(kTvTitle), ROW_X, 6, ROW_W, 40, 30, 0xFFFFFFFF);
    for (int r = 0; r < 6; r++) skin_picture.rounded(ROW_X, ROW_Y + r * ROW_STEP, ROW_W, ROW_H, 6, 0xFF1C2C40);
    put(g, skin_picture);
    Canvas sel(SEL[2], SEL[3]);
    sel.rounded(0, 0, SEL[2], SEL[3], 6, 0xC0305070);
    sel.frame(0, 0, SEL[2], SEL[3], 2, 0xFF00FE00);
    put(g, sel);
    for (int i = 0; i < 12; i++)
        for (int lit = 0; lit < 2; lit++) icon(g, ICONS[i][2], ICONS[i][3], g.t(kTvIcons[i]), i, lit == 1);
    Canvas bar(BAR[2], BAR[3]);
    bar.rounded(0, 0, BAR[2], BAR[3], 10, 0xD0101820);
    // The empty track is drawn into the bar at BAR_FILL, and the filled picture has the same size
    // and corner radius, so laid at that place it covers the track exactly.
    bar.rounded(BAR_FILL[0], BAR_FILL[1], BAR_FILL[2], BAR_FILL[3], 6, 0xFF404A58);
    put(g, bar);
    Canvas filled(BAR_FILL[2], BAR_FILL[3]);
    filled.rounded(0, 0, BAR_FILL[2], BAR_FILL[3], 6, 0xFF30C060);
    put(g, filled);
    Canvas knob(KNOB[2], KNOB[3]);
    // A disc of radius r is 2 * r + 1 pixels across: the radius 22 / 2 - 1 = 10 gives 21, which
    // fits the 22-pixel picture. The second disc has radius 6 and leaves a white ring.
    knob.disc(KNOB[2] / 2, KNOB[3] / 2, KNOB[2] / 2 - 1, 0xFFFFFFFF);
    knob.disc(KNOB[2] / 2, KNOB[3] / 2, KNOB[2] / 2 - 5, 0xFF30C060);
    put(g, knob);
}

void tv_help_pack(Gen& g) {
    using namespace usb_tv;
    line(g, HELP);
    Canvas help(HELP[2], HELP[3]);
    help.rounded(0, 0, HELP[2], HELP[3], 16, 0xF0182838);
    help.frame(3, 3, HELP[2] - 6, HELP[3] - 6, 2, 0xFFFFD040);
    help.caption(g.font, g.t(kHelpTitle), 20, 8, HELP[2] - 40, 44, 30, 0xFFFFFFFF);
    // The last line starts at 60 + 38 * 7 = 326 and ends at 362, inside the height of 380, so a
    // ninth line would not fit.
    for (int i = 0; i < 8; i++) help.caption(g.font, g.t(kHelpLines[i]), 20, 60 + 38 * i, HELP[2] - 40, 36, 22, 0xFFE0E8F0);
    put(g, help);
}
}  // namespace

// The touch-screen packs go to the karpo folders and the TV packs to the tv folders; each drawing
// function must stay with its own file name, as the layouts differ.
void usb_pages(const Font& font, const std::string& root) {
    emit(font, root, kKarpo, "vga_usb_main.pcx", browser_pack);
    emit(font, root, kKarpo, "vga_usb_found.pcx", found_pack);
    emit(font, root, kTv, "tv_ir_usbplay_306.pcx", tv_browser_pack);
    emit(font, root, kTv, "tv_ir_usbplay_help.pcx", tv_help_pack);
}
}  // namespace skin
