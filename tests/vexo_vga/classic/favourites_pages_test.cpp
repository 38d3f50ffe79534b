// The favourites of the classic skin: adding with its tips, removing from the list shown, the
// member-number pop-up over the page below, the favourites list, and pictures of both.
#include <string>

#include "list_fixture.h"
#include "list_page_fixture.h"
#include "tests/vexo_vga/favourites_writers.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/favourites_pages.h"
#include "vexo_vga/classic/favourites_store.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/frame/vga_painter.h"

namespace {
// Drives the favourites pages through the globals and page hooks they share: a test sets an item
// or a pointer position, calls the current action or mouse hook, and reads back the list, the
// saved files, the hooks or the pixels. SetUp installs four stub hooks as the page below, so a
// test can tell whether the pop-up took them over and gave them back. A member's favourites lie
// under the test root as love<number>.txt and love<number>_8.txt and are compared as raw bytes.
// Most state is global, so both ends of the fixture reset it.
int below_proc_calls;
void below_init(int) {}
void below_proc(void) { below_proc_calls++; }
void below_mouse(void) {}
void below_back(int) {}

class Favourites : public ListPage {
protected:
    void SetUp() override {
        ListPage::SetUp();
        for (void (*create)(int) : {Vexo_Create_Vga_Rotation_Surface, Vexo_Create_Vga_Common_Ico_Surface}) create(0);
        list_of(6);
        g_SetupData.Language = '0';
        g_Language_Index = 0;
        memset(g_Register_Number, 0, sizeof g_Register_Number);
        g_registration_flag = g_registration_mode = 0;
        g_collection_song_count = 0;
        memset(VGA_Collection_Song_List, 0, sizeof VGA_Collection_Song_List);
        g_tip_x = 40;
        g_tip_y = 640;
        g_element_flag = 0;
        g_old_light_index = -1;
        VEXO_CUR_INIT_PROC = below_init;
        VEXO_CUR_PROC = below_proc;
        VEXO_CUR_PROC_MOUSE = below_mouse;
        VEXO_ESC_PROC = below_back;
        g_vga_navigation_flag = 2;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        // The library holds the page's songs and the numbers the tests keep as favourites (the
        // favourites lists offer only songs it holds).
        library = songs;
        for (const char* no : {"00000001", "00000002", "00000003"}) library.push_back(list_song(SongSpec{no, "", ""}));
        // g_SongData points into the vector's own buffer, so a test that changes library must set
        // the pointer and the count again.
        g_SongData = library.data();
        g_local_song_cnt = (uint32_t)library.size();
        g_CloudCount = 0;
    }
    std::vector<SONGDATA> library;
    void TearDown() override {
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        // Blocks still held by the pages are freed and their pointers cleared, so that the next
        // test does not start with a stale one.
        for (void** p : {&g_malloc_point, &g_malloc_point2})
            if (*p != nullptr) {
                NEXUS_Memory_Free(*p);
                *p = nullptr;
            }
        g_registration_flag = g_registration_mode = 0;
        g_collection_song_count = 0;
        g_element_flag = 0;
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        VEXO_ESC_PROC = nullptr;
        g_SongBuffer = nullptr;
        ListPage::TearDown();
    }
    std::string file(const std::string& name) { return root.read("/mnt/vod_tolm/collection/" + name); }
    // Chooses an item as if a hit test had found it, then runs whichever action is current. After
    // a press that changes the page, the next press goes to the new page.
    static void press(int item) {
        g_item_range = 1;
        g_item_index = item;
        VEXO_CUR_PROC();
    }
    // The keys run 1 to 9 and then 0, so "105" presses items 0, 9 and 4. Beyond the digits, item
    // 10 confirms, 11 closes and 12 takes the last digit back.
    static void type(const std::string& digits) {
        for (char d : digits) press(d == '0' ? 9 : d - '1');
    }
    // Copies the pop-up's rectangle (x, y, width, height) out of the drawing surface, so that two
    // moments can be compared pixel by pixel.
    std::vector<uint32_t> pop_up_area() {
        const short* p = VGA_Collection_Position;
        return block(g_surface_tbuf, p[0], p[1], p[2], p[3]);
    }
};

TEST_F(Favourites, AddingShowsWhatBecameOfTheSong) {
    strcpy(g_Register_Number, "12345");
    songs[0] = list_page::song("00012345", "S0", "R0");
    songs[1] = list_page::song("12345678", "S1", "R1");
    ASSERT_EQ(favourites_add(songs[1]), FavouriteAdd::Added);
    // Both files as they stand after the first add. The song that is really new comes last in the
    // table, because its write makes the five-digit file differ from this copy for good.
    const std::string five = file("love12345.txt"), eight = file("love12345_8.txt");
    struct Case {
        const char* what;
        int index;
        char language;
        const char* tip;
        bool written;
    };
    const Case cases[] = {
        {"already there", 1, '0', "[12345678已在收藏夹]", false},
        {"already there, English", 1, '2', "[12345678 collected]", false},
        {"new", 0, '0', "[00012345已收藏]", true},
    };
    for (const Case& c : cases) {
        g_SetupData.Language = c.language;
        const int before = g_collection_song_count;
        EXPECT_EQ(tip_after([&] { Vexo_VGA_Collection_Add(c.index); }), tip_of(c.tip)) << c.what;
        EXPECT_EQ(g_collection_song_count, before + (c.written ? 1 : 0)) << c.what;
        EXPECT_EQ(file("love12345_8.txt"), eight) << c.what;
        EXPECT_EQ(file("love12345.txt") != five, c.written) << c.what;
    }
    // A number with three leading zeros is stored without them: the record is written from its
    // fourth byte on, 68 - 3 = 65 bytes.
    EXPECT_EQ(file("love12345.txt"), std::string((const char*)&songs[0] + 3, 65));
}

TEST_F(Favourites, AFullListRefusesEvenASongItHolds) {
    strcpy(g_Register_Number, "12345");
    for (int k = 0; k < COLLECTION_MAX; k++)
        VGA_Collection_Song_List[k] = list_page::song("2" + std::to_string(1000000 + k), "F", "F");
    // The song to be added already sits in slot 7, so the list is both full and holding it. The
    // tip must then be the one for a full list, which means that fullness is decided before
    // repeats.
    VGA_Collection_Song_List[7] = songs[2];
    g_collection_song_count = COLLECTION_MAX;
    for (char language : {'0', '2'}) {
        g_SetupData.Language = language;
        EXPECT_EQ(tip_after([] { Vexo_VGA_Collection_Add(2); }), tip_of(language == '2' ? "[Collect Full]" : "[收藏夹已满]"));
    }
    EXPECT_EQ(g_collection_song_count, COLLECTION_MAX);
}

TEST_F(Favourites, RemovingTheLastMatchOfTheTypedTextShowsTheWholeList) {
    strcpy(g_Register_Number, "777777");
    const SongSpec specs[] = {{"00000001", "A", "AB"}, {"00000002", "B", "QQ"}, {"00000003", "C", "CD"}};
    for (const SongSpec& s : specs) ASSERT_EQ(favourites_add(list_song(s)), FavouriteAdd::Added);
    g_current_search_type = 12;
    // The text matches only the second song, through its "QQ", so the filtered list has a single
    // row.
    strcpy(g_VGA_Spare_Input, "qq");  // typed letters are lower case
    VGA_Make_SongList(12, 0);
    ASSERT_EQ(VGA_SongListCount, 1);
    Vexo_VGA_Del_Collection_List((int)search_song_result[0]);
    EXPECT_EQ(g_collection_song_count, 2);
    // No row would match the text any more, so the removal clears it and the list shows the two
    // songs left instead of an empty page.
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(VGA_SongListCount, 2);
    EXPECT_EQ(file("love777777.txt").size(), 2u * 65) << "saved without the song";
    // Loading again from disk shows that the right song went: the third one has moved up to index
    // 1.
    Vexo_VGA_Make_Collection_List("777777");
    EXPECT_EQ(std::string(VGA_Collection_Song_List[1].SongNo, 8), "00000003");
}

TEST_F(Favourites, ConfirmNeedsFiveDigitsAndTakesNoTwelfth) {
    // One record in each file, so a confirmed 12345 must load two songs.
    root.write("/mnt/vod_tolm/collection/love12345.txt", std::string((const char*)&songs[3] + 3, 65));
    root.write("/mnt/vod_tolm/collection/love12345_8.txt", std::string((const char*)&songs[4], 68));
    Vexo_VGA_Init_Collection(0);
    // Opened with mode 0, the pop-up sets mode 2, and confirming leads to the favourites list.
    // Mode 1, set beforehand, means that a song waits to be added.
    EXPECT_EQ(g_registration_mode, 2);
    type("1234");
    press(10);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Collection) << "four digits: nothing happens";
    EXPECT_EQ(g_registration_flag, 0);
    type("5");
    press(10);
    EXPECT_STREQ(g_Register_Number, "12345");
    EXPECT_EQ(g_collection_song_count, 2);
    EXPECT_EQ(g_registration_flag, 1);
    EXPECT_EQ(g_registration_mode, 0);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Collection_Slist);

    Vexo_VGA_Init_Collection(0);
    // Twelve digits are typed and eleven stay. The twelfth is dropped without disturbing the
    // others, and item 12 then shortens the text to ten.
    type("123456789012");
    EXPECT_STREQ(g_VGA_Input1, "12345678901");
    press(12);
    EXPECT_STREQ(g_VGA_Input1, "1234567890");
    press(11);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Collection_Slist) << "closed back to the page below";
}

