// The combined search: its input panel over the main page (methods, letters, close), the result
// page's four areas with their pages, swipes and selections, and the count of matching songs
// agreeing with the rows shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vexo_vga/3d_ui/browse/song_list_rig.h"
#include "tests/vexo_vga/classic/list_fixture.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/search/search_panel.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int PRESS = 9, RELEASE = 8;
const Rect kButton{1100, 560, 120, 50};  // the main page's search button

// SetUp installs the main page's handlers without drawing that page. A test then calls catalogue()
// to fill the song and singer tables, and open_panel() or search_for() to reach the panel or the
// results.
class SuperSearch : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        real_fonts();
        Change_Message();
        // The file holds one byte per code in plain code order, so the byte for a code sits at
        // offset code - 0x8140. g_stroke is indexed with the lead byte low: 0x8140 reads
        // g_stroke[0x4081]. Subtracting '0' turns its digit into the bare number.
        std::string dictionary;  // each GBK code's first-stroke class, as g_stroke holds it
        for (unsigned code = 0x8140; code <= 0xFFFF; code++)
            dictionary += (char)(g_stroke[(code >> 8) | (code & 0xFF) << 8] - '0');
        root.write("/mnt/vod_tolm/font/sdic.dat", dictionary);
        g_vga_navigation_flag = 2;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        g_basic_setting.SearchSong = 0;
        g_basic_setting.CloudAddLocalFlag = 0;
        Ftp_Search_Type = 0;
        vga_3th_read_search_icon(0);
        vga_3th_read_backicon(0);
        // open_panel() presses the middle of this same rectangle, at 1160, 585, so both entries
        // have to agree with kButton.
        singer.other_d[1] = singer.other_c[1] = kButton;
        super_search_index = 0;
        super_search_reset();
        g_SearchSong_index = 0;
        g_main_refresh = 0;
        // Spaces, not zeros: last_ordered() cuts a name at its first space.
        for (auto& s : g_Play_List) memset(&s, ' ', sizeof s);
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        g_time_out_3th = -1;
        g_DataIndex = g_stroke_flag = g_save_back = g_handwrite_words_count = 0;
        // These three are what closing must lead back to; the tests compare the mouse and escape
        // handlers with them afterwards.
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VEXO_CUR_PROC_MOUSE = vga_3th_proc_main_mouse;
        VEXO_ESC_PROC = vga_3th_init_main;
    }
    void TearDown() override {
        VGA_3th_Search_surface(1, 0);
        // Argument 1 releases what SetUp loaded with 0.
        vga_3th_read_search_icon(1);
        vga_3th_read_backicon(1);
        free_singer_surfaces();
        search = {};
        comm = {};
        OrderSongCount = 0;
        g_cur_point = g_save_point = 0;
        super_search_reset();
        leave_page();
        // Each pointer is cleared after the free, because catalogue() in the next test frees
        // g_SongData and g_SingerData again before allocating.
        for (void** p : {(void**)&g_SongData, (void**)&g_SingerData, (void**)&g_StrokeSong, (void**)&g_StrokeSinger}) {
            NEXUS_Memory_Free(*p);
            *p = nullptr;
        }
        g_local_song_cnt = g_CloudCount = 0;
        g_TotalSinger = 0;
        g_SongBuffer = nullptr;
        SongListRig::TearDown();
    }

    // Songs "zh<n>" (initials "zh") and singers "Zhou<n>" (initials "zh"), and others that never
    // match.
    void catalogue(int songs, int singers, const std::vector<SongSpec>& extra = {}, const std::vector<SongSpec>& cloud = {}) {
        static std::vector<std::string> names;
        names.clear();
        // The specs keep bare c_str() pointers into this vector. Without the reserve, a push_back
        // could move the strings and leave earlier specs pointing at freed memory.
        names.reserve(songs + singers + 1);
        std::vector<SongSpec> local;
        for (int i = 0; i < songs; i++) {
            names.push_back("zh" + std::to_string(i + 1));
            SongSpec s{"", names.back().c_str(), "zh"};
            local.push_back(s);
        }
        local.insert(local.end(), extra.begin(), extra.end());
        std::vector<std::string> numbers;
        // All numbers are pushed before the first c_str() is taken below, so none can move
        // afterwards. Cloud songs continue the local numbering: after three local songs the first
        // cloud song is 10000003.
        for (size_t i = 0; i < local.size() + cloud.size(); i++) numbers.push_back(std::to_string(10000000 + i));
        for (size_t i = 0; i < local.size(); i++) local[i].no = numbers[i].c_str();
        std::vector<SongSpec> clouds = cloud;
        for (size_t i = 0; i < clouds.size(); i++) clouds[i].no = numbers[local.size() + i].c_str();
        std::vector<SINGERDATA> people;
        for (int i = 0; i < singers; i++) {
            const std::string no = "A" + std::to_string(100 + i), name = "Zhou" + std::to_string(i + 1);
            people.push_back(list_singer(no.c_str(), name.c_str(), "zh"));
        }
        // One singer who never matches "zh", so a search that listed everybody would show one too
        // many.
        people.push_back(list_singer("B999", "Other", "qt"));
        for (void** p : {(void**)&g_SongData, (void**)&g_SingerData}) NEXUS_Memory_Free(*p);
        g_SongData = (SONGDATA*)ListMachine::allocate((local.size() + clouds.size()) * sizeof(SONGDATA));
        size_t i = 0;
        // Local songs come first and cloud songs follow directly; only the two counts below tell
        // where one part ends and the other begins.
        for (const SongSpec& s : local) g_SongData[i++] = list_song(s);
        for (const SongSpec& s : clouds) g_SongData[i++] = list_song(s);
        g_local_song_cnt = (uint32_t)local.size();
        g_CloudCount = (uint32_t)clouds.size();
        g_SingerData = (SINGERDATA*)ListMachine::allocate(people.size() * sizeof(SINGERDATA));
        for (size_t k = 0; k < people.size(); k++) g_SingerData[k] = people[k];
        g_TotalSinger = (uint16_t)people.size();
        Get_SongStrokeData();
    }

    static void pass(int event, int x, int y) { pointer_pass(event, x, y); }
    static void tap(int x, int y) { pointer_tap(x, y); }
    static void tap(const Rect& r) { tap(r.x + r.w / 2, r.y + r.h / 2); }
    // Key rectangles are relative to the panel, which is entry 0, so k starts at 1. The entries
    // belong to the method now shown; ask again after switching.
    static Rect key(int k) {
        const Rect& c = search.icon_c[k];
        return {c.x + search.icon_c[0].x, c.y + search.icon_c[0].y, c.w, c.h};
    }
    // The main page's handler hands its passes to the button while its effect is idle.
    static void open_panel() {
        g_cur_mousex = kButton.x + kButton.w / 2;
        g_cur_mousey = kButton.y + kButton.h / 2;
        // The press goes straight to the button's method, and the flag is cleared so that no later
        // pass sees it twice. The release is an ordinary pass, delivered to whichever handler is
        // current by then.
        g_msflag = PRESS;
        vga_3th_super_search_method(0);
        g_msflag = 0;
        pass(RELEASE, g_cur_mousex, g_cur_mousey);
    }
    static void type(const char* letters) {
        // Lowercase letters only: 'a' is key 4, so 'z' is key 29 and 'h' key 11. Key 1 starts the
        // search and key 2 empties the text.
        for (const char* c = letters; *c; c++) tap(key(4 + (*c - 'a')));
    }
    static bool on_panel() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Super_Search_input_proc; }
    static bool on_results() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Super_Search_proc; }
    // Relies on the letter method, which SetUp selects with super_search_index 0; the stroke
    // method has no key that opens the results.
    void search_for(const char* letters) {
        open_panel();
        type(letters);
        tap(key(1));
    }
    // A 30 pixel band starting 10 above the row's own y, relative to the song area. A tap at y +
    // 15 in it therefore lands 5 pixels below the row's y.
    static Rect song_row(int r) {
        const Rect& a = search.icon_d[3];
        return {a.x + Super_song_list[r].x, a.y + Super_song_list[r].y - 10, Super_song_list[r].w, 30};
    }
    static Rect singer_row(int r) {
        const Rect& a = search.icon_d[2];
        return {a.x + Super_singer_list[r].x, a.y + Super_singer_list[r].y, Super_singer_list[r].w, Super_singer_list[r].h};
    }
    static std::string name_of(int song) {
        // The name is read as a fixed 20 bytes padded with spaces, not as a terminated string.
        // Test names must therefore contain no space, or they would be cut short.
        std::string n(g_SongData[song].SongName, 20);
        return n.substr(0, n.find(' '));
    }
    static std::string last_ordered() {
        if (OrderSongCount == 0) return "";
        // g_save_point is the slot after the newest order. Adding PLAY_LIST_ROWS before
        // subtracting 1 makes slot 0 wrap to the last row instead of going negative.
        const SONGDATA& s = g_Play_List[(g_save_point + PLAY_LIST_ROWS - 1) % PLAY_LIST_ROWS];
        std::string n(s.SongName, 20);
        return n.substr(0, n.find(' '));
    }
};

