// Buttons: grey tri-state buttons, multi-state buttons, captions of text buttons. The click
// rule itself is in control_common_test.cpp.
#include "vexo_vga/widgets/vexo_button.h"
#include "widget_fixture.h"

namespace {
// Used both as screen area and as touch area. (140, 120), the point the tests press and sample, is
// its centre.
const ws::Box AREA{100, 100, 80, 40};
}

using Buttons = Widgets;

TEST_F(Buttons, GreyTriStateButtonIgnoresClicks) {
    ws::Writer w;
    w.tri_button(ws::solid(GREY), ws::solid(HILI), AREA, AREA);
    open(w);
    tri_pic_button_stru b{};
    // The 0 makes the button start grey; tri_pic_button_change_gray_state() uses the same coding,
    // with 1 for enabled.
    ASSERT_EQ(init_tri_pic_button_style1(&b, fp, 0, bg.sur, &bg.scr_area), 0);
    b.draw_func(&b);
    EXPECT_EQ(back_at(140, 120), GREY);
    // The pointer stays here for the rest of the test, so later changes of look come from the
    // reports and the grey state alone.
    point(140, 120);
    EXPECT_EQ(tri_pic_button_action(&b, 1), 0);
    EXPECT_EQ(tri_pic_button_action(&b, 2), 0);
    EXPECT_EQ(b.hili_flag, 0);

    // Enabled, armed and highlighted, then made grey: the later up gives no click.
    tri_pic_button_change_gray_state(&b, 1);
    // Background here shows two things: enabling removes the grey image, and the clicks made while
    // grey left no highlight behind.
    EXPECT_EQ(back_at(140, 120), BG);
    EXPECT_EQ(tri_pic_button_action(&b, 1), 0);
    EXPECT_EQ(back_at(140, 120), HILI);
    tri_pic_button_change_gray_state(&b, 0);
    EXPECT_EQ(back_at(140, 120), GREY);
    // Going grey has to drop the armed press as well as the highlight, or the up that follows
    // would count as a click.
    EXPECT_EQ(b.press_flag, 0);
    EXPECT_EQ(tri_pic_button_action(&b, 2), 0);
    // The same value again draws nothing.
    record();
    tri_pic_button_change_gray_state(&b, 0);
    EXPECT_TRUE(blits().empty());
    destroy_tri_pic_button_surface_no_src(&b);
    EXPECT_EQ(b.gray_sur, nullptr);
}

TEST_F(Buttons, MultiStateButtonShowsItsStateAndKeepsIt) {
    ws::Writer w;
    // Each state has a pair of images, normal then highlighted: 11 and 22 for state 0, 33 and 44
    // for state 1.
    w.state_button(AREA, AREA, {{ws::solid(0xFF000011u), ws::solid(0xFF000022u)},
                               {ws::solid(0xFF000033u), ws::solid(0xFF000044u)}});
    open(w);
    pic_array_button_stru b;
    ASSERT_EQ(init_pic_array_button_style1(&b, 2, 0, fp, bg.sur, &bg.scr_area), 0);
    b.draw_func(&b);
    EXPECT_EQ(back_at(140, 120), 0xFF000011u);
    change_pic_array_button_state(&b, 1);
    EXPECT_EQ(back_at(140, 120), 0xFF000033u);
    point(140, 120);
    EXPECT_EQ(pic_array_button_action(&b, 1), 0);
    EXPECT_EQ(back_at(140, 120), 0xFF000044u);
    EXPECT_EQ(pic_array_button_action(&b, 2), 1);
    // A click is reported but does not advance the state; the caller does that with
    // change_pic_array_button_state().
    EXPECT_EQ(b.state, 1);
    deinit_pic_array_button_style1(&b);
    EXPECT_EQ(b.sur, nullptr);
}

// A stream that ends inside the images refuses the button; what was made is freed.
TEST_F(Buttons, MultiStateButtonWithShortImagesIsRefused) {
    ws::Writer w;
    // Images for one state are written while init is asked for two, so the stream ends after the
    // first pair.
    w.state_button(AREA, AREA, {{ws::solid(1), ws::solid(2)}});
    open(w);
    // The struct is deliberately left without initial values: init must clear the image pointers
    // before it reads, as sur[1] has to be null and the release must work after a refusal.
    pic_array_button_stru b;
    EXPECT_EQ(init_pic_array_button_style1(&b, 2, 0, fp, bg.sur, &bg.scr_area), -1);
    EXPECT_NE(b.sur[0], nullptr);
    EXPECT_EQ(b.sur[1], nullptr);
    deinit_pic_array_button_style1(&b);
    // Opening the record again starts from its first byte, so this refusal is due to the state
    // count of 0 and not to a used-up stream.
    open(w);
    EXPECT_EQ(init_pic_array_button_style1(&b, 0, 0, fp, bg.sur, &bg.scr_area), -1);
    deinit_pic_array_button_style1(&b);
}