TEST_F(Favourites, CollectingWithoutANumberAddsTheSongOnceTheNumberIsConfirmed) {
    g_element_flag = 2;  // a category page's elements move below
    // Taken before the pop-up opens, to check at the end that the page below got its pixels back.
    const std::vector<uint32_t> below = pop_up_area();
    // Mode 1 with index 4 marks the fifth song of the page as the one waiting for a member number.
    g_registration_mode = 1;
    g_collection_tmp_index = 4;
    Vexo_VGA_Init_Collection(0);
    EXPECT_EQ(g_element_flag, 0) << "the elements hold still under the pop-up";
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Esc_Collection);
    EXPECT_NE(pop_up_area(), below);
    type("54321");
    picture("favourites_pop_up.png");
    press(10);
    EXPECT_EQ(g_collection_song_count, 1);
    EXPECT_EQ(std::string(VGA_Collection_Song_List[0].SongNo, 8), std::string(songs[4].SongNo, 8));
    EXPECT_EQ(file("love54321.txt").size(), 65u);
    EXPECT_EQ(g_registration_flag, 1);
    EXPECT_EQ(g_registration_mode, 0);
    // Unlike the confirm in mode 2, this one returns to the page below: all four hooks, the
    // element flag and the covered pixels must be as they were.
    EXPECT_EQ(VEXO_CUR_PROC, below_proc);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, below_mouse);
    EXPECT_EQ(VEXO_ESC_PROC, below_back);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, below_init);
    EXPECT_EQ(g_element_flag, 2);
    EXPECT_EQ(pop_up_area(), below);
}

