// The category pages' elements: the fly-in and glide, the steps around the return button, their
// pace, sizes and hit centres, and the files each page reads.
#include "core/setup.h"
#include "rotation_fixture.h"
#include "support/test_root.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/rotation_draw.h"
#include "vexo_vga/frame/text_fixture.h"

namespace {
// One solid colour per kind of label, so that a single pixel tells which file a slot was filled
// from.
constexpr uint32_t kTip = 0xFF7700AA, kViet = 0xFF00AA77, kReturnTip = 0xFFAAAA00;

// Runs the element code on small made-up files: an orbit, a fly-in track, label strips and ball
// pictures with known colours. Vexo_Create_Second(0) sets the elements up and
// Vexo_Create_Second(1) releases them; in between, Vexo_Element_Move(0) runs the fly-in and glide
// to the end and Vexo_Element_Move(1) makes one step on the orbit.
class ClassicElements : public Rotation {
protected:
    // Receives the hit centres, x and y in the first two columns, in place of a real page's table.
    short table[9][4] = {};

    void SetUp() override {
        Rotation::SetUp();
        // The orbit is centred on (640, 420) with radii 250 and 90 and has 200 points, the first
        // at (640 + 250, 420) = (890, 420). The tests below count on that point.
        write("data/data1.dat", points(oval(640, 420, 250, 90, 200), true));
        write("data/data2.dat", points(line(100, 100, 352), true));
        write("data/fanhui.dat", solid_picture(60, 60 * 50, 0xFF808080));
        // Nine labels of 100 by 25 pixels in one strip, for slots 0 to 8. Pages 2 and 3 use
        // another file name, hence the second loop. The return label has its own file and goes to
        // slot 9.
        for (int page : {1, 4, 5, 6}) write("data/tip" + std::to_string(page) + ".dat", solid_picture(100, 25 * 9, kTip));
        for (int page : {2, 3}) write("data/tip_" + std::to_string(page) + ".dat", solid_picture(100, 25 * 9, kTip));
        write("data/tipViet.dat", solid_picture(100, 25, kViet));
        write("data/tip8.dat", solid_picture(100, 25, kReturnTip));
        write("data/ball1.dat", balls(8));
        VEXO_CUR_PROC = nullptr;  // a category page
    }
    // Chooses the page by hand: its number, how many elements move, and where their hit centres
    // are written.
    void page(int number, int elements) {
        g_Rotation_Element_Index = number;
        g_Element = elements;
        g_VGA_Rang_Point = table;
    }
    static uint32_t tip_pixel(int slot) {
        return static_cast<const uint32_t*>(g_Element_Tip_Mem[slot].buffer)[0];
    }
};

TEST_F(ClassicElements, FlyInEndsWithTheLastElementAndElementsStartEveryThirdFrame) {
    Vexo_Create_Second(0);
    page(1, 1);
    Vexo_Read_Second_Element(1);
    // 352 track points: element 0 arrives at point 320, its eleventh frame.
    EXPECT_EQ(rotation::fly_in(1), 11);
    page(1, 9);
    // Element 8 starts at frame 8 * 3 = 24 and then needs the same eleven frames as element 0,
    // which ends the fly-in at 35.
    EXPECT_EQ(rotation::fly_in(9), 24 + 11);
    // Positions lie in x, y pairs, so index 16 is the x of element 8. It stops on track point 320,
    // where x is 100 + 80 = 180.
    EXPECT_EQ(g_Interface_Startxy[16], 100 + 320 / 4);
}

TEST_F(ClassicElements, FlyInSizeReachesFullAtTrackPoint780) {
    Vexo_Create_Second(1);
    struct Case {
        // Elements advance 32 points a frame and stop at the last multiple of 32 inside the track:
        // 24 * 32 = 768 for 790 points, 25 * 32 = 800 for 813. The first is short of 780 and stays
        // one below full size, the second is past it and has reached scale 0.
        int track_points, scale;
    } cases[] = {{790, -1}, {813, 0}};  // arriving at point 768 / 800
    for (const Case& c : cases) {
        write("data/data2.dat", points(line(100, 100, c.track_points), true));
        // Created again after the track file has been rewritten, so that the new points are the
        // ones in use.
        Vexo_Create_Second(0);
        page(1, 1);
        rotation::fly_in(1);
        EXPECT_EQ(g_Scale[0], c.scale) << c.track_points;
        Vexo_Create_Second(1);
    }
}

TEST_F(ClassicElements, AfterTheGlideTheFirstStepDrawsOnTheOrbitPoint) {
    Vexo_Create_Second(0);
    page(1, 2);
    Vexo_Element_Move(0);
    // Element 0 stands on orbit point 0, (890, 420), at full size.
    EXPECT_EQ(g_Interface_Startxy[0], 890);
    EXPECT_EQ(g_Interface_Startxy[1], 420);
    EXPECT_EQ(g_Scale[0], 0);
    Vexo_Element_Move(1);
    EXPECT_EQ(table[0][0], 890);
    // The hit centre lies 30 pixels above the orbit point, in the middle of the ball: its picture
    // starts at (850, 350), 40 pixels left of and above (890, 390). The label follows below it,
    // from y 430.
    EXPECT_EQ(table[0][1], 420 - 30);
    // The test balls carry their group number plus one in the second lowest byte and the frame in
    // the lowest, which the mask drops. Group 0 therefore shows 01 there.
    EXPECT_EQ(in_back(890 - 40, 420 - 70) & 0xFFFFFF00u, 0xFF000100u);  // group 0, its frame
    // One pixel further left is still the page, which fixes the picture's left edge.
    EXPECT_EQ(in_back(890 - 41, 420 - 70), kPage);
    EXPECT_EQ(in_back(890 - 50, 420 + 10), kTip);  // its label under it
    // The step also has to reach the visible surface, not just the back buffer.
    EXPECT_EQ(on_screen(890 - 40, 420 - 70), in_back(890 - 40, 420 - 70));
}

TEST_F(ClassicElements, StepsComeFiftyMillisecondsApart) {
    Vexo_Create_Second(0);
    page(1, 8);
    Vexo_Element_Move(0);
    // With 2 the steps run; 0, set at the end, stops them.
    g_element_flag = 2;
    g_time = vga_now_ms();
    // The return button's frame goes up by one with each step, so it serves as the step counter.
    const int before = g_fanhui_index;
    const long long stepped = g_time;
    plat_clock_advance_us(49000);
    Vexo_Rotation_Main();
    EXPECT_EQ(g_fanhui_index, before);
    // A call that comes too early must leave the time of the last step alone. If it moved g_time
    // on, frequent calls would keep restarting the 50 ms wait and no step would ever fall due:
    // here the 1 ms added next completes the 49.
    EXPECT_EQ(g_time, stepped);
    plat_clock_advance_us(1000);
    Vexo_Rotation_Main();
    EXPECT_EQ(g_fanhui_index, before + 1);
    EXPECT_EQ(g_time, vga_now_ms());
    g_element_flag = 0;  // stopped: no step however long
    plat_clock_advance_us(500000);
    Vexo_Rotation_Main();
    EXPECT_EQ(g_fanhui_index, before + 1);
}

TEST_F(ClassicElements, OnTheOrbitTheSizeStaysWithinTwentyPixels) {
    Vexo_Create_Second(0);
    page(1, 8);
    Vexo_Element_Move(0);
    // Without this check, sizes that never change would pass the range test as well.
    bool changed = false;
    for (int step = 0; step < 250; step++) {
        int before = g_Scale[3];
        Vexo_Element_Move(1);
        changed |= g_Scale[3] != before;
        // Scale 0 is full size and negative values are smaller, so an element on the orbit never
        // grows beyond its full picture.
        for (int i = 0; i < 8; i++) ASSERT_TRUE(g_Scale[i] >= -20 && g_Scale[i] <= 0) << i << " at " << step;
    }
    EXPECT_TRUE(changed);
}

TEST_F(ClassicElements, ModeTwoKeepsThemInPlaceButStillTurnsThem) {
    Vexo_Create_Second(0);
    page(1, 8);
    Vexo_Element_Move(0);
    g_First_mode_index = 2;
    int places[10], frames[10];
    // Copies, because the step changes both arrays in place.
    std::copy(g_Coordinate_Index, g_Coordinate_Index + 10, places);
    std::copy(g_Create_Rotate, g_Create_Rotate + 10, frames);
    Vexo_Element_Move(1);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(g_Coordinate_Index[i], places[i]);
        // A ball has 25 frames, and frame 24 is followed by 0.
        EXPECT_EQ(g_Create_Rotate[i], (frames[i] + 1) % 25);
    }
    // The return button turns on in this mode too.
    EXPECT_EQ(g_fanhui_index, 1);
}

