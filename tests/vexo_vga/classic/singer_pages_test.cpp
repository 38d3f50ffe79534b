// The singer pages and the song-name page: hit tests, opening and leaving the lists, the saved
// search, catalogue changes and the wheel.
#include <gtest/gtest.h>

#include "tests/vexo_vga/classic/find_pages_fixture.h"

namespace {
using SingerPages = FindPages;

TEST_F(SingerPages, CategoryHitTest) {
    // The positions are element centres 130 px apart, so element 2 sits at x 360. An element
    // answers up to 49 px from its centre on each axis, which leaves a gap between neighbours.
    for (int i = 0; i < 8; i++) {
        VGA_Singer[i][0] = (short)(100 + 130 * i);
        VGA_Singer[i][1] = 150;
    }
    // Centred on (640, 440), element 7 covers x 591 to 689 and y 391 to 489. The point (620, 420)
    // therefore lies in both areas and must give index 8, the back button; (560, 437) lies in the
    // button alone.
    VGA_Singer[7][0] = 640;  // element 7 reaches over the back button (555, 358)-(635, 438)
    VGA_Singer[7][1] = 440;
    VEXO_CUR_PROC_MOUSE = Vexo_VGA_Proc_Singer_Mouse;
    struct Case {
        const char* what;
        int x, y, range, index;
    } cases[] = {
        {"49 px right and below element 2", 360 + 49, 150 + 49, 1, 2},
        {"49 px left and above element 2", 360 - 49, 150 - 49, 1, 2},
        {"50 px right of element 2", 360 + 50, 150, 0, -1},
        {"50 px below element 2", 360, 150 + 50, 0, -1},
        {"element and back button", 620, 420, 1, 8},
        {"back button alone", 560, 437, 1, 8},
        {"left border of the back button", 555, 370, 0, -1},
        {"bottom border of the back button", 560, 438, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        point(c.x, c.y);
        EXPECT_EQ(g_item_range, c.range);
        EXPECT_EQ(g_item_index, c.index);
        EXPECT_EQ(g_chang_mouse_flag, c.range);
    }
}

TEST_F(SingerPages, CategoryElementOpensItsSingerListAndBackWaitsForTheSwipe) {
    Vexo_VGA_Init_Singer(0);
    EXPECT_EQ(title(), "歌星点歌");
    EXPECT_EQ(g_element_flag, 2);
    EXPECT_EQ(g_VGA_Rang_Point, VGA_Singer);
    EXPECT_EQ(g_Element, 8);
    Box_Key_Borad = 181;  // a wheel step is swallowed
    // The same tap is sent twice on purpose: with a key pending the first call only clears the key
    // and stays on the page, and the second one opens the list.
    act(1, 2);
    EXPECT_EQ(Box_Key_Borad, 0);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Singer);
    // The language has to be set before the tap, because the title is made while the list page is
    // entered. Element 2 becomes category '3', the character '1' plus the index.
    g_Language_Index = 2;
    act(1, 2);
    EXPECT_EQ(g_VGA_Current_Singer_Type, '3');
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Singer1);
    EXPECT_EQ(title(), "H&T Male");
    EXPECT_EQ(VGA_SingerListCount, 3);
    g_Language_Index = 0;
    VEXO_ESC_PROC(1);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Singer);
    VEXO_ESC_PROC = stand_in_page_init;
    g_stand_in_entries = 0;
    g_begin_slide_flag = 2;
    act(1, 8);
    EXPECT_EQ(g_stand_in_entries, 0) << "no back while a swipe finishes";
    g_begin_slide_flag = 0;
    act(1, 8);
    EXPECT_EQ(g_stand_in_entries, 1);
}

TEST_F(SingerPages, TitleOfTheSingerListIsItsCategoryInGbk) {
    g_VGA_Current_Singer_Type = '3';
    Vexo_VGA_Init_Singer1(0);
    // The bytes are written out so that the expected GBK codes do not depend on the charset the
    // literals are compiled in.
    EXPECT_EQ(title(), "\xB8\xDB\xCC\xA8\xC4\xD0\xD0\xC7");  // 港台男星
}

