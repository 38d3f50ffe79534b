// The helpers that judge the machine's screens from their snapshots, each shown a picture with
// the fault it must see (black, a full-screen video, a frozen frame with a label changed, half a
// carousel) beside the picture it must accept: a helper loosened until it passes a fault fails
// here.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "support/test_root.h"
#include "system/main_page_seen.h"
#include "system/three_d_demo.h"
#include "system/tv_picture.h"
#include "tools/skin3d_gen.h"

namespace {
constexpr uint32_t kBlack = 0xFF000000;

struct Picture {
    int w, h;
    std::vector<uint32_t> px;
    Picture(int width, int height, uint32_t fill) : w(width), h(height), px((size_t)width * height, fill) {}
    void box(int l, int t, int width, int height, uint32_t colour) {
        for (int y = t; y < t + height; y++)
            for (int x = l; x < l + width; x++) px[(size_t)y * w + x] = colour;
    }
    // A video's frame: every pixel its own colour, none of them flat.
    static Picture noise(int width, int height, unsigned seed) {
        Picture p(width, height, kBlack);
        std::mt19937 random(seed);
        for (uint32_t& v : p.px) v = 0xFF000000 | (random() & 0xFFFFFF);
        return p;
    }
    std::string write(const TestRoot& root, const std::string& name) const {
        const std::string path = root.host("/" + name + ".png");
        EXPECT_EQ(plat_png_write(path.c_str(), px.data(), w, h), 0);
        return path;
    }
};

// A picture and what a judge must say of it.
struct Case {
    const char* name;
    Picture picture;
    bool seen;
};
void expect_judged(bool (*judge)(const std::string&), const std::vector<Case>& cases) {
    TestRoot root;
    for (const Case& c : cases) EXPECT_EQ(judge(c.picture.write(root, c.name)), c.seen) << c.name;
}

// The 3-D main page's carousel at rest as the renderer draws it: the seven icons' rectangles
// and their colours (the second picture of an icon is the first darkened).
constexpr int kIcons[7][4] = {{32, 229, 114, 216},  {157, 214, 158, 242}, {326, 205, 199, 256}, {536, 185, 208, 278},
                              {755, 205, 199, 256}, {965, 214, 158, 242}, {1134, 229, 114, 216}};
constexpr uint32_t kIconColours[7] = {0xFFE03030, 0xFF30E030, 0xFF3030E0, 0xFFE0E030, 0xFFE030E0, 0xFF30E0E0, 0xFFF0A040};
uint32_t darkened(uint32_t c) { return c & 0xFF7F7F7F; }

// The icons chosen drawn in their first or second pictures; the others left out.
Picture carousel(const std::vector<int>& icons, bool second = false) {
    Picture p(1280, 720, 0xFF101820);
    for (int i : icons)
        p.box(kIcons[i][0], kIcons[i][1], kIcons[i][2], kIcons[i][3],
              second ? darkened(kIconColours[i]) : kIconColours[i]);
    return p;
}

TEST(PictureJudges, TheCarouselIsSeenOnlyWhole) {
    Picture both_pictures = carousel({0, 1});
    // Two icons each showing both its pictures, a half and a half: four colours, two icons.
    both_pictures.box(kIcons[0][0], kIcons[0][1], kIcons[0][2] / 2, kIcons[0][3], darkened(kIconColours[0]));
    both_pictures.box(kIcons[1][0], kIcons[1][1], kIcons[1][2] / 2, kIcons[1][3], darkened(kIconColours[1]));
    Picture exchanging = carousel({0, 1, 2, 3, 4, 5, 6});
    // The middle icon half-way through its exchange: the two pictures blended, neither colour.
    exchanging.box(kIcons[3][0], kIcons[3][1], kIcons[3][2], kIcons[3][3], 0xFFA0A030);
    expect_judged(carousel_drawn, {
        {"whole", carousel({0, 1, 2, 3, 4, 5, 6}), true},
        {"whole-second-pictures", carousel({0, 1, 2, 3, 4, 5, 6}, true), true},
        {"one-icon-exchanging", exchanging, true},
        {"black", Picture(1280, 720, kBlack), false},
        {"video", Picture::noise(1280, 720, 1), false},
        {"left-half", carousel({0, 1, 2}), false},
        {"right-half", carousel({3, 4, 5, 6}), false},
        {"two-icons-both-pictures", both_pictures, false},
    });
}

// The 3-D skin's common bar: six buttons of its tints along the bottom.
Picture bar(int buttons) {
    Picture p(1280, 720, 0xFF101820);
    for (int b = 0; b < buttons; b++) p.box(16 + b * 124, 654, 58, 58, skin::kTints[b]);
    return p;
}

TEST(PictureJudges, TheThreeDBarIsSeenOnlyWithItsButtons) {
    expect_judged(bar_drawn, {
        {"bar", bar(6), true},
        {"black", Picture(1280, 720, kBlack), false},
        {"video", Picture::noise(1280, 720, 2), false},
        {"three-buttons", bar(3), false},
    });
}

// The classic main page's five items, or the given number of them; scattered makes each item a
// few pixels of its colour in a video's frame instead.
Picture items(int count, bool scattered = false) {
    Picture p = scattered ? Picture::noise(1280, 720, 3) : Picture(1280, 720, 0xFF203040);
    for (int k = 0; k < count; k++) {
        if (scattered)
            for (int n = 0; n < 40; n++) p.px[(size_t)(240 + 7 * n) * 1280 + 360 + 120 * k + n] = skin::item_colour(k);
        else
            p.box(350 + 125 * k, 300, 100, 160, skin::item_colour(k));
    }
    return p;
}

TEST(PictureJudges, TheClassicItemsAreSeenOnlyAllFive) {
    expect_judged(items_drawn, {
        {"five", items(5), true},
        {"black", Picture(1280, 720, kBlack), false},
        {"four", items(4), false},
        {"video-with-their-colours", items(5, true), false},
    });
}

// The 3-D song page's nine tiles (or the first count of them) on black; half_fifth draws only
// the upper half of the fifth; first_row_up draws the first row that far above its place, as
// while the page turns in.
Picture tiles(int count = 9, bool half_fifth = false, int first_row_up = 0) {
    Picture p(1280, 720, kBlack);
    for (int k = 0; k < count; k++) {
        const int y = 152 + 145 * (k / 3) - (k < 3 ? first_row_up : 0);
        p.box(102 + 390 * (k % 3), std::max(y, 0), 296, k == 4 && half_fifth ? 63 : 126 + std::min(y, 0), 0xFF8A4FB0);
    }
    return p;
}
// A test card: eight upright bars of flat colours over the whole screen.
Picture colour_bars() {
    Picture p(1280, 720, kBlack);
    const uint32_t bars[8] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                              0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF101010};
    for (int b = 0; b < 8; b++) p.box(160 * b, 0, 160, 720, bars[b]);
    return p;
}

