// Which search keys can still lead to a song of the current list: one bit per key, recomputed
// after every rebuild of a song list (main thread).
#pragma once

extern int g_spare_mask_bit;   // letters: bit n for 'a' + n
extern int g_words_mask_bit;   // word count: bit n for n + 1 words, bit 9 ten or more
extern int g_number_mask_bit;  // digits: bit n for digit n
extern int g_bihua_mask_bit;   // strokes: bit n for first-stroke class n + 1
extern int g_korea_mask_bit;   // Korean syllables: bit n for korea_word entry n
extern int g_tmp_mask_bit;     // the letter, digit or stroke mask as it was with nothing typed

// Recomputes the mask of the current method over the current list, and sets VGA_Current_Page
// to 0 and VGA_SongTPage to the number of pages.
void Proc_Song_mask_bit(void);
