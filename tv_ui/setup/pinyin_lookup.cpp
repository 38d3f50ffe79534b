/*
 * Turns digit keys into a pinyin syllable, the syllable into a list of characters, and a last
 * digit key into the two bytes of the character chosen. Letters gather in WInput; OK copies them
 * to eng_input, the look-up fills roman_word_temp, and the first page of candidates is drawn.
 * Paging and choosing then work on that table through roman_word_nowpage and select_word, and only
 * while Choice_Font is 1. All of this is global state, so there is one entry at a time, and what
 * one editor leaves unfinished would meet the next unless it is reset.
 */
#include "tv_ui/setup/pinyin_lookup.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/record/roman_dictionary.h"
#include "library/record/roman_word.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
unsigned char ShowInputBox;
unsigned char Choice_Font;
unsigned char Modified_ContentFlag;

namespace {
constexpr int BOX_X0 = 190, BOX_Y0 = 355, BOX_X1 = 400, BOX_Y1 = 390;  // the input box
// This area encloses the input box, so one fill of it wipes the box, its letters and the
// candidates together.
constexpr int AREA_X0 = 185, AREA_Y0 = 347, AREA_X1 = 480, AREA_Y1 = 415;  // the candidate box
constexpr int MESSAGE_X = 230, MESSAGE_Y = 355;
constexpr unsigned MESSAGE_MS = 1000;
constexpr uint64_t READ_FAULT_MS = 300;  // "No dictionary" after the dictionary went unreadable
constexpr char KEY_NEXT = 20, KEY_PREVIOUS = 23, KEY_LEFT = 28, KEY_RIGHT = 72;
// The last cell is index 5 and OK may write a terminator at index 6, so WInput and eng_input need
// at least seven bytes.
constexpr int PINYIN_LETTERS = 6;
const char RIGHT_ARROW[] = "\xA1\xFA", LEFT_ARROW[] = "\xA1\xFB";

void clear_counters(void) { roman_word_total = roman_word_page = roman_word_nowpage = 0; }

void clear_letters(void) {
    NInput = OrgInput = 0;
    NStep = 0;
    NInput_Point = 0;
    memset(WInput, 0, sizeof WInput);
    memset(eng_input, 0, sizeof eng_input);
    eng_input_count = 0;
}

// With first_read the whole entry is emptied, eng_input included, so a caller that passed
// eng_input as the syllable finds it blank afterwards. A failed read of an open dictionary leaves
// the letters as they are.
void no_dictionary(bool first_read) {
    const char* text = setup_umsg[10];
    if (first_read) {
        MTBox(BOX_X0, BOX_Y0, BOX_X1, BOX_Y1, SETUP_PANEL);
        tv_setup_pinyin_reset();
        setup_text32(MESSAGE_X, MESSAGE_Y, SETUP_RED, SETUP_WHITE, text);
        BKNI_Sleep(MESSAGE_MS);
        return;
    }
    setup_text32(MESSAGE_X, MESSAGE_Y, SETUP_RED, SETUP_WHITE, text);
    (void)tv_menu_wait_key(READ_FAULT_MS);  // a key ends the message and is dropped
}

// Candidates first .. first + count - 1 under the digits 1..count, and the page arrows.
void draw_page(int first, int count, bool more, bool earlier) {
    Modified_ContentFlag = 1;
    MTBox(AREA_X0, AREA_Y0, AREA_X1, AREA_Y1, SETUP_PANEL);
    for (int k = 0; k < count && first + k < ROMAN_WORD_MAX; k++) {
        const ROMAN_WORD& w = roman_word_temp[first + k];
        // The two bytes lie in the table in reverse order, so they are swapped to make a printable
        // string.
        const char glyph[3] = {(char)w.wd[1], (char)w.wd[0], '\0'};
        const char digit[2] = {(char)('1' + k), '\0'};
        show_str32((uint16_t)(230 + 40 * k), 382, SETUP_BLUE, SETUP_WHITE, glyph);
        show_str32((uint16_t)(240 + 40 * k), 350, SETUP_BLUE, SETUP_WHITE, digit);
    }
    if (more) show_str32(435, 355, SETUP_BLUE, SETUP_WHITE, RIGHT_ARROW);
    if (earlier) show_str32(190, 355, SETUP_BLUE, SETUP_WHITE, LEFT_ARROW);
}
}  // namespace

