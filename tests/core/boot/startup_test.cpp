/*
 * Checks what the program does on its way into the main loop and out of it: the restart marker,
 * the first volume and skin, the order in which threads come up, and the signal handlers. Paths
 * that end the process run as death tests, in a child process, so a test there compares the exit
 * status and stderr. The other tests run in the test process itself and work on globals, the clock
 * mode and signal dispositions that later tests share, which is why they end by setting such state
 * back.
 */
#include <csignal>
#include <gtest/gtest.h>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_thread.h"
#include "playback/vexo_player_tv.h"
#include "support/skin_tree.h"
#include "support/test_root.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
// Manual time for one scope: a wait then moves plat_clock_ms() on without taking real time. The
// destructor ends it on every way out of the test, a failed ASSERT included.
struct ManualClock {
    ManualClock() { plat_clock_set_manual(true); }
    ~ManualClock() { plat_clock_set_manual(false); }
};
}  // namespace

// The marker is an empty file, so its presence alone counts. The command server is started first,
// and the marker is written before the check runs.
TEST(Startup, RestartMarkerIsAnnouncedRemovedAndWaitedFor) {
    TestRoot root;
    ASSERT_EQ(plat_cmdserver_start(), 0);
    init_command_msg();
    root.write("/tmp/restart0", "");
    ManualClock manual;
    uint64_t t0 = plat_clock_ms();
    // Both clocks are read before the call: the manual one shows that the wait was asked for, the
    // real one that nobody sat through it.
    uint64_t real0 = plat_real_ms();
    CaptureFd out(1);
    vexo_check_restart_marker();
    EXPECT_EQ(out.finish(), "no hdmi conneted, need restart main .... ");
    EXPECT_FALSE(root.exists("/tmp/restart0"));
    EXPECT_EQ(root.read("/tmp/restart"), "restart\n");
    EXPECT_GE(plat_clock_ms() - t0, 20000u);  // the 20 s wait ...
    EXPECT_LT(plat_real_ms() - real0, 5000u);  // ... costs no real time
    plat_cmdserver_stop();
    // The id is a global that outlives the test, so the one of the stopped server is not left
    // behind.
    command_msg_id = -1;
}

// Manual time stands still unless something waits, so an equal reading means that no wait took
// place, not even a short one.
TEST(Startup, WithoutTheMarkerNothingHappens) {
    TestRoot root;
    ManualClock manual;
    uint64_t t0 = plat_clock_ms();
    vexo_check_restart_marker();
    EXPECT_EQ(plat_clock_ms(), t0);
    EXPECT_FALSE(root.exists("/tmp/restart"));
}

// The same marker beside /dev/sr0 ends the process with status 0 instead of waiting. The empty
// pattern accepts whatever the child prints.
TEST(StartupDeathTest, RestartMarkerWithAnOpticalDriveEndsTheProcess) {
    TestRoot root;
    root.write("/tmp/restart0", "");
    root.write("/dev/sr0", "");
    EXPECT_EXIT(vexo_check_restart_marker(), ::testing::ExitedWithCode(0), "");
}

// The flag chooses the source and the cap comes after the choice: with the flag at 1, 180 becomes
// 100 and the system's 65 is ignored; with it at 0, 120 becomes 100.
TEST(Startup, VolumeComesFromPublicPlayOrTheSystemAndStopsAt100) {
    struct Case {
        unsigned char public_flag;
        int public_volume, system_volume;
        uint32_t volume;
    } cases[] = {{0, 90, 65, 65}, {1, 90, 65, 90}, {1, 180, 65, 100}, {0, 0, 120, 100}};
    for (const Case& c : cases) {
        Multi_PublicPlayFlag = c.public_flag;
        Multi_PublicPlayVolume = c.public_volume;
        g_SystemVolume = c.system_volume;
        vexo_startup_volume();
        EXPECT_EQ(g_BBEVolume, c.volume);
        EXPECT_EQ(g_org_volume.load(), c.volume);
    }
    Multi_PublicPlayFlag = 0;
    g_SystemVolume = 100;
}

