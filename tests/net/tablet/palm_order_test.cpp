// The tablet's and WeChat's edits of the play list.
#include <cstdio>
#include <cstring>

#include "platform/host/plat_clock.h"
#include "support/player_stand_in.h"
#include "net/tablet/tablet_rig.h"
#include "library/disc.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// Hands raw request bytes to the palm_ edit functions and compares the play list before and after.
// Each test lays the songs out with ring (songs, slot of the playing song, ring size), builds a
// request with order or at, makes the call and reads the result back with list. The list is a ring
// in globals: g_cur_point is the playing song's slot, g_save_point the slot behind the last song,
// and OrderSongCount the length. Those globals and the mode flags outlive a case, so each case
// sets the ones it depends on before its call.
struct PalmOrder : TabletRig {
    // An order request: the mode byte, then the text, NUL-terminated.
    static std::vector<unsigned char> order(unsigned char mode, const std::string& text) {
        std::vector<unsigned char> r{mode};
        r.insert(r.end(), text.begin(), text.end());
        r.push_back(0);
        return r;
    }
    // A position edit is one byte for the place, counted from the playing song as 0, then the
    // eight digits of the number that should stand there, then NUL. The cast keeps the low eight
    // bits, so positions above 255 can't be expressed.
    static std::vector<unsigned char> at(int position, int no) {
        std::vector<unsigned char> r{(unsigned char)position};
        const std::string n = number(no);
        r.insert(r.end(), n.begin(), n.end());
        r.push_back(0);
        return r;
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
        return n;
    }
};

