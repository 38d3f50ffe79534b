// The effects' rules that need no GL: hit tests, carousel arithmetic, picture files, the chart
// ellipse, depth order and the completion of a list page turn.
#include "gl/effects/carousel.h"
#include "gl_rig.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/classic/list_draw.h"

#include <cstdlib>

namespace {
TEST_F(EffectState, HitTestsFollowTheCarouselRotation) {
    struct Case {
        int mode, rotation, x, y, expected;
    } cases[] = {
        {0, 0, 645, 475, '9'},   // front disk centre: place 8
        {0, 1, 645, 475, '8'},   // after one turn to the right
        {0, 0, 475, 475, -1},    // on its left edge: no hit
        {1, 2, 640, 320, 5},     // box 3 shows icon 2 + 3
        {1, 2, 536, 320, -1},    // on box 3's left edge
        {2, 0, 600, 300, 1},     // middle hot card
        {3, 0, 640, 320, -1},    // no such mode
    };
    for (const Case& c : cases) {
        iocn_pos_index = c.rotation;
        g_cur_mousex = c.x;
        g_cur_mousey = c.y;
        EXPECT_EQ(get_icon_index(c.mode), c.expected) << c.mode << " at " << c.x << "," << c.y;
    }
}

TEST_F(EffectState, MainCarouselDragTurnsByWholeSlots) {
    // D of half a slot, one slot, a slot and a bit, half a slot the other way.
    struct Case {
        int d, turned;
    } cases[] = {{640, 6}, {1280, 6}, {1281, 5}, {-640, 1}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(main_turn(0, c.d), c.turned) << c.d;
    // One slot to the right measured over the right-hand bounds: 536..755.
    EXPECT_EQ(main_drag_amount(536, 755), 1280);
    EXPECT_EQ(main_drag_amount(755, 536), -1280 * (755 - 744) / (954 - 744) - 1280 * (744 - 536) / (744 - 525));
    // A drag over the whole width still names icons 0..6 in every slot.
    int d = main_drag_amount(32, 1260);
    EXPECT_EQ(d, 7 * 1280);
    for (int rotation = 0; rotation < 7; rotation++) {
        EXPECT_GE(main_turn(rotation, d), 0);
        for (int p = -1; p <= 6; p++) {
            int icon = main_drag_icon(rotation, p, d);
            EXPECT_TRUE(icon >= 0 && icon < 7) << rotation << " " << p << " " << icon;
        }
    }
}

TEST_F(EffectState, PictureFilesSwapRedAndBlueAndLeaveTheBufferWhenMissing) {
    render_mode = 10;
    main_3th.main_req_icon[1] = 1;
    char path[256];
    ASSERT_TRUE(gl_picture_path(2, path, sizeof path));
    EXPECT_STREQ(path, "/mnt/vod_tolm/vexo/img3/main_1_2.pcx");
    g_SetupData.Language = '3';
    ASSERT_TRUE(gl_picture_path(2, path, sizeof path));
    EXPECT_STREQ(path, "/mnt/vod_tolm/vexo/img3_german/main2.pcx");
    g_SetupData.Language = '0';
    EXPECT_FALSE(gl_picture_path(0, path, sizeof path));

    const int pixels = 218 * 293;
    std::string file((size_t)pixels * 4, '\0');
    for (size_t i = 0; i < file.size(); i += 4) file.replace(i, 4, "\x11\x22\x33\x44");
    root.write("/mnt/vod_tolm/vexo/img3/main_1_2.pcx", file);
    std::string buffer((size_t)pixels * 4, '\x55');
    load_Image(2, buffer.data());
    EXPECT_EQ(buffer.substr(0, 4), "\x33\x22\x11\x44");
    EXPECT_EQ(buffer.substr(buffer.size() - 4), "\x33\x22\x11\x44");

    std::string untouched((size_t)pixels * 4, '\x55');
    CaptureFd err(2);
    load_Image(3, untouched.data());  // main_0_3.pcx does not exist
    EXPECT_NE(err.finish().find("load [/mnt/vod_tolm/vexo/img3/main_0_3.pcx] fail !!"), std::string::npos);
    EXPECT_EQ(untouched, std::string((size_t)pixels * 4, '\x55'));
}

TEST_F(EffectState, ChartEllipseFromTheFileOrTheDefault) {
    struct Case {
        const char* file;  // null: no file
        float a, b;
    } cases[] = {{nullptr, 600, 150}, {"800,200\n", 800, 200}, {"300,50\n", 600, 150},
                 {"nan,100\n", 600, 150}, {"900,inf\n", 600, 150}, {"garbage\n", 600, 150}};
    for (const Case& c : cases) {
        if (c.file != nullptr) {
            root.write("/tmp/top_xxx", c.file);
        } else {
            std::remove(root.host("/tmp/top_xxx").c_str());
        }
        float a = 0, b = 0;
        chart_read_ellipse(&a, &b);
        EXPECT_EQ(a, c.a) << (c.file ? c.file : "none");
        EXPECT_EQ(b, c.b) << (c.file ? c.file : "none");
    }
}

TEST_F(EffectState, DepthOrderIsFarthestFirstAndStable) {
    const float z[9] = {0, -300, 5, -300, 150, 5, -10, 40, -300};
    for (int i = 0; i < 9; i++) {
        GL_Object[i] = static_cast<GLAPP_Object*>(calloc(1, sizeof(GLAPP_Object)));
        GL_Object[i]->fPositionZ = z[i];
    }
    int order[9];
    z_sort(order);
    const int expected[9] = {1, 3, 8, 6, 0, 2, 5, 7, 4};
    for (int i = 0; i < 9; i++) EXPECT_EQ(order[i], expected[i]) << i;
    for (GLAPP_Object*& o : GL_Object) {
        free(o);
        o = nullptr;
    }
}

TEST_F(EffectState, FinishedSlideTurnsThePageOnceWhenEveryFrameIsShown) {
    // A pending turn waits for the effect's end and its last frame.
    render_mode = 4;
    slide_direction = 1;
    render_3d_on = 1;
    Render_3D_ES20();
    EXPECT_EQ(slide_direction.load(), 1);
    render_3d_on = 0;
    draw_fram = 1;
    Render_3D_ES20();
    EXPECT_EQ(slide_direction.load(), 1);
    draw_fram = 0;
    Render_3D_ES20();  // mode 4: cleared without a page change
    EXPECT_EQ(slide_direction.load(), -1);
    // The list page's own page change for modes 0, 1 and 9.
    // The song list's turn (of an empty list here) lets the names roll again and shows no tile.
    CaptureFd err(2);
    g_SongName_Thread = 2;
    VGA_SongListCount = 0;
    VGA_SongCLimit = 5;
    for (int mode : {0, 1, 9}) {
        render_mode = (signed char)mode;
        slide_direction = 0;
        VGA_SongCLimit = 5;
        Render_3D_ES20();
        EXPECT_EQ(slide_direction.load(), -1);
        // The song list's and the chart list's turns of an empty list show no row.
        if (mode != 1) { EXPECT_EQ(VGA_SongCLimit, 0) << "mode " << mode; }
    }
    std::string log = err.finish();
    EXPECT_EQ(g_SongName_Thread, 1);
    EXPECT_NE(log.find("update_display_and_wait_next_page"), std::string::npos);
}
}  // namespace
