// Hit test, animation step, bounding box and the shared text surface of the 3-D skin.
#include <gtest/gtest.h>

#include "draw_fixture.h"

TEST(HitTest, EdgesAreOutsideAndAMissKeepsTheHand) {
    const Rect r{100, 100, 50, 20};
    struct Case {
        int x;
        bool inside;
    } cases[] = {{100, false}, {101, true}, {149, true}, {150, false}};
    for (const Case& c : cases) {
        g_cur_mousex = c.x;
        g_cur_mousey = 110;
        g_chang_mouse_flag = 0;
        EXPECT_EQ(valid_range(r), c.inside) << c.x;
        EXPECT_EQ(g_chang_mouse_flag, c.inside ? 1 : 0) << c.x;
    }
    // A miss leaves the hand an earlier test of the pass asked for; y edges count alike.
    g_chang_mouse_flag = 1;
    g_cur_mousex = 120;
    for (int y : {100, 120}) {
        g_cur_mousey = y;
        EXPECT_FALSE(valid_range(r));
    }
    EXPECT_EQ(g_chang_mouse_flag, 1);
    g_cur_mousey = 101;
    EXPECT_FALSE(valid_range(Rect{119, 100, 1, 5}));  // width 1 never hits
    g_chang_mouse_flag = 0;
}

TEST(MoveToTarget, CoversAStepthOfTheWayThenCreeps) {
    struct Case {
        int from, to, step;
        std::vector<int> seen;
    } cases[] = {{0, 10, 4, {2, 4, 5, 6, 7, 8, 9, 10, 10}},
                 {10, 0, 20, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}},
                 {-7, 5, 3, {-3, -1, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        int v = c.from;
        std::vector<int> seen;
        for (size_t i = 0; i < c.seen.size(); i++) {
            move_to_target_(&v, c.to, c.step);
            seen.push_back(v);
        }
        EXPECT_EQ(seen, c.seen) << c.from << " to " << c.to << " step " << c.step;
    }
    Rect r{0, 10, 100, 8};
    move_to_target(&r, Rect{10, 0, 0, 8}, 4);
    EXPECT_TRUE(rect_equ_cmp(r, Rect{2, 8, 75, 8}));
    Rect t{};
    rect_set(&t, r);
    EXPECT_TRUE(rect_equ_cmp(t, r));
    EXPECT_FALSE(rect_equ_cmp(t, Rect{2, 8, 75, 9}));
}

TEST(UpdateWindows, TheStartBoxCountsAsARectangle) {
    struct Case {
        int x, y, w, h;
        Rect grown;
    } cases[] = {{1280, 720, 0, 0, {100, 50, 1180, 670}}, {10, 10, 0, 0, {10, 10, 110, 50}}};
    for (const Case& c : cases) {
        int x = c.x, y = c.y, w = c.w, h = c.h;
        update_windows(&x, &y, &w, &h, 100, 50, 20, 10);
        EXPECT_TRUE(rect_equ_cmp(Rect{x, y, w, h}, c.grown)) << x << "," << y << "," << w << "," << h;
    }
}

TEST_F(Draw3th, TextSurfaceTakesOneTrimmedTextAtATime) {
    sparse_fonts();
    char ab[] = "ab  ";
    EXPECT_EQ(str_to_buf(32, ab, 0xFFFFFFFF, 0xFF0000FF, '1'), 32);
    EXPECT_STREQ(ab, "ab");
    EXPECT_EQ(text_pixel(0, 0), 0xFFFDFDFDu);   // body 127 of white over blue
    EXPECT_EQ(text_pixel(31, 31), 0xFFFDFDFDu);
    EXPECT_EQ(text_pixel(32, 0), 0u);

    char abc[] = "abc";
    EXPECT_EQ(str_to_buf(24, abc, 0xFFFFFFFF, 0xFF0000FF, '1'), 36);
    EXPECT_NE(text_pixel(35, 23), 0u);
    EXPECT_EQ(text_pixel(36, 0), 0u);
    EXPECT_EQ(text_pixel(0, 24), 0u);  // the 32-pixel text before was cleared

    // Any other size draws nothing; the width is still the 8 x length it asks for.
    char again[] = "abc";
    EXPECT_EQ(str_to_buf(16, again, 0xFFFFFFFF, 0xFF0000FF, '1'), 24);
    EXPECT_EQ(text_pixel(0, 0), 0u);

    // Wider than the surface: nothing drawn, the width it would have had.
    std::string wide(40, 'a');
    EXPECT_EQ(str_to_buf(32, wide.data(), 0xFFFFFFFF, 0xFF0000FF, '1'), 640);
    EXPECT_EQ(text_pixel(0, 0), 0u);

    char blanks[] = "   ";
    remove_str_space(blanks);
    EXPECT_STREQ(blanks, "");
    char empty[] = "";
    remove_str_space(empty);
    EXPECT_STREQ(empty, "");
}

TEST_F(Draw3th, FillCopiesColourAndAlphaUnclipped) {
    NEXUS_SurfaceHandle s = make(8, 4);
    vga_3th_surface_fill(&s, Rect{2, 1, 3, 2}, 0x80102030);
    EXPECT_EQ(word(s, 2, 1), 0x80102030u);
    EXPECT_EQ(word(s, 4, 2), 0x80102030u);
    EXPECT_EQ(word(s, 5, 1), 0u);
    vga_3th_surface_fill(&s, Rect{2, 1, 3, 2}, 0);  // transparent black again, not blended
    EXPECT_EQ(word(s, 2, 1), 0u);
    plat_graphics2d_record(true);
    vga_3th_surface_fill(&s, Rect{-4, 2, 100, 9}, 0xFFFFFFFF);  // handed on as it is
    auto records = plat_graphics2d_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].output_rect, (NEXUS_Rect{-4, 2, 100, 9}));
    EXPECT_EQ(word(s, 0, 3), 0xFFFFFFFFu);
    NEXUS_Surface_Destroy(s);
}
