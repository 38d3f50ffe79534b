// The page indicator on the generated skin's bar (track 240,590 800x20, thumb 60x24, arrows at
// x 200 and 1050, label anchor 1080,578 20x40): the thumb's place, the label, the arrows while
// dragging, the queue pages, the favourites label, the advertisement counter and the combined
// search page's bars.
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Fixture for show_page_bar. The tests set the page globals, record the 2-D operations of one call
// and look for exact blits: parts are put together in g_surface_tbuf, then the finished area is
// copied to the screen. Colours are read back from the pixels themselves.
class ListPageBar : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        // Digits and the slash as full cells of body: a label pixel shows the text colour.
        touch_fonts::Cells cells = {{'/', 0x7F}};
        for (char c = '0'; c <= '9'; c++) cells.push_back({(unsigned)c, 0x7F});
        touch_fonts::fixed(root, "fnt24chs.txt", 24, osd_font::GBK_LAYOUT, cells);
        touch_fonts::fixed(root, "fnt32chs.txt", 32, osd_font::GBK_LAYOUT, cells);
        touch_fonts::load();
    }
    // Keeps the recorded blits between exactly these two surfaces, in the order they were made. It
    // is empty unless recording was on during the call.
    static std::vector<PlatG2dRecord> blits(NEXUS_SurfaceHandle source, NEXUS_SurfaceHandle output) {
        std::vector<PlatG2dRecord> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == source && r.output == output) out.push_back(r);
        return out;
    }
    static bool has(const std::vector<PlatG2dRecord>& rs, const Rect& out) {
        for (const PlatG2dRecord& r : rs)
            if (r.output_rect.x == out.x && r.output_rect.y == out.y && r.output_rect.width == out.w &&
                r.output_rect.height == out.h)
                return true;
        return false;
    }
    static bool published(const Rect& r) { return has(blits(g_surface_tbuf, g_surface_VGA), r); }
    static NEXUS_SurfaceHandle text_surface() { return song.sl_base[0].surface; }
    // A pixel of a glyph's body: its colour, each channel within the font's rounding.
    static ::testing::AssertionResult body_of(uint32_t pixel, uint32_t colour) {
        // Alpha is compared like the other three channels. A difference of up to 3 in each is
        // accepted.
        for (int shift : {0, 8, 16, 24}) {
            const int a = (int)(pixel >> shift & 0xFF), b = (int)(colour >> shift & 0xFF);
            if (a - b > 3 || b - a > 3)
                return ::testing::AssertionFailure() << std::hex << pixel << " is not " << colour;
        }
        return ::testing::AssertionSuccess();
    }
    // Whether arrow k shows its highlighted picture (compared left of its caption).
    static bool lit(int k) {
        const Rect& r = h_bar.bar_s[k];
        const uint32_t hi = word(h_bar.bufs[k].surface, 4, r.h / 2), lo = word(h_bar.buf[k].surface, 4, r.h / 2);
        // If both pictures had the same colour at this pixel, the comparison below would prove
        // nothing about the arrow.
        EXPECT_NE(hi, lo);
        return at_back(r.x + 4, r.y + r.h / 2) == hi;
    }
};

