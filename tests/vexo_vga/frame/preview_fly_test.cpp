// A released preview window flies into the video window; on arrival it shrinks and fades, the
// preview stops and the previewed song plays at once.
#include <cstring>
#include <thread>
#include <vector>

#include "platform/display/nexus_video_window.h"
#include "playback/vexo_player_tv.h"
#include "support/manual_clock.h"
#include "support/player_stand_in.h"
#include "support/wait_real.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Stands for a page other than the queue page; the landing cases tell the two apart by the
// function in VEXO_CUR_PROC.
void other_page(void) {}

// Puts an opened preview window on a touch display and calls the fly step directly. A test chooses
// the start through g_preview_x and g_preview_y and the goal through the video window's table
// entry, then reads the result from the globals and from the window itself.
class PreviewFly : public TouchScreen {
protected:
    ManualClock clock;
    short saved_target[4];
    void SetUp() override {
        TouchScreen::SetUp();
        open_touch_display();
        g_window_VGA_Preview = NEXUS_VideoWindow_Open(g_display_VGA, 0);
        ASSERT_NE(g_window_VGA_Preview, nullptr);
        // The goal is a global table entry that the tests overwrite, so TearDown puts it back.
        memcpy(saved_target, VGA_Pip_Position[0], sizeof saved_target);
        g_pip_status = 0;
        g_preview_needed_auto_slide = 1;
        g_preview_slide_flag = 0;
        g_preview_width_step = 80;  // the opening had ended
        g_preview_alpha = 127;
        g_preview_wait_ms = 20;     // no player answers the stop here
        g_vga_preview_flag = 3;
        VEXO_CUR_PROC = other_page;
    }
    void TearDown() override {
        memcpy(VGA_Pip_Position[0], saved_target, sizeof saved_target);
        NEXUS_VideoWindow_Close(g_window_VGA_Preview);
        g_window_VGA_Preview = nullptr;
        g_preview_needed_auto_slide = g_preview_slide_flag = g_preview_width_step = 0;
        g_preview_wait_ms = 3000;
        g_vga_preview_flag = 0;
        OrderSongCount = 0;
        VEXO_CUR_PROC = nullptr;
        TouchScreen::TearDown();
    }
    // Moves only the corner; the goal keeps its width and height.
    static void target(int x, int y) {
        VGA_Pip_Position[0][0] = (short)x;
        VGA_Pip_Position[0][1] = (short)y;
    }
    // Asks the video window itself, so a step that changed the globals without moving the window
    // would be noticed.
    static NEXUS_Rect window() {
        NEXUS_VideoWindowSettings s;
        NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &s);
        return s.position;
    }
    static int window_alpha() {
        NEXUS_VideoWindowSettings s;
        NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &s);
        return s.alpha;
    }
};

// The limits leave a border of four pixels around the 400 by 225 window: 876 + 400 is 1276 of
// 1280, and 491 + 225 is 716 of 720.
TEST_F(PreviewFly, OneStepTowardsTheVideoWindowStaysOnTheScreen) {
    struct Case {
        const char* name;
        int tx, ty, x, y;  // target, window before
        int to_x, to_y;    // window after
        bool arrives;
    };
    const Case cases[] = {
        {"up and right", 876, 4, 476, 304, 482, 301, false},
        {"level in x: no division by zero", 500, 50, 500, 300, 506, 300, false},
        {"level in y: no division by zero", 500, 300, 600, 300, 600, 295, true},
        {"beyond x 876 and below y 491 snap back", 880, 10, 900, 400, 876, 491, false},
        {"never left of 4", 0, 301, 5, 300, 4, 295, true},
        {"never above 4", 510, 0, 500, 6, 506, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target(c.tx, c.ty);
        g_preview_x = c.x;
        g_preview_y = c.y;
        // An arriving case leaves both at 0, so each case sets them again to start in flight.
        g_preview_needed_auto_slide = 1;
        g_preview_width_step = 80;
        vga_anim_preview_fly();
        EXPECT_EQ(g_preview_x, c.to_x);
        EXPECT_EQ(g_preview_y, c.to_y);
        EXPECT_EQ(g_preview_needed_auto_slide, c.arrives ? 0 : 1);
        EXPECT_EQ(g_preview_slide_flag, c.arrives ? 0 : 1);
        if (c.arrives) continue;  // then the window shrinks
        const NEXUS_Rect r = window();
        EXPECT_EQ(r.x, c.to_x);
        EXPECT_EQ(r.y, c.to_y);
        EXPECT_EQ(r.width, 400);
        EXPECT_EQ(r.height, 225);
    }
}

TEST_F(PreviewFly, ArrivalShrinksAndFadesTheWindowAboutItsCentre) {
    target(876, 4);
    g_preview_x = 860;
    g_preview_y = 10;
    const uint64_t before = plat_clock_ms();
    vga_anim_preview_fly();  // one step to (866, 9): arrived
    // SetUp limits the wait to 20 ms, and as nobody answers here the whole limit has to pass.
    EXPECT_GE(plat_clock_ms() - before, 20u) << "no answer to the stop: the wait ran to its limit";
    EXPECT_EQ(g_preview_needed_auto_slide, 0);
    EXPECT_EQ(g_preview_slide_flag, 0);
    // Nine sizes from 400 down to 320 wide, the alpha from 192 down by 8, below 127 at once 79.
    const NEXUS_Rect r = window();
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 180);
    // The centre stays where it was: 906 + 160 equals 866 + 200, and 31 + 90 equals 9 + 112, where
    // 112 is half of 225 rounded down.
    EXPECT_EQ(r.x, 866 + 200 - 160);
    EXPECT_EQ(r.y, 9 + 112 - 90);
    EXPECT_EQ(window_alpha(), 79);
    // At rest again, the stop asked of the player and the song ordered.
    EXPECT_EQ(g_preview_alpha, 127);
    EXPECT_EQ(g_preview_width_step, 0);
    EXPECT_EQ(g_proc_preview_flag, 0);
    EXPECT_EQ(g_vga_preview_flag, 0);
}