TEST_F(SuperSearch, ButtonOpensTheKeptMethodWithItsPad) {
    catalogue(3, 1);
    struct Case {
        int kept;
        const char* pack_key1;
    } cases[] = {{1, "handwriting"}, {0, "pinyin"}, {2, "strokes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack_key1);
        super_search_index = c.kept;
        // Leftover text, planted so that the check below proves that opening empties it.
        strcpy(g_VGA_Spare_Input, "old");
        open_panel();
        ASSERT_TRUE(on_panel());
        EXPECT_EQ(search.cur_index, c.kept);
        EXPECT_EQ(g_VGA_Spare_Input[0], '\0');
        const Rect& p = search.icon_d[0];
        // The writing pad is 330 by 220 pixels at a fixed offset in the panel, and is set for
        // every method, not just handwriting.
        EXPECT_EQ(hand_x1, p.x + 18);
        EXPECT_EQ(hand_y1, p.y + 182);
        EXPECT_EQ(hand_x2, p.x + 348);
        EXPECT_EQ(hand_y2, p.y + 402);
        EXPECT_EQ(VEXO_ESC_PROC_bak, vga_3th_init_main);
        if (c.kept == 1) snapshot("super_search_panel.png");
        // The close box at the panel's top right.
        pass(PRESS, p.x + p.w - 30, p.y + 25);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, vga_3th_proc_main_mouse);
        EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    }
}

