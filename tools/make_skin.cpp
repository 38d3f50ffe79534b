// Writes the touch-screen skins of a demo or test machine: the pictures the touch framework
// reads from "vexo/img<n>" (backgrounds, buttons, panels, label packs, search keys, layer masks, each in the simplified,
// "cht" and "english" variants where it has them), the cursor files and the calibration
// picture "jiaoping.pcx" (with its "cht" and "english" variants) of "vexo/data", and each
// classic skin's "coordinate.txt" whose rectangles are the ones drawn on its pictures, with the
// pressed buttons' frames ("ico*/N.png"), the sparkle frames ("xingxing.pcx") and the Others
// pop-up's icons ("data/others1.dat" .. "others6.dat"), and the touch setup's skins
// ("setup/chs").
//   make-skin [--carousel] DIR [SKIN...]
//                             DIR is the machine's "/mnt/vod_tolm/vexo"; SKIN: img1 img2 img3 img4
//                             (default all four; img4 holds the 3-D skin's simplified backgrounds);
//                             --carousel adds the main page's 250 carousel frames (25 MB a
//                             language) to the classic skins among them
//     --language N            only the pictures of language N (0 simplified Chinese, the
//                             pictures outside "cht" and "english"; 1 traditional; 2 English);
//                             repeated for more, all three without it
//     --singer-file FILE      also the singer pictures "DIR/singer/<sno>.pcx" of the singers of a
//                             singer file (the four bytes that begin each line)
//     --singer-numbers N C    also those of the C singers numbered N, N + 1, ... (four digits)
//   Every third singer is left without a picture, as on a machine whose pictures are incomplete.
//   The large files that every classic skin has alike (element frames, path-mode pictures,
//   carousel frames) are drawn for the first one and linked into the others.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/skin_canvas.h"
#include "tools/skin_keys.h"
#include "tools/skin_labels.h"
#include "tools/skin_layout.h"
#include "tools/skin_motion.h"
#include "tools/skin_others.h"
#include "tools/skin_setup.h"
#include "tools/skin_guest.h"

using namespace skin;

