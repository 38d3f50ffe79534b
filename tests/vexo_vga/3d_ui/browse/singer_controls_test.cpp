// The singer page's controls: categories, the letter bar and its input box, the tiles' hover
// and the singer a tap opens.
#include <gtest/gtest.h>

#include "vexo_vga/3d_ui/browse/singer_list_rig.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/vga_pages.h"

namespace {
class SingerControls : public SingerListRig {
protected:
    void SetUp() override {
        SingerListRig::SetUp();
        open_page();
    }
    // Whether every listed singer's class byte is one of the category's.
    static bool lists_only(const char* classes) {
        for (int k = 0; k < VGA_SingerListCount; k++)
            if (strchr(classes, g_SingerData[search_singer_result[k]].sno[0]) == nullptr) return false;
        return true;
    }
    static Point backspace() {
        const Rect& b = pingyin.del_icon_c[0];
        return Point{b.x + 20, b.y + b.h / 2};
    }
    static Point clear_button() {
        const Rect& b = pingyin.del_icon_c[0];
        return Point{b.x + 117 + 20, b.y + b.h / 2};
    }
    // The back buffer's pixels of the input box.
    static std::vector<uint32_t> box_pixels() {
        const Rect& d = pingyin.del_icon_d[0];
        std::vector<uint32_t> out;
        for (int y = d.y; y < d.y + d.h; y++)
            for (int x = d.x; x < d.x + d.w; x++) out.push_back(at_back(x, y));
        return out;
    }
};

TEST_F(SingerControls, CategoriesChooseTheListFromItsFirstPage) {
    static const char* const kSets[] = {"1r", "2s", "35tv", "46uw", "7x", "8y", "9z", nullptr};
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        // From page 2 of all singers with a letter typed.
        singer.opt_select = 7;
        g_VGA_Current_Singer_Type = '8';
        strcpy(g_VGA_Spare_Input, "z");
        VGA_Make_SingerList_3th();
        Show_SingerList_3th(1);
        tap(centre(singer.opt_s[i]));
        EXPECT_EQ(singer.opt_select, i);
        EXPECT_EQ(g_VGA_Current_Singer_Type, '1' + i);
        EXPECT_STREQ(g_VGA_Spare_Input, "");
        EXPECT_EQ(VGA_SingerListCount, count_of_category(i));
        if (kSets[i] != nullptr) { EXPECT_TRUE(lists_only(kSets[i])); }
        EXPECT_EQ(VGA_SingerCurrent_Page, 0);
    }
}

// A category is chosen only by a release on the entry that was pressed; the panel's last entry
// toggles the panel and remakes nothing.
TEST_F(SingerControls, CategoryPressAndReleaseMustMatch) {
    const Point a = centre(singer.opt_s[1]), b = centre(singer.opt_s[2]);
    pass(9, a.x, a.y);
    pass(8, b.x, b.y);
    EXPECT_EQ(singer.opt_select, 7);
    EXPECT_EQ(singer.opt_click_state, -1);
    EXPECT_EQ(vga_3th_singer_opt_cmd(singer.opt_total - 1), 0);
    EXPECT_EQ(singer.opt_flag, -1);
    EXPECT_EQ(vga_3th_singer_opt_cmd(singer.opt_total - 1), 0);
    EXPECT_EQ(singer.opt_flag, 0);
    EXPECT_EQ(singer.opt_select, 7);
}

