// The pinyin entry shared by the setup's text editors (the singer lists, the personalized
// message, the song information editor): the letters typed in the input box (WInput), the
// dictionary look-up of the syllable, the candidate box five characters a page, its paging
// keys, OK and Back. How a chosen character enters the text is each editor's. Main thread only.
#pragma once

// 1 while the input box is drawn; 1 while the candidate box is shown (the digit keys then
// choose a candidate).
extern unsigned char ShowInputBox;
extern unsigned char Choice_Font;
// Drawing candidates sets Modified_ContentFlag (setup_menu.h).

// Looks instring up: 0 when it is a syllable of the table and its characters (at most 1024)
// were read into roman_word_temp, -1 otherwise. A dictionary that is not open or cannot be
// read shows "No dictionary".
int TVSetupRoman_find_word(const char* instring);
// Looks eng_input up and draws the first candidate page; a syllable not found shows
// "No Spell" for a second and empties the whole entry.
void TVSetupRoman_Show_Word(void);
// Draws candidate page `page` (from 0), with its arrows.
void TVSetupRoman_ShowNextPage(int page);

// A digit key typing pinyin into the input box (keys 2-9; 0 and 1 type nothing): the box opens
// on the first letter, the same key again cycles the letter in place, another key moves on (six
// letters at most); the pause timer is started. False when the key typed nothing.
bool tv_setup_pinyin_letter(char key);
// Right (or the pause timer's Right) with letters in the box: the box cursor moves on.
void tv_setup_pinyin_right(void);
// Delete with letters in the box: the pending letter counts as typed, then the last letter
// goes; false when none is left (the box is then closed).
bool tv_setup_pinyin_backspace(void);
// Offers the candidates of the last look-up (roman_word_total of roman_word_temp), first page.
void tv_setup_pinyin_offer(void);

// OK with pinyin letters in the box: ends them behind the current letter and looks them up.
// False (nothing done) when the box holds no letter.
bool tv_setup_pinyin_ok(void);
// Keys 20 / 23 (and Right / Left when arrows is set) while the candidate box is shown: the
// next or previous page. True when the key was the box's.
bool tv_setup_pinyin_page_key(char key, bool arrows);
// The candidate a digit key chooses on the page shown ('1'..'5'), GBK lead byte first in
// out[0]: false when the key chooses none.
bool tv_setup_pinyin_candidate(char key, char out[2]);
// After a candidate went into the text: the candidate area cleared, the entry emptied.
void tv_setup_pinyin_taken(void);
// Back with the candidate box or letters open: paints the area up to right_x in the page
// colour and empties the entry; the editor's text stays.
void tv_setup_pinyin_close(int right_x);
// Empties the entry: letters, multi-tap state, syllable, candidates and their pages.
void tv_setup_pinyin_reset(void);
