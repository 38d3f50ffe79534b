// The detail input page: one chosen song at a time, its number, tone, name, singer and selector
// fields, walked with up and down, typed with multi-tap keys, digits, symbols or pinyin.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "library/add_song.h"
#include "library/record/detail_layout.h"
#include "library/record/pinyin_entry.h"
#include "library/record/record_list.h"
#include "library/record/record_wizard.h"
#include "library/record/roman_word.h"
#include "library/record_page.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
int record_all_page;
// Zero-based: the page header shows it plus one, and selector_key treats record_all_page - 1 as
// the last song.
int record_active_page;

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, YELLOW = 0xFFFFFF00, RED = 0xFFFF0000,
                   GREEN = 0xFF00FE00;
// The order matters: selector_key moves between neighbours by adding or subtracting one, and the
// values also index FIELDS and FIRST_ROW. FINISHED has prompts but no entry in FIELDS.
constexpr int NUMBER = 0, TONE = 1, NAME = 2, SINGER = 3, LANGUAGE = 4, AREA = 5, DANCE = 6, CATEGORY = 7,
              FINISHED = 8;
// Byte counts of the song's fields. A full field has no closing NUL, so lengths are taken with
// strnlen and these bounds.
constexpr int NAME_SIZE = 20, SINGER_SIZE = 10, NUMBER_SIZE = 8;
// Upper bounds for the labels. The stepping range comes from the layout for language, area and
// category, while dance uses DANCE_LAST for both.
constexpr int LANGUAGE_LAST = 12, AREA_LAST = 9, DANCE_LAST = 8, CATEGORY_LAST = 9;
// Values of INPUTMODE_SELECT_STATUS. Method 1, written as a bare number in text_key, shares the
// multi-tap branch with METHOD_SMALL but keeps the letter as MTABC_Input returns it.
constexpr int METHOD_PINYIN = 0, METHOD_SMALL = 2, METHOD_DIGITS = 3, METHOD_SYMBOLS = 4;
// The last index of the symbol cycle as well as the resting value: the next [Audio] goes from 16
// to 17, past the end, and so wraps to symbol 0.
constexpr int SYMBOL_NONE = 16;

struct Field {
    short x, y, w, h;  // the rectangle repainted from the page background
    int text_x, text_y;
};
// Indexed by field state, NUMBER to CATEGORY, in coordinates before record_x moves them.
// Proc_DetailRecord_Show_Input tells the left column from the right one by x 465.
constexpr Field FIELDS[] = {
    {195, 115, 128, 32, 195, 115}, {465, 115, 80, 32, 470, 115}, {190, 145, 336, 36, 195, 145},
    {190, 180, 176, 36, 195, 180}, {190, 215, 112, 32, 195, 215}, {465, 215, 112, 32, 470, 215},
    {190, 250, 112, 32, 195, 250}, {465, 250, 80, 32, 470, 250},
};

// The song on the page, or null when songinfo_page is outside the table; callers give up on null
// before touching any field.
SONGDATA* entry(void) {
    return songinfo_page >= 0 && songinfo_page < COPYDATA_ROWS ? &COPYDATA[songinfo_page] : nullptr;
}

// Meant for the two text states: any state other than NAME gets the singer's size here and the
// singer's bytes below, so the two stay a matching pair.
int field_size(void) { return USER_INPUT_STATUS == NAME ? NAME_SIZE : SINGER_SIZE; }
char* field_bytes(SONGDATA& e) { return USER_INPUT_STATUS == NAME ? e.SongName : e.Singer; }

// A table row without its "1." prefix, cut to n bytes.
void cut_row(const char* row, size_t n, char* out) {
    // The caller's buffer needs n + 1 bytes, since the NUL goes after as many as n copied ones.
    const char* text = tv_menu_untagged(row);
    const size_t len = strnlen(text, n);
    memcpy(out, text, len);
    out[len] = '\0';
}

void tone_label(char tone, char* out) {
    // O and X share a row. tone_key stores M, F or O; an entry holding X or G is still labelled,
    // and an unset tone gives an empty text.
    const int row = tone == 'M' ? 0 : tone == 'F' ? 1 : tone == 'O' || tone == 'X' ? 2 : tone == 'G' ? 3 : -1;
    if (row < 0)
        out[0] = '\0';
    else
        cut_row(Record_TONE[row], 16, out);
}

