// The classic skin's animation files, drawn so that a person sees what moves: discs whose shaded
// sector turns frame by frame, a turning return button, labelled items.
#include "tools/skin_motion.h"

#include <algorithm>
#include <cstdio>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "tools/skin_labels.h"
#include "tools/skin_layout.h"

namespace skin {
namespace {
const char* const kLangDirs[3] = {"", "cht/", "english/"};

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

// A disc of colour c whose shaded sector stands at angle a (darker, so that white captions on
// the disc stay readable where it passes).
void spinner(Canvas& c, int cx, int cy, int r, Argb colour, double a) {
    c.disc(cx, cy, r, 0xFF202020);
    c.disc(cx, cy, r - 2, colour);
    for (int y = -r; y <= r; y++)
        for (int x = -r; x <= r; x++) {
            if (x * x + y * y > (r - 4) * (r - 4)) continue;
            double d = std::remainder(std::atan2(y, x) - a, 2 * M_PI);
            if (std::fabs(d) < 0.45) c.blend(cx + x, cy + y, 0x70000000);
        }
}

// The element frames of every category page: eight groups of a disc in its own colour whose
// shaded sector turns; the labels under the elements say what each is. Every page reads its
// groups from the start of the same frames, so the seven files are one. Frame 25 of a group is
// read but never shown: it stays clear.
void ball_file(const std::string& dir) {
    std::string out;
    for (int g = 0; g < 8; g++)
        for (int f = 0; f < 26; f++) {
            Canvas c(80, 80);
            if (f < 25) spinner(c, 40, 40, 38, element_colour(0, g), 2 * M_PI * f / 25);
            c.append_raw(&out);
        }
    write_file(dir + "data/ball1.dat", out);
}

}  // namespace

void fanhui_file(const Font& font, const std::string& dir) {
    std::string out;
    for (int f = 0; f < 50; f++) {
        Canvas c(60, 60);
        spinner(c, 30, 30, 29, 0xFF37474F, 2 * M_PI * f / 50);
        // An arrow for every UI language, above the label the page lays over it.
        c.caption(font, "◀", 15, 2, 30, 20, 18, 0xFFFFFFFF);
        c.append_raw(&out);
    }
    write_file(dir + "data/fanhui.dat", out);
}

namespace {

Canvas label(const Font& font, const std::string& text, Argb face) {
    Canvas c(100, 25);
    c.rounded(0, 0, 100, 25, 8, face);
    c.caption(font, text, 2, 1, 96, 23, 18, 0xFFFFFFFF);
    return c;
}

void tip_files(const Font& font, const std::string& dir, int lang) {
    for (int page = 1; page <= 7; page++) {
        std::string out;
        const CategoryPage& p = kCategoryPages[page];
        for (int i = 0; i < p.elements; i++) label(font, p.labels[i][lang], 0xC0000000).append_raw(&out);
        std::string name = (page == 2 || page == 3 ? "tip_" : "tip") + std::to_string(page) + ".dat";
        write_file(dir + kLangDirs[lang] + "data/" + name, out);
    }
    const char* viet[3] = {"越南语", "越南語", "Vietnamese"};
    label(font, viet[lang], 0xC0B71C1C).write_raw(dir + kLangDirs[lang] + "data/" + (lang == 2 ? "tipVietE.dat" : "tipViet.dat"));
}

// The path modes show a caption's 200x110 scaled to 130x40, far lower than narrow: its text is
// drawn that much taller here (rendered at its own proportions, then stretched down the rows), so
// that the machine's scaling gives it back its shape.
constexpr double kCaptionStretch = (130.0 / 200.0) / (40.0 / 110.0);

void tall_caption(Canvas& c, const Font& font, const std::string& text, int x, int y, int w, int h) {
    const int rows = (int)(h / kCaptionStretch);
    Canvas t(w, rows);
    t.caption(font, text, 0, 0, w, rows, rows * 4 / 5, 0xFFFFFFFF);
    for (int ty = 0; ty < h; ty++) {
        const double sy = std::clamp((ty + 0.5) / kCaptionStretch - 0.5, 0.0, rows - 1.0);
        const int y0 = (int)sy, y1 = std::min(y0 + 1, rows - 1);
        const double f = sy - y0;
        for (int tx = 0; tx < w; tx++) {
            const int a = (int)((1 - f) * (t.at(tx, y0) >> 24) + f * (t.at(tx, y1) >> 24) + 0.5);
            if (a > 0) c.blend(x + tx, y + ty, 0xFFFFFFFF, a);
        }
    }
}

// 130 pictures of 250x250: per item its caption (in (25, 70) 200x110), then 25 frames of an
// icon that turns (in (50, 40) 150x170).
void item_pictures(const Font& font, const std::string& path, int lang) {
    std::string out;
    for (int k = 0; k < 5; k++)
        for (int j = 0; j < 26; j++) {
            Canvas c(250, 250);
            if (j == 0) {  // the plate leaves the edges of the caption's place clear
                c.rounded(45, 80, 160, 90, 26, 0xE0263238);
                tall_caption(c, font, kMainItems[k][lang], 48, 84, 154, 82);
            } else {
                spinner(c, 125, 125, 70, item_colour(k), 2 * M_PI * j / 25);
                c.caption(font, main_item_short(k, lang), 70, 95, 110, 60, 48, 0xFFFFFFFF);
            }
            c.append_raw(&out);
        }
    write_file(path, out);
}

std::string frame_name(int f) {
    char name[40];
    snprintf(name, sizeof name, "rotation/aa1_00%03d.png", f);
    return name;
}

// Carousel frame f: the five items back to front, each a disc with its shaded sector and the
// item's name.
Canvas carousel_picture(const Font& font, int f, int lang) {
    Canvas c(kCarousel.w, kCarousel.h);
    int order[5] = {0, 1, 2, 3, 4};
    std::sort(order, order + 5, [f](int a, int b) { return carousel_item(f, a).y < carousel_item(f, b).y; });
    for (int k : order) {
        const CarouselItem p = carousel_item(f, k);
        spinner(c, p.x, p.y, p.r, item_colour(k), 2 * M_PI * (f - f % 2) / 25);
        c.caption(font, main_item_short(k, lang), p.x - p.r + 3, p.y - p.r / 2, 2 * p.r - 6, p.r, p.r * 2 / 3,
                  0xFFFFFFFF);
    }
    return c;
}

}  // namespace

void motion_files(const Font& font, const std::string& dir, int n, const std::string& drawn, bool all_frames) {
    // The orbit around the return button, and the path of the main page's items.
    std::vector<std::pair<int, int>> orbit;
    for (int k = 0; k < kOrbitPoints; k++) orbit.emplace_back(orbit_point(k).x, orbit_point(k).y);
    points_file(dir + "data/data1.dat", orbit, true);
    points_file(dir + "data/data2.dat", track(), true);
    std::vector<std::pair<int, int>> path;
    for (int k = 0; k < kPathPoints; k++) path.emplace_back(path_point(k).x, path_point(k).y);
    points_file(dir + "rotation/firstpath.bin", path, false);
    // The large files, the same in every skin, are drawn once and linked into the others.
    auto shared = [&](const std::string& name, const std::function<void(const std::string&)>& draw) {
        if (!drawn.empty() && std::filesystem::exists(drawn + name)) link_file(drawn + name, dir + name);
        else draw(dir + name);
    };
    shared("data/ball1.dat", [&](const std::string&) { ball_file(dir); });
    for (int page = 2; page <= 7; page++) link_file(dir + "data/ball1.dat", dir + "data/ball" + std::to_string(page) + ".dat");
    fanhui_file(font, dir);
    for (int lang = 0; lang < 3; lang++) {
        if (!language_wanted(lang)) continue;
        tip_files(font, dir, lang);
        shared(std::string(kLangDirs[lang]) + "rotation/First_pcx.png",
               [&](const std::string& path) { item_pictures(font, path, lang); });
        // The carousel's frames: two in a row are one picture (see carousel_item).
        const std::string ldir = dir + kLangDirs[lang];
        for (int f = 0; f < (all_frames ? 250 : 1); f++)
            shared(kLangDirs[lang] + frame_name(f), [&](const std::string& path) {
                if (f % 2 == 0) carousel_picture(font, f, lang).write_raw(path);
                else link_file(ldir + frame_name(f - 1), path);
            });
    }
    // The mode picture, which the main page reads and never shows: clear.
    Canvas(250, 250).write_raw(dir + "rotation/First_mode.pcx");
    // The preview button's caption: the top half (32 rows) of a 256x64 picture.
    Canvas tip(256, 32);
    tip.fill(0, 0, 256, 32, n == 2 ? 0xFFFFFFFF : 0xFF0D47A1);
    tip.caption(font, "优先  点播  收藏", 0, 0, 256, 32, 24, n == 2 ? 0xFFFF0000 : 0xFFFFFFFF);
    tip.write_raw(dir + "preview_tip.pcx");
}

}  // namespace skin
