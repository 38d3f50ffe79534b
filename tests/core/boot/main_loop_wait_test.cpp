// The main loop's final wait: its pace from busy to idle and at rest, what keeps a pass from
// resting, the manual clock's 1 ms per pass, and the input sources that wake it.
#include <cstring>
#include <gtest/gtest.h>

#include "core/boot/main_loop_wait.h"
#include "core/setup.h"
#include "gl/render_mode.h"
#include "library/disc.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/select_song.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_wake.h"
#include "support/manual_clock.h"
#include "support/serial_links.h"
#include "support/thread_wakeups.h"

// Checks how long the main loop waits at the end of a pass and what may shorten that wait. The
// pace calculation is fed a table of invented times, while the other tests run the real wait under
// a manual clock, on the real clock with wake-ups counted, and against bytes arriving on a serial
// link. The last test checks the separate question of whether a pass may rest at all, which
// depends on many global mode flags. Those globals are shared by the whole process, so the tests
// that change them put them back to zero.
TEST(MainLoopWait, ThePaceHoldsOneMillisecondAfterBusyPassesThenGrowsToTheIdleBoundAndRests) {
    // The table needs these bounds: above 16 so that the doubling from 8 to 16 is not capped, and
    // at most 20 so that the times of the later rows leave room for the full wait.
    static_assert(MAIN_LOOP_IDLE_MS > 16 && MAIN_LOOP_IDLE_MS <= 20);
    static_assert(MAIN_LOOP_REST_MS >= 1000);
    // The largest unsigned value stands for no step being due, so it never shortens a wait.
    const unsigned none = ~0u;
    struct Step {
        const char* what;
        // The hold after a busy pass lasts 100 ms: input at 4518 still gives 1 ms at 4617 and lets
        // the wait grow at 4618. From 1100 to 4518 the rows follow on from each other, so 1102
        // plus a wait of 4 gives 1106. Changing one wait there means moving the later times too.
        uint64_t now;
        bool busy, rest;
        unsigned due, want;
    } steps[] = {
        {"the first pass", 1000, false, true, none, 1},
        {"quiet, inside the hold", 1050, false, true, none, 1},
        {"quiet past the hold: doubles", 1100, false, false, none, 2},
        {"doubles", 1102, false, false, none, 4},
        {"at rest it still doubles first", 1106, false, true, none, 8},
        {"doubles", 1114, false, false, none, 16},
        {"reaches the bound", 1130, false, false, none, MAIN_LOOP_IDLE_MS},
        {"stays at the bound", 1150, false, false, none, MAIN_LOOP_IDLE_MS},
        {"a frame due sooner shortens it", 1170, false, false, 5, 5},
        {"a frame due now still waits 1 ms", 1175, false, false, 0, 1},
        {"idle again after the frame", 1176, false, false, none, MAIN_LOOP_IDLE_MS},
        {"at rest: the rest bound", 1196, false, true, none, MAIN_LOOP_REST_MS},
        {"at rest: a step's due time ends it", 3196, false, true, 1302, 1302},
        {"no longer at rest: the frame's pace", 4498, false, false, none, MAIN_LOOP_IDLE_MS},
        {"input makes it busy", 4518, true, false, none, 1},
        {"held after the input, even at rest", 4617, false, true, none, 1},
        {"grows again after the hold", 4618, false, true, none, 2},
    };
    // One pace object serves all the rows, because each result builds on the wait and the hold
    // left by the rows before. The rows cannot be reordered or run alone.
    MainLoopPace pace;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(vexo_main_loop_pace(pace, s.now, s.busy, s.rest, s.due), s.want);
    }
}

TEST(MainLoopWait, UnderTheManualClockEveryPassMovesTheClockOneMillisecond) {
    ManualClock manual;
    const uint64_t t0 = plat_clock_us();
    for (int i = 0; i < 300; i++) {
        // A wake-up posted halfway must neither cut its pass short nor add time, or the total of
        // 300 passes at 1000 us would be off.
        if (i == 150) plat_main_wake();
        vexo_main_loop_wait();
    }
    EXPECT_EQ(plat_clock_us() - t0, 300000u);
}

