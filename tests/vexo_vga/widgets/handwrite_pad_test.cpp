// The handwriting pad: ink, stroke recording, recognition after the pointer rests, candidate
// clicks, the buttons and the bounds of the target text. Pointer input is scripted and the
// clock manual; the recogniser is a stand-in that returns fixed candidates.
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "support/manual_clock.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"
#include "caption_canvas.h"

namespace {
const ws::Box DELETE_BOX{300, 10, 60, 30}, DELETE_ALL_BOX{300, 50, 60, 30}, SPACE_BOX{300, 90, 60, 30};
constexpr int CHOICES = 4;
ws::Box choice_box(int i) { return ws::Box{10 + i * 50, 250, 40, 40}; }
const ws::Box WRITE_AREA{20, 20, 200, 200};

// Candidates of the stand-in recogniser as GBK byte pairs, best first, and what it was given.
std::vector<std::string> g_candidates;
std::vector<int16_t> g_points;
int fake_start(const void*, int type) { return type == 1; }
int fake_recognize(int16_t* points, uint16_t* codes, int32_t* scores, int) {
    g_points.clear();
    for (int i = 0; !(points[i] == -1 && points[i + 1] == -1); i += 2) {
        g_points.push_back(points[i]);
        g_points.push_back(points[i + 1]);
    }
    int n = 0;
    for (const std::string& c : g_candidates) {
        codes[n] = (uint16_t)((uint8_t)c[0] | ((uint8_t)c[1] << 8));
        scores[n] = 100 - n;
        ++n;
    }
    codes[n] = 0;
    return n;
}
int fake_end() { return 1; }

const std::string ZHONG = "\xD6\xD0", WEN = "\xCE\xC4", GUO = "\xB9\xFA", FULL_A = "\xA3\xC1";

std::string pad_stream(ws::Box write_area, int choices) {
    ws::Writer w;
    for (ws::Box b : {DELETE_BOX, DELETE_ALL_BOX, SPACE_BOX}) w.hili_button(ws::solid(HILI), b, b);
    for (int i = 0; i < choices; ++i)
        w.text_button(ws::solid(HILI), choice_box(i), choice_box(i), {4, 24, 0, 0, WHITE, BLACK});
    w.rect(write_area);
    return w.bytes();
}
}  // namespace

class HandwritePad : public Widgets {
protected:
    ManualClock clock;
    handwrite_input_stru pad{};
    char text[64] = "";
    handwrite_recogniser saved{};

    void SetUp() override {
        Widgets::SetUp();
        saved = g_handwrite_recogniser;
        g_handwrite_recogniser = {fake_start, fake_recognize, fake_end};
        g_candidates = {ZHONG, WEN, GUO, FULL_A};
    }
    void TearDown() override {
        deinit_handwrite_input(&pad);
        g_handwrite_recogniser = saved;
        Widgets::TearDown();
    }
    void open_pad(int max_len) {
        open_bytes(pad_stream(WRITE_AREA, CHOICES));
        ASSERT_EQ(init_handwrite_input(&pad, CHOICES, 0, max_len, text, fp, bg.sur, &bg.scr_area), 0);
        draw_handwrite(&pad);
    }
    int pass(int flag, int x, int y) {
        point(x, y);
        return handwrite_action(&pad, flag);
    }
    int click(ws::Box b) {
        EXPECT_EQ(pass(1, b.x + 5, b.y + 5), HANDWRITE_ACTION_NULL);
        return pass(2, b.x + 5, b.y + 5);
    }
    // A stroke, then the pointer rests for more than a second: the recognition's result.
    int write_character() {
        pass(1, 50, 50);
        pass(1, 60, 70);
        pass(2, 60, 70);
        plat_clock_advance_us(1001 * 1000);
        return handwrite_action(&pad, 0);
    }
    static int white_in(ws::Box a) {
        int n = 0;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) n += back_at(x, y) == WHITE;
        return n;
    }
};

