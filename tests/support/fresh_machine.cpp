// Every test starts from the machine as a fresh process holds it, whatever the test before it
// left: the tests of one binary share one process, and ran whole, shuffled or repeated a state one
// test leaves must not decide the next. Each fixture still sets what it looks at; this clears what
// one test left where the next does not look for it. A thread a test starts is its own to stop.
#include <cstring>
#include <gtest/gtest.h>

#include "core/log/log_repeats.h"
#include "net/tablet/palm_parts.h"
#include "platform/host/plat_clock.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"

namespace {
void fresh_machine() {
    // No count of lines an earlier test repeated is written into the output of the next one.
    log_repeat_take_all();
    plat_clock_set_manual(false);
    // A key posted for a player that no test ran would be the next player's first key.
    ir_key_clear();
    // An empty play list of the full ring.
    OrderSongCount = 0;
    g_cur_point = g_save_point = 0;
    SONG_LIMIT = PLAY_LIST_ROWS;
    for (SONGDATA& s : g_Play_List) memset(&s, ' ', sizeof s);
    palm_effect_reset();
}

class FreshMachine : public testing::EmptyTestEventListener {
    // Before the fixture is made: its members and SetUp build on the fresh state.
    void OnTestStart(const testing::TestInfo&) override { fresh_machine(); }
};

[[maybe_unused]] const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshMachine);
    return true;
}();
}  // namespace
