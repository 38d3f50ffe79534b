// The ordered-songs panel on the generated skin: opening and closing (presses outside, on the
// bar, the guard after a bar switch, a second request), the rows' buttons by page and view, the
// summary, the drag of a row, the header texts and the count badge; with pictures to look at.
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "core/vexo_main.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/vga_pages.h"

namespace {
class OrderPanel : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        real_fonts();
        vga_3th_read_comm_icon(0);
        vga_3th_read_mtv_icon(0);
        order_song = {};
        order_slide_flag = false;
        g_msflag = 0;
        g_keyflag = 0;
    }
    void TearDown() override {
        if (VEXO_CUR_INIT_PROC == VGA_3th_Iint_order) VGA_3th_Iint_order(0);
        vga_3th_read_mtv_icon(1);
        vga_3th_read_comm_icon(1);
        memset(g_Play_List, 0, sizeof g_Play_List);
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        PlayedSong_Count = 0;
        order_song = {};
        g_SetupData.Language = '0';
        g_Language_Index = 0;
        SongListRig::TearDown();
    }
    // Songs 1..n in the ring, song 1 playing.
    static void queue(int n) {
        PlayListLock lock(0);
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        for (int no = 1; no <= n; no++) {
            SONGDATA s = song_of(no, ("song" + std::to_string(no)).c_str(), "singer", '1');
            play_list_append_locked(&s);
        }
    }
    static std::vector<int> ring() {
        std::vector<int> out;
        for (int p = 0; p < OrderSongCount; p++)
            out.push_back(std::stoi(std::string(g_Play_List[(g_cur_point + p) % SONG_LIMIT].SongNo, 8)));
        return out;
    }
    static void pass(int ev, int x, int y) {
        g_msflag = ev;
        g_cur_mousex = x;
        g_cur_mousey = y;
        VGA_3th_Order_Proc();
    }
    static void tap(int x, int y) {
        pass(9, x, y);
        pass(8, x, y);
    }
    static void tap(const Rect& r) { tap(r.x + r.w / 2, r.y + r.h / 2); }
    // Buttons of a row (7 play next, 8 delete), or 0 for a drag from row 4 onto row 2.
    static constexpr int kDragRow4To2 = 0;
    static int drag_x() { return order_song.list_c[0].x + 40; }
    // A finger down on row 4 and held: three moves pick its song up for a drag.
    static void pick_up_row_4() {
        for (int k = 0; k < 3; k++) pass(9, drag_x(), order_song.list_c[4].y + 20);
    }
    // The finger comes up: a drag's drop on row 2, or a tap on row 4's button.
    static void release_on_row_4(int button) {
        if (button == kDragRow4To2) {
            pass(9, drag_x(), order_song.list_c[2].y + 20);
            pass(8, drag_x(), order_song.list_c[2].y + 20);
        } else {
            tap(order_song.icon_d[button].x + 10, order_song.list_d[4].y + 10);
        }
    }
    static void close_panel() {
        VGA_3th_Iint_order(0);
        press_flag = false;
    }
    static bool open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Order_Proc; }
    // The screen over a black plane, as a guest sees a see-through page with no video below.
    static void snapshot_over_black(const char* name) {
        std::vector<uint32_t> seen(screen(), screen() + 1280 * 720);
        for (uint32_t& px : seen) {
            const uint32_t a = px >> 24;
            uint32_t out = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) out |= (((px >> shift) & 0xFF) * a / 255) << shift;
            px = out;
        }
        plat_png_write(test_picture_path(name).c_str(), seen.data(), 1280, 720);
    }
    // Whether the back buffer at a button's place shows that picture.
    static bool shows(const Surface& picture, int x, int y) {
        return at_back(x + 4, y + 17) == word(picture.surface, 4, 17);
    }
};