namespace {
struct Language {
    const char* dir;  // "" simplified, "cht/", "english/"
    int index;        // column of the caption tables: 0 simplified, 1 traditional, 2 English
};
const Language kLanguages[] = {{"", 0}, {"cht/", 1}, {"english/", 2}};

struct Writer {
    const Font& font;
    std::string root;  // .../vexo
};

// A labelled button face: rounded panel, rim and centred caption.
Canvas button(const Font& font, int w, int h, Argb face, const std::string& text) {
    Canvas c(w, h);
    c.rounded(1, 1, w - 2, h - 2, std::min(w, h) / 5, 0xFF202020);
    c.rounded(3, 3, w - 6, h - 6, std::min(w, h) / 5, face);
    c.caption(font, text, 4, 2, w - 8, h - 4, std::min(h / 2, 28), 0xFFFFFFFF);
    return c;
}

// The face of a bar button in its less usual state: paused, muted.
constexpr Argb kStateFace = 0xFFAD1457;

// Bar button i. Items 1 and 3 have two pictures: the usual one (playing, sound on: "pause",
// "mute", in "common021.png" and "common041.png") and the state one ("common02.png" paused:
// "play"; "common04.png" muted: "unmute"); the others have one. The buttons serve every UI
// language: each shows a sign, and the label under it (tip9.dat) names it in the language.
Canvas bar_button(const Font& font, int i, bool usual) {
    static const char* const kSigns[10] = {"|◀", "‖", "▶|", "♪×", "♬", "≡", "…", "", "♪－", "♪＋"};
    if (i == 1 && !usual) return button(font, 80, 80, kStateFace, "▶");
    if (i == 3 && !usual) return button(font, 80, 80, kStateFace, "♪");
    Canvas c = button(font, 80, 80, 0xFF1565C0, kSigns[i]);
    if (i == 7) {  // home: a house
        c.caption(font, "▲", 16, 12, 48, 30, 40, 0xFFFFFFFF);
        c.fill(24, 40, 32, 26, 0xFFFFFFFF);
        c.fill(35, 50, 10, 16, 0xFF1565C0);
    }
    return c;
}

Argb skin_tint(int n) {
    static const Argb kTints[] = {0xFF1E3C78, 0xFF6A1E5A, 0xFF14584A, 0xFF5A4A14};
    return kTints[(n - 1) % 4];
}

Argb darker(Argb c) { return 0xFF000000 | ((c >> 1) & 0x7F7F7F); }

// The plate where the pages write their titles, at (52, 30).
void title_plate(Canvas& c) { c.fill(0, 0, 236, 70, 0x80000000); }

// The field right of the plate where a list page shows the typed search text, at (244, 28).
void input_field(Canvas& c) {
    c.fill(240, 24, 332, 40, 0x50000000);
    c.frame(240, 24, 332, 40, 2, 0x80FFFFFF);
}

// The slots of the common-bar buttons, named faintly (the buttons are drawn over them).
void common_bar(const Font& font, Canvas& c, int lang) {
    c.fill(0, kCommonTop - 8, 1280, 720 - kCommonTop + 8, 0x60000000);
    for (int i = 0; i < 10; i++) {
        Box b = common_button(i);
        c.frame(b.l, b.t, b.r - b.l, b.b - b.t, 2, 0x80FFFFFF);
        c.caption(font, kCommonCaptions[i][lang], b.l, b.t, b.r - b.l, b.b - b.t, 22, 0x80FFFFFF);
    }
}

// part copied into c with its top-left at (x, y).
void put(Canvas& c, Canvas part, int x, int y) {
    for (int j = 0; j < part.height(); j++)
        for (int i = 0; i < part.width(); i++) c.at(x + i, y + j) = part.at(i, j);
}

// Page backgrounds: one.pcx the main page, two.pcx the category pages, three.pcx the list pages.
void backgrounds(const Writer& w, const std::string& dir, int n, int lang) {
    const char* files[3] = {"one.pcx", "two.pcx", "three.pcx"};
    for (int page = 0; page < 3; page++) {
        Canvas c(1280, 720);
        Argb tint = skin_tint(n);
        c.vertical_gradient(tint, darker(darker(tint)));
        if (page != 0) title_plate(c);  // the main page has no title
        if (page == 0) {
            // The mode button (x 1170 to 1270, y 0 to 90) says what a tap does.
            Canvas mode = button(w.font, 100, 88, 0xFF455A64, kMainModeButton[lang]);
            for (int y = 0; y < mode.height(); y++)
                for (int x = 0; x < mode.width(); x++) c.blend(1170 + x, 1 + y, mode.at(x, y));
            Rect v = main_video_window(n);
            c.fill(v.x, v.y, v.w, v.h, 0xFF000000);
            // No line round the carousel: in the path modes the items and their captions stand
            // outside its rectangle, and a line would run through them.
            c.frame(v.x - 3, v.y - 3, v.w + 6, v.h + 6, 3, 0xFFE0E0E0);
        } else if (page == 1) {
            // The track the elements circle on.
            for (int k = 0; k < kOrbitPoints; k += 4) {
                Point p = orbit_point(k);
                c.disc(p.x, p.y, 3, 0x50FFFFFF);
            }
        } else {
            input_field(c);
            for (int row = 0; row < 9; row++)
                c.fill(kListLeft - 4, kListRowTop[row] - 4, 520, 40, row % 2 ? 0x30FFFFFF : 0x18FFFFFF);
            const Box pages[2] = {kPageUp, kPageDown};
            for (int k = 0; k < 2; k++) {
                const Box& b = pages[k];
                c.rounded(b.l, b.t, b.r - b.l, b.b - b.t, 8, 0x60FFFFFF);
                c.caption(w.font, k == 0 ? "▲" : "▼", b.l, b.t, b.r - b.l, b.b - b.t, 24, 0xFFFFFFFF);
            }
            c.fill(kPageBar.l, kPageBar.t, kPageBar.r - kPageBar.l, kPageBar.b - kPageBar.t, 0x40000000);
            c.fill(876, 278, 382, 310, 0x50000000);
            for (int t = 0; t < 5; t++)
                put(c, button(w.font, kNavTabs[t].w, kNavTabs[t].h, 0xFF455A64, kNavTabs[t].caption[lang]),
                    kNavTabAt[t].x, kNavTabAt[t].y);
            for (const EditKey& k : kEditKeys)
                put(c, button(w.font, k.at.r - k.at.l, k.at.b - k.at.t, 0xFF455A64, k.caption[lang]), k.at.l, k.at.t);
            // The keys come from the key packs of the input method, drawn over this plain panel.
        }
        common_bar(w.font, c, lang);
        c.write_raw(dir + files[page]);
    }
}

void row_buttons(const Writer& w, const std::string& dir, int lang) {
    for (int i = 0; i < 9; i++) {
        const RowButton& b = kRowButtons[i];
        button(w.font, b.w, b.h, 0xFF2E7D32 + (Argb)(i * 0x0A0000), b.caption[lang]).write_raw(dir + b.file);
    }
}

// The button row under a song preview's window: play next, order, collect (80, 96, 80 wide).
void preview_buttons(const Writer& w, const std::string& dir, int lang) {
    const std::string captions[3][3] = {{"插播", "插播", "Next"}, {"点歌", "點歌", "Order"}, {"收藏", "收藏", "Fav"}};
    const int widths[3] = {80, 96, 80};
    const Argb faces[3] = {0xFFC62828, 0xFF2E7D32, 0xFFF9A825};
    Canvas c(256, 52);
    for (int i = 0, x = 0; i < 3; x += widths[i], i++)
        put(c, button(w.font, widths[i], 52, faces[i], captions[i][lang]), x, 0);
    c.write_raw(dir + "preview_button.pcx");
}

// The member-number pop-up (617x300 at (328, 248)): the number field where the typed digits are
// written (483, 268), the delete key beside it (738-812, 262-296), the keys' places, a caption.
void collection_panel(const Writer& w, const std::string& dir, int lang) {
    const std::string names[3] = {"收藏 · 输入会员号", "收藏 · 輸入會員號", "Favourites · member number"};
    const std::string erase[3] = {"删除", "刪除", "Del"};
    Canvas c(617, 300);
    c.rounded(0, 0, 617, 300, 24, 0xF0303848);
    c.fill(148, 14, 260, 40, 0xFF101820);
    c.frame(148, 14, 260, 40, 2, 0xFFB0BEC5);
    c.rounded(412, 16, 70, 30, 8, 0xFF6D4C41);
    c.caption(w.font, erase[lang], 412, 16, 70, 30, 20, 0xFFFFFFFF);
    c.fill(62, 48, 498, 136, 0x40FFFFFF);
    c.caption(w.font, names[lang], 20, 210, 577, 60, 30, 0xFFFFFFFF);
    c.write_raw(dir + "collection.pcx");
}

// The member-number pop-up's keys ("collect.dat"): the digits 1-9 and 0 (60x60), confirm and
// close (88x45), then the same twelve lit.
void collect_pack(const Writer& w, const std::string& dir, int lang) {
    const std::string confirm[3] = {"确定", "確定", "OK"}, close[3] = {"关闭", "關閉", "Close"};
    std::string bytes;
    for (int lit = 0; lit < 2; lit++) {
        const Argb face = lit ? 0xFFF9A825 : 0xFF37474F;
        for (int k = 0; k < 10; k++) button(w.font, 60, 60, face, std::to_string((k + 1) % 10)).append_raw(&bytes);
        button(w.font, 88, 45, lit ? face : 0xFF2E7D32, confirm[lang]).append_raw(&bytes);
        button(w.font, 88, 45, lit ? face : 0xFFC62828, close[lang]).append_raw(&bytes);
    }
    write_file(dir + "data/collect.dat", bytes);
}

// The disabled look of input-method tab t, made to be laid as a set over the strip (the singer
// lists lay tabs 3 and 4): tabs 3, 4, 0, 1, 2 in that order and tabs 0 to 3 stretched 10 pixels
// wider, so each covers the right end of the tab before it: the caption stands in the part of the
// face left in sight.
Canvas disabled_tab(const Font& font, int t, int lang) {
    static constexpr int kOrder[5] = {3, 4, 0, 1, 2};
    const NavTab& tab = kNavTabs[t];
    const auto shown_w = [](int k) { return kNavTabs[k].w + (k < 4 ? 10 : 0); };
    const int x = kNavTabAt[t].x, stretched = shown_w(t);
    int left = x, right = x + stretched, after = 0;
    while (kOrder[after] != t) after++;
    for (int k = after + 1; k < 5; k++) {
        const int o = kOrder[k], ox = kNavTabAt[o].x, oend = ox + shown_w(o);
        if (ox <= left && oend > left) left = std::min(oend, right);
        if (ox > left && ox < right) right = ox;
    }
    const int a = (left - x) * tab.w / stretched, b = (right - x) * tab.w / stretched;
    Canvas c(tab.w, tab.h);
    c.rounded(1, 1, tab.w - 2, tab.h - 2, std::min(tab.w, tab.h) / 5, 0xFF202020);
    c.rounded(3, 3, tab.w - 6, tab.h - 6, std::min(tab.w, tab.h) / 5, 0xFF2A2A2A);
    c.caption(font, tab.caption[lang], a + 4, 2, b - a - 8, tab.h - 4, std::min(tab.h / 2, 28), 0xFFFFFFFF);
    return c;
}

// The label packs: the common-bar tips (tip9, with tip91 the second tip's other look and tip92
// the vocal channel's left label), the
// input-method tabs (nav: five lit, then five disabled; the normal ones are on the background) and the category pages' tip (tip8).
void packs(const Writer& w, const std::string& dir, int lang) {
    std::string tips, lit, nav;
    for (int i = 0; i < 10; i++)
        button(w.font, 53, 32, i == 1 ? kStateFace : 0xFF37474F, i == 1 ? kResumeCaption[lang] : kCommonCaptions[i][lang])
            .append_raw(&tips);
    write_file(dir + "data/tip9.dat", tips);
    // Label 1 of tip9 is the paused one; tip91 holds the playing one.
    button(w.font, 53, 32, 0xFF37474F, kCommonCaptions[1][lang]).append_raw(&lit);
    write_file(dir + "data/tip91.dat", lit);
    button(w.font, 53, 32, 0xFF00838F, kLeftChannelCaption[lang]).write_raw(dir + "data/tip92.dat");
    for (int i = 0; i < 5; i++) {
        const NavTab& t = kNavTabs[i];
        button(w.font, t.w, t.h, 0xFFF9A825, t.caption[lang]).append_raw(&nav);
    }
    for (int i = 0; i < 5; i++) disabled_tab(w.font, i, lang).append_raw(&nav);
    write_file(dir + "data/nav.dat", nav);
    const std::string tip8[3] = {"返回", "返回", "Back"};
    button(w.font, 100, 25, 0xFF5D4037, tip8[lang]).write_raw(dir + "data/tip8.dat");
}

// Pictures of the skin directory itself, without a language variant.
void skin_pictures(const Writer& w, const std::string& dir, int n) {
    Canvas frame(132, 178);
    frame.rounded(0, 0, 132, 178, 10, 0xFFECEFF1);
    frame.fill(6, 6, 120, 142, 0xFFB0BEC5);
    frame.disc(66, 55, 26, 0xFF78909C);
    frame.rounded(26, 86, 80, 62, 30, 0xFF78909C);
    frame.fill(4, 154, 124, 22, 0xFF37474F);  // the plate the singer's name is written on
    frame.write_raw(dir + "singerbase.pcx");

    Canvas bar(30, 70);
    bar.rounded(0, 0, 30, 70, 12, 0xFFFFB300);
    for (int y = 26; y <= 42; y += 8) bar.fill(8, y, 14, 2, 0xFF5D4037);
    bar.write_raw(dir + "bar.pcx");

    // The Others pop-up's empty strip: opaque, since its icons are put back over it alone; the
    // close mark in the top right corner (screen 924..972, 421..461).
    Canvas others(831, 120);
    others.rounded(0, 0, 831, 120, 20, 0xFF263238);
    others.rounded(6, 6, 760, 108, 16, 0xFF2E3C44);
    others.rounded(774, 5, 44, 36, 8, 0xFFB71C1C);
    others.caption(w.font, "×", 774, 5, 44, 36, 30, 0xFFFFFFFF);
    others.write_raw(dir + "others.pcx");

    // The base picture: a soft glow in its upper half that fades out before the middle row. The
    // reader clears the faint pixels of the lower half, which would cut a glow there into a
    // hard-edged shape behind the main page's items: the lower half stays clear.
    Canvas base(606, 225);
    for (int y = 0; y < 225; y++)
        for (int x = 0; x < 606; x++) {
            const double dx = (x - 303) / 303.0, dy = (y - 112) / 112.0;
            const double d = std::sqrt(dx * dx + dy * dy), fade = std::clamp((112 - y) / 40.0, 0.0, 1.0);
            const int a = d >= 1 ? 0 : (int)(255 * (1 - d * d) * fade);
            base.at(x, y) = (Argb)a << 24 | (skin_tint(n) & 0xFFFFFF);
        }
    base.write_raw(dir + "common/base.png");

    char name[32];
    for (int i = 0; i < 10; i++) {
        snprintf(name, sizeof name, "common%02d.png", i + 1);
        bar_button(w.font, i, false).write_raw(dir + "common/" + name);
    }
    bar_button(w.font, 1, true).write_raw(dir + "common/common021.png");
    bar_button(w.font, 3, true).write_raw(dir + "common/common041.png");
}

// The press animation of each common-bar button: frames 10 down to 0 in "ico<i>", a light rim
// and wash fading back into the plain face. Buttons 1 and 3 have a second set for their other
// state ("ico11" playing, "ico33" not muted), on the state's own face.
void button_frames(const Writer& w, const std::string& dir) {
    auto frames = [&](const std::string& sub, int item, bool usual) {
        for (int k = 0; k <= 10; k++) {
            Canvas c = bar_button(w.font, item, usual);
            if (k > 0) {
                c.fill(3, 3, 74, 74, (Argb)(9 * k) << 24 | 0xFFFFFF);
                c.frame(1, 1, 78, 78, 1 + k / 3, (Argb)(20 + 23 * k) << 24 | 0xFFF59D);
            }
            c.write_raw(dir + sub + "/" + std::to_string(k) + ".png");
        }
    };
    for (int i = 0; i < 10; i++) frames("ico" + std::to_string(i), i, false);
    frames("ico11", 1, true);
    frames("ico33", 3, true);
}

// The sparkle: five 200x200 frames of a four-pointed star growing from a spark to full size.
void sparkle_frames(const std::string& dir) {
    std::string bytes;
    for (int k = 0; k < 5; k++) {
        const double f = (k + 1) / 5.0;
        Canvas c(200, 200);
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 200; x++) {
                const double dx = std::fabs(x - 99.5) / 100, dy = std::fabs(y - 99.5) / 100;
                const double core = 1 - std::sqrt(dx * dx + dy * dy) / (0.22 * f);
                auto arm = [f](double along, double across) {
                    return std::max(0.0, 1 - across / (0.05 * f)) * std::max(0.0, 1 - along / (0.95 * f));
                };
                const double a = std::min(1.0, std::max({core, arm(dx, dy), arm(dy, dx), 0.0}));
                c.at(x, y) = (Argb)(a * 255) << 24 | (a > 0.6 ? 0xFFFFFF : 0xFFE082);
            }
        c.append_raw(&bytes);
    }
    write_file(dir + "xingxing.pcx", bytes);
}