// The thumb moves over the free track from its left end on the first page to its right end on
// the last.
TEST_F(ListPageBar, ThumbStandsAtItsPagesPlaceOnTheTrack) {
    const Rect* s = h_bar.bar_s;
    const struct {
        // The thumb has 800 - 60 = 740 pixels to move in, shared over pages - 1 steps. Page 1 of 5
        // stands at 240 + 740 / 4 = 425, and the last of 4 pages at 240 + 740 = 980. With one page
        // or none there is no step to divide by, and it stays at the left end. Mode 1 reads the
        // song pages, mode 0 the singer pages.
        int mode, pages, page, x;
    } cases[] = {{1, 4, 0, 240},       {1, 2, 0, 240},       {1, 1, 0, 240}, {1, 3, 2, 240 + 800 - 60},
                 {1, 4, 3, 240 + 740}, {1, 0, 0, 240},       {0, 5, 1, 240 + 740 / 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        (c.mode == 1 ? VGA_SongTPage : VGA_SingerTPage) = c.pages;
        (c.mode == 1 ? VGA_Current_Page : VGA_SingerCurrent_Page) = c.page;
        plat_graphics2d_record(true);
        show_page_bar(c.mode);
        EXPECT_EQ(s[3].x, c.x);
        // The thumb is centred on the track's middle line, 590 + 10, less half its height of 24.
        EXPECT_EQ(s[3].y, 590 + 10 - 12);
        EXPECT_TRUE(has(blits(h_bar.buf[3].surface, g_surface_tbuf), s[3]));
        // The copied area is as wide as the track and as high as the thumb, which stands out 2
        // pixels above and below the track.
        EXPECT_TRUE(published(Rect{240, 588, 800, 24}));
        plat_graphics2d_record(false);
    }
}

TEST_F(ListPageBar, LabelIsPageOverPagesRightOfTheAnchor) {
    // Pages count from 0 and the label from 1, so page 11 of 128 reads "12/128". Without pages
    // there is no label.
    const struct {
        int pages, page;
        bool label;
    } cases[] = {{128, 11, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        VGA_SongTPage = c.pages;
        VGA_Current_Page = c.page;
        plat_graphics2d_record(true);
        show_page_bar(1);
        const std::vector<PlatG2dRecord> label = blits(text_surface(), g_surface_tbuf);
        EXPECT_EQ(label.size(), c.label ? 1u : 0u);
        if (c.label) {
            EXPECT_TRUE(has(label, Rect{1100, 590, 72, 24}));  // "12/128": six characters of 12 pixels
            EXPECT_EQ(label[0].source_rect.width, 72);
            EXPECT_TRUE(body_of(at_back(1105, 600), 0xFFE0E0E0u));  // the 24-pixel font's white
        }
        // The background is put back and the area copied in both rows, so a list that becomes
        // empty also loses its old label.
        EXPECT_TRUE(has(blits(g_tmp_tbuf.surface[0], g_surface_tbuf), Rect{1100, 584, 180, 40}));
        EXPECT_TRUE(published(Rect{1080, 578, 180, 40}));
        plat_graphics2d_record(false);
    }
}

TEST_F(ListPageBar, ArrowsLightWhileDraggingOrUnderThePointer) {
    VGA_SongTPage = 5;
    h_bar.drag_flag = true;
    // The first call lights both arrows and clears the drag flag, so the highlight lasts for one
    // drawing; the second call shows them dark again.
    show_page_bar(1);
    EXPECT_TRUE(lit(1));
    EXPECT_TRUE(lit(2));
    EXPECT_FALSE(h_bar.drag_flag);
    show_page_bar(1);
    EXPECT_FALSE(lit(1));
    EXPECT_FALSE(lit(2));
    // The point lies inside the next arrow, which starts at x 1050, so that arrow alone is lit.
    g_cur_mousex = 1060;  // resting on the next arrow
    g_cur_mousey = 600;
    show_page_bar(1);
    EXPECT_FALSE(lit(1));
    EXPECT_TRUE(lit(2));
}

TEST_F(ListPageBar, QueuePagesDrawNoBar) {
    // Both lists have pages, so a missing bar is due to the page being a queue and not to an empty
    // list.
    VGA_SongTPage = VGA_SingerTPage = 3;
    for (void (*page)(int) : {VGA_3th_Iint_order, VGA_3th_Cloud_Iint_order}) {
        VEXO_CUR_INIT_PROC = page;
        plat_graphics2d_record(true);
        for (int mode : {0, 1, 2, 3, 7, 8}) show_page_bar(mode);
        EXPECT_TRUE(plat_graphics2d_records().empty());
        plat_graphics2d_record(false);
    }
}

TEST_F(ListPageBar, FavouritesLabelIsCentredAt28Pixels) {
    Surface back = pack_surface(800, 100);
    collection.favor_buf[0] = back;
    collection.favor_d[0] = Rect{200, 500, 800, 100};
    collection.favor_d[4] = Rect{300, 520, 40, 40};
    collection.favor_d[5] = Rect{540, 520, 40, 40};
    VGA_SongListCount = 20;
    VGA_SongTPage = 3;
    VGA_Current_Page = 1;
    plat_graphics2d_record(true);
    show_page_bar(2);
    // The label's box is the gap between the two arrows, from 300 + 40 = 340 to 540.
    const Rect box{340, 520, 200, 40};
    EXPECT_TRUE(has(blits(back.surface, g_surface_tbuf), box));
    const std::vector<PlatG2dRecord> label = blits(text_surface(), g_surface_tbuf);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].source_rect.width, 48);  // "2/3" in the 32-pixel font
    // The text of 48x32 is scaled to a height of 28, which makes it 48 * 28 / 32 = 42 wide. It is
    // placed by its half sizes, 21 and 14, around the middle of the box.
    EXPECT_TRUE(has(label, Rect{340 + 100 - 21, 520 + 20 - 14, 42, 28}));
    EXPECT_TRUE(published(box));
    plat_graphics2d_record(false);
    // The surface has to be freed before collection is cleared, since clearing drops the handle
    // held there.
    pack_free(&collection.favor_buf[0]);
    collection = {};
}

