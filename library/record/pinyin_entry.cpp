// The pinyin entry of the recording pages: look-up, candidate pages and their keys.
#include "library/record/pinyin_entry.h"

#include <cctype>
#include <cstring>

#include "core/settings/side_settings.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/delete/delete_pages.h"
#include "library/record/detail_layout.h"
#include "library/record/record_list.h"
#include "library/record/record_wizard.h"
#include "library/record/roman_dictionary.h"
#include "library/record/roman_word.h"
#include "library/record_page.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Decides what a key does here: at 0 the digits build letters in eng_input and Enter looks them
// up; at 1 they pick from roman_word_temp, and new letters are refused. Enter sets it once
// candidates are found; a pick clears it through MTCopy_Init_Input_Val, a delete through
// close_page.
unsigned char sel_word;  // main thread only

namespace {
constexpr uint32_t YELLOW = 0xFFFFFF00, BLACK = 0xFF000000;
constexpr int PAGE_X = 115, PAGE_Y = 315, PAGE_W = 416, PAGE_H = 70;  // the candidate area
constexpr int LETTERS_X = 216, LETTERS_Y = 385, LETTERS_W = 112, LETTERS_H = 36;
constexpr uint64_t UNREADABLE_WAIT_MS = 300;
// The terminator is written at this index, so eng_input needs at least seven bytes.
constexpr int MAX_LETTERS = 6;
constexpr char KEY_NEXT = 20, KEY_RIGHT = 72, KEY_PREVIOUS = 23, KEY_LEFT = 28, KEY_DOWN = 29, KEY_UP = 68;
const char RIGHT_ARROW[] = "\xA1\xFA", LEFT_ARROW[] = "\xA1\xFB";

bool dictionary_available(void) { return roman_flag != 0 && g_ROMAN_FILE != nullptr; }

// A letter being tapped counts as typed.
void commit_pending(void) {
    // The letter being tapped is already in eng_input but not yet in the count, so committing only
    // moves the count past it. At six the count stays, and the next letter lands on index 5 again.
    if (roman_sec == 1 && eng_input_count < MAX_LETTERS) eng_input_count++;
    roman_sec = 0;
    NStep = 0;
    OrgInput = 0;
    InputTimer = 0;
}

void close_page(void) {
    // The letters and their count are left alone, so deleting can go on editing the same syllable.
    sel_word = 0;
    Record_Detail_Restore_OSD((short)record_x(PAGE_X), PAGE_Y, PAGE_W, PAGE_H);
}
}  // namespace

// Leaves OrgInput, NStep and sel_word as they are; MTCopy_Init_Input_Val clears those and then
// calls this.
void MTRoman_Initial(void) {
    eng_input_count = 0;
    memset(eng_input, 0, sizeof eng_input);
    roman_word_total = roman_word_page = roman_word_nowpage = 0;
    roman_sec = 0;
}

int MTRoman_find_word(const char* instring) {
    // Cleared before the look-up so that a failure leaves no candidates of the previous syllable
    // to be paged or picked.
    roman_word_total = roman_word_page = roman_word_nowpage = 0;
    const int s = roman_syllable_index(instring);
    if (s < 0) return -1;
    const int n = dictionary_available() ? roman_dictionary_read(g_ROMAN_FILE, s, roman_word_temp, ROMAN_WORD_MAX) : -1;
    if (n < 0) {
        // An unreadable dictionary: a key pressed meanwhile is dropped.
        vexo_uart_drop_keys();
        (void)tv_menu_wait_key(UNREADABLE_WAIT_MS);
        Box_IR = 0;
        return -1;
    }
    // Only the total is set here. The caller must work out roman_word_page before drawing, since
    // Chinese_Roman_Page refuses any page at or beyond it.
    roman_word_total = n;
    return 0;
}

void Chinese_Roman_Page(int page) {
    if (!dictionary_available() || page < 0 || page >= roman_word_page) return;
    const bool last = page == roman_word_page - 1;
    const int rest = roman_word_total % ROMAN_PAGE_WORDS;
    // A remainder of 0 means the last page is full: 16 candidates give two pages of 8, while 19
    // give 8, 8 and 3.
    const int n = last && rest != 0 ? rest : ROMAN_PAGE_WORDS;
    // roman_entry_pick checks digits against this, so the empty places of a short last page cannot
    // be chosen.
    select_word = n;
    Record_Detail_Restore_OSD((short)record_x(PAGE_X), PAGE_Y, PAGE_W, PAGE_H);
    for (int c = 0; c < n; c++) {
        const int k = ROMAN_PAGE_WORDS * page + c;
        if (k >= roman_word_total || k >= ROMAN_WORD_MAX) break;
        const char number[3] = {TV_NUMBER[c][0], TV_NUMBER[c][1], '\0'};
        // The two bytes are stored in reverse of text order; roman_entry_pick swaps them the same
        // way when it fills the field.
        const char glyph[3] = {(char)roman_word_temp[k].wd[1], (char)roman_word_temp[k].wd[0], '\0'};
        show_str32((uint16_t)(155 + 40 * c), 315, YELLOW, BLACK, number);
        show_str32((uint16_t)(155 + 40 * c), 350, YELLOW, BLACK, glyph);
    }
    // The arrow takes the column after the last candidate, x 475 for a page of eight.
    if (!last) show_str32((uint16_t)(155 + 40 * n), 350, YELLOW, BLACK, RIGHT_ARROW);
    if (page > 0) show_str32(115, 350, YELLOW, BLACK, LEFT_ARROW);
    Shwo_TVContentOnHDSurface();
}