TEST_F(SuperSearch, MethodIconsSwitchThePanelAndClearTheText) {
    catalogue(3, 1);
    open_panel();
    type("ab");
    EXPECT_STREQ(g_VGA_Spare_Input, "ab");
    tap(super_search_icon_d[2]);
    EXPECT_EQ(super_search_index, 2);
    EXPECT_EQ(search.cur_index, 2);
    EXPECT_EQ(g_VGA_Spare_Input[0], '\0');
    EXPECT_TRUE(on_panel());
    // With strokes no key opens the result page.
    for (int k = 1; k < search.cur_total; k++) {
        const Rect r = key(k);
        pass(PRESS, r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_FALSE(on_results()) << k;
        // Leave before the release, which would otherwise go to the main page's handler.
        if (!on_panel()) break;  // the close key
        pass(RELEASE, r.x + r.w / 2, r.y + r.h / 2);
    }
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, vga_3th_proc_main_mouse) << "the last key closes the panel";
}

TEST_F(SuperSearch, TenLettersAtMost) {
    catalogue(3, 1);
    open_panel();
    type("abcdefghij");
    EXPECT_STREQ(g_VGA_Spare_Input, "abcdefghij");
    // An eleventh letter is dropped; the first ten stay as they were.
    type("k");
    EXPECT_STREQ(g_VGA_Spare_Input, "abcdefghij");
    tap(key(2));
    EXPECT_STREQ(g_VGA_Spare_Input, "");
}

