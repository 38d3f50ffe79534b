// The main page: its category tabs, taps and drags on the carousel, the tip timer and dis_sort.
#include <vector>

#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// Centres of carousel positions 3 and 4 (icons 3 and 4 while the carousel is unturned).
constexpr int ICON3_X = 640, ICON4_X = 850, ICON_Y = 300;

class MainPage : public ShellScreen {
protected:
    ManualClock clock;
    void SetUp() override {
        ShellScreen::SetUp();
        for (int i = 0; i < 4; i++) main_3th.cate_pos[i] = Rect{100 + i * 200, 100, 150, 50};
        main_3th.cur_cate = 0;
        main_3th.cate_selected = -1;
        main_3th.click_state = -2;
        g_save_mousex = g_save_mousey = -1;
        render_3d_on = 0;
        render_mode = 10;
        g_VGA_Current_Songtype = 0;
        VGA_SingerCurrent_Page = 5;
        vga_3th_main_reset_press();
    }
    void TearDown() override {
        render_3d_on = 0;
        render_mode = -1;
        ShellScreen::TearDown();
    }
    static void at(unsigned code, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = (int)code;
    }
    static void tab(unsigned code, int i) { at(code, 100 + i * 200 + 75, 125); }
};

TEST_F(MainPage, ATabOpensItsPageOnlyWhenReleasedWhereItWasPressed) {
    tab(9, 3);
    EXPECT_EQ(vga_3th_proc_main_cate(), 1);
    tab(8, 2);
    vga_3th_proc_main_cate();
    EXPECT_EQ(main_3th.cur_cate, 0);
    EXPECT_EQ(g_VGA_Current_Songtype, 0);

    tab(9, 2);
    vga_3th_proc_main_cate();
    tab(8, 2);
    vga_3th_proc_main_cate();
    EXPECT_EQ(main_3th.cur_cate, 2);
    EXPECT_EQ((unsigned char)g_VGA_Current_Songtype, 152);
    EXPECT_EQ(render_mode, 0);
}

TEST_F(MainPage, TheSecondTabBringsBackTheCards) {
    tab(9, 1);
    vga_3th_proc_main_cate();
    tab(8, 1);
    vga_3th_proc_main_cate();
    EXPECT_EQ(main_3th.cur_cate, 1);
    EXPECT_EQ(render_mode, 10);
}

TEST_F(MainPage, AnIconOpensOnlyWhenPressAndReleaseFallOnIt) {
    at(9, ICON3_X, ICON_Y);
    Main_slide_proc();
    at(8, ICON4_X, ICON_Y);
    Main_slide_proc();
    EXPECT_EQ(VGA_SingerCurrent_Page, 5);  // nothing opened
    at(9, ICON3_X, ICON_Y);
    Main_slide_proc();
    at(8, ICON3_X, ICON_Y);
    Main_slide_proc();
    EXPECT_EQ(VGA_SingerCurrent_Page, 0);  // the singer page
    EXPECT_EQ(main_3th.click_state, -2);
    EXPECT_EQ(g_save_mousex, -1);
}

TEST_F(MainPage, TheCardsOfTheSecondTabOpenTheirLetterLists) {
    main_3th.cur_cate = 1;
    const struct {
        int card;
        char type;
    } cases[] = {{0, 67}, {1, 65}, {2, 68}};
    for (const auto& c : cases) {
        vga_3th_proc_main(0, c.card);
        EXPECT_EQ(g_VGA_Current_Songtype, c.type);
    }
    g_VGA_Current_Songtype = 0;
    vga_3th_proc_main(1, 1);  // xmode set: nothing
    EXPECT_EQ(g_VGA_Current_Songtype, 0);
}

TEST_F(MainPage, OnlyADragBegunOnAnIconTurnsTheCarousel) {
    struct Case {
        int start_x, moved;
        bool turns;
    } const cases[] = {{20, 100, false}, {ICON3_X, 31, true}, {ICON3_X, 30, false}};
    for (const Case& c : cases) {
        render_3d_on = 0;
        at(9, c.start_x, ICON_Y);
        Main_slide_proc();
        at(9, c.start_x + c.moved, ICON_Y);
        Main_slide_proc();
        EXPECT_EQ(render_3d_on == 1, c.turns) << c.start_x << " + " << c.moved;
        if (c.turns) {
            EXPECT_EQ(direction, 1);
        }
        render_3d_on = 0;
        at(8, 0, 700);
        Main_slide_proc();
    }
}