TEST_F(HandwritePad, StrokeDrawsAFourPixelLineAndIsRecorded) {
    open_pad(20);
    pass(1, 100, 100);
    pass(1, 110, 102);
    EXPECT_EQ(white_in(WRITE_AREA), 40);
    for (int x = 100; x < 110; ++x) {
        int top = -1, count = 0;
        for (int y = 95; y < 110; ++y)
            if (back_at(x, y) == WHITE) {
                if (top < 0) top = y;
                ++count;
                EXPECT_EQ(y, top + count - 1) << "x " << x;  // one run below the line's row
            }
        EXPECT_EQ(count, 4) << "x " << x;
        EXPECT_GE(top, 100);
        EXPECT_LE(top, 102);
    }
    EXPECT_EQ(back_at(110, 102), BG);  // the current point starts the next segment
    pass(1, 150, 180);
    // With KVOD_PICTURE_DIR set the back buffer is written there to be looked at.
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/handwrite-pad.png").c_str(), back(), 1280, 720);
    pass(2, 150, 180);
    plat_clock_advance_us(1001 * 1000);
    EXPECT_EQ(handwrite_action(&pad, 0), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(g_points, (std::vector<int16_t>{100, 100, 110, 102, 150, 180, -1, 0, -1, 0}));
    EXPECT_EQ(white_in(WRITE_AREA), 0);  // the ink is gone
}

// A finger that slides off the writing area and back on while pressed has ended its stroke
// where it left and starts another where it comes back: the way outside is no ink and no
// stroke, neither on the screen nor for the recogniser.
TEST_F(HandwritePad, LeavingTheAreaWhilePressedEndsTheStroke) {
    open_pad(20);
    pass(1, 100, 100);
    pass(1, 200, 100);
    pass(1, 260, 100);  // off the area to the right
    pass(1, 260, 160);
    pass(1, 200, 160);  // back on
    pass(1, 100, 160);
    pass(2, 100, 160);
    EXPECT_EQ(white_in({200, 100, 20, 64}), 0) << "no ink joins the exit to the return";
    plat_clock_advance_us(1001 * 1000);
    handwrite_action(&pad, 0);
    EXPECT_EQ(g_points, (std::vector<int16_t>{100, 100, 200, 100, -1, 0, 200, 160, 100, 160, -1, 0, -1, 0}));
}

// A press outside the writing area records nothing but delays the recognition.
TEST_F(HandwritePad, PressOutsideTheAreaDelaysRecognition) {
    open_pad(20);
    pass(1, 50, 50);
    pass(2, 50, 50);
    plat_clock_advance_us(900 * 1000);
    EXPECT_EQ(pass(1, 250, 150), HANDWRITE_ACTION_NULL);
    pass(2, 250, 150);
    EXPECT_EQ(pad.stroke_index, 4);
    plat_clock_advance_us(900 * 1000);
    EXPECT_EQ(handwrite_action(&pad, 0), HANDWRITE_ACTION_NULL);
    EXPECT_STREQ(text, "");
    plat_clock_advance_us(200 * 1000);
    EXPECT_EQ(handwrite_action(&pad, 0), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(text, ZHONG);
}

TEST_F(HandwritePad, CandidatesReplaceTheWordUntilDeleteOrSpace) {
    strcpy(text, "ab");
    open_pad(20);
    EXPECT_EQ(write_character(), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(text, "ab" + ZHONG);
    EXPECT_EQ(std::string(pad.words_button[1].text), WEN);
    EXPECT_EQ(click(choice_box(2)), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(text, "ab" + GUO);
    EXPECT_EQ(click(choice_box(3)), HANDWRITE_ACTION_ADD_WORD);  // full-width A as ASCII
    EXPECT_STREQ(text, "abA");

    // After delete the text position is the end: a candidate click appends.
    EXPECT_EQ(click(DELETE_BOX), HANDWRITE_ACTION_DELETE_WORD);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(click(choice_box(1)), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(text, "ab" + WEN);
    EXPECT_EQ(click(SPACE_BOX), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(text, "ab" + WEN + " ");
    EXPECT_EQ(click(DELETE_ALL_BOX), HANDWRITE_ACTION_DELETE_WORD);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(click(DELETE_ALL_BOX), HANDWRITE_ACTION_NULL);
}

TEST_F(HandwritePad, FullTextTakesNothingButShowsCandidates) {
    strcpy(text, "abcd");
    open_pad(4);
    EXPECT_EQ(write_character(), HANDWRITE_ACTION_NULL);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(std::string(pad.words_button[0].text), ZHONG);
    EXPECT_EQ(click(SPACE_BOX), HANDWRITE_ACTION_NULL);
    EXPECT_EQ(click(choice_box(0)), HANDWRITE_ACTION_NULL);
    EXPECT_STREQ(text, "abcd");

    // No candidate at all empties the buttons.
    g_candidates.clear();
    EXPECT_EQ(write_character(), HANDWRITE_ACTION_NULL);
    EXPECT_STREQ(pad.words_button[0].text, "");
}

TEST_F(HandwritePad, ResetSendsTheNextWordToTheOtherField) {
    open_pad(20);
    EXPECT_EQ(write_character(), HANDWRITE_ACTION_ADD_WORD);
    char other[16] = "xy";
    reset_handwrite_input(&pad, other, 10);
    EXPECT_EQ(write_character(), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(other, "xy" + ZHONG);
    EXPECT_EQ(text, ZHONG);
}

// 2040 stored values start the recognition at once, without waiting.
TEST_F(HandwritePad, FullStrokeBufferIsRecognisedAtOnce) {
    open_pad(20);
    for (int i = 0; i < 1020; ++i) pass(1, 20 + i % 199, 20 + (i / 199) * 30);
    EXPECT_EQ(pad.stroke_index, HANDWRITE_STROKE_LIMIT);
    EXPECT_EQ(handwrite_action(&pad, 0), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(g_points.size(), (size_t)HANDWRITE_STROKE_LIMIT + 2);  // and the stroke's end
}

TEST(HandwriteWord, Conversion) {
    struct Case {
        std::string in, out;
    } cases[] = {{"\xA3\xC1", "A"}, {"\xA3\xB0", "0"}, {"\xA3\xB9", "9"}, {"\xA3\xFA", "z"},
                 {"\xA3\xDB", "\xA3\xDB"}, {"\xD6\xD0", "\xD6\xD0"}};
    for (const Case& c : cases) {
        char in[3] = {c.in[0], c.in[1], 0}, out[3] = {};
        handwrite_word_to_GBK(in, out);
        EXPECT_EQ(std::string(out), c.out);
    }
}

// Streams the pad refuses: a short candidate record, or a writing area whose ink would leave
// the back buffer.
TEST_F(HandwritePad, RefusedStreams) {
    struct Case {
        ws::Box area;
        int choices_written;
    } cases[] = {{WRITE_AREA, CHOICES - 1}, {{1000, 500, 278, 100}, CHOICES}, {{1000, 500, 100, 218}, CHOICES},
                 {{-5, 20, 100, 100}, CHOICES}, {{20, 20, 0, 100}, CHOICES}};
    for (const Case& c : cases) {
        std::string s = pad_stream(c.area, c.choices_written);
        if (c.choices_written < CHOICES) s.resize(s.size() - 16);
        open_bytes(s);
        EXPECT_EQ(init_handwrite_input(&pad, CHOICES, 0, 20, text, fp, bg.sur, &bg.scr_area), -1);
        deinit_handwrite_input(&pad);
    }
    open_bytes(pad_stream({1000, 500, 277, 217}, CHOICES));
    EXPECT_EQ(init_handwrite_input(&pad, CHOICES, 0, 20, text, fp, bg.sur, &bg.scr_area), 0);
}

// The pad as a person sees it, with the generated touch fonts, on a page whose faces carry the
// buttons' captions: the candidates of the first character and the ink of the second. With
// KVOD_PICTURE_DIR set the screen is written there as handwrite-pad-candidates.png.
class HandwritePadPicture : public Widgets {
protected:
    static constexpr int SHOWN = 6;
    const ws::Box WRITE{340, 110, 400, 400}, DEL{780, 110, 140, 60}, DEL_ALL{780, 190, 140, 60},
        SPACE{780, 270, 140, 60};
    static ws::Box choice(int i) { return ws::Box{340 + i * 68, 540, 60, 60}; }

    ManualClock clock;
    handwrite_input_stru pad{};
    char text[64] = "";
    handwrite_recogniser saved{};
    pic_stru page{};

    void SetUp() override {
        Widgets::SetUp();
        use_generated_fonts();
        saved = g_handwrite_recogniser;
        g_handwrite_recogniser = {fake_start, fake_recognize, fake_end};
        g_candidates = {ZHONG, "申", "史", "串", FULL_A, "由"};
    }
    void TearDown() override {
        deinit_handwrite_input(&pad);
        destroy_pic_surface(&page);
        g_handwrite_recogniser = saved;
        Widgets::TearDown();
    }
    std::string page_and_pad() {
        CaptionCanvas c({0, 0, 1280, 720}, [](int x, int y) {
            return 0xFF000000u | (uint32_t)(0x20 + y / 16) << 16 | (uint32_t)(0x30 + x / 32) << 8 | 0x48u;
        });
        c.face(WRITE);
        c.face(DEL, "删除");
        c.face(DEL_ALL, "清空");
        c.face(SPACE, "空格");
        for (int i = 0; i < SHOWN; ++i) c.face(choice(i));
        ws::Writer w;
        w.picture(1280, 720, c.painter(), {0, 0, 1280, 720});
        for (ws::Box b : {DEL, DEL_ALL, SPACE}) w.hili_button(glow_look()(b), b, b);
        for (int i = 0; i < SHOWN; ++i)
            w.text_button(glow_look()(choice(i)), choice(i), choice(i), {4, 32, 0, 0, WHITE, BLACK});
        w.rect(WRITE);
        return w.bytes();
    }
    void stroke(std::initializer_list<std::pair<int, int>> points) {
        std::pair<int, int> last{};
        for (auto p : points) {
            point(p.first, p.second);
            handwrite_action(&pad, 1);
            last = p;
        }
        point(last.first, last.second);
        handwrite_action(&pad, 2);
    }
    // A box and a stroke down through it.
    void write_zhong() {
        stroke({{440, 230}, {440, 370}});
        stroke({{440, 230}, {640, 230}, {640, 370}});
        stroke({{440, 370}, {640, 370}});
        stroke({{540, 140}, {540, 480}});
    }
};

TEST_F(HandwritePadPicture, StrokeAndCandidates) {
    open_bytes(page_and_pad());
    ASSERT_EQ(create_pic_surface_fs(&page, fp), 0);
    ASSERT_EQ(init_handwrite_input(&pad, SHOWN, 0, 20, text, fp, page.sur, &page.scr_area), 0);
    draw_pic(&page);
    draw_handwrite(&pad);
    write_zhong();
    plat_clock_advance_us(1001 * 1000);
    EXPECT_EQ(handwrite_action(&pad, 0), HANDWRITE_ACTION_ADD_WORD);
    EXPECT_EQ(text, ZHONG);
    for (int i = 0; i < SHOWN; ++i) EXPECT_GT(pixels_near(choice(i), WHITE), 20) << "caption " << i;
    write_zhong();
    EXPECT_GT(pixels_near(WRITE, WHITE), 1000);  // the ink of the next character
    point(choice(1).x + 30, choice(1).y + 30);  // the pointer rests on a candidate
    handwrite_action(&pad, 2);
    update_disp(0, 0, 1280, 720);
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/handwrite-pad-candidates.png").c_str(), screen(), 1280, 720);
}
