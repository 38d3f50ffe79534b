// The dance, movie and opera song lists: what each lists and where it goes back, the dance bar,
// the return from a singer's songs, the saved page, the name scroller and the cloud refresh.
#include <algorithm>

#include "gl/render_mode.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/browse/fancy_rig.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
int g_sleeps;
void count_sleep(uint64_t us) {
    g_sleeps++;
    PictureWorkerDouble::answer(us);
}

class DancePages : public FancyRig {
protected:
    // The songs listed, by a byte of their records, sorted.
    static std::string listed(char SONGDATA::*field) {
        std::string out;
        for (int k = 0; k < VGA_SongListCount; k++) out += g_SongBuffer[search_song_result[k]].*field;
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string repeat(char c, int n) { return std::string((size_t)n, c); }
    static void open_dance_from_main() {
        leave_page();
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        wuqu_esc_func = vga_3th_init_main;
        VGA_3th_Init_WUQU(0);
    }
    // A dance chosen by a tap on the bar (the bar alone: the generated skin's search tabs lie
    // over part of it).
    static void choose_dance(int k) {
        const Rect& r = wuqu_rect_c[k];
        for (int event : {PRESS, RELEASE}) {
            g_cur_mousex = r.x + r.w / 2;
            g_cur_mousey = r.y + r.h / 2;
            g_msflag = event;
            Song_wuqu_opt_proc();
            g_msflag = 0;
        }
    }
    // A singer's songs opened from the page shown (its search and page saved), and its back
    // button; the sleeps of the way back counted.
    static void singer_and_back() {
        memcpy(g_VGA_NSinger, g_SongData[0].Singer, 10);
        g_VGA_NSinger[10] = '\0';
        save_search_terms();
        VGA_3th_Init_Singer_Song_List(0);
        g_sleeps = 0;
        plat_clock_set_sleep_hook(count_sleep);
        VEXO_ESC_PROC(1);
        plat_clock_set_sleep_hook(PictureWorkerDouble::answer);
    }
    // A press and release on the back button through the page's pass.
    static void back_button(void (*pass)(void)) {
        const Rect& b = singer.other_d[3];
        g_sleeps = 0;
        plat_clock_set_sleep_hook(count_sleep);
        for (int event : {PRESS, RELEASE}) {
            g_cur_mousex = b.x + b.w / 2;
            g_cur_mousey = b.y + b.h / 2;
            g_msflag = event;
            pass();
            g_msflag = 0;
        }
        plat_clock_set_sleep_hook(PictureWorkerDouble::answer);
    }
};

// The dance page lists every dance but '8' and goes back to the page that opened it, the
// favourite-categories page after the list's exit.
TEST_F(DancePages, DanceOpensAndGoesBack) {
    struct Case {
        const char* what;
        bool from_fancy;
        void (*back_to)(int);
    } cases[] = {{"from the main page", false, vga_3th_init_main}, {"from favourite categories", true, VGA_3th_Init_Fancy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_current_search_type = 0;
        g_VGA_Current_Dance = '5';
        wuqu_cur_index = 3;
        strcpy(g_VGA_Spare_Input, "AB");
        g_vga_navigation_flag = 4;
        if (c.from_fancy) {
            leave_page();
            open_fancy();
            fancy_touch(g_fancier_d[0], g_fancier_d[0]);
        } else {
            open_dance_from_main();
        }
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_WUQU);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_WUQU_Proc);
        EXPECT_EQ(VEXO_ESC_PROC, c.back_to);
        EXPECT_EQ(wuqu_cur_index, -1);
        EXPECT_EQ(g_VGA_Current_Dance, 0);
        EXPECT_EQ(g_current_search_type, 9);
        EXPECT_STREQ(g_VGA_Spare_Input, "");
        EXPECT_EQ(g_vga_navigation_flag, 2);
        EXPECT_EQ(listed(&SONGDATA::Dance), "111222" + repeat('3', 19) + "444555666777");
        EXPECT_TRUE(wuqu_opt_flag);
        back_button(VGA_3th_WUQU_Proc);
        if (c.from_fancy) {
            EXPECT_TRUE(on_fancy());
            EXPECT_GE(g_sleeps, 32);  // the tiles' exit
        } else {
            EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
        }
    }
}

// The bar narrows the list to one dance, '8' (Slow roll) included.
TEST_F(DancePages, BarChoosesADance) {
    open_dance_from_main();
    struct Case {
        int k;
        std::string dances;
    } cases[] = {{7, "888"}, {2, repeat('3', 19)}, {0, "111"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        choose_dance(c.k);
        EXPECT_EQ(wuqu_cur_index, c.k);
        EXPECT_EQ(g_VGA_Current_Dance, '1' + c.k);
        EXPECT_EQ(listed(&SONGDATA::Dance), c.dances);
    }
}

// Back from a singer's songs: the dance chosen (its picture lit, its list), the search and the
// saved page, without the tiles dropping in again.
TEST_F(DancePages, DanceBackFromASingersSongs) {
    open_dance_from_main();
    choose_dance(2);
    ASSERT_EQ(VGA_SongTPage, 3);
    VGA_Current_Page = 2;
    g_vga_navigation_flag = 3;
    plat_graphics2d_record(true);
    singer_and_back();
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_WUQU_Proc);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    EXPECT_EQ(wuqu_cur_index, 2);
    EXPECT_EQ(g_VGA_Current_Dance, '3');
    EXPECT_EQ(listed(&SONGDATA::Dance), repeat('3', 19));
    EXPECT_EQ(VGA_Current_Page, 2);
    EXPECT_EQ(g_vga_navigation_flag, 3);
    bool lit = false;
    for (const PlatG2dRecord& op : plat_graphics2d_records())
        lit |= op.kind == PlatG2dRecord::blit && op.source == wuqu_surface[2].surface && op.output == g_surface_tbuf;
    EXPECT_TRUE(lit);
    plat_graphics2d_record(false);
    // The singer's tiles leave (32 frames and more); no drop-in (another 36) follows.
    EXPECT_GE(g_sleeps, 32);
    EXPECT_LT(g_sleeps, 60);
}

