// The queue editor of the touch screen: every mode on a small ring, the full ring, public play,
// edits across the ring's end (also the coin inputter's ring of 24), and the notice that other
// threads give.
#include <string>
#include <thread>
#include <vector>

#include "list_page_fixture.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/player_stand_in.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/classic/queue_pages.h"

namespace {
using list_page::song;

class InqueryEdit : public ListPage {
protected:
    void SetUp() override {
        ListPage::SetUp();
        VEXO_CUR_PROC = Vexo_VGA_Proc_Inquery;
        VGA_Inquery_Current_Page = 0;
        F9_Flag = 0;
        F8_Flag = 0;
        TVMenu = 0;
        g_tip_time_out = 0;
        marquee_idle();
    }
    void TearDown() override {
        SONG_LIMIT = 200;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        VGA_Inquery_Current_Page = VGA_Inquery_SongCLimit = 0;
        g_Marquee_Mode = 0;
        g_Marquee_Flag = MARQUEE_IDLE;
        g_needed_reshow_inquery = 0;
        g_other_close_request = false;
        ListPage::TearDown();
    }
    // A ring of limit entries holding count songs from cur on: position p is the song numbered
    // p; every other entry holds the number 99999999 and must keep it. The page shows it, as
    // the page always does before a guest edits its rows.
    static void ring(int limit, int cur, int count) {
        for (int k = 0; k < PLAY_LIST_ROWS; k++) g_Play_List[k] = song("99999999", "unused", "X");
        for (int p = 0; p < count; p++)
            g_Play_List[(cur + p) % limit] = song(number(p), "S" + std::to_string(p), "R" + std::to_string(p));
        SONG_LIMIT = (uint16_t)limit;
        g_cur_point = cur;
        g_save_point = (cur + count) % limit;
        OrderSongCount = (uint16_t)count;
        Show_Inquery_SongList(0);
    }
    static std::string number(int p) {
        char b[12];
        snprintf(b, sizeof b, "%08d", p);
        return b;
    }
    static std::vector<int> queue() {
        std::vector<int> out;
        for (int p = 0; p < OrderSongCount; p++)
            out.push_back(std::stoi(std::string(g_Play_List[(g_cur_point + p) % SONG_LIMIT].SongNo, 8)));
        return out;
    }
    static int untouched_entries() {
        int n = 0;
        for (const SONGDATA& s : g_Play_List) n += std::string(s.SongNo, 8) == "99999999";
        return n;
    }
    static void marquee_idle() {
        g_Marquee_Mode = 1;
        g_Marquee_Flag = MARQUEE_IDLE;
    }
    static bool marquee_restarted() { return g_Marquee_Flag == MARQUEE_RUNNING; }
    static int pack(int from, int to) { return from << 12 | to; }
};

TEST_F(InqueryEdit, EachModeEditsTheWaitingSongsAndRefreshesTheNextSongOnlyWhenItChanged) {
    struct Case {
        const char* what;
        int count, index, xmode;
        std::vector<int> after;
        bool marquee;
    };
    const std::vector<Case> cases = {
        {"play next row 2", 3, 2, 0, {0, 2, 1}, true},
        {"play next row 1", 3, 1, 0, {0, 1, 2}, false},
        {"delete row 0", 3, 0, 1, {0, 1, 2}, false},
        {"delete row 1", 3, 1, 1, {0, 2}, true},
        {"delete row 2", 3, 2, 1, {0, 1}, false},
        {"move 5 to 2", 7, pack(5, 2), 5, {0, 1, 5, 2, 3, 4, 6}, true},
        {"move 2 to 5", 7, pack(2, 5), 5, {0, 1, 3, 4, 5, 2, 6}, true},
        {"move 0 to 2", 7, pack(0, 2), 5, {0, 1, 2, 3, 4, 5, 6}, false},
        {"move 3 to 0", 7, pack(3, 0), 5, {0, 1, 2, 3, 4, 5, 6}, false},
        {"move 3 past the last", 7, pack(3, 7), 5, {0, 1, 2, 3, 4, 5, 6}, false},
        {"packed delete 3", 7, pack(3, 0), 6, {0, 1, 2, 4, 5, 6}, false},
        {"packed delete 1", 7, pack(1, 0), 6, {0, 2, 3, 4, 5, 6}, true},
        {"packed delete 0", 7, pack(0, 0), 6, {0, 1, 2, 3, 4, 5, 6}, false},
        {"order again the playing song", 1, 0, 3, {0, 0}, true},
        {"order again row 1", 3, 1, 3, {0, 1, 1, 2}, false},
        {"order again a row the list no longer has", 3, 5, 3, {0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        ring(200, 0, c.count);
        Show_Inquery_SongList(0);
        marquee_idle();
        Vexo_VGA_Proc_Inquery_Song(c.index, c.xmode);
        EXPECT_EQ(queue(), c.after) << c.what;
        EXPECT_EQ(g_save_point, (g_cur_point + OrderSongCount) % 200) << c.what;
        EXPECT_EQ(marquee_restarted(), c.marquee) << c.what;
        EXPECT_EQ(VGA_Inquery_SongCLimit, (int)c.after.size()) << c.what << ": the page shows the queue as it is";
    }
}

// A finger goes down on a row, the rows move under it (the playing song ends, a tablet deletes
// an earlier song; the page is drawn again) and the finger comes up: the edit acts on the song
// the row showed when the finger went down, or on nothing when that song has left the list. So
// does the preview's play button, for the song previewed from the row.
TEST_F(InqueryEdit, ARowActsOnTheSongItShowedWhenTheFingerWentDown) {
    enum Meanwhile { kEnded, kEarlierDeleted, kItselfDeleted };
    struct Case {
        const char* what;
        int item;  // pressed: the row (0-8) or a button of row 3
        Meanwhile meanwhile;
        std::vector<int> after;
    };
    const std::vector<Case> cases = {
        {"play next after the song ended", 3, kEnded, {1, 3, 2, 4, 5}},
        {"delete after the song ended", 11 + 3, kEnded, {1, 2, 4, 5}},
        {"order again after a tablet deleted an earlier song", 29 + 3, kEarlierDeleted, {0, 2, 3, 3, 4, 5}},
        {"play next of a song deleted meanwhile", 3, kItselfDeleted, {0, 1, 2, 4, 5}},
        {"the preview's play button after the song ended", 38 + 3, kEnded, {1, 3, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ring(200, 0, 6);
        const int row = c.item < 9 ? c.item : (c.item - 11) % 9, mode = c.item < 9 ? 0 : 1 + (c.item - 11) / 9;
        inquery_row_pressed(c.item);
        if (mode == 4) Vexo_VGA_Proc_Inquery_Song(row, 4);  // the preview opens at once
        {
            PlayListLock lock(0);
            if (c.meanwhile == kEnded) play_list_step_locked();
            if (c.meanwhile != kEnded) play_list_remove_locked((g_cur_point + (c.meanwhile == kEarlierDeleted ? 1 : 3)) % 200);
        }
        Show_Inquery_SongList(0);
        if (mode == 4) {
            inquery_row_pressed(-1);
            inquery_play_previewed();
        } else {
            Vexo_VGA_Proc_Inquery_Song(row, mode);
            inquery_row_pressed(-1);
        }
        EXPECT_EQ(queue(), c.after);
    }
}

// The playing song ends and the page is drawn again for it: every row shows the song that was
// below it. A press a moment later was aimed at what the row showed before and edits nothing;
// a press once the moment is over acts on what the row shows.
TEST_F(InqueryEdit, APressOnARowWhoseSongChangedAMomentAgoEditsNothing) {
    struct Case {
        const char* what;
        int item;  // the row (0-8) or a button of row 3
        uint64_t after_ms;
        std::vector<int> after;
    };
    const std::vector<Case> cases = {
        {"delete half a second after", 11 + 3, 500, {1, 2, 3, 4, 5}},
        {"play next a second after", 3, 1000, {1, 2, 3, 4, 5}},
        {"delete once the moment is over", 11 + 3, 1500, {1, 2, 3, 5}},
        {"play next once the moment is over", 3, 1500, {1, 4, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ring(200, 0, 6);
        {
            PlayListLock lock(0);
            play_list_step_locked();
            PlayListChangeRepaint change;
            Show_Inquery_SongList(0);
        }
        plat_clock_advance_us(c.after_ms * 1000);
        const int row = c.item < 9 ? c.item : (c.item - 11) % 9, mode = c.item < 9 ? 0 : 1 + (c.item - 11) / 9;
        inquery_row_pressed(c.item);
        Vexo_VGA_Proc_Inquery_Song(row, mode);
        inquery_row_pressed(-1);
        EXPECT_EQ(queue(), c.after);
    }
}

TEST_F(InqueryEdit, TheTVsOrderedSongsMenuFollowsEveryEditMade) {
    struct Case {
        int index, xmode;
        bool followed;
    };
    for (const Case c : {Case{2, 0, true}, Case{1, 0, false}, Case{2, 1, true}, Case{0, 1, false}, Case{1, 3, true}}) {
        ring(200, 0, 3);
        TVMenu = 7;
        MainMenu_Flag = 1;
        InqueryPoint = InqueryPointI = 2;
        Vexo_VGA_Proc_Inquery_Song(c.index, c.xmode);
        EXPECT_EQ(InqueryPoint == -1 && InqueryPointI == -1, c.followed) << c.index << " mode " << c.xmode;
        EXPECT_FALSE(marquee_restarted()) << "a menu on the TV keeps the marquee off";
    }
    TVMenu = 0;
    MainMenu_Flag = 0;
}

TEST_F(InqueryEdit, EditsOnTheSecondPageTakeTheirRowsFromThatPage) {
    ring(200, 0, 12);
    VGA_Inquery_Current_Page = 1;
    Show_Inquery_SongList(0);
    Vexo_VGA_Proc_Inquery_Song(1, 0);  // position 10
    EXPECT_EQ(queue(), (std::vector<int>{0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    Vexo_VGA_Proc_Inquery_Song(2, 1);  // position 11
    EXPECT_EQ(queue(), (std::vector<int>{0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(InqueryEdit, TheRingIsFullAtItsLimitAndAFullRingShowsTheTip) {
    struct Case {
        int limit, count;
        bool added;
    };
    for (const Case c : {Case{200, 199, true}, Case{200, 200, false}, Case{24, 23, true}, Case{24, 24, false}}) {
        SCOPED_TRACE(std::to_string(c.limit) + "/" + std::to_string(c.count));
        ring(c.limit, 5, c.count);
        g_tip_time_out = 0;
        const int before = untouched_entries();
        Vexo_VGA_Proc_Inquery_Song(0, 3);
        EXPECT_EQ(OrderSongCount, c.added ? c.count + 1 : c.count);
        EXPECT_EQ(g_save_point, c.added ? g_cur_point.load() : (5 + c.count) % c.limit);
        EXPECT_EQ(untouched_entries(), before - (c.added ? 1 : 0)) << "only the ring's free entry is taken";
        EXPECT_EQ(g_tip_time_out != 0, !c.added);
        if (c.added) {
            EXPECT_EQ(queue()[1], 0);
        }
    }
}

TEST_F(InqueryEdit, FullTipIsInTheLanguageOfTheScreen) {
    for (char language : {'0', '2'}) {
        g_SetupData.Language = language;
        ring(200, 0, 200);
        EXPECT_EQ(tip_after([] { Vexo_VGA_Proc_Inquery_Song(0, 3); }), tip_of(language == '2' ? "Song Full" : "歌曲已满"))
            << language;
    }
    g_SetupData.Language = '0';
}

TEST_F(InqueryEdit, OrderAgainInPublicPlayPostsTheKeyAndEndsPublicAndRandomPlay) {
    ring(200, 0, 3);
    F9_Flag = 1;
    F8_Flag = 1;
    std::vector<int> taken;
    {
        PlayerStandIn player;
        Vexo_VGA_Proc_Inquery_Song(2, 3);
        taken = player.taken();
    }
    EXPECT_EQ(taken, std::vector<int>{25});
    EXPECT_EQ(F9_Flag, 0);
    EXPECT_EQ(F8_Flag, 0);
    EXPECT_EQ(queue(), (std::vector<int>{0, 1, 2, 2}));
}

TEST_F(InqueryEdit, EditsAcrossTheRingsEndWrapAtItsLimit) {
    struct Edit {
        int index, xmode;
        std::vector<int> after;
    };
    const std::vector<Edit> edits = {
        {4, 0, {0, 4, 1, 2, 3}},
        {2, 1, {0, 1, 3, 4}},
        {4, 3, {0, 1, 2, 3, 4, 4}},
        {1 << 12 | 4, 5, {0, 2, 3, 4, 1}},
        {4 << 12, 6, {0, 1, 2, 3}},
    };
    for (const auto& [limit, cur] : {std::pair{200, 198}, std::pair{24, 22}}) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::to_string(limit) + " mode " + std::to_string(e.xmode));
            ring(limit, cur, 5);
            const int before = untouched_entries();
            Vexo_VGA_Proc_Inquery_Song(e.index, e.xmode);
            EXPECT_EQ(queue(), e.after);
            EXPECT_EQ(g_save_point, (cur + (int)e.after.size()) % limit);
            // A removal leaves its last entry stale; only an insertion takes a free one.
            EXPECT_EQ(untouched_entries(), before - (e.after.size() > 5 ? 1 : 0)) << "only the ring's entries change";
        }
    }
}

TEST_F(InqueryEdit, SingerOfARowIsTheSingerWhoseSongsOpen) {
    ring(200, 0, 3);
    g_Play_List[2] = song(number(2), "S2", "ABCDEFGHIJ");
    Show_Inquery_SongList(0);
    Vexo_VGA_Proc_Inquery_Song(2, 2);
    EXPECT_STREQ(g_VGA_NSinger, "ABCDEFGHIJ");
    EXPECT_EQ(queue(), (std::vector<int>{0, 1, 2}));
}

// A notice from another thread only raises flags: no page handler changes and nothing is drawn.
TEST_F(InqueryEdit, ANoticeFromAnotherThreadSetsFlagsOnly) {
    const std::vector<uint32_t> before(screen(), screen() + 1280 * 720);
    void (*proc)(void) = VEXO_CUR_PROC;
    std::thread([] {
        PlayListLock lock(0);
        Vexo_VGA_Update_Inquery();
    }).join();
    EXPECT_EQ(g_needed_reshow_inquery, 1);
    EXPECT_TRUE(g_other_close_request);
    EXPECT_EQ(VEXO_CUR_PROC, proc);
    EXPECT_EQ(std::vector<uint32_t>(screen(), screen() + 1280 * 720), before);
}
}  // namespace
