// The category pages, their song lists and the number page: hit rules, where each element
// leads, the row items of a short page, entries 0 and 1, and the digits of the number page.
#include <gtest/gtest.h>

#include "tests/vexo_vga/classic/find_pages_fixture.h"

namespace {
using CategoryPages = FindPages;

// One category page as the hit test needs it. The test writes element positions into centres and
// drives mouse; init and proc are listed but not called by that test. The back button has no entry
// in elements: its hit index equals that count, so index 9 on the language page means back.
struct Page {
    const char* name;
    void (*init)(int);
    void (*proc)(void);
    void (*mouse)(void);
    // Rows of four shorts, of which the test fills only the first two, x and y of the square's
    // centre.
    short (*centres)[4];
    int elements;
    // Who gets a point that lies both on the back button and on an element: true for the back
    // button, false for the element.
    bool back_wins;
};
const Page kPages[] = {
    {"language", Vexo_VGA_Init_Language, Vexo_VGA_Proc_Language, Vexo_VGA_Proc_Language_Mouse, VGA_Language, 9, false},
    {"other languages", Vexo_VGA_Init_Other_Language, Vexo_VGA_Proc_Other_Language, Vexo_VGA_Proc_Other_Language_Mouse,
     VGA_Lang1, 3, false},
    {"advanced", Vexo_VGA_Init_Advance, Vexo_VGA_Proc_Advance, Vexo_VGA_Proc_Advance_Mouse, VGA_Advance, 4, false},
    {"song type", Vexo_VGA_Init_Songtype, Vexo_VGA_Proc_Songtype, Vexo_VGA_Proc_Songtype_Mouse, VGA_Songtype, 8, false},
    {"dance", Vexo_VGA_Init_Dance, Vexo_VGA_Proc_Dance, Vexo_VGA_Proc_Dance_Mouse, VGA_Dance, 8, true},
    {"chart", Vexo_VGA_Init_Top, Vexo_VGA_Proc_Top, Vexo_VGA_Proc_Top_Mouse, VGA_Top, 7, false},
};

// Element 0 at (200, 150), element 1 overlapping it at (240, 150); the last element lies across
// the back button (555, 358)-(635, 438) from (640, 440); the others far away.
TEST_F(CategoryPages, HitRulesOfEveryCategoryPage) {
    for (const Page& p : kPages) {
        SCOPED_TRACE(p.name);
        // Parks each element at y 40 first. Squares reach less than 50 pixels from the centre, so
        // a parked one ends above y 90, and the highest probe below is at y 101: no parked element
        // can answer for the ones under test.
        for (int i = 0; i < p.elements; i++) {
            p.centres[i][0] = (short)(100 + 20 * i);
            p.centres[i][1] = 40;
        }
        p.centres[0][0] = 200, p.centres[0][1] = 150;
        p.centres[1][0] = 240, p.centres[1][1] = 150;
        // Written last. The shortest page has three elements, so this is index 2 at the least and
        // never replaces element 0 or 1.
        p.centres[p.elements - 1][0] = 640, p.centres[p.elements - 1][1] = 440;
        VEXO_CUR_PROC_MOUSE = p.mouse;
        // The squares are open at 50 pixels: 289 is 49 from the centre at 240 and hits, 290 is 50
        // away and misses. At (220, 150) the point is 20 pixels from both centres, and index 0
        // wins. The borders of the back button miss as well; (556, 437) is the first point inside
        // its left and bottom edges.
        struct Case {
            const char* what;
            int x, y, index;  // -1: no hit
        } cases[] = {
            {"overlapping squares: the lower index", 220, 150, 0},
            {"49 px from element 1 only", 240 + 49, 150 - 49, 1},
            {"50 px from element 1", 240 + 50, 150, -1},
            {"back button left border", 555, 370, -1},
            {"back button right border", 635, 370, -1},
            {"back button top border", 560, 358, -1},
            {"back button bottom border", 560, 438, -1},
            {"back button inside", 556, 437, p.elements},
            {"element over the back button", 620, 420, p.back_wins ? p.elements : p.elements - 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            point(c.x, c.y);
            // The back button reports range 1 like the elements; only the index tells them apart.
            EXPECT_EQ(g_item_range, c.index < 0 ? 0 : 1);
            EXPECT_EQ(g_item_index, c.index);
        }
    }
}

TEST_F(CategoryPages, WhereTheElementsLead) {
    // What choosing one element must leave behind: the category code, the title line, the page
    // handler and the way back. The code doesn't follow from the item number: chart item 5 gives
    // '6' but item 6 gives '9', and language item 4 gives 'A'.
    struct Case {
        const char* what;
        void (*page)(int);
        int item;
        // The global that receives the category code, or nullptr for an element that opens a page
        // without one; the code check is then skipped.
        char* code;
        char want;
        int title;
        void (*list)(void);
        void (*back)(int);
    } cases[] = {
        {"language item 4", Vexo_VGA_Init_Language, 4, &g_VGA_Current_Language, 'A', 20, Vexo_VGA_Proc_Language_Song_List,
         Vexo_VGA_Init_Language},
        {"language item 6", Vexo_VGA_Init_Language, 6, &g_VGA_Current_Language, 'E', 17, Vexo_VGA_Proc_Language_Song_List,
         Vexo_VGA_Init_Language},
        {"other languages item 1", Vexo_VGA_Init_Other_Language, 1, &g_VGA_Current_Language, '5', 15,
         Vexo_VGA_Proc_Language_Song_List, Vexo_VGA_Init_Other_Language},
        {"other languages item 2", Vexo_VGA_Init_Other_Language, 2, &g_VGA_Current_Language, 'B', 21,
         Vexo_VGA_Proc_Language_Song_List, Vexo_VGA_Init_Other_Language},
        {"song type item 2", Vexo_VGA_Init_Songtype, 2, &g_VGA_Current_Songtype, '4', 30, Vexo_VGA_Proc_Songtype_Slist,
         Vexo_VGA_Init_Songtype},
        {"song type item 1", Vexo_VGA_Init_Songtype, 1, &g_VGA_Current_Songtype, '2', 29, Vexo_VGA_Proc_Songtype_Slist,
         Vexo_VGA_Init_Songtype},
        {"dance item 0", Vexo_VGA_Init_Dance, 0, &g_VGA_Current_Dance, '1', 38, Vexo_VGA_Proc_Dance_Slist,
         Vexo_VGA_Init_Dance},
        {"chart item 5", Vexo_VGA_Init_Top, 5, &g_VGA_Current_Top, '6', 52, Vexo_VGA_Proc_Top_Slist, Vexo_VGA_Init_Top},
        {"chart item 6", Vexo_VGA_Init_Top, 6, &g_VGA_Current_Top, '9', 53, Vexo_VGA_Proc_Top_Slist, Vexo_VGA_Init_Top},
        {"advanced item 2", Vexo_VGA_Init_Advance, 2, nullptr, 0, 36, Vexo_VGA_Proc_Movie, Vexo_VGA_Init_Advance},
        {"language item 8", Vexo_VGA_Init_Language, 8, nullptr, 0, 22, Vexo_VGA_Proc_Other_Language,
         Vexo_VGA_Init_Language},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case enters its page afresh, because the case before it left another page current.
        c.page(0);
        act(1, c.item);
        if (c.code != nullptr) {
            EXPECT_EQ(*c.code, c.want);
        }
        EXPECT_EQ(title(), tip(c.title));
        EXPECT_EQ(VEXO_CUR_PROC, c.list);
        EXPECT_EQ(VEXO_ESC_PROC, c.back);
    }
}

TEST_F(CategoryPages, WheelIsSwallowedAndBackWaitsForTheSwipe) {
    Vexo_VGA_Init_Top(0);
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Init_Main);
    // A pending key value of 178 must be used up by the page, and the item offered in the same
    // call must not open: the chart page stays current.
    Box_Key_Borad = 178;
    act(1, 0);
    EXPECT_EQ(Box_Key_Borad, 0);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Top);
    // Replaces the way back by a page that counts its entries. Item 7 is the back button here,
    // since the chart page has elements 0 to 6.
    VEXO_ESC_PROC = stand_in_page_init;
    g_stand_in_entries = 0;
    g_begin_slide_flag = 1;
    act(1, 7);
    EXPECT_EQ(g_stand_in_entries, 0);
    g_begin_slide_flag = 0;
    // The press refused during the slide isn't kept for later: after this second press the count
    // is 1, not 2.
    act(1, 7);
    EXPECT_EQ(g_stand_in_entries, 1);
}

