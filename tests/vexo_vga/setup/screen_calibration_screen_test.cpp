// The touch calibration screen: the readings of the four targets, the transform and its file,
// the readings it refuses, and the flags put back when it is left.
#include "core/safe_file.h"
#include "setup_rig.h"
#include "tools/skin_system_layout.h"
#include "vexo_vga/frame/touch_calibration.h"
#include "vexo_vga/setup/screen_calibration_screen.h"

namespace {
using namespace system_layout;

constexpr const char* CALIBRATION_FILE = "/mnt/vod_tolm/ts/ts123456789.txt";
// The six numbers stand in the order in_force() lists them: x offset, x scale, y offset, y scale,
// then the type flags for x and y. set_previous() puts the same six into the globals, so file and
// memory agree before a test begins.
constexpr const char* PREVIOUS = "100 200000 50 300000 0 0";

struct Point {
    int x, y;
};

class CalibrationScreen : public CatalogueSetupRig {
protected:
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        root.write(CALIBRATION_FILE, PREVIOUS);
        // Must come before the screen opens: the open screen holds both types at 2, and leaving it
        // without a new transform has to bring back exactly these values.
        set_previous();
        ASSERT_EQ(open_setup(), 0);
        to_setup_home();
        tap(sub_button(0));
        ASSERT_EQ(stack(), (std::vector<int>{1000, 1016}));
    }
    void TearDown() override {
        CatalogueSetupRig::TearDown();
        // The globals outlive the fixture. With 2 in both types a later test in the same process
        // starts on raw scaling, not on the 0 that set_previous() stored.
        Rs232_touch_type = Rs232_touch_type1 = 2;
    }
    static void set_previous() {
        Rs232_touch_x = 100;
        Rs232_touch_x_x = 200000;
        Rs232_touch_y = 50;
        Rs232_touch_y_y = 300000;
        Rs232_touch_type1 = Rs232_touch_type = 0;
    }
    static screen_calibration_stru* screen() { return top<screen_calibration_stru>(); }
    static std::vector<int> in_force() {
        return {Rs232_touch_x, Rs232_touch_x_x, Rs232_touch_y, Rs232_touch_y_y, Rs232_touch_type1, Rs232_touch_type};
    }
    // State 9 is the press and 8 the release; a target is counted only when the two come in this
    // order.
    static void touch(Point p) {
        pass(p.x, p.y, 9);
        pass(p.x, p.y, 8);
    }
};