// Cursor files: 32x32, bytes alpha, red, green, blue, the alpha byte counting transparency
// (0 opaque, 127 clear). An arrow; the second picture of a pair is the pointing one.
void cursor(const std::string& path, Argb colour, bool pointing) {
    std::string bytes;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            bool edge = false, inside = false;
            if (pointing) {
                inside = (x >= 10 && x <= 16 && y <= 20) || (x >= 6 && x <= 24 && y >= 14 && y <= 28);
                edge = inside && (x == 10 || x == 16 || x == 6 || x == 24 || y == 0 || y == 28);
            } else {
                inside = x <= y / 2 + 1 && y < 24 && x >= 0;
                edge = inside && (x == 0 || x == y / 2 + 1 || y == 23);
            }
            Argb c = edge ? 0xFF000000 : colour;
            bytes += (char)(inside ? 0 : 127);
            bytes += (char)(c >> 16 & 0xFF);
            bytes += (char)(c >> 8 & 0xFF);
            bytes += (char)(c & 0xFF);
        }
    write_file(path, bytes);
}

// The calibration screen: a caption and rings where the four dots of the calibration appear.
void calibration_pictures(const Writer& w) {
    const char* kCaptions[3] = {"触摸屏校准：请依次点击红点", "觸控螢幕校準：請依次點擊紅點", "Touch screen calibration: touch each red dot"};
    const int kCentres[4][2] = {{320, 240}, {960, 240}, {320, 480}, {960, 480}};
    for (const Language& l : kLanguages) {
        if (!language_wanted(l.index)) continue;
        Canvas c(1280, 720);
        c.vertical_gradient(0xFF203040, 0xFF101820);
        c.caption(w.font, kCaptions[l.index], 140, 80, 1000, 60, 36, 0xFFFFFFFF);
        for (const auto& p : kCentres) {
            c.frame(p[0] - 20, p[1] - 20, 40, 40, 2, 0x80FFFFFF);
            c.fill(p[0] - 30, p[1], 60, 1, 0x60FFFFFF);
            c.fill(p[0], p[1] - 30, 1, 60, 0x60FFFFFF);
        }
        c.write_raw(w.root + "/data/" + l.dir + "jiaoping.pcx");
    }
}

