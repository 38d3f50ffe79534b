// The TV ordered-song view: which ring entries its rows show, its pages, the selection, and
// moving or deleting the selected song, also while the next-song thread moves the ring.
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "tv_ui/menus/menu_rig.h"

namespace {
constexpr uint8_t ORDERED = 22, BACK = 64, NEXT_PAGE = 20, PREVIOUS_PAGE = 23, TO_FRONT = 21, DEL = 85;

class OrderedView : public MenuRig {
protected:
    void TearDown() override {
        InqueryPoint = InqueryPointI = -1;
        IPage = IPages = 0;
        MenuRig::TearDown();
    }
    // The ring with its playing entry at cur, the songs numbered 1..n in queue order.
    static void ring_at(int cur, int n) {
        memset(g_Play_List, ' ', sizeof g_Play_List);
        SONG_LIMIT = PLAY_LIST_ROWS;
        g_cur_point = cur;
        int i = cur;
        for (int no = 1; no <= n; no++, i = (i + 1) % PLAY_LIST_ROWS) g_Play_List[i] = record(no);
        g_save_point = i;
        OrderSongCount = (uint16_t)n;
    }
    static int number(const SONGDATA& s) { return std::stoi(std::string(s.SongNo, 8)); }
    // Opens the view with the ordered-songs key.
    static void open() {
        press(ORDERED);
        ASSERT_EQ(TVMenu, 7);
        ASSERT_EQ(MainMenu_Flag, 1);
    }
};

TEST_F(OrderedView, RowsFollowTheRingAcrossItsEnd) {
    ring_at(198, 4);
    open();
    EXPECT_EQ(SongCLimit, 4);
    EXPECT_EQ(IPages, 1);
    press('1');  // the playing song cannot be selected
    EXPECT_EQ(InqueryPoint, -1);
    const struct {
        uint8_t key;
        int index;
    } rows[] = {{'2', 199}, {'3', 0}, {'4', 1}};
    for (const auto& r : rows) {
        press(r.key);
        EXPECT_EQ(InqueryPoint, r.index) << r.key;
        EXPECT_EQ(InqueryPointI, r.key - '1');
    }
    press('5');  // no fifth row
    EXPECT_EQ(InqueryPointI, 3);
}

TEST_F(OrderedView, PagesOfSix) {
    const struct Case {
        int entries;
        uint8_t key;
        int page, rows;
    } cases[] = {
        {6, NEXT_PAGE, 0, 6}, {6, PREVIOUS_PAGE, 0, 6}, {7, NEXT_PAGE, 1, 1},
        {7, PREVIOUS_PAGE, 1, 1}, {13, PREVIOUS_PAGE, 2, 1}, {12, NEXT_PAGE, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " key " << (int)c.key);
        ring_at(190, c.entries);
        MainMenu_Flag = 0;
        open();
        press(c.key);
        EXPECT_EQ(IPage, c.page);
        EXPECT_EQ(SongCLimit, c.rows);
        EXPECT_EQ(IPages, (c.entries + 5) / 6);
    }
    // Seven entries: the page keys toggle, and '1' on the second page selects the seventh.
    ring_at(197, 7);
    MainMenu_Flag = 0;
    open();
    press(NEXT_PAGE);
    press(NEXT_PAGE);
    EXPECT_EQ(IPage, 0);
    press(PREVIOUS_PAGE);
    EXPECT_EQ(IPage, 1);
    press('1');
    EXPECT_EQ(InqueryPoint, 3);  // 197 + 6 past the ring's end
    EXPECT_EQ(number(g_Play_List[InqueryPoint]), 7);
}

TEST_F(OrderedView, MoveAndDeleteRedrawWithNothingSelected) {
    ring_at(0, 8);
    open();
    press(TO_FRONT);  // nothing selected: nothing happens
    press(DEL);
    EXPECT_EQ(queue(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    press('3');
    press(TO_FRONT);
    EXPECT_EQ(queue(), (std::vector<int>{1, 3, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(InqueryPoint, -1);
    EXPECT_EQ(InqueryPointI, -1);
    press('4');
    press(DEL);
    EXPECT_EQ(queue(), (std::vector<int>{1, 3, 2, 5, 6, 7, 8}));
    EXPECT_EQ(InqueryPoint, -1);
    EXPECT_EQ(InqueryPointI, -1);
    // Deleting the only song of the second page pulls the view back to the first.
    press(NEXT_PAGE);
    ASSERT_EQ(IPage, 1);
    press('1');
    press(DEL);
    EXPECT_EQ(queue(), (std::vector<int>{1, 3, 2, 5, 6, 7}));
    EXPECT_EQ(IPage, 0);
    EXPECT_EQ(IPages, 1);
    EXPECT_EQ(SongCLimit, 6);
    expect_valid_ring();
}

TEST_F(OrderedView, EmptyListAndBack) {
    ring_at(5, 0);
    open();
    EXPECT_EQ(SongCLimit, 0);
    EXPECT_EQ(IPages, 0);
    press('2');
    EXPECT_EQ(InqueryPoint, -1);
    press(BACK);
    EXPECT_EQ(MainMenu_Flag, 0);
    EXPECT_EQ(TVMenu, 0);
    EXPECT_EQ(IPages, 0);
    EXPECT_EQ(IPage, 0);
}

// The next-song thread takes the playing song away and new songs are ordered behind, while the
// guest moves songs to the front and deletes them from the view: every song ordered is played,
// still waiting, or was deleted, and none is there twice.
TEST_F(OrderedView, EditsWhileTheNextSongThreadRunsLoseOrDoubleNothing) {
    ring_at(150, 20);
    std::vector<int> played;  // the next-song thread's while it runs, then the test's
    int ordered = 20;         // the songs 1..ordered were ordered
    // Rounds of the guest's edits with the next-song thread running; returns the deletes tried.
    auto rounds = [&](int n, bool deleting) {
        std::atomic<bool> stop{false};
        std::thread next_song([&] {
            while (!stop) {
                {
                    PlayListLock lock(0);
                    if (OrderSongCount > 1) {
                        played.push_back(number(g_Play_List[g_cur_point]));
                        play_list_step_locked();
                    }
                    if (OrderSongCount < 25) {
                        const SONGDATA r = record(++ordered);
                        play_list_append_locked(&r);
                    }
                }
                usleep(20);  // a song's pace, far faster than a real one
            }
        });
        int deletes = 0;
        for (int round = 0; round < n; round++) {
            press((uint8_t)('3' + round % 4));  // row 2, the next song, is already at the front
            const bool selected = InqueryPoint != -1;
            if (deleting && round % 2 == 1) {
                press(DEL);
                deletes += selected;
            } else {
                press(TO_FRONT);
            }
        }
        stop = true;
        next_song.join();
        return deletes;
    };
    // How many songs are gone: neither played nor waiting. None may be there twice.
    auto missing = [&] {
        std::vector<int> all = played;
        const std::vector<int> waiting = queue();
        all.insert(all.end(), waiting.begin(), waiting.end());
        const std::set<int> once(all.begin(), all.end());
        EXPECT_EQ(once.size(), all.size()) << "a song is there twice";
        EXPECT_TRUE(once.empty() || (*once.begin() >= 1 && *once.rbegin() <= ordered));
        return ordered - (int)all.size();
    };
    open();
    rounds(300, false);
    EXPECT_GT(played.size(), 0u);
    EXPECT_EQ(missing(), 0);
    const int deletes = rounds(300, true);
    const int gone = missing();
    EXPECT_GT(gone, 0);
    EXPECT_LE(gone, deletes);
    expect_valid_ring();
}
}  // namespace
