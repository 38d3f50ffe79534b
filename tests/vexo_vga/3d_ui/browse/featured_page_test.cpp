// The featured-category page: its two layouts, the bubbles' life, the grid's magnifier and idle
// reset, the throttle, and which touches open a category.
#include <algorithm>
#include <cmath>
#include <set>

#include "vexo_vga/3d_ui/browse/featured_rig.h"

namespace {
class SpecialPage : public SpecialRig {
protected:
    // Bubble 0 alone, standing still at r until its turn in five steps, not growing.
    static void lone_bubble(Rect r, int speed = 0, int idx = 0) {
        tese.total = 1;
        tese.pos_c[0] = r;
        tese.pos_t[0].y = speed;
        tese.idx[0] = idx;
        TeseStepState& st = tese_step_state();
        st.count[0] = 0;
        st.num[0] = speed == 0 ? 5 : 0;
        st.limit[0] = 0;
    }
    void TearDown() override {
        tese.total = 20;  // every picture is released
        SpecialRig::TearDown();
    }
    // The start square of the grid's opening glide.
    static Rect start_square() {
        const Rect& f = tese.pos_c[0];
        const Rect& l = tese.pos_c[19];
        return Rect{(f.x + l.x) / 2, (f.y + l.y) / 2, (f.w + l.w) / 8, (f.h + l.h) / 8};
    }
    static bool same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
    // Blits of the last recording from source onto output.
    static std::vector<PlatG2dRecord> blits(NEXUS_SurfaceHandle source, NEXUS_SurfaceHandle output) {
        std::vector<PlatG2dRecord> v;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == source && r.output == output) v.push_back(r);
        return v;
    }
    static Rect centre(const Rect& r) { return Rect{r.x + r.w / 2, r.y + r.h / 2, 0, 0}; }
};

// The bubbles open, the mode button gives the grid, and again bubbles scattered anew; the two
// bubble surfaces stand ready.
TEST_F(SpecialPage, ModeButtonSwitchesLayouts) {
    open(1);
    ASSERT_NE(g_CHARACTERISTIC_surface, nullptr);
    ASSERT_NE(g_CHARACTERISTIC_surface2, nullptr);
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(g_CHARACTERISTIC_surface, &cs);
    EXPECT_EQ(cs.width, 1680);
    EXPECT_EQ(cs.height, 1120);
    NEXUS_Surface_GetCreateSettings(g_CHARACTERISTIC_surface2, &cs);
    EXPECT_EQ(cs.width, tese.pos_b[0].w);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_Tese);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    Rect first[20];
    std::copy(tese.pos_c, tese.pos_c + 20, first);

    tap(mode_select.pos_c[1]);
    EXPECT_EQ(TeseTypeFlag, 0);
    ASSERT_TRUE(on_page());
    EXPECT_EQ(tese.total_bak, 2);  // the release's step drew one frame
    for (int i = 2; i < 20; i++) EXPECT_TRUE(same(tese.pos_b[i], start_square())) << i;

    plat_clock_advance_us(100'000);
    tap(mode_select.pos_c[1]);
    EXPECT_EQ(TeseTypeFlag, 1);
    int moved = 0;
    for (int i = 0; i < 20; i++) moved += same(tese.pos_c[i], first[i]) ? 0 : 1;
    EXPECT_GT(moved, 10);
}

// Places on the 100-pixel grid, sizes 50 to 190 by 10, speeds and growth steps 1 to 3.
TEST_F(SpecialPage, ScatterFallsOnTheGrid) {
    for (unsigned seed : {1u, 7u, 99991u}) {
        SCOPED_TRACE(seed);
        tese_random_seed(seed);
        open(1);
        std::set<int> sizes;
        for (int i = 0; i < 20; i++) {
            const Rect& r = tese.pos_c[i];
            EXPECT_EQ(r.x % 100, 0);
            EXPECT_TRUE(r.x >= 0 && r.x < 1280);
            EXPECT_EQ(r.y % 100, 0);
            EXPECT_TRUE(r.y >= 0 && r.y < 720);
            EXPECT_EQ(r.w, r.h);
            EXPECT_TRUE(r.w >= 50 && r.w <= 190 && r.w % 10 == 0) << r.w;
            EXPECT_TRUE(tese.pos_t[i].y >= 1 && tese.pos_t[i].y <= 3);
            EXPECT_TRUE(tese.idx[i] >= 1 && tese.idx[i] <= 3);
            sizes.insert(r.w);
        }
        EXPECT_GT(sizes.size(), 3u);  // random, not one size
    }
}

