#include <csignal>
#include <gtest/gtest.h>
#include <string>

#include "support/test_root.h"
#include "system/kvod_process.h"
#include "tools/catalogue_gen.h"

// Start-up loads a generated catalogue from the data directory and a second drive, and writes
// the tablet copies of songs, singers and the server's new cloud songs.
TEST(KvodCatalogue, StartUpLoadsTheCatalogueAndWritesTheTabletCopies) {
    TestRoot root;
    CatalogueShape shape;
    shape.data_songs = 500;
    shape.drive_songs = {300};
    shape.cloud_songs = 40;
    shape.server_new_songs = 5;
    shape.singers = 60;
    shape.song_only_singers = 10;
    shape.drive_new_songs = 3;
    make_catalogue(shape);

    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);

    EXPECT_NE(kvod.err().find("g_local_song_cnt=800"), std::string::npos);
    EXPECT_EQ(root.read("/mnt/vod_tolm/pad_song_vexo.txt").size(), 800u * 68);
    EXPECT_EQ(root.read("/mnt/vod_tolm/pad_newsong_server.txt").size(), 5u * 173);
    // The new songs of the drive, its long list's and then its short list's.
    const size_t new_songs = root.read("/mnt/net2/vod_tolm/NewAddSong_8.txt").size() / 68 +
                             root.read("/mnt/net2/vod_tolm/NewAddSong.txt").size() / 65;
    EXPECT_GT(new_songs, 0u);
    EXPECT_EQ(root.read("/mnt/vod_tolm/pad_NewAddSong.txt").size(), new_songs * 68);
    std::string singers = root.read("/mnt/vod_tolm/pad_singer_vexo.txt");
    EXPECT_GT(singers.size(), 0u);
    EXPECT_EQ(singers.size() % 17, 0u);
    EXPECT_EQ(root.read("/mnt/vod_tolm/pad_singer_vexo_w.txt").size(), singers.size() / 17 * 21);
    // The drives were mounted already: nothing to mount, and the count stays at two.
    EXPECT_EQ(root.read("/var/log/command_server.log").find("ntfs-3g"), std::string::npos);
    EXPECT_EQ(root.read("/tmp/mount_count"), "2");
}
