/*
 * Feeds scripted touches and mouse packets through vexo_proc_mouse and checks which item acts,
 * where the pointer stops and what the timers do. The test page's hit function turns the pointer
 * position into an item, and its action function appends that item and the key to g_served, so
 * this list is the proof that something acted. Press, slide and release state lives in globals
 * between passes, which is why gestures are built from single calls in order. The last two tests
 * set page pointers directly to check how a pass treats the queue notices.
 */
#include <string>
#include <utility>

#include "platform/host/plat_clock.h"
#include "vexo_vga/frame/pointer_fixture.h"
#include "vexo_vga/vga_pages.h"

namespace {
// One sample of a gesture; release marks the sample on which the finger lifts.
struct Step {
    int x, y;
    bool release;
};

TEST_F(Pointer, TheItemOfTheFirstPressDecidesWhetherTheReleaseActs) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Served> served;
    } const cases[] = {
        {"press and release on one item", {{150, 150, false}, {160, 160, true}}, {{1, 0, 0}}},
        {"released on another item", {{150, 150, false}, {450, 150, true}}, {}},
        {"wandered and came back", {{150, 150, false}, {450, 150, false}, {150, 150, false}, {150, 150, true}},
         {{1, 0, 0}}},
        {"press began on no item", {{50, 50, false}, {150, 150, false}, {150, 150, true}}, {}},
        {"a second tap on the other item", {{450, 150, false}, {450, 150, true}}, {{1, 1, 0}}},
    };
    // The cases run on without a new SetUp, so the checks for -1 and 0 also prove that a release
    // leaves no press behind for the next gesture.
    for (const Case& c : cases) {
        g_served.clear();
        for (const Step& s : c.steps) touch(s.x, s.y, s.release);
        EXPECT_EQ(g_served, c.served) << c.what;
        EXPECT_EQ(g_item_index_bak, -1) << c.what;
        EXPECT_EQ(g_mouse_release_flag, 0) << c.what;
    }
}

// All the end points lie inside the list, item 2. The item under the finger therefore stays the
// same, and the distance alone decides between tap and slide.
TEST_F(Pointer, FortyPixelsIsATapAndFortyOneASlideThatNeverActs) {
    struct Case {
        int dx, dy;
        bool acts;
    } const cases[] = {{40, 0, true}, {41, 0, false}, {0, -40, true}, {0, -41, false}, {-41, 30, false}};
    for (const Case& c : cases) {
        g_served.clear();
        touch(300, 450);
        touch(300 + c.dx, 450 + c.dy);
        EXPECT_EQ(g_slide_flag, c.acts ? -1 : 1) << c.dx << "," << c.dy;
        touch(300 + c.dx, 450 + c.dy, true);
        EXPECT_EQ(g_served.size(), c.acts ? 1u : 0u) << c.dx << "," << c.dy;
        EXPECT_EQ(g_slide_flag, -1);
        EXPECT_EQ(g_mouse_move_dist, 0);
    }
}

TEST_F(Pointer, ASlideTurnsThePageOnlyWhenReleasedInsideTheArea) {
    for (bool inside : {true, false}) {
        touch(300, 450);
        touch(400, 450);
        // Capturing starts after the slide, so only a message written on the release can be found.
        testing::internal::CaptureStderr();
        // Over another item the page's hit test claims the point and clears the slide area.
        touch(inside ? 400 : 450, inside ? 450 : 150, true);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("g_begin_slide_flag=") != std::string::npos, inside) << log;
        EXPECT_TRUE(g_served.empty());
    }
}

TEST_F(Pointer, TheWheelSendsPageKeysUnlessAPreviewShows) {
    // The step is a signed byte: 255 is -1 and sends key 178, 1 sends key 181. With a preview
    // showing neither arrives.
    struct Case {
        uint8_t step;
        int preview;
        std::vector<int> keys;
    } const cases[] = {{255, 0, {178}}, {1, 0, {181}}, {255, 3, {}}, {1, 3, {}}};
    for (const Case& c : cases) {
        g_served.clear();
        g_vga_preview_flag = c.preview;
        // The wheel must not move the pointer, although its step travels in the byte that holds dy
        // for a plain move.
        const int x = g_cur_mousex, y = g_cur_mousey;
        mouse(92, 0, c.step);
        std::vector<int> keys;
        for (const Served& s : g_served) keys.push_back(s.key);
        EXPECT_EQ(keys, c.keys) << (int)c.step << " preview " << c.preview;
        EXPECT_EQ(Box_Key_Borad, 0);
        EXPECT_EQ(g_cur_mousex, x);
        EXPECT_EQ(g_cur_mousey, y);
    }
}

