// The cloud song page on the generated skin: opening, the category buttons, the search toggle,
// the refresh after the catalogue changed, and the tiles that queue their songs; with pictures
// to look at.
#include <gtest/gtest.h>
#include <string>

#include "gl/render_mode.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
class ServerPage : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        ASSERT_EQ(cloud_down.cur_index, 0) << "the skin has the cloud page's pack";
        real_fonts();
        use_catalogue(5, 20);
        FtpDownSongCount = 0;
        g_time_out_3th = -1;
        VEXO_CUR_INIT_PROC = nullptr;
        VGA_3th_Init_ServerSong(0);
    }
    void TearDown() override {
        memset(g_Down_List, 0, sizeof g_Down_List);
        FtpDownSongCount = 0;
        Ftp_Search_Type = 0;
        Cloud_Show_Refresh_Flag = 0;
        g_time_out_3th = -1;
        g_msflag = 0;
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_ESC_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        SongListRig::TearDown();
    }
    static Rect category(int i) {
        const Rect& r = cloud_down.lang[i];
        return Rect{r.x + cloud_down.base[0].x, r.y + cloud_down.base[0].y, r.w, r.h};
    }
    static void at(int x, int y, int event) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
    }
    static void centre(const Rect& r, int event) { at(r.x + r.w / 2, r.y + r.h / 2, event); }
    static void touch_categories(int press, int release) {
        centre(category(press), 9);
        Cloud_ong_opt_proc();
        centre(category(release), 8);
        Cloud_ong_opt_proc();
        g_msflag = 0;
    }
    static std::string queued(int entry) { return std::string(g_Down_List[entry].SongNo, 8); }
    static std::string listed(int index) { return std::string(g_SongBuffer[search_song_result[index]].SongNo, 8); }
};
}  // namespace

// The page opens on every cloud song, titled "Cloud>All", searching by song name.
TEST_F(ServerPage, OpensOnAllCloudSongs) {
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_ServerSong);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_ServerSong_Proc);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    EXPECT_EQ(cloud_down.opt_select, 10);
    EXPECT_TRUE(cloud_down.opt_sel[10]);
    EXPECT_EQ(Ftp_Search_Type, 0);
    EXPECT_EQ(g_current_search_type, 17);
    EXPECT_EQ(VGA_SongListCount, 20);
    EXPECT_EQ(VGA_SongTPage, 3);
    EXPECT_EQ(VGA_Current_Page, 0);
    EXPECT_EQ(VGA_SongCLimit, 9);
    for (int i = 0; i < VGA_SongListCount; i++) EXPECT_EQ(g_SongBuffer[search_song_result[i]].MP3Background[2], 'S');
    snapshot("server_page_open.png");
}

// A category is chosen by a release on the button pressed; another release or the selected
// one changes nothing.
TEST_F(ServerPage, CategoryButtons) {
    const int count = VGA_SongListCount;
    touch_categories(3, 5);
    EXPECT_EQ(cloud_down.opt_select, 10);
    EXPECT_EQ(g_current_search_type, 17);
    EXPECT_EQ(VGA_SongListCount, count);
    touch_categories(10, 10);
    EXPECT_EQ(g_current_search_type, 17);
    touch_categories(1, 1);
    EXPECT_EQ(cloud_down.opt_select, 1);
    EXPECT_EQ(g_current_search_type, 19);
    EXPECT_EQ(g_vga_navigation_flag, 2);
    for (int i = 0; i < VGA_SongListCount; i++) EXPECT_EQ(g_SongBuffer[search_song_result[i]].Language, '1');
    EXPECT_EQ(cloud_down.opt_click_state, -1);
    snapshot("server_page_category.png");
}

// The toggle flips the search between song names and singers; the list stays.
TEST_F(ServerPage, SearchToggle) {
    const int count = VGA_SongListCount;
    VGA_3th_Cloud_Search_Change();
    EXPECT_EQ(Ftp_Search_Type, 1);
    EXPECT_EQ(VGA_SongListCount, count);
    VGA_3th_Cloud_Search_Change();
    EXPECT_EQ(Ftp_Search_Type, 0);
}