// The pictures of a program update applied at start-up, shown over the boot logo on both
// screens: the tip while it runs, and the success picture that asks for a restart. Each is its
// rectangle (x, y, w, h, 32-bit little-endian) and the pixels. The traditional-Chinese pair goes
// with the 3-D skin's folder (img3), drawn only with that skin.
void update_pictures(const Writer& w, bool with_3d) {
    constexpr int32_t kRect[4] = {290, 220, 700, 280};
    const struct {
        const char* path;
        const char* line1;
        const char* line2;
        Argb tint;
    } kPictures[] = {
        {"/img_new/update_tip.pcx", "程序更新中", "请勿关闭电源", 0xFF1565C0},
        {"/img_new/update_success.pcx", "程序更新完成", "请关机后重新开机", 0xFF2E7D32},
        {"/img3/cht/update_tip.pcx", "程式更新中", "請勿關閉電源", 0xFF1565C0},
        {"/img3/cht/update_success.pcx", "程式更新完成", "請關機後重新開機", 0xFF2E7D32},
    };
    for (const auto& p : kPictures) {
        if (!with_3d && std::string(p.path).rfind("/img3/", 0) == 0) continue;
        Canvas c(kRect[2], kRect[3], 0xFF101820);  // opaque: it is copied over the boot logo
        c.rounded(0, 0, kRect[2], kRect[3], 24, 0xFFECEFF1);
        c.rounded(8, 8, kRect[2] - 16, kRect[3] - 16, 18, p.tint);
        c.caption(w.font, p.line1, 40, 50, kRect[2] - 80, 80, 64, 0xFFFFFFFF);
        c.caption(w.font, p.line2, 40, 150, kRect[2] - 80, 70, 44, 0xFFFFF59D);
        std::string bytes(reinterpret_cast<const char*>(kRect), sizeof kRect);
        c.append_raw(&bytes);
        write_file(w.root + p.path, bytes);
    }
}