// Below 120 pixels a bubble grows every 20 steps, from 120 every 10.
TEST_F(SpecialPage, GrowthPace) {
    open(1);
    struct Case {
        int w, idx;
        std::vector<int> steps;  // steps at which it grew
    } cases[] = {{60, 2, {21, 41, 61}}, {130, 1, {11, 21, 31, 41, 51, 61}}, {118, 3, {21, 31, 41, 51, 61}}};
    for (const Case& c : cases) {
        lone_bubble(Rect{300, 300, c.w, c.w}, 0, c.idx);
        std::vector<int> grew;
        for (int step = 1; step <= 70; step++) {
            const int before = tese.pos_c[0].w;
            tese_bubble_step();
            if (tese.pos_c[0].w != before) grew.push_back(step);
            tese.pos_c[0].y = 300;
            tese_step_state().num[0] = 5;
        }
        EXPECT_EQ(grew, c.steps) << c.w;
        EXPECT_EQ(tese.pos_c[0].w, tese.pos_c[0].h);
    }
}

// A new bubble first rises for 41 steps, then falls as long; each cycle lengthens the turns by 10.
TEST_F(SpecialPage, BobbingTurns) {
    open(1);
    struct Case {
        int w, speed, pace;
    } cases[] = {{60, 2, 2}, {40, 3, 1}, {150, 3, 3}};
    for (const Case& c : cases) {
        lone_bubble(Rect{300, 400, c.w, c.w}, c.speed);
        std::vector<int> runs;
        int last_dir = 0;
        for (int step = 0; step < 246; step++) {
            const int y = tese.pos_c[0].y;
            tese_bubble_step();
            const int dy = tese.pos_c[0].y - y;
            EXPECT_EQ(std::abs(dy), c.pace);
            const int dir = dy < 0 ? -1 : 1;
            if (dir == last_dir)
                runs.back()++;
            else
                runs.push_back(1);
            if (runs.size() == 1 && runs[0] == 1) {
                EXPECT_EQ(dir, -1) << "starts upward";
            }
            last_dir = dir;
        }
        runs.resize(5);
        EXPECT_EQ(runs, (std::vector<int>{41, 41, 51, 51, 61})) << c.w;
    }
}

// The fade takes 5 w - 745 off the alpha from 150 pixels: the bubble shows ever fainter.
TEST_F(SpecialPage, FadeOutFrom150) {
    const std::pair<int, int> alphas[] = {{149, 0}, {150, 5}, {180, 155}, {200, 255}, {230, 255}};
    for (auto [w, a] : alphas) EXPECT_EQ(tese_bubble_fade(w), a) << w;

    open(1);
    // An opaque red picture over a blue page.
    NEXUS_SurfaceHandle red = vexo_surface_create(200, 200);
    fill(red, 0xFFFF0000);
    std::swap(tese.buf[0].surface, red);
    fill(g_surface_tbuf, 0xFF0000FF);
    g_cur_mousex = 1240;
    g_cur_mousey = 20;
    int last_red = 256;
    for (int w : {100, 149, 150, 170, 190, 199}) {
        lone_bubble(Rect{400, 100, w, w});
        tese_bubble_step();
        const uint32_t px = at_screen(400 + w / 2, 100 + w / 2);
        const int r = (int)(px >> 16 & 0xFF);
        if (w < 150) {
            EXPECT_EQ(r, 255) << w;
        }
        if (w >= 150) {
            EXPECT_LT(r, last_red) << w;
        }
        last_red = r;
    }
    EXPECT_LT(last_red, 10);
    std::swap(tese.buf[0].surface, red);
    NEXUS_Surface_Destroy(red);
}