void text(int x, int y, uint32_t colour, const char* s) { tv_menu_literal(x, y, colour, BLACK, s); }

// "%.*s" of a field that need not end in NUL.
void field_text(int x, int y, uint32_t colour, const char* bytes, int size) {
    char s[32];
    // The precision stops the read after size bytes, so a full 20-byte name without NUL is not
    // read past its end.
    snprintf(s, sizeof s, "%.*s", size, bytes);
    text(x, y, colour, s);
}

// The value of field state as text (selector and tone labels).
void value_label(const SONGDATA& e, int state, bool redrawn, char* out) {
    switch (state) {
        case TONE: tone_label(e.SongTone, out); break;
        case LANGUAGE: record_language_label(e.Language, out); break;
        case AREA: record_area_label(e.Country, redrawn, out); break;
        case DANCE: record_dance_label(e.Dance, out); break;
        case CATEGORY: record_category_label(e.SongMode, out); break;
        default: out[0] = '\0';
    }
}

// Leaves the current field (drawn plain) for state, drawn highlighted with its prompts.
void move_to(int state) {
    // Proc_DetailRecord_Show_Input draws whichever field USER_INPUT_STATUS names, so the old field
    // must be drawn plain before the state changes and the new one highlighted after it. For
    // FINISHED the second draw returns at once and just the prompts change.
    Proc_DetailRecord_Show_Input(0);
    USER_INPUT_STATUS = state;
    Proc_DetailRecord_Show_Input(1);
    MTCopy_DetailRecord_Show_Input_Message();
}

// Into the name (or singer) with the cursor after what is typed there.
void enter_text_field(int state) {
    MTCopy_Init_Input_Val();
    SONGDATA* e = entry();
    if (e == nullptr) return;
    // Set before move_to draws the field. A name "ABC" gives 3, a name filling all 20 bytes gives
    // 20, which room_for_one takes as full.
    Enter_Count = state == NAME ? (uint32_t)strnlen(e->SongName, NAME_SIZE) : (uint32_t)strnlen(e->Singer, SINGER_SIZE);
    move_to(state);
}

// A pending multi-tap character counts as typed.
void commit_pending(int size) {
    // The pending character already stands in the field at Enter_Count; a running InputTimer says
    // it is not counted yet. With "AB" typed and C pending, Enter_Count goes from 2 to 3 and no
    // byte is written.
    if (InputTimer != 0 && (int)Enter_Count < size) Enter_Count = Enter_Count + 1;
    // As the time-out's commit: no symbol is pending any more, the next [Audio] starts the
    // symbols again from the first.
    if (InputTimer != 0 && INPUTMODE_SELECT_STATUS == METHOD_SYMBOLS) symbol_count = SYMBOL_NONE;
    InputTimer = 0;
    OrgInput = 0;
    NStep = 0;
}

// Makes room for one more byte at Enter_Count: a full field gives up its last single-byte
// character; one ending in a double-byte character refuses with "Input full" (false).
bool room_for_one(int size) {
    // Enter_Count is the index of the next byte, so a value equal to size means full.
    if ((int)Enter_Count < size) return true;
    if (MTCopy_Check_Clean_Word() == 2) {
        MTCopy_Show_Input_Full_Msg();
        return false;
    }
    // The next byte overwrites the last one: in a full name Enter_Count goes from 20 back to 19.
    Enter_Count = (uint32_t)(size - 1);
    return true;
}

void number_notice(const char* message, int x2, int save_w) {
    // The callers pass the right edge and the saved width because the box is sized to its message;
    // the left edge and the height are shared.
    record_notice(record_x(313), 277, record_x(x2), 314, save_w, record_x(323), 280, message, record_layout->notice_ms);
}

// [Enter] or down takes the number: 8 digits, 5 where the layout takes short numbers as they
// are, and elsewhere 5 to 7 filled out to eight with leading zeros as the remote's order entry
// does (the prompt shows the range in six digits).
bool number_complete(SONGDATA& e) {
    const uint32_t typed = Enter_Count;
    if (typed >= NUMBER_SIZE) return true;
    // Exactly 5 here: with 6 or 7 digits the key does nothing until the number is shortened to 5
    // or completed to 8.
    if (record_layout->short_numbers) return typed == 5;
    if (typed < 5) return false;
    // The ranges overlap, hence memmove. "12345" moves to offset 3 and the three bytes before it
    // become '0', giving "00012345".
    memmove(e.SongNo + NUMBER_SIZE - typed, e.SongNo, typed);
    memset(e.SongNo, '0', NUMBER_SIZE - typed);
    // The count must follow the padding, or the next digit would be written into the middle of the
    // number instead of starting a new one.
    Enter_Count = NUMBER_SIZE;
    Proc_DetailRecord_Show_Input(1);
    return true;
}

