// The chart page: which chart a slot or disc opens, the paging of a chart list by arrows, keys
// and slides, ordering a row with its flight, the carousel's taps while it turns, the card fan,
// the portrait flips, and the bounded opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <string>

#include "vexo_vga/3d_ui/browse/chart_rig.h"

namespace {
class ChartPage : public ChartRig {};

TEST_F(ChartPage, SlotsAndDiscsOpenTheirChartFiles) {
    struct Case {
        const char* what;
        int slot;    // -1: a disc tapped on the carousel
        char code;   // expected chart code
        const char* file;
        int disc_x, disc_y;
    } cases[] = {
        {"slot 3", 3, '8', "top7_8.txt", 0, 0},
        {"slot 6", 6, '6', "top_new_8.txt", 0, 0},
        {"front disc", -1, '9', "top_8.txt", 645, 480},
        {"disc right of it", -1, '1', "top1_8.txt", 900, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(top_string_8[c.code - '1'], c.file);
        chart_file(c.code, 4, std::string("c") + c.code + "_");
        leave_page();
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        if (c.slot >= 0) {
            EXPECT_EQ(top_3th_index[c.slot], c.code);
            open_list(top_3th_index[c.slot]);
        } else {
            open_carousel();
            tap(c.disc_x, c.disc_y);
        }
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Top_Proc_SL);
        EXPECT_EQ(g_VGA_Current_Top, c.code);
        ASSERT_EQ(VGA_SongListCount, 4);
        EXPECT_EQ(listed(0), std::string("c") + c.code + "_1");
        vga_3th_read_top_song_base(1);
    }
}

TEST_F(ChartPage, NineteenSongsPageByArrowsKeysAndSlides) {
    chart_file('1', 19, "s");
    open_list('1');
    EXPECT_EQ(VGA_SongTPage, 3);
    const int rows[3] = {9, 9, 1};
    EXPECT_EQ(VGA_SongCLimit, rows[0]);
    struct Step {
        const char* what;
        int key;          // 178 / 181, or 0
        int arrow;        // 0 previous, 1 next, -1 none
        int dx, dy;       // a slide when no key or arrow
        int page;         // page afterwards
    } steps[] = {
        {"previous arrow on the first page", 0, 0, 0, 0, 2},
        {"next arrow on the last page", 0, 1, 0, 0, 0},
        {"next key", 181, -1, 0, 0, 1},
        {"previous key", 178, -1, 0, 0, 0},
        {"release 60 px straight down", 0, -1, 0, 60, 0},
        {"release 61 px down", 0, -1, 0, 61, 2},
        {"release 61 px left", 0, -1, -61, 0, 0},
        {"release 61 px right", 0, -1, 61, 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.key != 0) {
            g_keyflag = s.key;
            pass(0, 1240, 670);
            g_keyflag = 0;
        } else if (s.arrow >= 0) {
            const Rect& r = s.arrow == 0 ? up_down.icon_l : up_down.icon_r;
            tap(r.x + r.w / 2, r.y + r.h / 2);
        } else {
            swipe(500, row_y(2), s.dx, s.dy);
        }
        EXPECT_EQ(VGA_Current_Page, s.page);
        EXPECT_EQ(VGA_SongCLimit, rows[s.page]);
        EXPECT_EQ(OrderSongCount, 0) << "a slide or a page turn orders nothing";
    }
    snapshot("chart_list.png");
}

// The label under the rows names the page and the pages: the same "/3" on every page, centred
// under the rows, its first figure the page's.
TEST_F(ChartPage, PageLabelNamesThePageOfThePages) {
    chart_file('1', 19, "s");
    open_list('1');
    ASSERT_EQ(VGA_SongTPage, 3);
    struct Lit {
        int left = kTopListW, right = -1;
        std::vector<uint32_t> px;
    };
    auto label = [] {
        Lit l;
        for (int y = kTopListNumberY; y < kTopListNumberY + 28; y++)
            for (int x = 0; x < kTopListW; x++) {
                const uint32_t p = word(g_SingerPicture_Surface[0], x, y);
                l.px.push_back(p);
                if ((p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200) l.left = std::min(l.left, x), l.right = std::max(l.right, x);
            }
        return l;
    };
    Lit pages[3];
    for (int k = 0; k < 3; k++) {
        pages[k] = label();
        g_keyflag = 181;
        pass(0, 1240, 670);
        g_keyflag = 0;
    }
    ASSERT_EQ(VGA_Current_Page, 0);
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        ASSERT_LT(pages[k].left, pages[k].right) << "a label is drawn";
        EXPECT_LE(std::abs(pages[k].left + pages[k].right - kTopListW), 12) << "centred under the rows";
        // Right of the first figure ("/3") the same on every page.
        const int slash = pages[k].left + (pages[k].right - pages[k].left) / 3 + 2;
        for (int y = 0; y < 28; y++)
            for (int x = slash; x < kTopListW; x++)
                ASSERT_EQ(pages[k].px[(size_t)y * kTopListW + x], pages[0].px[(size_t)y * kTopListW + x]) << x << "," << y;
    }
    // The first figures differ from page to page.
    EXPECT_NE(pages[0].px, pages[1].px);
    EXPECT_NE(pages[1].px, pages[2].px);
    EXPECT_NE(pages[0].px, pages[2].px);
}

TEST_F(ChartPage, OnePageArrowsAreInertAndFallThroughToTheRows) {
    chart_file('2', 5, "t");
    open_list('2');
    ASSERT_EQ(VGA_SongTPage, 1);
    up_down.icon_l = Rect{kTopListX + 20, row_y(2) - 10, 60, 20};  // the arrow over row 2
    tap(kTopListX + 40, row_y(2));
    EXPECT_EQ(VGA_Current_Page, 0);
    EXPECT_EQ(last_ordered(), "t3");
    EXPECT_FALSE(up_down.icon_state[0]);
}

TEST_F(ChartPage, TappedRowTurnsRedFliesAndIsOrdered) {
    chart_file('1', 19, "s");
    open_list('1');
    g_keyflag = 181;
    pass(0, 1240, 670);
    g_keyflag = 0;
    ChartRenderer::sleeps.clear();
    tap(600, row_y(2));
    EXPECT_EQ(last_ordered(), "s12");  // page 1 x 9 + 2
    EXPECT_EQ(OrderSongCount, 1);
    // The name's first columns in the page surface: red on the tapped row, white on the others.
    // (The names are scaled onto the rows, so their inner pixels come near the colour.)
    auto has = [](int r, bool red) {
        for (int y = top_row_top[r]; y < top_row_top[r] + 28; y++)
            for (int x = 0; x < 120; x++) {
                const uint32_t p = word(g_SingerPicture_Surface[0], x, y);
                const int cr = p >> 16 & 0xFF, cg = p >> 8 & 0xFF, cb = p & 0xFF;
                if (red ? cr > 240 && cg < 16 && cb < 16 : cr > 240 && cg > 240 && cb > 240) return true;
            }
        return false;
    };
    ASSERT_EQ(VGA_SongCLimit, 9);
    for (int r = 0; r < 9; r++) {
        SCOPED_TRACE(r);
        EXPECT_EQ(has(r, true), r == 2);
        EXPECT_EQ(has(r, false), r != 2);
    }
    ASSERT_FALSE(ChartRenderer::sleeps.empty());
    EXPECT_EQ(ChartRenderer::sleeps.front(), 100'000u);
}

TEST_F(ChartPage, FlightFramesByRow) {
    struct Case {
        int row, frames;
    } cases[] = {{0, 14}, {8, 6}, {4, 10}};
    for (const Case& c : cases) {
        ChartRenderer::sleeps.clear();
        top_row_flight(c.row);
        ASSERT_EQ((int)ChartRenderer::sleeps.size(), c.frames) << c.row;
        EXPECT_EQ(ChartRenderer::sleeps[0], 100'000u);
        for (size_t k = 1; k < ChartRenderer::sleeps.size(); k++) EXPECT_EQ(ChartRenderer::sleeps[k], 10'000u);
    }
}

TEST_F(ChartPage, CarouselTapsWhileTurningReachOnlyTheBackButton) {
    chart_file('9', 3, "f");
    open_carousel();
    ASSERT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Top_Proc);
    ChartRenderer::finish_after = -1;
    render_3d_on = 1;  // still turning
    tap(645, 480);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Top_Proc) << "no chart opens";
    int back_calls = 0;
    static int* calls;
    calls = &back_calls;
    VEXO_ESC_PROC = [](int) { ++*calls; };
    tap(back_x(), back_y());
    EXPECT_EQ(back_calls, 1);
}

TEST_F(ChartPage, CarouselDragTurnsWithoutOpening) {
    chart_file('9', 3, "f");
    open_carousel();
    pass(PRESS, 600, 480);
    pass(PRESS, 700, 480);  // more than 60 px: the renderer turns the carousel
    EXPECT_EQ(render_3d_on, 1);
    EXPECT_EQ(render_mode, 8);
    render_3d_on = 0;
    pass(RELEASE, 700, 480);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Top_Proc);
    EXPECT_EQ(g_save_mousex, -1);
}

TEST_F(ChartPage, ListBackReturnsToTheCarouselAndItsBackToTheMainPage) {
    chart_file('1', 3, "b");
    open_list('1');
    tap(back_x(), back_y());
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Top_Proc);
    EXPECT_EQ(top_base.buf.surface, nullptr) << "the list background is freed";
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
}

