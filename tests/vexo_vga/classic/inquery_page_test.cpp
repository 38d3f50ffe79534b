// The ordered-songs page: its hit test by the table of items, the page bar, the way back, the
// played-songs page it leads to, and a picture of the page.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/vexo_uart.h"
#include "list_page_fixture.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "core/vexo_uart.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_skin.h"

namespace {
using list_page::song;

// Does nothing when opened. Its address stands for a page below that is neither a singer's songs
// nor the played songs, so the tests can compare the way back with it.
void other_page(int) {}

// Fills the whole ring with distinct songs and sets the globals the queue page reads; a test then
// picks how much of the ring counts as queued with queue_of. The hit test, the page handler and
// the openers talk to each other only through these globals, so TearDown puts them back for the
// next test.
class InqueryPage : public ListPage {
protected:
    void SetUp() override {
        ListPage::SetUp();
        for (void (*create)(int) : {Vexo_Create_Vga_Rotation_Surface, Vexo_Create_Vga_Common_Ico_Surface}) create(0);
        // Entry k gets the number 0001 followed by 1000 + k and the name Q followed by k: entry 5
        // is 00011005, "Q5". A song that moved can therefore be told by its entry's name.
        for (int k = 0; k < PLAY_LIST_ROWS; k++)
            g_Play_List[k] = song("0001" + std::to_string(1000 + k), "Q" + std::to_string(k), "P" + std::to_string(k));
        g_vga_preview_flag = 0;
        g_item_index_bak = g_item_range_bak = -1;
        g_page_bar_flag = 0;
        PlayedSong_Count = 0;
        // Vexo_VGA_Init_Inquery(0) takes the page below from here, so it must be set before the
        // queue page is opened.
        VEXO_CUR_INIT_PROC = other_page;
        VEXO_ESC_PROC = nullptr;
    }
    void TearDown() override {
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        PlayedSong_Count = 0;
        VGA_Inquery_Current_Page = VGA_Inquery_SongCLimit = 0;
        g_vga_preview_flag = 0;
        g_page_bar_flag = 0;
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        VEXO_ESC_PROC = nullptr;
        // The key pictures may still be allocated when a test ends. The pointer is cleared after
        // the free because null is how the keypad code and these tests tell that there are no
        // pictures.
        if (g_malloc_point != nullptr) NEXUS_Memory_Free(g_malloc_point);
        g_malloc_point = nullptr;
        ListPage::TearDown();
    }
    // Queues the first count entries of the ring from entry 0. The save point is not wrapped, so
    // count must stay below the ring's limit; the largest used here is 36.
    static void queue_of(int count) {
        g_cur_point = 0;
        g_save_point = count;
        OrderSongCount = (uint16_t)count;
    }
    // The item the page's hit test gives at (x, y), -1 for none.
    static int item_at(int x, int y, unsigned char event = 8) {
        // Range and index are cleared first, so an item left by an earlier call cannot pass for a
        // hit. The handler reports through the same two globals, and only range 1 counts as an
        // item of this page.
        g_item_range = 0;
        g_item_index = -1;
        g_cur_mousex = x;
        g_cur_mousey = y;
        // The default 8 is a pointer that moves without a press; the drag test passes 9 for a held
        // one.
        mdata[0] = event;
        Vexo_VGA_Proc_Inquery_Mouse();
        // The event is cleared so that a handler called next does not still see the bar being
        // held.
        mdata[0] = 0;
        return g_item_range == 1 ? g_item_index : -1;
    }
    // The tables hold left, top, width and height. For {10, 20, 30, 40}, axis 0 gives 10 + 15 = 25
    // and axis 1 gives 20 + 20 = 40, the middle of the box.
    static int mid(const short* xywh, int axis) { return xywh[axis] + xywh[axis + 2] / 2; }
};

// Items are numbered in blocks of nine, one for each row: rows from 0, delete from 11, singer from
// 20, order again from 29, preview from 38. Row 1's buttons are thus 12, 21, 30 and 39. Single
// controls follow: 47 played, 48 back, 49 the page bar.
TEST_F(InqueryPage, HitTestFollowsTheTableOfItems) {
    struct Point {
        int x, y;
    };
    const Point row2{300, 240}, row7{300, 466}, page_down{820, 569}, bar{833, 331}, played{560, 80}, back{800, 40};
    const Point insert1{mid(VGA_SongInsertP[1], 0), mid(VGA_SongInsertP[1], 1)};
    const Point collect1{mid(VGA_SongCollectP[1], 0), mid(VGA_SongCollectP[1], 1)};
    const Point lyric1{mid(VGA_SongLyricP[1], 0), mid(VGA_SongLyricP[1], 1)};
    const Point preview0{mid(VGA_SongPreviewP[0], 0), mid(VGA_SongPreviewP[0], 1)};
    const Point preview1{mid(VGA_SongPreviewP[1], 0), mid(VGA_SongPreviewP[1], 1)};
    struct Case {
        const char* what;
        int songs, played;
        bool preview;
        Point at;
        int item;
    };
    // The limits differ by control. The bar needs a second page, so 5 songs give none and 10 do,
    // while the page button already answers with two songs on one page. The playing song in row 0
    // has no preview, and during a preview the preview buttons still answer while the rows, delete
    // and back do not.
    const Case cases[] = {
        {"bar of one page", 5, 0, false, bar, -1},
        {"bar of two pages, no press", 10, 0, false, bar, 49},
        {"page button with one song", 1, 0, false, page_down, -1},
        {"page button with two songs", 2, 0, false, page_down, 10},
        {"row", 5, 0, false, row2, 2},
        {"row past the list", 5, 0, false, row7, -1},
        {"delete button", 5, 0, false, insert1, 12},
        {"singer button", 5, 0, false, collect1, 21},
        {"order-again button", 5, 0, false, lyric1, 30},
        {"preview of the playing song", 5, 0, false, preview0, -1},
        {"preview", 5, 0, false, preview1, 39},
        {"played, none played yet", 5, 0, false, played, -1},
        {"played", 5, 3, false, played, 47},
        {"back", 5, 0, false, back, 48},
        {"row during a preview", 5, 0, true, row2, -1},
        {"delete button during a preview", 5, 0, true, insert1, -1},
        {"preview during a preview", 5, 0, true, preview1, 39},
        {"back during a preview", 5, 0, true, back, -1},
    };
    for (const Case& c : cases) {
        queue_of(c.songs);
        PlayedSong_Count = (uint16_t)c.played;
        // The hit test depends on how many songs the page shows, so the list is drawn after the
        // queue is set and before the pointer is placed.
        Show_Inquery_SongList(0);
        // The preview flag goes up only after the list is drawn and comes down before the next
        // case draws its own.
        g_vga_preview_flag = c.preview ? 3 : 0;
        EXPECT_EQ(item_at(c.at.x, c.at.y), c.item) << c.what;
        g_vga_preview_flag = 0;
    }
}

TEST_F(InqueryPage, DraggingThePageBarShowsAndOpensThePageUnderThePointer) {
    // Nine songs fit a page, so 36 fill exactly four, with no empty fifth page.
    queue_of(36);
    Show_Inquery_SongList(0);
    ASSERT_EQ(g_show_bar_page_all, 4);
    // The press on the bar sets g_page_bar_flag and changes the label at once; the page itself is
    // opened later by the page handler. Pages count from 0 while the label counts from 1, so index
    // 2 reads 3/4.
    EXPECT_EQ(item_at(833, 331, 9), 49);
    EXPECT_EQ(g_page_bar_flag, 1);
    EXPECT_EQ(label_shown(), label_of("3/4"));
    // The held drag stays on the bar wherever the pointer goes.
    EXPECT_EQ(item_at(300, 600, 9), 49);
    EXPECT_EQ(label_shown(), label_of("4/4"));
    // item_at has left item 49 waiting and the event at 0, as after a release. The pointer is
    // still at x 300, off the bar, so the page opened follows from its height alone: 331 gives
    // index 2.
    g_cur_mousey = 331;
    Vexo_VGA_Proc_Inquery();
    EXPECT_EQ(VGA_Inquery_Current_Page, 2);
    EXPECT_EQ(label_shown(), label_of("3/4"));
}

TEST_F(InqueryPage, TheWheelTurnsPagesAroundAndIsSwallowed) {
    // Twenty songs make pages of 9, 9 and 2, with indexes 0 to 2. The first turn goes back from 0
    // to 2 and the second goes on from 2 to 0, so both ends wrap.
    queue_of(20);
    Show_Inquery_SongList(0);
    // Item 5 waits as if row 5 had been pressed. Had the handler gone on to it, playing song 5
    // next would have given the order 0, 5, 1, 2, 3, 4 and left Q4 in entry 5.
    g_item_range = 1;
    g_item_index = 5;
    Box_Key_Borad = 178;
    Vexo_VGA_Proc_Inquery();
    EXPECT_EQ(VGA_Inquery_Current_Page, 2);
    EXPECT_EQ(Box_Key_Borad, 0);
    Box_Key_Borad = 181;
    Vexo_VGA_Proc_Inquery();
    EXPECT_EQ(VGA_Inquery_Current_Page, 0);
    EXPECT_EQ(std::string(g_Play_List[5].SongName, 2), "Q5") << "the row item waiting was not acted on";
}

TEST_F(InqueryPage, BackLeadsToThePageBelowOrToTheMainPage) {
    struct Case {
        const char* what;
        void (*below)(int);
        void (*back)(int);
    };
    // The played songs page leads back to the queue page, so a way back to it would send the guest
    // round between the two; home is used instead.
    const Case cases[] = {
        {"another page", other_page, other_page},
        {"a singer's songs", Vexo_VGA_Init_Singer_Song_List, Vexo_VGA_Init_Main},
        {"the played songs", Vexo_VGA_Init_Played, Vexo_VGA_Init_Main},
    };
    queue_of(3);
    for (const Case& c : cases) {
        VEXO_CUR_INIT_PROC = c.below;
        Vexo_VGA_Init_Inquery(0);
        EXPECT_EQ(VEXO_ESC_PROC, c.back) << c.what;
        EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Inquery) << c.what;
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, Vexo_VGA_Proc_Inquery_Mouse) << c.what;
        Vexo_VGA_Init_Inquery(1);  // a redraw of the page itself keeps the way back
        EXPECT_EQ(VEXO_ESC_PROC, c.back) << c.what << ", redrawn";
    }
}

