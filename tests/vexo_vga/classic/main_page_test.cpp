// The classic main page: its hit test in the carousel and path modes, the mode button, the
// background-video corner and the key-board byte.
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "rotation_fixture.h"
#include "vexo_vga/frame/vga_coordinate.h"

namespace {
// Drives the classic main page's two handlers directly, without the pointer dispatcher. The hit
// test leaves its answer in g_item_range, g_item_index and g_slide_area_flag, and
// Vexo_VGA_Proc_Main() acts on those globals, so the action tests set range and index by hand.
// SetUp() gives the coordinate table known rectangles, which the carousel cases aim at.
class ClassicMainPage : public Rotation {
protected:
    void SetUp() override {
        Rotation::SetUp();
        // Frame 0: item i at (100i, 0)-(100i+80, 60); frame 249: item i at (100i, 200)-(100i+80, 260).
        for (int i = 0; i < 5; i++) {
            short a[4] = {(short)(100 * i), 0, (short)(100 * i + 80), 60};
            short b[4] = {(short)(100 * i), 200, (short)(100 * i + 80), 260};
            std::copy(a, a + 4, VGA_Main[i]);
            // VGA_Main holds five rows per frame: item i of frame f is row f * 5 + i, so frame 249
            // starts at row 1245.
            std::copy(b, b + 4, VGA_Main[249 * 5 + i]);
        }
        // -1 equals no skin number, so the skin's background file counts as present.
        g_BG_File_flag = -1;
        g_SetupData.VGA_BG = 0;
        g_basic_setting.VGA_BG_Video_flag = 0;
        g_basic_setting.VGA_First_index = 0;
        g_vga_picture_index = 1;
        Box_Key_Borad = 0;
    }
    void TearDown() override {
        // The table is global, so these rectangles would otherwise stay for later tests in the
        // same process.
        for (auto& r : VGA_Main) std::fill(r, r + 4, (short)0);
        Rotation::TearDown();
    }
    static void point(int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        // Clears the previous answer first, so a hit test that writes nothing reads as range 0.
        g_item_range = g_slide_area_flag = g_chang_mouse_flag = 0;
        g_item_index = -1;
        Vexo_VGA_Proc_Main_Mouse();
    }
    // A path of 20 points: point k at (300 + 20k, 400).
    void load_path() {
        Points p;
        for (int k = 0; k < 20; k++) p.emplace_back(300 + 20 * k, 400);
        write("rotation/firstpath.bin", points(p, false));
        Vexo_Create_First(0);
    }
};

TEST_F(ClassicMainPage, HitTestTable) {
    // Item rectangles are relative to the carousel's corner at (396, 212). Item 2 of frame 0 spans
    // x 200 to 280 and y 0 to 60, so the offset (210, 30) falls inside it; frame 249 needs y
    // offset 230.
    struct Case {
        const char* what;
        int mode, frame, x, y;
        bool bg_missing;
        int range, index, slide;
    } cases[] = {
        {"mode button, top row", 0, 0, 1200, 45, false, 1, 5, 0},
        {"mode button ends above y 90", 0, 0, 1200, 90, false, 0, -1, 0},
        {"corner with a background file", 0, 0, 50, 50, false, 1, 9, 0},
        {"corner without it", 0, 0, 50, 50, true, 0, -1, 0},
        {"frame -1 reads frame 249; item 2 inside the slide area", 0, -1, 396 + 210, 212 + 230, false, 1, 2, 0},
        {"frame 0 item 2", 0, 0, 396 + 210, 212 + 30, false, 1, 2, 0},
        {"slide area outside the items", 0, 0, 900, 500, false, 0, -1, 1},
        {"a frame past 249 selects no rectangle", 0, 300, 396 + 210, 212 + 30, false, 0, -1, 0},
        {"an unknown mode tests nothing", 3, 0, 1200, 45, false, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_First_mode_index = c.mode;
        g_pic_name_index = c.frame;
        g_BG_File_flag = c.bg_missing ? g_SetupData.VGA_BG : -1;
        point(c.x, c.y);
        EXPECT_EQ(g_item_range, c.range);
        // The index counts only with a hit; the -1 in the other rows is not checked.
        if (c.range == 1) {
            EXPECT_EQ(g_item_index, c.index);
        }
        EXPECT_EQ(g_slide_area_flag, c.slide);
    }
}

TEST_F(ClassicMainPage, PathModesHitTheItemsWherePathPointsAre) {
    g_First_mode_index = 1;
    point(700, 400);  // no path loaded: nothing
    EXPECT_EQ(g_item_range, 0);
    load_path();
    // Set after load_path(), since Vexo_Create_First() takes the mode from VGA_First_index, which
    // is 0 here.
    g_First_mode_index = 2;
    // Items stand a fifth of the path apart: item 2 at point 8, (460, 400).
    First_Pos_index = 0;
    point(460, 400);
    EXPECT_EQ(g_item_range, 1);
    EXPECT_EQ(g_item_index, 2);
    // A drag moved the position far out: it is taken round the path.
    First_Pos_index = -40 + 1;  // same as point 1
    // -39 plus two rounds of 20 is point 1; item 2 stands 8 points on, at point 9, x = 300 + 180 =
    // 480.
    point(320 + 80 * 2 + 0, 400);
    EXPECT_EQ(g_item_range, 1);
    EXPECT_EQ(g_item_index, 2);
}

TEST_F(ClassicMainPage, ModeButtonCyclesSavesAndRepaintsOnlyOnTheWayBackToTheCarousel) {
    write("rotation/aa1_00000.png", solid_picture(535, 300, 0xFF00C000));
    paint(g_tmp_tbuf.surface[0], 0xFF112233);
    const int want_modes[3] = {1, 2, 0};
    for (int press = 0; press < 3; press++) {
        SCOPED_TRACE(press);
        g_First_mode_index = press;  // as the previous press left it
        g_pic_name_index = 0;
        g_item_range = 1;
        g_item_index = 5;
        Vexo_VGA_Proc_Main();
        EXPECT_EQ(g_First_mode_index, want_modes[press]);
        EXPECT_EQ(g_basic_setting.VGA_First_index, want_modes[press]);
        std::string saved = root.read(std::string("/mnt/vod_tolm/basicsetting") + SN + ".dat");
        ASSERT_FALSE(saved.empty());
        const bool back_to_carousel = press == 2;
        // The carousel covers rows 212 to 511, so row 515 shows the background from surface 0.
        // Comparing with back_to_carousel also proves the first two presses do not repaint.
        EXPECT_EQ(on_screen(500, 515) == 0xFF112233u, back_to_carousel);  // the strip below
        EXPECT_EQ(on_screen(500, 300) == 0xFF00C000u, back_to_carousel);  // the carousel frame
        // Drawing frame 0 steps the index down, wrapping to 249; in the path modes it stays put.
        EXPECT_EQ(g_pic_name_index, back_to_carousel ? 249 : 0);
    }
}

TEST_F(ClassicMainPage, KeyBoardByteIsConsumedAndTheCornerSwitchesTheBackgroundVideo) {
    Box_Key_Borad = 181;
    g_item_range = 1;
    g_item_index = 5;
    Vexo_VGA_Proc_Main();
    EXPECT_EQ(Box_Key_Borad, 0);
    // The button was hit, yet the pending byte used up this pass, so the mode has not moved.
    EXPECT_EQ(g_First_mode_index, 0);
    g_item_index = 9;
    Vexo_VGA_Proc_Main();
    EXPECT_EQ(g_basic_setting.VGA_BG_Video_flag, 1);
    Vexo_VGA_Proc_Main();
    EXPECT_EQ(g_basic_setting.VGA_BG_Video_flag, 0);
}

TEST_F(ClassicMainPage, EntryPaintsThenInstallsTheHandlers) {
    paint(g_tmp_tbuf.surface[2], 0xFF445566);
    write("rotation/aa1_00000.png", solid_picture(535, 300, 0xFF00C000));
    // Both start opposite to what the entry must leave, so an entry that skips either one fails.
    VEXO_CUR_PROC = nullptr;
    VEXO_ESC_PROC = Vexo_VGA_Init_Main;
    Vexo_VGA_Init_Main(0);
    EXPECT_EQ(VEXO_ESC_PROC, nullptr);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Main);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, Vexo_VGA_Proc_Main_Mouse);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, Vexo_VGA_Init_Main);
    EXPECT_EQ(g_entry_or_leave_main_flag, 2);
    // (100, 100) lies outside the carousel and shows surface 2; (500, 300) lies inside and shows
    // the frame.
    EXPECT_EQ(on_screen(100, 100), 0xFF445566u);
    EXPECT_EQ(on_screen(500, 300), 0xFF00C000u);
}
}  // namespace