TEST_F(SuperSearch, PressOutsideThePanelClosesIt) {
    catalogue(3, 1);
    open_panel();
    // The press alone closes the panel; no release is sent.
    pass(PRESS, 5, 5);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, vga_3th_proc_main_mouse);
}

TEST_F(SuperSearch, PinyinSearchShowsFourAreas) {
    catalogue(21, 5, {{"", "other", "qt"}});
    search_for("zh");
    ASSERT_TRUE(on_results());
    EXPECT_EQ(g_vga_navigation_flag, 2);
    EXPECT_EQ(g_VGA_Current_Singer_Type, '8');
    EXPECT_EQ(VGA_SingerListCount, 5);
    // The table holds 22 songs; the one with initials "qt" must not be counted.
    EXPECT_EQ(g_Ssong_TTotal, 21);
    EXPECT_EQ(VGA_SongListCount, 0) << "area 1 stays empty";
    EXPECT_STREQ(VGA_3th_other_string[16][0], "\xD4\xDD\xCE\xDE\xD7\xCA\xC1\xCF");  // 暂无资料
    snapshot("super_search_results.png");
}

TEST_F(SuperSearch, AreasPageWithWrap) {
    catalogue(21, 5);
    search_for("zh");
    ASSERT_TRUE(on_results());
    // The steps run on one open page, each starting where the last one ended. Five singers in
    // fours make pages of 4 and 1; 21 songs in tens make 10, 10 and 1. A button of -1 only checks
    // the state on opening.
    struct Step {
        const char* what;
        int area, button;  // button 0 previous, 1 next
        int page, rows;
    } steps[] = {
        {"singers on open", 2, -1, 0, 4},
        {"singers next", 2, 1, 1, 1},
        {"singers next on the last", 2, 1, 0, 4},
        {"songs on open", 3, -1, 0, 10},
        {"songs previous on the first", 3, 0, 2, 1},
        {"songs next on the last", 3, 1, 0, 10},
        {"songs next", 3, 1, 1, 10},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Two buttons per area: singers use entries 12 and 13, songs 14 and 15.
        if (s.button >= 0) tap(search.icon_d[8 + 2 * s.area + s.button]);
        if (s.area == 2) {
            EXPECT_EQ(VGA_SingerCurrent_Page, s.page);
            EXPECT_EQ(VGA_SingerCLimit, s.rows);
        } else {
            EXPECT_EQ(g_Ssong_CURpage, s.page);
            EXPECT_EQ(g_Ssong_CURlimit, s.rows);
            // The first row shows that the page really moved: page 2 must begin with zh21.
            EXPECT_EQ(name_of(g_Search_result[0][0]), "zh" + std::to_string(s.page * 10 + 1));
        }
    }
    EXPECT_EQ(OrderSongCount, 0);
}