void number_key(SONGDATA& e, unsigned char key) {
    if (key >= '0' && key <= '9') {
        // A whole number (the automatic one the page offers) gives way to the one typed over it.
        if (Enter_Count >= NUMBER_SIZE) {
            // All eight bytes are cleared because the field is drawn up to its first NUL; old
            // digits would otherwise show behind the first new one.
            memset(e.SongNo, 0, NUMBER_SIZE);
            Enter_Count = 0;
        }
        e.SongNo[Enter_Count] = (char)key;
        Enter_Count = Enter_Count + 1;
        Proc_DetailRecord_Show_Input(1);
    } else if (key == RECORD_KEY_DELETE) {
        if (Enter_Count == 0) return;
        // Step back first, then clear: with 8 digits the count becomes 7 and the byte at index 7
        // is emptied.
        Enter_Count = std::min<uint32_t>(Enter_Count, NUMBER_SIZE) - 1;
        e.SongNo[Enter_Count] = '\0';
        Proc_DetailRecord_Show_Input(1);
    } else if (key == RECORD_KEY_DOWN || key == RECORD_KEY_ENTER) {
        // Too few digits: the key is ignored without a notice and the cursor stays in the number.
        if (!number_complete(e)) return;
        switch (MTCopy_Check_SongNo()) {
            case 0:
                // Marks the entry as numbered. MTCopy_DetailRecord_List shows number, tone, name
                // and singer of a marked entry, and selector_key stops at marked entries when it
                // looks for the next song.
                e.LF[0] = 'A';
                move_to(TONE);
                break;
            case 2: number_notice(Add_Song[68], 461, 198); break;
            default: number_notice(Add_Song[67], 461, 198); break;
        }
    }
}

void tone_key(SONGDATA& e, unsigned char key) {
    if (key >= '1' && key <= '3') {
        // Keys 1, 2 and 3 pick by position: '2' gives index 1, so 'F'. The page stays on the tone
        // until down or [Enter].
        e.SongTone = "MFO"[key - '1'];
        Proc_DetailRecord_Show_Input(1);
    } else if (key == RECORD_KEY_UP) {
        // The count was last used for another field, so it is taken again from the number before
        // going back to it.
        Enter_Count = (uint32_t)strnlen(e.SongNo, NUMBER_SIZE);
        move_to(NUMBER);
    } else if (key == RECORD_KEY_DOWN || key == RECORD_KEY_ENTER) {
        // A tone is required to go on to the name; going up to the number is possible without one.
        if (e.SongTone == 0)
            number_notice(Add_Song[69], 503, 230);
        else
            enter_text_field(NAME);
    }
}