TEST_F(PalmOrder, OrdersTheNumbersOfARequest) {
    std::string twelve;
    // These are songs 11 to 22 with no separator, 96 digits in all. The case that uses them
    // expects 11 to 21 to be added and 22 to be left out.
    for (int i = 11; i <= 22; i++) twelve += number(i);
    // The limit is the ring size, 200 or 24 in coin mode, and cur the playing song's slot. Mode 1
    // appends; mode 2 puts each number right behind the playing song, so with {7, 8} the 11 gives
    // {7, 11, 8} and the 12 then gives {7, 12, 11, 8}. full_lines counts the numbers turned away
    // by a full ring: 199 songs leave one place, so the first of three gets in and two lines are
    // printed.
    struct Case {
        const char* name;
        int limit, cur;
        std::vector<int> before;
        unsigned char mode;
        std::string text;
        std::vector<int> after;
        int full_lines;
    } cases[] = {
        {"two numbers appended in order", 200, 0, {7}, 1, "00000011#00000012", {7, 11, 12}, 0},
        {"mode 2 puts each next, so they end reversed", 200, 0, {7, 8}, 2, "00000011#00000012", {7, 12, 11, 8}, 0},
        {"mode 2 into an empty list plays it", 200, 5, {}, 2, "00000011", {11}, 0},
        {"twelve numbers add eleven", 200, 0, {7}, 1, twelve, {7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 0},
        {"a short tail is ignored", 200, 0, {7}, 1, "0000001100000", {7, 11}, 0},
        {"CR, LF and # anywhere are skipped", 200, 0, {7}, 1, "0000\r\n00#11\n", {7, 11}, 0},
        {"unknown and cloud-only numbers are skipped", 200, 0, {7}, 1, "000009990000100100000011", {7, 11}, 0},
        {"199 songs take one of three", 200, 0, count_up(1, 199), 1, "000000110000001200000013",
         [] { auto v = count_up(1, 199); v.push_back(11); return v; }(), 2},
        {"coin mode: 23 songs take one of three", 24, 10, count_up(1, 23), 1, "000000110000001200000013",
         [] { auto v = count_up(1, 23); v.push_back(11); return v; }(), 2},
        {"coin mode wraps at 24", 24, 22, {1, 2}, 1, "0000001100000012", {1, 2, 11, 12}, 0},
        {"coin mode insert at 0 wraps to 23", 24, 0, {1, 2}, 2, "00000011", {1, 11, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ring(c.before, c.cur, c.limit);
        std::vector<unsigned char> request = order(c.mode, c.text);
        CaptureFd out(1);
        palm_select_song(request.data());
        // The capture works on the descriptor, while printf text may still sit in the stdio
        // buffer. Without the flush the count of full lines could come out too low.
        fflush(stdout);
        const std::string printed = out.finish();
        EXPECT_EQ(list(), c.after);
        EXPECT_EQ(count(printed, "song full !!!!!!!!!!!!!!!\n"), c.full_lines);
        // The save point must lie as many slots past the play point as there are songs. Adding the
        // limit allows for a wrap: with 4 songs from slot 22 of 24 the save point is 2, and (2 -
        // 22 + 24) % 24 is 4. The count is reduced too, because a full ring brings both points
        // together and 24 songs must compare as 0.
        EXPECT_EQ((g_save_point - g_cur_point + c.limit) % c.limit, OrderSongCount % c.limit);
        // The check above can't tell slot 24 from slot 0 in a ring of 24, so this one makes sure
        // the save point itself was wrapped.
        EXPECT_LT((int)g_save_point, c.limit);
    }
}

// While a mode holds playback the filler (or public play) is not ended: the song waits at the
// head of the list, a song ordered next goes in front of it, and the filler ends once, as the
// mode's end starts the order.
TEST_F(PalmOrder, AnOrderWhileAModeHoldsPlaybackStartsAsTheModeEnds) {
    const struct {
        const char* name;
        signed char setup;
        int touch_setup, usb;
        char dvd;
    } modes[] = {{"password page", 1, 0, 0, 0}, {"setup menu", 2, 0, 0, 0}, {"touch setup", 0, 1, 0, 0},
                 {"usb media", 0, 0, 1, 0},     {"disc", 0, 0, 0, 1}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        PlayerStandIn player;
        ring({}, 3);
        // Cleared for every mode, so that the flag found set further down comes from this round's
        // order.
        g_play_list_head_waits = false;
        F9_Flag = 1;
        g_SetupFlag = m.setup;
        vga_setup_flag = m.touch_setup;
        g_USB_Mode = m.usb;
        g_DVD_Mode = m.dvd;
        std::vector<unsigned char> first = order(1, "00000011");
        palm_select_song(first.data());
        std::vector<unsigned char> next = order(2, "00000012");
        palm_select_song(next.data());
        EXPECT_EQ(list(), (std::vector<int>{12, 11}));
        // The filler flag drops with the order itself, although the player has been told nothing
        // yet. What remains to be done is remembered in g_play_list_head_waits alone.
        EXPECT_EQ(F9_Flag, 0);
        EXPECT_TRUE(g_play_list_head_waits);
        EXPECT_TRUE(palm_order_waiting());
        EXPECT_EQ(player.taken(), std::vector<int>{});
        // All four are cleared whichever one the row raised, so that palm_order_start finds no
        // mode holding playback.
        g_SetupFlag = 0;
        vga_setup_flag = 0;
        g_USB_Mode = 0;
        g_DVD_Mode = 0;
        palm_order_start();
        EXPECT_FALSE(palm_order_waiting());
        // The second call must do nothing, since the first used up the waiting order. A repeated
        // start would show as a second 25 below.
        palm_order_start();
        EXPECT_EQ(player.taken(), std::vector<int>{25});
    }
}

TEST_F(PalmOrder, TheFirstOrderEndsTheFillerOnce) {
    PlayerStandIn player;
    ring({}, 3);
    F9_Flag = 1;
    std::vector<unsigned char> first = order(1, "00000011");
    palm_select_song(first.data());
    EXPECT_EQ(list(), std::vector<int>{11});
    // The play point has not moved: the first song went into the slot it already pointed at.
    EXPECT_EQ((int)g_cur_point, 3);  // position 0: it plays now
    EXPECT_EQ(F9_Flag, 0);
    std::vector<unsigned char> second = order(1, "00000012");
    palm_select_song(second.data());
    EXPECT_EQ(list(), (std::vector<int>{11, 12}));
    // Read after both orders, so the single 25 belongs to the first. The second order found
    // F9_Flag at 0 and only lengthened the list.
    EXPECT_EQ(player.taken(), std::vector<int>{25});
}

TEST_F(PalmOrder, PositionEditsActOnlyWhenPositionAndNumberAgree) {
    enum Edit { Del, Prior, Repeat };
    // The slot is (cur + position) % limit: deleting position 2 from slot 198 of 200 hits slot 0,
    // and position 4 from slot 21 of 24 is slot 1. Prioritising moves a song to position 1 and
    // shifts those it passes back by one; repeating puts a copy right behind the original. Where
    // position and number disagree, as with position 1 holding song 2 and the request naming 3,
    // the list stays as it is.
    struct Case {
        const char* name;
        int limit, cur;
        std::vector<int> before;
        Edit edit;
        int position, song;
        std::vector<int> after;
    } cases[] = {
        {"delete position 2 of 5", 200, 0, {1, 2, 3, 4, 5}, Del, 2, 3, {1, 2, 4, 5}},
        {"delete the playing song: no", 200, 0, {1, 2, 3, 4, 5}, Del, 0, 1, {1, 2, 3, 4, 5}},
        {"delete with another number: no", 200, 0, {1, 2, 3}, Del, 1, 3, {1, 2, 3}},
        {"delete wraps", 200, 198, {1, 2, 3, 4}, Del, 2, 3, {1, 2, 4}},
        {"delete in coin mode wraps at 24", 24, 22, {1, 2, 3, 4}, Del, 3, 4, {1, 2, 3}},
        {"prioritise position 5 of 8", 200, 0, {1, 2, 3, 4, 5, 6, 7, 8}, Prior, 5, 6, {1, 6, 2, 3, 4, 5, 7, 8}},
        {"prioritise across the wrap of a coin ring", 24, 21, {1, 2, 3, 4, 5}, Prior, 4, 5, {1, 5, 2, 3, 4}},
        {"prioritise the playing song: no", 200, 0, {1, 2, 3}, Prior, 0, 1, {1, 2, 3}},
        {"prioritise past the end: no", 200, 0, {1, 2, 3}, Prior, 3, 1, {1, 2, 3}},
        {"repeat the playing song", 200, 0, {1, 2}, Repeat, 0, 1, {1, 1, 2}},
        {"repeat the last song", 200, 0, {1, 2}, Repeat, 1, 2, {1, 2, 2}},
        {"repeat across the wrap", 200, 198, {1, 2, 3}, Repeat, 1, 2, {1, 2, 2, 3}},
        {"repeat in coin mode wraps at 24", 24, 22, {1, 2, 3}, Repeat, 1, 2, {1, 2, 2, 3}},
        {"repeat with another number: no", 200, 0, {1, 2}, Repeat, 1, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ring(c.before, c.cur, c.limit);
        g_needed_reshow_inquery = 0;
        std::vector<unsigned char> request = at(c.position, c.song);
        if (c.edit == Del) palm_del_order_song(request.data());
        if (c.edit == Prior) palm_prior_song(request.data());
        if (c.edit == Repeat) palm_repeat_order_song(request.data());
        EXPECT_EQ(list(), c.after);
        // Each accepted row changes the list, so a difference between before and after stands for
        // success. A refused edit must not ask for a redraw.
        EXPECT_EQ(g_needed_reshow_inquery, c.after != c.before ? 1 : 0);
        EXPECT_EQ((g_save_point - g_cur_point + c.limit) % c.limit, OrderSongCount % c.limit);
    }
}

TEST_F(PalmOrder, RepeatIgnoresAnOldCopyPastTheEndAndAFullList) {
    // A slot behind the last song still holds song 5 from earlier.
    ring({1, 2});
    // Written straight into the slot, so the count stays 2. Position and number then agree, and
    // only the check against the list's end can refuse the request.
    g_Play_List[2] = test_song_record(5);
    std::vector<unsigned char> stale = at(2, 5);
    palm_repeat_order_song(stale.data());
    EXPECT_EQ(list(), (std::vector<int>{1, 2}));

    // Here the request names the playing song correctly, so the lack of a free slot is the only
    // ground for refusal.
    ring(count_up(1, 24), 0, 24);
    std::vector<unsigned char> full = at(0, 1);
    palm_repeat_order_song(full.data());
    EXPECT_EQ(list(), count_up(1, 24));
    EXPECT_GE(g_tip_time_out, 0);
}

TEST_F(PalmOrder, RemoteEditsKeepRandomOrderInStep) {
    // Random on, then the tablet orders 9: switching random off keeps 9, last.
    ring({1, 2, 3, 4, 5});
    ASSERT_EQ(play_list_random_switch(), RandomSwitch::kOn);
    std::vector<unsigned char> request = order(1, "00000009");
    palm_select_song(request.data());
    ASSERT_EQ(play_list_random_switch(), RandomSwitch::kOff);
    EXPECT_EQ(list(), (std::vector<int>{1, 2, 3, 4, 5, 9}));

    // Random on, the tablet deletes a song: it stays gone.
    ring({1, 2, 3, 4, 5});
    ASSERT_EQ(play_list_random_switch(), RandomSwitch::kOn);
    // The order is shuffled, so the number has to be read from the list. Slot 2 is position 2
    // because this ring starts at slot 0.
    const int second = number_of(g_Play_List[2].SongNo);
    std::vector<unsigned char> del = at(2, second);
    palm_del_order_song(del.data());
    play_list_random_end();
    std::vector<int> left = list();
    // Four songs left shows that nothing else was lost; the count below shows that the deleted one
    // did not return with the old order.
    EXPECT_EQ(left.size(), 4u);
    EXPECT_EQ(std::count(left.begin(), left.end(), second), 0);
}
}  // namespace