TEST_F(Favourites, HitTestOfThePopUpIsStrict) {
    Vexo_VGA_Init_Collection(0);
    struct Case {
        int x, y, item;
    };
    // A point on an edge belongs to no key: x = 430 hits item 0 and 471 hits item 1, but 470
    // between them hits nothing.
    for (const Case& c : {Case{430, 330, 0}, Case{750, 400, 9}, Case{850, 330, 10}, Case{850, 400, 11},
                          Case{775, 280, 12}, Case{471, 330, 1}, Case{470, 330, -1}, Case{390, 330, -1}, Case{600, 500, -1}}) {
        // Cleared for each point, so that a miss cannot pass on the hit of the case before.
        g_item_range = 0;
        g_item_index = -1;
        g_cur_mousex = c.x;
        g_cur_mousey = c.y;
        Vexo_VGA_Proc_Collection_Mouse();
        EXPECT_EQ(g_item_range == 1 ? g_item_index : -1, c.item) << c.x << "," << c.y;
    }
    Vexo_VGA_Esc_Collection(0);
}

TEST_F(Favourites, AMissingKeyPackDrawsNoKeys) {
    // The pack has to go before the pop-up opens. The area must then equal the bare background
    // surface, pixel for pixel.
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img1/data/collect.dat"));
    Vexo_VGA_Init_Collection(0);
    const short* p = VGA_Collection_Position;
    EXPECT_EQ(pop_up_area(), block(g_collection[1].surface, 0, 0, p[2], p[3]));
    Vexo_VGA_Esc_Collection(0);
}

TEST_F(Favourites, TheListFromTheAdvancedPageLogsOutWithItsButton) {
    strcpy(g_Register_Number, "24680");
    ASSERT_EQ(favourites_add(songs[1]), FavouriteAdd::Added);
    ASSERT_EQ(favourites_add(songs[3]), FavouriteAdd::Added);
    Vexo_VGA_Init_Collection(0);
    type("24680");
    press(10);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, Vexo_VGA_Init_Collection_Slist);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, Vexo_VGA_Proc_Collection_Slist_Mouse);
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Init_Advance);
    EXPECT_EQ(g_current_search_type, 12);
    EXPECT_EQ(VGA_SongListCount, 2);
    EXPECT_EQ(std::string(g_VGA_Current_tips), g_VGA_String_Tip[25][0]);
    picture("favourites_list.png");
    // The button's corner comes from the coordinate table, its size of 85 by 32 is given here.
    const short cancel[4] = {VGA_Cacell[0], VGA_Cacell[1], 85, 32};
    EXPECT_FALSE(same_as_background(g_surface_tbuf, cancel))
        << "the log-out button is drawn";
    g_cur_mousex = 560;
    g_cur_mousey = 80;
    g_item_range = 0;
    // The hit test leaves the range and the index in the globals, and the action called next works
    // from them, so the order matters.
    VEXO_CUR_PROC_MOUSE();
    ASSERT_EQ(g_item_index, kCollectionLogOutItem);
    VEXO_CUR_PROC();
    EXPECT_EQ(g_registration_flag, 0);
}