void text_key(SONGDATA& e, unsigned char key) {
    const int size = field_size();
    char* field = field_bytes(e);
    const int method = INPUTMODE_SELECT_STATUS;
    if (method == METHOD_PINYIN) {
        if (eng_input_count == 0 && key >= '2' && key <= '9') MTCopy_Show_Cursor(0, 0);
        // 0 means the pinyin entry used the key up. Otherwise the key goes on through the branches
        // below, so up, down, [Enter] and delete act as in the other methods.
        if (Proc_DetailRecord_Chinese_Input(key) == 0) return;
        MTCopy_Show_Cursor(1, 0);
    }
    if (key == RECORD_KEY_UP) {
        // Taken off before the state changes, while the cursor still belongs to the field being
        // left.
        MTCopy_Show_Cursor(0, 0);
        if (USER_INPUT_STATUS == NAME)
            move_to(TONE);
        else
            enter_text_field(NAME);
        return;
    }
    if (key == RECORD_KEY_DOWN || key == RECORD_KEY_ENTER) {
        MTCopy_Show_Cursor(0, 0);
        if (USER_INPUT_STATUS == NAME) {
            // Worked out when the name is left downwards, while USER_INPUT_STATUS is still NAME.
            // Leaving it upwards keeps the old SongCnt.
            e.SongCnt = (char)MTCopy_Calculate_Cnt();
            enter_text_field(SINGER);
        } else {
            move_to(LANGUAGE);
        }
        return;
    }
    if (key == RECORD_KEY_DELETE) {
        // Counts a pending character first, so that delete removes that one and not the one before
        // it.
        commit_pending(size);
        if (Enter_Count == 0) return;
        // The length of the last character, so a double-byte one goes whole; the minimum keeps the
        // count from dropping below zero.
        const uint32_t n = std::min<uint32_t>((uint32_t)MTCopy_Check_Clean_Word(), Enter_Count);
        Enter_Count = std::min<uint32_t>(Enter_Count, (uint32_t)size) - n;
        // The freed bytes must be zeroed, as strnlen finds the end of the text by its first NUL.
        for (uint32_t k = 0; k < n; k++) field[Enter_Count + k] = '\0';
    } else if ((method == 1 || method == METHOD_SMALL) && key >= '2' && key <= '9') {
        // The same key again leaves Enter_Count alone, so the next letter replaces the pending
        // one. Another key counts the pending letter and starts a new one behind it.
        if (key != (unsigned char)OrgInput) {
            commit_pending(size);
            OrgInput = (char)key;
        }
        // Must follow the commit, which can fill the field: a letter pending at index 19 of a name
        // makes the count 20, and the new letter may then take its place.
        if (!room_for_one(size)) return;
        const unsigned char letter = MTABC_Input((char)key);
        field[Enter_Count] = (char)(method == METHOD_SMALL ? tolower(letter) : letter);
        // Marks the character as pending; Enter_Count stays on it until a commit.
        InputTimer = 1;
    } else if (method == METHOD_DIGITS && key >= '0' && key <= '9') {
        // Digits are final at once and set no timer. In a full name ending in a single-byte
        // character a further digit replaces the last one: 20 to 19, write, back to 20.
        if (!room_for_one(size)) return;
        field[Enter_Count] = (char)key;
        if ((int)Enter_Count < size) Enter_Count = Enter_Count + 1;
    } else if (method == METHOD_SYMBOLS && key == RECORD_KEY_AUDIO) {
        if (!room_for_one(size)) return;
        // Repeated presses run through indexes 0 to 16 and begin again, each symbol overwriting
        // the pending one at the same place.
        symbol_count = symbol_count + 1 > SYMBOL_NONE ? 0 : symbol_count + 1;
        field[Enter_Count] = RECORD_SYMBOL[symbol_count];
        InputTimer = 1;
    } else {
        return;
    }
    Proc_DetailRecord_Show_Input(1);
}

// Left and right step value within the layout's range (language 1..12, area 0..9, dance 0..8,
// category 0..9 on the pages of every source); up and down go to the neighbours.
void selector_key(SONGDATA& e, unsigned char key) {
    const int state = USER_INPUT_STATUS;
    const RecordDetailLayout& l = *record_layout;
    char* value = state == LANGUAGE ? &e.Language : state == AREA ? &e.Country : state == DANCE ? &e.Dance : &e.SongMode;
    const int last = state == LANGUAGE ? l.language_last : state == AREA ? l.area_last : state == DANCE ? DANCE_LAST
                                                                                                       : l.category_last;
    const int first = state == LANGUAGE ? l.language_first : 0;
    int v = *value;
    if (key == RECORD_KEY_LEFT) {
        // Wraps at the lower end, and a value outside the range also lands on the last one:
        // language 1, or an unset 0 where the range starts at 1, becomes 12 with a range of 1 to
        // 12.
        v = v <= first || v > last ? last : v - 1;
    } else if (key == RECORD_KEY_RIGHT) {
        v++;
        // Going right runs 4, 7, 8; going left from 7 still reaches 6 and 5.
        if (state == AREA && v == 5 && l.area_skips) v = 7;  // the two "more" areas are passed over going right
        // Wraps at the upper end: with a last value of 9 and a first of 0, 9 becomes 10 and then
        // 0, shown as "Null".
        if (v > last || v < first) v = first;
    } else if (key == RECORD_KEY_UP) {
        // The singer is a text field, so it is entered through enter_text_field, which sets the
        // cursor; the selectors need no count.
        if (state == LANGUAGE)
            enter_text_field(SINGER);
        else
            move_to(state - 1);
        return;
    } else if (key == RECORD_KEY_DOWN || key == RECORD_KEY_ENTER) {
        if (state != CATEGORY) {
            move_to(state + 1);
            return;
        }
        // With three songs the pages are 0, 1 and 2, so page 2 is the last. A count below one is
        // treated as the last song too.
        const bool last_song = record_all_page < 1 || record_active_page >= record_all_page - 1;
        int next = songinfo_page + 1;
        while (!last_song && next <= copy_icount && next < COPYDATA_ROWS && COPYDATA[next].LF[0] != 'A') next++;
        // copy_icount itself is still a valid index here. Running past it or past the table means
        // no marked entry is left, and the page finishes.
        if (last_song || next > copy_icount || next >= COPYDATA_ROWS) {
            move_to(FINISHED);
            return;
        }
        // MTCopy_DetailRecord_List reads the state, the page number and the entry, so all three
        // are set before it. It repaints the whole page, so the old field need not be drawn plain
        // first.
        USER_INPUT_STATUS = NUMBER;
        record_active_page++;
        songinfo_page = next;
        MTCopy_DetailRecord_List(0);
        return;
    } else {
        return;
    }
    *value = (char)v;
    Proc_DetailRecord_Show_Input(1);
}

