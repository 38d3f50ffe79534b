/*
 * Checks which item the list page reports for a pointer position, and what a held page bar or a
 * grey key does to the shared state. Each test opens a page through the Keypad fixture, then calls
 * at, which places the pointer, runs one hit test and returns the range and index the page left in
 * globals. Changes to the page's state have to come after open, which builds the list again. The
 * bar test also passes a release to the switch handler, to see that the drag ends in a page jump.
 */
#include <functional>

#include "tools/skin_layout.h"
#include "vexo_vga/classic/keypad_fixture.h"

namespace {
using skin::Box;
using skin::number_key;
using skin::Point;
using skin::spare_key;
using Item = std::pair<int, int>;
// at reports index 0 whenever the range is 0, so a miss compares equal to this whatever index was
// left behind.
constexpr Item kNone{0, 0};

Point centre(const Box& b) { return {(b.l + b.r) / 2, (b.t + b.b) / 2}; }
// The row holds left, top, right, bottom, the layout Keypad::place writes, not a width and height.
Point centre(const short* r) { return {(r[0] + r[2]) / 2, (r[1] + r[3]) / 2}; }

// One hit test: state adjusts the globals of the opened page, then the pointer goes to x, y and
// item is the expected range and index.
struct HitCase {
    const char* what;
    int method;
    std::function<void()> state;
    int x, y;
    bool held;
    Item item;
};

TEST_F(Keypad, EveryPartOfAListPageAnswersWithItsItem) {
    const Point tab3 = centre(VGA_Navigation[3]);
    // Range 1 holds the rows and their buttons, range 2 the keys, tabs and bar. Key items are a
    // base plus a position: letter a is 9, digit position 9 is 35 + 9 = 44, and tab 3 is 45 + 3 =
    // 48. The handwriting cases sit on both sides of the step from 5 to 6 candidates.
    const HitCase cases[] = {
        {"title part of row 0", 2, [] {}, 300, 130, false, {1, 0}},
        {"between title and singer", 2, [] {}, 440, 130, false, kNone},
        {"singer part of row 0", 2, [] {}, 500, 130, false, {1, 100}},
        {"insert button", 2, [] {}, 70, 137, false, {1, 11}},
        {"collect button", 2, [] {}, 695, 141, false, {1, 20}},
        {"preview button", 2, [] {}, 750, 141, false, {1, 38}},
        {"lyric button off the Korean keypad", 2, [] {}, 640, 141, false, kNone},
        {"lyric button on the Korean keypad", 2, korean_list, 640, 141, false, {1, 29}},
        {"page button with one page", 2, [] { VGA_SongTPage = 1; }, 820, 78, false, kNone},
        {"page button with two pages", 2, [] {}, 820, 78, false, {1, 9}},
        {"bar held with one page", 2, [] { g_show_bar_page_all = 1; }, 830, 331, true, kNone},
        {"row during a preview", 2, [] { g_vga_preview_flag = 3; }, 300, 130, false, kNone},
        {"preview button during a preview", 2, [] { g_vga_preview_flag = 3; }, 750, 141, false, {1, 38}},
        {"row of a singer list", 2, [] { g_search_singer_flag = 1; }, 300, 130, false, kNone},
        {"back on a singer list", 2, [] { g_search_singer_flag = 1; }, 800, 40, false, {2, 74}},
        {"tab 3 on a singer list", 2, [] { g_search_singer_flag = 1; }, tab3.x, tab3.y, false, kNone},
        {"tab 3 on a song list", 2, [] {}, tab3.x, tab3.y, false, {2, 48}},
        {"tab of the current method", 3, [] {}, tab3.x, tab3.y, false, kNone},
        {"letter a", 2, [] {}, centre(spare_key(0)).x, centre(spare_key(0)).y, false, {2, 9}},
        {"grey letter z", 2, [] {}, centre(spare_key(25)).x, centre(spare_key(25)).y, false, kNone},
        {"stroke key", 1, [] { g_bihua_mask_bit = 1; }, 950, 330, false, {2, 76}},
        {"digit position 9", 4, [] { g_number_mask_bit = 1; }, centre(number_key(9)).x, centre(number_key(9)).y, false,
         {2, 44}},
        {"word-count key 2", 3, [] { g_words_mask_bit = 4; }, 1190, 350, false, {2, 2}},
        {"clear", 2, [] {}, 740, 40, false, {2, 50}},
        {"delete", 2, [] {}, 670, 40, false, {2, 51}},
        {"space off handwriting", 2, [] {}, 600, 40, false, kNone},
        {"space of handwriting", 0, [] {}, 600, 40, false, {2, 52}},
        {"candidate with 5", 0, [] { g_handwrite_words_count = 5; }, 953, 316, false, kNone},
        {"arrow with 5", 0, [] { g_handwrite_words_count = 5; }, 902, 316, false, kNone},
        {"candidate 2 with 6", 0, [] { g_handwrite_words_count = 6; }, 1070, 316, false, {2, 55}},
        {"left arrow with 6", 0, [] { g_handwrite_words_count = 6; }, 902, 316, false, {2, 58}},
        {"right arrow with 6", 0, [] { g_handwrite_words_count = 6; }, 1240, 316, false, {2, 59}},
    };
    for (const HitCase& c : cases) {
        open(c.method);
        g_handwrite_words_count = 0;
        // Runs after open so that a case can override what building the list set, such as the page
        // count.
        c.state();
        EXPECT_EQ(at(c.x, c.y, c.held), c.item) << c.what;
        // open does not reset these, and it reads the search type, so a value left here would
        // change the next case.
        g_vga_preview_flag = 0;
        g_search_singer_flag = 0;
        g_current_search_type = 2;
        g_VGA_Current_Language = 0;
    }
}

TEST_F(Keypad, DraggingTheBarFollowsThePointerAndLabelsThePage) {
    catalogue(30);
    open(2);
    // 30 songs at 9 rows a page make (30 + 8) / 9 = 4 pages.
    ASSERT_EQ(g_show_bar_page_all, 4);
    EXPECT_EQ(at(830, 331, true), Item(2, 75));
    // The page is counted from 0 and the label from 1, so page 2 reads "3/4".
    EXPECT_EQ(g_show_bar_page_each, 2);
    EXPECT_EQ(g_page_bar_flag, 1);
    EXPECT_EQ(label_shown(), label_of("3/4"));
    // The drag goes on above the bar, clamped to the first page.
    g_item_index_bak = g_item_range_bak = 2;
    EXPECT_EQ(at(830, 20, true), Item(2, 75));
    EXPECT_EQ(g_show_bar_page_each, 0);
    EXPECT_EQ(label_shown(), label_of("1/4"));
    // The release turns into the jump: straight to the page, the list not rebuilt.
    type("zz");
    g_cur_mousey = 331;
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(LIST_KEY_PAGE_BAR, 2);
    EXPECT_EQ(VGA_Current_Page, 2);
    // No song's initials contain z, so a rebuild with "zz" typed would have emptied the list; 30
    // songs show that only the page changed.
    EXPECT_EQ(VGA_SongListCount, 30);
}

TEST_F(Keypad, AGreyKeyIsNoItemAndPutsOutTheLitKey) {
    open(2);
    const Point a = centre(spare_key(0)), z = centre(spare_key(25));
    ASSERT_EQ(at(a.x, a.y), Item(2, 9));
    // The light index is the key's position, 0 for a, not its item 9; -1 means no key is lit.
    EXPECT_EQ(g_old_light_index, 0);
    // z is grey because the catalogue's initials use only a to d.
    EXPECT_EQ(at(z.x, z.y), kNone);
    EXPECT_EQ(g_old_light_index, -1);
}
}  // namespace
