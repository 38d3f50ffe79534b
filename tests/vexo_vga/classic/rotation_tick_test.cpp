// The main page's animation tick: carousel frames in both directions, what reaches the screen,
// short and missing frame files, and the path modes' positions, order and pictures.
#include "rotation_fixture.h"
#include "support/test_root.h"

namespace {
// The carousel covers x 396 to 930 and y 212 to 511, so the pixel tests probe both the last inside
// point and the first one outside.
constexpr int kX = 396, kY = 212, kW = 535, kH = 300;

// The number is padded to three digits, so 7 gives rotation/aa1_00007.png. The missing-frame test
// looks for the same form in the error text.
std::string frame_name(int f) {
    char name[64];
    snprintf(name, sizeof name, "rotation/aa1_00%03d.png", f);
    return name;
}

class CarouselTick : public Rotation {};

// Direction +1 lowers the index and -1 raises it, over the range 0 to 249. A start of -1, outside
// that range, must step to 0.
TEST_F(CarouselTick, FramesStepAgainstTheDirectionAndWrap) {
    struct Case {
        int direction, from, next;
    } cases[] = {{+1, 0, 249}, {-1, 249, 0}, {+1, 10, 9}, {-1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " from " << c.from);
        g_First_direction = c.direction;
        g_pic_name_index = c.from;
        Vexo_Rotation_Main();
        EXPECT_EQ(g_pic_name_index, c.next);
    }
}

// Frame 7 must be shown by the tick that starts at index 7: a tick draws the current frame first
// and steps the index afterwards.
TEST_F(CarouselTick, ModeZeroPublishesTheWholeCarouselRectangle) {
    write(frame_name(7), solid_picture(kW, kH, 0xFF00C000));
    g_pic_name_index = 7;
    Vexo_Rotation_Main();
    EXPECT_EQ(on_screen(kX, kY), 0xFF00C000u);                    // its top rows too
    EXPECT_EQ(on_screen(kX + kW - 1, kY + kH - 1), 0xFF00C000u);  // and its last row
    EXPECT_EQ(on_screen(kX, kY + kH), 0u);                        // nothing below it
    EXPECT_EQ(on_screen(kX - 1, kY), 0u);
    EXPECT_EQ(g_time, vga_now_ms());
}

TEST_F(CarouselTick, ShortFrameLeavesWhiteAndMissingFrameKeepsThePreviousOne) {
    write(frame_name(5), solid_picture(kW, kH, 0xFF0000C0));
    // These ten rows reach only y 221. The probe at y 312 must then be white, not the blue of
    // frame 5, so a short frame does not leave old rows beneath it.
    write(frame_name(4), solid_picture(kW, 10, 0xFFC00000));  // ten rows only
    g_pic_name_index = 5;
    Vexo_Rotation_Main();  // 5, then 4
    Vexo_Rotation_Main();
    EXPECT_EQ(on_screen(kX + 5, kY + 5), 0xFFC00000u);
    EXPECT_EQ(on_screen(kX + 5, kY + 100), 0xFFFFFFFFu);
    // Frame 2 exists, but this tick starts at 3. It must neither draw frame 2 in place of the
    // missing one nor stop stepping, so the index still ends at 2.
    write(frame_name(2), solid_picture(kW, kH, 0xFF0000C0));
    CaptureFd err(2);
    Vexo_Rotation_Main();  // 3 is missing: the picture of 4 stays
    std::string said = err.finish();
    EXPECT_NE(said.find("aa1_00003.png"), std::string::npos);
    EXPECT_EQ(on_screen(kX + 5, kY + 5), 0xFFC00000u);
    EXPECT_EQ(g_pic_name_index, 2);
}

// Five path points at one place make the items cover one another: the last drawn shows.
class ClassicPathMode : public Rotation {
protected:
    // The file holds 26 pictures for each of five items, all frames of item 0 first. Every picture
    // has its own colour, so one pixel tells which item and frame is on top.
    void SetUp() override {
        Rotation::SetUp();
        std::string pictures;
        for (int k = 0; k < 5; k++)
            for (int j = 0; j < 26; j++) pictures += solid_picture(250, 250, item_colour(k, j));
        write("rotation/First_pcx.png", pictures);
        g_basic_setting.VGA_First_index = 2;
    }
    // Red holds the item plus one and blue the frame: item 4 at frame 3 is 0xFF050003.
    static uint32_t item_colour(int k, int j) { return 0xFF000000u | (uint32_t)(k + 1) << 16 | (uint32_t)j; }
    // The path file must be in place before Vexo_Create_First, which reads it together with the
    // pictures.
    void load(const Points& p) {
        write("rotation/firstpath.bin", points(p, false));
        Vexo_Create_First(0);
    }
};

// Ten points allow positions 0 to 9. Too high a position goes to 0 and is not reduced modulo ten
// (11 gives 0, not 1), while a negative one wraps: -25 + 30 = 5.
TEST_F(ClassicPathMode, PositionWrapsToZeroOrFromBelowZero) {
    load(Points(10, {600, 400}));
    struct Case {
        int from, want;
    } cases[] = {{10, 0}, {11, 0}, {-1, 9}, {-25, 5}, {3, 3}};
    for (const Case& c : cases) {
        First_Pos_index = c.from;
        Vexo_VGA_Main_Mode23();
        EXPECT_EQ(First_Pos_index, c.want) << c.from;
    }
    // In mode 2 above, position 3 stayed at 3. In mode 1 the tick itself moves the position, here
    // from 0 back to 9.
    g_First_mode_index = 1;
    g_First_direction = -1;
    First_Pos_index = 0;
    Vexo_VGA_Main_Mode23();
    EXPECT_EQ(First_Pos_index, 9);
}

// A larger y is lower on the screen and is drawn later. In the second path, points 2 and 3 at y
// 410 bring item 1 above item 4, which wins when all are equal.
TEST_F(ClassicPathMode, LowerItemsCoverHigherOnesAndEqualYKeepsItemOrder) {
    EXPECT_EQ(g_First_mode_index, 0);
    struct Case {
        const char* what;
        Points path;
        int top_item;
    } cases[] = {
        {"all at one point: item order", Points(10, {600, 400}), 4},
        {"item 1 lowest", {{600, 400}, {600, 400}, {600, 410}, {600, 410}, {600, 400},
                           {600, 400}, {600, 400}, {600, 400}, {600, 400}, {600, 400}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.path);
        EXPECT_EQ(g_First_mode_index, 2);  // taken from the settings with the pictures
        First_Pos_index = 0;
        First_self_index = 3;
        First_self_delay = 0;
        Vexo_VGA_Main_Mode23();
        EXPECT_EQ(on_screen(600, 405), item_colour(c.top_item, 3));
    }
}

// The start value 0 becomes 1 on the first tick. Changes then fall on ticks 3, 6 and so on: frame
// 25 comes at tick 72 and frame 1 again at tick 75, which is seen[74].
TEST_F(ClassicPathMode, ItemFramesChangeEveryThirdFrameFromOneToTwentyFive) {
    load(Points(10, {600, 400}));
    First_self_index = 0;
    int seen[80];
    for (int& s : seen) {
        Vexo_VGA_Main_Mode23();
        s = First_self_index;
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[74], 1);  // 25 frames of three ticks, then round
    for (int s : seen) EXPECT_TRUE(s >= 1 && s <= 25);
}

// A point takes four bytes, so two bytes hold none. The screen is painted with 0 before each tick
// so that anything drawn would show.
TEST_F(ClassicPathMode, NoPathOrATooShortOneDrawsNothing) {
    for (const std::string& bytes : {std::string(), std::string("\x01\x02", 2)}) {
        write("rotation/firstpath.bin", bytes);
        Vexo_Create_First(0);
        paint(g_surface_VGA, 0);
        Vexo_VGA_Main_Mode23();
        EXPECT_EQ(on_screen(600, 405), 0u);
    }
    std::filesystem::remove(root.host(std::string(kSkin) + "rotation/firstpath.bin"));
    CaptureFd err(2);
    Vexo_Create_First(0);
    EXPECT_NE(err.finish().find("operation err"), std::string::npos);
    EXPECT_EQ(First_Path, nullptr);
}

// Ten points of four bytes make the size 40. The mode stays 0 because it is taken from the
// settings only when the pictures load.
TEST_F(ClassicPathMode, MissingItemPicturesKeepThePathAndTheCarouselMode) {
    std::filesystem::remove(root.host(std::string(kSkin) + "rotation/First_pcx.png"));
    load(Points(10, {600, 400}));
    EXPECT_EQ(First_path_size, 40);
    EXPECT_EQ(g_First_mode_index, 0);
}
}  // namespace
