// The key masks computed after a song list rebuild.
#include <gtest/gtest.h>

#include "tests/vexo_vga/classic/list_fixture.h"

namespace {
int bit(char c) { return 1 << (c - 'a'); }

TEST(SongMasks, LettersFollowingTheTypedText) {
    ListMachine m;
    m.load({{.no = "00000001", .word = "ABC"}, {.no = "00000002", .word = "AXY"}, {.no = "00000003", .word = "XAB"}});
    ListMachine::type("a");
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(g_spare_mask_bit, bit('b') | bit('x'));

    g_tmp_mask_bit = 0;
    ListMachine::type("");
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(g_spare_mask_bit, bit('a') | bit('x'));
    EXPECT_EQ(g_tmp_mask_bit, g_spare_mask_bit);

    // Anywhere in the initials: the letter after the first occurrence.
    g_basic_setting.SearchSong = 1;
    ListMachine::type("ab");
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(ListMachine::listed(), Names({"00000001", "00000003"}));
    EXPECT_EQ(g_spare_mask_bit, bit('c'));
}

TEST(SongMasks, EmptyTextCopiesDigitAndStrokeMasks) {
    ListMachine m;
    m.load({{.no = "10000001", .name = "大人"}, {.no = "30000002", .name = "是"}, {.no = "50000003", .name = "AB"}});
    g_vga_navigation_flag = 4;
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(g_number_mask_bit, 1 << 1 | 1 << 3 | 1 << 5);
    EXPECT_EQ(g_tmp_mask_bit, g_number_mask_bit);

    g_vga_navigation_flag = 1;
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(g_bihua_mask_bit, 1 << 0 | 1 << 1);
    EXPECT_EQ(g_tmp_mask_bit, g_bihua_mask_bit);
    ListMachine::type_strokes("1");  // after 大 comes 人
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(g_bihua_mask_bit, 1 << 2);
}

// A chosen word count leaves every mask as the list before it left them.
TEST(SongMasks, ChosenWordCountLeavesTheMasks) {
    ListMachine m;
    m.load({{.no = "00000001", .cnt = '2'}, {.no = "00000002", .cnt = '<'}, {.no = "00000003", .cnt = ':'}});
    g_vga_navigation_flag = 3;
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(g_words_mask_bit, 1 << 1 | 1 << 9);
    g_spare_mask_bit = 5;
    VGA_Make_SongList(2, '2');
    EXPECT_EQ(ListMachine::listed(), Names({"00000001"}));
    EXPECT_EQ(g_words_mask_bit, 1 << 1 | 1 << 9);
    EXPECT_EQ(g_spare_mask_bit, 5);
}

TEST(SongMasks, KoreanSyllables) {
    ListMachine m;
    m.load({{.no = "00000001", .name = "\xB0\xA1\xB0\xA1", .language = '6'},
            {.no = "00000002", .name = "\xC7\xCF", .language = '6'},
            {.no = "00000003", .name = "AB", .language = '6'}});
    g_VGA_Current_Language = '6';
    g_current_search_type = 3;
    g_spare_mask_bit = bit('a') | bit('z');  // lights of the list before
    VGA_Make_SongList(3, 0);
    EXPECT_EQ(g_korea_mask_bit, 1 << 0 | 1 << 13);
    EXPECT_EQ(g_spare_mask_bit, 0);  // no letter key stays lit on a Korean list
}
}  // namespace
