// The whole machine on the generated 3-D skin with the demo's songs, kvod-peer playing the
// remote and the touch panel: a guest orders four songs, opens the ordered-songs panel from the
// common bar, moves the last song up with its play-next button, deletes another, switches random
// order on and off, looks at the played and the video view, and the songs then play in the order
// the panel shows.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/peers/peer_common.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/demo_fonts.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
const std::string kBuilt = "(player_build_chain): g_play_path = ";
// Where the generated skin puts what the guest touches (centres): the bar's video (0) and
// ordered-songs (13) buttons; on the panel the tabs, the random button and the rows' play-next
// and delete buttons (row k at y 230 + 43 k).
constexpr int kBarY = 652 + 31;
constexpr int kVideoX = 10 + 31, kOrderedX = 10 + 66 * 13 + 55;
constexpr int kTabY = 188 + 18, kOrderedTabX = 795 + 55, kPlayedTabX = 910 + 55, kRandomX = 1165 + 47;
constexpr int kPlayNextX = 1130 + 31, kDeleteX = 1198 + 31;
int row_y(int k) { return 230 + 43 * k + 17; }

size_t count_from(const std::string& text, const std::string& what, size_t from) {
    size_t n = 0;
    for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The song numbers of the items the player started, in turn ("10001" for ".../10001.mpg").
std::vector<std::string> played(const std::string& log) {
    std::vector<std::string> out;
    for (size_t at = log.find(kBuilt); at != std::string::npos; at = log.find(kBuilt, at + 1)) {
        const size_t end = log.find(".mpg", at), slash = log.rfind('/', end);
        if (end != std::string::npos && slash > at) out.push_back(log.substr(slash + 1, end - slash - 1));
    }
    return out;
}

class OrderPanelMachine : public ::testing::Test {
protected:
    TestRoot root;
    void SetUp() override {
        ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
        ASSERT_TRUE(link_demo_fonts(root.dir(), "fnt*.txt"));
        place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
    }
};

TEST_F(OrderPanelMachine, TheGuestsEditsOnThePanelDecideWhatPlaysNext) {
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps"});
    Snapshots snaps{kvod};
    const auto logged = [&](const std::string& text, size_t from = 0) { return count_from(kvod.err(), text, from); };
    const auto wait_for = [&](const std::string& text, size_t count, size_t from = 0) {
        return peer_wait_until([&] { return logged(text, from) >= count; }, 20000);
    };
    // A finger on the touch screen; the machine takes the reports one a pass, in turn.
    const auto touch = [&](int x, int y) {
        peer.say("press " + std::to_string(x) + " " + std::to_string(y));
        peer.say("release " + std::to_string(x) + " " + std::to_string(y));
    };
    const auto keep = [&](const char* name) {
        const std::string png = snaps.take();
        ASSERT_FALSE(png.empty()) << name;
        fs::copy_file(png, test_picture_path(name), fs::copy_options::overwrite_existing);
    };
    ASSERT_TRUE(kvod.wait_for_log("switch to 3th vga", 30000)) << kvod.err();
    ASSERT_TRUE(kvod.wait_for_log("render_mode=10", 30000));
    ASSERT_TRUE(wait_for(kBuilt + "/mnt/net1/song/1/20/1200", 1)) << kvod.err();
    ASSERT_TRUE(wait_for("IR_KEY = 0x70,", 1));

    // Four catalogue songs of 12 s: the first starts at once, the others wait behind it, held
    // by pause while the guest works on the panel.
    peer.say("keys 1 0 0 0 1 ok");
    ASSERT_TRUE(wait_for("/10001.mpg", 1)) << kvod.err();
    // From the line where the song is first named (the next-song thread's step, or the
    // player's start).
    const size_t started = kvod.err().rfind('\n', kvod.err().find("/10001.mpg")) + 1;
    peer.say("keys 1 0 0 0 2 ok 1 0 0 0 3 ok 1 0 0 0 4 ok pause");
    ASSERT_TRUE(wait_for("IR_KEY = 0x59", 1, started)) << kvod.err().substr(started);

    // The bar's ordered-songs button opens the panel on the ordered view: 10001 playing, then
    // 10002, 10003, 10004; the badge on the button says 4.
    // (The bar takes a press only after it has seen a release since it started, and none while
    // the main page still draws its turn, which software drawing on a loaded host can stretch
    // over many seconds: the guest taps again until the panel opens.)
    const bool opened = again_until([&] { touch(kOrderedX, kBarY); }, [&] { return logged("new_order_icon.pcx") >= 1; });
    ASSERT_TRUE(opened) << kvod.err().substr(started);
    keep("machine-order-panel.png");

    // Play next on row 3 (10004) puts it at position 1; delete on row 3 (now 10003) takes
    // that song out. Random on and off again leaves the order as it was.
    touch(kPlayNextX, row_y(3));
    ASSERT_TRUE(wait_for("ordered view item ", 1));
    touch(kDeleteX, row_y(3));
    ASSERT_TRUE(wait_for("ordered view item ", 2));
    touch(kRandomX, kTabY);
    ASSERT_TRUE(wait_for("ordered view item 4", 1));
    keep("machine-order-panel-random.png");
    touch(kRandomX, kTabY);
    ASSERT_TRUE(wait_for("ordered view item 4", 2));
    keep("machine-order-panel-edited.png");

    // The played view, back to the ordered view, then the video view from the bar's video
    // button, and the ordered view again from the bar's ordered-songs button.
    touch(kPlayedTabX, kTabY);
    ASSERT_TRUE(wait_for("order_song.state = 1", 1));
    keep("machine-order-panel-played.png");
    touch(kOrderedTabX, kTabY);
    ASSERT_TRUE(wait_for("order_song.state = 0", 1));
    touch(kVideoX, kBarY);
    ASSERT_TRUE(wait_for("order_song.state = 2", 1));
    keep("machine-order-panel-video.png");

    // Play again and skip: 10004 comes second, then 10002; 10003 never plays.
    peer.say("keys pause next");
    ASSERT_TRUE(wait_for("/10004.mpg", 1, started)) << kvod.err().substr(started);
    peer.say("keys next");
    ASSERT_TRUE(wait_for("/10002.mpg", 1, started)) << kvod.err().substr(started);
    EXPECT_EQ(played(kvod.err().substr(started)), (std::vector<std::string>{"10001", "10004", "10002"}));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace
