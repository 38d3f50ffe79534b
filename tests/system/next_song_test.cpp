#include <csignal>
#include <gtest/gtest.h>
#include <string>

#include "support/test_root.h"
#include "system/kvod_process.h"

// At switch-on the next-song thread hands the advertisement video over before anything else,
// and the player takes it as its first item.
TEST(KvodNextSong, StartUpHandsTheAdvertisementVideoOver) {
    TestRoot root;
    root.write("/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi", "ad");
    root.write("/mnt/vod_tolm/boot.mpg", "boot");

    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log(" g_play_path = [/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi] ", 20000))
        << kvod.err();
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const std::string log = kvod.err();
    size_t first_item = log.find("(player_build_chain): g_play_path = ");
    ASSERT_NE(first_item, std::string::npos);
    EXPECT_EQ(log.find("(player_build_chain): g_play_path = /mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi"), first_item);
}
