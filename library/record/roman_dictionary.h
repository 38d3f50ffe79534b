// The pinyin dictionary (font/dic.txt): for each syllable of ROMAN_TABLE, in table order, a
// 4-byte entry (the number of its characters, then the index of its first character, both
// 16-bit big-endian), then the character table, two bytes (a GBK code, lead byte first) each.
// Shared by the TV setup's pinyin entry and the touch screen's pinyin keyboard.
#pragma once
#include <cstdio>

#include "library/record/roman_word.h"

constexpr long ROMAN_DIC_HEADER_BYTES = 417L * 4;

// The index of syllable in ROMAN_TABLE (exact, case-sensitive), or -1.
int roman_syllable_index(const char* syllable);
// Reads entry s of the dictionary: false when the file does not reach it.
bool roman_dictionary_entry(FILE* dic, int s, unsigned* count, unsigned* first);

// Reads the characters of syllable s into out (room entries at most; a count past the file's
// end gives what the file holds): their number, or -1 when the entry or the character table
// cannot be reached.
int roman_dictionary_read(FILE* dic, int s, ROMAN_WORD* out, int room);
