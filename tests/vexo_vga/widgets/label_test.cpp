// Labels and pop-up labels: what part of a long text shows, where an aligned text goes, and
// when a pop-up hides.
#include <cstring>
#include <set>

#include "support/manual_clock.h"
#include "vexo_vga/frame/text_fixture.h"
#include "vexo_vga/widgets/vexo_label.h"
#include "widget_fixture.h"

namespace {
// Draws labels over a plain background and checks the outcome through the label's text surface,
// the recorded blits and the back buffer. SetUp writes the font file before creating the label,
// and make() then reads a label record from the stream that open() provides. Text drawn afterwards
// is compared with a reference rendering in the same font. The pop-up test uses a label of its own
// and a clock that it advances by hand.
class Labels : public Widgets {
protected:
    label_stru label;

    void SetUp() override {
        Widgets::SetUp();
        // A font whose every character is a block of its own shade.
        touch_fonts::Cells cells;
        // Digits take shades 0x20 to 0x29, letters 0x40 to 0x59 and the one two-byte character
        // 0x70. The ranges must stay apart, or a wrong character could pass as the right one.
        for (unsigned c = '0'; c <= '9'; c++) cells.push_back({c, (uint8_t)(0x20 + c - '0')});
        for (unsigned c = 'a'; c <= 'z'; c++) cells.push_back({c, (uint8_t)(0x40 + c - 'a')});
        cells.push_back({0xB0A1, 0x70});
        touch_fonts::fixed(root, "fnt32chs.txt", 32, osd_font::GBK_LAYOUT, cells);
        create_label(&label);
    }
    void TearDown() override {
        destory_label(&label);
        deinit_label(&label);
        Widgets::TearDown();
    }
    void make(ws::Box area, int align) {
        ws::Writer w;
        w.label(area, align, WHITE, BLACK);
        open(w);
        // A failed ASSERT in a helper returns from the helper alone, so the calling test still
        // runs on.
        ASSERT_EQ(init_label_style1(&label, fp, bg.sur, &bg.scr_area), 0);
    }
    // True when the label's text surface starts with exactly the rendering of text.
    bool shows(const char* text) {
        NEXUS_SurfaceHandle ref = create_text_surface_32(const_cast<char*>(text), WHITE, BLACK);
        // Each byte is 16 pixels wide, so a two-byte character takes 32. Only these columns are
        // compared; whatever follows them on the surface is ignored.
        const int w = 16 * (int)strlen(text);
        bool same = ref != nullptr, inked = false;
        for (int y = 0; same && y < 32; y++)
            for (int x = 0; x < w && same; x++) {
                same = word(label.sur, x, y) == word(ref, x, y);
                // Without at least one nonzero pixel in the reference, two blank surfaces would
                // count as a match.
                inked |= word(ref, x, y) != 0;
            }
        NEXUS_Surface_Destroy(ref);
        return same && inked;
    }
};
}  // namespace

// A label that echoes typing.
TEST_F(Labels, LongTextShowsItsTailFromACharacterStart) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"abcdefghijkl", "cdefghijkl"},                // 12 bytes: bytes 2 to 11
        {"a\xB0\xA1" "123456789", "123456789"},        // byte 2 ends a character: from byte 3
        {"0123456789", "0123456789"},                  // fits whole
    };
    make({10, 10, 200, 40}, TEXT_ALIGN_LEFT_TOP);
    label.shows_tail = 1;
    for (const Case& c : cases) {
        CaptureFd err(2);
        reset_and_draw_label_text(&label, const_cast<char*>(c.text));
        // Text 32 pixels high is scaled to the label's 40, so 200 pixels of label hold 200 * 32 /
        // 40 = 160 pixels of text, which is 10 bytes.
        const bool too_long = strlen(c.text) > 10;
        EXPECT_EQ(err.finish().find("Label width is too small") != std::string::npos, too_long) << c.text;
        EXPECT_TRUE(shows(c.shown)) << c.text;
        EXPECT_STREQ(label.text, c.text);  // stored whole
    }
}

// Any other label says its text whole: one too long is narrowed into the label, its first
// character at the left and its last at the right, never cut at its start.
TEST_F(Labels, ALongMessageShowsWholeNarrowedToTheLabel) {
    const struct {
        const char* text;
        char first, last;
    } cases[] = {{"abcdefghijkl", 'a', 'l'}, {"0123456789abcdefghijklmnopqrstuvwxyz", '0', 'z'}};
    make({10, 10, 200, 40}, TEXT_ALIGN_LEFT_TOP);
    // Samples the middle of the 16 x 32 cell, away from its edges, where narrowing may blend
    // neighbouring characters.
    const auto shades = [](char c) {
        char one[2] = {c, 0};
        NEXUS_SurfaceHandle ref = create_text_surface_32(one, WHITE, BLACK);
        std::set<uint32_t> seen;
        for (int y = 8; y < 24; y++)
            for (int x = 4; x < 12; x++) seen.insert(word(ref, x, y));
        NEXUS_Surface_Destroy(ref);
        return seen;
    };
    const auto holds = [&](const std::set<uint32_t>& wanted, int x0, int x1) {
        for (int y = 0; y < 32; y++)
            for (int x = x0; x < x1; x++)
                if (wanted.count(word(label.sur, x, y)) != 0) return true;
        return false;
    };
    // Twelve characters squeezed from 192 to 160 pixels get about 13 each, and 36 get about 4, so
    // both ends fall well inside the two windows searched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reset_and_draw_label_text(&label, const_cast<char*>(c.text));
        EXPECT_TRUE(holds(shades(c.first), 0, 40)) << "its first character, at the left";
        EXPECT_TRUE(holds(shades(c.last), 120, 160)) << "its last character, at the right";
        EXPECT_STREQ(label.text, c.text);
    }
}