TEST_F(CalibrationScreen, FourTouchesGiveTheTransformOrAreRefused) {
    struct Case {
        const char* name;
        Point touches[4];
        bool done;                // a transform was computed
        std::string file;         // the file afterwards
        std::vector<int> values;  // in force after leaving
    };
    // A scale is reading units per pixel times 65536. In x, pixels 320 and 960 read 1024 and 3072,
    // so 2048 * 65536 / 640 = 209715 (cut from 209715.2), and the offset is the remainder at the
    // first target: 1024 * 65536 - 320 * 209715 = 64. In y, 1365 * 65536 / 240 = 372736 exactly,
    // which leaves offset 0. A mirrored axis keeps these numbers and sets its type flag to 1, so
    // the scale stays positive.
    const Case cases[] = {
        {"at the targets", {{320, 240}, {960, 240}, {320, 480}, {960, 480}}, true, "64 209715 0 372736 0 0",
         {64, 209715, 0, 372736, 0, 0}},
        {"mirrored left-right", {{960, 240}, {320, 240}, {960, 480}, {320, 480}}, true, "64 209715 0 372736 1 0",
         {64, 209715, 0, 372736, 1, 0}},
        {"mirrored top-bottom", {{320, 480}, {960, 480}, {320, 240}, {960, 240}}, true, "64 209715 0 372736 0 1",
         {64, 209715, 0, 372736, 0, 1}},
        {"all at one x", {{640, 240}, {640, 240}, {640, 480}, {640, 480}}, false, PREVIOUS,
         {100, 200000, 50, 300000, 0, 0}},
        {"all at one y", {{320, 360}, {960, 360}, {320, 360}, {960, 360}}, false, PREVIOUS,
         {100, 200000, 50, 300000, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp already opened the screen for the first row; each later row finds only the setup
        // home, because the row before left with Back.
        if (stack().size() == 1) tap(sub_button(0));
        ASSERT_EQ(stack(), (std::vector<int>{1000, 1016}));
        EXPECT_EQ(Rs232_touch_type, 2) << "raw scaling while shown";
        EXPECT_EQ(Rs232_touch_type1, 2);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(screen()->current_index, i);
            touch(c.touches[i]);
        }
        // The index reaches 4 for refused readings too, so only the tip, the file and the values
        // in force tell the two outcomes apart.
        EXPECT_EQ(screen()->current_index, 4);
        EXPECT_EQ(text_of(screen()->tip), modify_string[c.done ? 1 : 0]);
        EXPECT_EQ(root.read(CALIBRATION_FILE), c.file);
        if (std::string(c.name) == "at the targets") snapshot("calibration_done.png");
        tap(kBack);
        EXPECT_EQ(stack(), (std::vector<int>{1000}));
        EXPECT_EQ(in_force(), c.values);
        EXPECT_GT(Rs232_touch_x_x, 0) << "a positive scale";
        // An accepted row leaves its own transform in the globals and the file. The refused rows
        // expect the previous one, so both are put back before the next row.
        set_previous();
        root.write(CALIBRATION_FILE, PREVIOUS);
    }
}

TEST_F(CalibrationScreen, LeavingAfterTwoTargetsKeepsThePreviousCalibration) {
    snapshot("calibration_first_target.png");
    touch({320, 240});
    touch({960, 240});
    EXPECT_EQ(screen()->current_index, 2);
    tap(kBack);
    EXPECT_EQ(in_force(), (std::vector<int>{100, 200000, 50, 300000, 0, 0}));
    EXPECT_EQ(root.read(CALIBRATION_FILE), PREVIOUS);
}

TEST_F(CalibrationScreen, TheReleaseCountsAndALoneReleaseIsIgnored) {
    const int index_before = screen()->current_index;
    pass(320, 240, 8);  // a release without a press
    EXPECT_EQ(screen()->current_index, index_before);
    pass(320, 240, 9);  // pressed on the target, released elsewhere
    pass(400, 300, 8);
    EXPECT_EQ(screen()->current_index, 1);
    // The stored reading is that of the release at 400, 300, not of the press: 400 * 409600 /
    // 128000 = 1280, and 300 * 409600 / 72000 = 1706 after integer division.
    EXPECT_EQ(screen()->click_pos[0].x, 400 * 409600 / 128000);
    EXPECT_EQ(screen()->click_pos[0].y, 300 * 409600 / 72000);
}

TEST(CalibrationAxis, SixtyFourBitsAndNoZeroDivisor) {
    struct Case {
        const char* name;
        int first, second, span, first_edge, second_edge, ref;
        bool ok;
        int offset, scale, type;
    };
    // The range rows each overflow at a different place. 100000 * 65536 is already too large as a
    // scale. A span of one pixel gives 4095 * 65536 = 268369920, which fits, but 320 times that
    // for the offset does not. In the last row the scale is only 65536, and the offset alone is
    // refused.
    const Case cases[] = {
        {"rising", 1024, 3072, 640, 320, 320, 320, true, 64, 209715, 0},
        {"falling", 3072, 1024, 640, 320, 320, 320, true, 64, 209715, 1},
        {"y rising", 1365, 2730, 240, 240, 240, 240, true, 0, 372736, 0},
        {"equal readings", 2000, 2000, 640, 320, 320, 320, false, 0, 0, 0},
        {"coinciding targets", 1024, 3072, 0, 320, 320, 320, false, 0, 0, 0},
        {"target at the near edge", 1024, 3072, 640, 0, 320, 320, false, 0, 0, 0},
        {"target at the far edge", 3072, 1024, 640, 320, 0, 320, false, 0, 0, 0},
        {"a scale past the int range", 0, 100000, 1, 320, 320, 320, false, 0, 0, 0},
        // 4095 x 65536 x 320 leaves 32 bits far behind.
        {"an offset past the int range at a one-pixel span", 0, 4095, 1, 320, 320, 320, false, 0, 0, 0},
        {"an offset past the int range", 4095, 4095 + 640, 640, 1, 320, 320, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No accepted row yields -7, so a result written before a refusal would show up.
        int offset = -7, scale = -7, type = -7;
        EXPECT_EQ(touch_calibration_axis(c.first, c.second, c.span, c.first_edge, c.second_edge, c.ref, &offset, &scale,
                                         &type),
                  c.ok);
        if (c.ok) {
            EXPECT_EQ(offset, c.offset);
            EXPECT_EQ(scale, c.scale);
            EXPECT_EQ(type, c.type);
        } else {
            EXPECT_EQ(std::vector<int>({offset, scale, type}), std::vector<int>({-7, -7, -7})) << "nothing written";
        }
    }
}
}  // namespace

namespace {
// _exit skips destructors and buffered output, as a real power loss would. Code 0 also proves that
// the save got as far as the hook, since the statement itself ends with 1.
void power_cut() { _exit(0); }
}  // namespace

// Power lost while the new calibration is being written: the next start finds the previous
// line whole, not a cut-off one.
TEST_F(CalibrationScreen, APowerCutWhileSavingLeavesThePreviousFileWhole) {
    // The statement runs in a child process, so the hook and the four touches do not reach this
    // one: its screen still waits for the first target. Only the files on disk are shared, and
    // those are what is checked next.
    EXPECT_EXIT(
        {
            safe_file_set_before_rename_hook(power_cut);
            for (Point p : {Point{320, 240}, Point{960, 240}, Point{320, 480}, Point{960, 480}}) touch(p);
            _exit(1);  // the save never reached its rename
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(root.read(CALIBRATION_FILE), PREVIOUS);
    // The next calibration replaces it as usual.
    for (Point p : {Point{320, 240}, Point{960, 240}, Point{320, 480}, Point{960, 480}}) touch(p);
    EXPECT_EQ(root.read(CALIBRATION_FILE), "64 209715 0 372736 0 0");
}
