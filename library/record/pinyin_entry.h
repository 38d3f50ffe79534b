// Pinyin entry of the recording pages' text fields: the syllable look-up, the candidate page
// (eight characters a page, picked by the digit keys) and the keys that drive them. The letters
// typed are eng_input / eng_input_count, the candidates roman_word_temp (roman_word.h). The
// dictionary is available only while roman_flag is set and g_ROMAN_FILE is open. Main thread.
#pragma once

constexpr int ROMAN_PAGE_WORDS = 8;  // candidates a page
extern unsigned char sel_word;       // 1 while a candidate page is open

// Empties the letters, the candidates and the tapping state.
void MTRoman_Initial(void);
// Looks instring up: 0 with the candidates (at most 1024) in roman_word_temp and their number in
// roman_word_total; -1 for a syllable not in the table or a dictionary that cannot be read (after
// an unreadable dictionary, up to 300 ms of waiting for a key, which is dropped).
int MTRoman_find_word(const char* instring);
// Draws candidate page `page` (from 0) under the detail page's fields and sets select_word.
void Chinese_Roman_Page(int page);

// The keys of the pinyin entry on the detail page. Each returns 1 when the key is left to the
// field's own handling, 0 when the pinyin entry used it.
// Digit 2-9 with no candidate page open: a multi-tap letter (a seventh replaces the sixth).
int roman_entry_letter(char key);
// [Enter]: the pending letter counts, the letters are looked up and page 0 opens, or "No Spell".
int roman_entry_enter(void);
// Next (20, right) / previous (23, left) page; up and down do nothing while a page is open.
int roman_entry_page_key(char key);
// Digit 1..select_word with a page open: the candidate goes into the song name
// (USER_INPUT_STATUS 2) or singer (3) of entry songinfo_page at Enter_Count, unless the field is
// full ("Input full"); the entry is emptied either way.
int roman_entry_pick(char key);
// [Delete]: closes the candidate page, the pending letter counts and the last letter goes.
int roman_entry_delete(void);
