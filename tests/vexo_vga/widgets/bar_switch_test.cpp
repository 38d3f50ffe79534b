// Integer bars and switches.
#include "vexo_vga/widgets/vexo_integer_bar.h"
#include "vexo_vga/widgets/vexo_switch.h"
#include "widget_fixture.h"

namespace {
// Minus at (100, 100), value between, plus at (260, 100); each part 40 x 40.
const ws::Box MINUS{100, 100, 40, 40}, PLUS{260, 100, 40, 40}, DIGITS{150, 100, 100, 40};

// make() feeds one generated record to the init call and draws the bar, so that back_at() can
// sample the result; click() or direct calls of integer_bar_action() then drive it.
class Bar : public Widgets {
protected:
    int_bar_stru bar{};

    void TearDown() override {
        // Tests that loop over cases have already released the bar when this runs, so the release
        // must tolerate a second call on the same struct.
        deinit_integer_bar_no_src(&bar);
        Widgets::TearDown();
    }
    void make(int value, int unit, int min, int max) {
        ws::Writer w;
        w.integer_bar(ws::solid(HILI), ws::solid(HILI), MINUS, PLUS, DIGITS, MINUS, PLUS, WHITE, BLACK);
        open(w);
        // A failed ASSERT leaves just this helper, not the calling test, which would go on with a
        // bar that was not set up.
        ASSERT_EQ(init_integer_bar_style1(&bar, fp, bg.sur, &bg.scr_area, value, unit, min, max), 0);
        bar.draw_func(&bar);
    }
    // A pointer-down and up at a point.
    int click(int x, int y) {
        point(x, y);
        // The down report arms the part under the pointer. Its result is dropped because a step is
        // reported by the up.
        integer_bar_action(&bar, 1);
        return integer_bar_action(&bar, 2);
    }
};
}  // namespace

TEST_F(Bar, StepsStayInTheRange) {
    struct Case {
        // x selects the part: 120 lies in minus (100 to 140), 280 in plus (260 to 300). A step
        // that would pass a limit is refused whole, not clamped: 98 + 5 = 103 leaves 98, while -5
        // - 5 = -10 lands on the minimum and is taken.
        int value, unit, min, max, x;
        std::vector<std::pair<int, int>> results;  // result, value after each click
    } cases[] = {
        {5, 5, 0, 100, 120, {{1, 0}, {0, 0}}},          // minus to the bottom, then refused
        {98, 5, 0, 100, 280, {{0, 98}}},                // plus beyond the top
        {95, 5, 0, 100, 280, {{1, 100}, {0, 100}}},
        {-5, 5, -10, 10, 120, {{1, -10}, {0, -10}}},
    };
    for (const Case& c : cases) {
        make(c.value, c.unit, c.min, c.max);
        // The clicks of a case act on the same bar, so the second starts from the value the first
        // one left.
        for (auto [result, value] : c.results) {
            EXPECT_EQ(click(c.x, 120), result) << c.value;
            EXPECT_EQ(bar.value, value) << c.value;
        }
        // A refused step disarms the part.
        EXPECT_EQ(c.x < 200 ? bar.del_press_flag : bar.add_press_flag, 0);
        deinit_integer_bar_no_src(&bar);
    }
}

TEST_F(Bar, ArmedPartFiresOnTheNextUpInsideIt) {
    make(50, 5, 0, 100);
    point(120, 120);
    EXPECT_EQ(integer_bar_action(&bar, 1), 0);
    EXPECT_EQ(back_at(120, 120), HILI);
    // An up outside takes the highlight away but keeps the part armed, which is why the later up
    // inside still steps from 50 to 45.
    point(600, 600);
    EXPECT_EQ(integer_bar_action(&bar, 2), 0);
    EXPECT_EQ(back_at(120, 120), BG);
    point(120, 120);  // a mouse moved back over it with no button
    EXPECT_EQ(integer_bar_action(&bar, 2), 1);
    EXPECT_EQ(bar.value, 45);
    EXPECT_EQ(integer_bar_action(&bar, 0), 0);
}