TEST_F(ChartPage, ChangedCatalogueOnlyEndsThePass) {
    chart_file('9', 3, "f");
    open_carousel();
    g_song_change = 1;
    Cloud_Show_Refresh_Flag = 1;
    ::testing::internal::CaptureStderr();
    pass(PRESS, 645, 480);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_song_change, 0);
    EXPECT_NE(log.find("Song del!!! and remake songlist, disp first page"), std::string::npos);
    EXPECT_EQ(Cloud_Show_Refresh_Flag, 1) << "nothing else that pass";
    EXPECT_EQ(g_save_mousex, -1) << "the press is not taken";
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Top_Proc);
}

TEST_F(ChartPage, CloudRefreshKeepsThePageWithinTheShrunkList) {
    chart_file('1', 40, "r");
    open_list('1');
    for (int k = 0; k < 4; k++) {
        g_keyflag = 181;
        pass(0, 1240, 670);
    }
    g_keyflag = 0;
    ASSERT_EQ(VGA_Current_Page, 4);
    chart_file('1', 12, "r");  // two pages left
    Cloud_Show_Refresh_Flag = 1;
    pass(0, 1240, 670);
    EXPECT_EQ(VGA_SongTPage, 2);
    EXPECT_EQ(VGA_Current_Page, 1);
    EXPECT_EQ(VGA_SongCLimit, 3);
    EXPECT_EQ(Cloud_Show_Refresh_Flag, 0);
}

