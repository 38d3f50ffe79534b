// The singer list builder: categories, typed input, pages and the key masks.
#include <gtest/gtest.h>

#include "tests/vexo_vga/classic/list_fixture.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// The cases expect numbers in this table's order, so moving a row breaks them. Letters are matched
// against the third field without regard to case: "zh" finds both ZHANG and zhou.
const std::vector<SINGERDATA> kSingers = {
    list_singer("1001", "ZHANG", "ZHANG"), list_singer("r001", "zhou", "zhou"), list_singer("2001", "LI", "LI"),
    list_singer("3001", "大人甲", "DRJ"),   list_singer("5001", "WANG", "WANG"), list_singer("t001", "ZHAO", "ZHAO"),
    list_singer("v001", "A大人", "ADR"),    list_singer("9001", "ZHUAN", "ZHUAN"), list_singer("z001", "MA", "MA"),
    list_singer("4001", "ZHUQI", "ZHUQI"),
};

// A non-null strokes selects stroke input; text is passed on only otherwise, so the null text of
// the stroke rows never reaches type().
struct Case {
    const char* what;
    char category;
    int method;
    const char* text;
    const char* strokes;
    Names expected;
};

TEST(SingerList, CategoriesAndTypedInput) {
    // A category gathers several first characters of the number: '3' takes 3001, 5001, t001 and
    // v001, while '8' takes the whole table. Handwriting compares from the start of the name, so
    // 大人 finds 大人甲 but not A大人. Strokes 13 find the same row because 大 has class 1 and 人 class 3.
    const Case cases[] = {
        {"all singers", '8', 2, "", nullptr,
         {"1001", "r001", "2001", "3001", "5001", "t001", "v001", "9001", "z001", "4001"}},
        {"category 1", '1', 2, "", nullptr, {"1001", "r001"}},
        {"category 3", '3', 2, "", nullptr, {"3001", "5001", "t001", "v001"}},
        {"category 7", '7', 2, "", nullptr, {"9001", "z001"}},
        {"letters zh", '8', 2, "zh", nullptr, {"1001", "r001", "t001", "9001", "4001"}},
        {"six letters", '8', 2, "zhangx", nullptr, {}},
        {"handwriting", '8', 0, "大人", nullptr, {"3001"}},
        {"word count with text", '8', 3, "a", nullptr, {}},
        {"strokes 13", '8', 1, nullptr, "13", {"3001"}},
        {"six strokes", '8', 1, nullptr, "111111", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListMachine m;
        m.load({}, {}, kSingers);
        g_VGA_Current_Singer_Type = c.category;
        g_vga_navigation_flag = c.method;
        if (c.strokes) ListMachine::type_strokes(c.strokes);
        else ListMachine::type(c.text);
        VGA_Make_SingerList(0);
        EXPECT_EQ(ListMachine::singers_listed(), c.expected);
        EXPECT_EQ(VGA_SingerCurrent_Page, 0);
    }
}

// A sixth stroke is compared with nothing: a row of five never runs into the next singer's.
TEST(SingerList, SixStrokesNeverReachTheNextRow) {
    ListMachine m;
    // The first name is five characters of class 1 and the next row opens with another, so a
    // comparison that read on would find a sixth 1 and list 1001 for 111111.
    m.load({}, {}, {list_singer("1001", "一一一一一", "YYYYY"), list_singer("1002", "一", "Y")});
    g_VGA_Current_Singer_Type = '8';
    g_vga_navigation_flag = 1;
    ListMachine::type_strokes("11111");
    VGA_Make_SingerList(0);
    EXPECT_EQ(ListMachine::singers_listed(), Names({"1001"}));
    ListMachine::type_strokes("111111");
    VGA_Make_SingerList(0);
    EXPECT_EQ(VGA_SingerListCount, 0);
}

TEST(SingerList, PagesOfEachSkin) {
    ListMachine m;
    g_VGA_Current_Singer_Type = '8';
    m.load({}, {}, {});
    VGA_Make_SingerList(0);
    EXPECT_EQ(VGA_SingerTPage, 0);
    // Seventeen singers at eight a page make 8 + 8 + 1, three pages. With VGA_BG at 2 the page
    // size is singer.total, so 16 + 1 gives two.
    m.load({}, {}, std::vector<SINGERDATA>(17, list_singer("1001", "LI", "LI")));
    VGA_Make_SingerList(0);
    EXPECT_EQ(VGA_SingerTPage, 3);
    g_SetupData.VGA_BG = 2;
    singer.total = 16;
    VGA_Make_SingerList(0);
    EXPECT_EQ(VGA_SingerTPage, 2);
    g_SetupData.VGA_BG = 0;
}

TEST(SingerList, LetterAndStrokeMasks) {
    ListMachine m;
    m.load({}, {}, {list_singer("1001", "大人甲", "ZHANG"), list_singer("1002", "大我", "ZHANX"),
                    list_singer("1003", "大是", "ZHAN"), list_singer("1004", "AB", "AB")});
    g_VGA_Current_Singer_Type = '8';
    g_vga_navigation_flag = 2;
    ListMachine::type("zhan");
    VGA_Make_SingerList(0);
    // ZHANG and ZHANX go on with g and x, bits 6 and 23; ZHAN ends where the text ends and adds no
    // bit.
    EXPECT_EQ(g_spare_mask_bit, 1 << ('g' - 'a') | 1 << ('x' - 'a'));
    ListMachine::type("zhang");
    VGA_Make_SingerList(0);
    EXPECT_EQ(g_spare_mask_bit, 0);

    g_vga_navigation_flag = 1;
    ListMachine::type_strokes("1");  // 大: the second characters 人 我 是 lead on
    VGA_Make_SingerList(0);
    // Class n sets bit n - 1: 人 and 我 are class 3 and share bit 2, 是 is class 2 and sets bit 1.
    EXPECT_EQ(g_bihua_mask_bit, 1 << 2 | 1 << 1);
}
}  // namespace
