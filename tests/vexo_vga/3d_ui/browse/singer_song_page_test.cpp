// The songs-of-one-singer page: the back handler chosen by the page it opens over, the list of
// the singer's songs, and a pass's cloud refresh, keys and touches.
#include "gl/render_mode.h"
#include "net/ftp_server.h"
#include "core/vexo_uart.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vga_pages.h"

namespace {
void back_handler_a(int) {}
void back_handler_b(int) {}

class SingerSongPage : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        use_catalogue(200, 0);
        // The singer of the first song.
        memcpy(g_VGA_NSinger, g_SongData[0].Singer, sizeof g_SongData[0].Singer);
        g_VGA_NSinger[10] = '\0';
    }
    void TearDown() override {
        leave_page();
        g_need_chang_msg = 0;
        render_mode = -1;
        memset(g_VGA_NSinger, 0, sizeof g_VGA_NSinger);
        SongListRig::TearDown();
    }
    // The local songs of the singer, counted from the catalogue.
    static int songs_of_singer(uint32_t local) {
        int n = 0;
        for (uint32_t i = 0; i < local; i++)
            n += memcmp(g_SongData[i].Singer, g_VGA_NSinger, sizeof g_SongData[i].Singer) == 0;
        return n;
    }
};

// Each opening page gets its own way back; the page lists only the singer's songs.
TEST_F(SingerSongPage, BackHandlerOfTheOpeningPage) {
    struct Case {
        const char* from;
        void (*mouse)(void);
        void (*back)(int);
        int need_msg;  // g_need_chang_msg after
    } cases[] = {
        {"song list", VGA_3th_Song_Proc, VGA_3th_return_song, 0},
        {"new songs", VGA_3th_NewSong_Proc, VGA_3th_return_newsong, 0},
        {"main page", vga_3th_proc_main_mouse, vga_3th_init_main, 1},
        {"combined search", VGA_3th_Super_Search_proc, vga_3th_init_main, 0},
        {"special songs", VGA_3th_special_song_proc, VGA_3th_return_special_song, 0},
        {"movie songs", VGA_3th_Movie_Proc, VGA_3th_Return_FavorMovie, 0},
        {"opera songs", VGA_3th_XiQu_Proc, VGA_3th_Return_Favorxiqu, 0},
        {"a category's songs", VGA_3th_TeseSong_Proc, VGA_3th_return_tese_song_list, 0},
        {"singer list", VGA_3th_Singer_Proc, VGA_3th_return_singer, 0},
        {"ordered songs", VGA_3th_Order_Proc, back_handler_a, 0},
    };
    const int want = songs_of_singer(g_local_song_cnt);
    ASSERT_GT(want, 9) << "the singer fills two pages";
    for (const Case& c : cases) {
        VEXO_CUR_PROC_MOUSE = c.mouse;
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VEXO_ESC_PROC = back_handler_b;
        VEXO_ESC_PROC_bak = back_handler_a;
        g_need_chang_msg = 0;
        strcpy(g_VGA_Spare_Input, "ab");
        g_search_singer_flag = 1;
        g_show_song_list_type = 0;
        song.list_click = 4;
        render_mode = 10;
        VGA_3th_Init_Singer_Song_List(0);
        EXPECT_EQ(VEXO_ESC_PROC, c.back) << c.from;
        EXPECT_EQ(g_need_chang_msg, c.need_msg) << c.from;
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_Singer_Song_List) << c.from;
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Song_Proc) << c.from;
        EXPECT_EQ(render_mode, 0) << c.from;
        EXPECT_STREQ(g_VGA_Spare_Input, "") << c.from;
        EXPECT_EQ(g_current_search_type, 1);
        EXPECT_EQ(g_search_singer_flag, 0);
        EXPECT_EQ(g_show_song_list_type, 1);
        EXPECT_EQ(song.list_click, -1);
        EXPECT_EQ(VGA_SongListCount, want) << c.from;
        EXPECT_EQ(VGA_Current_Page, 0);
        for (int k = 0; k < VGA_SongListCount; k++)
            ASSERT_EQ(memcmp(g_SongBuffer[search_song_result[k]].Singer, g_VGA_NSinger, 10), 0) << c.from << " #" << k;
    }
}

// Over the dance page the way back is the dance page's return, with its own back handler kept
// for it; over the singer list the singer page's page is kept for its return.
TEST_F(SingerSongPage, DanceAndSingerListKeepTheirState) {
    VEXO_CUR_PROC_MOUSE = VGA_3th_WUQU_Proc;
    VEXO_ESC_PROC = back_handler_b;
    VEXO_ESC_PROC_bak = back_handler_a;
    VGA_3th_Init_Singer_Song_List(0);
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Return_WUQU);
    EXPECT_EQ(VEXO_ESC_PROC_bak, back_handler_b);

    VEXO_CUR_PROC_MOUSE = VGA_3th_Singer_Proc;
    VGA_SingerCurrent_Page = 7;
    g_search_cur_page_bak = 0;
    VGA_3th_Init_Singer_Song_List(0);
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_return_singer);
    EXPECT_EQ(g_search_cur_page_bak, 7);
    VGA_SingerCurrent_Page = 0;
}