// At 200 pixels a bubble comes back at 10 to 50 pixels elsewhere above the bar; its growth
// count runs on. Without the bar's pack it starts at the top.
TEST_F(SpecialPage, RespawnAt200) {
    open(1);
    const int bar = comm.pos_s[0].y;
    ASSERT_GT(bar, 100);
    for (int top : {bar, 0, -20}) {
        comm.pos_s[0].y = top;
        for (unsigned seed = 1; seed <= 12; seed++) {
            tese_random_seed(seed);
            lone_bubble(Rect{300, 300, 199, 199}, 0, 1);
            tese_step_state().count[0] = 10;
            tese_bubble_step();
            const Rect& r = tese.pos_c[0];
            EXPECT_TRUE(r.w >= 10 && r.w <= 50 && r.w % 10 == 0) << r.w;
            EXPECT_EQ(r.h, r.w);
            EXPECT_EQ(r.x % 100, 0);
            EXPECT_GE(r.y, 53);
            if (top > 100) {
                EXPECT_LT(r.y, top - 5);
            }
            if (top <= 5) {
                EXPECT_EQ(r.y, 53);
            }
            EXPECT_EQ(tese_step_state().count[0], 1);
            EXPECT_EQ(tese_step_state().num[0], 0);
            EXPECT_TRUE(tese.pos_t[0].y >= 1 && tese.pos_t[0].y <= 3);
            EXPECT_TRUE(tese.idx[0] >= 1 && tese.idx[0] <= 3);
        }
    }
    comm.pos_s[0].y = bar;
}

// A bubble is drawn only within -200 <= x <= 1280, y >= 53 and y + w <= B - 5.
TEST_F(SpecialPage, DrawnOnlyInsideTheBand) {
    open(1);
    const int b = comm.pos_s[0].y;
    struct Case {
        Rect r;
        bool drawn;
    } cases[] = {
        {{-200, 53, 50, 50}, true},      {{-201, 53, 50, 50}, false},     {{1280, 300, 50, 50}, true},
        {{1281, 300, 50, 50}, false},    {{300, 52, 50, 50}, false},      {{300, b - 55, 50, 50}, true},
        {{300, b - 54, 50, 50}, false},  {{300, 200, 160, 160}, true},
    };
    plat_graphics2d_record(true);
    for (const Case& c : cases) {
        EXPECT_EQ(tese_bubble_visible(c.r, b), c.drawn);
        lone_bubble(c.r);
        plat_graphics2d_record(true);
        tese_bubble_step();
        const bool drawn = !blits(tese.buf[0].surface, g_CHARACTERISTIC_surface).empty() ||
                           !blits(tese.buf[0].surface, g_CHARACTERISTIC_surface2).empty();
        EXPECT_EQ(drawn, c.drawn) << c.r.x << "," << c.r.y;
        if (drawn && c.r.w < 150) {
            const NEXUS_Rect at = blits(tese.buf[0].surface, g_CHARACTERISTIC_surface)[0].output_rect;
            EXPECT_EQ(at.x, c.r.x + 200);
            EXPECT_EQ(at.y, c.r.y + 200);
        }
    }
    plat_graphics2d_record(false);
}

