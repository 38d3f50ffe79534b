#include <string>

#include "platform/host/plat_clock.h"
#include "support/player_stand_in.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/frame/pointer_fixture.h"

namespace {
// The queue page with twelve songs "00000000".."00000011" (position 0 plays), rows as its
// items 0..8 and the list as its slide area.
void queue_hit(void) {
    for (int r = 0; r < 9; r++)
        if (g_cur_mousex > 120 && g_cur_mousex < 616 && g_cur_mousey >= VGA_SongList_P[r][1] &&
            g_cur_mousey < VGA_SongList_P[r][3]) {
            g_item_range = 1;
            g_item_index = r;
            g_slide_area_flag = 1;
            return;
        }
    if (g_slide_area_flag_bak > 0) g_slide_area_flag = 1;
}

class QueueDrag : public Pointer {
protected:
    void SetUp() override {
        Pointer::SetUp();
        Vexo_Create_Tmp_Vga_Surface(0);
        Vexo_Create_Singer_List_Surface(0);
        order_twelve();
        VEXO_CUR_PROC = Vexo_VGA_Proc_Inquery;
        VEXO_CUR_PROC_MOUSE = queue_hit;
        VGA_Inquery_Current_Page = 0;
        VGA_Inquery_SongCLimit = 9;
        g_ir_key_received = 0;
        Inquery_Slid(10, 0);
        show_queue();
    }
    // The first page of the queue as it is now is the page on screen (its rows marked as the
    // page's painter marks them).
    static void show_queue() {
        PlayListLock lock(0);
        inquery_mark_rows_locked(0, 9);
    }
    // Twelve songs ordered, numbers 0 to 11, the first at the ring's start.
    static void order_twelve() {
        PlayListLock lock(0);
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        for (int i = 0; i < 12; i++) {
            SONGDATA rec{};
            memcpy(rec.SongNo, number(i).data(), 8);
            play_list_append_locked(&rec);
        }
    }
    static std::string number(int i) {
        char b[12];
        snprintf(b, sizeof b, "%08d", i);
        return b;
    }
    // The song numbers from the playing one on.
    static std::vector<int> queue() {
        PlayListLock lock(0);
        std::vector<int> out;
        for (int p = 0; p < OrderSongCount; p++)
            out.push_back(std::stoi(std::string(g_Play_List[(g_cur_point + p) % SONG_LIMIT].SongNo, 8)));
        return out;
    }
    static int row_y(int r) { return VGA_SongList_P[r][1] + 20; }
    static void at(int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
    }
    static void pick(int row) {
        show_queue();
        g_item_index = row;
        at(300, row_y(row));
        Inquery_Slid(1, 0);
    }
    static void drag_to(int x, int y) {
        at(x, y);
        Inquery_Slid(2, 0);
    }
    static void drop() {
        Inquery_Slid(3, 0);
        Inquery_Slid(10, 0);
    }
};

TEST_F(QueueDrag, ADropReordersAndTheFirstRowMakesTheSongPlayNext) {
    struct Case {
        const char* what;
        int from, to_row;
        std::vector<int> want;
        int key;
    } const cases[] = {
        {"row 2 to row 6", 2, 6, {0, 1, 3, 4, 5, 6, 2, 7, 8, 9, 10, 11}, 0},
        {"row 6 back to row 2", 6, 2, {0, 1, 6, 2, 3, 4, 5, 7, 8, 9, 10, 11}, 0},
        {"row 4 onto the playing song", 4, 0, {0, 4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}, 25},
        {"back on its own row", 5, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0},
        {"the playing song cannot be picked up", 0, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0},
    };
    const std::vector<int> start = queue();
    for (const Case& c : cases) {
        // Each case starts from the queue in number order.
        {
            PlayListLock lock(0);
            for (int p = 0; p < 12; p++) memcpy(g_Play_List[(g_cur_point + p) % SONG_LIMIT].SongNo, number(p).data(), 8);
        }
        g_ir_key_received = 0;
        std::vector<int> taken;
        {
            PlayerStandIn player;  // takes the key that ends the playing song
            pick(c.from);
            drag_to(320, row_y(3));
            drag_to(320, row_y(c.to_row));
            drop();
            taken = player.taken();
        }
        EXPECT_EQ(queue(), c.want) << c.what;
        EXPECT_EQ(taken, c.key ? std::vector<int>{c.key} : std::vector<int>{}) << c.what;
    }
    EXPECT_EQ(start.size(), 12u);
}

TEST_F(QueueDrag, AThrowOf125PixelsDeletes) {
    struct Case {
        int dx;
        bool deleted;
    } const cases[] = {{124, false}, {125, true}, {-125, true}, {200, true}};
    for (const Case& c : cases) {
        std::vector<int> before = queue();
        const int picked = before[3];
        pick(3);
        drag_to(300 + c.dx / 2, row_y(3));
        drag_to(300 + c.dx, row_y(3));
        drop();
        std::vector<int> after = queue();
        if (c.deleted) before.erase(before.begin() + 3);
        EXPECT_EQ(after, before) << c.dx;
        EXPECT_EQ(std::find(after.begin(), after.end(), picked) == after.end(), c.deleted) << c.dx;
    }
}

TEST_F(QueueDrag, HeldAtAnEdgeTheListTurnsAtOnceThenPaced) {
    auto turns = [](std::string log, const char* word) {
        int n = 0;
        for (size_t at = 0; (at = log.find(word, at)) != std::string::npos; at++) n++;
        return n;
    };
    struct Case {
        int y;
        long long wait_ms;
        const char* word;
        int turns;
    } const cases[] = {
        {60, 0, "queue page back", 1},   {60, 0, "queue page back", 0},   {60, 1000, "queue page back", 0},
        {60, 1, "queue page back", 1},   {300, 0, "queue page", 0},       {600, 0, "queue page on", 1},
        {600, 700, "queue page on", 0},  {600, 1, "queue page on", 1},
    };
    pick(4);
    drag_to(300, row_y(4));
    for (const Case& c : cases) {
        plat_clock_advance_us((uint64_t)c.wait_ms * 1000);
        testing::internal::CaptureStderr();
        drag_to(300, c.y);
        EXPECT_EQ(turns(testing::internal::GetCapturedStderr(), c.word), c.turns) << c.y << " after " << c.wait_ms;
    }
    EXPECT_EQ(g_inquery_old_rect[1], VGA_SongList_P[8][1]) << "the picture stops at the last row";
}

TEST_F(QueueDrag, QueueEditsOfOtherThreadsFollowThePickedUpSong) {
    struct Case {
        const char* what;
        int row, xmode, index, start_after;
        bool active_after;
    } const cases[] = {
        {"the playing song ended", 3, 4, 0, 2, true},
        {"the next song started playing", 1, 4, 0, 0, false},
        {"a song went in behind the playing one", 3, 5, 0, 4, true},
        {"the picked-up song was deleted", 3, 6, 3, 3, false},
        {"an earlier song was deleted", 3, 6, 1, 2, true},
        {"a later song was deleted", 3, 6, 5, 3, true},
    };
    for (const Case& c : cases) {
        pick(c.row);
        {
            PlayListLock lock(0);
            Inquery_Slid(c.xmode, c.index);
        }
        EXPECT_EQ(g_inquery_start_index, c.start_after) << c.what;
        EXPECT_EQ(inquery_drag_active() != 0, c.active_after) << c.what;
        Inquery_Slid(10, 0);
    }
}

// The position is read under the lock with the edit: after the playing song ended the throw
// still deletes the song that was picked up.
TEST_F(QueueDrag, AThrowAfterTheSongEndedDeletesThePickedUpSong) {
    pick(3);
    drag_to(350, row_y(3));
    {
        PlayListLock lock(0);
        play_list_step_locked();
        Inquery_Slid(4, 0);
    }
    drag_to(450, row_y(3));
    drop();
    EXPECT_EQ(queue(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// A producer that gives the drag no word (a tablet, the 3-D skin) deletes an earlier song and the
// page is drawn again under the finger: the drop moves the song picked up, to the place of the
// song the drop row shows, and a throw deletes the song picked up.
TEST_F(QueueDrag, ADropAfterAnotherProducersEditActsOnTheSongPickedUp) {
    for (const int dx : {10, 200}) {
        SCOPED_TRACE(dx);
        order_twelve();
        pick(4);
        drag_to(300 + dx / 2, row_y(3));
        {
            PlayListLock lock(0);
            play_list_remove_locked((g_cur_point + 1) % SONG_LIMIT);
        }
        show_queue();
        drag_to(300 + dx, row_y(2));
        drop();
        const std::vector<int> moved = {0, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11}, thrown = {0, 2, 3, 5, 6, 7, 8, 9, 10, 11};
        EXPECT_EQ(queue(), dx < 125 ? moved : thrown);
    }
}

// The playing song ends and the queue notice has the page drawn again: every row shows the song
// that was below it. A finger already on its way was aimed at what the row showed before, so for
// a moment a row whose song changed is neither picked up nor dropped on; after it, it is.
TEST_F(QueueDrag, ARowWhoseSongChangedAMomentAgoIsNeitherPickedUpNorDroppedOn) {
    struct Case {
        const char* what;
        bool picked_before;  // the song was picked up on row 6 before the change
        uint64_t after_ms;
        std::vector<int> want;
    } const cases[] = {
        {"picked up half a second after", false, 500, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"dropped on a row half a second after", true, 500, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"picked up once the moment is over", false, 1500, {1, 2, 5, 3, 4, 6, 7, 8, 9, 10, 11}},
        {"dropped once the moment is over", true, 1500, {1, 2, 6, 3, 4, 5, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        order_twelve();
        show_queue();
        if (c.picked_before) {
            pick(6);
            drag_to(310, row_y(5));
        }
        {
            PlayListLock lock(0);
            play_list_step_locked();
        }
        Inquery_Slid(4, 0);
        Vexo_VGA_Update_Inquery();
        vexo_proc_mouse(0);  // the page drawn again for the change
        plat_clock_advance_us(c.after_ms * 1000);
        if (!c.picked_before) {
            g_item_index = 4;  // as pick(4) without drawing the page again
            at(300, row_y(4));
            Inquery_Slid(1, 0);
            drag_to(310, row_y(3));
        }
        drag_to(320, row_y(2));
        drop();
        EXPECT_EQ(queue(), c.want);
    }
}

// A finger down on row 3, the playing song ends and the page is drawn again (the rows move up
// under the finger), the finger up: the song row 3 showed when the finger went down plays next.
TEST_F(QueueDrag, ATapWhoseRowMovedUpUnderTheFingerActsOnTheSongItShowed) {
    touch(300, row_y(3));
    {
        PlayListLock lock(0);
        play_list_step_locked();
    }
    show_queue();
    touch(300, row_y(3), true);
    EXPECT_EQ(queue(), (std::vector<int>{1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(QueueDrag, ThePointerDrivesAWholeDragFromPressToDrop) {
    touch(300, row_y(5));
    touch(300, row_y(3));
    touch(310, row_y(1));
    touch(310, row_y(1), true);
    EXPECT_EQ(queue(), (std::vector<int>{0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(inquery_drag_active(), 0);
}
}  // namespace