TEST_F(Pointer, TheRightButtonGoesBackOrLogsWithoutABackHandler) {
    mouse(10, 0, 0);
    EXPECT_EQ(g_back_calls, 1);
    VEXO_ESC_PROC = nullptr;
    testing::internal::CaptureStderr();
    // The same click without a handler: the log line appears and the count stays at 1 from the
    // click before.
    mouse(10, 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("VEXO_ESC_PROC IS NULL,DO NOTHING"), std::string::npos);
    EXPECT_EQ(g_back_calls, 1);
}

TEST_F(Pointer, TouchesAndTheMouseStopAtTheirEdges) {
    int x = -1, y = -1;
    vga_map_touch(4095, 4095, &x, &y);
    EXPECT_EQ(x, 1279);
    EXPECT_EQ(y, 719);
    // The same corner that maps to 1279, 719 is held 32 pixels further in as a pointer position,
    // at 1248, 688. The mouse stops one pixel earlier still.
    raw_touch(4095, 4095);
    EXPECT_EQ(g_cur_mousex, 1248);
    EXPECT_EQ(g_cur_mousey, 688);
    // Twenty moves of 127 are 2540 pixels, enough to reach the edge from any start. Vertical
    // movement counts upwards, so 0x81, which is -127, goes down.
    for (int i = 0; i < 20; i++) mouse(0x28, 127, 0x81);  // right and down by 127
    EXPECT_EQ(g_cur_mousex, 1247);
    EXPECT_EQ(g_cur_mousey, 687);
    for (int i = 0; i < 20; i++) mouse(0x18, 0x81, 127);  // left and up by 127
    EXPECT_EQ(g_cur_mousex, 0);
    EXPECT_EQ(g_cur_mousey, 0);
    mouse(0x08, 5, 0);
    // 0xFD is -3 as a signed byte, hence three pixels down.
    mouse(0x28, 0, 0xFD);  // down by 3
    EXPECT_EQ(g_cur_mousex, 5);
    EXPECT_EQ(g_cur_mousey, 3);
}

TEST_F(Pointer, ATouchOnTheFirstPassIsIgnored) {
    // SetUp has already used up the first pass, so it is armed again here.
    vga_pointer_reset_first_pass();
    g_time_mouse = 0;
    g_cur_mousex = g_cur_mousey = 10;
    touch(150, 150);
    EXPECT_EQ(g_cur_mousex, 10);
    DataX = DataY = 0xFFFF;  // the next read of the links replaces the sample
    EXPECT_TRUE(g_served.empty());
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Main);
    // The first pass has put the main page in place of the test page, so the test page goes back
    // in before the tap.
    install_page();
    tap(150, 150);
    EXPECT_EQ(g_served, (std::vector<Served>{{1, 0, 0}}));
}

TEST_F(Pointer, AfterTwoMinutesTheVideoFillsTheScreenAndATouchOnlyWakesIt) {
    g_time_mouse = vga_now_ms();
    // Sets the last activity exactly 120000 ms back; the second round uses one millisecond more,
    // and only that one switches.
    g_time_mouse_auto_chang_to_fullscreen = g_time_mouse - 120000;
    vexo_proc_mouse(0);
    EXPECT_EQ(g_pip_status, 0) << "120000 ms is not yet more than the limit";
    g_time_mouse = vga_now_ms();
    g_time_mouse_auto_chang_to_fullscreen = g_time_mouse - 120001;
    vexo_proc_mouse(0);
    EXPECT_EQ(g_pip_status, 2);
    EXPECT_EQ(g_pip_mode_back, 0);
    const int x = g_cur_mousex;
    DataFlag = 0x81;
    touch(450, 150);
    EXPECT_EQ(g_pip_status, 0);
    // The sample is used up and the pointer has not moved, so the touch did nothing but leave full
    // screen.
    EXPECT_EQ(DataX, 0xFFFF);
    EXPECT_EQ(g_cur_mousex, x);
    DataFlag = 0;
    // Lifting the finger over item 1 must not act either, since the waking touch recorded no press
    // on it.
    touch(450, 150, true);
    EXPECT_TRUE(g_served.empty()) << "the waking touch acts on nothing";
    tap(450, 150);
    EXPECT_EQ(g_served, (std::vector<Served>{{1, 1, 0}}));
}