// The 3-D pages' idle step pauses 1 ms in every pass: on the real clock that pause is part of the
// pass's final wait, one wake-up a pass instead of two, and the pass lasts as long as it did.
// Outside a pass (a test calling the step alone) the step still sleeps.
TEST(MainLoopWait, AStepsPauseInsideAPassIsPartOfThePasssWait) {
    // Takes up a wake-up left over from earlier, which could otherwise end the first measured wait
    // early.
    plat_main_wait(0);
    InputTimer = 1;  // a menu timer runs: the busy pace, 1 ms
    constexpr int kPasses = 20;
    const long woken0 = own_wakeups();
    const uint64_t t0 = plat_real_ms();
    for (int i = 0; i < kPasses; i++) {
        // Marks the pass as open, so that the step's pause is handed to the wait that closes it.
        // Without this call the step would sleep on its own and each pass would wake twice.
        vexo_main_loop_pass_begins();
        vga_3th_viod();
        vexo_main_loop_wait();
    }
    const uint64_t took = plat_real_ms() - t0;
    const long woken = own_wakeups() - woken0;
    // 20 passes must take at least 40 ms. There is no upper limit, since a loaded host can stretch
    // the sleeps.
    EXPECT_GE(took, 2u * kPasses) << "each pass waits its 1 ms and the step's 1 ms";
    // Allows 25 wake-ups for 20 passes, which leaves room for a few stray ones but stays well
    // below the 40 of two sleeps per pass.
    EXPECT_LE(woken, kPasses + kPasses / 4) << "two wake-ups a pass";
    InputTimer = 0;

    const uint64_t t1 = plat_clock_us();
    // The last wait above has closed its pass, so this call has no later wait to carry its pause
    // and must sleep the full 1000 us itself.
    vga_3th_viod();
    EXPECT_GE(plat_clock_us() - t1, 1000u);
}

TEST(MainLoopWait, AByteOnEitherSerialLinkWakesTheMainLoop) {
    SerialLinks links;
    for (PeerPanel::Link link : {PeerPanel::FrontPanel, PeerPanel::KeyBox}) {
        SCOPED_TRACE(link == PeerPanel::FrontPanel ? "front panel" : "key box");
        plat_main_wait(0);
        links.feed(link, link == PeerPanel::FrontPanel ? Bytes{0x8A, 0x0E} : Bytes{0x97, 0x05});
        // The minute is only a limit for failure: a byte that wakes nothing makes the wait run out
        // and return false.
        EXPECT_TRUE(plat_main_wait(60000));
    }
}

TEST(MainLoopWait, APassRestsOnlyWhileNothingKeepsAScreensPace) {
    struct Case {
        const char* what;
        // Changes one condition from the resting state set up in the loop. Two rows change a
        // second value to show that it cancels the first: VGADemand 0 with the touch pages, and
        // the pause with scoring.
        void (*set)();
        bool rest;
    } cases[] = {
        {"classic skin, the video fills the touch screen", [] {}, true},
        {"the touch pages are off", [] { g_pip_status = 0, g_basic_setting.VGADemand = 0; }, true},
        {"a touch page is up", [] { g_pip_status = 0; }, false},
        {"the 3-D skin", [] { g_SetupData.VGA_BG = 2; }, false},
        {"the TV setup mirrored", [] { g_SetupFlag = 1; }, false},
        {"the USB media mode", [] { g_USB_Mode = 1; }, false},
        {"the disc mode", [] { g_DVD_Mode = 1; }, false},
        {"a touch setup screen", [] { vga_setup_flag = 1; }, false},
        {"3-D frames asked for", [] { render_3d_on = 1; }, false},
        {"a timed public play", [] { Multi_PublicPlayFlag_timeout = 5000; }, false},
        {"the microphone sampled for the guide vocal", [] { g_audio_flag = 4; }, false},
        {"the microphone sampled for the score", [] { g_basic_setting.ScoreOn = 1; }, false},
        {"scoring, paused", [] { g_basic_setting.ScoreOn = 1, g_paused_flag = true; }, true},
        {"a handwriting pause running", [] { g_DataIndex = 4; }, false},
        {"a tip shown", [] { g_tip_time_out = 1; }, false},
        {"labels flying", [] { Select_song_move_flag = 1; }, false},
        {"the preview opening", [] { g_proc_preview_flag = 1; }, false},
    };
    // Everything that keeps a pass from resting, cleared.
    auto quiet = [] {
        // Has to clear each global that a row sets, apart from the three given their values in the
        // loop. A flag left over from one row would keep the following ones from resting and hide
        // what they test.
        g_SetupData.VGA_BG = 0;
        g_SetupFlag = 0;
        g_USB_Mode = 0;
        g_DVD_Mode = 0;
        vga_setup_flag = 0;
        render_3d_on = 0;
        Multi_PublicPlayFlag_timeout = 0;
        g_audio_flag = 0;
        g_paused_flag = false;
        g_DataIndex = 0;
        g_tip_time_out = 0;
        Select_song_move_flag = 0;
        g_proc_preview_flag = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quiet();
        // These three values are the state that rests: touch pages wanted, but the video filling
        // the screen. They come before the row's own change, which may override them.
        g_basic_setting.VGADemand = 1;
        g_basic_setting.ScoreOn = 0;
        g_pip_status = 2;
        c.set();
        EXPECT_EQ(vexo_main_loop_at_rest(), c.rest);
    }
    quiet();
    g_pip_status = 0;
    // Clears the whole structure, not just the two fields used here, so that later tests in this
    // process start from zeros.
    memset(&g_basic_setting, 0, sizeof g_basic_setting);
}