// The calls for pinyin letters, paging, [Enter] and delete depend on both: the flag set and the
// file open.
bool dictionary(void) { return roman_flag != 0 && g_ROMAN_FILE != nullptr; }

// "Null": no value chosen.
void null_label(char* out) { snprintf(out, 16, "%s", Add_Song[34]); }
}  // namespace

// Fills out the number as [Enter] would, but neither checks it with MTCopy_Check_SongNo nor marks
// the entry nor leaves the field. In any other state it does nothing.
void record_detail_take_number(void) {
    SONGDATA* e = entry();
    if (e != nullptr && USER_INPUT_STATUS == NUMBER) number_complete(*e);
}

void record_detail_number_missing(void) { number_notice(Add_Song[53], 533, 250); }

void record_language_label(int v, char* out) {
    // Stored values count from 1 and table rows from 0; 0, the unset value, falls out of the range
    // and reads "Null".
    if (v < 1 || v > LANGUAGE_LAST)
        null_label(out);
    else
        cut_row(LangMenu[v - 1], v == 8 ? 6 : 4, out);
}

void record_area_label(int v, bool redrawn, char* out) {
    if (v < 1 || v > AREA_LAST) {
        null_label(out);
        return;
    }
    // The redrawn field names the values from 5 on two rows further up the table.
    const int row = redrawn && v >= 5 ? v - 3 : v - 1;
    // The cut follows the row and not the value. Value 7 takes row 6 when first drawn and row 4
    // when redrawn.
    cut_row(SingerMenu[row], row == 6 ? 4 : 6, out);
}

void record_dance_label(int v, char* out) {
    if (v < 1 || v > DANCE_LAST)
        null_label(out);
    else
        cut_row(DanceMenu[v - 1], 6, out);
}

void record_category_label(int v, char* out) {
    if (v < 1 || v > CATEGORY_LAST)
        null_label(out);
    else
        cut_row(SongTypeMenu[v - 1], 4, out);
}

