// The throw that ends a swipe on a list page, on the manual clock: speed, steps, bounce, the
// direction and the page turned to, and the pages where it does nothing.
#include "list_page_fixture.h"
#include "tv_ui/play_list.h"

namespace {
class ListThrow : public ListPage {
protected:
    void SetUp() override {
        ListPage::SetUp();
        list_of(30);
        Show_SongList(0);
        g_begin_slide_flag = 0;
    }
    void TearDown() override {
        g_begin_slide_flag = 0;
        ListPage::TearDown();
    }
    // A press at (x0, y0) ms milliseconds ago, released at (x1, y1).
    static void swipe(int x0, int y0, int x1, int y1, int ms) {
        plat_gettimeofday(&g_Slid_time_start);
        long long us = (long long)g_Slid_time_start.tv_sec * 1000000 + g_Slid_time_start.tv_usec - ms * 1000LL;
        g_Slid_time_start.tv_sec = us / 1000000;
        g_Slid_time_start.tv_usec = us % 1000000;
        g_save_mousex = x0;
        g_save_mousey = y0;
        g_cur_mousex = x1;
        g_cur_mousey = y1;
    }
    struct Thrown {
        std::string out;
        uint64_t ms;
    };
    static Thrown run(void (*f)(void)) {
        CaptureFd capture(1);
        const uint64_t t0 = plat_clock_ms();
        f();
        fflush(stdout);
        return {capture.finish(), plat_clock_ms() - t0};
    }
    static int count(const std::string& s, const std::string& what) {
        int n = 0;
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
        return n;
    }
};

TEST_F(ListThrow, SpeedStepsBounceAndDirection) {
    struct Case {
        int x1, y1, ms;
        const char* pause;  // what the speed makes of the pause
        int steps;
        const char* first, *last;
        int flag;
        uint64_t ms_taken;
    } const cases[] = {
        // speed 22: no pause, 33 steps of 5 ms, 10 shrinking and 11 growing frames of 5 ms
        {400, 310, 50, "temp_speed = 0 \n", 33, "(120,10)", "(760,0)", 1, (33 + 21) * 5},
        // speed 0: 5 ms + 2 ms x step after each of 36 steps, one bounce frame
        {330, 300, 2000, "temp_speed = 2000 \n", 36, "(50,0)", "(760,0)", 1, 1445},
        // equal distances are thrown vertically
        {350, 350, 50, "temp_speed = 0 \n", 19, "(48,70)", "(0,438)", 1, (19 + 21) * 5},
        {200, 300, 50, "temp_speed = 0 \n", 33, "(-120,0)", "(-760,0)", 2, (33 + 21) * 5},
        // press and release in one millisecond: the fastest throw
        {400, 310, 0, "temp_speed = 0 \n", 33, "(120,10)", "(760,0)", 1, (33 + 21) * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.x1 << "," << c.y1 << " in " << c.ms << " ms");
        swipe(300, 300, c.x1, c.y1, c.ms);
        const Thrown t = run(vexo_vga_slide_singer_song);
        EXPECT_NE(t.out.find(c.pause), std::string::npos) << t.out;
        EXPECT_NE(t.out.find("slid_step = " + std::to_string(c.steps) + " \n"), std::string::npos);
        EXPECT_EQ(count(t.out, "=====slid: distx,y: "), c.steps);
        const size_t first = t.out.find("=====slid: distx,y: ");
        EXPECT_EQ(t.out.compare(first + 20, strlen(c.first), c.first), 0) << t.out.substr(first, 40);
        EXPECT_NE(t.out.rfind(std::string("=====slid: distx,y: ") + c.last), std::string::npos);
        EXPECT_EQ(g_begin_slide_flag, c.flag);
        EXPECT_EQ(t.ms, c.ms_taken);
        EXPECT_EQ(g_mouse_move_dist, 0);
    }
}

TEST_F(ListThrow, TheEndOfASwipeTurnsTheListPage) {
    swipe(300, 300, 400, 310, 50);
    g_begin_slide_flag = 1;
    run(vexo_vga_slide);
    EXPECT_EQ(VGA_Current_Page, 3) << "thrown right: the previous page, wrapping";
    EXPECT_EQ(g_begin_slide_flag, 0);
    swipe(300, 300, 100, 300, 50);
    run(vexo_vga_slide);
    EXPECT_EQ(VGA_Current_Page, 0);
}

TEST_F(ListThrow, TheMainPageIgnoresItAndTheQueuePageOnlyEndsItsDrag) {
    swipe(300, 300, 400, 310, 50);
    VEXO_CUR_PROC = Vexo_VGA_Proc_Main;
    g_begin_slide_flag = 2;
    Thrown t = run(vexo_vga_slide);
    EXPECT_EQ(t.out, "");
    EXPECT_EQ(t.ms, 0u);
    EXPECT_EQ(g_begin_slide_flag, 2) << "nothing at all on the main page";
    EXPECT_EQ(VGA_Current_Page, 0);

    VEXO_CUR_PROC = Vexo_VGA_Proc_Inquery;
    t = run(vexo_vga_slide);
    EXPECT_EQ(t.out.find("slid"), std::string::npos);
    EXPECT_EQ(g_begin_slide_flag, 0);
    EXPECT_EQ(VGA_Current_Page, 0);
    EXPECT_EQ(pthread_mutex_trylock(&g_inquery_mutex), 0);
    pthread_mutex_unlock(&g_inquery_mutex);
}

TEST_F(ListThrow, AnEmptyListThrowsNothing) {
    list_of(0);
    Show_SongList(0);
    swipe(300, 300, 400, 310, 50);
    const Thrown t = run(vexo_vga_slide_singer_song);
    EXPECT_EQ(t.out, "");
    EXPECT_EQ(t.ms, 0u);
}
}  // namespace
