// The classic skin's animation files, drawn so that a person sees what moves: numbered discs
// whose light sector turns frame by frame, a turning return arrow, labelled items.
#include "tools/skin_motion.h"

#include <algorithm>
#include <cstdio>

#include <cmath>
#include <cstdint>

#include "tools/skin_layout.h"

namespace skin {
namespace {
const char* const kLangDirs[3] = {"", "cht/", "english/"};
// Page names and element counts of the seven category pages (page number 1..7).
const char* const kPageNames[8][3] = {{"", "", ""},          {"歌星", "歌星", "Singer"}, {"语种", "語種", "Lang"},
                                      {"其他语种", "其他語種", "More"}, {"高级", "高級", "Adv"},
                                      {"歌曲类型", "歌曲類型", "Type"}, {"舞曲", "舞曲", "Dance"},
                                      {"排行", "排行", "Chart"}};
const int kPageElements[8] = {0, 8, 9, 3, 4, 8, 8, 7};
const int kPageGroups[8] = {0, 8, 7, 3, 4, 8, 8, 5};
const char* const kItems[5][3] = {{"歌名", "歌名", "Song"}, {"歌星", "歌星", "Singer"}, {"语种", "語種", "Language"},
                                  {"高级", "高級", "Advanced"}, {"排行", "排行", "Charts"}};

void put16(std::string* out, int v) {
    *out += (char)(v & 0xFF);
    *out += (char)(v >> 8 & 0xFF);
}

// A point file: 16-bit count, then x, y pairs.
void points_file(const std::string& path, const std::vector<std::pair<int, int>>& pts, bool with_count) {
    std::string out;
    if (with_count) put16(&out, (int)pts.size());
    for (auto [x, y] : pts) {
        put16(&out, x);
        put16(&out, y);
    }
    write_file(path, out);
}

std::vector<std::pair<int, int>> oval(int cx, int cy, int rx, int ry, int n) {
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < n; i++) {
        double a = 2 * M_PI * i / n;
        pts.emplace_back((int)std::lround(cx + rx * std::cos(a)), (int)std::lround(cy + ry * std::sin(a)));
    }
    return pts;
}

// The fly-in: from the top right, one wide turn down to the orbit's left.
std::vector<std::pair<int, int>> track() {
    std::vector<std::pair<int, int>> pts;
    const int n = 1100;
    for (int i = 0; i < n; i++) {
        double t = (double)i / (n - 1), a = M_PI * 1.5 * t;
        double r = 420 * (1 - 0.6 * t);
        pts.emplace_back((int)std::lround(640 + r * std::cos(a - M_PI / 4) * 1.2),
                         (int)std::lround(300 - 200 * (1 - t) + r * 0.3 * std::sin(a)));
    }
    return pts;
}

// A disc of colour c whose light sector stands at angle a.
void spinner(Canvas& c, int cx, int cy, int r, Argb colour, double a) {
    c.disc(cx, cy, r, 0xFF202020);
    c.disc(cx, cy, r - 2, colour);
    for (int y = -r; y <= r; y++)
        for (int x = -r; x <= r; x++) {
            if (x * x + y * y > (r - 4) * (r - 4)) continue;
            double d = std::remainder(std::atan2(y, x) - a, 2 * M_PI);
            if (std::fabs(d) < 0.45) c.blend(cx + x, cy + y, 0xB0FFFFFF);
        }
}

void ball_file(const Font& font, const std::string& dir, int page) {
    std::string out;
    for (int g = 0; g < kPageGroups[page]; g++)
        for (int f = 0; f < 26; f++) {
            Canvas c(80, 80);
            spinner(c, 40, 40, 38, element_colour(page, g), 2 * M_PI * f / 25);
            c.caption(font, std::to_string(g + 1), 20, 20, 40, 40, 30, 0xFFFFFFFF);
            c.append_raw(&out);
        }
    write_file(dir + "data/ball" + std::to_string(page) + ".dat", out);
}

void fanhui_file(const Font& font, const std::string& dir) {
    std::string out;
    for (int f = 0; f < 50; f++) {
        Canvas c(60, 60);
        spinner(c, 30, 30, 29, 0xFF37474F, 2 * M_PI * f / 50);
        c.caption(font, "返", 10, 10, 40, 40, 30, 0xFFFFFFFF);
        c.append_raw(&out);
    }
    write_file(dir + "data/fanhui.dat", out);
}

Canvas label(const Font& font, const std::string& text, Argb face) {
    Canvas c(100, 25);
    c.rounded(0, 0, 100, 25, 8, face);
    c.caption(font, text, 2, 1, 96, 23, 18, 0xFFFFFFFF);
    return c;
}

void tip_files(const Font& font, const std::string& dir, int lang) {
    for (int page = 1; page <= 7; page++) {
        std::string out;
        for (int i = 0; i < kPageElements[page]; i++)
            label(font, std::string(kPageNames[page][lang]) + " " + std::to_string(i + 1), 0xC0000000).append_raw(&out);
        std::string name = (page == 2 || page == 3 ? "tip_" : "tip") + std::to_string(page) + ".dat";
        write_file(dir + kLangDirs[lang] + "data/" + name, out);
    }
    const char* viet[3] = {"越南语", "越南語", "Vietnamese"};
    label(font, viet[lang], 0xC0B71C1C).write_raw(dir + kLangDirs[lang] + "data/" + (lang == 2 ? "tipVietE.dat" : "tipViet.dat"));
}

// 130 pictures of 250x250: per item its caption (in (25, 70) 200x110), then 25 frames of an
// icon that turns (in (50, 40) 150x170).
void item_pictures(const Font& font, const std::string& path, int lang) {
    std::string out;
    for (int k = 0; k < 5; k++)
        for (int j = 0; j < 26; j++) {
            Canvas c(250, 250);
            if (j == 0) {
                c.rounded(25, 70, 200, 110, 30, 0xE0263238);
                c.caption(font, kItems[k][lang], 30, 75, 190, 100, 64, 0xFFFFFFFF);
            } else {
                spinner(c, 125, 125, 70, item_colour(k), 2 * M_PI * j / 25);
                c.caption(font, std::string(kItems[k][0]).substr(0, 3), 85, 95, 80, 60, 48, 0xFFFFFFFF);
            }
            c.append_raw(&out);
        }
    write_file(path, out);
}
}  // namespace