TEST_F(Labels, LongTextCoversTheWholeLabel) {
    make({10, 10, 200, 40}, TEXT_ALIGN_MIDDLE_MIDDLE);
    record();
    reset_and_draw_label_text(&label, (char*)"abcdefghijkl");
    const auto texts = text_blits();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(out_rect(texts[0]), (std::vector<int>{10, 10, 200, 40}));
    // The source stays 160 wide, not the 192 of twelve characters, and is stretched to the label's
    // 200.
    EXPECT_EQ(texts[0].source_rect.width, 160);
}

TEST_F(Labels, AlignmentPlacesAShortText) {
    struct Case {
        int align, x;
    } cases[] = {{TEXT_ALIGN_LEFT_TOP, 10}, {TEXT_ALIGN_MIDDLE_MIDDLE, 70}, {TEXT_ALIGN_MIDDLE_DOWN, 70},
                 {TEXT_ALIGN_RIGHT_TOP, 130}, {9, 10}};
    // "abcd" is 64 pixels wide and scales to 80 x 40. Left gives x = 10, middle 10 + (200 - 80) /
    // 2 = 70 and right 10 + 200 - 80 = 130. The unknown alignment 9 falls back to left.
    for (const Case& c : cases) {
        create_label(&label);
        make({10, 10, 200, 40}, c.align);
        record();
        reset_and_draw_label_text(&label, (char*)"abcd");
        const auto texts = text_blits();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(out_rect(texts[0]), (std::vector<int>{c.x, 10, 80, 40})) << c.align;
        deinit_label(&label);
        destory_label(&label);
    }
}

TEST_F(Labels, HidingRestoresTheBackgroundOnce) {
    make({10, 10, 200, 40}, TEXT_ALIGN_LEFT_TOP);
    reset_and_draw_label_text(&label, (char*)"abcd");
    EXPECT_NE(back_at(15, 20), BG);
    disable_label(&label);
    EXPECT_EQ(back_at(15, 20), BG);
    // Recording starts after the first hide, so its restoring blit is not counted.
    record();
    disable_label(&label);  // already hidden: nothing drawn
    EXPECT_TRUE(blits().empty());
}

TEST_F(Labels, BadRecordsAreRefused) {
    const ws::Box bad[] = {{0, 0, 200, 0}, {0, 0, 200, -40}, {0, 0, 0, 40}, {0, 0, 5000, 40}};
    for (ws::Box b : bad) {
        ws::Writer w;
        w.label(b, 0, WHITE, BLACK);
        open(w);
        EXPECT_EQ(init_label_style1(&label, fp, bg.sur, &bg.scr_area), -1) << b.w << "x" << b.h;
    }
    ws::Writer w;
    // This record holds a rectangle and nothing else of a label.
    w.rect({0, 0, 200, 40});
    open(w);
    EXPECT_EQ(init_label_fs(&label, fp), -1);
}

TEST_F(Labels, PopupHidesOnTheFirstPassAfterItsTime) {
    ManualClock clock;
    popup_label_stru popup{};
    Rect area{10, 100, 200, 40};
    Rect behind{10, 100, 200, 40};
    init_popup_label(&popup, &area, nullptr, WHITE, BLACK, draw_popup_label_style1, bg.sur, &behind);
    reset_popup_label_enable(&popup, (char*)"saved");
    EXPECT_NE(back_at(15, 110), BG);
    EXPECT_EQ(popup_label_action(&popup), 0);
    plat_clock_advance_us(1999 * 1000);
    EXPECT_EQ(popup_label_action(&popup), 0);
    // Shown again meanwhile: its time starts anew.
    reset_popup_label_enable(&popup, (char*)"again");
    // By now 3998 ms have passed since the first showing but 1999 since the second, so the label
    // must still be up. One more millisecond makes 2000, and the next pass hides it and returns 1
    // just once.
    plat_clock_advance_us(1999 * 1000);
    EXPECT_EQ(popup_label_action(&popup), 0);
    plat_clock_advance_us(1000);
    EXPECT_EQ(popup_label_action(&popup), 1);
    EXPECT_EQ(back_at(15, 110), BG);
    EXPECT_EQ(popup_label_action(&popup), 0);
    deinit_popup_label(&popup);
}