TEST_F(ChartPage, OpeningAListClearsTheStrokeInputOnly) {
    // The stroke input is 11 bytes; the address sanitizer stops a clear that runs past it.
    memset(g_VGA_Bihua_Input, 'x', sizeof g_VGA_Bihua_Input);
    memset(g_VGA_Spare_Input, 'y', sizeof g_VGA_Spare_Input);
    chart_file('1', 3, "z");
    open_list('1');
    EXPECT_EQ(std::string(g_VGA_Bihua_Input, sizeof g_VGA_Bihua_Input), std::string(sizeof g_VGA_Bihua_Input, '\0'));
    EXPECT_EQ(g_vga_navigation_flag, 2);
    EXPECT_EQ(VGA_SongListCount, 3) << "the whole chart";
}

TEST_F(ChartPage, EmptyChartShowsItsBackgroundAndOrdersNothing) {
    open_list('3');  // no chart file
    EXPECT_EQ(VGA_SongListCount, 0);
    EXPECT_EQ(VGA_SongTPage, 0);
    tap(600, row_y(0));
    swipe(500, row_y(2), 0, 100);
    EXPECT_EQ(OrderSongCount, 0);
    EXPECT_EQ(VGA_Current_Page, 0);
}

TEST_F(ChartPage, OpeningIsBoundedWhenTheRendererNeverFinishes) {
    // Sleeps of the opening are 1 ms each: finish_after counts them.
    struct Case {
        const char* what;
        int finish_after;
        uint64_t frame_every_us;  // 0: no frame comes
        int frame_limit;          // -1: frames without end
        bool stopped;
        uint64_t least_ms, most_ms;  // time the opening took
        int least_frames;
    } cases[] = {
        {"renderer puts the discs at rest", 3, 0, -1, false, 0, 100, 0},
        {"renderer never finishes", -1, 0, -1, true, kTopEntryLimitMs, kTopEntryLimitMs + 100, 0},
        // A loaded machine: a frame a second, at rest after twelve seconds.
        {"slow frames until at rest", 12'000, 1'000'000, -1, false, 12'000, 12'100, 11},
        // Three frames, the last at 3 s, then none: stopped 5 s after the last.
        {"frames stop coming half-way", -1, 1'000'000, 3, true, 3'000 + kTopEntryLimitMs, 3'100 + kTopEntryLimitMs, 3},
        {"frames without end", -1, 5'000, -1, true, 0, kTopEntryMaxFrames * 5 + 100, (int)kTopEntryMaxFrames},
    };
    ChartRenderer::compositor(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leave_page();
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        ChartRenderer::finish_after = c.finish_after;
        ChartRenderer::frame_every_us = c.frame_every_us;
        ChartRenderer::frame_limit = c.frame_limit;
        ChartRenderer::slept_since_frame = 0;
        ChartRenderer::slept_while_on = 0;
        ChartRenderer::frames = 0;
        const uint64_t before = plat_clock_ms();
        ::testing::internal::CaptureStderr();
        open_carousel();
        const std::string log = ::testing::internal::GetCapturedStderr();
        const uint64_t took = plat_clock_ms() - before;
        EXPECT_EQ(render_3d_on, 0);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Top_Proc);
        EXPECT_EQ(log.find("entry effect stopped") != std::string::npos, c.stopped);
        EXPECT_GE(took, c.least_ms);
        EXPECT_LT(took, c.most_ms);
        EXPECT_GE(ChartRenderer::frames, c.least_frames);
    }
    ChartRenderer::frame_every_us = 0;
    ChartRenderer::frame_limit = -1;
    ChartRenderer::compositor(false);
    snapshot("chart_carousel.png");
}

TEST_F(ChartPage, FanDrawsTheCurrentCardLastAtTheCentre) {
    for (char code : top_3th_index) chart_file(code, 3, std::string("n") + code + "song");
    vga_3gh_read_top_icon(1);
    vga_3gh_read_top_icon(0);  // the cards' preview rows
    open_carousel();
    top_song.cur_top_index = 3;
    g_VGA_Current_Top = top_3th_index[3];
    plat_graphics2d_record(true);
    VGA_3th_Init_Top(0);  // the page is current: redrawn in place
    plat_graphics2d_record(false);
    std::vector<int> cards;  // card slots in drawing order, by their source place in the page background
    std::vector<NEXUS_Rect> at;
    for (const PlatG2dRecord& r : plat_graphics2d_records())
        if (r.kind == PlatG2dRecord::blit && r.output == g_surface_tbuf && r.source == g_tmp_tbuf.surface[0] &&
            r.source_rect.x == top_song.icon_d[0].x && r.source_rect.y == top_song.icon_d[0].y &&
            r.source_rect.height == top_song.icon_d[0].h)
            at.push_back(r.output_rect);
    ASSERT_EQ(at.size(), 8u);
    const int step = top_song.disp_w;
    EXPECT_EQ(step, (1000 - top_song.icon_d[0].w) / 7);
    // Slots 0, 1, 2, 4, 5, 6, 7 at the fan's places, then slot 3 at the centre, full size.
    const int xs[8] = {50, 50 + step, 50 + 2 * step, 50 + 3 * step, 50 + 4 * step + top_song.icon_d[0].w,
                       50 + 5 * step + top_song.icon_d[0].w, 50 + 6 * step + top_song.icon_d[0].w, 50 + 4 * step};
    for (int k = 0; k < 8; k++) EXPECT_EQ(at[k].x, xs[k]) << k;
    EXPECT_EQ(at[6].width, top_song.icon_d[0].w - 100) << "the last card of the fan";
    EXPECT_EQ(at[7].width, top_song.icon_d[0].w);
    EXPECT_EQ(at[7].y, top_song.icon_d[0].y);
    EXPECT_EQ(VGA_SongTPage, 1) << "pages of nine, as on the list page";
    snapshot("chart_fan.png");
}

TEST_F(ChartPage, NamesOnTheOtherCardsAreCutToSixBytes) {
    chart_file('1', 3, "abcdefghij");
    chart_file('2', 3, "klmnopqrst");
    vga_3gh_read_top_icon(1);
    vga_3gh_read_top_icon(0);
    open_carousel();
    top_song.cur_top_index = 0;
    plat_graphics2d_record(true);
    VGA_3th_Init_Top(0);
    plat_graphics2d_record(false);
    // The names go onto the cards 24 high at 20/32 of their rendered width (16 px a byte).
    std::vector<int> widths;
    for (const PlatG2dRecord& r : plat_graphics2d_records())
        if (r.kind == PlatG2dRecord::blit && r.output == g_tmp_tbuf.surface[0] &&
            r.output_rect.x == top_song.icon_d[0].x + 40 && r.output_rect.height == 24)
            widths.push_back(r.output_rect.width);
    // Slot 1 drawn first, cut to "klmnop"; slot 0, the current card, last and whole.
    EXPECT_EQ(widths, (std::vector<int>{60, 60, 60, 110, 110, 110}));
}

TEST_F(ChartPage, PortraitFlipsFrameByFrameThenEveryThreeSeconds) {
    open_carousel();
    srand(11);
    TopFlipState& f = top_flip_state();
    NEXUS_SurfaceHandle disc0 = g_TopPicture_Surface[0].surface;
    ASSERT_NE(disc0, nullptr);
    // The disc's picture before: a frame of its own round it, so a misplaced stamp shows.
    vga_fill(disc0, 0, 0, 357, 232, 0xFF102030, NEXUS_FillOp_eCopy);
    std::vector<uint32_t> before;
    for (int y = 0; y < 232; y++)
        for (int x = 0; x < 357; x++) before.push_back(word(disc0, x, y));
    // The first flip (disc 0, from the top) runs a frame a pass.
    for (int pass_no = 1; pass_no < 50; pass_no++) {
        VGA_3th_TOP_effect();
        EXPECT_EQ(f.i, pass_no);
    }
    // Stamped at (39, 37): every opaque pixel of the portrait there, the disc beside it as it was.
    int stamped = 0;
    for (int y = 0; y < 131; y++)
        for (int x = 0; x < 130; x++) {
            const uint32_t p = word(top_singer[0].surface, x, y);
            if (p >> 24 != 0xFF) continue;
            stamped++;
            ASSERT_EQ(word(disc0, 39 + x, 37 + y), p) << x << "," << y;
        }
    EXPECT_GT(stamped, 130 * 131 / 2);
    for (const auto& [x, y] : {std::pair{38, 100}, std::pair{39 + 130, 100}, std::pair{100, 36}, std::pair{100, 37 + 131}})
        EXPECT_EQ(word(disc0, x, y), before[(size_t)y * 357 + x]) << x << "," << y;
    // Then nothing until 3000 ms after the wait began, and a new flip in the next style.
    VGA_3th_TOP_effect();
    EXPECT_EQ(f.i, 50);
    const int styles[4] = {1, 2, 3, 0};
    for (int flip = 0; flip < 4; flip++) {
        const int prev_disc = f.j;
        const int prev_state = f.icon_state[prev_disc];
        plat_clock_advance_us(2'999'000);
        VGA_3th_TOP_effect();
        EXPECT_GE(f.i, 50) << "still waiting";
        plat_clock_advance_us(1'000);
        VGA_3th_TOP_effect();
        EXPECT_EQ(f.i, 0);
        EXPECT_EQ(f.m, styles[flip]);
        EXPECT_EQ(f.icon_state[prev_disc], 1 - prev_state) << "the flipped disc shows its other portrait next";
        EXPECT_GE(f.j, 0);
        EXPECT_LT(f.j, 9);
        for (int k = 1; k < 50; k++) VGA_3th_TOP_effect();
        EXPECT_EQ(f.i, 49);
        VGA_3th_TOP_effect();
    }
    snapshot("chart_portraits.png");
}

TEST_F(ChartPage, PortraitHalfFlipped) {
    // Half-way (25 of 50 frames) the new portrait covers the half of the disc's portrait area on
    // the style's side; the other half still shows what was there.
    struct Case {
        const char* what;
        int m;
        int cx, cy;  // covered: eighths of the area from its left and top
        int ox, oy;  // still open
    } cases[] = {
        {"from the top", 0, 4, 1, 4, 7},
        {"from the left", 1, 1, 4, 7, 4},
        {"from the bottom", 2, 4, 7, 4, 1},
        {"from the right", 3, 7, 4, 1, 4},
    };
    open_carousel();
    const Rect& r = top_rect[top_index[8]];
    constexpr uint32_t kUnder = 0xFF20C040;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TopFlipState& f = top_flip_state();
        f = TopFlipState{};
        f.j = 8;
        f.m = c.m;
        f.icon_state[8] = 1;
        vga_fill(g_surface_tbuf, r.x, r.y, r.w, r.h, kUnder, NEXUS_FillOp_eCopy);
        for (int k = 0; k < 25; k++) VGA_3th_TOP_effect();
        EXPECT_NE(at_screen(r.x + r.w * c.cx / 8, r.y + r.h * c.cy / 8), kUnder) << "covered";
        EXPECT_EQ(at_screen(r.x + r.w * c.ox / 8, r.y + r.h * c.oy / 8), kUnder) << "still open";
        if (c.m == 0) snapshot("chart_portrait_half.png");
    }
}
}  // namespace