TEST_F(SuperSearch, SwipeSnapsBackOrTurns) {
    catalogue(21, 1);
    search_for("zh");
    ASSERT_TRUE(on_results());
    const Rect& a = search.icon_d[3];
    const int x = a.x + 150, y = a.y + 200;
    // Frames of the swipe: one 5 ms step each (1 px back, or 5 px on to the list's width).
    struct Case {
        int dx;
        int page;
        // The division rounds up: after a 32 pixel drag 220 pixels remain, 44 steps of 5; after
        // 40, 212 remain, which takes 43. The third case starts from the page the second one
        // turned to.
        int frames;
    } cases[] = {{-31, 0, 32}, {-32, 1, (252 - 32 + 4) / 5}, {40, 0, (252 - 40 + 4) / 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // A release that is no swipe orders the row's song, whose flight is no frame of the swipe.
        static int frames;
        // Static because the sleep hook is a lambda without captures; hence both are set anew for
        // each case.
        static uint16_t ordered;
        frames = 0;
        ordered = OrderSongCount;
        plat_clock_set_sleep_hook([](uint64_t us) { frames += us == 5000 && OrderSongCount == ordered; });
        pass(PRESS, x, y);
        pass(PRESS, x + c.dx, y);
        // The limits differ by one pixel: a drag of exactly 32 does not yet report as sliding, but
        // releasing there turns the page.
        EXPECT_EQ(Super_Search_page_Slide(1), std::abs(c.dx) > 32 ? 1 : 0) << "dragging";
        pass(RELEASE, x + c.dx, y);
        plat_clock_set_sleep_hook(nullptr);
        EXPECT_EQ(g_Ssong_CURpage, c.page);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(Super_Search_page_Slide(1), 0) << "the gesture is forgotten";
    }
    snapshot("super_search_swiped.png");
}

TEST_F(SuperSearch, SongRowsOrderOnlyOnTheRowPressed) {
    catalogue(21, 1);
    search_for("zh");
    ASSERT_TRUE(on_results());
    const Rect r3 = song_row(3), r4 = song_row(4);
    pass(PRESS, r3.x + 20, r3.y + 15);
    pass(RELEASE, r4.x + 20, r4.y + 15);
    EXPECT_EQ(OrderSongCount, 0) << "released on another row";
    const Rect r2 = song_row(2);
    tap(r2.x + 21, r2.y + 15);
    // The index counts from 1, so row 2 gives 3.
    EXPECT_EQ(g_SearchSong_index, 3);
    EXPECT_EQ(OrderSongCount, 1);
    EXPECT_EQ(last_ordered(), name_of(g_Search_result[0][2]));
    EXPECT_EQ(last_ordered(), "zh3");
}

TEST_F(SuperSearch, SingerRowOpensTheSingersSongsAndItsBackLeadsHome) {
    catalogue(6, 5);
    search_for("zh");
    ASSERT_TRUE(on_results());
    tap(singer_row(1));
    // Only the five letters are compared, since the rest of the field is not part of the name.
    EXPECT_EQ(std::string(g_VGA_NSinger, 5), "Zhou2");
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Song_Proc);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
}

TEST_F(SuperSearch, HandwritingMatchesNamesButNeverKorean) {
    // The initials are empty, so only the name can match. Language '6' is the Korean one: ab2
    // matches by name and must still be left out.
    catalogue(0, 1, {{"", "ab1", "", '1'}, {"", "ab2", "", '6'}, {"", "ab3", "", '2'}, {"", "xy", "", '1'}});
    super_search_index = 1;
    open_panel();
    // The text and the method flag are set by hand and the result page is opened directly, so no
    // recogniser is needed.
    strcpy(g_VGA_Spare_Input, "ab");
    g_vga_navigation_flag = 0;
    VGA_3th_Super_Search_init();
    ASSERT_TRUE(on_results());
    EXPECT_EQ(g_vga_navigation_flag, 0);
    EXPECT_EQ(g_Ssong_TTotal, 2);
    ASSERT_EQ(g_Ssong_CURlimit, 2);
    EXPECT_EQ(name_of(g_Search_result[0][0]), "ab1");
    EXPECT_EQ(name_of(g_Search_result[0][1]), "ab3");
}

TEST_F(SuperSearch, PressOutsideTheResultsClosesThem) {
    catalogue(3, 1);
    search_for("zh");
    ASSERT_TRUE(on_results());
    pass(PRESS, 5, 700);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, vga_3th_proc_main_mouse);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    // SetUp cleared this flag, so closing the results must have set it.
    EXPECT_EQ(g_main_refresh, 1);
}

TEST_F(SuperSearch, CountAgreesWithTheRowsWhenCloudSongsAreListed) {
    g_basic_setting.CloudAddLocalFlag = 1;
    catalogue(3, 1, {}, {{"", "zhc1", "zh"}, {"", "zhc2", "zh"}});
    search_for("zh");
    ASSERT_TRUE(on_results());
    // Both cloud songs match "zh" as well, yet the total is 3, not 5, and equals the rows shown.
    EXPECT_EQ(g_Ssong_TTotal, 3);
    EXPECT_EQ(g_Ssong_TTpage, 1);
    EXPECT_EQ(g_Ssong_CURlimit, 3);
}
}  // namespace
