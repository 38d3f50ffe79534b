/*
 * Exercises the ring of ordered songs: ordering by number, deleting and moving from the TV page,
 * keeping only the playing song, changing the limit, and reading the playing entry while another
 * thread edits it. The table-driven tests lay out a queue with ring(), run one edit and check the
 * outcome with queue() and expect_invariants(). The ring lives in globals: g_cur_point is the
 * playing entry, g_save_point the slot behind the last song, OrderSongCount the length and
 * SONG_LIMIT the modulus. SetUp builds the catalogue in which orders are looked up, and TearDown
 * puts the points, count and limit back for later tests.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <atomic>
#include <thread>

#include "platform/host/plat_clock.h"

#include "support/song_media.h"
#include "support/song_records.h"
#include "support/test_root.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"

namespace {
// A catalogue of songs numbered 1..n ("00000001" ...), and a ring set up from a list of those
// numbers in queue order (the first one playing).
struct PlayList : ::testing::Test {
    TestRoot root;
    std::vector<SONGDATA> catalogue;

    void SetUp() override { make_catalogue(400); }
    void TearDown() override {
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        SONG_LIMIT = PLAY_LIST_ROWS;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        InqueryPoint = InqueryPointI = -1;
        TVMenu = 0;
    }
    // assign() may move the storage, so g_SongData is set again after it. Media is placed for the
    // first 400 songs at most; a test that orders a later one must add its media itself.
    void make_catalogue(int n) {
        catalogue.assign(n, SONGDATA{});
        for (int i = 0; i < n; i++) catalogue[i] = record(i + 1);
        g_SongData = catalogue.data();
        g_local_song_cnt = (uint32_t)n;
        put_song_media(root, catalogue.data(), n < 400 ? n : 400);  // the songs the tests order
    }
    static SONGDATA record(int no) { return test_song_record(no); }
    static std::string number(int no) {
        char digits[12];
        snprintf(digits, sizeof digits, "%08d", no);
        return digits;
    }
    static int number_of(const SONGDATA& s) { return std::stoi(std::string(s.SongNo, 8)); }

    // With limit 200, cur 198 and four songs, they take 198, 199, 0 and 1, and g_save_point
    // becomes 2. cur must be below limit and songs no longer than limit, or the later songs
    // overwrite the first ones.
    static void ring(int limit, int cur, const std::vector<int>& songs) {
        memset(g_Play_List, 0, sizeof g_Play_List);
        SONG_LIMIT = (uint16_t)limit;
        g_cur_point = cur;
        int i = cur;
        for (int no : songs) {
            g_Play_List[i] = record(no);
            i = (i + 1) % limit;
        }
        g_save_point = i;
        OrderSongCount = (uint16_t)songs.size();
    }
    // The songs in queue order, from the playing one.
    static std::vector<int> queue() {
        std::vector<int> q;
        // Counts songs rather than stopping at g_save_point: in a full ring both points are equal,
        // just as in an empty one.
        for (int k = 0, i = g_cur_point; k < OrderSongCount; k++, i = (i + 1) % SONG_LIMIT)
            q.push_back(number_of(g_Play_List[i]));
        return q;
    }
    static void expect_invariants() {
        const int limit = SONG_LIMIT;
        EXPECT_GE(g_cur_point, 0);
        EXPECT_LT(g_cur_point, limit);
        EXPECT_GE(g_save_point, 0);
        EXPECT_LT(g_save_point, limit);
        EXPECT_LE(OrderSongCount, limit);
        // Adding limit keeps the difference from going negative once g_save_point has wrapped: (2
        // - 198 + 200) % 200 = 4. The count is reduced too, because a full ring has equal points
        // and 24 % 24 gives the matching 0.
        EXPECT_EQ((g_save_point - g_cur_point + limit) % limit, OrderSongCount % limit);
    }
};

TEST_F(PlayList, OrderingByNumberFollowsTheIndexRules) {
    struct Case {
        const char* name;
        int limit, cur;
        std::vector<int> before;
        int song;
        // 0 appends at g_save_point; 1 puts the song right behind the playing one. For that the
        // playing entry goes one index down and the new song takes its old slot, so no waiting
        // song moves: with 1, 2, 3 at 10 to 12, song 1 goes to 9 and song 7 to 10.
        unsigned char xmode;
        int result;
        int cur_after, save_after;
        std::vector<int> after;
        int stored_at;  // ring index of the new song, -1 when refused
    };
    std::vector<int> coin_full, full;
    for (int i = 1; i <= 24; i++) coin_full.push_back(i);
    for (int i = 1; i <= 200; i++) full.push_back(i);
    // Song 300 is in the catalogue of 400, so its -2 comes from the full ring alone; 999 is not,
    // which gives -1. A refused order must leave both points and the queue as they were.
    const Case cases[] = {
        {"append to an empty list stores at g_cur_point", 200, 5, {}, 7, 0, 1, 5, 6, {7}, 5},
        {"insert into an empty list stores before g_cur_point", 200, 5, {}, 7, 1, 1, 4, 5, {7}, 4},
        {"insert behind the playing song", 200, 10, {1, 2, 3}, 7, 1, 1, 9, 13, {1, 7, 2, 3}, 10},
        {"insert at 0 moves the playing song to the last index", 200, 0, {1, 2}, 7, 1, 1, 199, 2, {1, 7, 2}, 0},
        {"append at the last index wraps g_save_point", 200, 197, {1, 2}, 7, 0, 1, 197, 0, {1, 2, 7}, 199},
        {"coin mode wraps at 24", 24, 20, {1, 2, 3}, 7, 0, 1, 20, 0, {1, 2, 3, 7}, 23},
        {"coin mode insert at 0 moves to 23", 24, 0, {1}, 7, 1, 1, 23, 1, {1, 7}, 0},
        {"coin mode refuses the 25th song", 24, 3, coin_full, 300, 0, -2, 3, 3, coin_full, -1},
        {"a full ring refuses an insert", 200, 50, full, 300, 1, -2, 50, 50, full, -1},
        {"an unknown number is refused", 200, 5, {1}, 999, 0, -1, 5, 6, {1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ring(c.limit, c.cur, c.before);
        CaptureFd err(2);
        EXPECT_EQ(MTSearch_Song(number(c.song).c_str(), c.xmode), c.result);
        const std::string log = err.finish();
        EXPECT_EQ((int)g_cur_point, c.cur_after);
        EXPECT_EQ((int)g_save_point, c.save_after);
        EXPECT_EQ(queue(), c.after);
        expect_invariants();
        if (c.stored_at >= 0) {
            EXPECT_EQ(number_of(g_Play_List[c.stored_at]), c.song);
        }
        if (c.result == -1) {
            EXPECT_NE(log.find("Can't find song 00000999 in song_vexo.txt\n"), std::string::npos);
        }
    }
}

TEST_F(PlayList, OrderedEntryCarriesItsCataloguePositionLowByteFirst) {
    // 16 bits hold the position modulo 65 536; nothing reads it back, the entry stays right.
    make_catalogue(70001);
    // make_catalogue() placed media only up to song 400, so song 70001 gets its own here.
    put_song_media(root, &catalogue[70000], 1);
    // 70000 does not fit in 16 bits: 70000 - 65536 = 4464, or 0x1170, so LF[0] is 0x70 and LF[1]
    // is 0x11. 300 is 0x012C and fits, with 0x2C first.
    for (int position : {5, 300, 70000}) {
        SCOPED_TRACE(position);
        ring(200, 0, {});
        ASSERT_EQ(MTSearch_Song(number(position + 1).c_str(), 0), 1);
        const SONGDATA& e = g_Play_List[0];
        EXPECT_EQ(number_of(e), position + 1);
        EXPECT_EQ(d2index.aa, (uint16_t)position);
        EXPECT_EQ((unsigned char)e.LF[0], position & 0xFF);
        EXPECT_EQ((unsigned char)e.LF[1], (position >> 8) & 0xFF);
        EXPECT_EQ(memcmp(&e, &catalogue[position], 66), 0);
    }
}

TEST_F(PlayList, TvPageEditsKeepTheRingWhole) {
    enum Op { Del, DelAndClear, Move, Keep };
    struct Case {
        const char* name;
        int limit, cur;
        std::vector<int> before;
        Op op;
        int selected;  // queue position of the selection; -1 for none
        std::vector<int> after;
        int cur_after;
        int selection_after;  // InqueryPoint afterwards; -2 for "unchanged"
    };
    // A deletion pulls the songs behind the gap forward and leaves g_cur_point alone: with cur
    // 198, removing the song at 199 brings index 0 into 199 and 1 into 0. A move to the front of
    // four songs at 10 to 13 ends with song 1 at 9, song 4 at 10, and 2 and 3 at 11 and 12.
    const Case cases[] = {
        {"deleting the last waiting song only steps g_save_point back", 200, 10, {1, 2, 3}, Del, 2, {1, 2}, 10, -2},
        {"deleting closes the gap", 200, 10, {1, 2, 3, 4}, Del, 1, {1, 3, 4}, 10, -2},
        {"deleting across the wrap copies entry 0 into the last", 200, 198, {1, 2, 3, 4}, Del, 1, {1, 3, 4}, 198, -2},
        {"deleting from the page clears the selection", 200, 10, {1, 2, 3}, DelAndClear, 1, {1, 3}, 10, -1},
        {"the playing song cannot be deleted", 200, 10, {1, 2, 3}, Del, 0, {1, 2, 3}, 10, -2},
        {"no selection deletes nothing", 200, 10, {1, 2, 3}, Del, -1, {1, 2, 3}, 10, -2},
        {"a selection behind the list deletes nothing", 200, 10, {1, 2, 3}, Del, 5, {1, 2, 3}, 10, -2},
        {"moving to the front", 200, 10, {1, 2, 3, 4}, Move, 3, {1, 4, 2, 3}, 9, -1},
        {"moving across the wrap", 24, 0, {1, 2, 3}, Move, 2, {1, 3, 2}, 23, -1},
        {"moving the next song changes nothing", 200, 10, {1, 2, 3}, Move, 1, {1, 2, 3}, 10, -2},
        {"keeping the current song", 200, 50, {1, 2, 3}, Keep, -1, {1}, 0, -2},
        {"keeping with an empty list brings nothing back", 200, 50, {}, Keep, -1, {}, 50, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ring(c.limit, c.cur, c.before);
        // The table gives queue positions, but InqueryPoint takes a ring index: position 1 with
        // cur 198 and limit 200 is 199. -1 is passed on as it is, since adding it to cur would
        // select the entry in front of the playing one.
        const int selection = c.selected < 0 ? -1 : (c.cur + c.selected) % c.limit;
        InqueryPoint = selection;
        InqueryPointI = c.selected;
        switch (c.op) {
        case Del: TV_ProcInqueryDel(0); break;
        case DelAndClear: TV_ProcInqueryDel(1); break;
        case Move: TV_ProcInqueryInsert(); break;
        case Keep: play_list_keep_current(); break;
        }
        EXPECT_EQ(queue(), c.after);
        EXPECT_EQ((int)g_cur_point, c.cur_after);
        EXPECT_EQ(InqueryPoint, c.selection_after == -2 ? selection : c.selection_after);
        expect_invariants();
    }
}
// The entries have to move in both directions, since the new modulus changes where they are looked
// for. Growing from 24 to 200 with the playing song at 22, songs 3 and 4 sit at 0 and 1 but would
// be read at 24 and 25. Shrinking from 200 to 24, a playing song at 190 lies outside the new
// range.
TEST_F(PlayList, ChangingTheLimitKeepsThePlayingSongAndTheWaitingOnesThatFit) {
    std::vector<int> thirty;
    for (int i = 1; i <= 30; i++) thirty.push_back(i);
    const struct {
        const char* name;
        int limit_before, cur;
        std::vector<int> before;
        int limit_after;
        std::vector<int> after;
    } cases[] = {
        {"coin mode keeps the first 24 of a wrapped queue", 200, 190, thirty, 24,
         std::vector<int>(thirty.begin(), thirty.begin() + 24)},
        {"a short queue wrapped in coin mode grows to 200", 24, 22, {1, 2, 3, 4}, 200, {1, 2, 3, 4}},
        {"an empty list", 200, 150, {}, 24, {}},
        {"exactly full", 200, 10, std::vector<int>(thirty.begin(), thirty.begin() + 24), 24,
         std::vector<int>(thirty.begin(), thirty.begin() + 24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ring(c.limit_before, c.cur, c.before);
        play_list_set_limit((uint16_t)c.limit_after);
        EXPECT_EQ((int)SONG_LIMIT, c.limit_after);
        EXPECT_EQ(queue(), c.after);
        expect_invariants();
        // The next order lands behind the kept songs, or is refused when they fill the ring.
        const int want = (int)c.after.size() < c.limit_after ? 1 : -2;
        EXPECT_EQ(MTSearch_Song(number(300).c_str(), 0), want);
        expect_invariants();
    }
}
}  // namespace

// The playing entry is copied under the ring's lock: a reader waits for an editor that holds
// it, and an editor that reads it under its own lock does not wait for itself.
TEST_F(PlayList, CurrentEntryIsCopiedUnderTheRingLock) {
    ring(PLAY_LIST_ROWS, 7, {11, 12});
    std::atomic<bool> copied{false};
    std::thread reader;
    {
        PlayListLock lock(0);
        EXPECT_EQ(number_of(play_list_current()), 11);  // same thread: no second lock
        // Started while the lock is held, so the reader cannot copy the entry before the edit: it
        // must see 13, not 11.
        reader = std::thread([&] {
            EXPECT_EQ(number_of(play_list_current()), 13);
            // Set only once the copy is done, so false in the check below means that
            // play_list_current() has not returned yet.
            copied = true;
        });
        // Time for a reader that ignored the lock to take the old entry.
        for (int i = 0; i < 50 && !copied; i++) plat_real_sleep_ms(1);
        EXPECT_FALSE(copied.load());
        g_Play_List[7] = record(13);  // an insert in front rewrites the entry
    }
    // The join comes after the block has released the lock; inside it, the reader would wait for
    // the lock and this thread for the reader.
    reader.join();
    EXPECT_TRUE(copied.load());
}