// A singer picture, 132x154: a figure on a tint of its own (the page writes the singer's name
// under it).
void singer_picture(const Writer& w, const std::string& sno, int index) {
    static const Argb kTints[] = {0xFF8E24AA, 0xFF1E88E5, 0xFF43A047, 0xFFF4511E, 0xFF00897B, 0xFF6D4C41};
    const Argb tint = kTints[index % 6];
    Canvas c(132, 154);
    c.vertical_gradient(tint, darker(tint));
    c.disc(66, 52, 28, 0xC0FFFFFF);
    c.rounded(24, 86, 84, 70, 34, 0xC0FFFFFF);
    c.write_raw(w.root + "/singer/" + sno + ".pcx");
}

void singer_pictures(const Writer& w, const std::vector<std::string>& numbers) {
    for (size_t i = 0; i < numbers.size(); i++)
        if (i % 3 != 2) singer_picture(w, numbers[i], (int)i);
}

// The numbers that begin the lines of a singer file.
std::vector<std::string> singer_file_numbers(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 4) out.push_back(line.substr(0, 4));
    return out;
}

// drawn: a classic skin directory drawn before in this run, whose large files this one links.
void skin_directory(const Writer& w, int n, const std::string& drawn, bool carousel) {
    std::string dir = w.root + "/img" + std::to_string(n) + "/";
    if (n == 4) {  // the 3-D skin's simplified-Chinese backgrounds only
        backgrounds(w, dir, n, 0);
        return;
    }
    for (const Language& l : kLanguages) {
        if (!language_wanted(l.index)) continue;
        std::string ldir = dir + l.dir;
        if (n != 3 || l.index != 0) backgrounds(w, ldir, n, l.index);
        row_buttons(w, ldir, l.index);
        collection_panel(w, ldir, l.index);
        collect_pack(w, ldir, l.index);
        preview_buttons(w, ldir, l.index);
        packs(w, ldir, l.index);
        key_packs(w.font, ldir, l.index);
        if (n != 3) others_icon_files(w.font, ldir, l.index);
    }
    skin_pictures(w, dir, n);
    button_frames(w, dir);
    sparkle_frames(dir);
    layer_masks(dir, n);
    if (n != 3) motion_files(w.font, dir, n, drawn, carousel);
    else fanhui_file(w.font, dir);
    write_file(dir + "coordinate.txt", coordinate_text());
}
}  // namespace

