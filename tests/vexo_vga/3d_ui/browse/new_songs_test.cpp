// The new-song page and the new-song list the charts rank: opening, the way back from a singer's
// songs, and a pass's cloud refresh and keys.
#include "core/vexo_uart.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/vga_pages.h"

namespace {
int g_sleep_count;
void count_sleep(uint64_t us) {
    g_sleep_count++;
    PictureWorkerDouble::answer(us);
}

class NewSongPage : public SongListRig {
protected:
    std::vector<SONGDATA> top_table = std::vector<SONGDATA>(TOP_TABLE_ROWS);

    void SetUp() override {
        SongListRig::SetUp();
        g_SongData_For_Top_Or_Other = top_table.data();
        root.write("/tmp/mount_count", "1");
        root.write("/mnt/net1/vod_tolm/song_vexo.txt", "");
        new_songs(40);
    }
    void TearDown() override {
        g_SongData_For_Top_Or_Other = nullptr;
        leave_page();
        g_VGA_Current_Top = 0;
        SongListRig::TearDown();
    }
    // The drive lists n new songs, numbered from 10000001.
    void new_songs(int n) {
        std::string bytes;
        for (int i = 1; i <= n; i++) {
            SONGDATA r = test_song_record(10000000 + i);
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        root.write("/mnt/net1/vod_tolm/NewAddSong_8.txt", bytes);
        root.write("/mnt/net1/vod_tolm/NewAddSong.txt", "");
    }
};

// The charts' call lists the new songs with the input emptied and draws nothing.
TEST_F(NewSongPage, TopListsWithoutDrawing) {
    g_current_search_type = 0;
    g_VGA_Current_Top = '3';
    strcpy(g_VGA_Spare_Input, "ab");
    const std::vector<uint32_t> before(back(), back() + 1280 * 720);
    plat_graphics2d_record(true);
    VGA_3th_NewSong_Top();
    EXPECT_TRUE(plat_graphics2d_records().empty());
    plat_graphics2d_record(false);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), back()));
    EXPECT_EQ(g_current_search_type, 10);
    EXPECT_EQ(g_VGA_Current_Top, ';');
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(VGA_SongListCount, 40);
    EXPECT_EQ(g_SongBuffer, g_SongData_For_Top_Or_Other);
}

// Opening lists the new songs on page 0 and keeps the input method of the page before.
TEST_F(NewSongPage, OpenKeepsTheInputMethod) {
    g_vga_navigation_flag = 4;
    strcpy(g_VGA_Spare_Input, "zz");
    VEXO_CUR_INIT_PROC = vga_3th_init_main;
    VGA_3th_Init_NewSong(0);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_NewSong);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_NewSong_Proc);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    EXPECT_EQ(g_vga_navigation_flag, 4);
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(g_current_search_type, 10);
    EXPECT_EQ(VGA_SongListCount, 40);
    EXPECT_EQ(VGA_Current_Page, 0);
    EXPECT_EQ(song.list_click, -1);
}