// A nonzero first_in opens the page: the background is kept and a number is made if the number
// field is current. Zero shows another song over the same background, so the earlier save stays in
// use.
void MTCopy_DetailRecord_List(int first_in) {
    SONGDATA* e = entry();
    if (e == nullptr) return;
    const bool numbered = first_in != 0 || e->LF[0] == 'A';
    if (first_in == 0) Enter_Count = numbered ? (uint32_t)strnlen(e->SongNo, NUMBER_SIZE) : 0;
    MTShowPictureInTv("/mnt/net1/vod_tolm/record/detail_input.pd");
    if (first_in != 0) {
        // Has to come after the picture and before any text, because Record_Detail_Restore_OSD
        // brings this state back whenever a field or the prompts are redrawn.
        record_detail_save();
        if (USER_INPUT_STATUS == NUMBER) {
            if (record_layout->numbering_notice)
                record_numbering_notice();
            else
                MTCopy_Get_SongNo();
        }
        // Counted after the automatic numbering, which may just have filled in the number.
        Enter_Count = (uint32_t)strnlen(e->SongNo, NUMBER_SIZE);
    }
    MTCopy_DetailRecord_Show_Input_Message();
    char label[32];
    if (numbered) {
        field_text(record_x(195), 115, USER_INPUT_STATUS == NUMBER ? YELLOW : WHITE, e->SongNo, NUMBER_SIZE);
        tone_label(e->SongTone, label);
        text(record_x(470), 115, WHITE, label);
        field_text(record_x(195), 145, USER_INPUT_STATUS == NAME ? YELLOW : WHITE, e->SongName, NAME_SIZE);
        field_text(record_x(195), 184, USER_INPUT_STATUS == SINGER ? YELLOW : WHITE, e->Singer, SINGER_SIZE);
    }
    for (int state : {LANGUAGE, AREA, DANCE, CATEGORY}) {
        value_label(*e, state, false, label);
        text(record_x(FIELDS[state].text_x), FIELDS[state].text_y, WHITE, label);
    }
    snprintf(label, sizeof label, record_active_page + 1 < 10 ? "0%d" : "%d", record_active_page + 1);
    text(record_layout->page_no_x, 52, WHITE, label);
    snprintf(label, sizeof label, record_all_page < 10 ? "0%d" : "%d", record_all_page);
    text(record_layout->page_count_x, 52, WHITE, label);
    // Whole units of 1048576, the remainder dropped: 734003200 shows as 700.
    snprintf(label, sizeof label, "%lld", cdfsize[songinfo_page] / 1048576);
    // Moves left by 8 pixels a character to centre the text: "700" starts 24 pixels before the
    // centre.
    text(record_layout->size_centre_x - 8 * (int)strlen(label), 52, WHITE, label);
    Shwo_TVContentOnHDSurface();
}

void Proc_DetailRecord_Show_Input(int active_item) {
    const int state = USER_INPUT_STATUS;
    SONGDATA* e = entry();
    // FINISHED has no field to draw; returning here also keeps the index into FIELDS in range.
    if (e == nullptr || state < NUMBER || state > CATEGORY) return;
    const Field& f = FIELDS[state];
    const int x = record_x(f.x), text_x = record_x(f.text_x);
    // An English label can be wider than the field (e.g. "Mix.Tone"): the selector fields are
    // restored as far as their column reaches (the left one to the right one, the right one to
    // the edge of the kept area), so a shorter label leaves nothing of a longer one.
    const bool selector = state != NUMBER && state != NAME && state != SINGER;
    // For the dance field at x 190 the reach is 460 - 190 = 270 pixels instead of its own 112.
    // Both ends pass through record_x, so the DVD variant gets the same width.
    const int reach = f.x < 465 ? record_x(460) : record_detail_saved_right();
    const short w = selector ? (short)std::max<int>(f.w, reach - x) : f.w;
    // The background comes back first, otherwise a shorter value would leave the tail of the
    // longer one standing.
    Record_Detail_Restore_OSD((short)x, f.y, w, f.h);
    const uint32_t colour = active_item == 1 ? YELLOW : WHITE;
    if (state == NUMBER) {
        field_text(text_x, f.text_y, colour, e->SongNo, NUMBER_SIZE);
    } else if (state == NAME || state == SINGER) {
        field_text(text_x, f.text_y, colour, field_bytes(*e), field_size());
        // While sel_word is set the digit keys pick pinyin candidates, and the text cursor stays
        // off.
        if (active_item == 1 && sel_word == 0) MTCopy_Show_Cursor(1, 0);
    } else {
        if (state == CATEGORY) DPRINTF(1, "SongMode = %d \n", e->SongMode);
        char label[32];
        // The redrawn area field names its values two rows up only where the range skips 5 and 6.
        value_label(*e, state, record_layout->area_skips, label);
        text(text_x, f.text_y, colour, label);
    }
    Shwo_TVContentOnHDSurface();
}

