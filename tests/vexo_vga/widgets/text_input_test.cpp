// Text inputs: appending within the maximum, line wrapping, the blinking cursor and focus.
#include <cstring>

#include "vexo_vga/widgets/vexo_text_input.h"
#include "widget_fixture.h"

namespace {
const ws::Box BOX{100, 100, 300, 100};

// The tests share one record, ti, which plain or the test itself fills from a stream. Drawing is
// judged by the recorded blits: record starts a new list, then lines_drawn or text_blits reads it.
// TearDown releases ti even where a test has already done so, so releasing must leave a record
// that can be released again.
class TextInputs : public Widgets {
protected:
    textinput_stru ti{};

    void TearDown() override {
        deinit_textinput_style1(&ti);
        Widgets::TearDown();
    }
    // Style 3 (4 with lines) of the given maximum length.
    void plain(int max_len, ws::Box box = BOX, int font_size = 0) {
        // A font size of 0 means no line record and style 3. Any other value is written as both
        // the font size and the line interval and selects style 4, which reads that extra record.
        ws::Writer w;
        w.text_input_plain(box, box, {0, 0, 0, 30}, max_len, WHITE, BLACK);
        if (font_size) w.lines(font_size, font_size);
        open(w);
        auto init = font_size ? init_textinput_style4 : init_textinput_style3;
        ASSERT_EQ(init(&ti, fp, bg.sur, &bg.scr_area), 0);
    }
    // Bytes of every line drawn, from the text blits (16 source pixels a byte).
    static std::vector<int> lines_drawn() {
        std::vector<int> out;
        // A blit 320 source pixels wide is a line of 20 bytes; a two-byte character counts as two.
        for (const PlatG2dRecord& r : text_blits()) out.push_back(r.source_rect.width / 16);
        return out;
    }
};
}  // namespace

TEST_F(TextInputs, AppendingStopsAtTheMaximum) {
    plain(6);
    set_textinput_text(&ti, (char*)"12345");
    // Five of the six bytes are in use, so the two-byte string is refused whole and no part of it
    // is kept. One character still fits, and an empty string is accepted even when the text is
    // full.
    EXPECT_EQ(textinput_append_string(&ti, (char*)"67"), -1);
    EXPECT_STREQ(ti.text, "12345");
    EXPECT_EQ(textinput_append_char(&ti, '6'), 0);
    EXPECT_STREQ(ti.text, "123456");
    EXPECT_EQ(textinput_append_char(&ti, '7'), -1);
    EXPECT_STREQ(ti.text, "123456");
    EXPECT_EQ(textinput_append_string(&ti, (char*)""), 0);
}

TEST_F(TextInputs, SetTextKeepsTheMaximumWithoutSplittingACharacter) {
    plain(6);
    struct Case {
        const char* text;
        // In the second case the two-byte character would take bytes 6 and 7, so both are dropped
        // and five bytes stay. In the third it ends exactly at byte 6 and is kept.
        const char* kept;
    } cases[] = {{"1234567890", "123456"}, {"12345\xB0\xA1", "12345"}, {"1234\xB0\xA1", "1234\xB0\xA1"}, {"", ""}};
    for (const Case& c : cases) {
        set_textinput_text(&ti, const_cast<char*>(c.text));
        EXPECT_STREQ(ti.text, c.kept) << c.text;
    }
}

// 300 wide, font 30: lines of 20 bytes while each line's bottom stays in the box.
TEST_F(TextInputs, MultiLineWrapsAtWholeCharacters) {
    // A byte is half the font size wide, 15 pixels, so 300 / 15 = 20 fit on a line. Lines end at
    // 30, 60 and 90; a fourth would end at 120, below the box height of 100, so the 200-byte text
    // stops after three. In the middle case the character would take bytes 20 and 21, so the first
    // line ends at 19 and the other 2 + 10 bytes follow.
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> lines;
    } cases[] = {
        {"45 bytes", std::string(45, 'x'), {20, 20, 5}},
        {"a character across byte 20", std::string(19, 'x') + "\xB0\xA1" + std::string(10, 'y'), {19, 12}},
        {"more than fits", std::string(200, 'x'), {20, 20, 20}},
    };
    for (const Case& c : cases) {
        plain(200, BOX, 30);
        set_textinput_text(&ti, const_cast<char*>(c.text.c_str()));
        // Recording restarts here so that only the blits of the next draw are counted.
        record();
        ti.draw_func(&ti);
        EXPECT_EQ(lines_drawn(), c.lines) << c.name;
        deinit_textinput_style4(&ti);
    }
}

TEST_F(TextInputs, FontWiderThanTheBoxDrawsOnlyTheBox) {
    // With size and interval both 400, not even one line ends inside a box 100 high.
    plain(20, BOX, 400);
    set_textinput_text(&ti, (char*)"abc");
    record();
    ti.draw_func(&ti);
    EXPECT_EQ(blits().size(), 1u);  // the box image, not published
    EXPECT_TRUE(text_blits().empty());
}