TEST_F(InqueryPage, AFreshEntryStartsAtTheFirstPageAReturnKeepsThePage) {
    queue_of(20);
    // Index 2 is the last page of twenty songs and still holds two, so a return can keep it.
    VGA_Inquery_Current_Page = 2;
    Vexo_VGA_Init_Inquery(1);
    EXPECT_EQ(VGA_Inquery_Current_Page, 2);
    Vexo_VGA_Init_Inquery(0);
    EXPECT_EQ(VGA_Inquery_Current_Page, 0);
    EXPECT_EQ(std::string(g_VGA_Current_tips), g_VGA_String_Tip[54][g_Language_Index]);
}

TEST_F(InqueryPage, PlayedButtonOpensThePlayedSongsWhichLeadBack) {
    for (int k = 0; k < 4; k++) PlayedList[k] = song("0002" + std::to_string(1000 + k), "P" + std::to_string(k), "Z");
    PlayedSong_Count = 4;
    queue_of(3);
    Vexo_VGA_Init_Inquery(0);
    g_item_range = 1;
    g_item_index = 47;
    Vexo_VGA_Proc_Inquery();
    EXPECT_EQ(VEXO_CUR_INIT_PROC, Vexo_VGA_Init_Played);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Played);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, Vexo_VGA_Proc_Played_Mouse);
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Init_Inquery);
    EXPECT_EQ(g_current_search_type, 11);
    EXPECT_EQ(VGA_SongListCount, 4);
    EXPECT_EQ(std::string(g_VGA_Current_tips), g_VGA_String_Tip[55][g_Language_Index]);
    // Here argument 1 must not keep the way back as it stands: VEXO_ESC_PROC holds the queue page
    // itself, which would then lead back to itself. It is worked out anew from the page being
    // left, the played songs, and that gives the main page.
    VEXO_ESC_PROC(1);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Inquery);
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Init_Main) << "back from the played songs leads home";
}

