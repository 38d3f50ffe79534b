// Pictures and tab bars.
#include "vexo_vga/widgets/vexo_tabbar.h"
#include "widget_fixture.h"

namespace {
// Each test starts from a bar that is already read and drawn. SetUp writes the options to a stream
// and initialises the bar over the page background, at_option moves the pointer, tabbar_action is
// called by the test, and lit reads the result back from the pixels, not from the record's fields.
class TabBar : public Widgets {
protected:
    tabbar_stru bar{};

    // Three options 100 x 40 side by side from (0, 50), option 1 current.
    void SetUp() override {
        // The base goes first because the bar is given bg's surface and screen area. Opening the
        // options' stream then closes the one bg was read from.
        Widgets::SetUp();
        ws::Writer w;
        for (int i = 0; i < 3; i++) w.hili_button(ws::solid(HILI), {i * 100, 50, 100, 40}, {i * 100, 50, 100, 40});
        open(w);
        ASSERT_EQ(init_tabbar_style1(&bar, fp, bg.sur, &bg.scr_area, 3, 1), 0);
        draw_tabbar(&bar);
    }
    void TearDown() override {
        // Freed before the base set-up is undone, since the bar was initialised with bg's surface.
        deinit_tabbar_no_src(&bar);
        Widgets::TearDown();
    }
    // The middle of an option: option 2 starts at x 200, so the point is (250, 70), 20 rows below
    // the top edge at 50.
    static void at_option(int i) { point(i * 100 + 50, 70); }
    // Which options look highlighted on the back buffer.
    std::vector<bool> lit() {
        std::vector<bool> out;
        for (int i = 0; i < 3; i++) out.push_back(back_at(i * 100 + 50, 70) == HILI);
        return out;
    }
};
}  // namespace

TEST_F(TabBar, CurrentOptionIsDrawnHighlighted) { EXPECT_EQ(lit(), (std::vector<bool>{false, true, false})); }

TEST_F(TabBar, ClickOnAnotherOptionMakesItCurrent) {
    // -7 is no option index, so the value tells whether the call wrote the previous option.
    int ori = -7;
    at_option(2);
    // Flag 1 is the press and flag 2 the release; a click is reported on the release, when both
    // fell on the same option.
    EXPECT_EQ(tabbar_action(&bar, 1, &ori), -1);
    EXPECT_EQ(tabbar_action(&bar, 2, &ori), 2);
    EXPECT_EQ(ori, 1);
    EXPECT_EQ(bar.current_opt, 2);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
}

TEST_F(TabBar, ClicksThatReportNothing) {
    struct Case {
        const char* name;
        int down, up;
    } cases[] = {{"down on 2, up on 0", 2, 0}, {"down and up on the current", 1, 1}};
    // Neither case changes the current option, so the second can go on with the same bar.
    for (const Case& c : cases) {
        int ori = -7;
        at_option(c.down);
        EXPECT_EQ(tabbar_action(&bar, 1, &ori), -1) << c.name;
        at_option(c.up);
        EXPECT_EQ(tabbar_action(&bar, 2, &ori), -1) << c.name;
        EXPECT_EQ(ori, -7) << c.name;
        EXPECT_EQ(bar.current_opt, 1) << c.name;
    }
}

TEST_F(TabBar, MovingPointerHighlightsWithoutClicking) {
    int ori = -7;
    at_option(0);
    // A flag 2 with no flag 1 before it is mere movement: the option under the pointer lights up
    // beside the current one, and nothing is reported.
    EXPECT_EQ(tabbar_action(&bar, 2, &ori), -1);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, false}));
    at_option(2);
    EXPECT_EQ(tabbar_action(&bar, 2, &ori), -1);
    EXPECT_EQ(lit(), (std::vector<bool>{false, true, true}));
    point(600, 600);
    EXPECT_EQ(tabbar_action(&bar, 2, &ori), -1);
    EXPECT_EQ(lit(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(tabbar_action(&bar, 0, &ori), -1);
}

// A stream that ends inside the second option: freeing touches only the first option's image
// (AddressSanitizer would see anything else).
TEST_F(TabBar, FailedReadingFreesOnlyWhatWasMade) {
    ws::Writer w;
    w.hili_button(ws::solid(HILI), {0, 0, 10, 10}, {0, 0, 10, 10});
    // The second option has its image but no rectangles after it, and the third has nothing at
    // all.
    w.image(10, 10, ws::solid(HILI));
    open(w);
    tabbar_stru broken;
    memset(&broken, 0xA5, sizeof broken);  // a screen's uncleared record
    EXPECT_EQ(init_tabbar_style1(&broken, fp, bg.sur, &bg.scr_area, 3, 0), -1);
    EXPECT_NE(broken.opts[0].hili_sur, nullptr);
    EXPECT_NE(broken.opts[1].hili_sur, nullptr);
    // The record was filled with 0xA5, so a null here shows that the reading cleared the option
    // before it failed.
    EXPECT_EQ(broken.opts[2].hili_sur, nullptr);
    deinit_tabbar_no_src(&broken);
    EXPECT_EQ(broken.opts, nullptr);
}

using Picture = Widgets;

TEST_F(Picture, BlendsOverABackdropOrCopies) {
    ws::Writer w;
    // The left ten columns are fully transparent and the right ten opaque.
    w.picture(20, 10, [](int x, int) { return x < 10 ? 0x00000000u : HILI; }, {500, 10, 20, 10});
    w.picture(20, 10, [](int x, int) { return x < 10 ? 0x00000000u : HILI; }, {500, 30, 20, 10});
    open(w);
    pic_stru over{}, plain{};
    ASSERT_EQ(create_pic_surface_fs(&over, fp), 0);
    ASSERT_EQ(create_pic_surface_fs(&plain, fp), 0);
    // The backdrop is taken from the page's corner, while the picture lies at x 500, beyond the
    // 400-wide page. BG at (502, 12) can therefore come only from the blend.
    Rect behind{0, 0, 20, 10};
    set_pic_dst(&over, bg.sur, &behind);
    draw_pic(&over);
    draw_pic(&plain);
    EXPECT_EQ(back_at(502, 12), BG);  // transparent pixels show the backdrop
    EXPECT_EQ(back_at(512, 12), HILI);
    EXPECT_EQ(back_at(502, 32), 0x00000000u);  // copied as they are
    destroy_pic_surface(&over);
    destroy_pic_surface(&plain);
    EXPECT_EQ(over.sur, nullptr);
}

TEST_F(Picture, ShortStreamsAreRefused) {
    ws::Writer w;
    w.image(4, 4, ws::solid(WHITE));
    w.i32(5);  // the screen area runs short
    const std::string whole = w.bytes();
    // The cuts are an empty stream, one inside the 16-byte image header, one a byte short of the 4
    // x 4 x 4 = 64 pixel bytes, and one with 4 bytes of the screen area.
    for (size_t cut : {(size_t)0, (size_t)10, (size_t)16 + 63, whole.size()}) {
        open_bytes(whole.substr(0, cut));
        pic_stru p{};
        EXPECT_EQ(create_pic_surface_fs(&p, fp), -1) << cut;
        // Called after a refusal too, so a failed reading must leave a record that can still be
        // destroyed.
        destroy_pic_surface(&p);
    }
}