// Whichever way a page writes the tip line, it stays three seconds and then goes.
TEST_F(Pointer, TheTipLineIsErasedAfterThreeSeconds) {
    static const char* const kTexts[] = {"tip", "tip", "tip"};
    g_SetupData.VGA_BG = 0;
    const std::pair<const char*, void (*)()> ways[] = {
        {"tip line", [] { vga_tip_line("tip"); }},
        {"page tip", [] { vga_page_tip(kTexts); }},
    };
    for (const auto& [what, show] : ways) {
        SCOPED_TRACE(what);
        show();
        // A fatal check: with no timeout running, the zero expected at the end would prove
        // nothing.
        ASSERT_NE(g_tip_time_out, 0);
        // Exactly 3000 ms keeps the tip; the one millisecond added below removes it.
        plat_clock_advance_us(3000ull * 1000);
        vexo_proc_mouse(0);
        EXPECT_NE(g_tip_time_out, 0);
        plat_clock_advance_us(1000);
        vexo_proc_mouse(0);
        EXPECT_EQ(g_tip_time_out, 0);
    }
}

TEST_F(Pointer, TheCarouselFollowsTheFingerAndWraps) {
    // Every full 30 pixels count as one frame, against the finger's direction: 45 gives one, 60
    // and 75 both give two. From frame 0 one back is 249, and from 249 one forward is 0.
    struct Case {
        int frame, dx, dragged;
    } const cases[] = {{0, 45, 249}, {249, -45, 0}, {10, 60, 8}, {10, 75, 8}};
    // The main page's own action runs here, while the test page's hit function still supplies the
    // slide area.
    install_page(Vexo_VGA_Proc_Main);
    for (const Case& c : cases) {
        g_pic_name_index = c.frame;
        g_First_direction = 1;
        touch(300, 450);
        touch(300 + c.dx, 450);
        // The carousel's tick shows the dragged-to frame and steps on against the direction
        // it had.
        EXPECT_EQ(g_pic_name_index, (c.dragged + 249) % 250) << c.frame << " " << c.dx;
        EXPECT_EQ(g_First_direction, c.dx < -30 ? -1 : 1);
        // Ends the drag, so the next case measures from its own first touch.
        touch(300 + c.dx, 450, true);
    }
}
}  // namespace

// The queue notice asks every time; the next pass consumes the Others pop-up's close request and
// the repaint flag, and the pop-up closes only where it covers the queue page.
TEST_F(Pointer, TheQueueNoticeClosesTheOthersPopUpOnlyOverTheQueuePage) {
    struct Case {
        const char* what;
        void (*proc)(void);
        void (*below)(void);
        bool closes;
    };
    const Case cases[] = {
        {"pop-up over the queue page", Vexo_VGA_Proc_Other, Vexo_VGA_Proc_Inquery, true},
        {"pop-up over another page", Vexo_VGA_Proc_Other, test_page_action, false},
        {"no pop-up", test_page_action, nullptr, false},
    };
    for (const Case& c : cases) {
        VEXO_CUR_PROC = c.proc;
        // Holds the page under the pop-up, which decides whether the notice may close it.
        VEXO_CUR_PROC_BAK = c.below;
        g_other_pop_flag = c.proc == Vexo_VGA_Proc_Other ? 1 : 0;
        Vexo_VGA_Update_Inquery();
        vexo_proc_mouse(0);
        // Reads and clears in one go, so a request that was left over could not reach the next
        // case.
        EXPECT_FALSE(g_other_close_request.exchange(false)) << c.what;
        EXPECT_EQ(VEXO_CUR_PROC, c.closes ? Vexo_VGA_Proc_Inquery : c.proc) << c.what;
        EXPECT_EQ(g_needed_reshow_inquery, 0) << c.what;
    }
    g_other_pop_flag = 0;
    VEXO_CUR_PROC = test_page_action;
    VEXO_CUR_PROC_BAK = nullptr;
}

// Public play's own songs change the ring every item: the pop-up the guest opened over the queue
// page stays, and the page's repaint waits until it shows again.
TEST_F(Pointer, APublicPlayNoticeLeavesTheOthersPopUpOpenAndRepaintsTheQueuePageAfterIt) {
    VEXO_CUR_PROC = Vexo_VGA_Proc_Other;
    VEXO_CUR_PROC_BAK = Vexo_VGA_Proc_Inquery;
    g_other_pop_flag = 1;
    // Several notices in a row, as one pass might pass by luck: the pop-up has to survive each and
    // the repaint flag has to stay up.
    for (int pass = 0; pass < 3; pass++) {
        Vexo_VGA_Update_Inquery_Filler();
        vexo_proc_mouse(0);
        ASSERT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Other) << pass;
        EXPECT_EQ(g_other_pop_flag, 1) << pass;
        EXPECT_EQ(g_needed_reshow_inquery, 1) << "the repaint waits under the pop-up";
    }
    g_other_pop_flag = 0;
    VEXO_CUR_PROC = Vexo_VGA_Proc_Inquery;  // the guest closed it
    vexo_proc_mouse(0);
    EXPECT_EQ(g_needed_reshow_inquery, 0);
    VEXO_CUR_PROC = test_page_action;
    VEXO_CUR_PROC_BAK = nullptr;
}
