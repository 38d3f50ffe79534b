// The pinyin look-up's hand-over: the pinyin text asked for and the candidate characters found,
// shown five a page by the TV setup and eight a page by the recording pages. Main thread only.
#pragma once
#include <cstdint>

// One candidate: a GBK character, its first byte in wd[1] and its second in wd[0].
typedef struct _Roman_Word {
    unsigned char wd[2];
} ROMAN_WORD;
static_assert(sizeof(ROMAN_WORD) == 2);

constexpr int ROMAN_WORD_MAX = 1024;
constexpr int ROMAN_WORD_PAGE = 5;  // candidates a page of the TV setup

extern char eng_input[7];  // the pinyin text (eng_input_count letters, library/add_song.h)
extern ROMAN_WORD roman_word_temp[ROMAN_WORD_MAX];
extern int roman_word_total;    // candidates found
extern int roman_word_page;     // pages of them
extern int roman_word_nowpage;  // page shown, from 0
extern int select_word;         // candidates on the page shown

// The symbols of the symbol input, the last one a space; symbol_count (library/add_song.h) is
// the one on show, 16 meaning the next press starts again at the first.
extern const char RECORD_SYMBOL[18];

// The pinyin initial of the GBK character at offset sernum of the initial-letter table
// (lead byte x 94 + second byte - 16703): the table's byte, 0 when none could be read, -1 when
// the table cannot be opened.
int Analysis_Find_Index(unsigned int sernum);
