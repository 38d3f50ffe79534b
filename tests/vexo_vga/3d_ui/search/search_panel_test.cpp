// The search panel over the song page: its tabs, opening, swapping and closing, the reveal, the
// packs it reads, the pinyin, word-count and stroke keys, the greyed keys and the input line.
#include "tests/vexo_vga/3d_ui/search/search_rig.h"

#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/main_page.h"

namespace {
// Initials a.., b.., x..; word counts two, three and more than ten; first strokes of the names.
const std::vector<SongSpec> kSongs = {
    {.no = "S1", .name = "爱情", .word = "aq", .cnt = '2'},
    {.no = "S2", .name = "白云", .word = "by", .cnt = '2'},
    {.no = "S3", .name = "一生朋友", .word = "yspy", .cnt = '4'},
    {.no = "S4", .name = "ABC", .word = "abc", .cnt = '3'},
    {.no = "S5", .name = "xyz", .word = "xabc", .cnt = ';'},
};

class SearchPanel : public SearchRig {
protected:
    void SetUp() override {
        SearchRig::SetUp();
        open_page(kSongs);
    }
};

TEST_F(SearchPanel, TabsOpenSwapAndKeepTheOpenMethod) {
    ASSERT_EQ(search.cur_index, 0);
    tab(0);
    ASSERT_TRUE(open());
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Search_esc);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, VGA_3th_Song_Proc);
    EXPECT_EQ(g_vga_navigation_flag, 2);
    EXPECT_EQ(search.cur_total, 30);
    key(4);  // a
    EXPECT_STREQ(g_VGA_Spare_Input, "a");
    tab(0);  // the open method's tab: nothing, the text stays
    EXPECT_STREQ(g_VGA_Spare_Input, "a");
    EXPECT_NE(search.icon_buf[0].surface, nullptr);

    const struct {
        int tab, method, flag, total;
    } swaps[] = {{3, 3, 1, 9}, {1, 1, 3, 12}, {2, 2, 0, 5}, {0, 0, 2, 30}};
    for (const auto& s : swaps) {
        SCOPED_TRACE(s.tab);
        strcpy(g_VGA_Spare_Input, "b");
        tab(s.tab);
        EXPECT_TRUE(open());
        EXPECT_EQ(search.cur_index, s.method);
        EXPECT_EQ(g_vga_navigation_flag, s.flag);
        EXPECT_EQ(search.cur_total, s.total);
        EXPECT_STREQ(g_VGA_Spare_Input, "");  // every opening starts empty
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, VGA_3th_Song_Proc);  // saved once, not over the panel
    }
    VEXO_ESC_PROC(0);  // the back action returns to the list page
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Song_Proc);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
}

TEST_F(SearchPanel, TabsThatDoNotReact) {
    const struct {
        void (*page)(int);
        char ftp_type;
        int tab;
        bool opens;
    } cases[] = {
        {VGA_3th_Init_Singer, 0, 1, false},        {VGA_3th_Init_ServerSong, 1, 1, false},
        {VGA_3th_Init_ServerSong, 0, 1, true},     {VGA_3th_return_song, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tab << " ftp " << (int)c.ftp_type);
        VEXO_CUR_INIT_PROC = c.page;
        VEXO_CUR_PROC_MOUSE = VGA_3th_Song_Proc;
        Ftp_Search_Type = c.ftp_type;
        tap_at(c.page == VGA_3th_Init_ServerSong ? cloud_down.search[c.tab] : search.search_c[c.tab]);
        EXPECT_EQ(open(), c.opens);
        if (open()) VGA_3th_Search_esc(0);
        press_flag = false;
    }
}

TEST_F(SearchPanel, APressOutsideClosesExceptOnATabOrWithStrokesPending) {
    tab(2);
    ASSERT_TRUE(open());
    g_stroke_flag = 2;
    frame(9, 100, 100);
    EXPECT_TRUE(open());  // a character waits for recognition
    frame(8, 100, 100);
    g_stroke_flag = 0;
    press_flag = true;  // another control holds a press: a tab under it is ignored
    frame(9, search.search_c[0].x + 5, search.search_c[0].y + 5);
    frame(8, search.search_c[0].x + 5, search.search_c[0].y + 5);
    EXPECT_EQ(search.cur_index, 2);
    press_flag = false;
    frame(9, 100, 100);
    EXPECT_FALSE(open());
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Song_Proc);
}

