// Writes the 3-D skin's icon packs into a machine's "vexo" directory: every pack of the shell,
// the queue pages, the browsing pages and the search panel, in each language directory its
// rules read (img3/cht, img3/english, img_new, img_new/german, img3_english, img3_german), the
// featured-category pictures, the chart pictures with their embedded PCX cards, and the common
// bar's buttons with "coordinate.txt", the sound and scene panels with the effect clips' TV
// pictures, the service panel with its pages and the notes picture, the 3-D renderer's
// flat-coloured picture files, and the advertisement gallery's and the blessing page's pictures
// (JPEG items and videos through the ffmpeg tool). Each picture names what it is.
//   make-skin-3d DIR [--language N]... [--faulty-song-pictures]
//                        DIR is the machine's "/mnt/vod_tolm/vexo"; with --language only the
//                        packs of language N (0 simplified Chinese, 1 traditional, 2 English,
//                        3 German), all without it; --faulty-song-pictures gives three songs
//                        pictures the 3-D song page refuses or cannot read (the tests' skin)
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/skin3d_gen.h"
#include "tools/skin_labels.h"

using namespace skin;

namespace {

// The volume bar: the track, its fill and the knob (24x59). The knob moves over the whole
// track, so the bar's name rides on the knob, where nothing covers it; the track shows its ends.
std::string volume_bar(const Font& f, int lang) {
    Gen g{f, "", lang, {}};
    g.pic(200, 40, "-                 +", 5).pic(200, 40, "", 4, true);
    Canvas knob(24, 59);
    knob.rounded(0, 0, 24, 59, 6, 0xFF181818);
    knob.rounded(2, 2, 20, 55, 5, 0xFFE0B040);
    const std::string name = g.t(kBarButtons[17]);
    // Within the bar's 40 rows, where the knob shows over the track.
    if (lang <= 1) {  // two characters, one above the other
        knob.caption(f, name.substr(0, 3), 2, 2, 20, 18, 15, 0xFF202020);
        knob.caption(f, name.substr(3, 3), 2, 20, 20, 18, 15, 0xFF202020);
    } else {
        knob.caption(f, "♪", 2, 6, 20, 28, 20, 0xFF202020);
    }
    std::string bytes;
    knob.append_raw(&bytes);
    g.w.raw(bytes);
    return g.w.bytes();
}

constexpr int kOrderedButtonW = 110;

// The ordered-songs button: its label left of the 24 x 24 box at x 78 where the machine draws
// the count of ordered songs. The machine cleans the box's column (from the top down to the box)
// of one picture with the other's, so the column is a slot drawn alike in both.
void ordered_button(Gen& g, bool hili) {
    Canvas c(kOrderedButtonW, 62);
    Argb face = kTints[13 % 6];
    if (hili) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
    c.rounded(0, 0, kOrderedButtonW, 62, 10, 0xFF181818);
    c.rounded(2, 2, kOrderedButtonW - 4, 58, 10, face);
    c.fill(75, 2, 30, 36, 0xFF1A2A48);  // square from the rim down, round at its foot
    c.rounded(75, 2, 30, 42, 6, 0xFF1A2A48);
    c.caption(g.font, g.t(kBarButtons[13]), 2, 1, 74, 60, g.lang <= 1 ? 24 : 16, 0xFFFFFFFF);
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

// The download-queue panel: a panel sliding down between the top bar and the common bar, two
// tabs, the information strip's labels (the machine writes the numbers right of them), six rows,
// a disk bar bottom left and the page buttons with the page number between them. Each row has
// its download-next button left of it and its delete button right of it; the first row has the
// pause button in its middle, above the speed line.
// The cloud song page's eleven categories: one row of labelled buttons.
constexpr int kCloudRowX = 100, kCloudButtonW = 84, kCloudButtonStep = 88, kCloudRowW = 2 + 11 * kCloudButtonStep;
void cloud_categories(Gen& g) {
    Canvas row(kCloudRowW, 44);
    row.rounded(0, 0, kCloudRowW, 44, 6, 0xFF181818);
    for (int i = 0; i < 11; i++) {
        const int x = 2 + kCloudButtonStep * i;
        row.rounded(x, 2, kCloudButtonW, 40, 6, kTints[i % 6]);
        row.caption(g.font, g.t(kCloudCategories[i]), x + 2, 3, kCloudButtonW - 4, 38, 18, 0xFFFFFFFF);
    }
    std::string bytes;
    row.append_raw(&bytes);
    g.w.raw(bytes);
}

void cloud_queue_pack(Gen& g) {
    struct Box {
        int x, y, w, h;
    };
    constexpr Box P = {190, 66, 900, 576};
    const auto row = [](int k) { return Box{290, 176 + 66 * k, 640, 58}; };
    Box d[9];
    d[0] = P;
    d[1] = {210, 80, 190, 44};
    d[2] = {410, 80, 190, 44};
    d[3] = {560, 584, 100, 40};
    d[4] = {780, 584, 100, 40};
    d[5] = {280, 594, 200, 22};
    d[6] = {row(0).x + row(0).w, row(0).y + 7, 80, 40};
    d[7] = {P.x + 15, row(0).y + 7, 80, 40};
    d[8] = {row(0).x + row(0).w / 2 + 20, row(0).y + 2, 100, 24};
    for (const Box& r : d) g.w.line({r.x, r.y, r.w, r.h, r.x, r.y, r.w, r.h});
    for (int k = 0; k < 6; k++) {
        const Box r = row(k);
        g.w.line({r.x, r.y, r.w, r.h, r.x, r.y, r.w, r.h});
    }
    // The strip's numbers go 110 pixels right of each label.
    for (int f = 0; f < 4; f++) g.w.text_line(std::to_string(P.x + 20 + 215 * f + 110) + ",138,100,22");
    Words downloading = {"正在下载", "正在下載", "Downloading", "Laden"};
    Words done = {"已下载", "已下載", "Downloaded", "Geladen"};
    Words up = {"上页", "上頁", "Prev", "Zurück"};
    Words down = {"下页", "下頁", "Next", "Weiter"};
    Words next = {"优先", "優先", "Priority", "Vor"};
    Words del = {"删除", "刪除", "Delete", "Weg"};
    Words pause = {"暂停", "暫停", "Pause", "Pause"};
    Words resume = {"继续", "繼續", "Resume", "Weiter"};
    Words fields[4] = {{"曲库版本", "曲庫版本", "Library", "Bibliothek"},
                       {"本地歌曲", "本地歌曲", "Songs", "Lieder"},
                       {"硬盘(G)", "硬盤(G)", "Disk GB", "Platte GB"},
                       {"剩余空间", "剩餘空間", "Free", "Frei"}};
    Words disk = {"硬盘", "硬盤", "Disk", "Platte"};
    const auto panel = [&](bool completed) {
        Canvas c(P.w, P.h);
        c.rounded(0, 0, P.w, P.h, 18, 0xFF101820);
        c.rounded(3, 3, P.w - 6, P.h - 6, 16, completed ? 0xF0203A30 : 0xF0203040);
        c.fill(10, 8, P.w - 20, 56, 0xFF283C58);
        for (int f = 0; f < 4; f++)
            c.caption(g.font, g.t(fields[f]), 20 + 215 * f, 70, 105, 26, 16, 0xFFB0C8E0);
        c.fill(10, 102, P.w - 20, 1, 0x80FFFFFF);
        for (int k = 0; k < 6; k++) {
            const Box r = row(k);
            c.fill(10, r.y - P.y + r.h + 3, P.w - 20, 1, 0x50FFFFFF);
        }
        c.caption(g.font, g.t(disk), 20, 522, 60, 34, 16, 0xFFB0C8E0);
        std::string bytes;
        c.append_raw(&bytes);
        g.w.raw(bytes);
    };
    // The disk bar: empty, and full (the machine draws the used share of it).
    const auto bar = [&](bool full) {
        Canvas c(d[5].w, d[5].h);
        c.rounded(0, 0, d[5].w, d[5].h, 5, 0xFF181818);
        c.rounded(2, 2, d[5].w - 4, d[5].h - 4, 4, full ? 0xFFE0A030 : 0xFF384858);
        std::string bytes;
        c.append_raw(&bytes);
        g.w.raw(bytes);
    };
    panel(false);
    panel(true);
    const auto button = [&](const Box& r, Words text, int tint) {
        g.pic(r.w, r.h, g.t(text), tint).pic(r.w, r.h, g.t(text), tint, true);
    };
    button(d[1], downloading, 0);
    button(d[2], done, 3);
    button(d[3], up, 5);
    button(d[4], down, 5);
    bar(false);
    bar(true);
    button(d[6], del, 1);
    button(d[7], next, 2);
    g.pic(d[8].w, d[8].h, g.t(pause), 4).pic(d[8].w, d[8].h, g.t(resume), 2, true);
}

// The cloud song page's pack. The category panel is one row between the title and the tiles
// (which start at y 150), as the song page's categories. The search bar stands where the other
// list pages have theirs, top right, clear of the tiles and of the scrolling strip: its backdrop,
// the toggle between searching song names and singers, and the four method tabs, which are
// redrawn from the backdrop.
constexpr int kCloudBar[4] = {760, 46, 514, 54};
constexpr int kCloudBarKey = 96, kCloudBarStep = 100, kCloudBarKeyY = 52, kCloudBarKeyH = 42;
// The cloud page's tiles take the place and size of the song pages' tiles (300 x 130): their
// pictures are drawn at that size, so that the names the page writes at (10, 10) and (10, 60)
// and the download-first zone stand where the pictures show them. A pressed tile's
// download-first zone, relative to the tile: the corner below the singer's name (its 32 rows
// end at 92), which every tile marks.
constexpr int kCloudTileW = 300, kCloudTileH = 130;
constexpr int kCloudFirst[4] = {10, 96, 86, 30};
Words kCloudFirstWords = {"优先下载", "優先下載", "First", "Zuerst"};

// A cloud song tile's background (the tile's text rectangles at (10, 10) and (10, 60) are the
// song name's and the singer's): a face in the language class's colour, lighter when lit, with a
// cloud drawn in the free corner right, and the download-first zone named left, below the
// singer; no other words, which would show behind the names the page writes.
void cloud_tile(Gen& g, int language_class, bool lit) {
    Argb face = kTints[(language_class + 2) % 6];
    if (lit) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
    constexpr int w = kCloudTileW, h = kCloudTileH;
    Canvas c(w, h);
    c.rounded(0, 0, w, h, 23, 0xFF181818);
    c.rounded(2, 2, w - 4, h - 4, 23, face);
    const Argb cloud = 0xFFE3ECF8;
    c.disc(w - 50, h - 26, 11, cloud);
    c.disc(w - 36, h - 34, 14, cloud);
    c.disc(w - 21, h - 25, 10, cloud);
    c.rounded(w - 58, h - 28, 46, 16, 8, cloud);
    const int* z = kCloudFirst;
    c.rounded(z[0], z[1], z[2], z[3], 8, 0x40000000);
    c.caption(g.font, g.t(kCloudFirstWords), z[0] + 2, z[1], z[2] - 4, z[3], 16, 0xE0FFFFFF);
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

void cloud_page_pack(Gen& g) {
    Words by[2] = {{"查歌名", "查歌名", "By title", "Nach Titel"}, {"查歌星", "查歌星", "By singer", "Nach Sänger"}};
    const int* b = kCloudBar;
    const auto key_x = [](int k) { return kCloudBar[0] + 4 + kCloudBarStep * k; };
    rect_lines(g, 4, [&](int i) {
        if (i == 0) return std::vector<int>{kCloudRowX, 102, kCloudRowW, 44};
        if (i == 1) return std::vector<int>{b[0], b[1], b[2], b[3]};
        return i == 3 ? std::vector<int>{kCloudFirst[0], kCloudFirst[1], kCloudFirst[2], kCloudFirst[3]}
                      : std::vector<int>{0, 0, 1, 1};
    });
    rect_lines(g, 2, [&](int) { return std::vector<int>{key_x(0), kCloudBarKeyY, kCloudBarKey, kCloudBarKeyH}; });
    for (int i = 0; i < 4; i++)
        g.w.text_line(std::to_string(key_x(i + 1)) + "," + std::to_string(kCloudBarKeyY) + "," +
                      std::to_string(kCloudBarKey) + "," + std::to_string(kCloudBarKeyH) + " ");
    rect_lines(g, 4, [](int) {
        return std::vector<int>{0, 0, kCloudTileW, kCloudTileH, 0, 0, kCloudTileW, kCloudTileH};
    });
    g.w.line({0, 0, kCloudTileW, kCloudTileH}).line({10, 10, 200, 30, 10, 60, 200, 30});
    rect_lines(g, 11, [](int i) { return std::vector<int>{2 + kCloudButtonStep * i, 2, kCloudButtonW, 40}; });
    g.w.line({0, 0, kCloudButtonW, 40});
    cloud_categories(g);
    Canvas bar(b[2], b[3]);
    bar.rounded(0, 0, b[2], b[3], 10, 0xFF181818);
    bar.rounded(2, 2, b[2] - 4, b[3] - 4, 10, kTints[5]);
    std::string bytes;
    bar.append_raw(&bytes);
    g.w.raw(bytes);
    g.pic(1, 1, "", 0);  // the pack's unused third picture
    g.pic(kCloudFirst[2], kCloudFirst[3], g.t(kCloudFirstWords), 4, true);
    for (int t = 0; t < 2; t++) g.pic(kCloudBarKey, kCloudBarKeyH, g.t(by[t]), 3, t == 1);
    for (int i = 0; i < 4; i++) {
        g.pic(kCloudBarKey, kCloudBarKeyH, g.t(kSearchMethods[i]), i).pic(kCloudBarKey, kCloudBarKeyH,
                                                                          g.t(kSearchMethods[i]), i, true);
        if (i == 1) {  // word count, which a search by singer cannot use: greyed
            Canvas off(kCloudBarKey, kCloudBarKeyH);
            off.rounded(0, 0, kCloudBarKey, kCloudBarKeyH, 7, 0xFF181818);
            off.rounded(2, 2, kCloudBarKey - 4, kCloudBarKeyH - 4, 7, 0xFF505860);
            off.caption(g.font, g.t(kSearchMethods[i]), 2, 1, kCloudBarKey - 4, kCloudBarKeyH - 2, 20, 0xFF9098A0);
            std::string grey;
            off.append_raw(&grey);
            g.w.raw(grey);
        }
    }
    for (int i = 0; i < 4; i++) {
        cloud_tile(g, i, false);
        cloud_tile(g, i, true);
    }
    // An empty place after the list's last song: a faint outline.
    Canvas empty(kCloudTileW, kCloudTileH);
    empty.frame(4, 4, kCloudTileW - 8, kCloudTileH - 8, 2, 0x50FFFFFF);
    bytes.clear();
    empty.append_raw(&bytes);
    g.w.raw(bytes);
    // The selected category's mark: a rim and a light wash that leave its label readable.
    Canvas lit(kCloudButtonW, 40);
    lit.rounded(0, 0, kCloudButtonW, 40, 6, 0x50FFFFFF);
    lit.frame(0, 0, kCloudButtonW, 40, 3, 0xFFE0B040);
    bytes.clear();
    lit.append_raw(&bytes);
    g.w.raw(bytes);
}

// ---- the shell ----
void shell(const Font& f, const std::string& root) {
    for (const char* name : {"main_cate.pcx", "main_cate_cloud.pcx"}) {
        const bool cloud = name[9] == '_';
        emit(f, root, kPlain, name, [&](Gen& g) {
            int first = cloud ? 3 : 0, count = cloud ? 1 : 3;
            // Below the carousel's frame: the renderer redraws the band from y 60 to 470 every frame.
            for (int i = first; i < first + count; i++) g.w.line({160 + 200 * i, 505, 180, 48});
            for (int i = first; i < first + count; i++)
                g.pic(180, 48, g.t(kMainTabs[i]), i).pic(180, 48, g.t(kMainTabs[i]), i, true);
        });
    }
    // The preview window's frame: a rim round a see-through middle where the 400x225 window
    // lies (5 px in from the left, 8 from the top).
    emit(f, root, kNeutral, "preview_icon.pcx", [](Gen& g) {
        Canvas c(411, 241);
        c.rounded(0, 0, 411, 241, 8, 0xE0283C64);
        for (int y = 8; y < 233; y++)
            for (int x = 5; x < 405; x++) c.at(x, y) = 0;
        c.frame(0, 0, 411, 241, 2, 0xFFE0B040);
        c.frame(4, 7, 402, 227, 1, 0xFFE0B040);
        std::string bytes;
        c.append_raw(&bytes);
        g.w.raw(bytes);
    });
    emit(f, root, kNeutral, "background_icon.pcx", [](Gen& g) {
        Canvas c(1280, 720);
        c.vertical_gradient(0xFF14284A, 0xFF050A14);
        c.caption(g.font, "3D", 0, 300, 1280, 120, 100, 0x30FFFFFF);
        std::string bytes;
        c.append_raw(&bytes);
        g.w.raw(bytes);
    });
    // The main page's frame: 321 rows of 1246 pixels whose bytes are red, green, blue, alpha; a
    // rounded border round a see-through middle where the carousel turns.
    {
        Canvas c(1246, 321);
        c.rounded(0, 0, 1246, 321, 24, 0xC0203860);
        for (int y = 12; y < 309; y++)
            for (int x = 12; x < 1234; x++) c.at(x, y) = 0x30000000;
        c.frame(6, 6, 1234, 309, 3, 0xFFE0B040);
        c.caption(f, "KVOD 3D", 1000, 280, 220, 30, 22, 0xFFE0B040);
        std::string bytes;
        for (int y = 0; y < 321; y++)
            for (int x = 0; x < 1246; x++) {
                const Argb p = c.at(x, y);
                bytes += {(char)(p >> 16), (char)(p >> 8), (char)p, (char)(p >> 24)};
            }
        write_file(root + "/img3/main_frame.pcx", bytes);
    }
    for (const Target& t : kPlain) {
        // The ordered-songs button (13) is wider: the count badge lies at x 78..102 of its
        // pictures, right of the label; the download button moves along.
        const auto bar_x = [](int i) { return 10 + 66 * i + (i == 14 ? kOrderedButtonW - 62 : 0); };
        const auto bar_w = [](int i) { return i == 13 ? kOrderedButtonW : 62; };
        std::string coords;
        for (int i = 0; i < 19; i++) coords += std::to_string(bar_x(i)) + ",652," + std::to_string(bar_w(i)) + ",62,\n";
        // The volume bar in the corner right of the bar's buttons, clear of every page's controls.
        coords += "1070,662,200,40\n";
        write_file(root + "/" + t.dir + "button1/coordinate.txt", coords);
        for (int i = 0; i < 19; i++)
            for (int state = 0; state < 2; state++) {
                Gen g{f, root, t.lang, {}};
                if (i == 13)
                    ordered_button(g, state == 1);
                else
                    g.pic(62, 62, g.t(kBarButtons[i]), i, state == 1);
                write_file(root + "/" + t.dir + "button1/" + std::to_string(i) + "_" + std::to_string(state) + ".pcx",
                           g.w.bytes());
            }
        write_file(root + "/" + t.dir + "button1/vol.pcx", volume_bar(f, t.lang));
    }
    emit(f, root, kNeutral, "mode_select.pcx", [](Gen& g) {
        for (int i = 0; i < 4; i++) g.w.line({1100, 80 + 50 * i, 120, 44, 1100, 80 + 50 * i, 120, 44});
        for (int i = 0; i < 4; i++) g.pic(120, 44, i % 2 ? "3D" : "2D", i).pic(120, 44, i % 2 ? "3D" : "2D", i, true);
    });
    // The special page's layout button: top right, above the grid's first row (y 150).
    emit(f, root, kNeutral, "mode_icon.pcx", [](Gen& g) {
        g.w.line({1150, 96, 120, 44, 1150, 96, 120, 44});
        g.pic(120, 44, "2D/3D", 5);
    });
    // The MTV view: a panel at the ordered-songs panel's corner with a see-through window where
    // the video shows, the song's name, the bar and its time under it; then the bar's empty
    // track, the filled bar and the knob, and two spare buttons. The page opens its video
    // window at (4, 5) of the panel, 341 x 184, so the panel is as wide as that window and its
    // thin frame: the picture fills it, with no empty band beside it. The bar leaves room at
    // its right for the time (72 pixels), the name above it is centred over 267.
    emit(f, root, kNeutral, "mtv_icon.pcx", [](Gen& g) {
        const int d[6][4] = {{780, 90, 349, 290}, {792, 339, 262, 8},  {792, 339, 262, 8},
                             {0, 0, 20, 42},      {980, 600, 100, 40}, {980, 650, 100, 40}};
        for (const auto& r : d) g.w.line({r[0], r[1], r[2], r[3]});
        Canvas c(d[0][2], d[0][3]);
        const int w = d[0][2], h = d[0][3];
        c.rounded(0, 0, w, h, 14, 0xFF101820);
        c.rounded(3, 3, w - 6, h - 6, 12, 0xF0203040);
        // The window: alpha 0 inside a thin frame.
        for (int y = 5; y < 5 + 184; y++)
            for (int x = 4; x < 4 + 341; x++) c.at(x, y) = 0;
        std::string bytes;
        c.append_raw(&bytes);
        g.w.raw(bytes);
        g.pic(d[1], "", 5).pic(d[2], "", 4, true).pic(d[3], "", 1, true);
        g.pic(d[4], "bar", 4).pic(d[5], "dot", 5);
    });
}

// ---- the queue pages ----
void queue(const Font& f, const std::string& root) {
    // The ordered-songs panel at the right edge: the song playing on top, the view tabs and the
    // summary and random buttons below it, eight rows with their play-next and delete buttons,
    // and the paging and close buttons at the bottom. The panel pictures carry every button;
    // the pack's other pictures are their highlighted and on-state looks.
    emit(f, root, kPlain, "new_order_icon.pcx", [](Gen& g) {
        struct Rect {
            int x, y, w, h;
        };
        const Rect P = {780, 90, 500, 530};
        std::vector<Rect> d(11);
        d[0] = P;
        d[1] = {795, 188, 110, 36};
        d[2] = {910, 188, 110, 36};
        d[3] = {1060, 188, 95, 36};
        d[4] = {1165, 188, 95, 36};
        // The paging buttons with the page number between them, and the close button, all in
        // the rows' column (x 795 to 1265) like every other button of the panel.
        d[5] = {930, 578, 80, 34};
        d[6] = {1090, 578, 80, 34};
        d[7] = {1130, 0, 62, 34};
        d[8] = {1198, 0, 62, 34};
        d[9] = {1188, 578, 72, 34};
        d[10] = {795, 0, 300, 42};
        auto row = [](int k) { return Rect{795, 230 + 43 * k, 470, 42}; };
        d[10].y = row(3).y;
        for (const Rect& r : d) g.w.line({r.x, r.y, r.w, r.h, r.x, r.y, r.w, r.h});
        for (int k = 0; k < 8; k++) {
            const Rect r = row(k);
            g.w.line({r.x, r.y, r.w, r.h, r.x, r.y, r.w, r.h});
        }
        Words ordered = {"已点歌曲", "已點歌曲", "Ordered", "Bestellt"};
        Words played = {"已唱歌曲", "已唱歌曲", "Played", "Gesungen"};
        Words summary = {"精简", "精簡", "Summary", "Kurz"};
        Words random = {"随机", "隨機", "Random", "Zufall"};
        // While the summary or the random order is on, the button says what a tap does then.
        Words full_list = {"全部显示", "全部顯示", "Full list", "Alle"};
        Words in_order = {"恢复顺序", "恢復順序", "In order", "Reihenfolge"};
        Words up = {"上页", "上頁", "Prev", "Zurück"};
        Words down = {"下页", "下頁", "Next", "Weiter"};
        Words next = {"优先", "優先", "Priority", "Vor"};
        Words del = {"删除", "刪除", "Del", "Weg"};
        Words close = {"关闭", "關閉", "Close", "Zu"};
        Words now = {"播放", "播放", "Now", "Jetzt"};
        Words more = {"还有", "還有", "Show all", "Alle"};
        Words songs = {"首", "首", "more", "mehr"};
        auto button = [&](Canvas& c, const Rect& r, Words text, int tint, bool lit) {
            Argb face = kTints[tint % 6];
            if (lit) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
            const int x = r.x - P.x, y = r.y - P.y;
            c.rounded(x, y, r.w, r.h, std::min(r.w, r.h) / 6, 0xFF181818);
            c.rounded(x + 2, y + 2, r.w - 4, r.h - 4, std::min(r.w, r.h) / 6, face);
            c.caption(g.font, g.t(text), x + 2, y + 1, r.w - 4, r.h - 2, std::min(r.h / 2, 20), 0xFFFFFFFF);
        };
        // A picture of r's size holding one button (drawn as if the panel corner were at r).
        auto alone = [&](const Rect& r, Words text, int tint, bool lit) {
            Canvas c(r.w, r.h);
            const Rect at = {P.x, P.y, r.w, r.h};
            button(c, at, text, tint, lit);
            std::string bytes;
            c.append_raw(&bytes);
            g.w.raw(bytes);
        };
        auto panel = [&](bool ordered_view) {
            Canvas c(P.w, P.h);
            c.rounded(0, 0, P.w, P.h, 18, 0xFF101820);
            c.rounded(3, 3, P.w - 6, P.h - 6, 16, 0xF0203040);
            // The header's plate reaches 96 down: the played view's line of times ends there.
            c.fill(10, 8, P.w - 20, 88, 0xFF283C58);
            if (ordered_view) c.caption(g.font, g.t(now), 18, 30, 60, 30, 20, 0xFFE0E0E0);
            button(c, d[1], ordered, 0, ordered_view);
            button(c, d[2], played, 3, !ordered_view);
            if (ordered_view) {
                button(c, d[3], summary, 2, false);
                button(c, d[4], random, 4, false);
            }
            for (int k = 0; k < 8; k++) {
                const Rect r = row(k);
                c.fill(r.x - P.x, r.y - P.y + r.h - 1, r.w, 1, 0x80FFFFFF);
            }
            button(c, d[5], up, 5, false);
            button(c, d[6], down, 5, false);
            button(c, d[9], close, 1, false);
            std::string bytes;
            c.append_raw(&bytes);
            g.w.raw(bytes);
        };
        panel(true);
        panel(false);
        alone(d[1], ordered, 0, true);
        alone(d[1], played, 3, true);
        alone(d[9], close, 1, true);
        alone(d[3], summary, 2, true);
        alone(d[4], random, 4, true);
        alone(d[5], up, 5, true);
        alone(d[6], down, 5, true);
        alone(d[7], next, 2, false);
        alone(d[7], del, 1, false);
        alone(d[7], next, 2, true);
        alone(d[7], del, 1, true);
        alone(d[3], full_list, 0, false);  // on: another colour and what a tap does
        alone(d[3], in_order, 0, false);
        alone(d[3], full_list, 0, true);
        alone(d[3], in_order, 0, true);
        Canvas e(d[10].w, d[10].h);
        e.rounded(0, 0, d[10].w, d[10].h, 7, 0xFF3F9A5A);
        const bool english = g.lang == 2;
        e.caption(g.font, g.t(more), 4, 4, english ? 165 : 106, d[10].h - 8, 20, 0xFFFFFFFF);
        e.caption(g.font, g.t(songs), english ? 215 : 155, 4, english ? 80 : 60, d[10].h - 8, 20, 0xFFFFFFFF);
        std::string bytes;
        e.append_raw(&bytes);
        g.w.raw(bytes);
    });
    // The panel's letter keys (the panel takes no touch on them), beside the skin when DIR lies
    // in a machine root.
    const std::string tail = "/mnt/vod_tolm/vexo";
    if (root.size() > tail.size() && root.compare(root.size() - tail.size(), tail.size(), tail) == 0) {
        std::string keys;
        for (int i = 0; i < 27; i++) keys += std::to_string(795 + 17 * i) + ",540,16,30\n";
        write_file(root.substr(0, root.size() - tail.size()) + "/mnt/prog_tolm/orderpy.txt", keys);
    }
    emit(f, root, kPlain, "cloud_downlist_icon.pcx", cloud_queue_pack);
    emit(f, root, kPlain, "cloud_down_icon.pcx", cloud_page_pack);
    // The delete mark of a song tile, at its top right beside the song name.
    emit(f, root, kGerman, "song_vga_del_icon.pcx", [](Gen& g) {
        g.w.line({264, 6, 30, 30});
        g.pic(30, 30, "X", 1);
    });
    // The deletion panel: its title with the close mark at its right (the panel closes on a press
    // there), six rows with their remove marks, the delete button and the page keys with the
    // page number between them. It reaches down to just above the common bar, so that no part of
    // a list page's page bar stands beside its lower corners.
    emit(f, root, kGerman, "song_vga_del.pcx", [](Gen& g) {
        Words name = {"删歌列表", "刪歌列表", "Songs to delete", "Zu löschen"};
        Words buttons[4] = {{"删除歌曲", "刪除歌曲", "Delete songs", "Löschen"},
                            {"上一页", "上一頁", "Prev page", "Zurück"},
                            {"下一页", "下一頁", "Next page", "Weiter"},
                            {"移出", "移出", "X", "X"}};
        const int button_x[3] = {40, 300, 600}, button_y = 458, w = 800, h = 530;
        g.w.line({240, 110, w, h});
        rect_lines(g, 4, [&](int i) {
            return i == 3 ? std::vector<int>{700, 8, 40, 40, 700, 8, 40, 40}
                          : std::vector<int>{button_x[i], button_y, 160, 50, button_x[i], button_y, 160, 50};
        });
        rect_lines(g, 6, [](int i) { return std::vector<int>{20, 40 + 62 * i, 760, 56, 20, 40 + 62 * i, 760, 56}; });
        Canvas panel(w, h);
        panel.rounded(0, 0, w, h, 40, 0xFF181818);
        panel.rounded(2, 2, w - 4, h - 4, 38, kTints[5]);
        panel.caption(g.font, g.t(name), 200, 4, 400, 32, 22, 0xFFFFFFFF);
        // The close mark, where the machine takes it (36 x 30 at (w - 60, 5)).
        panel.rounded(w - 60, 5, 36, 30, 8, 0xFFB71C1C);
        panel.caption(g.font, "×", w - 60, 5, 36, 30, 26, 0xFFFFFFFF);
        std::string bytes;
        panel.append_raw(&bytes);
        g.w.raw(bytes);
        for (int i = 0; i < 4; i++) {
            int w = i == 3 ? 40 : 160, h = i == 3 ? 40 : 50;
            g.pic(w, h, g.t(buttons[i]), i).pic(w, h, g.t(buttons[i]), i, true);
        }
    });
}
}  // namespace

namespace skin {
void browse(const Font& f, const std::string& root, bool faulty_song_pictures);
void gl_pictures(const Font& f, const std::string& root);
void panels(const Font& f, const std::string& root);
void preview_and_letters(const Font& f, const std::string& root);
void service(const Font& f, const std::string& root);
void adverts(const Font& f, const std::string& root);
void favourites(const Font& f, const std::string& root);
void usb_pages(const Font& f, const std::string& root);
void usb_media_pages(const Font& f, const std::string& root);
}

int main(int argc, char** argv) {
    if (!take_language_options(&argc, argv)) return 2;
    bool faulty = false;
    if (argc == 3 && std::string(argv[2]) == "--faulty-song-pictures") {
        faulty = true;
        argc = 2;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: make-skin-3d DIR [--language N]... [--faulty-song-pictures]\n");
        return 2;
    }
    Font font;
    shell(font, argv[1]);
    queue(font, argv[1]);
    browse(font, argv[1], faulty);
    gl_pictures(font, argv[1]);
    panels(font, argv[1]);
    preview_and_letters(font, argv[1]);
    service(font, argv[1]);
    adverts(font, argv[1]);
    favourites(font, argv[1]);
    usb_pages(font, argv[1]);
    usb_media_pages(font, argv[1]);
    return 0;
}