// After the cloud part shrank the page stays where it can: one back past the end, 0 when empty.
TEST_F(ServerPage, RefreshKeepsAPageOfTheList) {
    struct Case {
        uint32_t cloud;
        int page_before, page_after;
    } cases[] = {{20, 2, 2}, {18, 2, 1}, {3, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        g_CloudCount = c.cloud;
        VGA_Current_Page = c.page_before;
        Cloud_Show_Refresh_Flag = 1;
        VGA_3th_ServerSong_Proc();
        EXPECT_EQ(Cloud_Show_Refresh_Flag, 0);
        EXPECT_EQ(VGA_SongListCount, (int)c.cloud);
        EXPECT_EQ(VGA_Current_Page, c.page_after) << c.cloud;
    }
}

// A release queues the tile under it, whichever was pressed; on the priority zone right behind
// the song being downloaded.
TEST_F(ServerPage, TilesQueueTheirSongs) {
    centre(song.sl_c[0], 9);
    Song_select_cloud_proc();
    EXPECT_EQ(song.list_click, 0);
    EXPECT_EQ(song.list_state[0], 2);
    centre(song.sl_c[2], 8);
    Song_select_cloud_proc();
    EXPECT_EQ(song.list_click, -1);
    ASSERT_EQ(FtpDownSongCount, 1);
    EXPECT_EQ(queued(0), listed(2));

    const Rect& z = cloud_down.base[3];
    ASSERT_GT(z.w, 0);
    const Rect& t = song.sl_c[4];
    at(t.x + z.x + z.w / 2, t.y + z.y + z.h / 2, 9);
    Song_select_cloud_proc();
    EXPECT_EQ(song.op, 3);
    snapshot("server_page_priority_pressed.png");
    at(t.x + z.x + z.w / 2, t.y + z.y + z.h / 2, 8);
    g_time_out_3th = -1;
    Song_select_cloud_proc();
    // Right behind the song being downloaded (entry 0).
    ASSERT_EQ(FtpDownSongCount, 2);
    EXPECT_EQ(queued(1), listed(4));
    // The same tile again: already queued.
    at(t.x + 5, t.y + 5, 9);
    Song_select_cloud_proc();
    at(t.x + 5, t.y + 5, 8);
    Song_select_cloud_proc();
    EXPECT_EQ(FtpDownSongCount, 2);
    EXPECT_GE(g_time_out_3th, 0);
    snapshot("server_page_tip_already_queued.png");
}

// A release far from its press on a list of pages is a swipe whose moves were lost: it turns the
// page and queues no song; a release near its press queues the tile.
TEST_F(ServerPage, AReleaseFarFromItsPressTurnsThePageAndQueuesNothing) {
    ASSERT_GE(VGA_SongTPage, 2);
    const struct {
        int dx;
        int queued;
    } cases[] = {{-300, 0}, {10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        const Rect& t = song.sl_c[4];
        g_mouse_release_flag = 0;
        g_save_mousex = g_save_mousey = -1;
        centre(t, 9);
        Song_select_cloud_proc();
        Song_slide_proc();
        at(t.x + t.w / 2 + c.dx, t.y + t.h / 2, 8);
        Song_select_cloud_proc();
        Song_slide_proc();
        EXPECT_EQ(FtpDownSongCount, c.queued);
        EXPECT_EQ(song.list_click, -1);
        frame_count = -3;  // the fold idle again
        render_3d_on = 0;
        g_msflag = 0;
        g_mouse_release_flag = 0;
    }
}

// A finger's release whose press the tiles never saw queues nothing and lights no tile; a mouse's
// lights the tile it hovers over.
TEST_F(ServerPage, AReleaseWithoutItsPressLightsATileOnlyUnderAMouse) {
    const int kept = g_pointer_source;
    const struct {
        const char* name;
        int source;
        int state;
    } cases[] = {{"finger", 1, 1}, {"mouse", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pointer_source = c.source;
        for (int& s : song.list_state) s = 1;
        song.list_click = -1;
        centre(song.sl_c[3], 8);
        Song_select_cloud_proc();
        EXPECT_EQ(song.list_state[3], c.state);
        EXPECT_EQ(FtpDownSongCount, 0);
    }
    g_pointer_source = kept;
}

// The wheel turns pages of a longer list only.
TEST_F(ServerPage, WheelTurnsPages) {
    g_keyflag = 181;
    Box_Key_Borad = 181;
    VGA_3th_ServerSong_Proc();
    EXPECT_EQ(VGA_Current_Page, 1);
    g_CloudCount = 4;
    Cloud_Show_Refresh_Flag = 1;
    VGA_3th_ServerSong_Proc();
    g_keyflag = 181;
    VGA_3th_ServerSong_Proc();
    EXPECT_EQ(VGA_Current_Page, 0);
    g_keyflag = 0;
}
