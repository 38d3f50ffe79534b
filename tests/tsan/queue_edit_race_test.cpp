// The touch screen's queue editor and the random order switch on the main thread while the
// next-song thread steps the ring, gives its notice and drops the started song from the
// random-order backup, built with ThreadSanitizer: nothing races, and the ring stays whole.
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>

#include "support/song_records.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vga_pages.h"

namespace {
class QueueEditRace : public ::testing::TestWithParam<int> {};

TEST_P(QueueEditRace, EditsWhileTheNextSongThreadStepsStayWhole) {
    const int limit = GetParam();
    SONG_LIMIT = (uint16_t)limit;
    {
        PlayListLock lock(0);
        memset(g_Play_List, 0, sizeof g_Play_List);
        g_cur_point = g_save_point = limit - 3;  // the edits cross the ring's end
        OrderSongCount = 0;
        for (int no = 1; no < limit; no++) {
            SONGDATA s = test_song_record(no);
            play_list_append_locked(&s);
        }
    }
    std::atomic<bool> stop{false};
    std::atomic<int> notices{0};
    // The next-song thread: takes the playing song, gives its notice under the lock, and now
    // and then orders one song more.
    std::thread next_song([&] {
        int no = 1000;
        while (!stop) {
            {
                PlayListLock lock(0, 50);
                if (OrderSongCount > 3) {
                    play_list_step_locked();
                    VGA_3th_Reload_PlayList_BackupData(g_Play_List[g_cur_point].SongNo);
                }
                if (!play_list_full()) {
                    SONGDATA s = test_song_record(no++);
                    play_list_random_record(play_list_append_locked(&s));
                }
                Vexo_VGA_Update_Inquery();
            }
            notices++;
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 3000; round++) {
        const int row = round % 9;
        switch (round % 5) {
        case 0: Vexo_VGA_Proc_Inquery_Song(row, 0); break;
        case 1: Vexo_VGA_Proc_Inquery_Song(row, 3); break;
        case 2: Vexo_VGA_Proc_Inquery_Song((row + 1) << 12 | (8 - row), 5); break;
        case 3: Vexo_VGA_Proc_Inquery_Song(row, 1); break;
        default: Vexo_VGA_Proc_Inquery_Song((row + 2) << 12, 6); break;
        }
        // Random order on and off between the edits, which end it.
        if (round % 3 == 0) play_list_random_switch();
        if (g_needed_reshow_inquery.exchange(0) != 0) g_other_close_request = false;
    }
    while (notices < 50) std::this_thread::yield();
    stop = true;
    next_song.join();
    play_list_random_end();
    PlayListLock lock(0);
    EXPECT_LE(OrderSongCount, limit);
    EXPECT_EQ((g_save_point - g_cur_point + limit) % limit, OrderSongCount % limit);
    for (int p = 0; p < OrderSongCount; p++) {
        const std::string no(g_Play_List[(g_cur_point + p) % limit].SongNo, 8);
        EXPECT_NE(no, "        ") << "position " << p << " holds no song";
    }
    for (int k = limit; k < PLAY_LIST_ROWS; k++) EXPECT_EQ(g_Play_List[k].SongNo[0], 0) << "entry " << k;
}

INSTANTIATE_TEST_SUITE_P(Limits, QueueEditRace, ::testing::Values(200, (int)PLAY_LIST_COIN_LIMIT));
}  // namespace
