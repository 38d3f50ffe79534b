// Controls the main page shares with the list pages: the page bar and the pinyin letter bar.
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// The bar from x 200 to 600 (pages by 400 / pages px), previous and next buttons beside it.
const Rect BAR = {200, 500, 400, 30}, PREV = {140, 500, 50, 30}, NEXT = {610, 500, 50, 30};

class PageBar : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        h_bar = horizon_bar_s{};
        h_bar.total = 3;
        h_bar.bar_c[0] = h_bar.bar_s[0] = BAR;
        h_bar.bar_c[1] = h_bar.bar_s[1] = PREV;
        h_bar.bar_c[2] = h_bar.bar_s[2] = NEXT;
        h_bar.bar_s[3] = Rect{200, 500, 20, 30};
        page_scroll_reset();
        press_flag = false;
        g_page_bar_flag = 0;
        VGA_Current_Page = 0;
        VGA_SongTPage = 8;
    }
    void TearDown() override {
        h_bar = horizon_bar_s{};
        press_flag = false;
        g_page_bar_flag = 0;
        ShellScreen::TearDown();
    }
    static void at(int code, int x, int y) {
        g_msflag = code;
        g_cur_mousex = x, g_cur_mousey = y;
        page_scroll_proc(1);
    }
};

TEST_F(PageBar, DraggingPastEitherEndPicksTheFirstOrLastPage) {
    const struct {
        int drag_x, page;
    } cases[] = {{20, 0}, {1000, 7}, {450, 5}};
    for (const auto& c : cases) {
        VGA_Current_Page = 3;
        at(9, 300, 515);  // (300 - 200) * 8 / 400 = page 2
        EXPECT_EQ(VGA_Current_Page, 2);
        EXPECT_EQ(g_page_bar_flag, 1);
        at(9, c.drag_x, c.drag_x >= 200 && c.drag_x <= 600 ? 515 : 400);
        EXPECT_EQ(VGA_Current_Page, c.page) << c.drag_x;
        at(8, c.drag_x, 400);
        EXPECT_EQ(g_page_bar_flag, 0);  // the list is drawn at that page on the release
        EXPECT_FALSE(press_flag);
    }
}

TEST_F(PageBar, ButtonsHighlightUnderThePointerAndOnePageSongListsIgnoreThem) {
    at(9, 630, 515);
    EXPECT_TRUE(h_bar.icon_state[2]);
    EXPECT_TRUE(press_flag);
    at(0x10, 100, 100);  // moved away
    EXPECT_FALSE(h_bar.icon_state[2]);
    at(8, 100, 100);

    VGA_SongTPage = 1;
    for (int x : {160, 630}) {
        at(9, x, 515);
        at(8, x, 515);
        EXPECT_EQ(VGA_Current_Page, 0);
        EXPECT_FALSE(press_flag);
    }
}

class PinyinBar : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        vga_3th_pinyin_bar_forget();
        singer.pingyin_d[1] = Rect{1200, 100, 30, 500};
    }
    void TearDown() override {
        vga_3th_pinyin_bar_forget();
        ShellScreen::TearDown();
    }
};

TEST_F(PinyinBar, TheGeneratedPictureSizesTheBarAndItsLetter) {
    use_generated_skin();
    ASSERT_NE(get_pinyin_bar_surface(), nullptr);
    Rect r;
    EXPECT_EQ(get_pinyin_bar_rect(&r), 0);
    EXPECT_EQ(r.x, 1140);
    EXPECT_EQ(r.y, 115);
    EXPECT_EQ(r.w, 56);         // two columns of keys, A to M and N to Z
    EXPECT_GE(r.h, 13 * 30);    // thirteen rows of 30
    show_pinyin_bar();
    EXPECT_EQ(back()[(size_t)(r.y + 1) * 1280 + r.x + 1] >> 24, 0xFFu);  // the opaque frame
    Rect l;
    get_letter_show_rect('B', &l);
    EXPECT_EQ(l.y, 125);
    EXPECT_EQ(l.h, l.w);
    EXPECT_EQ(VGA_3th_Show_letter('B', &l), 56);
}

TEST_F(PinyinBar, WithoutThePictureTheBarIsItsPlacementAndIsLeftOut) {
    EXPECT_EQ(get_pinyin_bar_surface(), nullptr);
    Rect r;
    get_pinyin_bar_rect(&r);
    EXPECT_EQ(r.x, 1140);
    EXPECT_EQ(r.y, 115);
    EXPECT_EQ(r.w, 30);
    show_pinyin_bar();  // logs "surface == 0"
    use_generated_skin();
    EXPECT_NE(get_pinyin_bar_surface(), nullptr);  // the next call tries again
}
}  // namespace
