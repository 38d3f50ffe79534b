// A tablet's requests while the demo machine is busy, through the peers: the TV setup (its menu
// or only its password page), the TV USB media mode and the touch setup, on both skins. Each
// request is answered within a second; an order is answered "taken", does not start while the
// mode holds playback, and plays first and once as the mode is left. During a disc, a song
// ordered to play next plays first once the disc is left.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_clock.h"
#include "platform/host/plat_hold.h"
#include "platform/peers/peer_tablet.h"
#include "system/both_screens.h"
#include "system/kvod_process.h"
#include "system/main_page_seen.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/touch_peer.h"
#include "tools/skin_setup_layout.h"

namespace fs = std::filesystem;

namespace {
using Bytes = PeerTablet::Bytes;
const std::string kBuilt = "(player_build_chain): g_play_path = ";
const std::string kSongBuilt = kBuilt + "/mnt/net1/song/";
const std::string kWaits = "the ordered song waits for the mode to end";
constexpr int kDiscKey = 215;

// The demo machine on a copy of the test run's demo root (classic or 3-D skin) with its optical
// drive, and a tablet of its own (host 3 of the machine's network, beside the peer's) whose
// answers the test times. held_at: a machine path whose first open the machine waits at until
// the test lets it go (release_hold), or "".
class Busy {
public:
    explicit Busy(bool classic, const std::string& held_at = "")
        : demo_(classic), held_(hold_at(held_at)), peer(demo_.root, {"--drive"}),
          kvod({"--root", demo_.root, "--snapshot-dir", "snaps"}),
          screens(kvod, std::string("busy-") + (classic ? "classic-" : "3d-")), tablet(demo_.root, 3) {}
    void release_hold() { fs::remove(demo_.root + PLAT_HOLD_AT_OPEN_FILE); }
    const std::string& root() const { return demo_.root; }
    // The public play runs, the machine took its own start-up key, and the tablet service answers
    // (the late answers of the earlier probes read, so that none is taken for a later request's).
    bool idle() {
        if (!demo_.copied || !peer.ready() || !tablet.ok()) return false;
        if (!(kvod.demo_idle() && peer_wait_until([&] { return !tablet.request(248, {}, 500).empty(); }, 30000)))
            return false;
        while (!tablet.receive(1000).empty()) {
        }
        return true;
    }
    // A request and its answer; how long the answer took in ms of real time.
    Bytes ask(uint8_t cmd, const Bytes& payload, uint64_t* ms) {
        tablet.drain();
        const uint64_t start = plat_real_ms();
        Bytes reply = tablet.request(cmd, payload, 3000);
        *ms = plat_real_ms() - start;
        return reply;
    }
    // A finger through the FIFO, held as a finger is.
    void tap(int x, int y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        peer.say("press " + at);
        usleep(300000);
        peer.say("release " + at);
    }
    bool touch_shows(const std::string& name, const std::function<bool(const std::string&)>& seen, int ms = 60000) {
        return screens.touch_shows(name, seen, ms);
    }

private:
    bool hold_at(const std::string& path) {
        if (path.empty()) return false;
        fs::create_directories(demo_.root + "/etc");
        std::ofstream(demo_.root + PLAT_HOLD_AT_OPEN_FILE) << path << "\n";
        return true;
    }
    DemoRootCopy demo_;  // made first, removed last
    bool held_;

public:
    PeerTool peer;
    KvodProcess kvod;
    BothScreens screens;
    PeerTablet tablet;
};

// An order of the songs numbered in the text ("00010042"); mode 2 plays them next.
Bytes order(const std::string& numbers, uint8_t mode = 1) {
    Bytes p{mode};
    p.insert(p.end(), numbers.begin(), numbers.end());
    return p;
}
// The song numbers of an ordered-list reply (8 characters each behind its 4-byte head).
std::vector<std::string> listed(const Bytes& reply) {
    std::vector<std::string> songs;
    for (size_t at = 4; at + 8 <= reply.size(); at += 8) songs.emplace_back(reply.begin() + (long)at, reply.begin() + (long)at + 8);
    return songs;
}
std::string ordered_path(const std::string& five_digits) { return kSongBuilt + "1/00/" + five_digits + "."; }

// The flags the next-song thread logged as it handed a song over ("" when it did not).
std::string handed_over(const std::string& log, const std::string& path) {
    const size_t at = log.find("(item_step): path = " + path);
    if (at == std::string::npos) return "";
    const size_t flags = log.find('\n', at);
    return flags == std::string::npos ? "" : log.substr(flags + 1, log.find('\n', flags + 1) - flags - 1);
}

// The first song built in the log, as its path from the song folder on ("" none).
std::string first_song_built(const std::string& log) {
    const size_t at = log.find(kSongBuilt);
    if (at == std::string::npos) return "";
    const size_t end = log.find('\n', at);
    return log.substr(at + kSongBuilt.size(), end == std::string::npos ? std::string::npos : end - at - kSongBuilt.size());
}

bool touch_password_shown(const std::string& png) {
    using namespace setup_layout;
    return shown_at(png, pswd_key(1).x + 12, pswd_key(1).y + 8) == 0xFF37474F;
}

// The ways the machine is busy, each entered from the idle public play and left as a guest does.
enum class Busyness { TvSetup, PasswordPage, UsbMedia, TouchSetup };
struct Case {
    const char* name;
    bool classic;
    Busyness busy;
};

void enter(Busy& m, const Case& c) {
    switch (c.busy) {
    case Busyness::TvSetup: ASSERT_TRUE(open_setup(m.peer, m.kvod)); break;
    case Busyness::PasswordPage: {
        const size_t from = m.kvod.log_size();
        ASSERT_TRUE(press(m.peer, m.kvod, "setup", 71));
        ASSERT_TRUE(m.kvod.wait_log(from, kPaused)) << m.kvod.since(from);
        break;
    }
    case Busyness::UsbMedia: {
        fs::create_directories(m.root() + "/mnt/net2");
        fs::copy_file(std::string(KVOD_TEST_MEDIA) + "/song_60s.mpg", m.root() + "/mnt/net2/a.mpg");
        m.peer.say("disk plug sdc1 vfat");
        ASSERT_TRUE(peer_wait_until([&] { return read_host_file(m.root() + "/tmp/mount_count") == "2"; }, 15000));
        const size_t from = m.kvod.log_size();
        ASSERT_TRUE(press_read(m.peer, m.kvod, "usb 1")) << m.kvod.since(from);
        ASSERT_TRUE(m.kvod.wait_log(from, kBuilt + "/mnt/net2/a.mpg")) << m.kvod.since(from);
        break;
    }
    case Busyness::TouchSetup:
        ASSERT_TRUE(service_panel_by_fifo(m, std::string(c.name) + "-service-panel"));
        m.tap(455 + 58, 348 + 53);  // the panel's setup icon
        ASSERT_TRUE(m.touch_shows(std::string(c.name) + "-password", touch_password_shown));
        break;
    }
}

void leave(Busy& m, const Case& c) {
    switch (c.busy) {
    case Busyness::TvSetup: {
        const size_t from = m.kvod.log_size();
        ASSERT_TRUE(press(m.peer, m.kvod, "back", 64));
        EXPECT_TRUE(m.kvod.wait_log(from, "SetupPageFlag = 0")) << "the setup menu was open";
        break;
    }
    case Busyness::PasswordPage: ASSERT_TRUE(press(m.peer, m.kvod, "back", 64)); break;
    case Busyness::UsbMedia: ASSERT_TRUE(press_read(m.peer, m.kvod, "back")); break;
    case Busyness::TouchSetup: m.tap(setup_layout::kPswdExit.cx(), setup_layout::kPswdExit.cy()); break;
    }
}

class BusyOrder : public testing::TestWithParam<Case> {};

TEST_P(BusyOrder, ARequestIsAnsweredAtOnceAndAnOrderPlaysFirstOnceTheModeIsLeft) {
    const Case& c = GetParam();
    Busy m(c.classic);
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    enter(m, c);
    if (testing::Test::HasFatalFailure()) return;

    size_t from = m.kvod.log_size();
    uint64_t ms = 0;
    EXPECT_EQ(m.ask(242, order("00010042"), &ms), (Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00})) << m.kvod.since(from);
    EXPECT_LE(ms, 1000u);
    const Bytes list = m.ask(243, {}, &ms);
    EXPECT_LE(ms, 1000u);
    ASSERT_GE(list.size(), 4u) << "no answer to the inquiry";
    EXPECT_EQ(list[3], 0xF2);
    const std::vector<std::string> songs = listed(list);
    EXPECT_NE(std::find(songs.begin(), songs.end(), "00010042"), songs.end()) << "the order is not listed";
    // Kept, and not started while the mode holds playback.
    ASSERT_TRUE(m.kvod.wait_log(from, kWaits)) << m.kvod.since(from);
    if (c.busy == Busyness::TouchSetup) {
        // The setup's screen stays as it was: no count of ordered songs drawn over it.
        EXPECT_TRUE(m.touch_shows(std::string(c.name) + "-after-the-order", touch_password_shown, 10000));
    }
    EXPECT_EQ(m.kvod.since(from).find(ordered_path("10042")), std::string::npos) << m.kvod.since(from);