int main(int argc, char** argv) {
    if (!take_language_options(&argc, argv)) return 2;
    const bool carousel = argc > 1 && std::string(argv[1]) == "--carousel";
    if (carousel) {
        argv++;
        argc--;
    }
    if (argc < 2 || std::string(argv[1]) == "--help") {
        fprintf(stderr,
                "usage: make-skin [--carousel] DIR [img1 img2 img3 img4] [--singer-file FILE] [--singer-numbers N COUNT] "
                "[--language N]...\n");
        return argc < 2 ? 2 : 0;
    }
    std::vector<int> skins;
    std::vector<std::string> singers;
    try {
        for (int i = 2; i < argc; i++) {
            std::string a = argv[i];
            if (a == "--singer-file" && i + 1 < argc) {
                for (const std::string& no : singer_file_numbers(argv[++i])) singers.push_back(no);
                continue;
            }
            if (a == "--singer-numbers" && i + 2 < argc) {
                const int first = std::stoi(argv[i + 1]), count = std::stoi(argv[i + 2]);
                i += 2;
                for (int k = 0; k < count; k++) {
                    char no[16];
                    snprintf(no, sizeof no, "%04d", (first + k) % 10000);
                    singers.push_back(no);
                }
                continue;
            }
            if (a.size() != 4 || a.compare(0, 3, "img") != 0 || a[3] < '1' || a[3] > '4') {
                fprintf(stderr, "make-skin: unknown skin %s\n", argv[i]);
                return 2;
            }
            skins.push_back(a[3] - '0');
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "make-skin: %s\n", e.what());
        return 2;
    }
    if (skins.empty()) skins = {1, 2, 3, 4};
    try {
        Font font;
        Writer w{font, argv[1]};
        std::string drawn;  // the first classic skin drawn: the others link its large files
        for (int n : skins) {
            skin_directory(w, n, drawn, carousel && n <= 2);
            if (drawn.empty() && n <= 2) drawn = w.root + "/img" + std::to_string(n) + "/";
        }
        cursor(w.root + "/data/mouse", 0xFFFFFFFF, false);
        cursor(w.root + "/data/mouse1", 0xFFFFEB3B, true);
        cursor(w.root + "/data/mouse2", 0xFF80DEEA, false);
        cursor(w.root + "/data/mouse3", 0xFFFF8A65, true);
        calibration_pictures(w);
        update_pictures(w, std::find(skins.begin(), skins.end(), 3) != skins.end());
        setup_skins(font, w.root);
        guest_skins(font, w.root);
        singer_pictures(w, singers);
    } catch (const std::exception& e) {
        fprintf(stderr, "make-skin: %s\n", e.what());
        return 1;
    }
    return 0;
}