TEST_F(SingerControls, LetterKeyRectangles) {
    Rect B{};
    get_pinyin_bar_rect(&B);
    EXPECT_EQ(B.x, singer.pingyin_d[1].x - 60);
    EXPECT_EQ(B.y, singer.pingyin_d[1].y + 15);
    struct Case {
        int i, result, x, y;
    } cases[] = {{0, 0, B.x, B.y},
                 {12, 0, B.x, B.y + 12 * B.h / 13},
                 {13, 0, B.x + B.w / 2, B.y},
                 {25, 0, B.x + B.w / 2, B.y + 12 * B.h / 13},
                 {26, -1, 0, 0},
                 {-1, -1, 0, 0}};
    for (const Case& c : cases) {
        Rect r{};
        EXPECT_EQ(Singer_pingyin_proc_Rect(c.i, &r), c.result) << c.i;
        if (c.result != 0) continue;
        EXPECT_EQ(r.x, c.x) << c.i;
        EXPECT_EQ(r.y, c.y) << c.i;
        EXPECT_EQ(r.w, B.w / 2);
        EXPECT_EQ(r.h, B.h / 13);
    }
    EXPECT_EQ(Singer_pingyin_proc_Rect(0, nullptr), -1);
}

// A letter no singer of the category begins with is taken, then taken back: the whole category
// is listed and the box shows no letter.
TEST_F(SingerControls, LetterThatEmptiesTheListIsTakenBack) {
    tap(centre(singer.opt_s[0]));
    ASSERT_EQ(VGA_SingerListCount, count_of_category(0));
    pingyin.del_state = true;
    type_letter('z' - 'a');
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(VGA_SingerListCount, count_of_category(0));
    const std::vector<uint32_t> shown = box_pixels();
    pingyin_icon_disp();
    EXPECT_TRUE(shown == box_pixels()) << "the box shows a letter that was removed";
}

// A category without singers: the tiles' field says that there is none, in its middle.
TEST_F(SingerControls, AnEmptyListSaysItHasNoSinger) {
    VGA_SingerListCount = 0;
    Show_SingerList_3th(0);
    const Rect& a = singer.area;
    const auto yellow = [](uint32_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) > 0xE0 && (c & 0xFF) < 0x40; };
    int ink = 0;
    for (int y = a.y + a.h / 2 - 16; y < a.y + a.h / 2 + 16; y++)
        for (int x = a.x + a.w / 2 - 80; x < a.x + a.w / 2 + 80; x++) ink += yellow(at_back(x, y));
    EXPECT_GT(ink, 100);
}