// A last page of 4 rows.
TEST_F(CategoryPages, RowItemsOfAShortPage) {
    using namespace find_pages;
    // Items from..to, both included, with the action expected on a normal list and on the number
    // page. Each band starts at a fixed item and is only as long as the page has rows: 20 + 3 = 23
    // still collects row 3, 24 would be row 4 and gives kNoRow. Items 9 and 10 turn the page
    // whatever the row count. Collect, lyric and preview don't exist on the number page.
    struct Case {
        int from, to;
        RowAction want, want_number_page;
    } cases[] = {
        {0, 3, kOrder, kOrder},          {4, 8, kNoRow, kNoRow},        {9, 9, kPageBack, kPageBack},
        {10, 10, kPageOn, kPageOn},      {11, 14, kPlayNext, kPlayNext}, {15, 19, kNoRow, kNoRow},
        {20, 23, kCollect, kNoRow},      {24, 28, kNoRow, kNoRow},      {29, 32, kLyric, kNoRow},
        {38, 41, kPreview, kNoRow},      {42, 99, kNoRow, kNoRow},      {100, 103, kOrder, kOrder},
        {104, 110, kNoRow, kNoRow},
    };
    for (const Case& c : cases)
        for (int k = c.from; k <= c.to; k++) {
            SCOPED_TRACE(k);
            EXPECT_EQ(row_action(k, 4, true), c.want);
            EXPECT_EQ(row_action(k, 4, false), c.want_number_page);
        }
}

