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
size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The main page in its still path mode (2): the items and the category elements stay where
// the skin puts them, so a touch can aim at them.
void choose_still_path_mode(const std::string& root) {
    for (const auto& e : fs::directory_iterator(root + "/mnt/vod_tolm")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("basicsetting", 0) != 0) continue;
        std::string bytes = read_host_file(e.path().string());
        ASSERT_EQ(bytes.size(), sizeof(SYSTME_BASICSETTING));
        bytes[offsetof(SYSTME_BASICSETTING, VGA_First_index)] = 2;
        fs::remove(e.path());
        FILE* f = fopen(e.path().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return;
    }
    FAIL() << "no basic settings written";
}

TEST(FindingPages, MainPageToASingersSongsOrderingOneThenTheQueuePage) {
    const std::string root = root_with_classic_skins();
    plat_set_root(root.c_str());
    CatalogueShape shape;
    shape.data_songs = 60;
    shape.singers = 12;
    make_catalogue(shape);
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    {
        KvodProcess first({"--root", root});
        ASSERT_TRUE(first.wait_for_log("enter main loop", 30000)) << first.err();
        first.signal(SIGTERM);
        EXPECT_EQ(first.wait(), 0);
    }
    choose_still_path_mode(root);

    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    // A tap, served once the machine has logged its release.
    int taps = 0;
    auto touch = [&](int x, int y) {
        EXPECT_EQ(panel.send_screen_touch(x, y, 0x81), 0);
        EXPECT_EQ(panel.send_screen_touch(x, y, 0x84), 0);
        taps++;
        return peer_wait_until([&] { return count_of(kvod.err(), "release mouse") >= (size_t)taps; }, 20000);
    };
    ASSERT_TRUE(touch(731, 450)) << "path item 1, the singers, at path point 100 of 500";
    const skin::Point all = skin::element_place(7, 8);  // all singers, where it starts
    ASSERT_TRUE(touch(all.x, all.y));
    ASSERT_TRUE(touch(130, 200)) << "the first singer's tile";
    ASSERT_TRUE(touch(300, 140)) << "the singer's first song";
    // The row orders the song: the next-song thread finds it in the ring.
    EXPECT_TRUE(kvod.wait_for_log("OrderSongCount=1", 10000));
    const skin::Box queue = skin::common_button(5);
    ASSERT_TRUE(touch((queue.l + queue.r) / 2, (queue.t + queue.b) / 2)) << "the bar's ordered-songs button";
    kvod.signal(SIGUSR1);
    EXPECT_TRUE(wait_for_file(kvod.scratch() + "/snaps/touch-0001.png", 10000));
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