TEST_F(SingerControls, TypingAndTheBoxButtons) {
    struct Case {
        const char* what;
        const char* typed;   // through the letter keys first
        const char* action;  // "keys": every key pressed and released; "backspace", "clear"
        const char* after;
        int count;           // -1: not checked
        int page;            // -1: not checked
    } cases[] = {
        {"five letters refuse every key", "zhlxy", "keys", "zhlxy", -1, -1},
        {"backspace without letters", "", "backspace", "", 36, 2},
        {"clear without letters", "", "clear", "", 36, 2},
        {"backspace", "zh", "backspace", "z", 20, 0},
        {"clear", "zh", "clear", "", 36, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_page();
        for (const char* t = c.typed; *t; t++) type_letter(*t - 'a');
        ASSERT_STREQ(g_VGA_Spare_Input, c.typed);
        if (*c.typed == '\0') Show_SingerList_3th(1);  // page 2
        if (strcmp(c.action, "keys") == 0) {
            EXPECT_EQ(g_spare_mask_bit, 0);
            for (int k = 0; k < 26; k++) type_letter(k);
        } else {
            tap(strcmp(c.action, "clear") == 0 ? clear_button() : backspace());
        }
        EXPECT_STREQ(g_VGA_Spare_Input, c.after);
        if (c.count >= 0) { EXPECT_EQ(VGA_SingerListCount, c.count); }
        if (c.page >= 0) { EXPECT_EQ(VGA_SingerCurrent_Page, c.page); }
    }
}

// A press another control took (press_flag) types no letter on its release and is let go.
TEST_F(SingerControls, PressTakenElsewhereTypesNothing) {
    press_flag = true;
    const Point p = key_centre(0);
    g_cur_mousex = p.x;
    g_cur_mousey = p.y;
    g_msflag = 9;
    Singer_pingyin_proc();
    g_msflag = 8;
    Singer_pingyin_proc();
    g_msflag = 0;
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_FALSE(press_flag);
    EXPECT_EQ(singer.py_click_state, -1);
}

// Hovering lights the name under the pointer yellow and puts the one before back to white; a
// name of spaces is never drawn.
TEST_F(SingerControls, HoverLightsTheNameUnderThePointer) {
    const Point t3 = tile_centre(3), t4 = tile_centre(4), t5 = tile_centre(kSpacesName);
    pass(1, t3.x, t3.y);
    EXPECT_GE(singer.list_state[3], 2);
    EXPECT_GT(count_near(name_row(3), true), 0);
    pass(1, t4.x, t4.y);
    EXPECT_EQ(singer.list_state[3], 1);
    EXPECT_GE(singer.list_state[4], 2);
    EXPECT_EQ(count_near(name_row(3), true), 0);
    EXPECT_GT(count_near(name_row(3), false), 0);
    EXPECT_GT(count_near(name_row(4), true), 0);
    plat_graphics2d_record(true);
    pass(1, t5.x, t5.y);
    int drawn = 0;
    for (const PlatG2dRecord& r : plat_graphics2d_records())
        drawn += r.output == g_surface_tbuf && r.output_rect.y == name_row(kSpacesName).y &&
                 r.output_rect.x == name_row(kSpacesName).x;
    EXPECT_EQ(drawn, 0);
    plat_graphics2d_record(false);
}

// A release whose press the names never saw (it closed a search keypad, or went to another name)
// opens nothing: under a finger it lights no name yellow either; under a mouse it lights the name
// it hovers over.
TEST_F(SingerControls, AReleaseThatOpensNothingLightsANameOnlyUnderAMouse) {
    const int kept = g_pointer_source;
    const struct {
        const char* name;
        int source;
        int press;  // -1: outside the names
        bool lit;
    } cases[] = {{"finger, pressed elsewhere", 1, -1, false},
                 {"finger, pressed on another name", 1, 4, false},
                 {"mouse, pressed elsewhere", 2, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_page();
        g_pointer_source = c.source;
        const Point a = c.press >= 0 ? tile_centre(c.press) : Point{1240, 670};
        const Point b = tile_centre(3);
        pass(9, a.x, a.y);
        pass(8, b.x, b.y);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Proc);
        EXPECT_EQ(singer.list_state[3] >= 2, c.lit);
        EXPECT_EQ(count_near(name_row(3), true) > 0, c.lit);
        EXPECT_EQ(count_near(name_row(4), true), 0);
    }
    g_pointer_source = kept;
}

TEST_F(SingerControls, TapOpensTheSingerOfThePageShown) {
    struct Case {
        int press, release;
        bool opened;
    } cases[] = {{5, 5, true}, {5, 6, false}, {-1, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.press << " -> " << c.release);
        open_page();
        Show_SingerList_3th(1);
        ASSERT_EQ(VGA_SingerCurrent_Page, 2);
        strcpy(g_VGA_NSinger, "nobody");
        const Point a = c.press >= 0 ? tile_centre(c.press) : Point{1240, 670};
        const Point b = tile_centre(c.release);
        pass(9, a.x, a.y);
        pass(8, b.x, b.y);
        if (!c.opened) {
            EXPECT_STREQ(g_VGA_NSinger, "nobody");
            EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Proc);
            continue;
        }
        const SINGERDATA& s = g_SingerData[29];
        EXPECT_EQ(memcmp(g_VGA_NSinger, s.sname, 10), 0) << "list position 29";
        EXPECT_EQ(g_VGA_NSinger[10], '\0');
        EXPECT_EQ(g_search_cur_page_bak, 2);
        EXPECT_EQ(g_search_type_bak, 2);
        EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_return_singer);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Song_Proc);
    }
}
}  // namespace