void carousel_frames(const Font& font, const std::string& dir, int lang) {
    for (int f = 0; f < 250; f++) {
        Canvas c(kCarousel.w, kCarousel.h);
        int order[5] = {0, 1, 2, 3, 4};
        // Farther items (higher up) first, so the nearer ones cover them.
        std::sort(order, order + 5, [f](int a, int b) { return carousel_item(f, a).y < carousel_item(f, b).y; });
        for (int k : order) {
            Point p = carousel_item(f, k);
            int r = 30 + (p.y - 60) / 6;
            spinner(c, p.x, p.y, r, item_colour(k), 2 * M_PI * f / 25);
            c.caption(font, kItems[k][lang], p.x - r, p.y - r / 2, 2 * r, r, r * 2 / 3, 0xFFFFFFFF);
        }
        char name[40];
        snprintf(name, sizeof name, "rotation/aa1_00%03d.png", f);
        c.write_raw(dir + kLangDirs[lang] + name);
    }
}

void motion_files(const Font& font, const std::string& dir, int n) {
    // The orbit around the return button, and the path of the main page's items.
    std::vector<std::pair<int, int>> orbit;
    for (int k = 0; k < kOrbitPoints; k++) orbit.emplace_back(orbit_point(k).x, orbit_point(k).y);
    points_file(dir + "data/data1.dat", orbit, true);
    points_file(dir + "data/data2.dat", track(), true);
    points_file(dir + "rotation/firstpath.bin", oval(660, 370, 230, 70, 500), false);
    // The large packs (29 MB of element frames, 33 MB of item pictures a language) only for the
    // first skin, the one a new machine shows.
    if (n == 1)
        for (int page = 1; page <= 7; page++) ball_file(font, dir, page);
    fanhui_file(font, dir);
    for (int lang = 0; lang < 3; lang++) {
        tip_files(font, dir, lang);
        if (n == 1) item_pictures(font, dir + kLangDirs[lang] + "rotation/First_pcx.png", lang);
    }
    Canvas mode(250, 250);
    mode.rounded(18, 81, 207, 59, 20, 0xFF455A64);
    mode.caption(font, "模式 mode", 18, 81, 207, 59, 32, 0xFFFFFFFF);
    mode.write_raw(dir + "rotation/First_mode.pcx");
    // The preview button's caption: the top half (32 rows) of a 256x64 picture.
    Canvas tip(256, 32);
    tip.fill(0, 0, 256, 32, n == 2 ? 0xFFFFFFFF : 0xFF0D47A1);
    tip.caption(font, "优先  点播  收藏", 0, 0, 256, 32, 24, n == 2 ? 0xFFFF0000 : 0xFFFFFFFF);
    tip.write_raw(dir + "preview_tip.pcx");
}

}  // namespace skin