    from = m.kvod.log_size();
    leave(m, c);
    ASSERT_TRUE(m.kvod.wait_log(from, ordered_path("10042"), 30000)) << m.kvod.since(from);
    EXPECT_EQ(first_song_built(m.kvod.since(from)).rfind("1/00/10042.", 0), 0u) << m.kvod.since(from);
    // Played once, as the guest's song (no public-play mark over it); public play follows it.
    ASSERT_TRUE(m.kvod.wait_log(from, ", F9_Flag = 1, OrderSongCount = ", 60000)) << m.kvod.since(from);
    EXPECT_EQ(count_of(m.kvod.since(from), ordered_path("10042")), 1u) << m.kvod.since(from);
    EXPECT_EQ(handed_over(m.kvod.since(from), "/mnt/net1/song/1/00/10042.").rfind("OriginalF9_Flag = 0, F9_Flag = 0,", 0), 0u)
        << m.kvod.since(from);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(BusyOrderMachine, BusyOrder,
                         testing::Values(Case{"classic-tv-setup", true, Busyness::TvSetup},
                                         Case{"3d-tv-setup", false, Busyness::TvSetup},
                                         Case{"3d-password-page", false, Busyness::PasswordPage},
                                         Case{"classic-usb-media", true, Busyness::UsbMedia},
                                         Case{"3d-usb-media", false, Busyness::UsbMedia},
                                         Case{"3d-touch-setup", false, Busyness::TouchSetup}),
                         [](const testing::TestParamInfo<Case>& p) {
                             std::string n = p.param.name;
                             std::erase(n, '-');
                             return n;
                         });

// The TV setup's password page over a song that plays on under it (its pause never met a running
// item: the player was held building it, at the open of public play's second song) and ends while
// the page stays open: the guest's song ordered meanwhile is not handed over inside the setup;
// the player waits, and the song plays first and once as the page is left.
TEST(BusyOrderMachine, AnOrderDuringASetupLongerThanTheSongUnderItStartsOnlyAsTheSetupIsLeft) {
    const std::string held = "/mnt/net1/song/1/20/12002.mpg";
    const std::string kHeld = "the ordered song waits for the mode to end: nothing is handed over";
    const Case c{"3d-password-page", false, Busyness::PasswordPage};
    Busy m(c.classic, held);
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log("kvod: held at the open of " + held, 60000)) << m.kvod.err();
    size_t from = m.kvod.log_size();
    ASSERT_TRUE(press(m.peer, m.kvod, "setup", 71));
    // Nothing runs to be paused: the page's pause is given up.
    ASSERT_TRUE(m.kvod.wait_log(from, "the player did not pause an item in", 30000)) << m.kvod.since(from);
    uint64_t ms = 0;
    EXPECT_EQ(m.ask(242, order("00010042"), &ms), (Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00})) << m.kvod.since(from);
    ASSERT_TRUE(m.kvod.wait_log(from, kWaits)) << m.kvod.since(from);

    // The song under the page starts, unpaused, and ends; the page stays open.
    from = m.kvod.log_size();
    m.release_hold();
    ASSERT_TRUE(m.kvod.wait_log(from, "(item_end): exit player loop", 30000)) << m.kvod.since(from);
    EXPECT_TRUE(m.kvod.wait_log(from, kHeld, 30000)) << m.kvod.since(from);
    EXPECT_EQ(m.kvod.since(from).find(ordered_path("10042")), std::string::npos) << m.kvod.since(from);

    from = m.kvod.log_size();
    leave(m, c);
    ASSERT_TRUE(m.kvod.wait_log(from, ordered_path("10042"), 30000)) << m.kvod.since(from);
    EXPECT_EQ(first_song_built(m.kvod.since(from)).rfind("1/00/10042.", 0), 0u) << m.kvod.since(from);
    ASSERT_TRUE(m.kvod.wait_log(from, "(item_start): enter player loop")) << m.kvod.since(from);
    EXPECT_EQ(count_of(m.kvod.since(from), ordered_path("10042")), 1u) << m.kvod.since(from);
    EXPECT_EQ(handed_over(m.kvod.since(from), "/mnt/net1/song/1/00/10042.").rfind("OriginalF9_Flag = 0, F9_Flag = 0,", 0), 0u)
        << m.kvod.since(from);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

