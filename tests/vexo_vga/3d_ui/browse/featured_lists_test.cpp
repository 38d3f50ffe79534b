// The song lists of the featured categories and the featured song types: what each lists, the way
// back from a singer's songs, the saved page, and the per-pass handler's refresh.
#include <algorithm>

#include "core/catalogue/catalogue.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/browse/featured_rig.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
int g_sleeps;
void count_sleep(uint64_t us) {
    g_sleeps++;
    PictureWorkerDouble::answer(us);
}

// Forty songs with no dance, mode, singer class or type but these: song 0 dance '4', 1 a group
// singer ('9'), 2 a woman ('2'), 3 a man ('1'), 4 type 'h', 5 to 7 modes 'C', 'A', 'D', and the
// songs from 10 on mode 'C'.
class SpecialLists : public SpecialRig {
protected:
    std::vector<SONGDATA> top_table = std::vector<SONGDATA>(TOP_TABLE_ROWS);

    void SetUp() override {
        SpecialRig::SetUp();
        g_SongData_For_Top_Or_Other = top_table.data();
        root.write("/tmp/mount_count", "1");
        root.write("/mnt/net1/vod_tolm/song_vexo.txt", "");
        std::string bytes;
        for (int i = 1; i <= 12; i++) {
            SONGDATA r = test_song_record(10000000 + i);
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        root.write("/mnt/net1/vod_tolm/NewAddSong_8.txt", bytes);
        root.write("/mnt/net1/vod_tolm/NewAddSong.txt", "");
        for (int i = 0; i < (int)g_local_song_cnt; i++) {
            SONGDATA& s = g_SongData[i];
            s.Dance = s.SongMode = s.Country = s.SongType = ' ';
            if (i >= 10) s.SongMode = 'C';
        }
        g_SongData[0].Dance = '4';
        g_SongData[1].Country = '9';
        g_SongData[2].Country = '2';
        g_SongData[3].Country = '1';
        g_SongData[4].SongType = 'h';
        g_SongData[5].SongMode = 'C';
        g_SongData[6].SongMode = 'A';
        g_SongData[7].SongMode = 'D';
    }
    void TearDown() override {
        g_SongData_For_Top_Or_Other = nullptr;
        g_VGA_Current_Songtype = 0;
        g_VGA_Current_Top = 0;
        g_song_change = 0;
        SpecialRig::TearDown();
    }
    // Catalogue rows of the list (-1 for a song not in the catalogue), in list order.
    static std::vector<int> listed() {
        std::vector<int> rows;
        for (int k = 0; k < VGA_SongListCount; k++) {
            const SONGDATA& s = g_SongBuffer[search_song_result[k]];
            int row = -1;
            for (int i = 0; i < (int)g_local_song_cnt && row < 0; i++)
                if (memcmp(g_SongData[i].SongNo, s.SongNo, sizeof s.SongNo) == 0) row = i;
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static void open_category(int index) {
        g_VGA_Current_Special_index = index;
        vga_3th_tese_cmd(index);
    }
    static void open_song_type(char code) {
        g_VGA_Current_Songtype = code;
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VGA_3th_Init_special_song(0);
    }
    // The songs of the first song's singer, opened from the page shown, and back.
    static void singer_and_back() {
        memcpy(g_VGA_NSinger, g_SongData[0].Singer, 10);
        g_VGA_NSinger[10] = '\0';
        save_search_terms();
        VGA_3th_Init_Singer_Song_List(0);
        strcpy(g_VGA_Spare_Input, "QQ");
        g_vga_navigation_flag = 4;
        g_sleeps = 0;
        plat_clock_set_sleep_hook(count_sleep);
        VEXO_ESC_PROC(1);
        plat_clock_set_sleep_hook(PictureWorkerDouble::answer);
    }
};

std::vector<int> rows(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; i++) v.push_back(i);
    return v;
}

// Each category opens its list on page 0 with the search emptied and letters as the method.
TEST_F(SpecialLists, CategoryLists) {
    struct Case {
        int index;
        std::vector<int> rows;
        int search_type;
    } cases[] = {
        {0, {0}, 0},         {8, {1, 2}, 0},           {19, {1, 3}, 0},
        {18, rows(0, 40), 0}, {11, {}, 10}, {14, {}, 10},
    };
    std::vector<int> new_songs;  // the new-song list, the same for both of its categories
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        leave_page();
        strcpy(g_VGA_Spare_Input, "zz");
        g_vga_navigation_flag = 4;
        open_category(c.index);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_tese_cmd);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_TeseSong_Proc);
        EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Init_Tese);
        if (c.search_type == 10) {
            EXPECT_EQ(VGA_SongListCount, 12);
            if (new_songs.empty()) new_songs = listed();
            EXPECT_EQ(listed(), new_songs);
        } else {
            EXPECT_EQ(listed(), c.rows);
        }
        EXPECT_EQ(g_current_search_type, c.search_type);
        EXPECT_STREQ(g_VGA_Spare_Input, "");
        EXPECT_EQ(g_vga_navigation_flag, 2);
        EXPECT_EQ(VGA_Current_Page, 0);
        EXPECT_EQ(song.list_click, -1);
    }
}

