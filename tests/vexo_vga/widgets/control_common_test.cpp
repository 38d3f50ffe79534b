// What every widget shares: stream readers and their bounds, GBK string helpers, text size,
// the hit test and the click rule.
#include <cstring>

#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/widgets/vexo_button.h"
#include "vexo_vga/widgets/vexo_label.h"
#include "widget_fixture.h"

namespace {
// "a", one two-byte character, "b".
const char* const A_CH_B = "a\xB0\xA1" "b";

TEST(WidgetStrings, CutNeverSplitsACharacter) {
    struct Case {
        const char* text;
        // The result is the longest cut not beyond length that ends on a character boundary. In
        // the four-byte sample a cut at 2 would split the pair, so it falls back to 1; a length
        // beyond the text gives the text's own length, as "ab" with 5 gives 2.
        int length, expected;
    } cases[] = {{A_CH_B, 2, 1}, {A_CH_B, 3, 3}, {A_CH_B, 4, 4}, {"ab", 5, 2}, {"\xB0\xA1", 1, 0}, {"", 3, 0}};
    for (const Case& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(get_string_devision_position(t.data(), c.length), c.expected) << c.text << " " << c.length;
    }
}

TEST(WidgetStrings, DeleteRemovesTheLastCharacter) {
    struct Case {
        const char* text;
        // 0 means a character was removed, whether it took one byte or two; -1 means the text was
        // already empty.
        int result;
        const char* after;
    } cases[] = {{"ab", 0, "a"},          {"a\xB0\xA1", 0, "a"}, {"\xB0\xA1", 0, ""},
                 {"\xB0\xA1" "c", 0, "\xB0\xA1"}, {"x", 0, ""},  {"", -1, ""}};
    for (const Case& c : cases) {
        char t[16];
        // The function shortens the text in place, so it needs a writable copy of the literal.
        strcpy(t, c.text);
        EXPECT_EQ(delete_string_character(t), c.result) << c.text;
        EXPECT_STREQ(t, c.after);
    }
}

TEST(WidgetStrings, RemoveLinefeedTakesOnlyTrailingOnes) {
    struct Case {
        const char* text;
        // Carriage returns and line feeds are stripped from the end in whatever order they come,
        // while one inside the text stays. A text of nothing else becomes empty.
        const char* after;
    } cases[] = {{"abc\r\n", "abc"}, {"abc\n\r\n\r", "abc"}, {"a\rb", "a\rb"}, {"\n", ""}, {"", ""}};
    for (const Case& c : cases) {
        char t[16];
        strcpy(t, c.text);
        remove_linefeed(t);
        EXPECT_STREQ(t, c.after);
    }
}

TEST(WidgetStream, ReadStringStopsAtItsBound) {
    static char bytes[] = "abcdef\0xyz";
    // sizeof includes the literal's closing NUL, so "xyz" is terminated within the stream too.
    FILE* fp = fmemopen(bytes, sizeof bytes, "rb");
    char s[4];
    // Four bytes hold three characters and the NUL; "def" is read and thrown away so that the next
    // read starts at "xyz".
    read_string(fp, s, sizeof s);
    EXPECT_STREQ(s, "abc");
    read_string(fp, s, sizeof s);  // the cut string was skipped up to its NUL
    EXPECT_STREQ(s, "xyz");
    fclose(fp);
}
}  // namespace

using WidgetStreamRead = Widgets;

TEST_F(WidgetStreamRead, ShortRectLeavesItUnchanged) {
    ws::Writer w;
    w.i32(1);
    w.i32(2);
    open(w);
    // The stream has two of the four numbers. The sevens would turn into 1 and 2 if the fields
    // were stored as they were read.
    Rect r{7, 7, 7, 7};
    EXPECT_EQ(read_rect(&r, fp), -1);
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.h, 7);
}

// Image blocks outside 1..1280 x 1..720, or whose pixels run short, make no surface.
TEST_F(WidgetStreamRead, BadImageBlocksAreRefused) {
    // The last size is a trap for 32-bit arithmetic: the product of the sides is 2 to the power
    // 60, which wraps to 0 and would make the pixel data seem long enough.
    const ws::Box bad[] = {{0, 0, 0, 4}, {0, 0, 4, 0}, {0, 0, -4, 4}, {0, 0, 1281, 1}, {0, 0, 1, 721},
                           {0, 0, 0x40000000, 0x40000000}};
    for (ws::Box b : bad) {
        ws::Writer w;
        w.rect(b);
        w.raw(4, 4, ws::solid(WHITE));
        open(w);
        Rect area{};
        EXPECT_EQ(widget_read_image(fp, &area), nullptr) << b.w << "x" << b.h;
    }
    ws::Writer w;
    w.rect({0, 0, 4, 4});
    // The header promises four rows but three follow, so a valid size alone is not enough.
    w.raw(4, 3, ws::solid(WHITE));
    open(w);
    Rect area{};
    EXPECT_EQ(widget_read_image(fp, &area), nullptr);
}