TEST_F(Favourites, KeyPackLayoutHasBothSizesAndTheirLitCopies) {
    // One set has ten 60x60 keys and two 88x45 keys at 4 bytes a pixel: (36000 + 7920) * 4 =
    // 175680 bytes. The lit set follows it, 351360 in all.
    EXPECT_EQ(collection_pack_bytes(), 2u * (10 * 60 * 60 + 2 * 88 * 45) * 4);
    EXPECT_EQ(collection_picture_offset(10), 10u * 60 * 60 * 4);
    EXPECT_EQ(collection_picture_offset(12), collection_pack_bytes() / 2);
    // Picture 23 is the last lit one: 175680 + 144000 + 15840 = 335520, and its own 15840 bytes
    // end exactly at the pack's size.
    EXPECT_EQ(collection_picture_offset(23), collection_pack_bytes() / 2 + 10u * 60 * 60 * 4 + 88 * 45 * 4);
    EXPECT_EQ(root.read("/mnt/vod_tolm/vexo/img1/english/data/collect.dat").size(), collection_pack_bytes());
}
// The TV deletes a favourite while the list shows them all: the remove button of a row drawn
// before removes the song the row showed, wherever it stands now, or nothing once it is gone.
TEST_F(Favourites, ARowRemovesTheSongItShowedAfterTheTvDeletedOne) {
    using namespace favourites_writers;
    Change_Message();  // the TV list's texts
    const ManualClock clock;  // a tap within the settle time of a followed row, on any host
    // Followed: the main loop's pass saw the change before the tap and rebuilt the rows.
    for (const bool followed : {false, true})
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.what) + (followed ? ", rows followed first" : ""));
        list_of(kFavourites);
        library = songs;
        g_SongData = library.data();
        g_local_song_cnt = (uint32_t)library.size();
        strcpy(g_Register_Number, "24680");
        g_collection_song_count = 0;
        for (const SONGDATA& s : songs) ASSERT_EQ(favourites_add(s), FavouriteAdd::Added);
        // The round before left the member logged in and the list's action current. Both are
        // reset, so that the pop-up opens in the same state each time.
        g_registration_flag = g_registration_mode = 0;
        VEXO_CUR_PROC = below_proc;
        Vexo_VGA_Init_Collection(0);
        type("24680");
        press(10);
        ASSERT_EQ(VGA_SongListCount, kFavourites);
        // The tapped position is split into a page here and a row in the press below, where item
        // 20 is the remove button of the first row.
        VGA_Current_Page = c.tapped / SONG_PAGE_ROWS;
        // Draws the rows before the TV deletes, since the tap must act on the song that was shown
        // at this moment.
        Show_SongList(0);
        const std::vector<std::string> before = numbers();
        tv_deletes(c.removed);
        ASSERT_EQ(g_collection_song_count, kFavourites - 1);
        // Followed, a row whose song just changed under the guest's eyes is no edit.
        const std::vector<std::string> tv_left = numbers();
        // Rounds up to whole pages: with 8 rows to a page, 9 songs would give (9 + 7) / 8 = 2.
        const int pages_left = ((int)tv_left.size() + SONG_PAGE_ROWS - 1) / SONG_PAGE_ROWS;
        // The tapped row counts as moved when its page is gone or when it now holds another song.
        const bool moved = c.tapped / SONG_PAGE_ROWS >= pages_left || tv_left[(size_t)c.tapped] != before[(size_t)c.tapped];
        if (followed) {
            favourites_list_follow();
            EXPECT_EQ(VGA_SongListCount, kFavourites - 1);
        }
        press(20 + c.tapped % SONG_PAGE_ROWS);
        // A tap on a row that was rebuilt with another song removes nothing more, so the list
        // stays as the TV left it. Otherwise the song shown before the deletion is the one to go.
        const std::vector<std::string> left = followed && moved ? tv_left : expected(before, c);
        EXPECT_EQ(numbers(), left);
        EXPECT_EQ(VGA_SongListCount, (int)left.size()) << "the page shows the list as it is";
        Vexo_VGA_Make_Collection_List("24680");
        EXPECT_EQ(numbers(), left) << "saved";
    }
}
}  // namespace