// The queue page searches nothing: whatever keypad the last list page had (handwriting pad,
// strokes, letters, word count, digits, the Korean keys), its area shows the page's background.
TEST_F(InqueryPage, NoKeypadOfTheLastPageShows) {
    // Left, top, width and height of the keypad's area: it reaches to 1258 across and 588 down.
    const short keypad[4] = {876, 278, 382, 310};
    struct Case {
        int method, search_type;
        char language;
    } cases[] = {{0, 1, '1'}, {1, 1, '1'}, {2, 1, '1'}, {3, 1, '1'}, {4, 1, '1'}, {2, 3, '6'}};
    queue_of(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // These are set before the page opens, as the last list page would have left them. Method
        // 2 appears twice: with search type 3 and language '6' it means the Korean keys instead of
        // the letters.
        g_vga_navigation_flag = c.method;
        g_current_search_type = c.search_type;
        g_VGA_Current_Language = c.language;
        Vexo_VGA_Init_Inquery(0);
        EXPECT_TRUE(same_as_background(g_surface_tbuf, keypad));
        EXPECT_EQ(g_malloc_point, nullptr) << "no key pictures to light";
    }
    // InqueryPage::TearDown does not itself reset these three, so the test does.
    g_vga_navigation_flag = 2;
    g_current_search_type = 0;
    g_VGA_Current_Language = 0;
}

