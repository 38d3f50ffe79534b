// The renderer's view of the pages: for each effect and object, where it lies, which part of
// which surface is its picture, and nothing outside the tables.
#include <gtest/gtest.h>

#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// Sets up a known layout of song and singer cells, asks get_object_surface for one mode and index
// at a time, and compares the returned handle and both rectangles. The results go into the
// fixture's rect and source, which keep their values between calls, so a test can tell a rectangle
// that was written from one left alone. Some null answers still fill in a rectangle, so the handle
// and the rectangles are checked separately.
bool same(const GL_rect& r, int x, int y, int w, int h) { return r.x == x && r.y == y && r.w == w && r.h == h; }
#define EXPECT_GL_RECT(r, X, Y, W, H) \
    EXPECT_TRUE(same((r), X, Y, W, H)) << #r << " = " << (r).x << "," << (r).y << "," << (r).w << "," << (r).h

class ObjectSurface : public ::testing::Test {
protected:
    Singer_Slide pages[3]{};
    GL_rect rect{1, 2, 3, 4}, source{5, 6, 7, 8};

    void SetUp() override {
        // Columns are 200 apart and rows 150: cell 0 lies at (40, 80), cell 8 at (440, 380).
        for (int k = 0; k < 9; k++) song.sl_c[k] = Rect{40 + 200 * (k % 3), 80 + 150 * (k / 3), 190, 140};
        song.area = Rect{30, 70, 620, 460};
        g_Song_Page_Current = &pages[0];
        g_Song_Page_Up = &pages[1];
        g_Song_Page_Dn = &pages[2];
        singer.total = 12;
        singer.area = Rect{50, 90, 0, 0};
        for (int i = 0; i < 12; i++) singer.pic_c[i] = Rect{60 + 100 * (i % 4), 100 + 120 * (i / 4), 90, 110};
    }
    void TearDown() override {
        // The three pointers lead into this fixture's own pages, which end with the test.
        g_Song_Page_Current = g_Song_Page_Up = g_Song_Page_Dn = nullptr;
        song = {};
        singer = {};
        // Must follow the clear above, which would overwrite it.
        singer.total = 16;
        render_mode = 1;
    }
    NEXUS_SurfaceHandle* ask(signed char mode, int index) {
        render_mode = mode;
        return get_object_surface(index, &rect, &source);
    }
};

TEST_F(ObjectSurface, SongPagesGiveTilesOfTheThreePageSurfaces) {
    EXPECT_EQ(ask(0, -1), nullptr);
    EXPECT_GL_RECT(rect, 30, 70, 620, 460);
    EXPECT_GL_RECT(source, 5, 6, 7, 8);  // untouched
    EXPECT_EQ(ask(0, 9), &pages[1].surface);
    EXPECT_GL_RECT(rect, 40, 80, 190, 140);
    EXPECT_GL_RECT(source, 0, 0, 190, 140);
    // Nine indices belong to each page: 26 = 2 x 9 + 8 is cell 8 of the third. Its source is the
    // cell's offset from cell 0: 440 - 40 = 400 and 380 - 80 = 300.
    EXPECT_EQ(ask(0, 26), &pages[2].surface);
    EXPECT_GL_RECT(rect, 440, 380, 190, 140);
    EXPECT_GL_RECT(source, 400, 300, 190, 140);
    EXPECT_EQ(ask(0, 4), &pages[0].surface);
    // Nothing before the first page or after the third.
    rect = {1, 2, 3, 4};
    EXPECT_EQ(ask(0, -9), nullptr);
    EXPECT_EQ(ask(0, 27), nullptr);
    EXPECT_GL_RECT(rect, 1, 2, 3, 4);
}

TEST_F(ObjectSurface, SingerPagesSpanTheCellsAndTakeThePicturesInTurnOrder) {
    EXPECT_EQ(ask(1, -1), nullptr);
    // The corner comes from singer.area, the size from the cells: cell 11 ends at (450, 450) and
    // cell 0 starts at (60, 100), which gives 390 x 350.
    EXPECT_GL_RECT(rect, 50, 90, 390, 350);  // from cell 0 to the far corner of cell 11
    EXPECT_GL_RECT(source, 5, 6, 7, 8);
    // Object 0 takes picture 1 and object 1 takes picture 0; only object 2 keeps its own number.
    const int picture[3] = {1, 0, 2};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(ask(1, i), &g_SingerPicture_Surface[picture[i]]);
        EXPECT_GL_RECT(source, 0, 0, 390, 350);
    }
    singer.total = 1;  // one cell: its own size
    ask(1, 0);
    EXPECT_GL_RECT(rect, 50, 90, 90, 110);
}

TEST_F(ObjectSurface, ChartCarouselDriftAndOtherModes) {
    // Chart objects count from 1, so index 3 is picture 2 and index 0 has none.
    EXPECT_EQ(ask(8, 3), &g_TopPicture_Surface[2].surface);
    EXPECT_GL_RECT(rect, 461, 244, 357, 232);
    EXPECT_GL_RECT(source, 0, 0, 357, 232);
    EXPECT_EQ(ask(8, -1), nullptr);
    EXPECT_GL_RECT(rect, 0, 60, 1280, 580);
    // Here the source is written too, equal to the rectangle, although no surface is returned.
    EXPECT_EQ(ask(10, -1), nullptr);
    EXPECT_GL_RECT(rect, 30, 60, 1220, 410);
    EXPECT_GL_RECT(source, 30, 60, 1220, 410);
    EXPECT_EQ(ask(4, 5), nullptr);
    EXPECT_GL_RECT(rect, 0, 100, 1280, 520);
    EXPECT_EQ(ask(10, 6), &main_3th.icon_sel[6].surface);
    EXPECT_GL_RECT(rect, 100, 100, 100, 100);
    // Index 3 is past the three singer pages and falls through to the icons.
    EXPECT_EQ(ask(1, 3), &main_3th.icon_sel[3].surface);
    EXPECT_EQ(ask(-1, 0), &main_3th.icon_sel[0].surface);
    // Ids outside the tables give nothing and leave both rectangles.
    for (auto [mode, index] : {std::pair{8, 0}, {8, 10}, {10, 7}, {2, -1}, {3, 40}}) {
        // Reset for every pair, so that a write made for one pair cannot affect the check of the
        // next.
        rect = {1, 2, 3, 4};
        source = {5, 6, 7, 8};
        EXPECT_EQ(ask((signed char)mode, index), nullptr) << mode << "/" << index;
        EXPECT_GL_RECT(rect, 1, 2, 3, 4);
        EXPECT_GL_RECT(source, 5, 6, 7, 8);
    }
}
}  // namespace
