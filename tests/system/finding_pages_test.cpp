// The whole machine on the generated classic skin, touched through the front-panel peer: the
// main page's singer item, a singer category, a singer's tile and that singer's songs.
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "tools/catalogue_gen.h"
#include "tools/skin_layout.h"

namespace fs = std::filesystem;

namespace {
TEST(FindingPages, MainPageToASingersSongsOrderingOneThenTheQueuePage) {
    const std::string root = root_with_classic_skins();
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    classic_catalogue_and_settings(root);
    if (HasFatalFailure()) return;

    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    Snapshots snaps{kvod};
    const auto touch = [&](int x, int y) { return finger_tap(panel, kvod, x, y); };
    // The singers' item where the screen shows it, among the main page's items.
    const Spot singers = snaps.at_rest(skin::item_colour(1), 340, 230, 980, 540, "machine-main-page-path.png");
    ASSERT_TRUE(singers.shown) << "the main page shows the singers' item";
    ASSERT_TRUE(touch(singers.x, singers.y)) << "the singers' item at " << singers.x << "," << singers.y;
    // All singers (element 7 of the singer page's eight) where it stops after flying in.
    const Spot all = snaps.at_rest(skin::element_colour(1, 7), 0, 130, 1280, 600, "machine-singer-categories.png");
    ASSERT_TRUE(all.shown) << "the category page shows all singers";
    ASSERT_TRUE(touch(all.x, all.y)) << "all singers at " << all.x << "," << all.y;
    ASSERT_TRUE(touch(130, 200)) << "the first singer's tile";
    ASSERT_TRUE(touch(300, 140)) << "the singer's first song";
    // The row orders the song: the next-song thread finds it in the ring.
    EXPECT_TRUE(kvod.wait_for_log("OrderSongCount=1", 10000));
    const skin::Box queue = skin::common_button(5);
    ASSERT_TRUE(touch((queue.l + queue.r) / 2, (queue.t + queue.b) / 2)) << "the bar's ordered-songs button";
    EXPECT_FALSE(snaps.take().empty());
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    // The pages' entry traces, in order (standard output reaches the log at the end).
    const std::string out = kvod.out();
    const size_t singer = out.find("[Vexo_VGA_Init_Singer]"), list = out.find("[Vexo_VGA_Init_Singer1]"),
                 songs = out.find("[Vexo_VGA_Init_Singer_Song_List]"), queue_page = out.find("[Vexo_VGA_Init_Inquery]");
    EXPECT_NE(singer, std::string::npos);
    EXPECT_NE(list, std::string::npos);
    EXPECT_NE(songs, std::string::npos);
    EXPECT_LT(singer, list);
    EXPECT_LT(list, songs);
    EXPECT_NE(queue_page, std::string::npos);
    EXPECT_LT(songs, queue_page);
    fs::remove_all(root);
}
}  // namespace
