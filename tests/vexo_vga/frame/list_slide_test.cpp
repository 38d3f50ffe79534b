/*
 * Checks how Singer_Song_slide composes the song-list area from the previous, shown and next pages
 * at a given offset. The fixture fills three page surfaces with pixels that name their page and
 * column, hangs them on the global slide pointers and greys the background; the tests then slide
 * and read single pixels back. Rows are not encoded in the pixels, so a vertical offset shows only
 * in which page appears.
 */
#include "vexo_vga/frame/pointer_fixture.h"

namespace {
constexpr int X = 40, Y = 107, W = 760, H = 438;

// Three song-list pages whose pixels name the page and the column, over a grey background.
class ListSlide : public TouchScreen {
protected:
    Singer_Slide pages[3]{};
    void SetUp() override {
        TouchScreen::SetUp();
        Vexo_Create_Tmp_Vga_Surface(0);
        auto* bg = static_cast<uint32_t*>(g_tmp_tbuf.mem[0].buffer);
        for (int i = 0; i < 1280 * 720; i++) bg[i] = 0xFF808080u;
        for (int p = 0; p < 3; p++) {
            NEXUS_SurfaceCreateSettings cs;
            NEXUS_Surface_GetDefaultCreateSettings(&cs);
            cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
            cs.width = W;
            cs.height = H;
            pages[p].surface = NEXUS_Surface_Create(&cs);
            NEXUS_Surface_GetMemory(pages[p].surface, &pages[p].mem);
            auto* px = static_cast<uint32_t*>(pages[p].mem.buffer);
            for (int y = 0; y < H; y++)
                for (int x = 0; x < W; x++) px[(size_t)y * (pages[p].mem.pitch / 4) + x] = pixel(p, x);
        }
        g_slide_Page_UP = &pages[0];
        g_slide_Page_Current = &pages[1];
        g_slide_Page_DN = &pages[2];
        VGA_SongListCount = 30;
        // The pointer rests outside the list area, which spans x 40 to 799 and y 107 to 544.
        g_cur_mousex = g_old_cur_mousex = 1200;
        g_cur_mousey = g_old_cur_mousey = 650;
    }
    void TearDown() override {
        for (Singer_Slide& p : pages) NEXUS_Surface_Destroy(p.surface);
        g_slide_Page_UP = g_slide_Page_Current = g_slide_Page_DN = nullptr;
        VGA_SongListCount = 0;
        TouchScreen::TearDown();
    }
    // Page + 1 in the red byte keeps page 0 apart from black; the column, at most 759, needs the
    // low 16 bits. For example, pixel(1, 100) is 0xFF020064.
    static uint32_t pixel(int page, int column) { return 0xFF000000u | (uint32_t)(page + 1) << 16 | (uint32_t)column; }
    static uint32_t rgb_back(int x, int y) { return back()[y * 1280 + x] & 0xFFFFFF; }
    static uint32_t rgb(uint32_t p) { return p & 0xFFFFFF; }
};

TEST_F(ListSlide, ASlideRightShowsTheEndOfThePreviousPageAndShiftsTheShownOne) {
    // With dx 100 the previous page's columns 660 to 759 fill screen x 40 to 139. The shown page
    // follows from x 140, and its column 659 lands on the last x, 799.
    Singer_Song_slide(1, 100, 0, 0, 0);
    for (int y : {Y, Y + H / 2, Y + H - 1}) {
        EXPECT_EQ(rgb_back(X, y), rgb(pixel(0, W - 100)));
        EXPECT_EQ(rgb_back(X + 99, y), rgb(pixel(0, W - 1)));
        EXPECT_EQ(rgb_back(X + 100, y), rgb(pixel(1, 0)));
        EXPECT_EQ(rgb_back(X + W - 1, y), rgb(pixel(1, W - 101)));
    }
    EXPECT_EQ(screen()[(Y + 5) * 1280 + X + 100] & 0xFFFFFF, rgb(pixel(1, 0))) << "the area is published";
}

TEST_F(ListSlide, StripsFollowTheOffsetInEveryDirection) {
    // A negative dx uncovers the next page at the right, a positive dy the previous page at the
    // top. At (-60, -40) the next page's column 0 falls on x 740.
    struct Case {
        int dx, dy, x, y, page, column;  // screen point and the page column expected there
    } const cases[] = {
        {-100, 0, X + W - 100, Y + 10, 2, 0},   {-100, 0, X, Y + 10, 1, 100},
        {0, 50, X + 10, Y, 0, 10},             {0, 50, X + 10, Y + 50, 1, 10},
        {0, -50, X + 10, Y + H - 50, 2, 10},   {0, -50, X + 10, Y, 1, 10},
        {60, 40, X + 60, Y + 40, 1, 0},        {-60, -40, X + W - 60, Y + H - 40, 2, 0},
        {60, -40, X + 60, Y, 1, 0},            {-60, 40, X, Y + 40, 1, 60},
    };
    for (const Case& c : cases) {
        Singer_Song_slide(1, c.dx, c.dy, 0, 0);
        EXPECT_EQ(rgb_back(c.x, c.y), rgb(pixel(c.page, c.column))) << c.dx << "," << c.dy;
    }
}

TEST_F(ListSlide, TheLandingSqueezeAndTooLongOffsetsAndEmptyLists) {
    Singer_Song_slide(1, W, 0, -30, 0);
    EXPECT_EQ(rgb_back(X + 29, Y + 10), 0x808080u) << "the background shows left of the squeezed page";
    EXPECT_EQ(rgb_back(X + 30, Y + 10) >> 16, 1u) << "the previous page starts 30 px in";
    // A marker that neither the pages nor the background contain, so it survives only if a call
    // leaves this pixel alone. The empty-list call below uses dx 10, which with songs would put
    // column 755 of the previous page here.
    back()[(Y + 10) * 1280 + X + 5] = 0xFF123456u;
    Singer_Song_slide(1, W + 1, 0, 0, 0);
    EXPECT_EQ(back()[(Y + 10) * 1280 + X + 5], 0xFF123456u) << "an offset past the area draws nothing";
    VGA_SongListCount = 0;
    Singer_Song_slide(1, 10, 0, 0, 0);
    EXPECT_EQ(back()[(Y + 10) * 1280 + X + 5], 0xFF123456u) << "an empty list draws nothing";
}
}  // namespace