// A press that closes the keypad and its release on a tab of the page: a finger's opens nothing
// and leaves the tab as it was, unlit (lit, it would promise a keypad); a mouse's lights it.
TEST_F(SearchPanel, AReleaseOnATabWhosePressClosedTheKeypadLightsItOnlyUnderAMouse) {
    const int kept = g_pointer_source;
    const Rect t = search.search_d[0];
    const auto tab_pixels = [&] {
        std::vector<uint32_t> p;
        for (int y = t.y; y < t.y + t.h; y++)
            for (int x = t.x; x < t.x + t.w; x++) p.push_back(at_screen(x, y));
        return p;
    };
    const struct {
        const char* name;
        int source;
        bool lit;
    } cases[] = {{"finger", 1, false}, {"mouse", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pointer_source = c.source;
        tab(1);
        ASSERT_TRUE(open());
        frame(9, 100, 100);
        ASSERT_FALSE(open());
        const std::vector<uint32_t> before = tab_pixels();
        frame(8, search.search_c[0].x + search.search_c[0].w / 2, search.search_c[0].y + search.search_c[0].h / 2);
        EXPECT_FALSE(open());
        EXPECT_EQ(tab_pixels() != before, c.lit);
        frame(0, 1240, 670);  // the pointer away: the tab unlit again
        press_flag = false;
    }
    g_pointer_source = kept;
}

TEST_F(SearchPanel, TheRevealPublishesAGrowingCentredPartFiveMillisecondsApart) {
    plat_graphics2d_record(true);
    const uint64_t t0 = plat_clock_ms();
    tab(0);
    const Rect p = {180, 428, 919, 226};
    std::vector<Rect> want;
    for (int k = 1; k <= 9; k++) want.push_back({p.x + p.w / 2 - 91 * k / 2, p.y + p.h / 2 - 22 * k / 2, 91 * k, 22 * k});
    want.push_back(p);
    std::vector<Rect> got = published();
    auto at = std::search(got.begin(), got.end(), want.begin(), want.end(),
                          [](const Rect& a, const Rect& b) { return rect_equ_cmp(a, b); });
    EXPECT_NE(at, got.end());
    EXPECT_GE(plat_clock_ms() - t0, 50u);
}

TEST_F(SearchPanel, ClosingKeepsTextMethodAndListAndBlanksTheCandidates) {
    tab(3);
    key(1);  // 一: only the third song's name begins with a horizontal stroke
    ASSERT_STREQ(g_VGA_Spare_Input, "一");
    ASSERT_EQ(VGA_SongListCount, 1);
    g_wResult[0] = 0x4241;
    key(8);  // close
    EXPECT_FALSE(open());
    for (uint16_t w : g_wResult) EXPECT_EQ(w, 32);
    EXPECT_STREQ(g_VGA_Spare_Input, "一");
    EXPECT_EQ(search.cur_index, 3);
    EXPECT_EQ(VGA_SongListCount, 1);
    EXPECT_EQ(search.icon_buf[0].surface, nullptr);
    tab(3);
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(VGA_SongListCount, 5);
}

TEST_F(SearchPanel, PinyinKeys) {
    tab(0);
    struct Case {
        const char* before;
        int key;
        const char* after;
    } const cases[] = {
        {"", 4, "a"},       {"a", 4 + 'b' - 'a', "ab"},  {"a", 4 + 'z' - 'a', "a"},  // z leads to no song
        {"ab", 1, "a"},     {"ab", 2, ""},               {"abcdefghij", 4, "abcdefghij"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " key " << c.key);
        strcpy(g_VGA_Spare_Input, c.before);
        VGA_Make_SongList_3th_proc(0);
        key(c.key);
        EXPECT_STREQ(g_VGA_Spare_Input, c.after);
    }
    // Delete and clear of an empty text change nothing and rebuild nothing.
    strcpy(g_VGA_Spare_Input, "");
    VGA_SongListCount = 99;
    key(1);
    key(2);
    EXPECT_EQ(VGA_SongListCount, 99);
}

TEST_F(SearchPanel, AnEmptyListTakesOneFirstLetterOnly) {
    open_page({});
    tab(0);
    ASSERT_EQ(g_spare_mask_bit, 0);
    key(4 + 'q' - 'a');
    EXPECT_STREQ(g_VGA_Spare_Input, "q");
    key(4 + 'w' - 'a');
    EXPECT_STREQ(g_VGA_Spare_Input, "q");
}

TEST_F(SearchPanel, GreyedKeysAreTheLettersThatLeadNowhere) {
    g_basic_setting.SearchSong = 1;  // initials anywhere
    tab(0);
    strcpy(g_VGA_Spare_Input, "a");
    key(4 + 'b' - 'a');
    ASSERT_STREQ(g_VGA_Spare_Input, "ab");
    EXPECT_EQ(g_spare_mask_bit, 1 << ('c' - 'a'));  // from abc and xabc
    plat_graphics2d_record(true);
    repaint_passes();
    for (int k = 4; k < 30; k++) EXPECT_EQ(drawn_at(key_draw_rect(k)), k != 4 + 'c' - 'a') << (char)('a' + k - 4);
    update_disp(0, 0, 1280, 720);
    snapshot("search-pinyin-ab.png");
}

TEST_F(SearchPanel, WordCountKeys) {
    tab(1);
    ASSERT_EQ(g_words_mask_bit, (1 << 1) | (1 << 2) | (1 << 3) | (1 << 9));
    plat_graphics2d_record(true);
    repaint_passes();
    EXPECT_TRUE(drawn_at(key_draw_rect(5)));  // no five-word song: greyed
    EXPECT_FALSE(drawn_at(key_draw_rect(3)));
    update_disp(0, 0, 1280, 720);
    snapshot("search-word-count.png");
    key(5);
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    key(3);
    EXPECT_STREQ(g_VGA_Spare_Input, "三字部");
    EXPECT_EQ(g_words_count, '3');
    EXPECT_EQ(VGA_SongListCount, 1);
    key(10);  // more words: still offered
    EXPECT_STREQ(g_VGA_Spare_Input, "多字部");
}

TEST_F(SearchPanel, StrokeKeys) {
    tab(3);
    key(1);
    EXPECT_STREQ(g_VGA_Spare_Input, "\xD2\xBB");
    EXPECT_EQ(g_VGA_Bihua_Input[0], '1');
    EXPECT_EQ(VGA_SongListCount, 1);  // 一生朋友: its second character begins with 丿
    EXPECT_EQ(g_bihua_mask_bit, 1 << 2);
    repaint_passes();
    update_disp(0, 0, 1280, 720);
    snapshot("search-strokes.png");
    key(6);  // delete: the whole glyph
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    std::string ten;
    for (int i = 0; i < 10; i++) ten += "一";
    strcpy(g_VGA_Spare_Input, ten.c_str());
    g_bihua_mask_bit = 0x1F;
    key(1);
    EXPECT_EQ(strlen(g_VGA_Spare_Input), 20u);  // the eleventh stroke is refused

    // The combined search page's stroke keyboard takes every stroke, whatever the masks say.
    VEXO_CUR_PROC_MOUSE = VGA_3th_Super_Search_input_proc;
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    g_bihua_mask_bit = 0;
    const Rect r = search_key_rect(4);
    g_cur_mousex = r.x + 5;
    g_cur_mousey = r.y + 5;
    g_msflag = 9;
    VGA_3th_Search_bihua();
    g_msflag = 0;
    press_flag = false;
    EXPECT_STREQ(g_VGA_Spare_Input, "丶");
    VEXO_CUR_PROC_MOUSE = VGA_3th_Search_proc;
}

// With a key of the pinyin or stroke panel the list shrinks from two pages to one: the page
// count beside the panel says so at once, as the whole bar drawn afresh would.
TEST_F(SearchPanel, ThePageCountBesideThePanelFollowsEachKey) {
    static const char* const kNumbers[12] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12"};
    std::vector<SongSpec> songs;
    for (int i = 0; i < 12; i++) {
        const bool one = i < 3;  // 一...: first stroke 一, initial y; 白...: 丿 and b
        songs.push_back(SongSpec{.no = kNumbers[i], .name = one ? "一生" : "白云", .word = one ? "ys" : "by", .cnt = '2'});
    }
    const auto label = [] {
        const Rect& a = h_bar.bar_s[4];
        std::vector<uint32_t> px;
        for (int y = a.y; y < a.y + a.h; y++)
            for (int x = a.x + a.w; x < a.x + a.w + 160; x++) px.push_back(word(g_surface_tbuf, x, y));
        return px;
    };
    struct Case {
        const char* name;
        int tab, key;
    } cases[] = {{"strokes", 3, 1}, {"pinyin", 0, 4 + ('y' - 'a')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (open()) VGA_3th_Search_esc(0);
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        open_page(songs);
        ASSERT_EQ(VGA_SongTPage, 2);
        tab(c.tab);
        ASSERT_TRUE(open());
        key(c.key);
        ASSERT_EQ(VGA_SongListCount, 3);
        const std::vector<uint32_t> shown = label();
        show_page_bar(1);
        EXPECT_EQ(shown, label()) << "the count still says two pages";
    }
}

// Every panel opened over the song page leaves the page count beside it in sight, as it was.
TEST_F(SearchPanel, EveryPanelLeavesThePageCountInSight) {
    const auto count_on_screen = [] {
        const Rect& a = h_bar.bar_s[4];
        std::vector<uint32_t> px;
        for (int y = a.y + 6; y < a.y + a.h; y++)
            for (int x = a.x + a.w; x < a.x + a.w + 160 && x < 1280; x++) px.push_back(at_screen(x, y));
        return px;
    };
    for (const char* name : {"strokes", "handwriting", "word count", "pinyin"}) {
        SCOPED_TRACE(name);
        const int method = name[0] == 'p' ? 0 : name[0] == 'w' ? 1 : name[0] == 'h' ? 2 : 3;
        if (open()) VGA_3th_Search_esc(0);
        repaint_passes();
        show_page_bar(1);
        const std::vector<uint32_t> before = count_on_screen();
        tab(method);
        ASSERT_TRUE(open());
        repaint_passes();
        EXPECT_EQ(count_on_screen(), before);
    }
    snapshot("search_panel_pinyin_page_count.png");
}

TEST_F(SearchPanel, TheCaretFollowsTheTextAndTheLineIsCutAt300) {
    tab(0);
    for (int len : {2, 19}) {
        SCOPED_TRACE(len);
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memset(g_VGA_Spare_Input, 'a', (size_t)len);
        plat_graphics2d_record(true);
        VGA_3th_Search_input_disp(0);
        TextCanvas c = vga_3th_text_canvas();
        for (int y = 20; y < 32; y++)
            for (int x = 16 * len + 2; x <= 16 * len + 4; x++) EXPECT_EQ(c.pixels[y * c.width + x], 0xFF000000u);
        const int w = std::min(16 * len + 3, 300);
        EXPECT_TRUE(drawn_at(Rect{440, 438, w, 32}));
    }
}

TEST_F(SearchPanel, PacksThatAreMissingOrWrong) {
    // The list panel without its pictures opens and works.
    std::filesystem::remove_all(root.host("/mnt/vod_tolm/vexo/img_new/newpinyin"));
    tab(0);
    EXPECT_TRUE(open());
    EXPECT_EQ(search.icon_buf[0].surface, nullptr);
    key(4);
    EXPECT_STREQ(g_VGA_Spare_Input, "a");
    VGA_3th_Search_esc(0);

    // The number panel's layout file: missing, or a count outside 1 to 30.
    const char* path = "/mnt/vod_tolm/vexo/img3/bianhao_icon.pcx";
    EXPECT_TRUE(root.exists(path));
    for (const char* text : {"", "31\n", "0\n"}) {
        SCOPED_TRACE(text);
        if (*text == '\0')
            std::filesystem::remove(root.host(path));
        else
            root.write(path, text);
        search.cur_index = 4;
        EXPECT_EQ(VGA_3th_Search_surface(0, 0), -1);
        EXPECT_EQ(search.cur_index, -1);
    }
    // Search unavailable: the tabs take no touch.
    tab(0);
    EXPECT_FALSE(open());
}

TEST_F(SearchPanel, TheNumberLayoutPackLoadsWithPressedPictures) {
    search.cur_index = 4;
    ASSERT_EQ(VGA_3th_Search_surface(0, 0), 1);
    const int n = search.cur_total;
    EXPECT_EQ(n, 14);
    EXPECT_NE(search.icon_buf[n - 1].surface, nullptr);
    EXPECT_EQ(search.icon_buf[n].surface, nullptr);
    EXPECT_NE(search.icon_buf[2 * n - 1].surface, nullptr);
    VGA_3th_Search_surface(1, 0);
    for (const Surface& s : search.icon_buf) EXPECT_EQ(s.surface, nullptr);
    search.cur_index = 0;
}

TEST_F(SearchPanel, WithoutTheTabBarPackNoTabsShow) {
    vga_3th_read_search_icon(1);
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img_new/search_icon.pcx"));
    vga_3th_read_search_icon(0);
    EXPECT_EQ(search.cur_index, -1);
    plat_graphics2d_record(true);
    show_search_icon_impl(0);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    frame(9, 300, 595);
    frame(8, 300, 595);
    EXPECT_FALSE(open());
}

TEST_F(SearchPanel, TheMainPageOpensTheSongPageWithThePinyinPanel) {
    search.cur_index = 2;
    strcpy(g_VGA_Spare_Input, "zz");
    vga_3th_main_search_panel();
    EXPECT_TRUE(open());
    EXPECT_EQ(search.cur_index, 0);
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(VGA_SongListCount, 5);
    EXPECT_EQ(g_spare_mask_bit, (1 << 0) | (1 << 1) | (1 << ('y' - 'a')) | (1 << ('x' - 'a')));
}
}  // namespace