// Checks the keys the player receives and the index the song ends at. On the queue page song 14
// moves to index 3 and key 25 skips; on a list page the index stays 14, and the key is sent only
// when the queue is full.
TEST_F(PreviewFly, TheLandedSongPlaysAtOnceSkippingThePlayingOne) {
    struct Case {
        const char* name;
        void (*page)(void);
        int count;          // songs in the queue
        bool queue_shrinks; // the player takes the skip and the queue makes room
        std::vector<int> keys;
        int index_after;
    };
    const Case cases[] = {
        {"queue page: the entry moves behind the playing song", Vexo_VGA_Proc_Inquery, 5, false, {25}, 3},
        {"list page: ordered as the next song, which skips by itself", other_page, 5, false, {}, 14},
        {"list page, full queue: room is made first", other_page, 24, true, {25}, 14},
    };
    const uint16_t limit = SONG_LIMIT;
    SONG_LIMIT = 24;  // with the coin inputter
    // Long on purpose: the call can stay below 900 ms only if its waits end early on an answer.
    g_preview_wait_ms = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VEXO_CUR_PROC = c.page;
        OrderSongCount = (uint16_t)c.count;
        g_preview_song_index = 14;
        g_preview_needed_auto_slide = 1;
        g_vga_preview_flag = 3;
        target(876, 4);
        g_preview_x = 860;
        g_preview_y = 10;
        uint64_t took_ms;
        {
            PlayerStandIn player;
            // The player's answer to the stop.
            std::thread answer([] {
                // Flag 2 is the request to stop; the thread answers as the player would, by
                // setting 0.
                if (wait_real([] { return g_vga_preview_flag == 2; }, 5000)) g_vga_preview_flag = 0;
            });
            // Stays empty unless the case needs it, hence the joinable() test before the join.
            std::thread room;
            if (c.queue_shrinks)
                room = std::thread([&] {
                    // Waits until the skip key has arrived and then lowers the count from 24 to
                    // 23, one below SONG_LIMIT, which ends the wait for room.
                    if (wait_real([&] { return !player.taken().empty(); }, 5000)) OrderSongCount = 23;
                });
            // Real time, because the answers come from threads that the manual clock does not
            // drive.
            const uint64_t start = plat_real_ms();
            vga_anim_preview_fly();
            took_ms = plat_real_ms() - start;
            // Both threads are joined inside this block, as the room thread uses the player that
            // ends with it.
            answer.join();
            if (room.joinable()) room.join();
            EXPECT_EQ(player.taken(), c.keys);
        }
        EXPECT_EQ(g_preview_song_index, c.index_after);
        EXPECT_EQ(g_vga_preview_flag, 0);
        EXPECT_LT(took_ms, 900u) << "the waits end on the player's answer and on room in the queue";
    }
    // The limit is a global that TearDown does not restore, so the test does it here.
    SONG_LIMIT = limit;
}
}  // namespace
