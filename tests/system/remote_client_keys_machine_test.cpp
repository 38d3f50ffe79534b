// A tablet's and a phone's keys on the demo machine, through kvod-peer, on both skins: they drive
// the guest's playback (public play, a guest's song) and nothing of the operator's: on the TV
// setup's menu and its add and delete songs page they are answered and not carried out, no key
// reaches the page, no video starts and the public-play song paused under the setup stays paused.
#include <csignal>
#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
const std::string kBuilt = "(player_build_chain): g_play_path = ";

// The demo machine (classic or 3-D skin) with its WeChat relay on, played by kvod-peer: the relay
// is up before the machine starts, and the machine's basic settings (as a new machine writes
// them) have WeChat on.
class KeysMachine {
public:
    explicit KeysMachine(bool classic)
        : demo_(classic), settings_(wechat_on(demo_.root)), peer(demo_.root), relay_(start_relay(peer)),
          kvod({"--root", demo_.root}) {}
    // Public play runs, the machine took its start-up key, and the relay has registered.
    bool idle() {
        if (!demo_.copied || !settings_ || !relay_) return false;
        return kvod.demo_idle() && peer_wait_until([&] { return peer_logged("relay <- 05 00 8B 01"); }, 60000);
    }
    bool peer_logged(const std::string& text, size_t from = 0) const { return peer.log().find(text, from) != std::string::npos; }
    // A tablet's command through the peer; the machine's reply as the peer logs it ("" none
    // within 10 s).
    std::string tablet(const std::string& command) {
        const size_t from = peer.log().size();
        peer.say("tablet " + command);
        std::string reply;
        peer_wait_until(
            [&] {
                const std::string log = peer.log();
                const size_t at = log.find("tablet reply: ", from);
                if (at == std::string::npos) return false;
                const size_t end = log.find('\n', at);
                if (end == std::string::npos) return false;
                reply = log.substr(at + 14, end - at - 14);
                return true;
            },
            10000);
        return reply;
    }
    // Whether the machine's status says paused (its first byte 2), as a tablet reads it.
    bool paused() { return tablet("241").rfind("0D 00 8B F1 02 ", 0) == 0; }
    int stop() {
        kvod.signal(SIGTERM);
        return kvod.wait();
    }

private:
    static bool wechat_on(const std::string& root) {
        if (plat_set_root(root.c_str()) != 0) return false;
        snprintf(SN, sizeof SN, "123456789");  // kvod-peer's panel
        Create_DefaultBasicSetting();
        return set_basic_setting(root, sizeof(SYSTME_BASICSETTING), offsetof(SYSTME_BASICSETTING, wechat), 2);
    }
    static bool start_relay(PeerTool& peer) {
        if (!peer.ready()) return false;
        peer.say("relay start");
        return peer_wait_until([&] { return peer.log().find("done: relay start") != std::string::npos; }, 10000);
    }
    DemoRootCopy demo_;  // made first, removed last
    bool settings_;

public:
    PeerTool peer;

private:
    bool relay_;

public:
    KvodProcess kvod;
};

