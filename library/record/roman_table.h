// The pinyin syllable table of the pinyin text entry, shared with the touch screen's pinyin
// keyboard. The syllables are lower-case letters (the vowel ü written v), 1 to 6 of them, in
// ascending byte order with none twice; the index of a syllable selects its entry in the pinyin
// dictionary (g_ROMAN_FILE). Read-only.
#pragma once

constexpr int ROMAN_TABLE_COUNT = 417;
constexpr int ROMAN_SYLLABLE_MAX_LETTERS = 6;

extern const char* const ROMAN_TABLE[ROMAN_TABLE_COUNT];
