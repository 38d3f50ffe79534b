// Where the generated skins put what a guest reads and taps: nothing of one control lies on
// another. The classic category pages' elements on their orbit, the touch setup's buttons
// against the timed messages, the 3-D favourites rows and cloud tiles against the song tiles
// they show, the ordered-songs button's badge column.
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tools/skin_layout.h"
#include "tools/skin_setup_layout.h"

namespace {
struct Box {
    int l, t, r, b;
};
bool overlap(const Box& a, const Box& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }

std::string skin_file(const std::string& name) {
    std::ifstream in(std::string(KVOD_TEST_SKIN) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The rectangle lines of a pack ("x,y,w,h[,x,y,w,h]"), the first count of them.
std::vector<std::vector<int>> pack_lines(const std::string& pack, int count) {
    std::vector<std::vector<int>> lines;
    std::istringstream in(pack);
    std::string line;
    while ((int)lines.size() < count && std::getline(in, line)) {
        std::vector<int> v;
        int n = 0;
        for (const char* p = line.c_str(); sscanf(p, "%d", &n) == 1;) {
            v.push_back(n);
            while (*p != ',' && *p != '\0') p++;
            if (*p == ',') p++;
            if (*p == '\0' || *p == '\r') break;
        }
        lines.push_back(v);
    }
    return lines;
}
}  // namespace

// Each category page spreads its elements evenly over the orbit's points and moves them two
// points a step; an element is drawn 80 pixels square 40 left and 70 above its point (smaller
// near the top), its caption 100 x 25 from 50 left and 10 below it. Wherever they have got to,
// no element or caption lies on another's, nor on the return button or its caption.
TEST(SkinPlaces, CategoryElementsAndCaptionsNeverCoverOneAnother) {
    const Box back[2] = {{555, 358, 635, 438}, {545, 386, 645, 411}};
    for (int count : {3, 4, 7, 8, 9}) {
        for (int step = 0; step < skin::kOrbitPoints; step += 2) {
            std::vector<Box> boxes;
            for (int i = 0; i < count; i++) {
                const skin::Point p = skin::orbit_point((skin::kOrbitPoints / count * i + step) % skin::kOrbitPoints);
                boxes.push_back({p.x - 40, p.y - 70, p.x + 40, p.y + 10});
                boxes.push_back({p.x - 50, p.y + 10, p.x + 50, p.y + 35});
            }
            for (size_t a = 0; a < boxes.size(); a++) {
                for (size_t b = a + 1; b < boxes.size(); b++) {
                    if (a / 2 != b / 2) {
                        ASSERT_FALSE(overlap(boxes[a], boxes[b])) << count << " elements, step " << step;
                    }
                }
                for (const Box& k : back) ASSERT_FALSE(overlap(boxes[a], k)) << count << " elements, step " << step;
            }
        }
    }
}

// The password and system information screens show their timed message at a fixed place: no
// button lies under it.
TEST(SkinPlaces, TheSetupMessagesLeaveTheButtonsFree) {
    using namespace setup_layout;
    const Box message{520, 533, 520 + 320, 533 + 32};
    const auto box = [](const Area& a) { return Box{a.x, a.y, a.x + a.w, a.y + a.h}; };
    for (const Area& a : {kPswdConfirm, kInfoBack, kInfoUpdate, kInfoConfirm}) EXPECT_FALSE(overlap(box(a), message));
    for (int k = 0; k < 12; k++) EXPECT_FALSE(overlap(box(pswd_key(k)), message)) << k;
}

// The favourites rows and the cloud tiles are the song tiles of the list pages, laid into their
// rectangles at the rectangles' size: they keep the tiles' size, so nothing is squashed. The
// cloud tile's download-first zone lies below the singer's line.
TEST(SkinPlaces, FavouritesRowsAndCloudTilesKeepTheSongTilesSize) {
    const auto tile = pack_lines(skin_file("img_new/new_song_base.pcx"), 1);
    ASSERT_EQ(tile.size(), 1u);
    ASSERT_GE(tile[0].size(), 4u);
    const int w = tile[0][2], h = tile[0][3];
    const auto favour = pack_lines(skin_file("img_new/new_favor.pcx"), 15);
    ASSERT_EQ(favour.size(), 15u);
    for (int r = 9; r < 15; r++) {
        ASSERT_EQ(favour[r].size(), 8u) << r;
        EXPECT_EQ(favour[r][6], w) << "row " << r - 9;
        EXPECT_EQ(favour[r][7], h) << "row " << r - 9;
        // The two buttons of the row stand inside it.
        const int dx = favour[r][4] - favour[9][4], dy = favour[r][5] - favour[9][5];
        for (int k : {7, 8}) {
            EXPECT_GE(favour[k][4] + dx, favour[r][4]);
            EXPECT_LE(favour[k][4] + dx + favour[k][6], favour[r][4] + w) << "row " << r - 9;
            EXPECT_LE(favour[8][5] + dy + favour[8][7] + 2 + favour[7][7], favour[r][5] + h) << "row " << r - 9;
        }
    }
    // The cloud page's pack: its panels, the zone (line 3), the search keys, the tile pictures'
    // sizes (lines 10 to 13), the empty tile's, the song name's and singer's strips (line 15).
    const auto cloud = pack_lines(skin_file("img_new/cloud_down_icon.pcx"), 16);
    ASSERT_EQ(cloud.size(), 16u);
    const std::vector<int>& zone = cloud[3];
    ASSERT_EQ(zone.size(), 4u);
    const std::vector<int>& texts = cloud[15];
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_GE(zone[1], texts[5] + 32) << "the zone lies below the singer's 32 rows";
    EXPECT_LE(zone[1] + zone[3], h);
    for (int i = 10; i < 15; i++) {
        ASSERT_GE(cloud[i].size(), 4u) << i;
        EXPECT_EQ(cloud[i][2], w) << i;
        EXPECT_EQ(cloud[i][3], h) << i;
    }
}

// The machine cleans the ordered-songs button's badge column (24 wide at x 78, from the top down
// to the box) of one picture with the other's: the two pictures are alike there.
TEST(SkinPlaces, TheOrderedButtonsBadgeColumnIsAlikeInBothPictures) {
    for (const char* dir : {"img_new/", "img3/cht/", "img3/english/"}) {
        const std::string normal = skin_file(std::string(dir) + "button1/13_0.pcx"),
                          lit = skin_file(std::string(dir) + "button1/13_1.pcx");
        ASSERT_EQ(normal.size(), lit.size()) << dir;
        const int w = (int)(normal.size() / 4 / 62);
        ASSERT_EQ((size_t)w * 62 * 4, normal.size()) << dir;
        for (int y = 0; y < 14 + 24; y++)
            ASSERT_EQ(normal.substr(((size_t)y * w + 78) * 4, 24 * 4), lit.substr(((size_t)y * w + 78) * 4, 24 * 4))
                << dir << " row " << y;
    }
}

// The ordered-songs page lays the five input-method tabs' disabled pictures over the strip in
// the order 3, 4, 0, 1, 2, tabs 0 to 3 stretched 10 pixels wider, each covering the right end of
// the one before: no caption letter lies in a covered part, nor within 4 pixels of its edge.
TEST(SkinPlaces, TheDisabledInputTabsCaptionsStayInSight) {
    const std::string nav = skin_file("img1/data/nav.dat");
    size_t at = 0;
    for (int i = 0; i < 5; i++) at += (size_t)skin::kNavTabs[i].w * skin::kNavTabs[i].h * 4;  // the lit pictures
    const int order[5] = {3, 4, 0, 1, 2};
    const auto shown_w = [](int t) { return skin::kNavTabs[t].w + (t < 4 ? 10 : 0); };
    for (int t = 0; t < 5; t++) {
        const int w = skin::kNavTabs[t].w, h = skin::kNavTabs[t].h, x = skin::kNavTabAt[t].x;
        ASSERT_GE(nav.size(), at + (size_t)w * h * 4);
        int after = 0;
        while (order[after] != t) after++;
        int letters = 0;
        for (int py = 0; py < h; py++)
            for (int px = 0; px < w; px++) {
                uint32_t p = 0;
                memcpy(&p, nav.data() + at + ((size_t)py * w + px) * 4, 4);
                if ((p & 0xF0F0F0u) != 0xF0F0F0u || p >> 24 < 0xF0) continue;  // caption letters are white
                letters++;
                const int sx = x + px * shown_w(t) / w;
                for (int k = after + 1; k < 5; k++) {
                    const int o = order[k];
                    EXPECT_FALSE(sx >= skin::kNavTabAt[o].x - 4 && sx < skin::kNavTabAt[o].x + shown_w(o) + 4)
                        << "tab " << t << " at x " << px << " lies under or against tab " << o;
                }
            }
        EXPECT_GT(letters, 20) << "tab " << t;
        at += (size_t)w * h * 4;
    }
}

namespace {
// Pixel (x, y) of picture n (w x h words) of a pack's pictures that start at byte at.
uint32_t pack_pixel(const std::string& pack, size_t at, int w, int h, int n, int x, int y) {
    uint32_t p = 0;
    memcpy(&p, pack.data() + at + ((size_t)n * w * h + (size_t)y * w + x) * 4, 4);
    return p;
}
// Where a pack's pictures start: after its first lines text lines.
size_t after_lines(const std::string& pack, int lines) {
    size_t at = 0;
    for (int i = 0; i < lines && at != std::string::npos; i++) at = pack.find('\n', at) + 1;
    return at;
}
}  // namespace

// The chart carousel's discs (357 x 232): each shows a singer's portrait in its window (39, 37)
// 130 x 131 from the start, and its label in its upper half, which the discs in front leave in
// sight at rest (they cover a disc's lower right or lower left part).
TEST(SkinPlaces, TheChartDiscsShowAPortraitAndTheirLabelAbove) {
    constexpr int kW = 357, kH = 232;
    for (const char* dir : {"img_new/", "img3/cht/", "img3/english/"}) {
        const std::string discs = skin_file(std::string(dir) + "newtop_disk/top_disk.pcx");
        ASSERT_EQ(discs.size(), (size_t)9 * kW * kH * 4) << dir;
        for (int n = 0; n < 9; n++) {
            int colours_changes = 0, label_low = 0, label_high = 0;
            for (int y = 37; y < 37 + 131; y++)
                colours_changes += pack_pixel(discs, 0, kW, kH, n, 39, y) != pack_pixel(discs, 0, kW, kH, n, 39, y - 1);
            for (int y = 0; y < kH; y++)
                for (int x = 175; x < kW; x++)
                    if (pack_pixel(discs, 0, kW, kH, n, x, y) == 0xFFFFFFFF) (y < kH / 2 ? label_high : label_low)++;
            EXPECT_GT(colours_changes, 20) << dir << " disc " << n << ": no portrait in its window";
            EXPECT_GT(label_high, 50) << dir << " disc " << n;
            EXPECT_EQ(label_low, 0) << dir << " disc " << n << ": its label reaches its lower half";
        }
    }
}

// The favourite-categories cards (193 x 303, rounded by 24): the caption plate across each
// card's foot darkens the card only; the clear pixels round its rounded corners stay clear.
TEST(SkinPlaces, TheFeaturedCardsPlatesKeepTheirRoundedCorners) {
    constexpr int kW = 193, kH = 303, kRadius = 24;
    for (const char* dir : {"img_new/", "img3/cht/", "img3/english/"}) {
        const std::string cards = skin_file(std::string(dir) + "fancier_icon.pcx");
        const size_t at = after_lines(cards, 8);
        ASSERT_EQ(cards.size(), at + (size_t)8 * kW * kH * 4) << dir;
        for (int n = 0; n < 8; n++)
            for (int y = kH - kRadius; y < kH; y++)
                for (int x = 0; x < kW; x++) {
                    // Outside the rounded outline by more than a pixel: at a corner, past its circle.
                    const int cx = x < kRadius ? kRadius : x >= kW - kRadius ? kW - 1 - kRadius : x;
                    const int dx = x - cx, dy = y - (kH - 1 - kRadius);
                    if (dx * dx + dy * dy <= (kRadius + 1) * (kRadius + 1)) continue;
                    ASSERT_EQ(pack_pixel(cards, at, kW, kH, n, x, y) >> 24, 0u) << dir << " card " << n << " at " << x << "," << y;
                }
    }
}
