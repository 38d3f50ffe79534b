// The pinyin syllable table: its order and the entries the dictionary's numbering relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/record/roman_table.h"

TEST(RomanTable, AscendingLowerCaseSyllablesOfOneToSixLetters) {
    for (int s = 0; s < ROMAN_TABLE_COUNT; ++s) {
        const std::string syllable = ROMAN_TABLE[s];
        EXPECT_GE(syllable.size(), 1u) << s;
        EXPECT_LE(syllable.size(), (size_t)ROMAN_SYLLABLE_MAX_LETTERS) << s;
        EXPECT_EQ(syllable.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << syllable;
        if (s > 0) {
            EXPECT_LT(strcmp(ROMAN_TABLE[s - 1], ROMAN_TABLE[s]), 0) << syllable;  // also: none twice
        }
    }
}

// A syllable's index is its entry number in the dictionary: the fixed points of the numbering.
TEST(RomanTable, EntryNumbers) {
    const struct {
        int index;
        const char* syllable;
    } cases[] = {{0, "a"}, {4, "ao"}, {99, "ge"}, {199, "men"}, {299, "shao"}, {416, "zuo"},
                 {189, "lv"}, {190, "lve"}, {221, "ng"}, {257, "q"}, {314, "shw"}};
    for (const auto& c : cases) EXPECT_STREQ(ROMAN_TABLE[c.index], c.syllable) << c.index;
}