TEST_F(ListPageBar, AdvertisementCounterOverTheSavedScreen) {
    adv_page_index = 0;
    adv_page_num = 5;
    singer.other_d[3] = Rect{20, 100, 80, 40};
    fill(g_tmp_tbuf.surface[3], 0xFF112233);  // the screen saved under the background video
    fill(g_tmp_tbuf.surface[2], 0xFF445566);
    // The counter is drawn over surface 3 just when the background video plays and the preview
    // flag is -1; the other two rows expect surface 2. The two fill colours tell which one was
    // used.
    const struct {
        int bg, preview;
        uint32_t under;
    } cases[] = {{1, -1, 0xFF112233}, {1, 0, 0xFF445566}, {0, -1, 0xFF445566}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.under);
        g_BG_play_flag = c.bg;
        g_proc_preview_flag = c.preview;
        show_page_bar(3);
        // The label starts 25 right of the anchor's left edge and at 150 plus the anchor's height,
        // which gives 45,190.
        const int x = 20 + 25, y = 40 + 150;  // the anchor is 40 high
        // "1/5" is three characters of 12 pixels, 36 in all, so 59 pixels along the restored
        // background must show.
        EXPECT_EQ(at_screen(x + 59, y + 12), c.under);  // right of "1/5"
        EXPECT_TRUE(body_of(at_screen(x + 2, y + 12), 0xFFE0E0E0u));
    }
    adv_page_index = -1;
    adv_page_num = 0;
}

TEST_F(ListPageBar, CombinedSearchBarsFillTheirShare) {
    Surface frames[2], fills[2];
    for (int k = 0; k < 2; k++) {
        frames[k] = pack_surface(400, 200);
        fills[k] = pack_surface(300, 10);
        search.icon_buf[2 + k] = frames[k];
        search.icon_buf[6 + k] = fills[k];
        search.icon_d[2 + k] = Rect{100 + 500 * k, 200, 400, 200};
        search.icon_d[6 + k] = Rect{150 + 500 * k, 350, 300, 10};
    }
    // The fill is 300 * (page + 1) / pages wide: page 1 of 4 gives 150, and a single page the full
    // 300. Page 0 of 200 gives 1.5, which becomes 2. Without pages no fill is drawn.
    const struct {
        int mode, pages, page, fill;
        uint32_t colour;
    } cases[] = {{7, 200, 0, 2, 0xFF0000FF}, {7, 1, 0, 300, 0xFF0000FF}, {8, 4, 1, 150, 0xFF7F7F7F}, {8, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        // Mode 7 is the singers' bar in the left frame and mode 8 the songs' bar in the right one;
        // each has its own pair of page globals.
        const int k = c.mode == 7 ? 0 : 1;
        (c.mode == 7 ? VGA_SingerTPage : g_Ssong_TTpage) = c.pages;
        (c.mode == 7 ? VGA_SingerCurrent_Page : g_Ssong_CURpage) = c.page;
        plat_graphics2d_record(true);
        show_page_bar(c.mode);
        const Rect& r = search.icon_d[6 + k];
        const std::vector<PlatG2dRecord> fill_blits = blits(fills[k].surface, g_surface_tbuf);
        EXPECT_EQ(fill_blits.size(), c.pages > 0 ? 1u : 0u);
        if (c.pages > 0) {
            EXPECT_EQ(fill_blits[0].source_rect.width, c.fill);
            EXPECT_TRUE(body_of(word(text_surface(), 2, 2), c.colour));
        }
        // The frame's picture is put back even without pages, over the bar and the 20 pixels below
        // it, so an old fill cannot remain.
        EXPECT_TRUE(has(blits(frames[k].surface, g_surface_tbuf), Rect{r.x, r.y, r.w, r.h + 20}));
        EXPECT_TRUE(published(Rect{r.x, r.y, r.w, r.h + 20}));
        plat_graphics2d_record(false);
    }
    g_Ssong_TTpage = g_Ssong_CURpage = 0;
    // The local copies hold the same handles as search, so the surfaces are freed through them and
    // search is then cleared of the dead handles.
    for (Surface* s : {&frames[0], &frames[1], &fills[0], &fills[1]}) pack_free(s);
    search = {};
}
}  // namespace
