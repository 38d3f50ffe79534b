// The main loop's final wait: its pace from busy to idle, the manual clock's 1 ms per pass, and
// the input sources that wake it.
#include <gtest/gtest.h>

#include "core/boot/main_loop_wait.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_wake.h"
#include "support/manual_clock.h"
#include "support/serial_links.h"

TEST(MainLoopWait, ThePaceHoldsOneMillisecondAfterBusyPassesThenGrowsToTheIdleBoundAndRests) {
    static_assert(MAIN_LOOP_IDLE_MS > 16 && MAIN_LOOP_IDLE_MS <= 20);
    static_assert(MAIN_LOOP_REST_MS >= 1000);
    const unsigned none = ~0u;
    struct Step {
        const char* what;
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
        if (i == 150) plat_main_wake();
        vexo_main_loop_wait();
    }
    EXPECT_EQ(plat_clock_us() - t0, 300000u);
}

TEST(MainLoopWait, AByteOnEitherSerialLinkWakesTheMainLoop) {
    SerialLinks links;
    for (PeerPanel::Link link : {PeerPanel::FrontPanel, PeerPanel::KeyBox}) {
        SCOPED_TRACE(link == PeerPanel::FrontPanel ? "front panel" : "key box");
        plat_main_wait(0);
        links.feed(link, link == PeerPanel::FrontPanel ? Bytes{0x8A, 0x0E} : Bytes{0x97, 0x05});
        EXPECT_TRUE(plat_main_wait(60000));
    }
}
