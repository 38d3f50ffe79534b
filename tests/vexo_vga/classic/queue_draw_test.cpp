// The ordered songs of the queue page: which ring entries the rows show (also with the coin
// inputter's short ring), paging, a shrinking list, the full-screen video, the ring's lock, and
// a picture of the page.
#include <atomic>
#include <thread>

#include "list_page_fixture.h"
#include "platform/host/bkni.h"
#include "tv_ui/play_list.h"

namespace {
using list_page::song;

class QueueDraw : public ListPage {
protected:
    void SetUp() override {
        ListPage::SetUp();
        VEXO_CUR_PROC = Vexo_VGA_Proc_Inquery;
        VGA_Inquery_Current_Page = 0;
        for (int k = 0; k < PLAY_LIST_ROWS; k++) g_Play_List[k] = song("0001" + std::to_string(1000 + k), "Q" + std::to_string(k), "P");
    }
    void TearDown() override {
        SONG_LIMIT = 200;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        VGA_Inquery_Current_Page = VGA_Inquery_SongCLimit = 0;
        ListPage::TearDown();
    }
    static void ring(int limit, int cur, int count) {
        SONG_LIMIT = (uint16_t)limit;
        g_cur_point = cur;
        g_save_point = (cur + count) % limit;
        OrderSongCount = (uint16_t)count;
    }
    // A row's text: the song that plays (the first row of the first page) is marked "P.", as
    // the TV's list and the 3-D panel mark it.
    static std::string text_of(int entry, bool plays) {
        char t[40];
        snprintf(t, sizeof t, plays ? "P.%.18s %.10s" : "%.20s %.10s", g_Play_List[entry].SongName, g_Play_List[entry].Singer);
        return t;
    }
    // The rows of a set show these ring entries, the rest blank; first_page: the set is the
    // list's first page.
    static void expect_rows(const Song_List* set, const std::vector<int>& entries, const char* what,
                            bool first_page = false) {
        for (int i = 0; i < 9; i++) {
            if (i < (int)entries.size()) {
                EXPECT_EQ(row_of(set, i), rendered(i, text_of(entries[(size_t)i], first_page && i == 0)))
                    << what << " row " << i;
            } else {
                EXPECT_TRUE(blank(set, i)) << what << " row " << i;
            }
        }
    }
};

TEST_F(QueueDraw, RowsFollowTheRingAcrossItsWrap) {
    ring(200, 195, 8);
    Show_Inquery_SongList(0);
    expect_rows(g_VGA_Page_Current, {195, 196, 197, 198, 199, 0, 1, 2}, "full ring", true);
    EXPECT_EQ(VGA_Inquery_SongCLimit, 8);
    EXPECT_EQ(label_shown(), label_of("1/1"));

    ring(24, 22, 5);
    Show_Inquery_SongList(0);
    expect_rows(g_VGA_Page_Current, {22, 23, 0, 1, 2}, "coin ring", true);
    EXPECT_EQ(VGA_Inquery_SongCLimit, 5);
    for (int i = 0; i < 9; i++)
        for (const short* r : {VGA_SongInsertP[i], VGA_SongLyricP[i], VGA_SongCollectP[i], VGA_SongPreviewP[i]})
            // Rows past the list are empty; the playing (first) row has no delete button.
            EXPECT_EQ(same_as_background(g_surface_tbuf, r), i >= 5 || (i == 0 && r == VGA_SongInsertP[0])) << "row " << i;
}

TEST_F(QueueDraw, PagingWrapsAndAShrunkListShowsItsLastPage) {
    ring(200, 10, 20);  // pages of 9, 9 and 2
    Show_Inquery_SongList(0);
    expect_rows(g_VGA_Page_Dn, {19, 20, 21, 22, 23, 24, 25, 26, 27}, "next");
    expect_rows(g_VGA_Page_Up, {28, 29}, "previous");
    Show_Inquery_SongList(1);
    EXPECT_EQ(VGA_Inquery_Current_Page, 2);
    EXPECT_EQ(VGA_Inquery_SongCLimit, 2);
    expect_rows(g_VGA_Page_Current, {28, 29}, "last");
    EXPECT_EQ(label_shown(), label_of("3/3"));
    expect_rows(g_VGA_Page_Up, {19, 20, 21, 22, 23, 24, 25, 26, 27}, "before the last");

    ring(200, 10, 18);
    Show_Inquery_SongList(0);
    EXPECT_EQ(VGA_Inquery_Current_Page, 1);
    EXPECT_EQ(label_shown(), label_of("2/2"));
    expect_rows(g_VGA_Page_Current, {19, 20, 21, 22, 23, 24, 25, 26, 27}, "page 2 of 2");

    ring(200, 10, 0);
    g_show_bar_page_all = 7;
    Show_Inquery_SongList(0);
    EXPECT_EQ(VGA_Inquery_SongCLimit, 0);
    EXPECT_EQ(g_show_bar_page_all, 7) << "an empty queue leaves the page bar";
    expect_rows(g_VGA_Page_Current, {}, "empty");
    EXPECT_EQ(label_shown(), label_of(""));
}

TEST_F(QueueDraw, OnePageIgnoresPagingAndTheFullScreenVideoKeepsTheScreen) {
    ring(200, 0, 4);
    Show_Inquery_SongList(0);
    for (int xmode : {1, 2}) {
        const auto before = block(g_surface_tbuf, 0, 0, 1280, 720);
        ring(200, 1, 3);  // a change that a paint would show
        Show_Inquery_SongList(xmode);
        EXPECT_EQ(block(g_surface_tbuf, 0, 0, 1280, 720), before) << "nothing painted for xmode " << xmode;
        EXPECT_EQ(pthread_mutex_trylock(&g_inquery_mutex), 0) << "the lock is released";
        pthread_mutex_unlock(&g_inquery_mutex);
        ring(200, 0, 4);
    }
    ring(200, 0, 20);
    Show_Inquery_SongList(0);
    const auto screen_before = block(g_surface_VGA, 0, 0, 1280, 720);
    const auto back_before = block(g_surface_tbuf, 120, 125, 496, 32);
    const auto next_before = row_of(g_VGA_Page_Dn, 0);
    g_pip_status = 2;
    g_cur_point = 5;
    Show_Inquery_SongList(0);
    EXPECT_EQ(block(g_surface_VGA, 0, 0, 1280, 720), screen_before);
    EXPECT_NE(block(g_surface_tbuf, 120, 125, 496, 32), back_before);
    EXPECT_NE(row_of(g_VGA_Page_Dn, 0), next_before);
}

TEST_F(QueueDraw, AProducerWaitsUntilThePaintEnds) {
    ring(200, 0, 12);
    // Hold the blitter: the paint stops at its first blit, holding the ring's lock.
    BKNI_AcquireMutex(g_graphics2d_mutex);
    std::atomic<bool> painted{false}, appended{false};
    std::thread painter([&] {
        Show_Inquery_SongList(0);
        painted = true;
    });
    while (pthread_mutex_trylock(&g_inquery_mutex) == 0) {  // until the paint holds the ring
        pthread_mutex_unlock(&g_inquery_mutex);
        std::this_thread::yield();
    }
    std::thread producer([&] {
        PlayListLock lock(0);
        const SONGDATA s = song("00099999", "Late", "P");
        play_list_append_locked(&s);
        appended = true;
    });
    for (int i = 0; i < 50; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(appended.load());
    BKNI_ReleaseMutex(g_graphics2d_mutex);
    painter.join();
    producer.join();
    EXPECT_TRUE(appended.load());
    EXPECT_EQ(OrderSongCount.load(), 13);
    EXPECT_EQ(VGA_Inquery_SongListCount, 12);
}

// Two spaces part a long name from its singer, also on the row of the song that plays.
TEST_F(QueueDraw, ALongNameStopsShortOfItsSinger) {
    g_Play_List[0] = g_Play_List[1] = song("00010057", "HOME LOVE HOME LOVES", "ROSE WONG");
    ring(200, 0, 2);
    Show_Inquery_SongList(0);
    EXPECT_EQ(row_of(g_VGA_Page_Current, 0), rendered(0, "P.HOME LOVE HOME LO  ROSE WONG"));
    EXPECT_EQ(row_of(g_VGA_Page_Current, 1), rendered(1, "HOME LOVE HOME LOVE  ROSE WONG"));
}

TEST_F(QueueDraw, PictureOfTheQueuePage) {
    g_Play_List[3] = song("00012001", "Morning Road", "Demo Band");
    g_Play_List[4] = song("00012002", "月亮代表我的心", "邓丽君");
    g_Play_List[5] = song("00012003", "\xC7\xD1\xB1\xB9 \xB3\xEB\xB7\xA1", "Korea", '6');
    ring(200, 3, 12);
    Show_Inquery_SongList(0);
    picture("touch-queue-page.png");
}
}  // namespace
