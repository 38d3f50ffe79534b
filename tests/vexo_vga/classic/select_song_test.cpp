// Ordering from a classic song list: what an order or insert does to the play list, the row's
// colour, the tip and the player; the singer part, collect and preview buttons; a producer
// filling the ring meanwhile; and the labels flying to the ordered-songs button.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "list_page_fixture.h"
#include "playback/next_song.h"
#include "playback/preview_player.h"
#include "playback/vexo_player_tv.h"
#include "support/player_stand_in.h"
#include "tv_ui/osd/marquee_stand_in.h"
#include "tv_ui/osd/play_strings.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/classic/select_song.h"
#include "vexo_vga/frame/preview_player_stub.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
using list_page::song;

// Does nothing when called. The flight test needs only its address, which differs from the song
// page's and so counts as a page change.
void other_page(void) {}

// Each test starts with twelve songs listed, an empty ring, no row marks and the ordered-songs
// button at a fixed place. Tests that must not start the player put a playing song in the ring
// first.
class SelectSong : public ListPage {
protected:
    // The button table is global, so its row is kept here and put back in TearDown for later
    // tests.
    short saved_button[4];
    void SetUp() override {
        ListPage::SetUp();
        memcpy(saved_button, VGA_FunctionButtons[5], sizeof saved_button);
        // These edges fix where labels fly: the flight test derives its target (715, 643) from
        // left + 60 and the middle of top and bottom.
        const short button[4] = {655, 603, 735, 683};  // left, top, right, bottom
        memcpy(VGA_FunctionButtons[5], button, sizeof button);
        reset_ring(0, 0);
        F9_Flag = 0;
        F8_Flag = 0;
        g_vga_preview_flag = 0;
        TVMenu = 0;
        g_VGA_Spare_Input[0] = 0;
        g_select_song_bit_nomal = g_select_song_bit_insert = 0;
        list_of(12);
        Show_SongList(0);
    }
    void TearDown() override {
        // The argument 1 ends all flights at once. It runs before the base TearDown so that no
        // label is still in the air when the page is taken down.
        Song_Select_Move_Proc(1);
        reset_ring(0, 0);
        SONG_LIMIT = PLAY_LIST_ROWS;
        F9_Flag = 0;
        g_registration_flag = g_registration_mode = 0;
        g_singer_reverse_search_flag = 0;
        memcpy(VGA_FunctionButtons[5], saved_button, sizeof saved_button);
        ListPage::TearDown();
    }

    // The ring holds count songs "P<k>" from index cur on (the first is the playing one).
    static void reset_ring(int cur, int count) {
        // Records are padded with spaces and have no terminator, so an unused entry is all spaces
        // rather than zeros.
        for (auto& s : g_Play_List) memset(&s, ' ', sizeof s);
        for (int k = 0; k < count; k++)
            g_Play_List[(cur + k) % SONG_LIMIT] = song("9000000" + std::to_string(k), "P" + std::to_string(k), "Q");
        g_cur_point = cur;
        // The save point is the next free index, taken modulo SONG_LIMIT, so the limit must be set
        // before this call. With 200 songs from 0 it is 0 again, equal to the playing index; only
        // OrderSongCount tells a full ring from an empty one.
        g_save_point = (cur + count) % SONG_LIMIT;
        OrderSongCount = (uint16_t)count;
    }
    // Walks from the playing song with play_list_next, so a queue that wraps past the last index
    // still comes out in playing order. Two characters are enough, as test names look like P0 or
    // S4.
    static std::vector<std::string> queue() {
        std::vector<std::string> out;
        for (int k = 0, i = g_cur_point; k < OrderSongCount; k++, i = play_list_next(i))
            out.emplace_back(g_Play_List[i].SongName, strnlen(g_Play_List[i].SongName, 2));
        return out;
    }
    // The text field's work line keeps what the last text left where the next one draws no
    // glyph; cleared before each order and each comparison so both start alike.
    static void clear_tip_work() {
        memset(g_show_strings.mem[0].buffer, 0, g_show_strings.mem[0].bufferSize);
    }
    // The item number carries both the row and the part tapped: r orders row r, 11 + r with mode 1
    // inserts it, 100 + r is its singer part, 20 + r with mode 2 collects and 38 + r with mode 4
    // previews.
    static void order(int item, int xmode) {
        clear_tip_work();
        Vexo_VGA_Select_Song(item, xmode);
    }
    // The tip line shows text when writing text there again changes nothing.
    static bool tip_shows(const char* text) {
        // The comparison is made on pixels, so spacing in the expected text matters too. A failed
        // check leaves the expected text on the screen, and a second check of the same text would
        // then pass.
        const auto before = block(g_surface_VGA, g_tip_x, g_tip_y, 520, 32);
        clear_tip_work();
        Vexo_show32font_strings(g_tip_x, g_tip_y, text, 2, 0);
        return block(g_surface_VGA, g_tip_x, g_tip_y, 520, 32) == before;
    }
    // Shorter names are padded with spaces like real records. Nothing is clipped, so a name must
    // fit the SongName field.
    void name_songs(const std::vector<std::string>& names) {
        for (size_t k = 0; k < names.size(); k++) {
            memset(songs[k].SongName, ' ', sizeof songs[k].SongName);
            memcpy(songs[k].SongName, names[k].data(), names[k].size());
        }
    }
    // Copies the label picture, 512 by 32 pixels of 32 bits, as the last order or insert left it.
    static std::vector<uint32_t> label() {
        const auto* p = static_cast<const uint32_t*>(g_mem_select_song.buffer);
        return std::vector<uint32_t>(p, p + 512 * 32);
    }
    // Draws the expected label on a cleared buffer with the same text routine, so that label() can
    // be compared pixel by pixel.
    static std::vector<uint32_t> label_in(int r, const std::string& text, uint32_t colour) {
        std::vector<uint32_t> row(512 * 32, 0);
        show_str32v_back(r, 0, colour, 0xFF0000FF, text.c_str(), row.data());
        return row;
    }
};