// A saved page the rebuilt list no longer reaches shows page 0 on each of the three pages.
TEST_F(DancePages, SavedPagePastTheList) {
    struct Case {
        const char* what;
        void (*open)(int);
        void (*mouse)(void);
        int saved, shown;
    } cases[] = {
        {"dance", VGA_3th_Init_WUQU, VGA_3th_WUQU_Proc, 9, 0},     {"dance, kept", VGA_3th_Init_WUQU, VGA_3th_WUQU_Proc, 4, 4},
        {"movie", VGA_3th_Init_FavorMovie, VGA_3th_Movie_Proc, 9, 0}, {"movie, kept", VGA_3th_Init_FavorMovie, VGA_3th_Movie_Proc, 2, 2},
        {"opera", VGA_3th_Init_Favorxiqu, VGA_3th_XiQu_Proc, 3, 0}, {"opera, kept", VGA_3th_Init_Favorxiqu, VGA_3th_XiQu_Proc, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leave_page();
        wuqu_esc_func = vga_3th_init_main;
        c.open(1);
        VGA_Current_Page = c.saved;
        singer_and_back();
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, c.mouse);
        EXPECT_EQ(VGA_Current_Page, c.shown);
    }
}

// The movie and opera pages list their song mode, go back to the favourite categories and
// leave the search type alone.
TEST_F(DancePages, MovieAndOpera) {
    struct Case {
        int picture;
        void (*mouse)(void);
        void (*back)(int);
        char mode;
    } cases[] = {{2, VGA_3th_Movie_Proc, VGA_3th_Return_FavorMovie, '3'}, {3, VGA_3th_XiQu_Proc, VGA_3th_Return_Favorxiqu, '8'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        leave_page();
        open_fancy();
        g_current_search_type = 42;
        strcpy(g_VGA_Spare_Input, "AB");
        fancy_touch(g_fancier_d[c.picture], g_fancier_d[c.picture]);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, c.mouse);
        EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Init_Fancy);
        EXPECT_EQ(g_VGA_Current_Songtype, c.mode);
        EXPECT_EQ(listed(&SONGDATA::SongMode), repeat(c.mode, 20));
        EXPECT_EQ(g_current_search_type, 42);
        EXPECT_STREQ(g_VGA_Spare_Input, "");
        // Back from a singer's songs: the same list.
        singer_and_back();
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, c.mouse);
        EXPECT_EQ(listed(&SONGDATA::SongMode), repeat(c.mode, 20));
        back_button(c.mouse);
        EXPECT_TRUE(on_fancy());
    }
}

// The song-name scroller restarts on every pass of the dance page, never on the movie or opera
// page; a cloud refresh rebuilds each list with its own query.
TEST_F(DancePages, PassesRestartAndRefresh) {
    struct Case {
        const char* what;
        void (*open)(int);
        void (*pass)(void);
        int dance;  // chosen on the bar first, -1 none
        int restart;
        std::string listed;  // after songs 0 to 3 became opera and songs 16 and 17 dance '3'
        char SONGDATA::*field;
    } cases[] = {
        {"dance 2", VGA_3th_Init_WUQU, VGA_3th_WUQU_Proc, 2, 1, repeat('3', 21), &SONGDATA::Dance},
        {"movie", VGA_3th_Init_FavorMovie, VGA_3th_Movie_Proc, -1, 2, repeat('3', 16), &SONGDATA::SongMode},
        {"opera", VGA_3th_Init_Favorxiqu, VGA_3th_XiQu_Proc, -1, 2, repeat('8', 24), &SONGDATA::SongMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 4; i++) g_SongData[i].SongMode = '3';
        g_SongData[16].Dance = '1';
        g_SongData[17].Dance = '2';
        leave_page();
        wuqu_esc_func = vga_3th_init_main;
        c.open(1);
        if (c.dance >= 0) choose_dance(c.dance);
        g_current_search_type = c.dance >= 0 ? 9 : 0;
        g_SongName_Thread = 2;
        c.pass();
        EXPECT_EQ(g_SongName_Thread, c.restart);

        for (int i = 0; i < 4; i++) g_SongData[i].SongMode = '8';
        g_SongData[16].Dance = g_SongData[17].Dance = '3';
        Cloud_Show_Refresh_Flag = 1;
        c.pass();
        EXPECT_EQ(Cloud_Show_Refresh_Flag, 0);
        EXPECT_EQ(listed(c.field), c.listed);
    }
}

// The dance page with a dance chosen, for a person to look at.
TEST_F(DancePages, TouchSnapshot) {
    real_fonts();
    open_fancy();
    fancy_touch(g_fancier_d[0], g_fancier_d[0]);
    choose_dance(2);
    g_cur_mousex = 1240;
    g_cur_mousey = 40;
    snapshot("dance_page_dance_3.png");
    EXPECT_EQ(VGA_SongListCount, 19);
}
}  // namespace
