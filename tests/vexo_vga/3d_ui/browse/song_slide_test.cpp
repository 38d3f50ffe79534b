// Turning a song list page by dragging across its tiles, and the saved search of the list page.
#include <gtest/gtest.h>

#include <cstring>

#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kIdle = -3;

// The grid of nine 200x150 tiles from (100, 100), pages of a list, the fold of the song pages
// idle; every drag begins on the first press of a touch.
struct SlideBoard : ::testing::Test {
    void SetUp() override {
        for (int i = 0; i < 9; i++) song.sl_c[i] = Rect{100 + 210 * (i % 3), 100 + 160 * (i / 3), 200, 150};
        VGA_SongTPage = 3;
        render_mode = 0;
        render_3d_on = 0;
        frame_count = kIdle;
        direction = -1;
        g_mouse_release_flag = 0;
        g_save_mousex = g_save_mousey = -1;
        song.list_click = 4;
        singer.py_click_state = 2;
    }
    void TearDown() override {
        song = {};
        singer = {};
        render_mode = -1;
        render_3d_on = 0;
        frame_count = kIdle;
        direction = 0;
        g_msflag = 0;
        g_mouse_release_flag = 0;
        g_save_mousex = g_save_mousey = -1;
        VGA_SongTPage = 0;
        song_swipes_forget();
    }
    static void pointer(int event, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        Song_slide_proc();
    }
    // A press at (x, y), then a drag by (dx, dy).
    static void drag(int x, int y, int dx, int dy) {
        pointer(9, x, y);
        pointer(9, x + dx, y + dy);
    }
};

TEST_F(SlideBoard, DragLengthAndAxisChooseTheFlip) {
    struct Case {
        int dx, dy;
        int direction;  // -1: no flip armed
    } cases[] = {
        {30, 0, -1}, {31, 0, 0}, {-31, 0, 1}, {0, 31, 2}, {0, -31, 3},
        {40, 40, 2},   // a tie is vertical
        {-40, 40, 2}, {30, 30, -1}, {50, -20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag " << c.dx << ", " << c.dy);
        SetUp();
        drag(400, 300, c.dx, c.dy);
        const bool flips = c.direction >= 0;
        EXPECT_EQ(frame_count != kIdle, flips);
        if (flips) { EXPECT_EQ(direction, c.direction); }
        EXPECT_EQ(render_3d_on, flips ? 1 : 0);
        EXPECT_EQ(song.list_click, flips ? -1 : 4);
        EXPECT_EQ(singer.py_click_state, flips ? -1 : 2);
    }
}

TEST_F(SlideBoard, NoFlipOutsideTheGridOrOnOnePage) {
    drag(99, 300, 100, 0);  // one pixel left of the grid
    EXPECT_EQ(frame_count, kIdle);
    EXPECT_EQ(g_save_mousex, -1);
    pointer(8, 0, 0);

    drag(100, 100, 100, 0);  // the grid's corner is inside
    EXPECT_NE(frame_count, kIdle);

    SetUp();
    VGA_SongTPage = 1;
    drag(400, 300, 100, 0);
    EXPECT_EQ(frame_count, kIdle);
    EXPECT_EQ(render_3d_on, 0);
}

// A press and its release with the moves between lost (a full touch ring drops moves when the
// main loop falls behind): a release past the drag limit ends a drag, which no tile takes for a
// tap, and arms the flip its direction asks for on a list of pages.
TEST_F(SlideBoard, AReleaseFarFromItsPressEndsADragWhoseMovesWereLost) {
    struct Case {
        int dx, dy, pages;
        int direction;  // -1: no flip armed
        bool drag;      // not a tap
    } cases[] = {
        {-300, 0, 3, 1, true}, {300, 0, 3, 0, true}, {0, 200, 3, 2, true}, {20, -10, 3, -1, false}, {-300, 0, 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "release at " << c.dx << ", " << c.dy << " of " << c.pages << " pages");
        SetUp();
        VGA_SongTPage = c.pages;
        pointer(9, 500, 300);
        EXPECT_EQ(song_release_ends_a_drag(500 + c.dx, 300 + c.dy), c.drag);
        pointer(8, 500 + c.dx, 300 + c.dy);
        EXPECT_EQ(frame_count != kIdle, c.direction >= 0);
        if (c.direction >= 0) { EXPECT_EQ(direction, c.direction); }
        EXPECT_EQ(render_3d_on, c.direction >= 0 ? 1 : 0);
        EXPECT_EQ(g_save_mousex, -1);
        frame_count = kIdle;
        render_3d_on = 0;
    }
}

// While a flip runs a touch keeps the renderer running and does not take the flip over: the
// flip follows no new finger; a swipe waits (no tile stays pressed); a release ends the drag.
TEST_F(SlideBoard, PressDuringAFlipAndRelease) {
    frame_count = 20;
    direction = 1;
    pointer(9, 400, 300);
    EXPECT_EQ(song.list_click, 4);  // a touch, no swipe yet
    pointer(9, 300, 300);
    EXPECT_EQ(render_3d_on, 1);
    EXPECT_EQ(frame_count, 20);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(g_save_mousex, -1);
    EXPECT_EQ(song.list_click, -1);
    EXPECT_EQ(singer.py_click_state, -1);

    pointer(8, 500, 300);
    EXPECT_EQ(g_mouse_release_flag, 0);
    EXPECT_EQ(g_save_mousex, -1);
    EXPECT_EQ(g_save_mousey, -1);
    EXPECT_EQ(song.list_click, -1);
}

TEST(SavedSearch, KeepsInputMethodCountAndPage) {
    strcpy(g_VGA_Spare_Input, "abc");
    strcpy(g_VGA_Bihua_Input, "131");
    g_vga_navigation_flag = 3;
    g_words_count = '4';
    VGA_Current_Page = 5;
    save_search_terms();
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    VGA_Current_Page = 0;
    EXPECT_STREQ(g_search_Spare_bak, "abc");
    EXPECT_STREQ(g_search_Bihua_bak, "131");
    EXPECT_EQ(g_search_type_bak, 3);
    EXPECT_EQ(g_search_zibu_bak, '4');
    EXPECT_EQ(g_search_cur_page_bak, 5);
    memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
    g_vga_navigation_flag = 2;
    g_words_count = 0;
}
}  // namespace