TEST_F(TextInputs, BadRecordsAreRefused) {
    struct Case {
        // Each row spoils one value and keeps the others usable, so a refusal can be put down to
        // that value: the maximum length, then the font size, then the interval, then a font far
        // larger than the box.
        int max_len, font_size, interval;
    } cases[] = {{0, 30, 30}, {-1, 30, 30}, {1025, 30, 30}, {10, 0, 30}, {10, -30, 30}, {10, 30, 0}, {10, 800, 30}};
    for (const Case& c : cases) {
        ws::Writer w;
        w.text_input_plain(BOX, BOX, {0, 0, 0, 30}, c.max_len, WHITE, BLACK);
        w.lines(c.font_size, c.interval);
        open(w);
        EXPECT_EQ(init_textinput_style4(&ti, fp, bg.sur, &bg.scr_area), -1) << c.max_len << " " << c.font_size;
        // A refused record is released as well, before the next case reads into it.
        deinit_textinput_style4(&ti);
    }
}

// A style-1 box 50 high with text 30 high: the box height sets the width of a byte.
TEST_F(TextInputs, SingleLineWidthFollowsTheBoxHeight) {
    ws::Writer w;
    w.text_input(ws::solid(HILI), {100, 100, 300, 50}, {100, 100, 300, 50}, {10, 10, 0, 30}, 10, WHITE, BLACK);
    open(w);
    ASSERT_EQ(init_textinput_style1(&ti, fp, bg.sur, &bg.scr_area), 0);
    set_textinput_text(&ti, (char*)"1234");
    record();
    ti.draw_func(&ti);
    const auto texts = text_blits();
    ASSERT_EQ(texts.size(), 1u);
    // A box 50 high gives 25 pixels a byte, so four bytes are 100 wide. The text offset (10, 10)
    // is added to the box corner (100, 100).
    EXPECT_EQ(out_rect(texts[0]), (std::vector<int>{110, 110, 100, 30}));
}

TEST_F(TextInputs, ClickFocusesAndKeepsTheHighlight) {
    ws::Writer w;
    w.text_input(ws::solid(HILI), {100, 100, 300, 50}, {100, 100, 300, 50}, {10, 10, 0, 30}, 10, WHITE, BLACK);
    open(w);
    ASSERT_EQ(init_textinput_style1(&ti, fp, bg.sur, &bg.scr_area), 0);
    ti.draw_func(&ti);
    point(200, 120);
    EXPECT_EQ(textinput_action(&ti, 1), 0);
    // Focus comes with the release, not the press.
    EXPECT_EQ(textinput_action(&ti, 2), 1);
    EXPECT_EQ(ti.select_flag, 1);
    point(600, 600);
    // Leaving clears hili_flag but not select_flag, and it is the latter that keeps the box lit.
    EXPECT_EQ(textinput_action(&ti, 2), 0);
    EXPECT_EQ(ti.hili_flag, 0);
    EXPECT_EQ(back_at(105, 105), HILI);  // focused: still lit
}

// A focused full box: the cursor shows on pass 60 (one byte after the text) and hides on
// pass 120; the text keeps all its bytes.
TEST_F(TextInputs, CursorBlinksAfterAFullText) {
    // The plain and the masked drawing must both follow the same blink.
    for (bool masked : {false, true}) {
        ws::Writer w;
        w.text_input(ws::solid(HILI), {100, 100, 300, 50}, {100, 100, 300, 50}, {10, 10, 0, 30}, 6, WHITE, BLACK);
        open(w);
        ASSERT_EQ(init_textinput_style1(&ti, fp, bg.sur, &bg.scr_area), 0);
        if (masked) ti.draw_func = draw_textinput_style1_1;
        set_textinput_text(&ti, (char*)"123456");
        ti.select_flag = 1;
        // Away from the box, so no highlight change adds a draw to the counted passes.
        point(600, 600);
        record();
        for (int pass = 1; pass < 60; pass++) textinput_action_cursor(&ti, 0);
        EXPECT_TRUE(text_blits().empty());
        textinput_action_cursor(&ti, 0);
        auto texts = text_blits();
        ASSERT_EQ(texts.size(), 1u);
        // The text is already at its maximum of 6, so the cursor has to be drawn as a seventh byte
        // without being stored in ti.text.
        EXPECT_EQ(texts[0].source_rect.width, 7 * 16);  // six bytes and the cursor
        EXPECT_STREQ(ti.text, "123456");
        record();
        // The second half of the cycle makes one draw, without the cursor, and the pass counter is
        // back at 0 after 120.
        for (int pass = 61; pass <= 120; pass++) textinput_action_cursor(&ti, 0);
        texts = text_blits();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].source_rect.width, 6 * 16);
        EXPECT_EQ(ti.times, 0);
        deinit_textinput_style1(&ti);
    }
}