// A skin set that start-up cannot show gives the classic skin: the 3-D skin without its tab
// packs for the language, or a skin whose folder is not there.
TEST(Startup, ASkinThatCannotBeShownStartsTheClassicSkin) {
    const std::vector<std::string>& three = kSkinFolders;
    const std::vector<std::string> whole = with(kSkinFolders, kTabPacks);
    struct Case {
        const char* what;
        std::vector<std::string> names;
        char language;
        unsigned char set, started;
    } const cases[] = {
        {"the whole 3-D skin", whole, '0', 2, 2},
        {"the 3-D skin without tab packs", three, '0', 2, 0},
        {"the 3-D skin without its English tab packs", whole, '2', 2, 0},
        {"the second classic skin", three, '0', 1, 1},
        {"the second classic skin's folder missing", {"img1/", "img3/"}, '0', 1, 0},
    };
    TestRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one root, so each tree has to replace the one before: the last case
        // needs a folder gone that the fourth case had.
        make_skin_tree(root, c.names);
        g_SetupData.Language = c.language;
        g_SetupData.VGA_BG = c.set;
        // The folders are read again after each change of the tree and before the check that picks
        // the skin.
        Read_DIR("/mnt/vod_tolm/vexo");
        vexo_startup_skin_check();
        EXPECT_EQ(g_SetupData.VGA_BG, c.started);
    }
    g_SetupData.VGA_BG = 0;
    g_SetupData.Language = 0;
}

TEST(StartupDeathTest, AFailedThreadStartEndsWithMinusOneBeforeTheMainLoop) {
    TestRoot root;
    // An exit status keeps eight bits, so -1 arrives as 255. A start-up that returned would reach
    // exit(3) and fail the test by its status.
    EXPECT_EXIT(
        {
            plat_thread_set_fail(true);
            vexo_startup();
            fprintf(stderr, "main loop reached");
            exit(3);
        },
        ::testing::ExitedWithCode(255), "\\[tv_marquee,");  // the first thread started
}

// The player thread mirrors the TV picture onto the touch screen from its first song on, through
// the page surface: the start-up makes that surface before the thread exists. The gate looks at
// the moment the player thread would start, then stops the start-up there.
TEST(StartupDeathTest, ThePlayerThreadStartsAfterThePageSurfacesAreMade) {
    TestRoot root;
    EXPECT_EXIT(
        {
            plat_thread_set_gate([](void* (*body)(void*)) {
                // Other threads start as usual. Refusing this one makes the start-up end with 255,
                // and the text written here is what the parent matches.
                if (body != vexo_player_tv) return true;
                fprintf(stderr, g_tmp_tbuf.surface[0] != nullptr ? "page surface made" : "page surface missing");
                return false;
            });
            vexo_startup();
            exit(3);
        },
        ::testing::ExitedWithCode(255), "page surface made");
}

// The shutdown path: an asked-for end is a success, a crash is not.
TEST(SignalDeathTest, CleanupEndsWithZeroOnTerminateAndNonZeroOnACrash) {
    // A crash reports 128 plus the signal number, the shell's convention: SIGSEGV, 11 on Linux,
    // gives 139.
    struct Case {
        int signo;
        int status;
    } cases[] = {{SIGTERM, 0}, {SIGINT, 0}, {SIGSEGV, 128 + SIGSEGV}, {SIGABRT, 128 + SIGABRT}};
    for (const Case& c : cases) {
        TestRoot root;
        EXPECT_EXIT(
            {
                Signal_Initial();
                raise(c.signo);
                vexo_shutdown_point();  // terminate and interrupt end here, at the safe point
                exit(3);
            },
            ::testing::ExitedWithCode(c.status), "EXIT")
            << c.signo;
    }
}

// The mask of each handler holds its own signal and those before it in sigs, so the order of that
// array matters. For SIGINT, at index 2, SIGABRT, SIGTERM and SIGINT are blocked, SIGSEGV and
// SIGILL are not.
TEST(Signals, HandlerMasksGrowInOrderAndSigpipeIsIgnored) {
    struct sigaction saved[6];
    const int sigs[] = {SIGABRT, SIGTERM, SIGINT, SIGSEGV, SIGILL, SIGPIPE};
    // With a null new action sigaction only reads, so this saves the dispositions before
    // Signal_Initial replaces them.
    for (int i = 0; i < 6; i++) sigaction(sigs[i], nullptr, &saved[i]);
    Signal_Initial();
    for (int i = 0; i < 5; i++) {
        struct sigaction now;
        sigaction(sigs[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, sig_handler);
        for (int j = 0; j < 5; j++)
            EXPECT_EQ(sigismember(&now.sa_mask, sigs[j]), j <= i ? 1 : 0) << i << "," << j;
    }
    struct sigaction pipe;
    sigaction(SIGPIPE, nullptr, &pipe);
    EXPECT_EQ(pipe.sa_handler, SIG_IGN);
    // Index 1 is SIGTERM: its earlier disposition has to be kept in g_SignalTermination.
    EXPECT_EQ(g_SignalTermination.sa_handler, saved[1].sa_handler);
    for (int i = 0; i < 6; i++) sigaction(sigs[i], &saved[i], nullptr);
}