int TVSetupRoman_find_word(const char* instring) {
    // Cleared before the first possible failure, so that a look-up that fails never leaves the
    // total or pages of the one before.
    clear_counters();
    const int s = roman_syllable_index(instring);
    if (s < 0) return -1;
    if (g_ROMAN_FILE == nullptr) {
        no_dictionary(true);
        return -1;
    }
    const int n = roman_dictionary_read(g_ROMAN_FILE, s, roman_word_temp, ROMAN_WORD_MAX);
    if (n < 0) {
        no_dictionary(false);
        return -1;
    }
    roman_word_total = n;
    return 0;
}

void TVSetupRoman_Show_Word(void) {
    if (eng_input[0] == '\0') return;
    // A syllable without characters has nothing to choose: it is met as one not found.
    if (TVSetupRoman_find_word(eng_input) != 0 || roman_word_total <= 0) {
        Choice_Font = 0;
        MTBox(BOX_X0, BOX_Y0, BOX_X1, BOX_Y1, SETUP_PANEL);
        setup_text32(MESSAGE_X, MESSAGE_Y, SETUP_RED, SETUP_WHITE, setup_umsg[11]);
        BKNI_Sleep(MESSAGE_MS);
        MTBox(AREA_X0, AREA_Y0, AREA_X1, AREA_Y1, SETUP_PANEL);
        tv_setup_pinyin_reset();
        return;
    }
    tv_setup_pinyin_offer();
}

void tv_setup_pinyin_offer(void) {
    // The total may have been set by another caller, so it is held to the size of the table before
    // pages are counted from it. The page count rounds up: 12 candidates at five a page give (12 +
    // 4) / 5 = 3 pages.
    roman_word_total = std::clamp(roman_word_total, 0, ROMAN_WORD_MAX);
    Choice_Font = 1;
    roman_word_page = (roman_word_total + ROMAN_WORD_PAGE - 1) / ROMAN_WORD_PAGE;
    roman_word_nowpage = 0;
    select_word = std::min(roman_word_total, ROMAN_WORD_PAGE);
    draw_page(0, select_word, roman_word_total > ROMAN_WORD_PAGE, false);
}

void TVSetupRoman_ShowNextPage(int page) {
    if (roman_flag == 0 || page < 0 || page >= roman_word_page) return;
    const bool last = page == roman_word_page - 1;
    // Only the last page can be short. Of 12 candidates page 2 holds 2, so only the digits 1 and 2
    // choose there; of 10, the rest is 0 and page 1 is a full five.
    const int rest = roman_word_total % ROMAN_WORD_PAGE;
    select_word = last && rest != 0 ? rest : ROMAN_WORD_PAGE;
    roman_word_nowpage = page;
    draw_page(ROMAN_WORD_PAGE * page, select_word, !last, page > 0);
}

bool tv_setup_pinyin_letter(char key) {
    if (key < '2' || key > '9') return false;
    if (ShowInputBox == 0) {
        ShowInputBox = 1;
        MTBox(BOX_X0, BOX_Y0, BOX_X1, BOX_Y1, SETUP_YELLOW);
        MTCursor(BOX_X0, BOX_Y0, SETUP_RED, 0);
    }
    if (key != OrgInput) NStep = 0;
    const char c = (char)tolower(MTABC_Input(key));
    InputTimer = 0;
    // A change of NInput against OrgInput means that a new letter has begun, and the cell moves
    // on; otherwise the letter overwrites its own cell, which is how repeated presses cycle in
    // place. At the sixth cell the position stops, so further letters replace the last one.
    if (NInput != OrgInput) {
        OrgInput = NInput;
        NInput_Point = std::min(NInput_Point + 1, PINYIN_LETTERS - 1);
    }
    const int x = BOX_X0 + 16 * NInput_Point;
    MTBox(x, BOX_Y0, x + 16, BOX_Y1, SETUP_YELLOW);
    const char text[2] = {c, '\0'};
    show_str32((uint16_t)x, BOX_Y0, SETUP_BLUE, SETUP_WHITE, text);
    WInput[NInput_Point] = c;
    InputTimer = 1;
    return true;
}

namespace {
void draw_box(void) {
    MTBox(BOX_X0, BOX_Y0, BOX_X1, BOX_Y1, SETUP_YELLOW);
    show_str32(BOX_X0, BOX_Y0, SETUP_BLUE, SETUP_WHITE, WInput);
    MTCursor(BOX_X0 + 16 * NInput_Point, BOX_Y0, SETUP_RED, 0);
}
}  // namespace

