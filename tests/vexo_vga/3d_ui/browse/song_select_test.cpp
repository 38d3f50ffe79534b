// Touches on the song tiles: which tile and part act on the release, what the favourite button and
// the singer name do, and the preview's tips.
#include <string>

#include "playback/vexo_player_tv.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
void other_init(int) {}

class SongSelect : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        VEXO_CUR_INIT_PROC = other_init;
        VEXO_CUR_PROC_MOUSE = nullptr;  // no flight
        use_numbered(12);
        VGA_SongCLimit = 9;
        song.list_click = -1;
        for (int& s : song.list_state) s = 1;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 1;  // one song plays
        g_time_out_3th = -1;
    }
    void TearDown() override {
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        g_msflag = 0;
        g_registration_flag = 0;
        g_registration_flag_prev = 0;
        VEXO_CUR_INIT_PROC = nullptr;
        g_time_out_3th = -1;
        SongListRig::TearDown();
    }
    // A point of tile t inside the part rectangle r (relative to the tile), or the body's corner.
    static void touch(int event, int t, const Rect* r = nullptr) {
        const Rect& c = song.sl_c[t];
        g_cur_mousex = r ? c.x + r->x + r->w / 2 : c.x + 2;
        g_cur_mousey = r ? c.y + r->y + r->h / 2 : c.y + c.h - 3;
        g_msflag = event;
        Song_select_proc();
    }
    static std::string ordered_last() {
        const int i = play_list_prev(g_save_point);
        const std::string name(g_Play_List[i].SongName, sizeof g_Play_List[i].SongName);
        return name.substr(0, name.find(' '));
    }
};

TEST_F(SongSelect, TheReleaseActsOnTheTileUnderTheFinger) {
    touch(EV_DOWN, 0);
    EXPECT_EQ(song.list_click, 0);
    EXPECT_EQ(song.list_state[0], 2);
    touch(EV_UP, 5);
    EXPECT_EQ(song.list_click, -1);
    ASSERT_EQ(OrderSongCount, 2);
    EXPECT_EQ(ordered_last(), "song6");
    EXPECT_EQ(song.list_state[0], 1);
    EXPECT_EQ(song.list_state[5], 2);
}

TEST_F(SongSelect, TilesPastTheListFindNothing) {
    use_numbered(4);
    VGA_SongCLimit = 4;
    for (int t = 4; t < 9; t++) {
        touch(EV_DOWN, t);
        EXPECT_EQ(song.list_click, -1) << t;
        touch(EV_UP, t);
    }
    EXPECT_EQ(OrderSongCount, 1);
}

TEST_F(SongSelect, PlayNextAndTheFavouriteButton) {
    records[2] = song_of(3, "cloud", "Q", '1', true);
    struct Case {
        const char* name;
        int tile, button;
        char member;
        int count;  // songs in the ring after
        int prev;   // g_registration_flag_prev after
    } const cases[] = {
        {"play next", 1, 0, 0, 2, 0},
        {"favourite without a member opens the login", 1, 1, 0, 1, 1},
        // ordered: it goes to the download queue, not the ring, and no login opens
        {"the favourite of a cloud-only song orders it", 2, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderSongCount = 1;
        g_cur_point = g_save_point = 0;
        g_registration_flag = c.member;
        g_registration_flag_prev = 0;
        song.list_click = -1;
        touch(EV_DOWN, c.tile, &song.op_c[c.button]);
        touch(EV_UP, c.tile, &song.op_c[c.button]);
        EXPECT_EQ(OrderSongCount, c.count);
        EXPECT_EQ(g_registration_flag_prev, c.prev);
    }
}

TEST_F(SongSelect, APlaceholderSingerOpensNothing) {
    memcpy(records[0].Singer, " \t\t       ", 10);
    touch(EV_DOWN, 0, &song.singer_c);
    touch(EV_UP, 0, &song.singer_c);
    EXPECT_EQ(std::string(g_VGA_NSinger), " \t\t       ");
    EXPECT_EQ(OrderSongCount, 1);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, other_init);
}

TEST_F(SongSelect, APreviewThatCannotStartShowsWhy) {
    real_fonts();
    for (const int flag : {-10, -1, -3, 5}) {
        SCOPED_TRACE(flag);
        g_vga_preview_flag = flag;
        g_BG_play_flag = 0;
        g_play_mp3_flag = 0;
        g_time_out_3th = -1;
        song.list_click = -1;
        touch(EV_DOWN, 7, &song.priev_s);
        touch(EV_UP, 7, &song.priev_s);
        EXPECT_EQ(g_tip_rect_3th.x, 65);
        EXPECT_EQ(g_tip_rect_3th.y, 180);
        EXPECT_GT(g_tip_rect_3th.w, 0);
        EXPECT_GE(g_time_out_3th, 0);
        EXPECT_EQ(OrderSongCount, 1);
    }
    g_vga_preview_flag = 0;
}
}  // namespace