TEST_F(SelectSong, OrderAndInsertEditTheRingAndStartAnIdleList) {
    struct Case {
        const char* name;
        // The playing index, the number of songs from there on, and the ring size for the case.
        int cur, count, limit;
        bool filler;
        int item, xmode;  // the row item tapped
        std::vector<std::string> queue;
        int save_point;   // -1: not checked
        std::vector<int> keys;
        const char* tip;  // null: the list was full
    };
    // For an order behind two songs, 3 + 2 = 5 is the free index, so the save point moves to 6.
    // From 198 with one song, the new one lands at 199 and the save point wraps to 0. Key 25 is
    // expected only where the list was empty, as a playing song must not be disturbed.
    const Case cases[] = {
        {"empty list over the filler: plays at once", 7, 0, 200, true, 0, 0, {"S0"}, 8, {25}, "[00001000已点1次]"},
        {"order behind two", 3, 2, 200, false, 2, 0, {"P0", "P1", "S2"}, 6, {}, "[00001002已点1次]"},
        {"insert behind the playing song", 3, 2, 200, false, 11 + 4, 1, {"P0", "S4", "P1"}, 5, {}, "[00001004已点1次]"},
        {"insert into an empty list plays at once", 0, 0, 200, false, 11, 1, {"S0"}, 0, {25}, "[00001000已点1次]"},
        {"the last index wraps to 0", 198, 1, 200, false, 0, 0, {"P0", "S0"}, 0, {}, "[00001000已点1次]"},
        {"singer part of a row on a singer's list orders", 3, 1, 200, false, 101, 0, {"P0", "S1"}, 5, {}, "[00001001已点1次]"},
        {"full at 200", 0, 200, 200, false, 0, 0, {}, -1, {}, nullptr},
        {"full at 24 in coin mode", 5, 24, 24, false, 11, 1, {}, -1, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before reset_ring, which wraps its indexes by this limit.
        SONG_LIMIT = (uint16_t)c.limit;
        reset_ring(c.cur, c.count);
        F9_Flag = c.filler ? 1 : 0;
        // A marked row loses its mark when tapped again, so marks left from the last case would
        // change what this one shows.
        g_select_song_bit_nomal = g_select_song_bit_insert = 0;
        // With list type 1 the singer part orders the song. On other lists it can open the
        // singer's songs instead, which a later test covers.
        g_show_song_list_type = c.item >= 100 ? 1 : 0;
        const std::vector<std::string> before = queue();
        std::vector<int> keys;
        {
            PlayerStandIn player;
            order(c.item, c.xmode);
            keys = player.taken();
        }
        g_show_song_list_type = 0;
        EXPECT_EQ(keys, c.keys);
        if (c.tip == nullptr) {
            EXPECT_EQ(queue(), before) << "the ring is untouched";
            EXPECT_EQ(OrderSongCount, c.count);
            EXPECT_EQ(g_select_song_bit_nomal | g_select_song_bit_insert, 0) << "no row mark";
            EXPECT_TRUE(tip_shows("歌曲已满"));
            continue;
        }
        EXPECT_EQ(queue(), c.queue);
        if (c.save_point >= 0) {
            EXPECT_EQ(g_save_point, c.save_point);
        }
        EXPECT_EQ(F9_Flag, 0);
        EXPECT_TRUE(tip_shows(c.tip));
        // Ends the label's flight so that it does not go on into the next case.
        Song_Select_Move_Proc(1);
    }
}

// With no playing song to insert behind, the playing index steps back from 0 to 199 and the song
// goes there. The save point stays at 0, the index after it.
TEST_F(SelectSong, InsertIntoAnEmptyListLandsOneBeforeThePlayingIndex) {
    reset_ring(0, 0);
    {
        PlayerStandIn player;
        Vexo_VGA_Select_Song(11 + 3, 1);
    }
    EXPECT_EQ(g_cur_point, 199);
    EXPECT_EQ(g_save_point, 0);
    EXPECT_EQ(std::string(g_Play_List[199].SongName, 2), "S3");
}

TEST_F(SelectSong, InsertRefreshesTheNextSongLine) {
    MarqueeStandIn marquee;
    Change_Message();
    // The message setting is on for this test and cleared again at its end.
    g_SetupData.VGA_ShowMsg = '1';
    name_songs({"Alpha", "Bravo", "Charlie"});
    reset_ring(0, 2);
    // Row 2 is Charlie. It goes between P0 and P1, so the next-song line must name it and not P1.
    Vexo_VGA_Select_Song(11 + 2, 1);
    EXPECT_NE(strstr(g_next_play_string, "Charlie"), nullptr) << g_next_play_string;
    g_SetupData.VGA_ShowMsg = 0;
}

// The same song is ordered three times and the tip counts its copies in the ring; P0, already
// there, does not count. The tip must be exact, down to the space that only the English singular
// has.
TEST_F(SelectSong, TipCountsTheCopiesInEachLanguage) {
    struct Case {
        char language;
        const char* tips[3];
    } const cases[] = {
        {'2', {"[00001005] 1 time", "[00001005]2 times", "[00001005]3 times"}},
        {'0', {"[00001005已点1次]", "[00001005已点2次]", "[00001005已点3次]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        g_SetupData.Language = c.language;
        reset_ring(0, 1);
        for (const char* tip : c.tips) {
            order(5, 0);
            EXPECT_TRUE(tip_shows(tip)) << tip;
        }
        EXPECT_TRUE(tip_shows(c.tips[2]));
        if (c.language == '2') {
            // P0 and the three copies make four songs, so a limit of 4 makes the ring full without
            // refilling it.
            SONG_LIMIT = 4;  // full: the English tip
            order(5, 0);
            EXPECT_TRUE(tip_shows("Song Full"));
            SONG_LIMIT = PLAY_LIST_ROWS;
        }
    }
}

TEST_F(SelectSong, RowColourFollowsItsMarkAndTheRowIsRepainted) {
    // The steps build on each other, all on row 4. An order sets bit 4 (16) of the normal mask and
    // a second one clears it; inserts do the same in their own mask. Neighbouring steps differ in
    // colour, so each repaint can be seen.
    struct Step {
        int item, xmode;
        uint32_t colour;
        int nomal, insert;  // marks after the step
    } const steps[] = {
        {4, 0, 0xFFFFFF00, 1 << 4, 0},
        {4, 0, 0xFF7F7F7F, 0, 0},
        {11 + 4, 1, 0xFFFF0000, 0, 1 << 4},
        {11 + 4, 1, 0xFF00FE00, 0, 0},
        {11 + 4, 1, 0xFFFF0000, 0, 1 << 4},
    };
    // One playing song keeps the first step from being an order into an idle list, which would
    // start the player.
    reset_ring(0, 1);
    char text[40];
    // The precisions stop the copy at the field sizes, since the space-padded fields have no
    // terminator.
    snprintf(text, sizeof text, "%.20s %.10s", songs[4].SongName, songs[4].Singer);
    auto row = block(g_surface_tbuf, 120, 311, 512, 32);
    for (const Step& s : steps) {
        Vexo_VGA_Select_Song(s.item, s.xmode);
        EXPECT_EQ(label(), label_in(4, text, s.colour));
        EXPECT_EQ(g_select_song_bit_nomal, s.nomal);
        EXPECT_EQ(g_select_song_bit_insert, s.insert);
        // The row is repainted in the new colour, on the back buffer and the screen.
        const auto now = block(g_surface_tbuf, 120, 311, 512, 32);
        EXPECT_NE(now, row);
        EXPECT_EQ(block(g_surface_VGA, 120, 311, 512, 32), now);
        row = now;
        Song_Select_Move_Proc(1);
    }
}

// The box and the list agree after an order or insert: the typed text stays on the box with the
// list it found, so the next key narrows the same search.
TEST_F(SelectSong, AnOrderKeepsTheTypedTextWithTheListItFound) {
    reset_ring(0, 1);
    strcpy(g_VGA_Spare_Input, "ab");
    // The text is drawn in the box by hand here, because only the variable was set. The picture
    // taken next is what both steps must leave unchanged.
    Vexo_show32font_strings(VGA_Input_Position[0], VGA_Input_Position[1], g_VGA_Spare_Input, 1, 0);
    const auto box = block(g_surface_tbuf, VGA_Input_Position[0], VGA_Input_Position[1], 320, 32);
    // Row 0 is ordered and row 1 inserted. With the song already playing this makes the three
    // counted below.
    for (const auto& [item, xmode] : {std::pair{0, 0}, std::pair{11 + 1, 1}}) {
        Vexo_VGA_Select_Song(item, xmode);
        Song_Select_Move_Proc(1);
        EXPECT_STREQ(g_VGA_Spare_Input, "ab");
        EXPECT_EQ(block(g_surface_tbuf, VGA_Input_Position[0], VGA_Input_Position[1], 320, 32), box);
        EXPECT_EQ(VGA_SongListCount, 12);
    }
    EXPECT_EQ(OrderSongCount, 3);
    g_VGA_Spare_Input[0] = 0;
}

// Three songs give rows 0 to 2. Each item number here points at row 3 or beyond, once or more for
// every part of a row, and must change neither the ring nor marks, pop-up or flights.
TEST_F(SelectSong, RowsBeyondThePageDoNothing) {
    list_of(3);
    Show_SongList(0);
    reset_ring(0, 1);
    for (int item : {3, 8, 100 + 3}) Vexo_VGA_Select_Song(item, 0);
    Vexo_VGA_Select_Song(11 + 3, 1);
    Vexo_VGA_Select_Song(20 + 5, 2);
    Vexo_VGA_Select_Song(38 + 4, 4);
    EXPECT_EQ(OrderSongCount, 1);
    EXPECT_EQ(g_select_song_bit_nomal | g_select_song_bit_insert, 0);
    EXPECT_EQ(g_registration_mode, 0);
    EXPECT_EQ(Select_song_move_flag, 0);
}

TEST_F(SelectSong, SingerPartOrdersAKoreanSongAndOpensOtherSingersWithTheSearchSaved) {
    // Row 1 becomes a Korean song and row 2 gets a blank singer. For both, the singer part falls
    // back to ordering, so the count goes from 1 to 3.
    songs[1].Language = '6';
    memset(songs[2].Singer, ' ', sizeof songs[2].Singer);
    reset_ring(0, 1);
    strcpy(g_VGA_Spare_Input, "ab");
    g_vga_navigation_flag = 2;
    VGA_Current_Page = 0;
    Vexo_VGA_Select_Song(101, 0);  // Korean: ordered
    Vexo_VGA_Select_Song(102, 0);  // no singer: ordered
    EXPECT_EQ(OrderSongCount, 3);
    EXPECT_EQ(g_singer_reverse_search_flag, 0);
    // Filled again so that the saved copy checked below does not depend on what the two orders did
    // to the input.
    strcpy(g_VGA_Spare_Input, "ab");
    strcpy(g_VGA_Bihua_Input, "12");
    Vexo_VGA_Select_Song(103, 0);
    EXPECT_EQ(OrderSongCount, 3);
    // The singer name is kept with its padding: R3 and eight spaces fill the ten characters.
    EXPECT_STREQ(g_VGA_NSinger, "R3        ");
    EXPECT_STREQ(g_VGA_Spare_Input_Bak, "ab");
    EXPECT_STREQ(g_VGA_Bihua_Input_Bak, "12");
    EXPECT_EQ(g_vga_navigation_flag_bak, 2);
    EXPECT_EQ(VGA_Current_Page_Bak, 0);
    EXPECT_EQ(g_singer_reverse_search_flag, 1);
    g_VGA_Bihua_Input[0] = 0;
}

// Item 20 + 7 is the collect button of row 7. Only the case that has to ask for a number keeps the
// row, so that the song can be added afterwards.
TEST_F(SelectSong, CollectWithoutANumberAsksForItFirst) {
    struct Case {
        const char* name;
        void (*page)(void);
        char registered;
        char mode;
        int tmp_index;
    } const cases[] = {
        {"no number: the number pop-up", list_page::song_page_proc, 0, 1, 7},
        {"the favourites list removes instead", Vexo_VGA_Proc_Collection_Slist, 0, 0, -1},
        {"with a number: added at once", list_page::song_page_proc, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VEXO_CUR_PROC = c.page;
        g_registration_flag = c.registered;
        g_registration_mode = 0;
        // Starts at -1, so a case that must not keep a row can be told from one that stored row 0.
        g_collection_tmp_index = -1;
        Vexo_VGA_Select_Song(20 + 7, 2);
        EXPECT_EQ(g_registration_mode, c.mode);
        EXPECT_EQ(g_collection_tmp_index, c.tmp_index);
    }
    VEXO_CUR_PROC = list_page::song_page_proc;
}

TEST_F(SelectSong, PreviewButtonPreviewsTheRowsSong) {
    root.write("/tmp/mount_count", "1");
    g_MountCount = 1;
    // The preview looks for a real file, so one is placed where song 01003, the song of row 3, is
    // expected.
    root.write("/mnt/net1/song/0/10/01003sd.wmv", "x");
    {
        PreviewPlayer player(3);
        Vexo_VGA_Select_Song(38 + 3, 4);
    }
    EXPECT_NE(strstr(g_play_preview_path, "01003sd.wmv"), nullptr) << g_play_preview_path;
    // The index kept for row 3 is 14, as 11 is added to the row, and the window opens at that
    // row's own position.
    EXPECT_EQ(g_preview_song_index, 3 + 11);
    EXPECT_EQ(g_preview_x, VGA_SongListP[3][0]);
    EXPECT_EQ(g_preview_y, VGA_SongListP[3][1]);
    g_vga_preview_flag = 0;
    g_proc_preview_flag = 0;
}

// Another producer (TV, tablet, WeChat) fills the ring while the page orders: the list never
// holds more than it can and the playing entry stays.
TEST_F(SelectSong, AProducerFillingTheRingMeanwhileNeverOverfillsIt) {
    // A small ring fills quickly, so the 300 orders meet the full case and the wrap many times.
    SONG_LIMIT = 24;
    reset_ring(0, 2);
    // A byte copy of the playing entry. It must match after every order, which shows that neither
    // thread wrote over it.
    const SONGDATA playing = g_Play_List[0];
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        const SONGDATA rec = song("77777777", "T", "T");
        while (!stop) {
            {
                // The full check and the change after it are made under one lock. Otherwise the
                // page could take the last free place in between.
                PlayListLock lock(0);
                if (!play_list_full()) play_list_append_locked(&rec);
                else play_list_remove_locked(play_list_prev(g_save_point));  // a waiting song deleted
            }
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 300; i++) {
        Vexo_VGA_Select_Song(i % 9, 0);
        Song_Select_Move_Proc(1);
        // Held while the three values are read, so that they belong to one state of the ring. It
        // is released at the end of each round to let the producer go on.
        PlayListLock lock(0);
        ASSERT_LE(OrderSongCount, SONG_LIMIT);
        ASSERT_EQ(g_cur_point, 0);
        ASSERT_EQ(memcmp(&g_Play_List[0], &playing, sizeof playing), 0) << "order " << i;
    }
    // Must come before the join, which would otherwise wait forever for the producer's loop.
    stop = true;
    producer.join();
}

// Adds one playing song, so that orders only start label flights and not the player.
class SelectFlight : public SelectSong {
protected:
    void SetUp() override {
        SelectSong::SetUp();
        reset_ring(0, 1);
    }
    // Moves the test clock on by ms and then makes one pass with argument 0, which takes a step
    // only if one is due. No real time passes.
    static void pass_after(unsigned ms) {
        plat_clock_advance_us((uint64_t)ms * 1000);
        Song_Select_Move_Proc(0);
    }
    // Finds a running flight by its number of steps, which depends on the row: 25 for row 0, 21
    // for row 2 and 13 for row 8. Null means that it has ended, since a count above zero marks a
    // slot in use.
    static const SELECT_SONG_MOVE* slot_of_total(int total) {
        for (const SELECT_SONG_MOVE& m : Select_Song_Move)
            if (m.move_step_cnt > 0 && m.move_step_total == total) return &m;
        return nullptr;
    }
    static int running() {
        int n = 0;
        for (const SELECT_SONG_MOVE& m : Select_Song_Move) n += m.move_step_cnt > 0;
        return n;
    }
};

TEST_F(SelectFlight, RowsZeroAndEightFlyTogetherAndLandWithoutDrawingAtTheButton) {
    Vexo_VGA_Select_Song(0, 0);
    Vexo_VGA_Select_Song(8, 0);
    ASSERT_EQ(running(), 2);
    // The landing point is (715, 643).
    const int tx = 655 + 60, ty = (603 + 683) / 2;
    auto state = [] {
        std::vector<int> v;
        for (const SELECT_SONG_MOVE& m : Select_Song_Move) v.insert(v.end(), {m.move_step_cnt, m.old_rect.x, m.old_rect.y});
        return v;
    };
    std::vector<SELECT_SONG_MOVE> drawn0;
    int steps = 0, draws8 = 0, freed0 = 0, freed8 = 0;
    // The bound of 40 steps ends the loop even if a label never lands; the longest flight here
    // needs 26.
    while (running() > 0 && steps < 40) {
        // Read before the pass, so that a slot found empty after it is known to have been freed in
        // this very step.
        const bool had0 = slot_of_total(25) != nullptr, had8 = slot_of_total(13) != nullptr;
        const auto before = state();
        if (steps > 0) {  // the first step comes at once
            pass_after(0);
            EXPECT_EQ(state(), before) << "a step before 40 ms have passed";
        }
        pass_after(40);
        steps++;
        if (had0) {
            if (const SELECT_SONG_MOVE* m = slot_of_total(25)) drawn0.push_back(*m);
            else freed0 = steps;
        }
        if (had8) {
            if (slot_of_total(13) != nullptr) draws8++;
            else freed8 = steps;
        }
        for (const SELECT_SONG_MOVE& m : Select_Song_Move)
            if (m.move_step_cnt > 0) {
                EXPECT_FALSE(m.old_rect.x == tx && m.old_rect.y == ty) << "drawn at the button";
            }
    }
    ASSERT_EQ(drawn0.size(), 25u);
    EXPECT_EQ(freed0, 26);
    // A flight is drawn once for each of its steps and freed on the pass after the last one: 13
    // draws and then 14 for row 8, 25 and 26 for row 0.
    EXPECT_EQ(draws8, 13);
    EXPECT_EQ(freed8, 14);
    EXPECT_EQ(Select_song_move_flag, 0);
    // From the row's centre a 25th of the way at each first step, the first two at full size.
    EXPECT_EQ(drawn0[0].old_rect.x, 380 + (tx - 380) / 25);
    // Worked out, the first draw is at x 380 + 335 / 25 = 393 and y 144 + 499 / 25 = 163, with
    // whole-number division.
    EXPECT_EQ(drawn0[0].old_rect.y, 144 + (ty - 144) / 25);
    // A value of 0 means full size. Shrinking begins with the third draw and is still below 510 on
    // the last one.
    EXPECT_EQ(drawn0[0].old_scal_x + drawn0[1].old_scal_x, 0);
    EXPECT_GT(drawn0[2].old_scal_x, 0);
    EXPECT_LT(drawn0[24].old_scal_x, 510);
    EXPECT_LT(std::abs(drawn0[24].old_rect.x - tx), std::abs(drawn0[0].old_rect.x - tx));
    // Every label erased: the screen shows the page again.
    EXPECT_EQ(block(g_surface_VGA, 0, 115, 1280, 600), block(g_surface_tbuf, 0, 115, 1280, 600));
}

TEST_F(SelectFlight, ALabelIsDrawnOnTheScreenOnly) {
    Vexo_VGA_Select_Song(2, 0);
    // Taken after the order, which repaints the row on the back buffer, so that any later
    // difference could come only from the flight.
    const auto page = block(g_surface_tbuf, 0, 0, 1280, 720);
    pass_after(40);
    const SELECT_SONG_MOVE* m = slot_of_total(21);
    ASSERT_NE(m, nullptr);
    // old_rect holds the centre of the label, so half of 520 by 38 is taken off to reach its top
    // left corner.
    const int x = m->old_rect.x - 260, y = m->old_rect.y - 19;
    // Full size on the first step: the row picture scaled to 520x38.
    EXPECT_EQ(block(g_surface_VGA, x, y, 520, 38), block(m->surface, 0, 0, 520, 38));
    EXPECT_EQ(block(g_surface_tbuf, 0, 0, 1280, 720), page) << "the back buffer keeps the page";
}

// Each of the three changes must end all flights at the next pass, free their surfaces and bring
// the page back from the back buffer.
TEST_F(SelectFlight, APageChangeOrASlideStopsAndErasesEveryLabel) {
    struct Case {
        const char* name;
        void (*change)(void);
    } const cases[] = {
        {"another page", [] { VEXO_CUR_PROC = other_page; }},
        {"a list slide", [] { g_slide_flag = 1; }},
        {"the preview window slides", [] { g_preview_slide_flag = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vexo_VGA_Select_Song(0, 0);
        Vexo_VGA_Select_Song(8, 0);
        pass_after(40);
        pass_after(40);
        ASSERT_EQ(running(), 2);
        // Checks that the labels really are on the screen, as the comparison after the stop would
        // otherwise prove nothing.
        ASSERT_NE(block(g_surface_VGA, 0, 115, 1280, 600), block(g_surface_tbuf, 0, 115, 1280, 600));
        c.change();
        // The clock is not moved first: stopping must not wait for the next 40 ms step.
        Song_Select_Move_Proc(0);
        EXPECT_EQ(running(), 0);
        EXPECT_EQ(Select_song_move_flag, 0);
        EXPECT_EQ(block(g_surface_VGA, 0, 115, 1280, 600), block(g_surface_tbuf, 0, 115, 1280, 600));
        for (const SELECT_SONG_MOVE& m : Select_Song_Move) EXPECT_EQ(m.surface, nullptr);
        // All three are put back, since any one left changed would stop the next case's labels as
        // well.
        VEXO_CUR_PROC = list_page::song_page_proc;
        g_slide_flag = 0;
        g_preview_slide_flag = 0;
    }
}

TEST_F(SelectFlight, ThirtyTwoFlyAtMostAndAFailedSurfaceLeavesNoneBehind) {
    // With the song already playing, 33 orders make 34 songs, but there are slots for only 32
    // labels. The order itself must not depend on a free slot.
    for (int i = 0; i < 33; i++) Vexo_VGA_Select_Song(i % 9, 0);
    EXPECT_EQ(running(), 32);
    EXPECT_EQ(OrderSongCount, 34) << "the 33rd order stands without a flight";
    Song_Select_Move_Proc(1);

    // Room in platform memory for the first surface of a flight but not for the second.
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_MemoryStatus status;
    NEXUS_Heap_GetStatus(config.heap[0], &status);
    const unsigned size = status.size, used = status.size - status.free;
    // One 520 by 38 surface takes 79040 bytes. The 1000 bytes to spare let the first allocation
    // through but are far too few for a second.
    plat_memory_set_heap_size(used + 520 * 38 * 4 + 1000);
    EXPECT_FALSE(select_song_fly(0));
    NEXUS_Heap_GetStatus(config.heap[0], &status);
    EXPECT_EQ(status.size - status.free, used) << "the first surface was freed";
    // The real heap size is put back before anything else needs platform memory.
    plat_memory_set_heap_size(size);
    EXPECT_EQ(running(), 0);
}
}  // namespace

namespace {
TEST_F(SelectFlight, PictureOfOrderedRowsAFlightAndTheTip) {
    Vexo_VGA_Select_Song(2, 0);
    Vexo_VGA_Select_Song(11 + 5, 1);
    // Eight steps of 40 ms leave both labels on their way, so the picture shows an ordered row, an
    // inserted row, two flights and the tip together.
    for (int i = 0; i < 8; i++) pass_after(40);
    EXPECT_EQ(running(), 2);
    picture("ordered_rows_flight.png");
}
}  // namespace