// Bubbles pass under the controls: over the back button, the layout button and the title the
// screen shows the page, elsewhere the bubble.
TEST_F(SpecialPage, BubblesPassUnderTheControls) {
    open(1);
    const Rect& back = singer.other_d[3];
    const Rect& layout = mode_select.pos_d[1];
    const struct {
        const char* what;
        int x, y;
        bool covered;
    } cases[] = {{"back button", back.x + back.w / 2, back.y + back.h / 2, false},
                 {"layout button", layout.x + layout.w / 2, layout.y + layout.h / 2, false},
                 {"title", 60, 88, false},
                 {"open page", 400, 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lone_bubble(Rect{c.x - 60, std::max(c.y - 60, 53), 120, 120});
        g_cur_mousex = g_cur_mousey = 0;
        tese_bubble_step();
        EXPECT_EQ(at_screen(c.x, c.y) != at_back(c.x, c.y), c.covered);
    }
}

// Where bubbles overlap the lower index (drawn on top) opens; a bubble that drifted from under
// the finger between press and release opens nothing.
TEST_F(SpecialPage, WhichBubbleOpens) {
    struct Case {
        const char* what;
        bool drift;
        int opened;
    } cases[] = {{"overlap", false, 2}, {"drifted", true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(1);
        g_VGA_Current_Special_index = -1;
        for (int i = 0; i < 20; i++) tese.pos_c[i] = Rect{-1000, 300, 50, 50};
        tese.pos_c[2] = Rect{300, 300, 100, 100};
        tese.pos_c[5] = Rect{320, 320, 100, 100};
        pass(PRESS, 360, 360);
        if (c.drift) tese.pos_c[2].x += 400, tese.pos_c[5].x += 400;
        pass(RELEASE, 360, 360);
        EXPECT_EQ(g_VGA_Current_Special_index, c.opened);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, c.opened >= 0 ? vga_3th_tese_cmd : VGA_3th_Init_Tese);
        if (c.opened < 0) {
            EXPECT_EQ(tese.click_state, -1);
        }
    }
}

// The bubble step draws the pointer itself, as a pointing hand over a bubble.
TEST_F(SpecialPage, PointerDrawnIntoTheBubbles) {
    open(1);
    struct Case {
        int x, y;
        bool hand;
    } cases[] = {{350, 350, true}, {900, 120, false}};
    for (const Case& c : cases) {
        lone_bubble(Rect{300, 300, 100, 100});
        g_cur_mousex = c.x;
        g_cur_mousey = c.y;
        plat_graphics2d_record(true);
        tese_bubble_step();
        NEXUS_SurfaceHandle cursor = c.hand ? g_mouse_surface1 : g_mouse_surface;
        const auto drawn = blits(cursor, g_CHARACTERISTIC_surface);
        ASSERT_EQ(drawn.size(), 1u) << c.x;
        EXPECT_EQ(drawn[0].output_rect.x, c.x + 200);
        EXPECT_EQ(drawn[0].output_rect.y, c.y + 200);
        EXPECT_EQ(g_chang_mouse_flag, c.hand ? 1 : 0);
        // The frame goes straight to the screen surface, over the back buffer.
        EXPECT_EQ(blits(g_CHARACTERISTIC_surface, g_surface_VGA).size(), 1u);
        plat_graphics2d_record(false);
    }
}

// The grid opens from one small square between the first and last picture; one more picture
// joins every drawn frame.
TEST_F(SpecialPage, GridOpening) {
    open(0);
    EXPECT_EQ(tese.total_bak, 1);
    for (int i = 0; i < 20; i++) {
        EXPECT_TRUE(same(tese.pos_b[i], start_square())) << i;
        EXPECT_TRUE(same(tese.pos_t[i], tese.pos_c[i])) << i;
    }
    g_cur_mousex = 1240;
    g_cur_mousey = 20;
    for (int k = 1; k <= 25; k++) {
        idle(20);
        EXPECT_EQ(tese.total_bak, std::min(1 + k, 20)) << k;
    }
}

// Once every picture is at its target a grid step draws and publishes nothing.
TEST_F(SpecialPage, GridAtRestBlitsNothing) {
    open(0);
    g_cur_mousex = 1240;
    g_cur_mousey = 20;
    for (int k = 0; k < 60; k++) idle(20);
    plat_graphics2d_record(true);
    const unsigned checkpoints = plat_graphics2d_checkpoints();
    idle(20);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    EXPECT_EQ(plat_graphics2d_checkpoints(), checkpoints);
    plat_graphics2d_record(false);
}

// The magnifier: the nearest at 1.8x about its rest centre, the second at 110 % from its rest
// corner, farther ones smaller and never below a fifth; away from the pictures all rest.
TEST_F(SpecialPage, MagnifierTargets) {
    open(0);
    for (int k = 0; k < 40; k++) idle(20);  // at rest
    const Rect f = tese.pos_c[0];
    const Rect c7 = centre(tese.pos_c[7]);
    tese_magnifier_targets(c7.x, c7.y);
    const Rect& r7 = tese.pos_c[7];
    const Rect& t7 = tese.pos_t[7];
    EXPECT_EQ(t7.w, r7.w * 18 / 10);
    EXPECT_EQ(t7.h, r7.h * 18 / 10);
    EXPECT_EQ(t7.x, r7.x - (t7.w - r7.w) / 2);
    // The second nearest: the nearest other centre.
    int second = -1, best = 1 << 30;
    for (int i = 0; i < 20; i++) {
        if (i == 7) continue;
        const Rect m = centre(tese.pos_c[i]);
        const int d = (int)std::sqrt((double)(m.x - c7.x) * (m.x - c7.x) + (double)(m.y - c7.y) * (m.y - c7.y));
        if (d < best) best = d, second = i;
    }
    const Rect& s = tese.pos_c[second];
    EXPECT_EQ(tese.pos_t[second].w, s.w * 1100 / 1000);
    EXPECT_EQ(tese.pos_t[second].x, s.x);
    EXPECT_EQ(tese.pos_t[second].y, s.y);
    for (int i = 0; i < 20; i++) {
        EXPECT_GE(tese.pos_t[i].w, tese.pos_c[i].w / 5);
        if (i != 7 && i != second) {
            EXPECT_LE(tese.pos_t[i].w, tese.pos_t[second].w);
        }
    }

    struct Away {
        int x, y;
        bool near;
    } points[] = {{f.x - 250, c7.y, false}, {f.x - 249, c7.y, true}, {c7.x, f.y - 150, false}, {c7.x, f.y - 149, true}};
    for (const Away& p : points) {
        tese_magnifier_targets(p.x, p.y);
        bool rest = true;
        for (int i = 0; i < 20; i++) rest = rest && same(tese.pos_t[i], tese.pos_c[i]);
        EXPECT_EQ(rest, !p.near) << p.x << "," << p.y;
    }
}

// Pushed pictures stay above the common bar and left of x 1140 at their target size, also while
// the opening glide still holds them small.
TEST_F(SpecialPage, MagnifierKeepsClearOfTheBar) {
    struct Case {
        const char* what;
        int glide_steps;
        int px, py;
    } cases[] = {{"opening", 0, 700, 560}, {"at rest", 60, 700, 560}, {"right edge", 0, 1100, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(0);
        g_cur_mousex = 1240;
        g_cur_mousey = 20;
        for (int k = 0; k < c.glide_steps; k++) idle(20);
        tese_magnifier_targets(c.px, c.py);
        int o0 = 0;
        for (int i = 0; i < 20; i++)
            if (tese.pos_t[i].w > tese.pos_t[o0].w) o0 = i;
        for (int i = 0; i < 20; i++) {
            if (i == o0) continue;
            EXPECT_LE(tese.pos_t[i].y + tese.pos_t[i].h, 630) << i;
            EXPECT_LE(tese.pos_t[i].x + tese.pos_t[i].w, 1140) << i;
        }
    }
}

// Every picture centred on the pointer: the spread takes its floor instead of dividing by zero;
// one picture alone is not magnified.
TEST_F(SpecialPage, MagnifierWithoutDistances) {
    open(0);
    for (int i = 0; i < 20; i++) tese.pos_c[i] = tese.pos_b[i] = Rect{100, 100, 100, 100};
    tese_magnifier_targets(150, 150);
    EXPECT_EQ(tese.pos_t[0].w, 180);
    EXPECT_EQ(tese.pos_t[0].x, 60);
    const int step = (1000 - 10 * 20) / 19;
    for (int k = 1; k < 20; k++) EXPECT_EQ(tese.pos_t[k].w, std::max(100 * std::max(1100 - step * (k - 1), 20) / 1000, 20)) << k;

    tese.total = 1;
    tese.pos_t[0] = Rect{1, 2, 3, 4};
    tese_magnifier_targets(150, 150);
    EXPECT_TRUE(same(tese.pos_t[0], Rect{1, 2, 3, 4}));
}

// Magnified pictures stay through 2000 ms without events and snap back at once after that.
TEST_F(SpecialPage, IdleReset) {
    struct Case {
        int second_wait;
        bool snapped;
    } cases[] = {{1000, false}, {1001, true}};
    for (const Case& c : cases) {
        open(0);
        for (int k = 0; k < 40; k++) idle(20);
        const Rect c7 = centre(tese.pos_c[7]);
        plat_clock_advance_us(30'000);
        pass(1, c7.x, c7.y);  // the pointer moves onto picture 7
        EXPECT_EQ(tese.icon_click, 7);
        idle(1000);
        idle(c.second_wait);
        EXPECT_EQ(same(tese.pos_t[7], tese.pos_c[7]), c.snapped) << c.second_wait;
        EXPECT_EQ(tese.icon_click == -2, c.snapped);
        for (int i = 0; i < 20 && c.snapped; i++) EXPECT_TRUE(same(tese.pos_b[i], tese.pos_c[i])) << i;
    }
}

// A step runs 20 ms after the last one, or at once on any pointer event.
TEST_F(SpecialPage, StepThrottle) {
    struct Case {
        int ms, event;
        bool step;
    } cases[] = {{19, 0, false}, {20, 0, true}, {1, 1, true}, {5, 9, true}};
    open(0);
    for (const Case& c : cases) {
        idle(50);
        const long long last = tese_step_state().time__proc;
        plat_clock_advance_us((uint64_t)c.ms * 1000);
        pass(c.event, 1240, 20);
        if (c.event == PRESS) pass(RELEASE, 1240, 20);
        EXPECT_EQ(tese_step_state().time__proc != last, c.step) << c.ms << " ms, event " << c.event;
    }
}

// Touches inside the common bar's strip neither open a category nor switch the layout.
TEST_F(SpecialPage, CommonBarStripIsNotThePages) {
    open(0);
    tese.pos_c[4] = Rect{500, 660, 100, 50};
    mode_select.pos_c[1] = Rect{800, 660, 100, 50};
    tap(tese.pos_c[4]);
    tap(mode_select.pos_c[1]);
    EXPECT_TRUE(on_page());
    EXPECT_EQ(TeseTypeFlag, 0);
    EXPECT_EQ(g_VGA_Current_Special_index, -1);
}

// Only a press and a release on the same picture open its category.
TEST_F(SpecialPage, PressAndReleaseOnOnePicture) {
    struct Case {
        const char* what;
        int press, release;  // picture, -1 outside every picture
        int opened;
    } cases[] = {{"same", 4, 4, 4}, {"other", 4, 5, -1}, {"from outside", -1, 4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(0);
        g_VGA_Current_Special_index = -1;
        auto at = [](int i) { return i < 0 ? Rect{1200, 40, 0, 0} : centre(tese.pos_c[i]); };
        pass(PRESS, at(c.press).x, at(c.press).y);
        pass(RELEASE, at(c.release).x, at(c.release).y);
        EXPECT_EQ(g_VGA_Current_Special_index, c.opened);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, c.opened >= 0 ? VGA_3th_TeseSong_Proc : VGA_3th_Tese_Proc);
        if (c.opened >= 0) {
            EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Init_Tese);
        }
    }
}

// The back button opens the main page, which releases the pictures and the bubble surfaces.
TEST_F(SpecialPage, BackButton) {
    open(1);
    tap(singer.other_d[3]);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
    EXPECT_EQ(tese.buf[0].surface, nullptr);
    EXPECT_EQ(g_CHARACTERISTIC_surface, nullptr);
    EXPECT_EQ(g_CHARACTERISTIC_surface2, nullptr);
}

// A bubble that could not get its surfaces steps on without drawing.
TEST_F(SpecialPage, BubblesWithoutSurfaces) {
    open(1);
    NEXUS_Surface_Destroy(g_CHARACTERISTIC_surface);
    NEXUS_Surface_Destroy(g_CHARACTERISTIC_surface2);
    g_CHARACTERISTIC_surface = g_CHARACTERISTIC_surface2 = nullptr;
    lone_bubble(Rect{300, 300, 170, 170}, 0, 0);
    plat_graphics2d_record(true);
    tese_bubble_step();
    for (const PlatG2dRecord& r : plat_graphics2d_records()) {
        EXPECT_NE(r.output, nullptr);
        EXPECT_NE(r.source, tese.buf[0].surface);
    }
    plat_graphics2d_record(false);
    EXPECT_EQ(tese.pos_c[0].x, 300);
}

// Pictures for a person to look at: a bubble frame with a fading bubble, the grid magnified.
TEST_F(SpecialPage, TouchSnapshots) {
    open(1);
    g_cur_mousex = 700;
    g_cur_mousey = 400;
    for (int k = 0; k < 30; k++) idle(20);
    tese.pos_c[3] = Rect{600, 300, 175, 175};
    idle(20);
    snapshot("special_bubbles.png");

    plat_clock_advance_us(100'000);
    tap(mode_select.pos_c[1]);
    for (int k = 0; k < 60; k++) idle(20);
    const Rect c7 = centre(tese.pos_c[7]);
    for (int k = 0; k < 40; k++) {
        plat_clock_advance_us(20'000);
        pass(1, c7.x, c7.y);
    }
    snapshot("special_grid.png");
    EXPECT_EQ(tese.icon_click, 7);
}
}  // namespace
