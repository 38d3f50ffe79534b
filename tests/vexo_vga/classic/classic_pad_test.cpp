#include "vexo_vga/classic/keypad_fixture.h"

namespace {
class ClassicPad : public Keypad {
protected:
    void SetUp() override {
        Keypad::SetUp();
        open(0);
        g_slide_flag = -1;
    }
    static void pen(int x, int y, bool down = true) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        mdata[0] = down ? 9 : 8;
        Vexo_VGA_Proc_Handwrite_Mouse();
    }
    static void lift() {
        if (g_stroke_flag == 1) g_stroke_flag = 2;  // what the dispatcher does on every release
    }
    static std::vector<int16_t> recorded() { return std::vector<int16_t>(g_HandDataStart, g_HandDataStart + g_DataIndex); }
    static void wait_ms(int ms) { plat_clock_advance_us((uint64_t)ms * 1000); }
};

TEST_F(ClassicPad, StrokesAreRecordedInsideThePadWithBreaksBetweenThem) {
    pen(883, 400);
    EXPECT_TRUE(recorded().empty()) << "4 pixels inside the edge";
    pen(900, 400);
    pen(910, 400);
    lift();
    pen(920, 420);
    pen(860, 420);  // slid off the pad
    pen(905, 430);
    pen(950, 450, false);
    EXPECT_EQ(recorded(), (std::vector<int16_t>{900, 400, 910, 400, -1, 0, 920, 420, -1, 0, 905, 430}));
    EXPECT_EQ(oldx, 950);
    EXPECT_EQ(oldy, 450);
}

TEST_F(ClassicPad, ASegmentIsDrawnAsFourPixelSquaresIntoTheBackBuffer) {
    const auto before = block(g_surface_tbuf, 890, 390, 40, 20);
    pen(900, 400);
    pen(910, 400);
    const auto after = block(g_surface_tbuf, 890, 390, 40, 20);
    int changed = 0;
    for (int j = 0; j < 20; j++)
        for (int i = 0; i < 40; i++) {
            const bool inked = 900 <= 890 + i && 890 + i <= 913 && 400 <= 390 + j && 390 + j <= 403;
            const size_t at = (size_t)j * 40 + i;
            if (before[at] != after[at]) changed++;
            EXPECT_EQ(after[at] == 0xFFFFFFFFu, inked) << 890 + i << "," << 390 + j;
        }
    EXPECT_EQ(changed, 56);
    EXPECT_EQ(block(g_surface_VGA, 900, 400, 10, 4), block(g_surface_tbuf, 900, 400, 10, 4)) << "published";
}

TEST_F(ClassicPad, ACharacterIsRecognisedAfterAPauseOfMoreThanOneSecond) {
    keypad::answer = {keypad::code("大"), keypad::code("犬")};
    const auto clean = block(g_surface_tbuf, 879, 358, 385, 227);
    pen(900, 400);
    pen(950, 400);
    wait_ms(1000);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(keypad::recognitions, 0);
    wait_ms(1);
    Vexo_Check_HandWrite_Time();
    ASSERT_EQ(keypad::recognitions, 1);
    EXPECT_EQ(keypad::points, (std::vector<int16_t>{900, 400, 950, 400, -1, 0, -1, -1}));
    EXPECT_EQ(g_DataIndex, 0);
    EXPECT_EQ(g_handwrite_words_count, 2);
    EXPECT_EQ(typed(), "大");
    EXPECT_EQ(block(g_surface_tbuf, 879, 358, 385, 227), clean) << "the pad is clear again";
}

TEST_F(ClassicPad, AFullPointListStillDrawsAndIsRecognisedAtOnce) {
    keypad::answer = {keypad::code("大")};
    pen(900, 400);
    g_DataIndex = HAND_DATA_LIMIT;
    pen(1000, 500);
    EXPECT_EQ(g_DataIndex, HAND_DATA_LIMIT);
    EXPECT_EQ(back()[500 * 1280 + 1000], 0xFFFFFFFFu);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(keypad::recognitions, 1);
}

TEST_F(ClassicPad, NoCandidateTypesNothingAndShowsEmptyCells) {
    type("a");
    const auto strip = block(g_surface_tbuf, 930, 290, 280, 53);
    pen(900, 400);
    wait_ms(1001);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(keypad::recognitions, 1);
    EXPECT_EQ(typed(), "a");
    EXPECT_EQ(g_handwrite_words_count, 0);
    EXPECT_EQ(block(g_surface_tbuf, 930, 290, 280, 53), strip);
}

TEST_F(ClassicPad, NothingIsRecordedDuringAListSlide) {
    const auto before = block(g_surface_tbuf, 879, 358, 385, 227);
    g_slide_flag = 1;
    pen(900, 400);
    EXPECT_EQ(g_DataIndex, 0);
    EXPECT_EQ(block(g_surface_tbuf, 879, 358, 385, 227), before);
}

TEST_F(ClassicPad, ARecogniserCountOutsideZeroToTenIsKeptInside) {
    keypad::answer.assign(12, keypad::code("大"));
    pen(900, 400);
    wait_ms(1001);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(g_handwrite_words_count, 10);
}
}  // namespace
