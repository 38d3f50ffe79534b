// The service panel's pictures: the panel with its ten icons and the advanced page's three in
// two looks ("newfuwu_icon_1.pcx"), the download and QR-code pages with their layout
// ("newfuwu_download_QR.pcx"), the advanced page ("fuwu_gaoji.pcx") and the full-screen notes
// picture ("tip.pcx"). The QR-code icon and page keep a white square where the machine draws
// its pairing code.
#include <string>
#include <vector>

#include "tools/skin3d_gen.h"

namespace skin {
namespace {
// Builds three packs and one plain picture, each drawn on a Canvas and written as raw pixels in a
// fixed order. panel_frame gives the panel, download and advanced pages the same background, title
// and close button, so a change there shows in all three. The screen positions in kRows serve here
// only for their sizes; the download page is laid out relative to the panel and writes its
// rectangles before its pictures. service runs the three packs through emit and writes the notes
// picture directly.
constexpr int PANEL_X = 292, PANEL_Y = 160, PANEL_W = 695, PANEL_H = 324;
// Rows 0..12 of the panel (screen x, y, w, h) and the close button.
const int kRows[13][4] = {
    {332, 224, 117, 107}, {455, 224, 117, 107}, {579, 224, 117, 107}, {701, 224, 117, 107}, {824, 224, 117, 107},
    {332, 348, 117, 107}, {455, 348, 117, 107}, {579, 348, 117, 107}, {701, 348, 117, 107}, {824, 348, 117, 107},
    {342, 225, 169, 225}, {551, 225, 169, 225}, {756, 225, 169, 225},
};
// Screen position less the panel's corner: 941 - 292 = 649 and 169 - 160 = 9.
constexpr int CLOSE[4] = {941 - PANEL_X, 169 - PANEL_Y, 37, 34};
// Index into both kRows and kIcon, whose entries must stay in the same order.
constexpr int QR_ROW = 8;

Words kIcon[13] = {{"我的最爱", "我的最愛", "Favorites", ""}, {"高级选项", "高級選項", "Advanced", ""},
                   {"手写祝福", "手寫祝福", "Blessing", ""},  {"背景更换", "背景更換", "Background", ""},
                   {"意见反馈", "意見反饋", "Feedback", ""},  {"换肤", "換膚", "Skin", ""},
                   {"系统设置", "系統設置", "Setup", ""},     {"APP下载", "APP下載", "App", ""},
                   {"二维码", "二維碼", "QR code", ""},       {"广告", "廣告", "Adverts", ""},
                   {"逃生路线", "逃生路線", "Exit route", ""}, {"校屏", "校屏", "Calibrate", ""},
                   {"说明", "說明", "Notes", ""}};
Words kService = {"服务", "服務", "Service", ""};
Words kAdvanced = {"高级选项", "高級選項", "Advanced", ""};

void close_button(Canvas& c, const Font& f, int x, int y) {
    c.rounded(x, y, CLOSE[2], CLOSE[3], 6, 0xFFB03030);
    c.caption(f, "X", x, y, CLOSE[2], CLOSE[3], 22, 0xFFFFFFFF);
}

// Draws what the pages share and returns the canvas, so the caller can add to it before writing it
// out. The tint colours both the inner frame and the title.
Canvas panel_frame(const Gen& g, Words title, Argb tint) {
    Canvas c(PANEL_W, PANEL_H);
    c.rounded(0, 0, PANEL_W, PANEL_H, 20, 0xFF182438);
    c.frame(4, 4, PANEL_W - 8, PANEL_H - 8, 2, tint);
    c.caption(g.font, g.t(title), 20, 12, 260, 36, 26, tint);
    close_button(c, g.font, CLOSE[0], CLOSE[1]);
    return c;
}

// Draws one icon on a canvas of its row's size and writes it at once, so the order of calls is the
// order of pictures in the pack.
void icon(Gen& g, int row, bool pressed) {
    const int w = kRows[row][2], h = kRows[row][3];
    Canvas c(w, h);
    Argb face = kTints[row % 6];
    // Moves each colour channel halfway to white: 0x40 becomes 0x20 + 0x7F = 0x9F. The mask clears
    // the lowest bit of each channel so that the shift leaks nothing into its neighbour, and a sum
    // is at most 0xFE, so nothing carries. The mask also drops the alpha, which is put back as
    // opaque.
    if (pressed) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
    c.rounded(4, 2, w - 8, h - 4, 14, 0xFF101010);
    c.rounded(6, 4, w - 12, h - 8, 13, face);
    if (row == QR_ROW) {
        // The white square covers rows 1 to 88, and the caption starts at 89 so that it stays out
        // of the quiet zone, which is 6 pixels wide at the left and top.
        c.fill(15, 1, 88, 88, 0xFFFFFFFF);  // the pairing code goes at (21, 7), in a quiet zone
        c.caption(g.font, g.t(kIcon[row]), 6, 89, w - 12, 16, 14, 0xFFFFFFFF);
    } else {
        // Rows 10 to 12 are the larger icons of the advanced page and get larger text.
        c.caption(g.font, g.t(kIcon[row]), 6, 4, w - 12, h - 8, row >= 10 ? 30 : 22, 0xFFFFFFFF);
    }
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

// Writes the panel, then 13 normal icons, then the same 13 pressed. Icon row r is picture 1 + r,
// or 14 + r when pressed: the pressed QR-code icon is picture 22.
void panel_pack(Gen& g) {
    Canvas c = panel_frame(g, kService, 0xFFE0B040);
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
    for (int pressed = 0; pressed < 2; pressed++)
        for (int row = 0; row < 13; row++) icon(g, row, pressed == 1);
}

// The download page's layout, relative to the panel's corner.
constexpr int BASE[4] = {0, 0, PANEL_W, PANEL_H};
constexpr int ICONS[3][4] = {{58, 80, 170, 190}, {262, 80, 170, 190}, {466, 80, 170, 190}};
// Centred on the panel: 172 + 350 / 2 = 347, half of the width 695.
constexpr int CODE[4] = {172, 10, 350, 304};
constexpr int LINK[4] = {104, 10, 486, 304};  // the pairing code at (181, 49) is centred
Words kStore[3] = {{"安卓下载", "安卓下載", "Android", ""}, {"苹果下载", "蘋果下載", "iPhone", ""},
                   {"平板下载", "平板下載", "iPad", ""}};
Words kDownload = {"APP下载", "APP下載", "App download", ""};
Words kScan = {"扫码点歌", "掃碼點歌", "Scan to order songs", ""};
Words kCode = {"下载码", "下載碼", "download code", ""};
Words kPairing = {"本机配对码", "本機配對碼", "This machine's code", ""};

void line(Gen& g, const int r[4]) { g.w.line({r[0], r[1], r[2], r[3]}); }

// A square of a fixed pseudo-random pattern in three finder marks: stands for a download code.
void code_pattern(Canvas& c, int x, int y, int side, unsigned seed) {
    c.fill(x, y, side, side, 0xFFFFFFFF);
    // Modules are whole pixels: a side of 250 gives 10 each. With a side that 25 does not divide,
    // the rest stays white at the right and bottom.
    const int n = 25, m = side / n;
    for (int r = 0; r < n; r++)
        for (int k = 0; k < n; k++) {
            // Unsigned arithmetic wraps, so one seed gives the same pattern on each run. The
            // colour is read from bit 16 because the low bits of such a generator repeat after a
            // short cycle.
            seed = seed * 1103515245u + 12345u;
            const bool finder = (r < 7 && k < 7) || (r < 7 && k >= n - 7) || (r >= n - 7 && k < 7);
            bool dark = (seed >> 16) & 1;
            if (finder) {
                // Brings the three corners to the same 0 to 6 coordinates: row 18 of 25 becomes 0.
                // The next line then makes a dark outer ring, a light ring inside it and a dark 3
                // by 3 centre.
                const int rr = r < 7 ? r : r - (n - 7), kk = k < 7 ? k : k - (n - 7);
                dark = rr == 0 || rr == 6 || kk == 0 || kk == 6 || (rr >= 2 && rr <= 4 && kk >= 2 && kk <= 4);
            }
            if (dark) c.fill(x + k * m, y + r * m, m, m, 0xFF000000);
        }
}

void page_picture(Gen& g, Canvas& c) {
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

// Writes nine rectangles, then eight pictures: the page, three highlighted icons, three code pages
// and the pairing page. The close button has a rectangle but no picture of its own, as panel_frame
// draws it on the page.
void download_pack(Gen& g) {
    line(g, BASE);
    for (const auto& r : ICONS) line(g, r);
    // One line for each store's code page, though all three lie in the same place.
    for (int i = 0; i < 3; i++) line(g, CODE);
    line(g, CLOSE);
    line(g, LINK);
    Canvas base = panel_frame(g, kDownload, 0xFF60C0E0);
    for (int i = 0; i < 3; i++) {
        const int* r = ICONS[i];
        base.rounded(r[0], r[1], r[2], r[3], 16, 0xFF101010);
        base.rounded(r[0] + 2, r[1] + 2, r[2] - 4, r[3] - 4, 15, kTints[i]);
        base.caption(g.font, g.t(kStore[i]), r[0], r[1] + 20, r[2], 60, 28, 0xFFFFFFFF);
        base.caption(g.font, g.t(kCode), r[0], r[1] + 110, r[2], 40, 20, 0xFFFFFFFF);
    }
    page_picture(g, base);
    for (int i = 0; i < 3; i++) {
        const int* r = ICONS[i];
        // The highlighted icon has the size of its rectangle and puts the store name at the same
        // offset as the page does, so the text does not move when one covers the other.
        Canvas c(r[2], r[3]);
        c.rounded(0, 0, r[2], r[3], 16, 0xFFFFF0A0);
        c.caption(g.font, g.t(kStore[i]), 0, 20, r[2], 60, 28, 0xFF000000);
        page_picture(g, c);
    }
    for (int i = 0; i < 3; i++) {
        Canvas c(CODE[2], CODE[3]);
        c.rounded(0, 0, CODE[2], CODE[3], 16, 0xFF203048);
        // Centred with 50 pixels on each side of 250 and ending at 264, just above the caption at
        // 268. The seeds 7, 8 and 9 make the three patterns differ.
        code_pattern(c, 50, 14, 250, 7u + (unsigned)i);
        c.caption(g.font, g.t(kStore[i]) + " " + g.t(kCode), 0, 268, CODE[2], 32, 24, 0xFFFFFFFF);
        page_picture(g, c);
    }
    Canvas link(LINK[2], LINK[3]);
    link.rounded(0, 0, LINK[2], LINK[3], 16, 0xFF203048);
    link.frame(4, 4, LINK[2] - 8, LINK[3] - 8, 2, 0xFF60C0E0);
    // The title above the quiet zone round the pairing code (at (181, 49)), which would cut it.
    link.caption(g.font, g.t(kScan), 0, 4, LINK[2], 30, 24, 0xFFFFFFFF);
    // Centred in the picture: 168 + 75 = 243, half of 486. The pairing code's corner at (181, 49)
    // leaves a white margin of 13 at the left and top.
    link.fill(168, 36, 150, 150, 0xFFFFFFFF);
    link.caption(g.font, g.t(kPairing), 0, 200, LINK[2], 30, 22, 0xFFC0D0E0);
    page_picture(g, link);
}

// Only the empty frame: the three icons of this page are rows 10 to 12 in panel_pack.
void advanced_pack(Gen& g) {
    Canvas c = panel_frame(g, kAdvanced, 0xFF80D060);
    page_picture(g, c);
}

// Holds Chinese and English together and goes straight to one file, without emit and without a
// layout. The file is bare pixels, 1280 * 720 * 4 = 3686400 bytes.
void notes_picture(const Font& f, const std::string& path) {
    Canvas c(1280, 720);
    c.vertical_gradient(0xFF1A2A40, 0xFF080C14);
    c.caption(f, "使用说明  Notes", 0, 60, 1280, 80, 56, 0xFFE0B040);
    const char* lines[] = {"点歌：在主页选择歌手或歌名，点一下即可点歌", "Order: pick a singer or a song on the main page",
                           "服务：底部图标栏的服务图标打开服务面板", "Service: the service icon of the bottom bar",
                           "点右上角关闭本页", "Touch the top right corner to close"};
    // The bound must match the number of entries in lines; the last one is drawn at y = 200 + 60 *
    // 5 = 500.
    for (int i = 0; i < 6; i++) c.caption(f, lines[i], 0, 200 + 60 * i, 1280, 50, 32, 0xFFFFFFFF);
    c.rounded(1190, 10, 80, 80, 16, 0xFFB03030);
    c.caption(f, "X", 1190, 10, 80, 80, 56, 0xFFFFFFFF);
    c.write_raw(path);
}
}  // namespace

void service(const Font& f, const std::string& root) {
    emit(f, root, kPlain, "newfuwu_icon_1.pcx", panel_pack);
    emit(f, root, kPlain, "newfuwu_download_QR.pcx", download_pack);
    emit(f, root, kPlain, "fuwu_gaoji.pcx", advanced_pack);
    notes_picture(f, root + "/tip.pcx");
}
}  // namespace skin