// The carousel's own motion (its entrance, the frame of rest after an icon's picture changed)
// may run under a tap: the tap opens its icon once the renderer is idle, on the page's next
// pass. A touch that turned the carousel opens nothing where it ends; a kept tap is dropped when
// the page did not run for more than a second, or when a new press comes first.
TEST_F(MainPage, ATapUnderTheCarouselsOwnMotionOpensItsIconOnceItRests) {
    struct Case {
        const char* what;
        signed char motion;    // the renderer's direction while it runs (0 entrance, 1 at rest)
        bool ends_before_release;
        std::vector<int> path;  // x of the press reports after the first, over icon 3 at 640
        int away_ms;            // the page's passes stopped for that long after the release
        bool pressed_again;     // a press outside the icons before the renderer is idle
        bool opens;
    } const cases[] = {
        {"entrance under the whole tap", 0, false, {}, 0, false, true},
        {"frame of rest under the whole tap", 1, false, {}, 0, false, true},
        {"motion over before the release", 0, true, {}, 0, false, true},
        {"finger turned the carousel 40 px", 0, true, {ICON3_X + 40, ICON3_X}, 0, false, false},
        {"page away for more than a second", 1, false, {}, 1001, false, false},
        {"a new press came first", 1, false, {}, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VGA_SingerCurrent_Page = 5;
        direction = c.motion;
        render_3d_on = 1;
        at(9, ICON3_X, ICON_Y);
        Main_slide_proc();
        if (c.ends_before_release) render_3d_on = 0;
        for (int x : c.path) {
            at(9, x, ICON_Y);
            Main_slide_proc();
        }
        at(8, ICON3_X, ICON_Y);
        Main_slide_proc();
        EXPECT_EQ(main_3th.click_state, -2);
        EXPECT_EQ(g_save_mousex, -1);
        if (c.pressed_again) {
            at(9, 20, 600);
            Main_slide_proc();
        }
        plat_clock_advance_us((uint64_t)c.away_ms * 1000);
        render_3d_on = 0;  // the renderer idle
        at(0, ICON3_X, ICON_Y);
        Main_slide_proc();
        EXPECT_EQ(VGA_SingerCurrent_Page == 0, c.opens);  // the singer page
        if (c.pressed_again) {
            at(8, 20, 600);
            Main_slide_proc();
        }
    }
}

TEST_F(MainPage, TheTipIsErasedOnTheFirstPassMoreThanThreeSecondsLater) {
    const long long t = (long long)plat_clock_ms();
    g_time_out_3th = t;
    g_tip_rect_3th = Rect{10, 10, 100, 30};
    plat_clock_advance_us(3000 * 1000);
    vga_3th_timer_main();
    EXPECT_EQ(g_time_out_3th, t);
    plat_clock_advance_us(1000);
    vga_3th_timer_main();
    EXPECT_EQ(g_time_out_3th, -1);
    g_time_out_3th = (long long)plat_clock_ms() + 10000;  // a clock before the stored time
    vga_3th_timer_main();
    EXPECT_NE(g_time_out_3th, -1);
    g_time_out_3th = -1;
}

TEST(DisSort, SortsTheKeysAndCarriesTheIndexes) {
    int keys[] = {3, 1, 2, 1}, idx[] = {0, 1, 2, 3};
    dis_sort(idx, keys, 4);
    EXPECT_EQ(std::vector<int>(keys, keys + 4), (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(std::vector<int>(idx, idx + 4), (std::vector<int>{1, 3, 2, 0}));
    int one = 7, one_idx = 0;
    dis_sort(&one_idx, &one, 1);
    dis_sort(nullptr, nullptr, 0);
    EXPECT_EQ(one, 7);
}
}  // namespace