// Entered from the category page the list starts without text and never with the word-count or
// digit methods; back from a singer's songs it is as it was left, whatever the method.
TEST_F(SingerPages, SingerListSearchIsRestoredAfterASingersSongs) {
    struct Case {
        const char* what;
        int method;
        const char* text;
    } cases[] = {{"letters", 2, "za"}, {"strokes", 1, ""}, {"handwriting", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Method 4 and the text "zz" are leftovers that a fresh entry, called with 0, has to
        // replace with method 2 and empty text.
        g_vga_navigation_flag = 4;
        type("zz");
        g_VGA_Current_Singer_Type = '1';
        Vexo_VGA_Init_Singer1(0);
        EXPECT_EQ(g_vga_navigation_flag, 2);
        EXPECT_EQ(typed(), "");
        ASSERT_EQ(VGA_SingerListCount, 20);
        g_vga_navigation_flag = c.method;
        type(c.text);
        VGA_Make_SingerList(0);
        Show_SingerList(0);
        // Twenty singers at eight a page fill three pages, so the middle one starts at row 8. A
        // page other than the first is needed here, or the restored page could not be told from a
        // reset one.
        Show_SingerList(2);  // page 2 of 3
        ASSERT_EQ(VGA_SingerCurrent_Page, 1);
        act(1, 3);  // singer 8 + 3
        EXPECT_EQ(std::string(g_VGA_NSinger), "ZA11      ");
        EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Singer_Song_List);
        EXPECT_EQ(VGA_SongListCount, 3);
        EXPECT_EQ(g_show_song_list_type, 1);
        EXPECT_EQ(typed(), "");
        // Without this change the method would still be c.method on return, and the check after
        // Back would pass even if nothing had been restored.
        g_vga_navigation_flag = 4;  // changed on the singer's page
        VEXO_ESC_PROC(1);
        EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Singer1);
        EXPECT_EQ(g_vga_navigation_flag, c.method);
        EXPECT_EQ(typed(), c.text);
        EXPECT_EQ(VGA_SingerCurrent_Page, 1);
    }
}

TEST_F(SingerPages, SingerListPageButtonsOnlyWithTwoPages) {
    g_VGA_Current_Singer_Type = '3';
    Vexo_VGA_Init_Singer1(0);
    ASSERT_EQ(VGA_SingerTPage, 1);
    // The same point is tried with one page and with three. Indices 0 to 7 are the tiles, so the
    // previous and next buttons take 8 and 9, and with a single page the point must hit nothing.
    point(800, 70);
    EXPECT_EQ(g_item_range, 0);
    g_VGA_Current_Singer_Type = '1';
    Vexo_VGA_Init_Singer1(0);
    point(800, 70);
    EXPECT_EQ(g_item_range, 1);
    EXPECT_EQ(g_item_index, 8);
    point(800, 560);
    EXPECT_EQ(g_item_index, 9);
    point(100, 300);  // the name strip under tile 0 reaches y 304
    EXPECT_EQ(g_item_index, 0);
    EXPECT_EQ(g_slide_area_flag, 1);
}

TEST_F(SingerPages, SingerListWheelAndCatalogueChange) {
    g_VGA_Current_Singer_Type = '1';
    Vexo_VGA_Init_Singer1(0);
    // Key 181 turns to the next page and 178 to the previous one. The key is cleared once used, so
    // one wheel step turns one page.
    Box_Key_Borad = 181;
    act(0, -1);
    EXPECT_EQ(VGA_SingerCurrent_Page, 1);
    Box_Key_Borad = 178;
    act(0, -1);
    EXPECT_EQ(VGA_SingerCurrent_Page, 0);
    EXPECT_EQ(Box_Key_Borad, 0);
    Show_SingerList(2);
    // Five singers fit on one page, so the page shown (index 1) no longer exists. The raised flag
    // makes the next call rebuild the list from page 0 and drop the tap, which is why the page
    // procedure stays the same.
    g_TotalSinger = 5;  // singers deleted meanwhile
    g_singer_change = 1;
    // Descriptor 2 is stderr. The capture has to be open before the tap, since the message is
    // written while the tap is handled.
    CaptureFd err(2);
    act(1, 2);  // whatever was tapped
    const std::string log = err.finish();
    EXPECT_NE(log.find("Singer del!!! and remake singerlist, disp first page \n"), std::string::npos);
    EXPECT_EQ(g_singer_change.load(), 0);
    EXPECT_EQ(VGA_SingerListCount, 5);
    EXPECT_EQ(VGA_SingerCurrent_Page, 0);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Singer1);
}