TEST_F(Bar, SetValueOnlyOnTheStepGrid) {
    make(5, 5, 0, 100);
    // 7 is within 0..100 but between two steps of 5; 105 and -5 are multiples of 5 but outside the
    // range. Refusal is reported as 1, success as 0.
    EXPECT_EQ(set_integer_bar_value(&bar, 7), 1);
    EXPECT_EQ(set_integer_bar_value(&bar, 105), 1);
    EXPECT_EQ(set_integer_bar_value(&bar, -5), 1);
    EXPECT_EQ(bar.value, 5);
    EXPECT_EQ(set_integer_bar_value(&bar, 10), 0);
    EXPECT_EQ(bar.value, 10);
}

TEST_F(Bar, ValueIsCentredAtTheTop) {
    struct Case {
        // The digits box starts at 150 and is 100 wide, so its centre is x = 200. A character is
        // 20 wide at height 40: "-5" takes 40 and starts at 200 - 20 = 180.
        int value, x, w;
    } cases[] = {{7, 190, 20}, {-5, 180, 40}, {100, 170, 60}};
    for (const Case& c : cases) {
        make(c.value, 1, -100, 100);
        // Recording starts after make(), whose own draw would otherwise add a second text blit.
        record();
        draw_digit_style1(&bar);
        const auto texts = text_blits();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(out_rect(texts[0]), (std::vector<int>{c.x, 100, c.w, 40})) << c.value;
        deinit_integer_bar_no_src(&bar);
    }
}

TEST_F(Bar, NoStepOrAShortRecordIsRefused) {
    ws::Writer w;
    w.integer_bar(ws::solid(HILI), ws::solid(HILI), MINUS, PLUS, DIGITS, MINUS, PLUS, WHITE, BLACK);
    open(w);
    EXPECT_EQ(init_integer_bar_style1(&bar, fp, bg.sur, &bg.scr_area, 5, 0, 0, 10), -1);
    // Cutting the last four bytes makes the stream run out inside the record; the arguments of the
    // next init are valid, so the refusal comes from the stream.
    open_bytes(w.bytes().substr(0, w.bytes().size() - 4));
    // 3 differs from the 5 passed to init, so a value stored before the record was read completely
    // would show.
    bar.value = 3;
    EXPECT_EQ(init_integer_bar_style1(&bar, fp, bg.sur, &bg.scr_area, 5, 5, 0, 10), -1);
    EXPECT_EQ(bar.value, 3);  // the previous value stays
}

namespace {
class Switch : public Widgets {
protected:
    switch_stru sw{};

    // Off half on the left, on half on the right of (100, 100, 100, 40).
    void make(switch_state state) {
        ws::Writer w;
        // The picture covers both halves, while the two 50-pixel boxes split it at x = 150 into
        // the touch areas.
        w.switch_(ws::solid(GREY), ws::solid(HILI), {100, 100, 100, 40}, {100, 100, 50, 40}, {150, 100, 50, 40});
        open(w);
        ASSERT_EQ(init_switch_style1(&sw, fp, bg.sur, &bg.scr_area, state), 0);
        sw.draw_func(&sw);
    }
    void TearDown() override {
        deinit_switch_no_src(&sw);
        Widgets::TearDown();
    }
};
}  // namespace

TEST_F(Switch, FlipsOnlyByTheOtherHalf) {
    struct Case {
        // The down position does not matter; the half under the up decides. 125 is in the off half
        // and 175 in the on half, and an up on the half of the current state changes nothing.
        switch_state from;
        int down_x, up_x, result;
        switch_state to;
    } cases[] = {
        {SWITCH_STATE_OFF, 600, 175, 1, SWITCH_STATE_ON},   // down anywhere, up on the on half
        {SWITCH_STATE_OFF, 125, 125, 0, SWITCH_STATE_OFF},  // the off half of an off switch
        {SWITCH_STATE_ON, 175, 125, 1, SWITCH_STATE_OFF},
        {SWITCH_STATE_ON, 175, 175, 0, SWITCH_STATE_ON},
    };
    for (const Case& c : cases) {
        make(c.from);
        point(c.down_x, 120);
        EXPECT_EQ(switch_action(&sw, 1), 0);
        point(c.up_x, 120);
        EXPECT_EQ(switch_action(&sw, 2), c.result);
        EXPECT_EQ(sw.state, c.to);
        // (110, 110) lies in the off half, yet it shows the highlight when the switch is on,
        // because the image spans the whole switch.
        EXPECT_EQ(back_at(110, 110), c.to == SWITCH_STATE_ON ? HILI : GREY);
        EXPECT_EQ(switch_action(&sw, 2), 0);  // disarmed
        deinit_switch_no_src(&sw);
    }
}