// A page of the TV setup opened from the idle public play with the remote.
enum class Page { SetupMenu, AddDeleteSongs };
struct Key {
    std::string tablet;      // the tablet's command
    std::string reply;       // its reply, the state as it stays (paused)
    std::string relay;       // the phone's key frame ("" none)
    std::string ir_taken;    // how the key would be taken by the page's dispatcher
};
struct Case {
    const char* name;
    bool classic;
    Page page;
    std::vector<Key> keys;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Key kPause{"89", "05 00 8B 59 02", "89", "IR_KEY = 0x59"};
const Key kReplay{"27", "04 00 8B E1", "27", "IR_KEY = 0x1b"};
const Key kStop{"25", "04 00 8B F7", "25", "IR_KEY = 0x19"};

class OperatorPage : public testing::TestWithParam<Case> {};

TEST_P(OperatorPage, ARemoteClientsKeysAreAnsweredAndNothingActs) {
    const Case& c = GetParam();
    KeysMachine m(c.classic);
    ASSERT_TRUE(m.idle()) << m.kvod.err() << m.peer.log();
    size_t from = m.kvod.log_size();
    ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.since(from);
    ASSERT_TRUE(m.kvod.wait_log(from, kPaused)) << m.kvod.since(from);
    if (c.page == Page::AddDeleteSongs) {
        ASSERT_TRUE(press_read(m.peer, m.kvod, "down ok")) << m.kvod.since(from);
    }
    ASSERT_TRUE(m.paused());

    from = m.kvod.log_size();
    for (const Key& k : c.keys) {
        SCOPED_TRACE("tablet " + k.tablet);
        const size_t key_from = m.kvod.log_size();
        EXPECT_EQ(m.tablet(k.tablet), k.reply);
        EXPECT_TRUE(m.kvod.wait_log(key_from, "tablet command " + k.tablet + " answered and not carried out: the TV setup is open"))
            << m.kvod.since(key_from);
        if (!k.relay.empty()) {
            m.peer.say("relay frame " + k.relay);
            char line[64];
            snprintf(line, sizeof line, "WeChat key 0x%02x not pressed: the TV setup is open", std::stoi(k.relay));
            EXPECT_TRUE(m.kvod.wait_log(key_from, line, 10000)) << m.kvod.since(key_from);
        }
        // The status is served a pass after the keys: a key they had left would have been taken.
        EXPECT_TRUE(m.paused()) << m.kvod.since(key_from);
        EXPECT_EQ(m.kvod.since(key_from).find(k.ir_taken), std::string::npos) << m.kvod.since(key_from);
    }
    // No video started, the page kept its keys' state, and the song under the setup stayed paused.
    const std::string during = m.kvod.since(from);
    EXPECT_EQ(during.find(kBuilt), std::string::npos) << during;
    EXPECT_EQ(during.find(kResumed), std::string::npos) << during;
    EXPECT_EQ(during.find("SetupPageFlag = 0x02 ***"), std::string::npos) << during;
    EXPECT_EQ(m.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(RemoteClientKeysMachine, OperatorPage,
                         testing::Values(Case{"classic-add-delete-songs", true, Page::AddDeleteSongs, {kPause}},
                                         Case{"3d-add-delete-songs", false, Page::AddDeleteSongs, {kPause}},
                                         Case{"3d-setup-menu", false, Page::SetupMenu, {kReplay, kStop, kPause}}),
                         [](const testing::TestParamInfo<Case>& p) {
                             std::string n = p.param.name;
                             std::erase(n, '-');
                             return n;
                         });

// What the gate lets through, on both skins: during public play the tablet's pause pauses and
// the phone's goes on; a guest's song ordered from the tablet plays, and the tablet's pause
// pauses it too.
class GuestPlayback : public testing::TestWithParam<bool> {};

TEST_P(GuestPlayback, ARemoteClientsKeysDriveIt) {
    KeysMachine m(GetParam());
    ASSERT_TRUE(m.idle()) << m.kvod.err() << m.peer.log();
    ASSERT_FALSE(m.paused());
    size_t from = m.kvod.log_size();
    EXPECT_EQ(m.tablet("89"), "05 00 8B 59 02");
    EXPECT_TRUE(m.kvod.wait_log(from, kPaused)) << m.kvod.since(from);
    EXPECT_TRUE(m.paused());
    from = m.kvod.log_size();
    m.peer.say("relay frame 89");
    EXPECT_TRUE(m.kvod.wait_log(from, kResumed)) << m.kvod.since(from);
    EXPECT_FALSE(m.paused());

    from = m.kvod.log_size();
    EXPECT_EQ(m.tablet("order 12345"), "05 00 8B F7 00 (order taken)");
    ASSERT_TRUE(m.kvod.wait_log(from, kBuilt + "/mnt/net1/song/1/23/12345.")) << m.kvod.since(from);
    ASSERT_TRUE(m.kvod.wait_log(from, "(item_start): enter player loop")) << m.kvod.since(from);
    from = m.kvod.log_size();
    EXPECT_EQ(m.tablet("89"), "05 00 8B 59 02");
    EXPECT_TRUE(m.kvod.wait_log(from, kPaused)) << m.kvod.since(from);
    EXPECT_EQ(m.kvod.since(from).find("answered and not carried out"), std::string::npos) << m.kvod.since(from);
    EXPECT_EQ(m.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(RemoteClientKeysMachine, GuestPlayback, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return std::string(p.param ? "Classic" : "ThreeD"); });
}  // namespace