TEST_F(OrderPanel, OpensOverThePageAndClosesByEveryWayOut) {
    queue(5);
    const struct {
        const char* name;
        int x, y;
        bool claimed;
    } outside[] = {{"left of the panel", 400, 300, true}, {"on the common bar", 400, 650, false}};
    for (const auto& c : outside) {
        SCOPED_TRACE(c.name);
        VGA_3th_Iint_order(0);
        ASSERT_TRUE(open());
        EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Iint_order);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, shell_test_page);
        press_flag = false;
        pass(9, c.x, c.y);
        EXPECT_FALSE(open());
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
        EXPECT_EQ(press_flag, c.claimed);
        press_flag = false;
    }
    VGA_3th_Iint_order(0);
    pass(9, 1000, 400);  // inside: stays
    pass(8, 1000, 400);
    EXPECT_TRUE(open());
    VGA_3th_Iint_order(0);  // a second request closes
    EXPECT_FALSE(open());
    EXPECT_EQ(VEXO_ESC_PROC, shell_test_back);
}

// A member's number and log-out button on the main page end above the panel's top, in every UI
// language: the panel opened over the page covers none of them.
TEST_F(OrderPanel, TheMembersRowOnTheMainPageIsNotCutByThePanel) {
    const struct {
        char setup;
        const char* picture;
    } languages[] = {{'0', "order_panel_member_chs.png"}, {'1', "order_panel_member_cht.png"},
                     {'2', "order_panel_member_en.png"}};
    snprintf(g_Register_Number, sizeof g_Register_Number, "88888");
    queue(3);
    VGA_3th_Iint_order(0);  // the panel's place, from the skin
    VGA_3th_Iint_order(0);
    const int top = order_song.icon_d[0].y;
    ASSERT_GT(top, 53);
    for (const auto& l : languages) {
        SCOPED_TRACE(l.picture);
        g_SetupData.Language = l.setup;
        g_Language_Index = l.setup - '0';
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        plat_graphics2d_record(true);
        display_register_to_surface0();
        int drawn = 0, bottom = 0;
        for (const PlatG2dRecord& r : plat_graphics2d_records()) {
            if (r.source != song.sl_base[0].surface || r.output != g_tmp_tbuf.surface[0]) continue;
            drawn++;
            bottom = std::max(bottom, r.output_rect.y + (int)r.output_rect.height);
        }
        plat_graphics2d_record(false);
        EXPECT_EQ(drawn, 2) << "the number and the log-out picture";
        EXPECT_LE(bottom, top);
        vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
        update_disp(0, 0, 1280, 720);
        VGA_3th_Iint_order(0);
        ASSERT_TRUE(open());
        snapshot(l.picture);
        VGA_3th_Iint_order(0);
    }
    g_Register_Number[0] = '\0';
}

TEST_F(OrderPanel, AQuietPassDrawsNothingAndThePageNumberStaysNarrow) {
    queue(5);
    VGA_3th_Iint_order(0);
    pass(8, 1240, 670);
    plat_graphics2d_record(true);
    for (int i = 0; i < 3; i++) pass(0, 1000, 400);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    VGA_3th_show_order_page(167, 167);
    int widest = 0;
    for (const PlatG2dRecord& r : plat_graphics2d_records())
        if (r.source == song.sl_base[0].surface) widest = std::max(widest, (int)r.output_rect.width);
    EXPECT_GT(widest, 0);
    EXPECT_LE(widest, 64);
    plat_graphics2d_record(false);
}

