#include <gtest/gtest.h>
#include <thread>

#include "library/delete_tool.h"
#include "net/cloud/cloud_rows.h"
#include "platform/host/plat_fs.h"

namespace {
std::vector<int> actions() {
    std::vector<int> out;
    for (auto* n = main_comm_head; n != nullptr; n = n->next) out.push_back(n->comm_data.action);
    return out;
}
}  // namespace

// The list keeps the order of posting; deleting by position unlinks that node only.
TEST(MessageList, InsertGetAndDeleteByPosition) {
    for (int a : {10, 11, 12, 13}) ASSERT_EQ(thread_comm_post(a, nullptr), 0);
    EXPECT_EQ(actions(), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(thread_comm_list_get_node(main_comm_head, 2)->comm_data.action, 12);
    EXPECT_EQ(thread_comm_list_get_node(main_comm_head, 4), nullptr);
    struct Case {
        unsigned n;
        int result;
        std::vector<int> left;
    } cases[] = {
        {4, -1, {10, 11, 12, 13}}, {2, 0, {10, 11, 13}}, {2, 0, {10, 11}}, {0, 0, {11}}, {0, 0, {}}, {0, -1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thread_comm_list_delete(&main_comm_head, c.n), c.result) << c.n;
        EXPECT_EQ(actions(), c.left) << c.n;
    }
    EXPECT_FALSE(thread_comm_pending());
}

// A song message carries its own copy of the record, whatever the poster does with its own.
TEST(MessageList, SongMessageHoldsItsRecord) {
    SONGDATA s = make_song("12345678", "SONG");
    ASSERT_EQ(thread_comm_post(THREAD_COMM_CLOUD_SONG_DOWN_COMPLETE, &s), 0);
    memset(&s, 0, sizeof s);
    auto* node = thread_comm_list_get_node(main_comm_head, 0);
    ASSERT_EQ(node->comm_data.data_ptr, &node->song);
    EXPECT_EQ(std::string(node->song.SongNo, 8), "12345678");
    thread_comm_list_delete(&main_comm_head, 0);
}

// Messages posted from another thread before a pass are all handled in it, oldest first; a
// message of an unknown action is removed without effect.
TEST(MessageList, DrainHandlesEveryMessageOldestFirst) {
    CloudCatalogue m;
    CloudCatalogue::load({make_song("10000001", "LOCAL")}, {});
    std::thread poster([] {
        const SONGDATA first = make_song("20000001", "AAA"), second = make_song("20000002", "BBB");
        thread_comm_post(THREAD_COMM_CLOUD_SONG_DOWN_COMPLETE, &first);
        thread_comm_post(7, nullptr);
        thread_comm_post(THREAD_COMM_CLOUD_SONG_DOWN_COMPLETE, &second);
    });
    poster.join();
    zav_main_thread_communicate();
    EXPECT_FALSE(thread_comm_pending());
    EXPECT_EQ(g_local_song_cnt, 3u);
    // Newest first in the tablet's new-song file: the second song was handled last.
    const std::string added = m.root.read("/mnt/vod_tolm/pad_NewAddSong.txt");
    ASSERT_EQ(added.size(), 2 * sizeof(SONGDATA));
    EXPECT_EQ(added.substr(0, 8), "20000002");
    EXPECT_EQ(added.substr(sizeof(SONGDATA), 8), "20000001");
    EXPECT_EQ(OrderSongCount, 2);
    zav_main_thread_communicate();  // an empty list: nothing to do
    EXPECT_EQ(g_local_song_cnt, 3u);
}

// A new-song sheet message marks the cloud songs the sheet names and writes the tablet's file.
TEST(MessageList, NewSongSheetMarksCloudSongs) {
    CloudCatalogue m;
    CloudCatalogue::load({make_song("10000001", "LOCAL")}, {make_song("50000001", "CLOUD")});
    m.root.write("/mnt/vod_tolm/newsong_server.txt", sheet_of({make_song("50000001", "CLOUD")}));
    thread_comm_post(THREAD_COMM_CLOUD_NEW_SONG_LIST_DOWN_COMPLETE, nullptr);
    zav_main_thread_communicate();
    EXPECT_EQ((unsigned char)g_SongData[1].LF[0], 0xFF);
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/pad_newsong_server.txt").size(), sizeof(SONGDATA_8));
}

// While a deletion from the TV song lists is open, a downloaded song would shift the picked
// marks under it: the messages wait and are handled on the first pass after it closed.
TEST(MessageList, MessagesWaitWhileTheListDeletionIsOpen) {
    CloudCatalogue m;
    CloudCatalogue::load({make_song("10000001", "LOCAL")}, {});
    g_SongData[0].Reserved[1] = 0x10;  // picked for deletion
    const SONGDATA song = make_song("20000003", "NEW");
    ASSERT_EQ(thread_comm_post(THREAD_COMM_CLOUD_SONG_DOWN_COMPLETE, &song), 0);
    for (uint8_t state : {1, 2, 3, 4, 5}) {
        new_delete_flag = state;
        zav_main_thread_communicate();
        EXPECT_TRUE(thread_comm_pending()) << (int)state;
        EXPECT_EQ(g_local_song_cnt, 1u);
        EXPECT_EQ(g_SongData[0].Reserved[1], 0x10);
    }
    new_delete_flag = 0;
    zav_main_thread_communicate();
    EXPECT_FALSE(thread_comm_pending());
    EXPECT_EQ(g_local_song_cnt, 2u);
}