// Back from a singer's songs: the page, method and input come back, on the last page when the
// list shrank meanwhile; the child page leaves, and the tiles do not drop in again.
TEST_F(NewSongPage, ReturnFromASingersSongs) {
    use_catalogue(60, 0);  // songs for the singer's page
    root.write("/tmp/mount_count", "1");
    root.write("/mnt/net1/vod_tolm/song_vexo.txt", "");
    struct Case {
        int songs;  // new songs when the page comes back
        int page;   // when the singer's songs were opened
        int shown;
    } cases[] = {{40, 3, 3}, {20, 4, 2}, {0, 2, 0}};
    for (const Case& c : cases) {
        new_songs(40);
        g_vga_navigation_flag = 3;
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VEXO_CUR_PROC_MOUSE = vga_3th_proc_main_mouse;
        g_current_search_type = 0;
        VGA_3th_Init_NewSong(0);
        VGA_Current_Page = c.page;
        save_search_terms();
        memcpy(g_VGA_NSinger, g_SongData[0].Singer, 10);
        g_VGA_NSinger[10] = '\0';
        VGA_3th_Init_Singer_Song_List(0);
        ASSERT_EQ(VEXO_ESC_PROC, VGA_3th_return_newsong);
        g_vga_navigation_flag = 1;
        new_songs(c.songs);
        g_sleep_count = 0;
        plat_clock_set_sleep_hook(count_sleep);
        VEXO_ESC_PROC(1);
        plat_clock_set_sleep_hook(PictureWorkerDouble::answer);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_NewSong);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_NewSong_Proc);
        EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
        EXPECT_EQ(g_vga_navigation_flag, 3);
        EXPECT_EQ(g_current_search_type, 10);
        EXPECT_EQ(VGA_SongListCount, c.songs);
        EXPECT_EQ(VGA_Current_Page, c.shown) << c.songs << " songs, page " << c.page;
        // The exit of the singer's tiles (32 pauses) and the pictures' waits; the entry would
        // add 36 more.
        EXPECT_GE(g_sleep_count, 32);
        EXPECT_LT(g_sleep_count, 32 + 36);
    }
}

// A pass: a cloud refresh lists the new songs again with the input emptied, stays on the page
// or the new last one, and ends the pass; the go-home flag is not this page's, so its key acts.
TEST_F(NewSongPage, PassRefreshAndKeys) {
    VGA_3th_Init_NewSong(0);
    struct Case {
        const char* what;
        int refresh, home, key;
        int songs, page, shown;
        bool key_used;
    } cases[] = {
        {"refresh", 1, 0, 181, 40, 2, 2, false},
        {"refresh, shrank", 1, 0, 181, 12, 4, 1, false},
        {"home only", 0, 1, 181, 40, 2, 3, true},
        {"previous", 0, 0, 178, 40, 2, 1, true},
    };
    for (const Case& c : cases) {
        new_songs(40);
        VGA_3th_NewSong_Top();
        Show_SongList_3th(0);
        new_songs(c.songs);
        VGA_Current_Page = c.page;
        strcpy(g_VGA_Spare_Input, "q");
        Cloud_Show_Refresh_Flag = c.refresh;
        Cloud_Go_To_Home_Flag = c.home;
        g_keyflag = c.key;
        Box_Key_Borad = 1;
        VGA_3th_NewSong_Proc();
        EXPECT_EQ(VGA_Current_Page, c.shown) << c.what;
        EXPECT_EQ(Box_Key_Borad, c.key_used ? 0 : 1) << c.what;
        EXPECT_STREQ(g_VGA_Spare_Input, c.refresh ? "" : "q") << c.what;
        EXPECT_EQ(Cloud_Show_Refresh_Flag, 0);
        EXPECT_EQ(Cloud_Go_To_Home_Flag, c.home) << c.what;
        if (c.refresh) { EXPECT_EQ(VGA_SongListCount, c.songs); }
        g_keyflag = 0;
    }
}
}  // namespace

namespace {
// A tile pressed and released orders its song and stays drawn, opaque, where the page background
// is transparent (there the background video shows through): in the back buffer and on the
// screen after the flight.
TEST_F(NewSongPage, ATappedTileStaysOpaqueOverTheBackgroundVideo) {
    VEXO_CUR_INIT_PROC = vga_3th_init_main;
    VGA_3th_Init_NewSong(0);
    const Rect c = song.sl_c[4];
    vga_3th_surface_fill(&g_tmp_tbuf.surface[0], Rect{c.x - 10, c.y - 10, c.w + 20, c.h + 20}, 0);
    const int x = c.x + c.w / 2, y = c.y + c.h - 8;
    ASSERT_EQ(word(g_surface_tbuf, x, y) >> 24, 0xFFu);
    for (int event : {9, 8}) {
        pointer_pass(event, x, y);
        EXPECT_EQ(word(g_surface_tbuf, x, y) >> 24, 0xFFu) << event;
        EXPECT_EQ(word(g_surface_VGA, x, y) >> 24, 0xFFu) << event;
    }
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_NewSong_Proc);
}
}  // namespace