// A 200 x 60 button, text size 24, a 6-byte caption (72 x 24).
TEST_F(Buttons, CaptionPlacement) {
    struct Case {
        // x and y are relative to the button. Centred: (200 - 72) / 2 = 64 and (60 - 24) / 2 = 18.
        // Right and down: 200 - 72 - 10 = 118 and 60 - 24 - 5 = 31. A border counts just on an
        // axis that is not centred, and the unknown alignment 42 is treated as centred on both.
        int align, h_border, v_border, x, y;
    } cases[] = {
        {TEXT_ALIGN_MIDDLE_MIDDLE, 0, 0, 64, 18}, {TEXT_ALIGN_RIGHT_DOWN, 10, 5, 118, 31},
        {TEXT_ALIGN_LEFT_TOP, 10, 5, 10, 5},      {TEXT_ALIGN_LEFT_MIDDLE, 10, 5, 10, 18},
        {TEXT_ALIGN_MIDDLE_DOWN, 10, 5, 64, 31},  {42, 10, 5, 64, 18},
    };
    for (const Case& c : cases) {
        const ws::Box area{300, 200, 200, 60};
        ws::Writer w;
        w.text_button(ws::solid(HILI), area, area, {c.align, 24, c.h_border, c.v_border, WHITE, BLACK});
        open(w);
        text_button_stru b{};
        ASSERT_EQ(init_text_button_style1(&b, fp, (char*)"Cancel", bg.sur, &bg.scr_area), 0);
        record();
        b.draw_func(&b);
        const auto texts = text_blits();
        ASSERT_EQ(texts.size(), 1u) << c.align;
        EXPECT_EQ(out_rect(texts[0]), (std::vector<int>{300 + c.x, 200 + c.y, 72, 24})) << c.align;
        destory_text_button_surface_no_src(&b);
        EXPECT_EQ(b.text, nullptr);
    }
}

TEST_F(Buttons, TextButtonWithoutImagesAndItsCaptionChanges) {
    ws::Writer w;
    w.hili_button(ws::solid(HILI), AREA, AREA);  // a picture button lends its highlight
    w.text_button_no_pic(AREA, AREA, {TEXT_ALIGN_MIDDLE_MIDDLE, 20, 0, 0, WHITE, BLACK});
    open(w);
    pic_button_stru lender{};
    text_button_stru b{};
    // The lender comes first for two reasons: its record precedes the text button's in the stream,
    // and its highlight surface is an argument of the next init.
    ASSERT_EQ(init_pic_button_style1(&lender, fp, bg.sur, &bg.scr_area), 0);
    ASSERT_EQ(init_text_button_style3(&b, fp, (char*)"OK", bg.sur, &bg.scr_area, lender.hili_sur,
                                      &lender.hili_src_area),
              0);
    point(110, 105);
    EXPECT_EQ(text_button_action(&b, 1), 0);
    // (102, 102) is in the highlighted area but clear of the centred caption, so text pixels
    // cannot disturb the sample.
    EXPECT_EQ(back_at(102, 102), HILI);
    record();
    // The caption is changed while the button is armed. It is redrawn at once, four bytes at 10
    // pixels each giving 40, and the press survives, so the up below still clicks.
    text_button_reset_text(&b, (char*)"Yes!");
    const auto texts = text_blits();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].output_rect.width, 40);
    EXPECT_EQ(text_button_action(&b, 2), 1);
    // The highlight surface still belongs to the lender, which frees it in the next call; the text
    // button must release just its own parts.
    destory_text_button_surface_no_pic(&b);
    destroy_pic_button_surface_no_src(&lender);
}

TEST_F(Buttons, BadCaptionSizesAreRefused) {
    // Zero, a negative size and one more than the 720 rows of the screen.
    for (int size : {0, -24, 721}) {
        ws::Writer w;
        w.text_button(ws::solid(HILI), AREA, AREA, {TEXT_ALIGN_LEFT_TOP, size, 0, 0, WHITE, BLACK});
        open(w);
        text_button_stru b{};
        EXPECT_EQ(init_text_button_style1(&b, fp, (char*)"OK", bg.sur, &bg.scr_area), -1) << size;
        EXPECT_EQ(b.text, nullptr);  // no caption without the whole record
        destory_text_button_surface_no_src(&b);
    }
}