TEST_F(InqueryPage, PictureOfTheQueuePage) {
    // Twelve songs put nine on the first page and three on the second, hence the label 1/2 below.
    queue_of(12);
    PlayedSong_Count = 2;
    Vexo_VGA_Init_Inquery(0);
    picture("queue_page.png");
    EXPECT_TRUE(same_as_background(g_surface_tbuf, VGA_SongInsertP[0])) << "the playing row has no delete button";
    EXPECT_FALSE(same_as_background(g_surface_tbuf, VGA_SongInsertP[1]));
    EXPECT_EQ(label_shown(), label_of("1/2"));
}

// The queue page searches nothing, so the list header's search controls (the typed text's field,
// space, delete and clear, the five tabs) are greyed there alike, in each UI language, while the
// page's own controls keep their looks; the played songs, a search page the guest goes to next,
// shows the header whole again.
TEST_F(InqueryPage, TheHeadersSearchControlsAreGreyedHereAndWholeOnTheNextPage) {
    using Box = std::array<int, 4>;  // left, top, right, bottom
    std::vector<Box> controls = {{240, 24, 565, 64}};
    for (const short* k : VGA_Blank_Del_Clear) controls.push_back({k[0], k[1], k[2], k[3]});
    // The tab table holds width and height, unlike the key table above it, so they are turned into
    // right and bottom edges: {10, 20, 30, 40} becomes {10, 20, 40, 60}.
    for (const short* t : VGA_Navigation_Light) controls.push_back({t[0], t[1], t[0] + t[2], t[1] + t[3]});
    // Each box's pixels on a surface; the background's are taken before any page is painted.
    const auto pixels = [](NEXUS_SurfaceHandle s, const std::vector<Box>& boxes) {
        std::vector<std::vector<uint32_t>> out;
        for (const Box& b : boxes) out.push_back(block(s, b[0], b[1], b[2] - b[0], b[3] - b[1]));
        return out;
    };
    // Weighs red, green and blue 3, 6 and 1 out of ten and keeps the brightest pixel: white gives
    // 255, pure green 153. A peak follows the lettering, which an average would dilute with the
    // dark around it.
    const auto brightest = [](const std::vector<uint32_t>& px) {
        int most = 0;
        for (uint32_t v : px) most = std::max(most, (int)((v >> 16 & 0xFF) * 3 + (v >> 8 & 0xFF) * 6 + (v & 0xFF)) / 10);
        return most;
    };
    // The page buttons and the lower part of the page bar's track carry nothing over the background.
    const std::vector<Box> own = {{786, 60, 854, 96}, {786, 550, 854, 588}, {804, 420, 862, 552}};
    const auto bar_shown = [] {  // the common function bar on the screen, 其他 among its buttons
        // A copy is taken because the next page is drawn into the same screen memory.
        return std::vector<uint32_t>(screen() + 600 * 1280, screen() + 720 * 1280);
    };
    ASSERT_EQ(ReadVGACoordinate(), 0);  // where the next page's digit keys go
    for (int k = 0; k < 4; k++) PlayedList[k] = song("0002" + std::to_string(1000 + k), "P" + std::to_string(k), "Z");
    const struct {
        char setting;
        const char* name;
    } languages[] = {{'0', "chs"}, {'1', "cht"}, {'2', "english"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        g_SetupData.Language = l.setting;
        g_Language_Index = l.setting - '0';
        // Called after both language settings and before surface 4 is sampled, so that the
        // reference pixels belong to the language being tested.
        Vexo_Change_Read_Font_Ico();
        const auto header = pixels(g_tmp_tbuf.surface[4], controls), plain_own = pixels(g_tmp_tbuf.surface[4], own);
        g_vga_navigation_flag = 4;  // digits: the lit tab is the last, overlapping no other
        PlayedSong_Count = 4;
        queue_of(12);
        VEXO_CUR_INIT_PROC = other_page;
        Vexo_VGA_Init_Inquery(0);
        picture(("queue-page-header-" + std::string(l.name) + ".png").c_str());
        const auto shown = pixels(g_surface_tbuf, controls);
        for (size_t i = 0; i < controls.size(); i++) {
            const int now = brightest(shown[i]), plain = brightest(header[i]);
            // The peak must fall to between a fifth and a half of the plain one: where the header
            // has 200, the greyed control may show 40 to 100.
            EXPECT_LE(now * 2, plain) << controls[i][0] << " greyed: " << now << " of " << plain;
            EXPECT_GE(now * 5, plain) << controls[i][0] << " greyed, not gone: " << now << " of " << plain;
        }
        EXPECT_TRUE(pixels(g_surface_tbuf, own) == plain_own) << "the page's own controls";
        const std::vector<uint32_t> queue_bar = bar_shown();

        g_item_range = 1;
        g_item_index = kInqueryPlayedItem;
        Vexo_VGA_Proc_Inquery();
        ASSERT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Played);
        picture(("played-page-header-" + std::string(l.name) + ".png").c_str());
        const auto whole = pixels(g_surface_tbuf, controls);
        // The last tab is left out because method 4 lights it on the played songs page, so it
        // differs from the plain header.
        for (size_t i = 0; i + 1 < controls.size(); i++) EXPECT_TRUE(whole[i] == header[i]) << controls[i][0];
        EXPECT_TRUE(bar_shown() == queue_bar);
    }
    // The icons are read again after the language is put back, or later tests would paint with the
    // English ones.
    g_SetupData.Language = '0';
    g_Language_Index = 0;
    g_vga_navigation_flag = 2;
    Vexo_Change_Read_Font_Ico();
}
}  // namespace
