// The list query behind the 3-D song pages' tabs, featured categories and cloud options.
#include <gtest/gtest.h>

#include "tests/vexo_vga/classic/list_fixture.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// Song numbers of the list, without the blanks that pad them.
Names listed() {
    Names v = ListMachine::listed();
    for (std::string& s : v) s.erase(s.find_last_not_of(' ') + 1);
    return v;
}

// One song per language, two dance songs (kinds '8' and '1'), singers of every class, songs of
// several types and modes, and a cloud part.
struct QueryMachine : ListMachine {
    QueryMachine() {
        load({{.no = "L1", .language = '1', .country = '1'},
              {.no = "L2", .language = '2', .country = '2'},
              {.no = "L3", .language = '3', .country = '9'},
              {.no = "L4", .language = '4', .mode = '2'},
              {.no = "L5", .language = '5', .mode = '3'},
              {.no = "L6", .language = '6'},
              {.no = "L7", .language = '7'},
              {.no = "L8", .language = '8'},
              {.no = "D8", .language = '1', .dance = '8'},
              {.no = "D1", .language = '7', .dance = '1'},
              {.no = "D4", .language = '4', .dance = '4'}},
             {{.no = "C3", .language = '3'}, {.no = "C9", .language = '9'}, {.no = "CD", .language = '1', .dance = '2'}});
        song = {};
        cloud_down = {};
        g_VGA_Current_Special_index = -1;
        VEXO_CUR_INIT_PROC = nullptr;
    }
    ~QueryMachine() {
        // The list pointed into the catalogue the machine frees.
        g_SongBuffer = nullptr;
        VGA_SongListCount = VGA_SongTPage = VGA_Current_Page = 0;
        g_VGA_Current_Language = g_VGA_Current_Songtype = g_VGA_Current_Dance = g_VGA_Current_Top = 0;
        g_vga_navigation_flag = 2;
        song = {};
        cloud_down = {};
        g_VGA_Current_Special_index = -1;
        VEXO_CUR_INIT_PROC = nullptr;
    }
};

struct Case {
    int searchtype, choice;
    Names listed;
    int search_type;  // g_current_search_type after it
};

void choose(int searchtype, int choice) {
    if (searchtype == 5) song.opt_select = choice;
    if (searchtype == 14) g_VGA_Current_Special_index = choice;
    if (searchtype == 18) cloud_down.opt_select = choice;
}

TEST(ListQueries, TabsCategoriesAndCloudOptions) {
    const Case cases[] = {
        {5, 0, {"L1", "D8"}, 3},
        {5, 1, {"L2"}, 3},
        {5, 5, {"L6"}, 3},
        {5, 6, {"L8"}, 3},
        {5, 7, {"D8", "D1", "D4"}, 3},  // dance kind '8' included
        {5, 8, {"L7"}, 3},              // other languages, dance songs left out
        {5, 9, {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "D8", "D1", "D4"}, 3},
        {14, 0, {"D4"}, 0},
        {14, 8, {"L2", "L3"}, 0},  // women, and the group in both
        {14, 19, {"L1", "L3"}, 0},
        {14, 9, {"L4"}, 0},
        {18, 3, {"C3"}, 19},
        {18, 7, {"CD"}, 19},
        {18, 9, {"C9"}, 19},
        {18, 10, {"C3", "C9", "CD"}, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "search " << c.searchtype << " choice " << c.choice);
        QueryMachine m;
        choose(c.searchtype, c.choice);
        VGA_Current_Page = 4;
        VGA_Make_SongList_3th_Special(c.searchtype, 0);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(g_current_search_type, c.search_type);
        EXPECT_EQ(VGA_Current_Page, 0);
        EXPECT_EQ(VGA_SongTPage, ((int)c.listed.size() + 8) / 9);
    }
}

// New songs by two categories; an empty cloud part gives an empty dance list of no page.
TEST(ListQueries, NewSongsAndEmptyCloudPart) {
    for (int index : {11, 14}) {
        QueryMachine m;
        g_VGA_Current_Special_index = index;
        VGA_Make_SongList_3th_Special(14, 0);
        EXPECT_EQ(g_current_search_type, 10);
        EXPECT_EQ(g_VGA_Current_Top, ';');
    }
    QueryMachine m;
    m.load({{.no = "D1", .dance = '1'}});
    cloud_down.opt_select = 7;
    VGA_Make_SongList_3th_Special(18, 0);
    EXPECT_EQ(VGA_SongListCount, 0);
    EXPECT_EQ(VGA_SongTPage, 0);
    cloud_down.opt_select = 0;
    VGA_Make_SongList_3th_Special(18, 0);
    EXPECT_EQ(g_current_search_type, 19);
}

// A tab, category or option that names nothing leaves the list as it was.
TEST(ListQueries, UnknownChoiceLeavesTheList) {
    const std::pair<int, int> choices[] = {{5, 12}, {5, -1}, {14, 20}, {18, 11}, {14, -1}};
    for (auto [searchtype, choice] : choices) {
        QueryMachine m;
        song.opt_select = 0;
        VGA_Make_SongList_3th_Special(5, 0);
        choose(searchtype, choice);
        VGA_Make_SongList_3th_Special(searchtype, 0);
        EXPECT_EQ(listed(), Names({"L1", "D8"})) << searchtype << " " << choice;
    }
}

