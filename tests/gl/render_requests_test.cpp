// The pages' requests to the render thread: the state each leaves, which requests are dropped,
// and which hooks they reach (seen in the module's log lines).
#include <gtest/gtest.h>
#include <string>

#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
int g_page_calls;
void other_page_handler(void) { g_page_calls++; }

class RenderRequests : public ::testing::Test {
protected:
    void SetUp() override { idle(0); }
    void TearDown() override {
        idle(1);
        VEXO_CUR_PROC_MOUSE = nullptr;
    }
    static void idle(signed char mode) {
        render_mode = mode;
        render_3d_on = 0;
        frame_count = -3;
        totalDrawCount = 0;
        direction = 0;
        draw_fram = 0;
        iBackIndex = 0;
        singer_position = 0;
    }
    // Runs f and returns what the module logged.
    template <typename F>
    static std::string logged(F f) {
        testing::internal::CaptureStderr();
        f();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(RenderRequests, ChangeRenderModeStopsWhatRunsAndStartsTheModesEffect) {
    struct Case {
        signed char mode;
        int direction_before;
        char on;
        int frames, total, direction;
    } const cases[] = {
        {-1, 2, 0, -3, 45, 2},   // no effect: idle, the direction kept
        {0, 2, 0, -3, 45, 2},    // a page-turn mode: idle until a turn is armed
        {10, 2, 1, 999, 999, 0}, // the carousel starts at once, facing right
        {8, 3, 1, 999, 999, 0},  // the chart discs likewise
        {4, 3, 1, 999, 999, 3},  // the drift starts through its set-up; only modes above 7 reset it
    };
    for (const Case& c : cases) {
        // A page turn is running when the request comes.
        render_mode = 0;
        totalDrawCount = frame_count = 45;
        render_3d_on = 1;
        direction = (signed char)c.direction_before;
        iBackIndex = 7;
        singer_position = 5;
        main_icon_index[0] = 2;
        Change_Render_Mode((char)c.mode);
        EXPECT_EQ(render_mode.load(), c.mode);
        EXPECT_EQ(render_3d_on.load(), c.on) << (int)c.mode;
        EXPECT_EQ(frame_count.load(), c.frames) << (int)c.mode;
        EXPECT_EQ(totalDrawCount.load(), c.total) << (int)c.mode;
        EXPECT_EQ(direction.load(), c.direction) << (int)c.mode;
        EXPECT_EQ(singer_position.load(), 0);
        EXPECT_EQ(main_icon_index[0].load(), 0);
        if (c.mode == 4) {
            EXPECT_EQ(iBackIndex.load(), 0);
        }
    }
    Change_Render_Mode(-1);
    EXPECT_EQ((unsigned char)render_mode.load(), 255);  // stored as the byte 255, not above 7
}

TEST_F(RenderRequests, SetDirectionModeArmsOneTurnWithTheModesTotal) {
    struct Case {
        signed char mode;
        int requested, direction, total;
    } const cases[] = {
        {0, 1, 1, 45}, {1, 3, 3, 50}, {3, 2, 2, 70}, {9, 0, 0, 50},
        {2, 0, 1, 30}, {2, 3, 1, 30}, {2, 1, 0, 30}, {2, 2, 0, 30},  // inverted in the singer row
        {4, 2, 0, 12}, {-1, 3, 0, 12},                               // no total: the last one stays
    };
    for (const Case& c : cases) {
        idle(c.mode);
        totalDrawCount = 12;
        draw_fram = 4;
        Set_Direction_Mode((char)c.requested);
        EXPECT_EQ(direction.load(), c.direction) << (int)c.mode << "/" << c.requested;
        EXPECT_EQ(totalDrawCount.load(), c.total) << (int)c.mode;
        EXPECT_EQ(frame_count.load(), c.total) << (int)c.mode;
        EXPECT_EQ(draw_fram.load(), 0);
    }
    // A second request while the first is armed is dropped.
    idle(0);
    Set_Direction_Mode(1);
    Set_Direction_Mode(2);
    EXPECT_EQ(direction.load(), 1);
    EXPECT_EQ(frame_count.load(), 45);
    // The carousel only takes the direction, also while it runs.
    idle(10);
    totalDrawCount = frame_count = 999;
    render_3d_on = 1;
    draw_fram = 3;
    Set_Direction_Mode(2);
    EXPECT_EQ(direction.load(), 2);
    EXPECT_EQ(frame_count.load(), 999);
    EXPECT_EQ(draw_fram.load(), 3);
}

TEST_F(RenderRequests, SetThreeDModeReachesTheHooksOfTheModeAndPage) {
    // On the main page an icon choice is a transition hook and nothing else.
    VEXO_CUR_PROC_MOUSE = vga_3th_proc_main_mouse;
    std::string log = logged([] { Set_3D_Mode(13); });
    EXPECT_NE(log.find("qob_3d_test"), std::string::npos);
    EXPECT_NE(log.find("MainPage_TransitionEffect"), std::string::npos);
    EXPECT_EQ(frame_count.load(), -3);
    EXPECT_EQ(render_3d_on.load(), 0);
    // From another page, in mode 0, the same value does nothing.
    VEXO_CUR_PROC_MOUSE = other_page_handler;
    log = logged([] { Set_3D_Mode(13); });
    EXPECT_EQ(log, "");
    // A full singer-list redraw reaches the list hook with the mode; the list pictures do not.
    idle(1);
    log = logged([] { Set_3D_Mode(-1); });
    EXPECT_NE(log.find("ListPage_TransitionEffect"), std::string::npos);
    log = logged([] { Set_3D_Mode(-10); });
    EXPECT_EQ(log, "");
    // In mode 4 the drift starts from the rearmost icon; in the other modes nothing changes.
    for (signed char mode : {0, 1, 8, 10}) {
        idle(mode);
        Set_3D_Mode(0);
        EXPECT_EQ(frame_count.load(), -3) << (int)mode;
        EXPECT_EQ(render_3d_on.load(), 0) << (int)mode;
    }
    idle(4);
    iBackIndex = 9;
    Set_3D_Mode(0);
    EXPECT_EQ(iBackIndex.load(), 0);
    EXPECT_EQ(totalDrawCount.load(), 999);
    EXPECT_EQ(frame_count.load(), 999);
    EXPECT_EQ(render_3d_on.load(), 1);
}

TEST_F(RenderRequests, RenderThreeDEndsTheEffectAndHandsThePageItsPointer) {
    render_3d_on = 1;
    frame_count = 20;
    g_mouse_release_flag = 1;
    g_save_mousex = g_save_mousey = 100;
    singer.py_click_state = song.list_click = 3;
    g_page_calls = 0;
    VEXO_CUR_PROC_MOUSE = other_page_handler;
    Render_3D();
    EXPECT_EQ(frame_count.load(), -3);
    EXPECT_EQ(render_3d_on.load(), 0);
    EXPECT_EQ(g_mouse_release_flag, 0);
    EXPECT_EQ(g_save_mousex, -1);
    EXPECT_EQ(g_save_mousey, -1);
    EXPECT_EQ(singer.py_click_state, -1);
    EXPECT_EQ(song.list_click, -1);
    EXPECT_EQ(g_msflag, 1);
    EXPECT_EQ(g_page_calls, 1);
}
}  // namespace
