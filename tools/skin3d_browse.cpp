// The 3-D skin generator's packs of the song, singer, chart, featured-category, dance and search
// pages.
#include "tools/jpeg_encode.h"
#include "tools/pcx_encode.h"
#include "tools/skin3d_gen.h"
#include "tools/skin_labels.h"

namespace skin {
namespace {
Words kSong = {"歌曲", "歌曲", "Song", "Lied"};
Words kSinger = {"歌星", "歌星", "Singer", "Sänger"};
Words kSingerClass[8] = {{"大陆男星", "大陸男星", "C.N Male", "C.N Male"},   {"大陆女星", "大陸女星", "C.N Female", "C.N Female"},
                         {"港台男星", "港臺男星", "H&T Male", "H&T Male"},   {"港台女星", "港臺女星", "H&T Female", "H&T Female"},
                         {"海外男星", "海外男星", "More Male", "More Male"}, {"海外女星", "海外女星", "More Female", "More Female"},
                         {"乐队组合", "樂隊組合", "Group", "Group"},         {"全部歌星", "全部歌星", "ALL", "ALL"}};
Words kDance = {"舞曲", "舞曲", "Dance", "Tanz"};

// A song tile's background of one language class: the face in the class's tint. The page
// names each song's language itself below the picture's place (the last class holds every
// language but the first three, and the empty places after a list's last song).
void tile_background(Gen& g, int cls, bool hili) {
    Argb face = kTints[cls];
    if (hili) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
    Canvas c(300, 130);
    c.rounded(0, 0, 300, 130, 20, 0xFF181818);
    c.rounded(2, 2, 296, 126, 20, face);
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

void songs(const Font& f, const std::string& root) {
    emit(f, root, kGerman, "new_song_base.pcx", [](Gen& g) {
        g.w.line({100, 150, 300, 130, 1080, 420}).line({8, 8});
        g.w.line({100, 10, 190, 30, 100, 50, 150, 26, 100, 50, 150, 26});
        g.w.line({200, 90, 40, 32, 200, 90, 40, 32}).line({250, 90, 40, 32, 250, 90, 40, 32}).line({150, 90, 40, 32});
        for (int l = 0; l < 2; l++)
            for (int j = 0; j < 4; j++) g.pic(40, 32, l ? "♥" : "▶", j).pic(40, 32, l ? "♥" : "▶", j, true);
        for (int p = 0; p < 4; p++)
            for (int j = 0; j < 2; j++) g.pic(40, 32, "◎", p, j == 1);
        for (int p = 0; p < 4; p++)
            for (int j = 0; j < 2; j++) tile_background(g, p, j == 1);
    });
    emit(f, root, kGerman, "song_class.pcx", [](Gen& g) {
        rect_lines(g, 11, [](int i) {
            return i == 10 ? std::vector<int>{100, 100, 1000, 40, 100, 100, 1000, 40}
                           : std::vector<int>{100 + 100 * i, 100, 96, 40, 100 + 100 * i, 100, 96, 40};
        });
        // Each tab names its language (the last one every song); entry 10 is the plain strip
        // behind them.
        for (int i = 0; i < 11; i++) {
            const std::string name = i < 10 ? g.t(kLanguageTabs[i]) : "";
            if (i < 10) g.pic(96, 40, name, i);
            g.pic(i < 10 ? 96 : 1000, 40, name, i, true);
        }
    });
}

void singers(const Font& f, const std::string& root) {
    emit(f, root, kSkin, "singerbase.pcx", [](Gen& g) { g.w.line({0, 0, 132, 172}).line({81, 188, 1032, 394}); });
    emit(f, root, kGerman, "singer_class.pcx", [](Gen& g) {
        // One row between the title and the tiles (which start at y 188): the eight categories,
        // then picture 9 (the singers' label) at entry 8; entry 10 is the row with every name.
        rect_lines(g, 11, [](int i) {
            if (i == 10) return std::vector<int>{96, 140, 1000, 40, 96, 140, 1000, 40};
            const int x = 100 + 110 * std::min(i, 8);
            return std::vector<int>{x, 140, 106, 40, x, 140, 106, 40};
        });
        for (int i = 0; i < 10; i++) g.pic(106, 40, i < 8 ? g.t(kSingerClass[i]) : g.t(kSinger), i, i != 9);
        Canvas row(1000, 40);
        row.rounded(0, 0, 1000, 40, 6, 0xFF181818);
        row.rounded(2, 2, 996, 36, 6, kTints[0]);
        for (int i = 0; i < 8; i++)
            row.caption(g.font, g.t(kSingerClass[i]), 6 + 110 * i, 1, 102, 38, 18, 0xFFFFFFFF);
        std::string bytes;
        row.append_raw(&bytes);
        g.w.raw(bytes);
    });
    emit(f, root, kSkin, "singer_pingyin.pcx", [](Gen& g) {
        g.w.line({0, 0, 60, 60, 1200, 150, 70, 420});
        rect_lines(g, 26, [](int) { return std::vector<int>{0, 0, 30, 30, 0, 0, 60, 60}; });
        for (int e = 1; e < 6; e++) g.pic(70, 420, "A-Z", e);
        for (int i = 0; i < 26; i++) g.pic(60, 60, std::string(1, (char)('A' + i)), i);
    });
    // The input box, placed 40 pixels right and 60 up of these rectangles: (840, 100), between
    // the search buttons and the category row, left of the letter bar and its pop-ups.
    emit(f, root, kSkin, "pingyin_del.pcx", [](Gen& g) {
        rect_lines(g, 6, [](int) { return std::vector<int>{800, 160, 240, 40, 800, 160, 240, 40}; });
        // Picture 0 inactive, 1 to 5 active. The machine writes the typed letters from x 10 of
        // the field; the box's left 117 pixels take a letter back (the mark at the field's right
        // end), the next 50 clear them all.
        Words clear = {"清除", "清除", "Clear", "Leeren"};
        Words initials = {"首字母", "首字母", "Initials", "Initialen"};
        for (int i = 0; i < 6; i++) {
            const Argb face = i == 0 ? 0xFF34405A : kTints[0];
            Canvas c(240, 40);
            c.rounded(0, 0, 240, 40, 6, 0xFF181818);
            c.rounded(2, 2, 236, 36, 6, face);
            c.rounded(4, 4, 111, 32, 4, 0xFF101820);
            c.caption(g.font, "←", 90, 4, 24, 32, 18, 0xFFE0B040);
            c.rounded(119, 4, 46, 32, 4, i == 0 ? 0xFF505868 : kTints[1]);
            c.caption(g.font, g.t(clear), 119, 4, 46, 32, g.lang >= 2 ? 12 : 16, 0xFFFFFFFF);
            c.caption(g.font, g.t(initials), 168, 4, 68, 32, g.lang >= 2 ? 12 : 16, 0xFFFFFFFF);
            std::string bytes;
            c.append_raw(&bytes);
            g.w.raw(bytes);
        }
    });
    // The list pages' back button, one picture for every UI language: an arrow, no words.
    emit(f, root, kNeutral, "singer_other.pcx", [](Gen& g) {
        g.w.line({20, 100, 80, 40, 20, 100, 80, 40});
        for (bool lit : {false, true}) {
            Canvas c(80, 40);
            c.rounded(0, 0, 80, 40, 6, 0xFF181818);
            Argb face = kTints[1];
            if (lit) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
            c.rounded(2, 2, 76, 36, 6, face);
            c.caption(g.font, "◀", 2, 2, 76, 36, 28, 0xFFFFFFFF);
            std::string bytes;
            c.append_raw(&bytes);
            g.w.raw(bytes);
        }
    });
    emit(f, root, kNeutral, "page_hscroll.pcx", [](Gen& g) {
        // The label anchor (no picture) ends where the "page/pages" label starts, right of the
        // next arrow and right of every search panel (the widest ends at x 1099), whose keys
        // would otherwise hide the count they change; the label's 180 columns end at the
        // screen's edge.
        const int r[5][4] = {{240, 590, 800, 20}, {200, 585, 30, 30}, {1050, 585, 30, 30}, {240, 588, 60, 24},
                             {1080, 578, 20, 40}};
        for (auto& x : r) g.w.line({x[0], x[1], x[2], x[3], x[0], x[1], x[2], x[3]});
        g.pic(r[0], "", 0).pic(r[1], "<", 1).pic(r[1], "<", 1, true).pic(r[2], ">", 1).pic(r[2], ">", 1, true);
        g.pic(r[3], "=", 2);
    });
}

// A picture as one baseline JPEG stream, in colour or (grey) in one component.
std::string jpeg_of(const Canvas& c, bool grey) {
    std::string argb;
    c.append_raw(&argb);  // B, G, R, A bytes
    return jpeg_encode(c.width(), c.height(), grey ? 1 : 3, 85, [&](int y, unsigned char* row) {
        const unsigned char* px = reinterpret_cast<const unsigned char*>(argb.data()) + (size_t)y * c.width() * 4;
        for (int x = 0; x < c.width(); x++) {
            const unsigned char b = px[4 * x], g = px[4 * x + 1], r = px[4 * x + 2];
            if (grey)
                row[x] = (unsigned char)((r * 77 + g * 150 + b * 29) >> 8);
            else
                row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = b;
        }
    });
}

// A song's cover: a record on a tint, captioned in its top-left corner (the tile shows the
// top-left 84 x 86 of a larger picture). The covers serve every UI language: their captions are
// numbers or none.
Canvas cover(const Font& f, int w, int h, Argb tint, const std::string& caption) {
    Canvas c(w, h);
    c.vertical_gradient(tint, 0xFF101018);
    c.disc(42, 50, 30, 0xFF202020);
    c.disc(42, 50, 10, 0xFFE0E0E0);
    c.caption(f, caption, 2, 2, 80, 22, 18, 0xFFFFFFFF);
    return c;
}

// The song pictures of the five-digit songs of the generated catalogues ("00010000" on): an
// index of offsets into a file of JPEG streams, among them a grey one the page takes as a colour
// one; one song in five has no picture (-1), and the index ends before the catalogues' last
// number. With faulty (the tests' skin, never a machine a guest walks) songs 10005, 10015 and
// 10035 have pictures the page refuses (83 wide, 2001 wide) and a stream cut inside its header
// (the last one, so that nothing follows it); otherwise they have the second cover.
void song_pictures(const Font& f, const std::string& root, bool faulty) {
    std::vector<std::string> streams = {
        jpeg_of(cover(f, 200, 200, kTints[0], ""), false), jpeg_of(cover(f, 200, 200, kTints[2], ""), false),
        jpeg_of(cover(f, 84, 86, kTints[1], ""), false), jpeg_of(cover(f, 100, 100, kTints[0], ""), true)};
    if (faulty) {
        streams.push_back(jpeg_of(cover(f, 83, 86, kTints[3], "83"), false));
        streams.push_back(jpeg_of(cover(f, 2001, 90, kTints[4], "2001"), false));
        streams.push_back(jpeg_of(cover(f, 200, 200, kTints[5], ""), false).substr(0, 60));
    }
    std::string data;
    std::vector<int32_t> at;
    for (const std::string& s : streams) {
        at.push_back((int32_t)data.size());
        data += s;
    }
    // Songs n % 10: 0, 3, 6, 9 cover one, 1, 7 cover two, 4 the small one, 2 and 8 none, 5 in
    // turn the refused ones, the grey one and the cut one (faulty), else the grey one or cover
    // two.
    const int kFives[4] = {faulty ? 4 : 1, faulty ? 5 : 1, 3, faulty ? 6 : 1};
    constexpr int kFirst = 10000, kLast = 10039;
    std::string index;
    for (int n = 0; n <= kLast; n++) {
        int32_t e = -1;
        if (n >= kFirst) {
            switch (n % 10) {
            case 0: case 3: case 6: case 9: e = at[0]; break;
            case 1: case 7: e = at[1]; break;
            case 4: e = at[2]; break;
            case 5: e = at[kFives[(n / 10) % 4]]; break;
            default: break;
            }
        }
        index.append(reinterpret_cast<const char*>(&e), 4);  // little-endian host
    }
    write_file(root + "/song_pic.index", index);
    write_file(root + "/song_pic.data", data);

    // The category pictures of the songs without one of their own, for every UI language: a
    // sign of the category on its tint, no words.
    const struct {
        const char* name;
        const char* sign;
        int tint;
    } kCategory[] = {{"cloud_prew.pcx", "↓", 5},    {"song_dance.pcx", "♫", 1}, {"song_revolution.pcx", "★", 3},
                     {"song_film.pcx", "▶", 4},     {"song_general.pcx", "♪", 0}};
    for (const auto& k : kCategory) {
        Canvas c(84, 86);
        c.vertical_gradient(kTints[k.tint], 0xFF181818);
        c.caption(f, k.sign, 0, 14, 84, 56, 48, 0xE0FFFFFF);
        c.write_raw(root + "/img_new/" + k.name);
    }
}

// The singer tile's frame (rows 0..136 the picture frame, 137..171 the name strip) and the
// category pictures of the singers without a picture of their own (132 x 140), for every UI
// language: figures and signs, no words.
void singer_frames(const Font& f, const std::string& root) {
    Canvas frame(132, 172);
    frame.rounded(0, 0, 132, 137, 10, 0xFFD8C8A0);
    frame.rounded(4, 3, 124, 136, 8, 0xFF2A2A36);
    frame.disc(66, 50, 18, 0x30FFFFFF);
    frame.rounded(38, 76, 56, 44, 22, 0x30FFFFFF);
    frame.rounded(0, 137, 132, 35, 8, 0xFF1A1A24);
    frame.write_raw(root + "/img_new/frame.pcx");
    const struct {
        const char* name;
        const char* sign;  // none: a group of three
        Argb tint;
    } kKinds[] = {{"singer_male.pcx", "♂", 0xFF2F6FB0}, {"singer_female.pcx", "♀", 0xFFB03F7A},
                  {"singer_group.pcx", "", 0xFF3F9A5A}};
    for (const auto& k : kKinds) {
        Canvas c(132, 140);
        c.vertical_gradient(k.tint, 0xFF101018);
        if (*k.sign != '\0') {
            c.disc(66, 44, 24, 0xA0FFFFFF);
            c.rounded(30, 74, 72, 60, 30, 0xA0FFFFFF);
            c.caption(f, k.sign, 86, 8, 40, 40, 32, 0xFFFFFFFF);
        } else {
            for (int x : {34, 98}) {
                c.disc(x, 54, 16, 0x80FFFFFF);
                c.rounded(x - 24, 78, 48, 56, 24, 0x80FFFFFF);
            }
            c.disc(66, 44, 22, 0xA0FFFFFF);
            c.rounded(34, 72, 64, 62, 30, 0xA0FFFFFF);
        }
        c.write_raw(root + "/singer/" + k.name);
    }
}

// Portrait i of the chart discs (set 0 in 0 to 8, set 1 in 9 to 17): a singer's likeness on a
// colour of its own, no words.
Canvas chart_portrait(int i) {
    Canvas c(130, 131);
    c.vertical_gradient(kTints[i % 6], 0xFF101018);
    c.disc(65, 44, 24, 0xA0FFFFFF);
    c.rounded(29, 74, 72, 57, 28, 0xA0FFFFFF);
    return c;
}

void charts(const Font& f, const std::string& root) {
    // The portraits that flip on the resting discs, for every UI language.
    emit(f, root, {{"img_new/", 0}}, "newtop_disk/top_singer.pcx", [](Gen& g) {
        for (int i = 0; i < 18; i++) {
            std::string bytes;
            chart_portrait(i).append_raw(&bytes);
            g.w.raw(bytes);
        }
    });
    emit(f, root, kPlain, "newtop_disk/top_disk.pcx", [](Gen& g) {
        // Disc i opens chart code '1' + i: its label names the chart that list holds. The
        // portraits flip in the window at (39, 37), 130 x 131: it shows the second set's portrait
        // at first, which the disc's first flip turns to the first set's. The label stands right
        // of the window in the disc's upper half: at rest the discs of the second rank lie with
        // their lower right (left) part under the front disc, and the third rank's under the
        // second's, while their upper halves show whole.
        for (int i = 0; i < 9; i++) {
            Canvas c(357, 232);
            c.rounded(0, 0, 357, 232, 38, 0xFF181818);
            c.rounded(2, 2, 353, 228, 38, kTints[i % 6]);
            c.rounded(37, 35, 134, 135, 10, 0xFF181818);
            Canvas portrait = chart_portrait(i + 9);
            for (int y = 0; y < portrait.height(); y++)
                for (int x = 0; x < portrait.width(); x++) c.at(39 + x, 37 + y) = portrait.at(x, y);
            c.caption(g.font, g.t(kChartDiscs[i]), 175, 30, 178, 60, 26, 0xFFFFFFFF);
            std::string bytes;
            c.append_raw(&bytes);
            g.w.raw(bytes);
        }
    });
    emit(f, root, kNeutral, "newtop_disk/up_down.pcx", [](Gen& g) {
        g.w.line({360, 630, 60, 40, 860, 630, 60, 40});
        g.pic(60, 40, "▲", 1, true).pic(60, 40, "▼", 1, true);
    });
    // A list background for each of the carousel's nine discs, placed at (356, 56): the chart's
    // title goes in the band above the list's rows (which start 91 rows down), never behind them.
    for (char code = '1'; code <= '9'; code++)
        emit(f, root, kPlain, std::string("newtop_disk/top_disk_sl_") + code + ".pcx", [&](Gen& g) {
            Canvas c(567, 566);
            c.rounded(0, 0, 567, 566, 94, 0xFF181818);
            c.rounded(2, 2, 563, 562, 94, kTints[(code - '0') % 6]);
            c.caption(g.font, g.t(kChartDiscs[code - '1']), 60, 24, 447, 50, 30, 0xFFFFFFFF);
            std::string bytes;
            c.append_raw(&bytes);
            g.w.raw(bytes);
        });
    const std::vector<Target> top = {{"img3_english/", 2}, {"img3_german/", 3}, {"img3/cht/", 1}, {"img3/", 0}};
    emit(f, root, top, "top_icon.pcx", [](Gen& g) {
        // Every card is composed at one place of the page background, its disc near the top and
        // the eight preview rows below it; the fan places the composed cards.
        rect_lines(g, 20, [](int i) {
            std::vector<int> r = i < 8    ? std::vector<int>{100, 140, 300, 380}
                                 : i < 11 ? std::vector<int>{500 + 40 * (i - 8), 600, 30, 30}
                                 : i == 11 ? std::vector<int>{130, 150, 240, 90}
                                           : std::vector<int>{110, 256 + 30 * (i - 12), 260, 24};
            r.insert(r.end(), r.begin(), r.end());
            return r;
        });
        std::vector<std::string> cards;
        for (int i = 0; i < 8; i++) {
            Canvas c(300, 380);
            c.rounded(0, 0, 300, 380, 16, 0xFF181818);
            c.rounded(3, 3, 294, 374, 14, kTints[i % 6]);  // the page writes the chart's title on it
            cards.push_back(pcx_encode(c));
            g.w.line({(int)cards.back().size()});
        }
        // The disc laid on each card stays plain: the chart's title is written on it.
        g.pic(300, 380, "", 0).pic(30, 30, "<", 1).pic(30, 30, ">", 1).pic(30, 30, "•", 2).pic(240, 90, "", 3);
        for (const std::string& card : cards) g.w.raw(card);
    });
}

// The favourite-categories page: four tall pictures, normal then highlighted, each with its
// caption in the language's words in the bottom 60 rows (the Latin-script UI cuts those off and
// writes its own 170 rows below the top).
void fancier(const Font& f, const std::string& root) {
    emit(f, root, kGerman, "fancier_icon.pcx", [](Gen& g) {
        constexpr int kW = 193, kH = 303;
        rect_lines(g, 8, [](int i) { return std::vector<int>{140 + 270 * (i % 4), 184, kW, kH}; });
        static const char* const kSigns[4] = {"♪", "♥", "▶", "◎"};
        static Words kCaptions[4] = {{"舞曲精华", "舞曲精華", "Dance", "Dance"},
                                     {"我的最爱", "我的最愛", "My Favorite", "My Favorite"},
                                     {"电影精选", "電影精選", "Movie", "Movie"},
                                     {"戏曲欣赏", "戲曲欣賞", "Opera", "Opera"}};
        for (int lit = 0; lit < 2; lit++)
            for (int i = 0; i < 4; i++) {
                Argb face = kTints[i];
                if (lit) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
                Canvas c(kW, kH);
                c.rounded(0, 0, kW, kH, 24, 0xFF181818);
                c.rounded(3, 3, kW - 6, kH - 6, 24, face);
                c.caption(g.font, kSigns[i], 20, 20, kW - 40, 140, 96, 0xFFFFFFFF);
                // The caption's plate darkens the card's bottom within its rounded corners only:
                // the clear pixels round them stay clear.
                for (int y = kH - 60; y < kH - 3; y++)
                    for (int x = 3; x < kW - 3; x++)
                        if (c.at(x, y) >> 24 == 0xFF) c.blend(x, y, 0x60000000);
                c.caption(g.font, g.t(kCaptions[i]), 6, kH - 58, kW - 12, 54, 30, 0xFFFFFFFF);
                std::string bytes;
                c.append_raw(&bytes);
                g.w.raw(bytes);
            }
    });
}

// A floating bubble of the special categories page: a disc in the category's colour with a
// bright rim, the category's name across its upper half (a second, smaller line under it when
// given) and its lower half plain, the corners clear. The page draws it at any size from 10 to
// 200 pixels and fades it out from 150 on.
Canvas bubble(const Font& f, int w, int h, int i, const std::string& name, const std::string& second) {
    Canvas c(w, h);
    const int r = std::min(w, h) / 2 - 1, cx = w / 2, cy = h / 2;
    c.disc(cx, cy, r, 0xFFF0F0F0);
    c.disc(cx, cy, r - 3, kTints[i % 6]);
    const int line = r * 2 * 3 / 4;
    c.caption(f, name, cx - line / 2, cy - r * 11 / 20, line, r * 9 / 20, r * 7 / 20, 0xFFFFFFFF);
    if (!second.empty()) c.caption(f, second, cx - line / 2, cy - r / 10, line, r / 4, r / 5, 0xFFFFFFFF);
    return c;
}

// The bubbles of the special categories page in every directory a UI language reads them from
// (the simplified picture also serves the German UI, so it carries the English name under the
// Chinese one), and the renderer's German set.
void special_bubbles(const Font& f, const std::string& root) {
    const struct {
        const char* dir;
        int lang, w, h;
        bool english_too;
    } sets[] = {{"img3/cht/special/", 1, 200, 200, false}, {"img3/english/special/", 2, 168, 182, false},
                {"img3/special/", 0, 200, 200, true}, {"img3_german/special/", 3, 200, 200, false}};
    for (const auto& s : sets) {
        if (!language_wanted(s.lang)) continue;
        for (int i = 0; i < 20; i++) {
            char name[16];
            snprintf(name, sizeof name, "%02d.raw", i + 1);
            bubble(f, s.w, s.h, i, kSpecialCategories[i][s.lang], s.english_too ? kSpecialCategories[i][2] : "")
                .write_raw(root + "/" + s.dir + name);
        }
    }
}

void specials(const Font& f, const std::string& root) {
    const std::vector<Target> tese = {{"img3/english/", 2}, {"img3_german/", 3}, {"img3/cht/", 1}, {"img3/", 0}};
    emit(f, root, tese, "tese.pcx", [](Gen& g) {
        rect_lines(g, 20, [](int i) {
            int x = 140 + 200 * (i % 5), y = 150 + 110 * (i / 5);
            return std::vector<int>{x, y, 180, 100, x, y, 180, 100};
        });
        for (int i = 0; i < 20; i++) {
            const std::string name = g.t(kSpecialCategories[i]);
            g.pic(180, 100, name, i, true).pic(180, 100, name, i);
        }
    });
    special_bubbles(f, root);
    emit(f, root, kPlain, "wuqu_icon.pcx", [](Gen& g) {
        // The eight dances on one bar under the title (entry 10), each lit on its own when chosen,
        // and the ninth button right of the bar (normal, pressed).
        static Words kDances[8] = {{"热舞串烧", "熱舞串燒", "Dance songs", "Dance songs"}, {"的士高", "的士高", "Disco", "Disco"},
                                   {"恰恰", "恰恰", "Chacha", "Chacha"},       {"普鲁士", "普魯士", "Prussia", "Prussia"},
                                   {"探戈", "探戈", "Tango", "Tango"},         {"华尔兹", "華爾茲", "Waltz", "Waltz"},
                                   {"吉特巴", "吉特巴", "Jitterbug", "Jitterbug"}, {"慢摇吧", "慢搖吧", "Slow roll", "Slow roll"}};
        rect_lines(g, 11, [](int i) {
            std::vector<int> r = i < 8 ? std::vector<int>{104 + 98 * i, 106, 94, 40}
                                 : i == 10 ? std::vector<int>{100, 104, 790, 44}
                                           : std::vector<int>{900, 106, 96, 40};
            r.insert(r.end(), r.begin(), r.end());
            return r;
        });
        for (int i = 0; i < 8; i++) g.pic(94, 40, g.t(kDances[i]), 4, true);
        g.pic(96, 40, g.t(kDance), 8).pic(96, 40, g.t(kDance), 8, true);
        Canvas bar(790, 44);
        bar.rounded(0, 0, 790, 44, 8, 0xFF181818);
        bar.rounded(2, 2, 786, 40, 8, kTints[0]);
        for (int i = 0; i < 8; i++) bar.caption(g.font, g.t(kDances[i]), 4 + 98 * i, 3, 94, 38, 18, 0xFFFFFFFF);
        std::string bytes;
        bar.append_raw(&bytes);
        g.w.raw(bytes);
    });
    fancier(f, root);
    emit(f, root, kGerman, "search_icon.pcx", [](Gen& g) {
        // Top right, above the language tabs, clear of every search panel and right of the
        // scrolling strip, which ends at x 758 (the bar is drawn 45 rows lower and shorter: from
        // y 45 to 90). It ends where the ordered-songs panel (from y 90) begins, so the panel
        // opened over a list page meets the bar's edge and cuts no tab.
        g.w.line({760, 0, 514, 90});
        rect_lines(g, 4, [](int i) { return std::vector<int>{766 + 126 * i, 47, 122, 40, 766 + 126 * i, 47, 122, 40}; });
        g.pic(514, 90, "", 5);
        // The tabs name their methods.
        for (int s = 0; s < 2; s++)
            for (int i = 0; i < 4; i++) g.pic(122, 40, g.t(kSearchMethods[i]), i, s == 1);
    });
}

// The combined search: the input panels of its three methods and its result page, in the
// layout-pack form (count, rectangle pairs, pictures, pressed pictures). Every input panel is
// 800 x 430 below the method icons; its input line at (50, 50), its close box top right, and
// the handwriting pad at (18, 182) to (348, 402).
struct PackKey {
    int x, y, w, h;
    std::string text;
};
constexpr int kSuperPanel[4] = {240, 170, 800, 430};

void raw_canvas(Gen& g, const Canvas& c) {
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

void layout_pack(Gen& g, const int (&panel)[4], const std::vector<PackKey>& keys, bool pad) {
    g.w.line({(int)keys.size() + 1});
    g.w.line({panel[0], panel[1], panel[2], panel[3], panel[0], panel[1], panel[2], panel[3]});
    for (const PackKey& k : keys) g.w.line({k.x, k.y, k.w, k.h, k.x, k.y, k.w, k.h});
    Canvas c(panel[2], panel[3]);
    c.rounded(0, 0, panel[2], panel[3], 16, 0xFF8090B0);
    c.rounded(2, 2, panel[2] - 4, panel[3] - 4, 16, 0xF0202838);
    c.fill(50, 50, 300, 32, 0xFF101418);
    c.caption(g.font, "×", panel[2] - 60, 0, 60, 50, 30, 0xFFFFFFFF);
    if (pad) c.fill(18, 182, 330, 220, 0xFF0C1018);
    raw_canvas(g, c);
    for (const PackKey& k : keys) g.pic(k.w, k.h, k.text, 0);
    for (const PackKey& k : keys) g.pic(k.w, k.h, k.text, 0, true);
}

Words kSearchKey = {"搜索", "搜索", "Search", "Suchen"};
Words kClear = {"清除", "清除", "Clear", "Leeren"};
Words kClose = {"关闭", "關閉", "Close", "Schließen"};
Words kSpace = {"空格", "空格", "Space", "Leer"};
Words kBack = {"删除", "刪除", "Delete", "Löschen"};

void super_search(const Font& f, const std::string& root) {
    const std::vector<Target> where = {{"img3/", 0}, {"img3_english/", 2}, {"img3_german/", 3}};
    emit(f, root, where, "pingyin_icon.pcx", [](Gen& g) {
        std::vector<PackKey> keys = {{620, 50, 150, 50, g.t(kSearchKey)}, {620, 110, 150, 50, g.t(kClear)},
                                     {620, 170, 150, 50, g.t(kClose)}};
        for (int i = 0; i < 26; i++)
            keys.push_back({30 + 64 * (i % 9), 200 + 64 * (i / 9), 58, 58, std::string(1, (char)('A' + i))});
        layout_pack(g, kSuperPanel, keys, false);
    });
    emit(f, root, where, "shouxie_icon.pcx", [](Gen& g) {
        std::vector<PackKey> keys = {{620, 50, 150, 50, g.t(kSearchKey)}, {620, 110, 72, 50, g.t(kSpace)},
                                     {698, 110, 72, 50, g.t(kBack)},      {620, 170, 150, 50, g.t(kClear)}};
        for (int i = 0; i < 8; i++) keys.push_back({380 + 100 * (i % 4), 250 + 76 * (i / 4), 90, 66, ""});
        layout_pack(g, kSuperPanel, keys, true);
    });
    emit(f, root, where, "bihua_icon.pcx", [](Gen& g) {
        static const char* const kStroke[5] = {"一", "丨", "丿", "丶", "乛"};
        std::vector<PackKey> keys;
        for (int i = 0; i < 5; i++) keys.push_back({40 + 110 * i, 200, 100, 64, kStroke[i]});
        keys.push_back({40, 290, 150, 56, g.t(kBack)});
        keys.push_back({210, 290, 150, 56, g.t(kClear)});
        keys.push_back({380, 290, 150, 56, g.t(kClose)});
        layout_pack(g, kSuperPanel, keys, false);
    });
    // The result page: four areas (a note, songs, singers, songs), each with its page bar and
    // its previous and next buttons; entries 4, 8 and 9 are not read.
    emit(f, root, where, "super_search_icon.pcx", [](Gen& g) {
        static Words kNote = {"提示", "提示", "Note", "Hinweis"};
        const char* const* kTitles[4] = {kNote, kSong, kSinger, kSong};
        auto area = [](int a) { return std::vector<int>{60 + 290 * a, 100, 285, 520}; };
        std::vector<std::vector<int>> rects;
        for (int a = 0; a < 4; a++) rects.push_back(area(a));
        rects.push_back({0, 0, 1, 1});
        for (int a = 1; a < 4; a++) rects.push_back({area(a)[0] + 34, 582, 216, 10});
        rects.push_back({0, 0, 1, 1});
        rects.push_back({0, 0, 1, 1});
        for (int a = 1; a < 4; a++) {
            rects.push_back({area(a)[0] + 4, 575, 26, 26});
            rects.push_back({area(a)[0] + 255, 575, 26, 26});
        }
        g.w.line({(int)rects.size()});
        for (const auto& r : rects) g.w.line({r[0], r[1], r[2], r[3], r[0], r[1], r[2], r[3]});
        for (int a = 0; a < 4; a++) {
            Canvas c(285, 520);
            c.rounded(0, 0, 285, 520, 14, 0xFF8090B0);
            c.rounded(2, 2, 281, 516, 14, 0xF0202838);
            c.fill(8, 8, 269, 44, 0xFF101418);
            c.caption(g.font, kTitles[a][g.lang], 196, 14, 84, 32, 20, 0xFFB0C0E0);
            raw_canvas(g, c);
        }
        auto dummy = [&g]() { raw_canvas(g, Canvas(1, 1)); };
        dummy();
        for (int a = 1; a < 4; a++) g.pic(216, 10, "", 3, true);
        dummy();
        dummy();
        for (int a = 1; a < 4; a++) g.pic(26, 26, "<", 1).pic(26, 26, ">", 1);
        // Pressed pictures of entries 1 to 15.
        for (int k = 1; k < 4; k++) raw_canvas(g, Canvas(285, 520));
        dummy();
        for (int a = 1; a < 4; a++) g.pic(216, 10, "", 3, true);
        dummy();
        dummy();
        for (int a = 1; a < 4; a++) g.pic(26, 26, "<", 1, true).pic(26, 26, ">", 1, true);
    });
}
}  // namespace

void browse(const Font& f, const std::string& root, bool faulty_song_pictures) {
    songs(f, root);
    song_pictures(f, root, faulty_song_pictures);
    singers(f, root);
    singer_frames(f, root);
    charts(f, root);
    specials(f, root);
    search_panels(f, root);
    super_search(f, root);
}

}  // namespace skin