// Opened again while it is shown (another singer), the page keeps the way back it was given.
TEST_F(SingerSongPage, ReopenedKeepsTheFirstBackHandler) {
    VEXO_CUR_PROC_MOUSE = VGA_3th_Song_Proc;
    VGA_3th_Init_Singer_Song_List(0);
    memcpy(g_VGA_NSinger, g_SongData[1].Singer, 10);
    VGA_3th_Init_Singer_Song_List(0);
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_return_song);
    EXPECT_EQ(VGA_SongListCount, songs_of_singer(g_local_song_cnt));
}

// A pass: a catalogue change does nothing else; a cloud refresh rebuilds the list, keeps the
// page or moves to the new last one, and the key of the same pass still turns the page.
TEST_F(SingerSongPage, PassRefreshesThenTurns) {
    VEXO_CUR_PROC_MOUSE = VGA_3th_Song_Proc;
    VGA_3th_Init_Singer_Song_List(0);
    const int pages = VGA_SongTPage;
    ASSERT_GE(pages, 4);

    struct Case {
        const char* what;
        int change, refresh, home, key;
        uint32_t local;  // songs in the catalogue during the pass
        int page;        // before the pass
        int shown;       // after
        bool key_used;
    } cases[] = {
        {"catalogue changed", 1, 0, 0, 181, 200, 1, 1, false},
        {"key only", 0, 0, 0, 181, 200, 1, 2, true},
        {"refresh, page kept, next", 0, 1, 0, 181, 200, 1, 2, true},
        {"home, list shrank, previous", 0, 0, 1, 178, 100, pages - 1, -1, true},
    };
    for (const Case& c : cases) {
        g_local_song_cnt = c.local;
        g_song_change = c.change;
        Cloud_Show_Refresh_Flag = c.refresh;
        Cloud_Go_To_Home_Flag = c.home;
        g_keyflag = c.key;
        Box_Key_Borad = 1;
        VGA_Current_Page = c.page;
        VGA_3th_Singer_Song_Proc();
        const int last = (songs_of_singer(c.local) + 8) / 9 - 1;
        EXPECT_EQ(VGA_SongTPage, last + 1) << c.what;
        EXPECT_EQ(VGA_Current_Page, c.shown < 0 ? last - 1 : c.shown) << c.what;
        EXPECT_EQ(Box_Key_Borad, c.key_used ? 0 : 1) << c.what;
        EXPECT_EQ(g_song_change, 0);
        EXPECT_EQ(Cloud_Show_Refresh_Flag, 0);
        EXPECT_EQ(Cloud_Go_To_Home_Flag, 0);
        g_keyflag = 0;
    }
    g_local_song_cnt = 200;
}

// The back button returns to the page the singer's songs were opened over.
TEST_F(SingerSongPage, BackButtonReturns) {
    static int returned;
    returned = 0;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Order_Proc;
    VEXO_ESC_PROC_bak = [](int) { returned++; };
    vga_3th_read_backicon(0);
    VGA_3th_Init_Singer_Song_List(0);
    const Rect& b = singer.other_d[3];
    ASSERT_GT(b.w, 0) << "the skin has the back button";
    g_cur_mousex = b.x + b.w / 2;
    g_cur_mousey = b.y + b.h / 2;
    for (int event : {9, 8}) {
        g_msflag = event;
        VGA_3th_Singer_Song_Proc();
    }
    EXPECT_EQ(returned, 1);
    vga_3th_read_backicon(1);
}

// The page as a guest sees it: over the singer list the title names the singers' category and
// the singer; over a song list it is the reverse-search title, shorter.
TEST_F(SingerSongPage, TitleLook) {
    for (void (*load)(int) : {vga_3th_read_backicon, vga_3th_read_comm_icon}) load(0);
    real_fonts();
    // Whether anything but the clean background shows along the title's line.
    auto title_drawn = [] {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(g_tmp_tbuf.surface[2], &m);
        const uint32_t* clean = static_cast<const uint32_t*>(m.buffer);
        int differ = 0;
        for (int y = 76; y < 100; y++)
            for (int x = 26; x < 346; x++) differ += at_screen(x, y) != clean[y * (m.pitch / 4) + x];
        return differ;
    };
    VEXO_CUR_PROC_MOUSE = VGA_3th_Song_Proc;
    VGA_3th_Init_Singer_Song_List(0);
    const int reverse = title_drawn();
    EXPECT_GT(reverse, 0);
    snapshot("singer_songs_over_song_list.png");

    VEXO_CUR_PROC_MOUSE = VGA_3th_Singer_Proc;
    VGA_3th_Init_Singer_Song_List(0);
    EXPECT_GT(title_drawn(), reverse);
    snapshot("singer_songs_over_singer_list.png");
    for (void (*load)(int) : {vga_3th_read_backicon, vga_3th_read_comm_icon}) load(1);
}
}  // namespace