TEST_F(OrderPanel, RowButtonsFollowThePage) {
    queue(12);
    VGA_3th_Iint_order(0);
    ASSERT_TRUE(order_song.one_page);
    EXPECT_EQ(order_song.cur_limit, 8);
    snapshot("order_panel_summary.png");
    tap(order_song.icon_d[10]);  // the expand row
    EXPECT_FALSE(order_song.one_page);
    EXPECT_EQ(order_song.current_page, 0);
    const ORDER_SONG_S& o = order_song;
    const int next_x = o.icon_d[7].x, del_x = o.icon_d[8].x;
    EXPECT_FALSE(shows(o.buf_icon[5], del_x, o.list_d[0].y));
    EXPECT_FALSE(shows(o.buf_icon[4], next_x, o.list_d[0].y));
    EXPECT_TRUE(shows(o.buf_icon[5], del_x, o.list_d[1].y));
    EXPECT_FALSE(shows(o.buf_icon[4], next_x, o.list_d[1].y));
    EXPECT_TRUE(shows(o.buf_icon[4], next_x, o.list_d[2].y));
    snapshot("order_panel_ordered.png");
    tap(o.icon_d[6]);
    EXPECT_EQ(o.current_page, 1);
    EXPECT_EQ(o.cur_limit, 4);
    EXPECT_TRUE(shows(o.buf_icon[4], next_x, o.list_d[0].y));  // every row has both on later pages

    // Play next on row 3 of page 0: its song plays second.
    tap(o.icon_d[5]);
    tap(next_x + 10, o.list_d[3].y + 10);
    EXPECT_EQ(ring(), (std::vector<int>{1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// The summary button with fewer than nine songs queued leaves the list whole and says why.
TEST_F(OrderPanel, TheSummaryWithFewerThanNineSongsSaysItNeedsNine) {
    queue(8);
    VGA_3th_Iint_order(0);
    ASSERT_FALSE(order_song.one_page);
    g_time_out_3th = -1;
    tap(order_song.icon_d[3]);
    EXPECT_FALSE(order_song.one_page);
    EXPECT_GE(g_time_out_3th, 0) << "no tip";
    EXPECT_EQ(g_tip_rect_3th.w, 12 * (int)strlen(VGA_3th_other_string[28][0]));
}

// The first row, the song that plays, is marked "P." whether it was ordered or public play put
// it in, as the TV's list marks it; the rows behind it are numbered from 2.
TEST_F(OrderPanel, ThePlayingRowIsMarkedPOrderedOrNot) {
    queue(3);
    std::vector<uint32_t> marks[2];
    for (const bool public_play : {true, false}) {
        g_play_list_public_head = public_play;
        VGA_3th_Iint_order(0);
        const Rect& d = order_song.list_d[0];
        for (int y = d.y + 11; y < d.y + 39; y++)
            for (int x = d.x; x < d.x + 24; x++) marks[public_play].push_back(word(g_surface_tbuf, x, y));
        VGA_3th_Iint_order(0);
    }
    g_play_list_public_head = false;
    EXPECT_EQ(marks[0], marks[1]) << "an ordered song that plays is numbered, not marked";
}

TEST_F(OrderPanel, RandomButtonShowsItsStateAndAnEditEndsIt) {
    queue(6);
    VGA_3th_Iint_order(0);
    const Rect& r = order_song.icon_d[4];
    pass(9, r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_EQ(order_song.random, 1);
    EXPECT_EQ(g_needed_write_ordered, 1);
    pass(8, 1240, 670);  // the next pass redraws the badge; the pointer has left the button
    EXPECT_EQ(g_needed_write_ordered, 0);
    EXPECT_TRUE(shows(order_song.buf_icon[9], order_song.icon_d[4].x, order_song.icon_d[4].y));
    const std::vector<int> shuffled = ring();
    tap(order_song.icon_d[8].x + 10, order_song.list_d[2].y + 10);  // delete row 2
    EXPECT_EQ(order_song.random, 0);
    EXPECT_FALSE(shows(order_song.buf_icon[9], order_song.icon_d[4].x, order_song.icon_d[4].y));
    std::vector<int> want = shuffled;
    want.erase(want.begin() + 2);
    EXPECT_EQ(ring(), want);
}

// A tap's release leaves no button lit under the finger, also on the passes after it, which
// carry the release's code on; a mouse resting on a button hovers and lights it.
TEST_F(OrderPanel, ATappedButtonIsNotLeftLit) {
    queue(6);
    VGA_3th_Iint_order(0);
    g_pointer_source = 1;
    const Rect& random = order_song.icon_d[4];
    tap(random);
    pass(8, random.x + random.w / 2, random.y + random.h / 2);
    EXPECT_EQ(order_song.random, 1);
    EXPECT_TRUE(shows(order_song.buf_icon[9], random.x, random.y));  // on, not on-and-lit
    const Rect& down = order_song.icon_d[6];
    tap(down);
    pass(8, down.x + down.w / 2, down.y + down.h / 2);
    EXPECT_FALSE(shows(order_song.buf_icon[3], down.x, down.y));
    g_pointer_source = 2;
    pass(8, down.x + down.w / 2, down.y + down.h / 2);
    EXPECT_TRUE(shows(order_song.buf_icon[3], down.x, down.y));
    g_pointer_source = 0;
}

TEST_F(OrderPanel, DragMovesOrDeletesARow) {
    const ORDER_SONG_S& o = order_song;
    const struct {
        const char* name;
        int row, dx, to_row;
        std::vector<int> want;
    } cases[] = {
        {"down two rows", 2, 10, 4, {1, 2, 4, 5, 3, 6}},
        {"onto the playing song lands behind it", 4, 0, 0, {1, 5, 2, 3, 4, 6}},
        {"far sideways deletes", 3, 200, 3, {1, 2, 3, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue(6);
        VGA_3th_Iint_order(0);
        const int x = o.list_c[0].x + 40, y = o.list_c[c.row].y + 20;
        pass(9, x, y);
        pass(9, x, y);
        pass(9, x, y);
        EXPECT_TRUE(order_slide_flag);
        pass(9, x + c.dx, o.list_c[c.to_row].y + 20);
        pass(8, x + c.dx, o.list_c[c.to_row].y + 20);
        EXPECT_FALSE(order_slide_flag);
        EXPECT_EQ(ring(), c.want);
        VGA_3th_Iint_order(0);
        press_flag = false;
    }
}

// The rows move up under a finger: the song that plays ends or another producer deletes a song
// (the panel draws again only at the main loop's next pass, or already did). A row's play-next
// and delete buttons act on the song the row showed when the finger went down on them, or on
// nothing when that song has left the list; a drag moves the song picked up.
TEST_F(OrderPanel, RowsActOnTheSongsTheyShowedWhenTheFingerWentDown) {
    enum Meanwhile { kEnded, kSecondDeleted, kFifthDeleted };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        bool drawn_again;  // the notice was served before the finger came up
        int button;        // 7 play next, 8 delete, 0 a drag from row 4 onto row 2
        std::vector<int> want;
    } cases[] = {
        {"play next after the song ended", kEnded, false, 7, {2, 5, 3, 4, 6, 7}},
        {"delete after a tablet deleted an earlier song", kSecondDeleted, false, 8, {1, 3, 4, 6, 7}},
        {"delete of a song deleted meanwhile", kFifthDeleted, false, 8, {1, 2, 3, 4, 6, 7}},
        {"a drag after an earlier song was deleted", kSecondDeleted, true, 0, {1, 3, 5, 4, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue(7);
        VGA_3th_Iint_order(0);
        if (c.button == kDragRow4To2) pick_up_row_4();
        {
            PlayListLock lock(0);
            if (c.meanwhile == kEnded) play_list_step_locked();
            if (c.meanwhile != kEnded) play_list_remove_locked((g_cur_point + (c.meanwhile == kSecondDeleted ? 1 : 4)) % 200);
            if (c.drawn_again) VGA_3th_Update_PlayList();
        }
        release_on_row_4(c.button);
        EXPECT_EQ(ring(), c.want);
        close_panel();
    }
}

// The playing song ends and the panel is drawn again for it: every row shows the song that was
// below it. A finger already on its way to row 4 was aimed at the song that row showed before,
// so for a moment a row whose song changed takes no press (its button lights, nothing else); a
// row the change left alone, a drawing the guest asked for and a press after the moment act.
TEST_F(OrderPanel, ARowWhoseSongChangedAMomentAgoTakesNoPress) {
    enum Change { kEnded, kAppended, kEndedGuestDrew };
    const struct {
        const char* name;
        Change change;
        uint64_t after_ms;
        int button;  // 7 play next, 8 delete, 0 a drag from row 4 onto row 2
        std::vector<int> want;
    } cases[] = {
        {"delete half a second after", kEnded, 500, 8, {2, 3, 4, 5, 6, 7}},
        {"play next a second after", kEnded, 1000, 7, {2, 3, 4, 5, 6, 7}},
        {"a drag half a second after", kEnded, 500, 0, {2, 3, 4, 5, 6, 7}},
        {"delete once the moment is over", kEnded, 1500, 8, {2, 3, 4, 5, 7}},
        {"delete on a row the change left alone", kAppended, 0, 8, {1, 2, 3, 4, 6, 7, 8}},
        {"delete on a drawing the guest asked for", kEndedGuestDrew, 0, 8, {2, 3, 4, 5, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue(7);
        VGA_3th_Iint_order(0);
        {
            PlayListLock lock(0);
            if (c.change == kAppended) {
                const SONGDATA s = song_of(8, "song8", "singer", '1');
                play_list_append_locked(&s);
            } else {
                play_list_step_locked();
            }
            std::optional<PlayListChangeRepaint> change;
            if (c.change != kEndedGuestDrew) change.emplace();
            VGA_3th_Update_PlayList();
        }
        plat_clock_advance_us(c.after_ms * 1000);
        if (c.button == kDragRow4To2) pick_up_row_4();
        release_on_row_4(c.button);
        EXPECT_EQ(ring(), c.want);
        close_panel();
    }
}

TEST_F(OrderPanel, HeaderTexts) {
    g_Language_Index = 2;
    char text[64];
    const struct {
        long minutes;
        const char* want;
    } used[] = {{0, "Used 1 min"}, {59, "Used 59 min"}, {75, "Used 1 h 15 min"}};
    for (const auto& c : used) {
        order_used_text(text, sizeof text, c.minutes);
        EXPECT_STREQ(text, c.want);
    }
    const time_t start = 86400 * 100 + 9 * 3600 + 5 * 60;
    order_time_text(text, sizeof text, start, start + 85 * 60);
    EXPECT_STREQ(text, "From 9:05 To 10:30");
    order_time_text(text, sizeof text, start, start + 86400);
    EXPECT_STREQ(text, "From 1970Year04Month11Day 9:05 To 9:05");
}

TEST_F(OrderPanel, PlayedViewAndEmptyQueueAndTheVideoView) {
    for (int i = 0; i < 10; i++) PlayedList[i] = song_of(i + 1, ("sung" + std::to_string(i + 1)).c_str(), "who", '1');
    PlayedSong_Count = 10;
    VGA_3th_Iint_order(0);
    EXPECT_EQ(order_song.cur_limit, 0);
    snapshot("order_panel_empty.png");
    tap(order_song.icon_d[2]);
    EXPECT_EQ(order_song.state, 1);
    EXPECT_EQ(order_song.total_page, 2);
    snapshot("order_panel_played.png");
    {
        // The header's line of times (16 high at 80 down) reaches the screen whole: its glyphs'
        // lower rows are shown too.
        const Rect& p = order_song.icon_d[0];
        int lit = 0;
        for (int y = p.y + 90; y < p.y + 96; y++)
            for (int x = p.x + 80; x < p.x + 320; x++) lit += (at_screen(x, y) & 0xC0C0C0u) == 0xC0C0C0u;
        EXPECT_GT(lit, 20) << "the line of times is cut";
    }
    tap(order_song.icon_d[1]);
    press_flag = false;
    pass(9, comm.pos_c[0].x + comm.pos_c[0].w / 2, comm.pos_c[0].y + comm.pos_c[0].h / 2);
    EXPECT_EQ(order_song.state, 2);
    EXPECT_EQ(VGA_Pip_Position[3][0], mtv.icon_d[0].x + 4);
    EXPECT_EQ(VGA_Pip_Position[3][2], 341);
    snapshot("order_panel_video.png");
    press_flag = false;
    pass(9, 300, 300);  // outside, but within 200 ms of the switch
    EXPECT_TRUE(open());
    plat_clock_advance_us(250000);
    press_flag = false;
    pass(9, 1000, order_song.icon_d[0].y + 300);  // inside the video view's 1000 x 380
    EXPECT_TRUE(open());
    press_flag = false;
    pass(9, 1000, order_song.icon_d[0].y + 420);  // inside the list panel, outside the video view's
    EXPECT_FALSE(open());
}

// Over a page whose 2-D layer is see-through (the main page, where the carousel turns over the
// video), the panel is as opaque as its own pictures in each view, while the page keeps its
// see-through parts and the video view keeps its window.
TEST_F(OrderPanel, OverASeeThroughPageThePanelIsWhole) {
    queue(5);
    for (NEXUS_SurfaceHandle s : {g_tmp_tbuf.surface[0], g_surface_tbuf, g_surface_VGA})
        vga_clear_alpha(s, 0, 0, 1280, 720);
    VGA_3th_Iint_order(0);
    const Rect p = order_song.icon_d[0], m = mtv.icon_d[0];
    const auto alpha = [](uint32_t argb) { return (int)(argb >> 24); };
    const struct {
        const char* what;
        int x, y;
    } panel[] = {{"the header band", p.x + 250, p.y + 20},
                 {"the played tab", order_song.icon_d[2].x + 8, order_song.icon_d[2].y + 8},
                 {"a row", order_song.list_d[2].x + 200, order_song.list_d[2].y + 20},
                 {"the bottom", p.x + 40, p.y + p.h - 20}};
    const auto expect_whole = [&](const char* view) {
        for (const auto& c : panel) {
            EXPECT_GE(alpha(at_back(c.x, c.y)), 0xF0) << view << ": " << c.what;
            EXPECT_EQ(at_screen(c.x, c.y), at_back(c.x, c.y)) << view << ": " << c.what << " shown";
        }
        EXPECT_EQ(alpha(at_screen(p.x - 40, p.y + 20)), 0) << view << ": the page beside it";
    };
    expect_whole("ordered");
    snapshot_over_black("order_panel_see_through_page.png");
    tap(order_song.icon_d[2]);
    expect_whole("played");
    tap(order_song.icon_d[1]);
    press_flag = false;
    pass(9, comm.pos_c[0].x + comm.pos_c[0].w / 2, comm.pos_c[0].y + comm.pos_c[0].h / 2);
    ASSERT_EQ(order_song.state, 2);
    EXPECT_GE(alpha(at_screen(m.x + m.w - 20, m.y + m.h - 20)), 0xF0) << "the video view's panel";
    EXPECT_GE(alpha(at_screen(m.x + 250, m.y + 2)), 0xF0) << "the video view's top edge";
    EXPECT_EQ(alpha(at_screen(m.x + 100, m.y + 100)), 0) << "its window lets the video show";
    EXPECT_EQ(alpha(at_screen(p.x + 250, m.y + m.h + 60)), 0) << "the list panel's place below is the page's again";
    snapshot_over_black("order_panel_video_see_through_page.png");
}

TEST_F(OrderPanel, TheBarsVideoButtonOpensStraightInTheVideoView) {
    queue(12);
    vga_3th_comm_cmd(0);
    ASSERT_TRUE(open());
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Iint_order);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, shell_test_page);
    EXPECT_EQ(order_song.state, 2);
    EXPECT_EQ(order_song.total_song_cnt, 0);  // no list built
    EXPECT_EQ(VGA_Pip_Position[3][1], mtv.icon_d[0].y + 5);
    EXPECT_EQ(g_pip_status, 1);
    // The bar's ordered-songs icon turns it into the ordered view from page 0.
    press_flag = false;
    pass(9, comm.pos_c[13].x + comm.pos_c[13].w / 2, comm.pos_c[13].y + comm.pos_c[13].h / 2);
    EXPECT_EQ(order_song.state, 0);
    EXPECT_EQ(order_song.current_page, 0);
    EXPECT_EQ(order_song.total_song_cnt, 12);
    plat_clock_advance_us(250000);
    press_flag = false;
    pass(9, comm.pos_c[0].x + comm.pos_c[0].w / 2, comm.pos_c[0].y + comm.pos_c[0].h / 2);
    EXPECT_EQ(order_song.state, 2);
    plat_clock_advance_us(250000);
    press_flag = false;
    pass(9, 300, 300);
    EXPECT_FALSE(open());
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    EXPECT_EQ(order_song.state, 0);
}

// The video view's picture fills its frame, in each UI language: the see-through window the
// video plane shows through is the video window, and across the frame only a thin rim stands
// beside it, with no empty band; the song's name, the bar and the time keep inside the frame.
TEST_F(OrderPanel, TheVideoFillsItsFrame) {
    queue(3);
    for (const char ui : {'0', '1', '2'}) {
        SCOPED_TRACE(ui);
        g_SetupData.Language = ui;
        g_Language_Index = ui - '0';
        Change_Message();
        for (NEXUS_SurfaceHandle s : {g_tmp_tbuf.surface[0], g_surface_tbuf, g_surface_VGA})
            vga_clear_alpha(s, 0, 0, 1280, 720);
        vga_3th_comm_cmd(0);
        ASSERT_TRUE(open());
        ASSERT_EQ(order_song.state, 2);
        snapshot_over_black((std::string("order_panel_video_frame_") + ui + ".png").c_str());
        const Rect m = mtv.icon_d[0];
        const Rect window{VGA_Pip_Position[3][0], VGA_Pip_Position[3][1], VGA_Pip_Position[3][2],
                          VGA_Pip_Position[3][3]};
        // The see-through run across the window's middle row, and down its middle column.
        const auto clear_at = [](int x, int y) { return (at_screen(x, y) >> 24) == 0; };
        const int cx = window.x + window.w / 2, cy = window.y + window.h / 2;
        int left = cx, right = cx, top = cy, bottom = cy;
        while (left > m.x && clear_at(left - 1, cy)) left--;
        while (right < m.x + m.w - 1 && clear_at(right + 1, cy)) right++;
        while (top > m.y && clear_at(cx, top - 1)) top--;
        while (bottom < m.y + m.h - 1 && clear_at(cx, bottom + 1)) bottom++;
        EXPECT_EQ(left, window.x);
        EXPECT_EQ(right, window.x + window.w - 1);
        EXPECT_EQ(top, window.y);
        EXPECT_EQ(bottom, window.y + window.h - 1);
        EXPECT_LE(window.x - m.x, 8) << "the frame's left rim";
        EXPECT_LE(m.x + m.w - (window.x + window.w), 8) << "the frame's right rim: no band beside the picture";
        // What the view draws under the picture keeps inside the frame.
        const Rect& bar = mtv.icon_d[2];
        EXPECT_GE(bar.x, m.x);
        EXPECT_LE(bar.x + bar.w + 72, m.x + m.w) << "the bar and its time";
        EXPECT_LE(bar.x + 267, m.x + m.w) << "the song's name";
        EXPECT_GE(bar.y - 40, window.y + window.h) << "the name below the picture";
        EXPECT_LE(bar.y + 25, m.y + m.h);
        VGA_3th_Iint_order(0);
        ASSERT_FALSE(open());
    }
}

TEST_F(OrderPanel, ASongOrderedByThePublicPlayThreadJoinsTheBackupWithoutDrawing) {
    queue(4);
    VGA_3th_Order_Random();
    ASSERT_EQ(order_song.random, 1);
    plat_graphics2d_record(true);
    std::thread next_song([] {
        int index;
        {
            PlayListLock lock(0);
            SONGDATA s = test_song_record(5);
            index = play_list_append_locked(&s);
        }
        VGA_3th_Add_PlayList_BackupData(index);
    });
    next_song.join();
    EXPECT_TRUE(plat_graphics2d_records().empty());
    plat_graphics2d_record(false);
    EXPECT_EQ(order_flag, 0);
    VGA_3th_Order_Random();
    EXPECT_EQ(ring(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(OrderPanel, BadgeShowsTheCountInItsBox) {
    for (char language : {'0', '2'}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        queue(123);
        const int y = language == '2' ? 8 : 14;
        vga_copy(&comm.icon_s[13].surface, 0, 0, &comm.icon_d[13].surface, 0, 0, comm.pos_d[13].w, comm.pos_d[13].h);
        const uint32_t before = word(comm.icon_d[13].surface, 78 + 12, y + 12);
        order_flag = 1;
        VGA_3th_Update_SongCount();
        EXPECT_EQ(order_flag, 0);
        bool drawn = false;
        for (int yy = y; yy < y + 24; yy++)
            for (int xx = 78; xx < 102; xx++) drawn = drawn || word(comm.icon_d[13].surface, xx, yy) != before;
        EXPECT_TRUE(drawn);
        for (int xx = 60; xx < 78; xx++) EXPECT_EQ(word(comm.icon_d[13].surface, xx, y + 12), word(comm.icon_s[13].surface, xx, y + 12));
    }
}
// Another thread changes the play list (the next-song thread takes a song, a tablet orders or
// deletes one) and the main loop redraws the badge on its next pass, up or down; a request of
// the download thread redraws the download queue's badge.
TEST_F(OrderPanel, TheBadgesFollowEveryChangeOfTheirListsFromTheMainLoop) {
    const auto badge = [] {
        std::vector<uint32_t> px;
        for (int y = 14; y < 14 + 24; y++)
            for (int x = 78; x < 102; x++) px.push_back(word(comm.icon_d[13].surface, x, y));
        return px;
    };
    queue(1);
    VGA_3th_Update_SongCount();
    vga_3th_badges_follow();
    const std::vector<uint32_t> one = badge();
    std::vector<uint32_t> drawn_for[5];
    for (int n : {3, 4}) {
        queue(n);
        VGA_3th_Update_SongCount();
        drawn_for[n] = badge();
    }
    queue(1);
    VGA_3th_Update_SongCount();
    for (int n : {3, 4, 3}) {
        SCOPED_TRACE(n);
        queue(n);  // as another thread does: nothing drawn
        vga_3th_badges_follow();
        EXPECT_TRUE(badge() == drawn_for[n]);
    }
    EXPECT_FALSE(drawn_for[3] == one);
    cloud_badge_redraw_request = 1;
    vga_3th_badges_follow();
    EXPECT_EQ(cloud_badge_redraw_request.load(), 0);
}
}  // namespace

// The header of a song with a long Latin name: the name starts right of the singer's photo
// (68 x 63 at (862, 111)), which keeps the panel's own picture there when the singer has none.
TEST_F(OrderPanel, ALongLatinNameLeavesThePlaceOfTheSingersPhoto) {
    {
        PlayListLock lock(0);
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        SONGDATA s = song_of(1, "WHEN YOU BELIEVE AGAIN", "singer", '4');
        play_list_append_locked(&s);
    }
    VGA_3th_Iint_order(0);
    ASSERT_TRUE(open());
    const Rect& p = order_song.icon_d[0];
    int covered = 0, name = 0;
    for (int y = 111; y < 174; y++)
        for (int x = 862; x < 930; x++) covered += at_back(x, y) != word(order_song.buf[0].surface, x - p.x, y - p.y);
    for (int y = p.y + 32; y < p.y + 60; y++)
        for (int x = 930; x < 1190; x++) name += (at_back(x, y) & 0xC0C0C0u) == 0xC0C0C0u;
    EXPECT_EQ(covered, 0);
    EXPECT_GT(name, 50);
}
