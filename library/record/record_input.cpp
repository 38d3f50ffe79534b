// The detail input page's small routines: word count, width of the last character, the full
// field notice, the pinyin letter line and the reset of the letter input.
#include <algorithm>

#include "library/add_song.h"
#include "library/delete/delete_pages.h"
#include "library/record/detail_layout.h"
#include "library/record/pinyin_entry.h"
#include "library/record/record_list.h"
#include "library/record/roman_word.h"
#include "library/record_page.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;

// Null when songinfo_page lies outside COPYDATA; both callers then answer 1, their smallest
// result.
SONGDATA* edited_entry(void) {
    return songinfo_page >= 0 && songinfo_page < COPYDATA_ROWS ? &COPYDATA[songinfo_page] : nullptr;
}
}  // namespace

int MTCopy_Calculate_Cnt(void) {
    const SONGDATA* e = edited_entry();
    if (e == nullptr) return 1;
    // Keeps the scan inside the name even if Enter_Count has run past it.
    const int n = (int)std::min<uint32_t>(Enter_Count, sizeof e->SongName);
    int words = 0;
    bool in_word = false;
    for (int k = 0; k < n; k++) {
        const unsigned char b = (unsigned char)e->SongName[k];
        // Each double-byte character is a word of its own, while single bytes count once per run.
        // "My Love" gives 2, and two double-byte characters followed by "OK" give 3, because
        // in_word is cleared after each of them.
        if (b & 0x80) {
            words++;
            in_word = false;
            k++;  // its second byte
        } else if (b == ' ') {
            in_word = false;
        } else if (!in_word) {
            words++;
            in_word = true;
        }
    }
    // An empty or blank name still counts as 1, and 12 words are reported as 10.
    return std::clamp(words, 1, 10);
}

int MTCopy_Check_Clean_Word(void) {
    const SONGDATA* e = edited_entry();
    if (e == nullptr || (USER_INPUT_STATUS != 2 && USER_INPUT_STATUS != 3)) return 1;
    const char* field = USER_INPUT_STATUS == 2 ? e->SongName : e->Singer;
    const int size = USER_INPUT_STATUS == 2 ? (int)sizeof e->SongName : (int)sizeof e->Singer;
    const int count = (int)Enter_Count;
    if (count <= 0) return 1;
    // One past a full field points at its last byte.
    const int last = std::min(count == size + 1 ? size - 1 : count - 1, size - 1);
    // Walks from the start because a byte alone does not tell whether it is the second half of a
    // character. For "A" and one double-byte character last is 2: the step at 0 has width 1, the
    // one at 1 has width 2 and passes last, so 2 is returned.
    for (int k = 0; k <= last;) {
        const int width = (unsigned char)field[k] > 0x7E ? 2 : 1;
        if (k + width > last) return width;
        k += width;
    }
    return 1;
}

void MTCopy_Show_Input_Full_Msg(void) { delete_notice(record_x(317), 382, record_x(465), 420, record_x(327), 385, Add_Song[71]); }

void MTCopy_Show_Chinese_Input(void) {
    if (INPUTMODE_SELECT_STATUS != 0) return;
    // Wipes the old line first, so that a shorter one after a delete leaves no letters behind.
    Record_Detail_Restore_OSD((short)record_x(216), 385, 112, 36);
    tv_menu_literal(record_x(221), 385, WHITE, BLACK, eng_input);
    MTCopy_Show_Cursor(1, 0);
    Shwo_TVContentOnHDSurface();
}

void MTCopy_Init_Input_Val(void) {
    OrgInput = 0;
    NStep = 0;
    // Closes the candidate page in state only; a caller with a page on screen must restore that
    // area itself, as roman_entry_pick does.
    sel_word = 0;
    select_word = 0;
    InputTimer = 0;
    MTRoman_Initial();
}