void tv_setup_pinyin_right(void) {
    if (WInput[0] == '\0') return;
    // Forgetting the last key makes the next press start a fresh letter even when it is the same
    // key, as two letters of one key in a row need.
    NInput = OrgInput = 0;
    NStep = 0;
    InputTimer = 0;
    if (WInput[NInput_Point] != '\0') NInput_Point = std::min(NInput_Point + 1, PINYIN_LETTERS - 1);
    draw_box();
}

bool tv_setup_pinyin_backspace(void) {
    // A letter still being cycled sits under the cursor, while a finished one lies just before it.
    // Stepping past the pending letter makes both cases alike: in "ni" with the i pending, the
    // position goes from 1 to 2, then back to 1, and the i is erased. A filled sixth cell has no
    // cell behind it, so there the position stays and that cell is erased.
    if (OrgInput != 0 && WInput[NInput_Point] != '\0') NInput_Point = std::min(NInput_Point + 1, PINYIN_LETTERS - 1);
    NInput = OrgInput = 0;
    NStep = 0;
    InputTimer = 0;
    int& p = NInput_Point;
    if (!(p == PINYIN_LETTERS - 1 && WInput[p] != '\0') && p > 0) p--;
    WInput[p] = '\0';
    if (WInput[0] != '\0') {
        draw_box();
        return true;
    }
    ShowInputBox = 0;
    NInput_Point = 0;
    MTBox(BOX_X0, BOX_Y0, BOX_X1, BOX_Y1, SETUP_PANEL);
    return false;
}

bool tv_setup_pinyin_ok(void) {
    if (WInput[0] == '\0') return false;
    // The cursor may stand on the last letter or on the empty cell after it. For "ni" that gives
    // an end of 2 or 3, and strnlen copies two letters either way.
    const int end = std::clamp(NInput_Point + 1, 1, PINYIN_LETTERS);
    WInput[end] = '\0';
    memset(eng_input, 0, sizeof eng_input);
    memcpy(eng_input, WInput, strnlen(WInput, (size_t)end));
    eng_input_count = (uint8_t)strlen(eng_input);
    TVSetupRoman_Show_Word();
    return true;
}

bool tv_setup_pinyin_page_key(char key, bool arrows) {
    if (Choice_Font != 1) return false;
    const bool next = key == KEY_NEXT || (arrows && key == KEY_RIGHT);
    const bool previous = key == KEY_PREVIOUS || (arrows && key == KEY_LEFT);
    if (!next && !previous) return false;
    // From here on the key counts as used even when there is no page to turn to, so paging stops
    // at both ends and the editor does not act on the key.
    if (eng_input[0] == '\0') return true;
    if (next && roman_word_nowpage + 1 < roman_word_page) TVSetupRoman_ShowNextPage(roman_word_nowpage + 1);
    if (previous && roman_word_nowpage > 0) TVSetupRoman_ShowNextPage(roman_word_nowpage - 1);
    return true;
}

bool tv_setup_pinyin_candidate(char key, char out[2]) {
    if (Choice_Font != 1) return false;
    const int d = key - '0';
    if (d < 1 || d > select_word) return false;
    // On the second page (roman_word_nowpage 1) the key 3 gives 5 * 1 + 3 - 1 = 7, the eighth
    // candidate.
    const int i = ROMAN_WORD_PAGE * roman_word_nowpage + d - 1;
    if (i >= roman_word_total || i >= ROMAN_WORD_MAX) return false;
    out[0] = (char)roman_word_temp[i].wd[1];
    out[1] = (char)roman_word_temp[i].wd[0];
    return true;
}

// The candidate counters keep their old values here; with Choice_Font at 0 neither the paging nor
// the choosing looks at them, and the next look-up clears them.
void tv_setup_pinyin_taken(void) {
    MTBox(AREA_X0, AREA_Y0, AREA_X1, AREA_Y1, SETUP_PANEL);
    Choice_Font = 0;
    ShowInputBox = 0;
    clear_letters();
}

void tv_setup_pinyin_close(int right_x) {
    MTBox(AREA_X0, AREA_Y0, right_x, AREA_Y1, SETUP_PANEL);
    tv_setup_pinyin_reset();
}

void tv_setup_pinyin_reset(void) {
    Choice_Font = 0;
    ShowInputBox = 0;
    InputTimer = 0;
    clear_letters();
    clear_counters();
    select_word = 0;
}
