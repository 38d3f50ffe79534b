// A stop asked for while the main thread waits inside a page or a tool: the wait's turn ends the
// machine there (Cleanup, "EXIT", status 0) instead of returning to the page, which could take
// it for an answer or wait on; where the shutdown cannot run safely (another thread, an edit of
// the play list or of the catalogue under way) the wait returns and the stop comes later, and a
// crash's request is left to the crashing thread's own Cleanup.
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/boot/main_loop_wait.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "support/test_root.h"
#include "tv_ui/play_list.h"

namespace {
// The exit status of a child whose wait came back to its caller.
constexpr int kWaitReturned = 7;

void key_poll() { Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0); }

enum class Where { PassPoll, StartUpPoll, PassWait, Notice, ClientsTurn, OtherThread, RingEdit, CatalogueEdited };

// The wait of a page at where, with the stop already asked for.
void wait_at(Where where) {
    switch (where) {
    case Where::PassPoll:
    case Where::StartUpPoll: key_poll(); break;
    case Where::PassWait: vexo_sleep_unless_shutdown(1000); break;
    case Where::Notice: BKNI_Sleep(PLAT_LONG_SLEEP_MS); break;
    case Where::ClientsTurn: {
        RemoteClientsTurn turn;
        key_poll();
        break;
    }
    case Where::OtherThread: std::thread([] { vexo_sleep_unless_shutdown(1000); key_poll(); }).join(); break;
    case Where::RingEdit: {
        PlayListLock lock(0);
        key_poll();
        break;
    }
    case Where::CatalogueEdited: {
        CatalogueEdit edit(g_catalogue_lock);
        key_poll();
        break;
    }
    }
}

[[noreturn]] void stop_during(Where where, int signo) {
    alarm(30);  // a hang ends the child by SIGALRM, which the test sees as a failure
    plat_set_long_sleep_turn(vexo_main_held_turn);  // as the machine's start sets it
    if (where != Where::StartUpPoll) vexo_main_loop_pass_begins();
    vexo_request_shutdown(signo);
    wait_at(where);
    _exit(kWaitReturned);
}
}  // namespace

TEST(MainHeldStopDeathTest, AStopEndsTheMachineInTheWaitWhereTheShutdownCanRun) {
    const struct {
        const char* name;
        Where where;
        int signo;
        bool ends_there;
    } cases[] = {
        {"the key poll of a page that holds the pass", Where::PassPoll, SIGTERM, true},
        {"the key poll of a page of the start-up", Where::StartUpPoll, SIGINT, true},
        {"the timed wait of a tool", Where::PassWait, SIGTERM, true},
        {"a notice left up", Where::Notice, SIGTERM, true},
        {"a wait inside the remote clients' turn", Where::ClientsTurn, SIGTERM, true},
        {"the waits of another thread", Where::OtherThread, SIGTERM, false},
        {"a wait inside an edit of the play list", Where::RingEdit, SIGTERM, false},
        {"a wait inside an edit of the catalogue", Where::CatalogueEdited, SIGTERM, false},
        // The crashing thread runs Cleanup itself: a wait inside it (on this thread, when it was
        // the one) must not begin another.
        {"a wait after a crash", Where::PassPoll, SIGSEGV, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRoot root;
        if (c.ends_there)
            EXPECT_EXIT(stop_during(c.where, c.signo), ::testing::ExitedWithCode(0), "EXIT");
        else
            EXPECT_EXIT(stop_during(c.where, c.signo), ::testing::ExitedWithCode(kWaitReturned), "");
    }
}