void MTCopy_DetailRecord_Show_Input_Message(void) {
    const int x = record_x(115), caption_x = record_x(221);
    // Reaches from 280 to 425 and so covers all the prompt rows, at 280, 315 and 385, whichever
    // state drew them.
    Record_Detail_Restore_OSD((short)x, 280, 430, 145);
    // The first prompt's row in Add_Song for each state from NUMBER to FINISHED; the range check
    // below guards the index.
    static constexpr int FIRST_ROW[] = {53, 55, 56, 59, 60, 61, 62, 63, 65};
    const int state = USER_INPUT_STATUS;
    if (state < NUMBER || state > FINISHED) return;
    tv_menu_text(x, 280, GREEN, BLACK, Add_Song[FIRST_ROW[state]]);
    if (state == NUMBER) {
        tv_menu_text(x, 315, YELLOW, BLACK, Add_Song[54]);
    } else if (state == TONE) {
        const bool english = g_SetupData.Language == '2';
        // The English tone names get 132 pixels each instead of 106. The three rows stand in the
        // order of the keys 1 to 3.
        for (int k = 0; k < 3; k++) tv_menu_text(english ? x + 132 * k : x + 106 * k, 315, WHITE, BLACK, Record_TONE[k]);
    } else if (state == NAME || state == SINGER) {
        tv_menu_text(x, 385, WHITE, BLACK, RECORD_INPUT[INPUTMODE_SELECT_STATUS % 5]);
        MTCopy_Init_Input_Val();
        if (INPUTMODE_SELECT_STATUS == METHOD_SYMBOLS) {
            // Entering a field starts the symbols afresh, so the first [Audio] gives symbol 0.
            symbol_count = SYMBOL_NONE;
            tv_menu_text(caption_x, 385, RED, WHITE, Add_Song[22]);
        } else if (INPUTMODE_SELECT_STATUS == METHOD_PINYIN && roman_flag == 0) {
            tv_menu_text(caption_x, 385, YELLOW, BLACK, Add_Song[23]);
        }
    } else if (state == FINISHED) {
        tv_menu_text(x, 315, GREEN, BLACK, Add_Song[66]);
    }
    Shwo_TVContentOnHDSurface();
}

// Returns 1 when text_key should go on and handle the key itself, 0 when it is dealt with or to be
// ignored.
int Proc_DetailRecord_Chinese_Input(unsigned char key) {
    switch (key) {
        case RECORD_KEY_RIGHT:
        case RECORD_KEY_LEFT:
            if (!record_layout->side_page_keys) return 0;
            [[fallthrough]];
        case RECORD_KEY_PAGE_DOWN:
        case RECORD_KEY_PAGE_UP:
            if (dictionary()) roman_entry_page_key((char)key);
            return 0;
        case RECORD_KEY_DOWN:
        // Swallowed while candidates are being picked, so the field cannot be left halfway;
        // otherwise they move to the neighbouring field.
        case RECORD_KEY_UP: return sel_word != 0 && select_word != 0 ? 0 : 1;
        case RECORD_KEY_ENTER:
            // Nothing is being entered in pinyin, so [Enter] is left to text_key, which goes on to
            // the next field.
            if (sel_word == 0 && roman_sec != 1 && eng_input_count == 0) return 1;
            if (!dictionary() || sel_word != 0) return 0;
            MTCopy_Show_Cursor(0, 0);
            return roman_entry_enter();
        case RECORD_KEY_DELETE:
            if (!dictionary()) return 0;
            // With no pinyin begun, delete is meant for the text already in the field and is
            // passed back to text_key.
            if (sel_word == 0 && roman_sec != 1 && eng_input_count == 0) {
                MTCopy_Show_Cursor(0, 0);
                return 1;
            }
            if (roman_entry_delete() == 0) return 0;
            MTCopy_Show_Cursor(0, 0);
            return 1;
        default: break;
    }
    // Tested before the letters, since 2 to 9 serve both: they pick a candidate while sel_word is
    // set and spell pinyin otherwise.
    if (key >= '1' && key <= '9' && sel_word != 0) {
        const uint32_t before = Enter_Count;
        roman_entry_pick((char)key);
        // A changed count shows that the pick altered the text; a pick that leaves it as it was
        // needs no redraw.
        if (Enter_Count != before) Proc_DetailRecord_Show_Input(1);
        return 0;
    }
    if (key >= '2' && key <= '9' && dictionary()) roman_entry_letter((char)key);
    return 0;
}

void Proc_DetailRecord_IR(unsigned char key) {
    SONGDATA* e = entry();
    if (e == nullptr) return;
    switch (USER_INPUT_STATUS) {
        case NUMBER: number_key(*e, key); break;
        case TONE: tone_key(*e, key); break;
        case NAME:
        case SINGER: text_key(*e, key); break;
        case LANGUAGE:
        case AREA:
        case DANCE:
        case CATEGORY: selector_key(*e, key); break;
        case FINISHED:
            // Up is the one key taken here, leading back to the last selector; the others do
            // nothing in this state.
            if (key == RECORD_KEY_UP) move_to(CATEGORY);
            break;
        default: break;
    }
}