TEST_F(ClassicElements, WithoutOrbitOrTrackPointsNothingHangs) {
    struct Case {
        const char* what;
        std::string orbit, track;
        // Whether a step still takes place. Without a usable track the elements can still circle;
        // without an orbit they have nowhere to stand, and the step must end before the return
        // button's frame is counted.
        bool elements_left;
    } cases[] = {
        {"no track points", points(oval(640, 420, 250, 90, 200), true), points({}, true), true},
        {"short track", points(oval(640, 420, 250, 90, 200), true), std::string("\x10\x00\x01", 3), true},
        {"short orbit", std::string("\x10\x00", 2), points(line(100, 100, 352), true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("data/data1.dat", c.orbit);
        write("data/data2.dat", c.track);
        g_Rotation_Element_Index = 0;
        Vexo_Create_Second(0);
        page(1, 9);
        Vexo_Element_Move(0);
        Vexo_Element_Move(1);
        EXPECT_EQ(g_fanhui_index != 0, c.elements_left);
        EXPECT_EQ(g_Coordinate == nullptr, !c.elements_left);  // a short orbit keeps no points
        Vexo_Create_Second(1);
        // Put back to 0, since the next case reads it as proof that a step was made; the last case
        // expects none.
        g_fanhui_index = 0;
    }
}

TEST_F(ClassicElements, CountTableOfThePageNumberAndItsEnd) {
    Vexo_Create_Second(0);
    struct Case {
        // Page numbers outside the table, 7 and -3, leave the count untouched, yet the number
        // still goes up by one.
        int index, element, next;
    } cases[] = {{0, 8, 1}, {1, 7, 2}, {5, 0, 6}, {6, 2, 7}, {7, 42, 8}, {-3, 42, -2}};
    for (const Case& c : cases) {
        g_Rotation_Element_Index = c.index;
        // A value that none of the table rows tried here gives, so an unchanged count can be
        // recognised.
        g_Element = 42;
        Vexo_Read_Second1(0, 0);
        EXPECT_EQ(g_Element, c.element) << c.index;
        EXPECT_EQ(g_Rotation_Element_Index, c.next);
    }
}

TEST_F(ClassicElements, PageTwoReplacesLabelSixAndAMissingReplacementLeavesTheReturnLabelUnread) {
    struct Case {
        char language;
        const char* file;
        bool present;
        // Colours expected in label slots 6 and 9; 0 means that the slot was never filled.
        uint32_t slot6, slot9;
    } cases[] = {
        {'0', "data/tipViet.dat", true, kViet, kReturnTip},
        {'2', "english/data/tipVietE.dat", true, kViet, kReturnTip},
        {'0', "data/tipViet.dat", false, kTip, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        g_SetupData.Language = c.language;
        // The English label files are written in every round, though just the '2' case needs them.
        write("english/data/tip_2.dat", solid_picture(100, 25 * 9, kTip));
        write("english/data/tip8.dat", solid_picture(100, 25, kReturnTip));
        if (c.present)
            write(c.file, solid_picture(100, 25, kViet));
        else
            std::filesystem::remove(root.host(std::string(kSkin) + c.file));
        // The file has to be taken away, because SetUp and the first case wrote it.
        Vexo_Create_Second(0);
        page(2, 9);
        Vexo_Read_Second();
        // The neighbouring slot shows that only label 6 is replaced.
        EXPECT_EQ(tip_pixel(5), kTip);
        EXPECT_EQ(tip_pixel(6), c.slot6);
        EXPECT_EQ(tip_pixel(9), c.slot9);
        // The flag follows slot 9: when the replacement is missing, reading ends before the return
        // label and the flag stays 0.
        EXPECT_EQ(g_read_fanhui_flag, c.slot9 != 0 ? 1 : 0);
        Vexo_Create_Second(1);
    }
}

TEST_F(ClassicElements, TheReturnLabelIsReadOncePerCreationEvenWhenMissing) {
    std::filesystem::remove(root.host(std::string(kSkin) + "data/tip8.dat"));
    Vexo_Create_Second(0);
    page(1, 8);
    Vexo_Read_Second();
    // Set although the file is missing, so a failed read counts as done and isn't tried again at
    // every call.
    EXPECT_EQ(g_read_fanhui_flag, 1);
    write("data/tip8.dat", solid_picture(100, 25, kReturnTip));
    Vexo_Read_Second();
    EXPECT_EQ(tip_pixel(9), 0u);  // not read again
    // Releasing and creating again clears the flag, and now the file written meanwhile is picked
    // up.
    Vexo_Create_Second(1);
    Vexo_Create_Second(0);
    page(1, 8);
    Vexo_Read_Second();
    EXPECT_EQ(tip_pixel(9), kReturnTip);
}

TEST_F(ClassicElements, PageFourReadsFourGroupsAndItsFifthGroupIsNeverShown) {
    // One group more than page 4 has elements, so that reading or showing the fifth would be
    // noticed.
    std::string five = balls(5);
    write("data/ball4.dat", five);
    Vexo_Create_Second(0);
    page(4, 4);
    Vexo_Read_Second_Element(4);
    EXPECT_EQ(static_cast<uint32_t*>(g_Element_Surface[3][0].mem.buffer)[0], 0xFF000400u);
    EXPECT_EQ(static_cast<uint32_t*>(g_Element_Surface[4][0].mem.buffer)[0], 0u);  // not read
    EXPECT_EQ(g_Element_Surface_Point[4][0], &g_Element_Surface[4][0]);             // but mapped
    Vexo_Element_Move(0);
    Vexo_Element_Move(1);
    // Looks for the fifth group's colour, 05 in the second lowest byte. A grid of 3 pixels is
    // enough, as a ball is many times wider.
    for (int y = 225; y < 560; y += 3)
        for (int x = 0; x < 1280; x += 3) ASSERT_NE(in_back(x, y) & 0xFFFFFF00u, 0xFF000500u);
}

TEST_F(ClassicElements, LanguagePageElementsShareTheFirstGroup) {
    write("data/ball2.dat", balls(7));
    Vexo_Create_Second(0);
    Vexo_Read_Second_Element(2);
    // From element 2 on the group is the element number minus 2: element 8 shows group 6, the last
    // of the seven in the file, so nine elements manage with seven groups.
    EXPECT_EQ(g_Element_Surface_Point[2][5], &g_Element_Surface[0][5]);
    EXPECT_EQ(g_Element_Surface_Point[3][5], &g_Element_Surface[1][5]);
    EXPECT_EQ(g_Element_Surface_Point[8][5], &g_Element_Surface[6][5]);
}
}  // namespace

namespace {
// The preview button's caption: the picture file, else the first preview text in the skin's
// colours.
class PreviewTip : public Rotation {
protected:
    void SetUp() override {
        Rotation::SetUp();
        using namespace touch_fonts;
        fixed(root, "fnt32chs.txt", 32, osd_font::GBK_LAYOUT, {{'A', 0x7F}});
        load();
        saved_ = preview_str[0];
        // A one-letter caption that the small test font can draw. preview_str is shared by the
        // whole program, so TearDown puts the old text back.
        preview_str[0] = "A";
    }
    void TearDown() override {
        preview_str[0] = saved_;
        touch_fonts::unload();
        Rotation::TearDown();
    }
    static uint32_t pixel(int x, int y) {
        // The surface is 256 pixels wide, with rows following each other without a gap.
        return static_cast<const uint32_t*>(g_preview_tip_surface.mem.buffer)[(size_t)y * 256 + x];
    }
    const char* saved_ = nullptr;
};

TEST_F(PreviewTip, FileOrTheFirstPreviewTextInTheSkinsColours) {
    // The first pixel shows where the caption came from. The second, on row 40, lies below the 32
    // caption rows and must keep the fill 0x7F7F7F7F in each case.
    struct Case {
        int skin_setting;
        bool file;
        uint32_t at_text, below;
    } cases[] = {
        {0, true, 0xFF123456, 0x7F7F7F7F},   // 32 768 bytes: the top half
        {0, false, 0xFFFDFDFD, 0x7F7F7F7F},  // white text on skin 1
        {1, false, 0xFF000000, 0x7F7F7F7F},  // black text on skin 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skin_setting << c.file);
        g_SetupData.VGA_BG = (unsigned char)c.skin_setting;
        // The folders count from 1 and the setting from 0: setting 0 reads from img1.
        const std::string path = "/mnt/vod_tolm/vexo/img" + std::to_string(c.skin_setting + 1) + "/preview_tip.pcx";
        if (c.file) root.write(path, solid_picture(256, 32, 0xFF123456));
        preview_tip_surface(0);
        ASSERT_NE(g_preview_tip_surface.surface, nullptr);
        EXPECT_EQ(pixel(0, 0), c.at_text);
        EXPECT_EQ(pixel(100, 40), c.below);
        // Argument 1 releases the surface and must also clear the pointer, so that a later check
        // doesn't find a surface that is gone.
        preview_tip_surface(1);
        EXPECT_EQ(g_preview_tip_surface.surface, nullptr);
        // The second case uses the same folder as the first. Were the picture left there, it would
        // be loaded again and the text never drawn.
        std::filesystem::remove(root.host(path));
    }
    g_SetupData.VGA_BG = 0;
}
}  // namespace
