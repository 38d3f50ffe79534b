// The remote's setup key on the idle demo machine while public play hands its short songs over
// one after the other, on both skins: pressed as the machine has just started (the 3-D main page
// still entering) and at moments around a hand-over, it opens the password page within a second
// and a half every time, with one press. Back leaves it, the song goes on and the touch screen
// shows the skin's page again.
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/host/plat_clock.h"
#include "system/both_screens.h"
#include "system/kvod_process.h"
#include "system/main_page_seen.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
constexpr int kBackKey = 64;
constexpr uint64_t kAnsweredWithinMs = 1500;
// The password page is drawn; the song under it is paused then, or as it starts when the page
// opened between two songs.
const std::string kPasswordShown = "the password page is open";
const std::string kSetupTaken = "IR_KEY = 0x47,";
const std::string kItemEnded = "(item_end): exit player loop";

class IdleMachine {
public:
    explicit IdleMachine(bool classic)
        : classic_(classic), demo_(classic), peer(demo_.root, {"--drive"}),
          kvod({"--root", demo_.root, "--snapshot-dir", "snaps"}),
          screens(kvod, std::string("setup-key-") + (classic ? "classic-" : "3d-")) {}
    // Public play has handed its first song over and the machine took its own start-up key.
    bool idle() {
        return demo_.copied && peer.ready() && kvod.demo_idle();
    }
    // The skin's page whole on the touch screen within ms: the 3-D carousel at rest, the classic
    // items.
    bool page_shown(const std::string& name, int ms) {
        return screens.touch_shows(name, classic_ ? items_drawn : carousel_drawn, ms);
    }

private:
    bool classic_;
    DemoRootCopy demo_;  // made first, removed last

public:
    PeerTool peer;
    KvodProcess kvod;
    BothScreens screens;
};

// The moments, each counted from a line the machine logs as public play goes from one song to
// the next (none: at once, right after start-up).
const struct Moment {
    const char* name;
    const char* after_line;
    int after_ms;
} kMoments[] = {
    {"at-start-up", nullptr, 0},
    {"as-the-next-song-is-picked", "(pick):  OrderSongCount=", 0},
    {"as-a-song-is-handed-over", "(item_step): path = /mnt/net1/song/", 0},
    {"while-its-chain-is-built", "(item_step): path = /mnt/net1/song/", 200},
    {"as-it-starts", "(item_start): enter player loop", 0},
    {"as-its-file-ends", "(playend_callback): end of file, stop_flag = 0", 0},
    {"as-the-player-leaves-it", "(item_end): exit player loop", 0},
    {"mid-song", "(item_start): enter player loop", 800},
};

void setup_key_at_each_moment(bool classic) {
    IdleMachine m(classic);
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    for (const Moment& t : kMoments) {
        SCOPED_TRACE(t.name);
        size_t from = m.kvod.log_size();
        if (t.after_line != nullptr) {
            ASSERT_TRUE(m.kvod.wait_log(from, t.after_line)) << m.kvod.since(from);
        }
        usleep((useconds_t)t.after_ms * 1000);
        from = m.kvod.log_size();
        const long long shown_ms = keys_answered_ms(m.peer, m.kvod, "setup", kPasswordShown, from);
        ASSERT_GE(shown_ms, 0) << m.kvod.since(from);
        std::printf("%s: the password page in %lld ms\n", t.name, shown_ms);
        EXPECT_LE(shown_ms, (long long)kAnsweredWithinMs) << m.kvod.since(from);
        EXPECT_EQ(count_of(m.kvod.since(from), kSetupTaken), 1u) << m.kvod.since(from);
        // The song under the page is paused, at the latest as the next one starts.
        ASSERT_TRUE(m.kvod.wait_log(from, kPaused, 15000)) << m.kvod.since(from);
        // Back to the page. Until then the song stood still: the item paused last did not end.
        const size_t before_back = m.kvod.log_size();
        ASSERT_TRUE(press(m.peer, m.kvod, "back", kBackKey));
        const std::string log = m.kvod.err();
        const size_t back = log.find("IR_KEY = 0x40,", before_back);
        const size_t paused = log.rfind(kPaused, back);
        ASSERT_NE(paused, std::string::npos);
        EXPECT_EQ(log.substr(paused, back - paused).find(kItemEnded), std::string::npos) << log.substr(from);
        ASSERT_TRUE(peer_wait_until([&] { return song_goes_on(m.kvod, paused); }, 30000)) << m.kvod.since(from);
        // Right after start-up the 3-D page still has its entrance to finish, frame by frame.
        EXPECT_TRUE(m.page_shown(t.name, t.after_line == nullptr ? 30000 : 15000));
    }
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

TEST(SetupKeyDuringPublicPlay, OpensThePasswordAtOnceOnTheThreeDSkin) { setup_key_at_each_moment(false); }

TEST(SetupKeyDuringPublicPlay, OpensThePasswordAtOnceOnTheClassicSkin) { setup_key_at_each_moment(true); }
}  // namespace
