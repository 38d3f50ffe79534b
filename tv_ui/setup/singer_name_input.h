// The singer-name entry of the setup's singer list page: five input methods on the digit keys
// (pinyin with candidates, upper- and lower-case letters by multi-tap, digits, symbols), Delete
// and cancel; the input-method and symbol keys also serve the setup's other text fields. Main
// thread only.
#pragma once
#include "tv_ui/setup/pinyin_lookup.h"

// 1 after a candidate was taken, a character deleted or the method changed; 0 while pinyin
// letters are typed (OK then looks them up instead of committing the name).
extern unsigned char Save_File;
// The multi-tap letter or symbol pending at each position (0 none).
extern char TimeOut_Rt[21];

// Digit keys (48..57) of an open singer-name entry, and Right (72) with no candidate list open.
void Proc_SingerNameInput(char IR_KEY);
// The input-method key (92) on any setup page.
void Proc_ChangeInputMethod(void);
// The caption of the current input method at (85,355).
void setup_input_method_caption(void);
// The guide-vocal key (24) on any setup page: the next symbol, in the symbol method only.
void Proc_SymbolInput(void);
// Delete (85) on a singer list page with an entry open.
void Proc_SingerNameDel(void);
// Back during an entry with no pinyin letters or candidates pending.
void Cancel_SpareInput(void);

// Fills row r's edit buffer with "*:" and the name (null for a new singer) as the entry takes
// it: the trailing spaces dropped, a GBK character never split; the position goes behind it,
// where the red cursor is drawn when cursor is set.
void singer_name_load_row(int r, const char* name, bool cursor = true);
// Clears the multi-tap state, the pinyin text and the candidate pages.
void singer_name_reset_pinyin(void);
// OK with pinyin letters typed: looks them up; none found shows "No Spell" for a second and
// clears them, else the candidate list opens.
void singer_name_pinyin_ok(void);
// Opens the candidate list on its first page: the look-up's candidates, five a page, each
// under its digit key.
void singer_name_show_candidates(void);