TEST_F(WidgetStreamRead, ImageBlockKeepsItsPixels) {
    ws::Writer w;
    // Each pixel holds its row-major index, so swapped axes or a wrong row length show up: (2, 1)
    // must be 1 * 3 + 2 = 5.
    w.image(3, 2, [](int x, int y) { return 0xFF000000u | (uint32_t)(y * 3 + x); });
    open(w);
    Rect area{};
    NEXUS_SurfaceHandle s = widget_read_image(fp, &area);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(area.w, 3);
    EXPECT_EQ(word(s, 2, 1), 0xFF000005u);
    // The surface returned by widget_read_image() belongs to the caller.
    NEXUS_Surface_Destroy(s);
}

// A label 24 pixels high draws a 5-byte text 60 x 24.
TEST_F(WidgetStreamRead, TextIsHalfItsHeightPerByte) {
    ws::Writer w;
    w.label({20, 30, 200, 24}, TEXT_ALIGN_LEFT_TOP, WHITE, BLACK);
    open(w);
    label_stru l;
    // The struct has no initial values, so create_label() has to come before init.
    create_label(&l);
    ASSERT_EQ(init_label_style1(&l, fp, bg.sur, &bg.scr_area), 0);
    record();
    reset_and_draw_label_text(&l, (char*)"12345");
    const auto texts = text_blits();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(out_rect(texts[0]), (std::vector<int>{20, 30, 60, 24}));
    destory_label(&l);
    deinit_label(&l);
}

TEST_F(WidgetStreamRead, BorderOfATouchAreaMisses) {
    const Rect r{100, 100, 50, 50};
    struct Case {
        // The box spans 100 to 150 on both axes and the comparison is strict at both ends: 100 and
        // 150 miss, 101 and 149 hit.
        int x, y;
        bool hit;
    } cases[] = {{100, 120, false}, {120, 100, false}, {150, 120, false}, {120, 150, false},
                 {101, 101, true},  {149, 149, true}};
    for (const Case& c : cases) {
        // valid_range() raises this flag on a hit, so it is cleared each time to keep an earlier
        // hit from showing in a later miss.
        g_chang_mouse_flag = 0;
        point(c.x, c.y);
        EXPECT_EQ(valid_range(r), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(g_chang_mouse_flag, c.hit ? 1 : 0);
    }
}

// The click rule as every button applies it, on a picture button at (100, 100, 80, 40).
TEST_F(WidgetStreamRead, ClickRule) {
    struct Step {
        // flag is 1 for down, 2 for up and 0 for no report; result and hili are what must hold
        // after the step.
        int x, y, flag, result, hili;
    };
    struct Case {
        const char* name;
        // The steps of a case share one button, so arming carries over. A down report outside
        // disarms it: in the second case the return with an up highlights but does not click. An
        // up without a press inside merely hovers.
        std::vector<Step> steps;
    } cases[] = {
        {"down and up inside", {{120, 120, 1, 0, 1}, {120, 120, 2, 1, 1}, {10, 10, 2, 0, 0}}},
        {"report outside between", {{120, 120, 1, 0, 1}, {10, 10, 1, 0, 0}, {120, 120, 2, 0, 1}}},
        {"down outside, up inside", {{10, 10, 1, 0, 0}, {120, 120, 2, 0, 1}}},
        {"hover and leave", {{120, 120, 2, 0, 1}, {130, 120, 2, 0, 1}, {300, 120, 2, 0, 0}}},
        {"down, out, up outside", {{120, 120, 1, 0, 1}, {300, 120, 1, 0, 0}, {300, 120, 2, 0, 0}}},
        {"no report", {{120, 120, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        ws::Writer w;
        w.hili_button(ws::solid(HILI), {100, 100, 80, 40}, {100, 100, 80, 40});
        open(w);
        // A fresh button for each case keeps a press left armed by one from reaching the next.
        pic_button_stru b{};
        ASSERT_EQ(init_pic_button_style1(&b, fp, bg.sur, &bg.scr_area), 0);
        b.draw_func(&b);
        for (const Step& s : c.steps) {
            point(s.x, s.y);
            EXPECT_EQ(pic_button_action(&b, s.flag), s.result) << c.name;
            EXPECT_EQ(b.hili_flag, s.hili) << c.name;
            // The look follows the highlight at once.
            EXPECT_EQ(back_at(140, 120), s.hili ? HILI : BG) << c.name;
        }
        destroy_pic_button_surface_no_src(&b);
    }
}
