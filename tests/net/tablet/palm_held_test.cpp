// The tablet answered while work holds the main loop: from the waits of that work (its key poll,
// the platform's sleeps), without a key pressed into it, and with an order kept for its end.
#include <functional>
#include <thread>
#include <unistd.h>

#include "core/catalogue/catalogue_lock.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/peers/peer_tablet.h"
#include "playback/effects/sound_effects.h"
#include "support/manual_clock.h"
#include "support/player_stand_in.h"
#include "net/tablet/tablet_rig.h"
#include "tv_ui/play_list.h"

namespace {
using Bytes = PeerTablet::Bytes;

struct PalmHeld : TabletRig {
    std::unique_ptr<PeerTablet> tablet;

    void SetUp() override {
        TabletRig::SetUp();
        tablet = std::make_unique<PeerTablet>(root.dir());
        ASSERT_TRUE(tablet->ok());
        init_udp_sock_palm();
        ASSERT_GE(socket_receive_palm, 0);
        Box_IR = 0;
        g_org_volume = 50;
        Mic1_Value = 4;
        plat_set_long_sleep_turn(vexo_main_held_turn);  // as the machine's start sets it
    }
    void TearDown() override {
        plat_set_long_sleep_turn(nullptr);
        vexo_main_served();
        if (vexo_main_loop_in_pass(nullptr)) vexo_main_loop_wait();
        close(socket_receive_palm);
        socket_receive_palm = -1;
        tablet.reset();
        Box_IR = 0;
        TabletRig::TearDown();
    }
    // A request sent (the manual clock moved on by a held turn's spacing); what came back by the
    // time wait() returned (empty: nothing).
    Bytes answer(uint8_t cmd, const Bytes& payload, const std::function<void()>& wait) {
        tablet->drain();
        EXPECT_TRUE(tablet->send(PeerTablet::frame(cmd, payload)));
        plat_clock_advance_us(MAIN_HELD_TURN_MS * 1000u);  // a held turn comes that often
        wait();
        Bytes got = tablet->receive(0);
        // What was not answered is not left for the next case.
        if (got.empty()) {
            vexo_main_served();
            palm_serve_held();
            tablet->drain();
        }
        return got;
    }
};

void key_poll() { Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0); }

// The main thread's waits answer once the pass has gone on MAIN_HELD_MS without the tablet's turn,
// and only where a turn is safe: not outside a pass (the main loop's own wait), not on another
// thread, not inside the remote clients' own turn, not in the middle of an edit of the play list
// or the catalogue. A notice left up for a second is such a wait; a pass's short sleep (a page
// drawn in steps) is not.
TEST_F(PalmHeld, TheWaitsOfWorkThatHoldsTheMainLoopAnswerTheTablet) {
    ManualClock clock;
    ring({5, 6});
    const Bytes listed = {20, 0, 0x8B, 242, '0', '0', '0', '0', '0', '0', '0', '5', '0', '0', '0', '0', '0', '0', '0', '6'};
    enum Where { Outside, Young, Poll, Wait, Notice, OtherThread, PassSleep, ClientsTurn, RingEdit, CatalogueEdited };
    const struct {
        const char* name;
        Where where;
        bool answered;
    } cases[] = {
        {"outside a pass", Outside, false},
        {"a pass younger than the hold", Young, false},
        {"the key poll of a held pass", Poll, true},
        {"the timed wait of a held pass", Wait, true},
        {"a notice a held pass leaves up", Notice, true},
        {"the timed wait of another thread", OtherThread, false},
        {"a sleep of a slow pass", PassSleep, false},
        {"inside the remote clients' own turn", ClientsTurn, false},
        {"inside an edit of the play list", RingEdit, false},
        {"inside an edit of the catalogue", CatalogueEdited, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vexo_main_served();
        if (c.where != Outside) vexo_main_loop_pass_begins();
        if (c.where != Young) plat_clock_advance_us(MAIN_HELD_MS * 1000u);
        const Bytes got = answer(243, {}, [&] {
            switch (c.where) {
            case Wait: vexo_sleep_unless_shutdown(1); break;
            case OtherThread: std::thread([] { vexo_sleep_unless_shutdown(1); }).join(); break;
            case Notice: BKNI_Sleep(PLAT_LONG_SLEEP_MS); break;
            case PassSleep: BKNI_Sleep(PLAT_LONG_SLEEP_MS - 1); break;
            case ClientsTurn: {
                RemoteClientsTurn turn;
                key_poll();
                break;
            }
            case RingEdit: {
                PlayListLock lock(0);
                key_poll();
                break;
            }
            case CatalogueEdited: {
                CatalogueEdit edit(g_catalogue_lock);
                key_poll();
                break;
            }
            default: key_poll(); break;
            }
        });
        EXPECT_EQ(got, c.answered ? listed : Bytes{});
        EXPECT_EQ(vexo_main_held(), c.answered);
        vexo_main_served();
        if (vexo_main_loop_in_pass(nullptr)) vexo_main_loop_wait();
    }
}

// A key command is answered with the state as it stays and presses no key into the work; an
// order is taken and kept, and the filler it would end plays on until the main loop comes round.
TEST_F(PalmHeld, HeldKeysAreAnsweredNotPressedAndAnOrderStartsOnceTheMainLoopComesRound) {
    ManualClock clock;
    HeldMainLoop held;
    ring({}, 3);
    F9_Flag = 1;
    g_paused_flag = false;
    struct {
        const char* name;
        uint8_t cmd;
        Bytes reply;
    } keys[] = {
        {"volume up", 2, {0x05, 0x00, 0x8B, 2, 50}},
        {"volume down", 3, {0x05, 0x00, 0x8B, 2, 50}},
        {"pause", 89, {0x05, 0x00, 0x8B, 89, 1}},  // playing, and so it stays
        {"stop", 25, {0x04, 0x00, 0x8B, 247}},
        {"a microphone step", 106, {0x04, 0x00, 0x8B, 106}},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(answer(k.cmd, {}, key_poll), k.reply);
        EXPECT_EQ(Box_IR, 0);
        EXPECT_EQ(g_org_volume, 50u);
        EXPECT_EQ(Mic1_Value, 4);
    }
    Bytes order{1};
    for (char d : std::string("00000011")) order.push_back((uint8_t)d);
    EXPECT_EQ(answer(242, order, key_poll), (Bytes{0x05, 0x00, 0x8B, 0xF7, 0}));
    EXPECT_EQ(list(), std::vector<int>{11});
    EXPECT_TRUE(palm_order_waiting());
    EXPECT_EQ(g_ir_key_received.load(), 0) << "the filler was not ended";

    // The pass's own turn: the hold ends and the order starts.
    PlayerStandIn player;
    palm_serve();
    EXPECT_FALSE(vexo_main_held());
    EXPECT_FALSE(palm_order_waiting());
    EXPECT_EQ(player.taken(), std::vector<int>{25});
}
}  // namespace
