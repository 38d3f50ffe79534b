// A tablet's requests while the machine does long work that holds its main loop, on three
// machines: the TV setup's tools (the batch add's overwrite question and end page, the batch
// delete's end page, a recording from a stick and from a DVD, whose drives read at a stick's and
// a drive's pace), the program update from a stick (its question, its run and restart page), and
// the one from the touch setup (its run and result). In each, an inquiry and an order are
// answered within a second, on a tablet of the test's own that times them, while the work is
// still under way; an order is kept (the first plays as the setup is left, the others wait behind
// it in the order they came, each once), or is refused where no list survives (the restart an
// update asks for). A tablet's
// retry of an unanswered order cannot order a song twice: the peer's order, which a tablet would
// send again after 3 s without an answer, is answered.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "net/tablet/palm.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_usb_disk.h"
#include "platform/peers/peer_panel.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_media.h"
#include "system/remote_press.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "system/tv_setup_walk.h"
#include "system/usb_disks.h"

namespace fs = std::filesystem;

namespace {
using Bytes = PeerTablet::Bytes;
const std::string kSongBuilt = "(player_build_chain): g_play_path = /mnt/net1/song/1/00/";
std::string number(int five) { return "000" + std::to_string(five); }

// A machine of the TV setup's long work (prepare lays out its root), a tablet of the test's own
// beside the peer's.
struct TvWork : TvSetupWalk {
    using TvSetupWalk::TvSetupWalk;
    PeerTablet tablet{m.root.dir(), 3};
};

// One request and its answer, timed in real ms.
struct Answer {
    Bytes reply;
    uint64_t ms;
};
Answer ask(PeerTablet& tablet, uint8_t cmd, const Bytes& payload = {}) {
    tablet.drain();
    const uint64_t start = plat_real_ms();
    Bytes reply = tablet.request(cmd, payload, 3000);
    return {reply, plat_real_ms() - start};
}
Bytes order_of(int five) {
    Bytes p{1};
    const std::string n = number(five);
    p.insert(p.end(), n.begin(), n.end());
    return p;
}
std::vector<std::string> listed(const Bytes& reply) {
    std::vector<std::string> songs;
    for (size_t at = 4; at + 8 <= reply.size(); at += 8) songs.emplace_back(reply.begin() + (long)at, reply.begin() + (long)at + 8);
    return songs;
}

// A long work of the table: how it is begun (ending with the work under way), whether it is
// still under way (its end not yet logged), how it is left, the song a guest orders meanwhile
// (0: none) and the order's answer's status.
struct Work {
    const char* name;
    std::function<void()> begin;
    std::function<bool()> under_way;
    std::function<void()> leave;
    int song;
    uint8_t status;
};

// The requests during one work: an order (when the row has one), then an inquiry that lists it.
void requests_during(PeerTablet& tablet, const Work& w, std::vector<std::string>& kept, const std::string& log_of_work) {
    SCOPED_TRACE(w.name);
    if (w.song != 0) {
        const Answer order = ask(tablet, 242, order_of(w.song));
        const Bytes want = w.status == 0 ? Bytes{0x05, 0x00, 0x8B, 0xF7, 0} : Bytes{0x07, 0x00, 0x8B, 0xF7, w.status, 0, 1};
        EXPECT_EQ(order.reply, want) << log_of_work;
        EXPECT_LE(order.ms, 1000u);
        if (w.status == 0) kept.push_back(number(w.song));
    }
    const Answer inquiry = ask(tablet, 243);
    if (inquiry.reply.size() < 4) {
        ADD_FAILURE() << "no answer to the inquiry\n" << log_of_work;
        return;
    }
    EXPECT_EQ(inquiry.reply[3], 242);
    EXPECT_LE(inquiry.ms, 1000u);
    const std::vector<std::string> songs = listed(inquiry.reply);
    for (const std::string& k : kept) EXPECT_EQ(std::count(songs.begin(), songs.end(), k), 1) << k;
    EXPECT_TRUE(w.under_way()) << "the work ended before the answers came: they prove nothing";
}

// The works of one machine in turn, the tablet's requests during each; the orders kept.
std::vector<std::string> run_works(PeerTablet& tablet, const std::vector<Work>& works, KvodProcess& kvod,
                                   const size_t& from) {
    std::vector<std::string> kept;
    for (const Work& w : works) {
        w.begin();
        if (testing::Test::HasFatalFailure()) return kept;
        requests_during(tablet, w, kept, kvod.since(from));
        EXPECT_EQ(kvod.err().find(kSongBuilt, from), std::string::npos) << w.name << ": an order started inside the work";
        w.leave();
        if (testing::Test::HasFatalFailure()) return kept;
    }
    return kept;
}

// The TV setup's tools, one machine: the batch add, the batch delete and the recordings; the
// songs ordered meanwhile play once the setup is left.
void tv_setup_tools() {
    TvWork t(song_disk_and_drive);
    TvDemo& m = t.m;
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(t.tablet.ok());
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    size_t from = 0;
    const auto mark = [&] { from = m.kvod.err().size(); };
    const auto not_yet = [&](const std::string& end) { return [&, end] { return !t.logged(end, from); }; };
    std::vector<std::string> peer_kept;
    // The batch tools' pages, as they log their lines: the chooser's hint, its folder, the
    // overwrite question's count, the end page's hint.
    const std::string chooser = "(batch_text): (192,420) ", folder = "(batch_text): (192,175) songs/",
                      question = "(batch_text): (570,245) ", end_page = "(batch_text): (248,423) ";
    const std::vector<Work> works = {
        {"batch add, its overwrite question",
         [&] {
             ASSERT_TRUE(open_setup(m.peer, m.kvod) && t.keys("down ok") && t.to_item(2)) << m.kvod.err();
             ASSERT_TRUE(t.key_then("ok", chooser) && t.key_then("ok", folder)) << m.kvod.err();
             mark();
             ASSERT_TRUE(t.key_then("pause", question)) << m.kvod.err();
         },
         not_yet("batch add from /mnt/net2/songs ended"), [&] { ASSERT_TRUE(t.keys("delete")) << m.kvod.err(); }, 10040, 0},
        {"batch add, its end page",
         [&] {
             ASSERT_TRUE(t.wait_log("batch add from /mnt/net2/songs ended", from) && t.wait_log(end_page, from)) << m.kvod.err();
             mark();
         },
         not_yet("IR_KEY = 0x40,"), [&] { ASSERT_TRUE(t.keys("back")) << m.kvod.err(); }, 10041, 0},
        {"batch delete, its end page",
         [&] {
             ASSERT_TRUE(t.to_item(4) && t.key_then("ok", chooser) && t.key_then("ok", folder)) << m.kvod.err();
             ASSERT_TRUE(t.key_then("pause", "batch delete asks: ") && t.key_then("ok", "batch delete of /mnt/net2/songs/del_song_8.txt ended"))
                 << m.kvod.err();
             ASSERT_TRUE(t.wait_log(end_page, from)) << m.kvod.err();
             mark();
         },
         not_yet("IR_KEY = 0x40,"), [&] { ASSERT_TRUE(t.keys("back")) << m.kvod.err(); }, 10042, 0},
        {"a recording from a stick, its copy",
         [&] {
             ASSERT_TRUE(t.swap_stick(clips_stick)) << m.kvod.err();
             ASSERT_TRUE(t.to_item(5) && t.key_then("ok", "usb_list_total_count = 1")) << m.kvod.err();
             ASSERT_TRUE(t.key_then("ok ok", "g_play_path = /mnt/net2/clips/")) << m.kvod.err();
             ASSERT_TRUE(t.keys("ok down ok pause 1")) << m.kvod.err();
             mark();
             ASSERT_TRUE(t.key_then("pause", "buff_size = ")) << m.kvod.err();
             // The peer's order, which would be sent again 3 s later unanswered, as a tablet does.
             const size_t said = m.peer.log().size();
             m.peer.say("tablet order 10064");
             ASSERT_TRUE(peer_wait_until([&] { return m.peer.log().find("tablet reply: ", said) != std::string::npos; }, 10000));
             EXPECT_NE(m.peer.log().find("tablet reply: 05 00 8B F7 00 (order taken)", said), std::string::npos)
                 << m.peer.log().substr(said);
             peer_kept.push_back(number(10064));
         },
         not_yet("add_songcount = "),
         [&] { ASSERT_TRUE(t.wait_log("add_songcount = ", from) && t.keys("back")) << m.kvod.err(); }, 10043, 0},
        {"a recording from a DVD, its copy",
         [&] {
             PlatCdromState disc;
             disc.disc = std::string(KVOD_TEST_DISCS) + "/dvd.iso";
             ASSERT_EQ(plat_cdrom_set_state(disc), 0);
             ASSERT_TRUE(t.to_item(1) && t.key_then("ok", "g_DVD_cur_cell = 0 ************", 60000)) << m.kvod.err();
             ASSERT_TRUE(t.keys("ok pause 1")) << m.kvod.err();
             mark();
             ASSERT_TRUE(t.key_then("pause", "(MTRecordDVD_Pick_Out): path = /mnt/net1/song/s-")) << m.kvod.err();
         },
         not_yet("copy time = "),
         [&] { ASSERT_TRUE(t.wait_log("add_songcount = ", from, 120000) && t.keys("back")) << m.kvod.err(); }, 10044, 0},
    };
    std::vector<std::string> kept = run_works(t.tablet, works, m.kvod, from);
    if (testing::Test::HasFatalFailure()) return;
    kept.insert(kept.begin() + 3, peer_kept.begin(), peer_kept.end());  // ordered during the stick's copy, first
    // Out of the setup the first song kept plays, the others wait behind it in the order they
    // came, each once.
    mark();
    ASSERT_TRUE(t.keys("back back")) << m.kvod.err();
    ASSERT_TRUE(t.wait_log(kSongBuilt + kept.front().substr(3) + ".", from)) << m.kvod.since(from);
    EXPECT_EQ(m.kvod.since(from).find(kSongBuilt), m.kvod.since(from).find(kSongBuilt + kept.front().substr(3) + "."))
        << "another song played first\n" << m.kvod.since(from);
    const Answer list = ask(t.tablet, 243);
    EXPECT_EQ(listed(list.reply), kept);
    EXPECT_EQ(m.stop(), 0);
}

// The program update from a stick, one machine: its question waits for Start (an order is kept,
// as in the rest of the setup), then the run and its restart page, where no list is kept.
void stick_update() {
    TvWork t(song_disk_and_update);
    TvDemo& m = t.m;
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(t.tablet.ok());
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    size_t from = 0;
    const auto mark = [&] { from = m.kvod.err().size(); };
    const std::vector<Work> works = {
        {"the stick update, its question",
         [&] {
             ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.err();
             ASSERT_TRUE(t.to_item(4, 0) && t.keys("ok") && t.to_item(5, 4) && t.keys("ok ok")) << m.kvod.err();
             // The question: Start or Back, in red.
             ASSERT_TRUE(m.tv.shows([](const TvPicture& p) { return p.has(216, 343, 246, 375, is_red) && p.has(248, 379, 400, 411, is_red); }))
                 << m.kvod.err();
             mark();
         },
         [&] { return !t.logged("update from the drive ended", from); }, [] {}, 10047, 0},
        {"the stick update, its run and restart page",
         [&] {
             ASSERT_TRUE(t.key_then("pause", "update from the drive ended")) << m.kvod.err();
             // From [Start] the restart is certain: the guest whose song the question page took
             // is told on the TV that the list ends with it.
             EXPECT_TRUE(t.logged("TV notice: ", from)) << m.kvod.since(from);
             mark();
         },
         [] { return true; }, [] {}, 10045, PALM_ORDER_NOT_KEPT},
    };
    run_works(t.tablet, works, m.kvod, from);
    EXPECT_EQ(m.stop(), 0);
}

// The touch setup's program update, one machine: its run and its result, which waits for the
// restart.
void touch_update() {
    ThreeDMachine m(touch_update_root(), kSlowDrives);
    ASSERT_TRUE(m.ready()) << m.stop("not ready");
    PeerTablet tablet(m.root, 3);
    ASSERT_TRUE(tablet.ok());
    Snapshots snaps{m.kvod};
    size_t from = 0;
    const std::vector<Work> works = {
        {"the touch setup's update, its run and result",
         [&] {
             const std::string failed = run_touch_update(m.panel, snaps, m.kvod, "long-work-update", from);
             ASSERT_EQ(failed, "") << m.stop(failed);
         },
         [] { return true; }, [] {}, 10046, PALM_ORDER_NOT_KEPT},
    };
    run_works(tablet, works, m.kvod, from);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
    fs::remove_all(m.root);
}

enum class Machine { TvSetupTools, StickUpdate, TouchUpdate };
class LongWorkTablet : public testing::TestWithParam<Machine> {};

TEST_P(LongWorkTablet, EveryRequestIsAnsweredWithinASecondAndEachOrderKeptOrRefused) {
    switch (GetParam()) {
    case Machine::TvSetupTools: tv_setup_tools(); break;
    case Machine::StickUpdate: stick_update(); break;
    case Machine::TouchUpdate: touch_update(); break;
    }
}

std::string machine_name(const testing::TestParamInfo<Machine>& p) {
    switch (p.param) {
    case Machine::TvSetupTools: return "TvSetupTools";
    case Machine::StickUpdate: return "StickUpdate";
    default: return "TouchUpdate";
    }
}

INSTANTIATE_TEST_SUITE_P(LongWork, LongWorkTablet,
                         testing::Values(Machine::TvSetupTools, Machine::StickUpdate, Machine::TouchUpdate), machine_name);
}  // namespace