// During a video CD three songs are ordered, then a fourth to play next: it stands first in the
// list, and plays first once the disc is left, the three after it in their order.
TEST(BusyOrderMachine, ASongOrderedNextDuringADiscPlaysFirstOnceTheDiscIsLeft) {
    Busy m(false);
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    m.peer.say("disc insert " + std::string(KVOD_TEST_DISCS) + "/vcd.cue");
    size_t from = m.kvod.log_size();
    ASSERT_TRUE(press(m.peer, m.kvod, "disc", kDiscKey));
    ASSERT_TRUE(m.kvod.wait_log(from, "g_DVD_Mode = 1, CD_Flag = 1, copy_disc_flag")) << m.kvod.since(from);

    from = m.kvod.log_size();
    uint64_t ms = 0;
    EXPECT_EQ(m.ask(242, order("000100300001003100010032"), &ms), (Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00}));
    EXPECT_EQ(m.ask(242, order("00010033", 2), &ms), (Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00}));
    EXPECT_EQ(listed(m.ask(243, {}, &ms)), (std::vector<std::string>{"00010033", "00010030", "00010031", "00010032"}))
        << m.kvod.since(from);
    EXPECT_EQ(m.kvod.since(from).find(kSongBuilt), std::string::npos) << m.kvod.since(from);

    from = m.kvod.log_size();
    ASSERT_TRUE(press(m.peer, m.kvod, "disc", kDiscKey));
    ASSERT_TRUE(m.kvod.wait_log(from, ordered_path("10031"), 90000)) << m.kvod.since(from);
    EXPECT_TRUE(in_order(m.kvod.since(from), {ordered_path("10033"), ordered_path("10030"), ordered_path("10031")}));
    EXPECT_EQ(count_of(m.kvod.since(from), ordered_path("10033")), 1u) << m.kvod.since(from);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
}  // namespace