// Each song-type code lists by song type (152: 'h') or song mode, back to the main page.
TEST_F(SpecialLists, SongTypeLists) {
    struct Case {
        char code;
        std::vector<int> rows;
    } cases[] = {{(char)152, {4}}, {'A', {6}}, {'D', {7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)(unsigned char)c.code);
        open_song_type(c.code);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_special_song);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_special_song_proc);
        EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
        EXPECT_EQ(listed(), c.rows);
    }
    open_song_type('C');
    std::vector<int> c_rows = rows(10, 40);
    c_rows.insert(c_rows.begin(), 5);
    EXPECT_EQ(listed(), c_rows);
}

// Back from a singer's songs: to a category list on the same page with the search gone; to the
// song-type page with page and search back. Either way the singer's tiles leave first.
TEST_F(SpecialLists, BackFromASingersSongs) {
    open_category(18);
    VGA_Current_Page = 3;
    strcpy(g_VGA_Spare_Input, "A");
    singer_and_back();
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_TeseSong_Proc);
    EXPECT_EQ(VGA_Current_Page, 3);
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(g_search_cur_page_bak, -1);
    EXPECT_GE(g_sleeps, 32);  // the exit of the singer's tiles

    open_song_type('C');
    ASSERT_EQ(VGA_SongTPage, 4);
    VGA_Current_Page = 2;
    singer_and_back();
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_special_song_proc);
    EXPECT_EQ(VGA_Current_Page, 2);
    EXPECT_EQ(VGA_SongListCount, 31);
    EXPECT_GE(g_sleeps, 32);
    // The search text and method come back too.
    g_vga_navigation_flag = 3;
    strcpy(g_VGA_Spare_Input, "A");
    singer_and_back();
    EXPECT_STREQ(g_VGA_Spare_Input, "A");
    EXPECT_EQ(g_vga_navigation_flag, 3);
}

// A page saved before the list opens is shown once, within the list.
TEST_F(SpecialLists, SavedPage) {
    struct Case {
        int saved, shown;
    } cases[] = {{2, 2}, {0, 0}, {-1, 0}, {9, 4}};
    for (const Case& c : cases) {
        leave_page();
        g_search_cur_page_bak = c.saved;
        open_category(18);
        EXPECT_EQ(VGA_Current_Page, c.shown) << c.saved;
        EXPECT_EQ(g_search_cur_page_bak, c.saved > 0 ? -1 : c.saved);
    }
}

// A pass: a changed catalogue ends it; a cloud refresh lists again, keeps the page or takes the
// last one, and the pointer is still handled; the category list restarts the name scroller.
TEST_F(SpecialLists, PassRefreshAndPointer) {
    struct Case {
        const char* what;
        void (*proc)(void);
        bool song_change;
        int refresh, home;
        int songs, page, shown;
        bool pointer;
    } cases[] = {
        {"refresh, shrank", VGA_3th_TeseSong_Proc, false, 1, 0, 15, 4, 1, true},
        {"home, kept", VGA_3th_TeseSong_Proc, false, 0, 1, 40, 3, 3, true},
        {"catalogue changed", VGA_3th_TeseSong_Proc, true, 1, 0, 15, 4, 4, false},
        {"song types, refresh", VGA_3th_special_song_proc, false, 1, 0, 40, 2, 2, true},
    };
    const int all = g_local_song_cnt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_local_song_cnt = all;
        if (c.proc == VGA_3th_TeseSong_Proc)
            open_category(18);
        else
            open_song_type('C');
        VGA_Current_Page = c.page;
        g_local_song_cnt = c.songs;
        g_song_change = c.song_change ? 1 : 0;
        Cloud_Show_Refresh_Flag = c.refresh;
        Cloud_Go_To_Home_Flag = c.home;
        g_SongName_Thread = 2;
        g_mouse_release_flag = 0;
        g_save_mousex = g_save_mousey = -1;
        const Rect& tile = song.sl_c[4];
        g_cur_mousex = tile.x + 5;
        g_cur_mousey = tile.y + 5;
        g_msflag = 9;
        c.proc();
        g_msflag = 0;
        EXPECT_EQ(VGA_Current_Page, c.shown);
        EXPECT_EQ(g_song_change, 0);
        if (!c.song_change) {
            EXPECT_EQ(Cloud_Show_Refresh_Flag, 0);
            EXPECT_EQ(Cloud_Go_To_Home_Flag, 0);
        }
        EXPECT_EQ(g_save_mousex == tile.x + 5, c.pointer);
        // The category list restarts the name scroller even in a pass that ends at once.
        if (c.proc == VGA_3th_TeseSong_Proc) {
            EXPECT_EQ(g_SongName_Thread, 1);
        }
    }
    g_local_song_cnt = all;
    Cloud_Show_Refresh_Flag = 0;
}

// The list of category 8 under its title path, for a person to look at.
TEST_F(SpecialLists, TouchSnapshot) {
    real_fonts();
    g_search_cur_page_bak = -1;
    for (int i = 0; i < (int)g_local_song_cnt; i += 2) g_SongData[i].Country = '4';
    open_category(8);
    snapshot("featured_category_8.png");
    EXPECT_EQ(VGA_SongListCount, 21);
}
}  // namespace