int roman_entry_letter(char key) {
    if (key < '2' || key > '9' || sel_word || !dictionary_available()) return 1;
    // Another key ends the pending letter: 2 then 3 moves the count from 0 to 1, so the second
    // letter goes to index 1. The same key again leaves the count alone and overwrites its own
    // slot.
    if (roman_sec == 1 && key != OrgInput) commit_pending();
    if (OrgInput == 0) NStep = 0;
    const int at = eng_input_count < MAX_LETTERS ? eng_input_count : MAX_LETTERS - 1;
    eng_input[at] = (char)tolower(MTABC_Input(key));
    eng_input[MAX_LETTERS] = '\0';
    OrgInput = key;
    roman_sec = 1;
    InputTimer = 1;
    MTCopy_Show_Chinese_Input();
    return 0;
}

int roman_entry_enter(void) {
    if (sel_word) return 0;
    commit_pending();
    if (eng_input[0] == '\0') return 1;
    MTCopy_Show_Chinese_Input();
    // A syllable that is found but has no characters is treated like a failed look-up. sel_word
    // stays 0, so digits and Delete still work on the letters.
    if (MTRoman_find_word(eng_input) != 0 || roman_word_total <= 0) {
        // The letters stay for correction.
        record_notice(record_x(337), 382, record_x(485), 420, 148, record_x(347), 385, Add_Song[70],
                      record_layout->notice_ms);
        return 0;
    }
    sel_word = 1;
    // Rounds up, so 19 candidates make (19 + 7) / 8 = 3 pages.
    roman_word_page = (roman_word_total + ROMAN_PAGE_WORDS - 1) / ROMAN_PAGE_WORDS;
    roman_word_nowpage = 0;
    Chinese_Roman_Page(0);
    return 0;
}

int roman_entry_page_key(char key) {
    if (!sel_word) return 1;
    if ((key == KEY_NEXT || key == KEY_RIGHT) && roman_word_nowpage + 1 < roman_word_page)
        Chinese_Roman_Page(++roman_word_nowpage);
    else if ((key == KEY_PREVIOUS || key == KEY_LEFT) && roman_word_nowpage > 0)
        Chinese_Roman_Page(--roman_word_nowpage);
    else if (key != KEY_NEXT && key != KEY_RIGHT && key != KEY_PREVIOUS && key != KEY_LEFT && key != KEY_DOWN &&
             key != KEY_UP)
        return 1;
    return 0;
}

int roman_entry_pick(char key) {
    if (!sel_word) return 1;
    const int d = key - '0';
    if (d < 1 || d > select_word) return 0;
    // Digit 3 on the second page gives 8 * 1 + 3 - 1 = 10, the eleventh candidate.
    const int k = ROMAN_PAGE_WORDS * roman_word_nowpage + d - 1;
    if (k >= roman_word_total || k >= ROMAN_WORD_MAX || songinfo_page < 0 || songinfo_page >= COPYDATA_ROWS) return 0;
    SONGDATA& entry = COPYDATA[songinfo_page];
    char* field = USER_INPUT_STATUS == 2 ? entry.SongName : USER_INPUT_STATUS == 3 ? entry.Singer : nullptr;
    // A character goes in while its two bytes fit: 20 bytes of name, 10 of singer.
    const unsigned last_start = USER_INPUT_STATUS == 2 ? 18 : 8;
    const unsigned at = Enter_Count;
    // At 18 a name takes bytes 18 and 19 and Enter_Count becomes 20; at 19 the character is
    // refused rather than split.
    if (field != nullptr && at <= last_start) {
        field[at] = (char)roman_word_temp[k].wd[1];
        field[at + 1] = (char)roman_word_temp[k].wd[0];
        Enter_Count = at + 2;
    } else {
        MTCopy_Show_Input_Full_Msg();
    }
    // Clears the state but redraws neither area, so the candidates and the letters are wiped from
    // the screen by the two restores that follow.
    MTCopy_Init_Input_Val();
    Record_Detail_Restore_OSD((short)record_x(PAGE_X), PAGE_Y, PAGE_W, PAGE_H);
    Record_Detail_Restore_OSD((short)record_x(LETTERS_X), LETTERS_Y, LETTERS_W, LETTERS_H);
    MTCopy_Show_Cursor(1, 0);
    return 0;
}

int roman_entry_delete(void) {
    if (sel_word) close_page();
    // Without this the count would leave out the pending letter and the one before it would be
    // erased. With "ma" looked up and its page open, one press closes the page and leaves "m".
    commit_pending();
    if (eng_input_count == 0) return 1;
    eng_input[--eng_input_count] = '\0';
    MTCopy_Show_Chinese_Input();
    return 0;
}

// Returns the byte at offset sernum of the table, or -1 when the file cannot be opened. A failed
// seek or read gives 0, which looks the same as a stored 0.
int Analysis_Find_Index(unsigned int sernum) {
    FILE* f = plat_fopen("/mnt/vod_tolm/font/new_tab.txt", "rb");
    if (f == nullptr) return -1;
    unsigned char letter = 0;
    if (fseek(f, (long)sernum, SEEK_SET) != 0 || fread(&letter, 1, 1, f) != 1) letter = 0;
    fclose(f);
    return letter;
}