TEST(PictureJudges, TheSongTilesAreSeenOnlyDrawnInTheirPlaces) {
    Picture pointer = tiles();
    pointer.box(425, 330, 20, 30, 0xFFF08070);  // where the last touch left the pointer
    expect_judged(tile_shown, {
        {"tiles", tiles(), true},
        {"tiles-pointer-in-a-gap", pointer, true},
        {"black", Picture(1280, 720, kBlack), false},
        {"video", Picture::noise(1280, 720, 7), false},
        {"colour-bars", colour_bars(), false},
        {"fifth-tile-half-drawn", tiles(9, true), false},
        {"first-row-sliding-in", tiles(9, false, 160), false},
        {"four-tiles", tiles(4), false},
    });
}

// A TV picture (the OSD's 720 x 480) moves when a video runs, not when a label over a frozen frame
// changes.
TEST(PictureJudges, TheTvPictureMovesOnlyWhenTheVideoRuns) {
    TestRoot root;
    const Picture frame = Picture::noise(720, 480, 4);
    Picture labelled = frame, relabelled = frame;
    labelled.box(120, 200, 480, 30, 0xFFFFFFFF);    // a label across the middle...
    relabelled.box(120, 200, 480, 30, 0xFFFFD000);  // ...drawn again in another colour
    Picture clock = frame;
    clock.box(560, 120, 60, 40, 0xFF00FF00);
    const struct {
        const char* name;
        Picture a, b;
        bool moved;
    } cases[] = {
        {"running", Picture::noise(720, 480, 5), Picture::noise(720, 480, 6), true},
        {"black", Picture(720, 480, kBlack), Picture(720, 480, kBlack), false},
        {"frozen", frame, frame, false},
        {"frozen-label-changed", labelled, relabelled, false},
        {"frozen-clock", frame, clock, false},
    };
    for (const auto& c : cases) {
        const TvPicture a(c.a.write(root, std::string(c.name) + "-a")), b(c.b.write(root, std::string(c.name) + "-b"));
        EXPECT_EQ(tv_moved(a, b), c.moved) << c.name << ": " << tv_changed_share(a, b);
    }
}
}  // namespace