// Handwriting: the singer lists never match a Korean name, the dance and other lists do.
TEST(ListQueries, KoreanNamesByHandwriting) {
    QueryMachine m;
    m.load({{.no = "K1", .name = "大韩", .language = '6', .dance = '3', .country = '2'},
            {.no = "K2", .name = "大家", .language = '6', .country = '2'},
            {.no = "C1", .name = "大地", .language = '1', .country = '2'}});
    g_vga_navigation_flag = 0;
    ListMachine::type("大");
    VGA_Make_SongList_3th_Special_wm(0, 0);
    EXPECT_EQ(listed(), Names({"C1"}));
    VGA_Make_SongList_3th_Special_all_dance(0, 0);
    EXPECT_EQ(listed(), Names({"K1"}));
    VGA_Make_SongList_3th_Special_all_other(0, 0);
    EXPECT_EQ(listed(), Names({}));  // Korean is one of the listed languages
}

// Strokes: the singer lists read the name, the dance list the catalogue's stroke rows; letters
// and numbers as the shared builder reads them.
TEST(ListQueries, InputMethodsInTheCategoryBuilders) {
    QueryMachine m;
    m.load({{.no = "11", .name = "大人", .word = "DR", .dance = '1', .country = '1'},
            {.no = "12", .name = "是", .word = "S", .dance = '1', .country = '1'},
            {.no = "21", .name = "AB", .word = "AB", .dance = '1', .country = '1'}});
    g_vga_navigation_flag = 1;
    ListMachine::type_strokes("1");
    VGA_Make_SongList_3th_Special_wm(1, 0);
    const Names by_name = listed();
    VGA_Make_SongList_3th_Special_all_dance(0, 0);
    EXPECT_EQ(listed(), by_name);
    EXPECT_EQ(by_name, Names({"11"}));
    g_vga_navigation_flag = 2;
    ListMachine::type("d");
    VGA_Make_SongList_3th_Special_wm(1, 0);
    EXPECT_EQ(listed(), Names({"11"}));
    g_vga_navigation_flag = 4;
    ListMachine::type("2");
    VGA_Make_SongList_3th_Special_all_dance(0, 0);
    EXPECT_EQ(listed(), Names({"21"}));
    g_vga_navigation_flag = 7;
    VGA_Make_SongList_3th_Special_all_dance(0, 0);
    EXPECT_EQ(VGA_SongListCount, 0);
}

// The key of ten words or more lists songs of ten and of twelve words; a chosen count leaves
// the key masks alone.
TEST(ListQueries, WordCounts) {
    QueryMachine m;
    m.load({{.no = "W3", .cnt = '3', .dance = '2'}, {.no = "W10", .cnt = ':', .dance = '2'}, {.no = "W12", .cnt = '<', .dance = '2'}});
    g_vga_navigation_flag = 3;
    VGA_Make_SongList_3th_Special_all_dance(':', 0);
    EXPECT_EQ(listed(), Names({"W10", "W12"}));
    g_words_mask_bit = 12345;
    VGA_Make_SongList_3th_Special_all_dance('3', 0);
    EXPECT_EQ(listed(), Names({"W3"}));
    EXPECT_EQ(g_words_mask_bit, 12345);
    VGA_Make_SongList_3th_Special_all_dance(0, 0);
    EXPECT_EQ(VGA_SongListCount, 3);
    EXPECT_NE(g_words_mask_bit, 12345);
}

// The query of each page as the search panel rebuilds it.
TEST(ListQueries, PageToQuery) {
    struct PageCase {
        void (*page)(int);
        char songtype;
        Names listed;
    };
    QueryMachine m;
    m.load({{.no = "M3", .type = (char)104, .mode = '3'}, {.no = "M8", .mode = '8'}, {.no = "TC", .mode = 'C'}});
    const PageCase cases[] = {
        {VGA_3th_Init_FavorMovie, 0, {"M3"}},
        {VGA_3th_Init_Favorxiqu, 0, {"M8"}},
        {VGA_3th_Init_special_song, (char)152, {"M3"}},  // type 15: SongType 256 - 152
        {VGA_3th_Init_special_song, 'C', {"TC"}},        // type 7
    };
    for (const PageCase& c : cases) {
        VEXO_CUR_INIT_PROC = c.page;
        g_VGA_Current_Songtype = c.songtype;
        VGA_Make_SongList_3th_proc(0);
        EXPECT_EQ(listed(), c.listed);
    }
    VEXO_CUR_INIT_PROC = VGA_3th_return_song;
    song.opt_select = 9;
    VGA_Make_SongList_3th_proc(0);
    EXPECT_EQ(VGA_SongListCount, 3);
    VEXO_CUR_INIT_PROC = VGA_3th_Init_NewSong;
    VGA_Make_SongList_3th_proc(0);
    EXPECT_EQ(g_VGA_Current_Top, ';');
    VEXO_CUR_INIT_PROC = nullptr;
    g_current_search_type = 8;  // any other page: the remembered type (8: movie mode '3')
    VGA_Make_SongList_3th_proc(0);
    EXPECT_EQ(listed(), Names({"M3"}));
}
}  // namespace