TEST_F(SingerPages, SingersSongsReturnToTheirOpener) {
    // The singer's page takes its way back from the init procedure current at entry, so this must
    // be set before the call.
    VEXO_CUR_INIT_PROC = stand_in_page_init;
    // Eleven bytes are the ten characters of the space-padded name and its terminating zero.
    memcpy(g_VGA_NSinger, "HK2       ", 11);
    Vexo_VGA_Init_Singer_Song_List(0);
    EXPECT_EQ(VEXO_ESC_PROC, stand_in_page_init);
    EXPECT_EQ(title(), "HK2       ");
    EXPECT_EQ(VGA_SongListCount, 3);
    g_stand_in_entries = 0;
    VEXO_ESC_PROC(1);
    EXPECT_EQ(g_stand_in_entries, 1);
}

TEST_F(SingerPages, SongNamePageFromTheMainPage) {
    // The leftover search shows what a fresh entry resets: the text and the narrowed list go, but
    // method 1 stays, unlike in the singer list, where entry sets method 2.
    g_vga_navigation_flag = 1;
    type("zs1");
    VGA_Make_SongList(2, 0);
    Show_SongList(0);
    Vexo_VGA_Init_Spare(0);
    EXPECT_EQ(title(), "歌名点歌");
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Init_Main);
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(g_vga_navigation_flag, 1);
    EXPECT_EQ(VGA_SongListCount, 69);
    EXPECT_EQ(VGA_Current_Page, 0);
}

// What the ordering code saves before it opens a row's singer, and Back restores.
TEST_F(SingerPages, SongNamePageComesBackNarrowedAfterARowsSinger) {
    Vexo_VGA_Init_Spare(0);
    type("zs");
    VGA_Make_SongList(2, 0);
    Show_SongList(0);
    Show_SongList(2);
    Show_SongList(2);
    const int count = VGA_SongListCount, mask = g_tmp_mask_bit;
    ASSERT_EQ(count, 69);
    // The search, page and mask are saved before the singer's page opens, because that page
    // replaces the typed text and the list. The reverse-search flag tells the song-name page to
    // restore them, and is back at 0 afterwards, so the restore happens once.
    find_pages::save_search();
    VGA_Current_Page_Bak = VGA_Current_Page;
    g_tmp_mask_bit_bak = g_tmp_mask_bit;
    g_singer_reverse_search_flag = 1;
    memcpy(g_VGA_NSinger, "ZA05      ", 11);
    Vexo_VGA_Init_Singer_Song_List(0);
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Init_Spare);
    // Clearing the live mask proves that the value found after Back comes from the saved copy.
    g_tmp_mask_bit = 0;
    VEXO_ESC_PROC(1);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Spare);
    EXPECT_EQ(typed(), "zs");
    EXPECT_EQ(VGA_SongListCount, count);
    EXPECT_EQ(VGA_Current_Page, 2);
    EXPECT_EQ(g_tmp_mask_bit, mask);
    EXPECT_EQ(g_singer_reverse_search_flag, 0);
    Vexo_VGA_Init_Spare(1);  // any other return leaves it as it is
    EXPECT_EQ(VGA_Current_Page, 2);
}

TEST_F(SingerPages, SongNamePageCatalogueChangeAndWheel) {
    Vexo_VGA_Init_Spare(0);
    // The text is typed without a rebuild, so the 23 rows can only come from the rebuild that the
    // change flag causes. They make pages of 9, 9 and 5, which leaves the wheel a second page to
    // turn to.
    type("zs2");
    g_song_change = 1;
    CaptureFd err(2);
    act(1, 3);
    EXPECT_EQ(g_song_change.load(), 0);
    EXPECT_EQ(VGA_SongListCount, 23) << "rebuilt with the text typed";
    EXPECT_EQ(VGA_Current_Page, 0);
    Box_Key_Borad = 181;
    act(0, -1);
    EXPECT_EQ(VGA_Current_Page, 1);
    Box_Key_Borad = 178;
    act(0, -1);
    EXPECT_EQ(VGA_Current_Page, 0);
    const std::string log = err.finish();
    EXPECT_NE(log.find("*****Song del!!! and remake songlist, disp first page***** \n"), std::string::npos);
    EXPECT_NE(log.find("test mouse  \n"), std::string::npos);
}
}  // namespace