TEST_F(CategoryPages, ListsComingBackWithEntryOne) {
    g_VGA_Current_Language = 'A';
    Vexo_VGA_Init_Language_Song_List(0);
    ASSERT_EQ(VGA_SongListCount, 23);
    type("zs1");  // no Malaysian song has these initials
    // Rebuilds the list from the typed text, so that it's empty before the page is entered again.
    VGA_Make_SongList(3, 0);
    ASSERT_EQ(VGA_SongListCount, 0);
    // Entry 1 is the return to a page already built. A rebuild after the text is cleared would
    // bring the 23 songs back, so a count of 0 proves that none took place.
    Vexo_VGA_Init_Language_Song_List(1);
    EXPECT_EQ(typed(), "") << "the language list always clears the text";
    EXPECT_EQ(VGA_SongListCount, 0) << "and keeps the list as it was built";
    g_VGA_Current_Songtype = '1';
    Vexo_VGA_Init_Songtype_Slist(0);
    type("zs");
    Vexo_VGA_Init_Songtype_Slist(1);
    EXPECT_EQ(typed(), "zs");
    EXPECT_EQ(title(), tip(28));
    // The movie page too keeps the text when entered with 1, even text typed on another list.
    Vexo_VGA_Init_Movie(1);
    EXPECT_EQ(typed(), "zs");
}

// The queue page (here a stand-in) opened from the bar goes back to the page current before it.
TEST_F(CategoryPages, SongTypePageIsTheCurrentPageForItsChildren) {
    Vexo_VGA_Init_Songtype(0);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, Vexo_VGA_Init_Songtype);
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Init_Advance);
    void (*opener)(int) = VEXO_CUR_INIT_PROC;
    stand_in_page_init(0);
    opener(1);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Songtype);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, Vexo_VGA_Proc_Songtype_Mouse);
}

TEST_F(CategoryPages, NumberPageDigits) {
    VGA_Make_SongList(2, 0);  // the list the page finds: list type 4 selects nothing new
    ASSERT_EQ(VGA_SongListCount, 69);
    Vexo_VGA_Init_Number(0);
    EXPECT_EQ(title(), "编号点歌");
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Init_Advance);
    // Items 0 to 8 stand for the digits 1 to 9 as far as tried here, and item 9 for 0: the first
    // five presses give 12340. Item 4 would add a 5, but the input holds five digits.
    for (int item : {0, 1, 2, 3, 9, 4}) act(2, item);
    EXPECT_EQ(std::string(g_VGA_Number_Input), "12340") << "a sixth digit is ignored";
    // Item 11 removes the last digit; item 10, pressed next, empties the whole input.
    act(2, 11);
    EXPECT_EQ(std::string(g_VGA_Number_Input), "1234");
    act(2, 10);
    EXPECT_EQ(std::string(g_VGA_Number_Input), "");
    // With nothing listed the digit is taken back and the count stays what it was.
    VGA_SongListCount = 0;
    act(2, 6);
    EXPECT_EQ(std::string(g_VGA_Number_Input), "");
    EXPECT_EQ(VGA_SongListCount, 0);
    // Range 1 has only the order and play-next bands.
    VGA_SongListCount = 69;
    // Item 20 is the first collect item on other lists. Here it must do nothing, so the page stays
    // current.
    act(1, 20);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Number);
}
}  // namespace
