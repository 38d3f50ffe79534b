// A tablet on the machine's network orders a song on the demo machine, and it plays. With
// pairing required by the build, the tablet is refused until it typed the code the TV showed.
#include <gtest/gtest.h>
#include <string>

#include "net/tablet/palm.h"
#include "platform/host/plat_random.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

namespace {
const std::string kBuilt = "(player_build_chain): g_play_path = ";
using Bytes = PeerTablet::Bytes;

Bytes order(const std::string& number) {
    Bytes p{1};
    p.insert(p.end(), number.begin(), number.end());
    return p;
}
}  // namespace

TEST(KvodTablet, ATabletOrdersASongAndItPlays) {
    TestRoot root;
    ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
    root.write(PLAT_RANDOM_FIXED_FILE, "0x00012340\n");  // pairing code 04321
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    PeerTablet tablet(root.dir());
    ASSERT_TRUE(tablet.ok());
    KvodProcess kvod({"--root", root.dir()});
    auto logged = [&](const std::string& text) { return kvod.err().find(text) != std::string::npos; };
    ASSERT_TRUE(peer_wait_until([&] { return kvod.out().find("Bind 7603 Sussess") != std::string::npos; }, 60000))
        << kvod.out();
    ASSERT_TRUE(peer_wait_until([&] { return logged(kBuilt + "/mnt/net1/song/1/20/1200"); }, 60000)) << kvod.err();

    EXPECT_EQ(tablet.request(248), (Bytes{0x08, 0x00, 0x8B, 0xF8, 'T', 'O', 'L', 'M'}));
    if (palm_pairing_required()) {
        EXPECT_EQ(tablet.request(242, order("00012345"), 1000), Bytes{}) << "served before pairing";
        EXPECT_EQ(tablet.request(11), (Bytes{0x04, 0x00, 0x8B, 11}));
        EXPECT_EQ(tablet.request(12, {'0', '4', '3', '2', '1'}), (Bytes{0x05, 0x00, 0x8B, 12, 1}));
    }
    EXPECT_EQ(tablet.request(242, order("00012345")), (Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00}));
    ASSERT_TRUE(peer_wait_until([&] { return logged(kBuilt + "/mnt/net1/song/1/23/12345.mpg"); }, 30000)) << kvod.err();
    // The tablet sees it as the playing song.
    const Bytes list = tablet.request(243);
    ASSERT_GE(list.size(), 12u);
    EXPECT_EQ(std::string(list.begin() + 4, list.begin() + 12), "00012345");
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
