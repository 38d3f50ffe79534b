// The song information editor's text rows: the singer and the name take pinyin with its
// candidates, multi-tap letters and digits; the initials rows take lower-case letters. Delete
// and the Right that ends a pending letter. Main thread only.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "tv_ui/osd/banners.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/name_field.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/pinyin_lookup.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/song_editor.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr int METHOD_PINYIN = 0, METHOD_UPPER = 1, METHOD_LOWER = 2, METHOD_DIGITS = 3;

int method(void) { return TVSeup_SpareInputChange_Flag; }
bool initials(void) { return sub_menu_nowpage == 2; }

void clear_multitap(void) {
    NInput = OrgInput = 0;
    NStep = 0;
    InputTimer = 0;
}

// Nothing more goes at pos: past the row, or on its last byte behind the lead byte of a
// two-byte character.
bool refused(const SongTextRow& r, int pos) {
    if (pos >= r.width) return true;
    return pos == r.width - 1 && pos > 0 && name_field_lead_at(r.text, 0, pos - 1);
}

// One byte over the byte at pos; the text ends behind it where it ended there or where the
// byte was half of a two-byte character.
void put_byte(const SongTextRow& r, int pos, char c) {
    const bool ends = r.text[pos] == '\0' || (unsigned char)r.text[pos] >= 0x80;
    r.text[pos] = c;
    if (ends) r.text[pos + 1] = '\0';
}

// Multi-tap letters: the same key again cycles the letter in place, another key first moves
// the cursor on.
void letter(const SongTextRow& r, char key, bool upper) {
    const int p = TVSetup_NInputPoint;
    const int target = OrgInput != 0 && key != OrgInput ? std::min(p + 1, r.width - 1) : p;
    if (refused(r, target)) return;
    if (key != OrgInput) NStep = 0;
    const unsigned char ch = MTABC_Input(key);
    const char c = (char)(upper ? toupper(ch) : tolower(ch));
    InputTimer = 0;
    if (NInput != OrgInput) {
        OrgInput = NInput;
        TVSetup_NInputPoint = (uint16_t)target;
    }
    put_byte(r, target, c);
    song_text_draw(r, true);
    InputTimer = 1;
}

void digit(const SongTextRow& r, char key) {
    const int p = TVSetup_NInputPoint;
    if (refused(r, p)) return;
    r.text[p] = key;
    r.text[p + 1] = '\0';
    TVSetup_NInputPoint = (uint16_t)(p + 1);
    song_text_draw(r, true);
}

// A candidate's two bytes at the cursor; the text ends behind them.
void candidate(const SongTextRow& r, char key) {
    const int p = TVSetup_NInputPoint;
    char ch[2];
    if (p > r.width - 2 || !tv_setup_pinyin_candidate(key, ch)) return;
    r.text[p] = ch[0];
    r.text[p + 1] = ch[1];
    r.text[p + 2] = '\0';
    TVSetup_NInputPoint = (uint16_t)(p + 2);
    MTBox(185, 320, 480, 415, SETUP_PANEL);
    MTBox(80, 415, 640, 463, SETUP_BLACK);
    tv_setup_pinyin_taken();
    InputTimer = 0;
    song_text_draw(r, true);
}

void pinyin(const SongTextRow& r, char key) {
    const bool opening = ShowInputBox == 0;
    if (key < '2' || key > '9') return;
    if (opening) song_text_draw(r, false);  // the row's cursor hides while pinyin is typed
    tv_setup_pinyin_letter(key);
}
}  // namespace

void song_text_idle(void) {
    clear_multitap();
    TimeOut = 0;
}

void song_text_right(void) {
    const SongTextRow r = song_editor_text_row();
    if (r.text == nullptr) return;
    if (!initials() && method() == METHOD_PINYIN) {
        tv_setup_pinyin_right();
        return;
    }
    if (!initials() && method() != METHOD_UPPER && method() != METHOD_LOWER) return;
    if (TimeOut == 0) return;  // only the pause timer's Right ends a letter
    TimeOut = 0;
    clear_multitap();
    const int p = TVSetup_NInputPoint;
    if (p < r.width && r.text[p] != '\0') TVSetup_NInputPoint = (uint16_t)std::min(p + 1, r.width - 1);
    song_text_draw(r, true);
}

void Proc_SongInfo_InputMethod(char IR_KEY) {
    if (SetupPageFlag != 816 || FindSong_Flag != 1 || IR_KEY < '0' || IR_KEY > '9') return;
    const SongTextRow r = song_editor_text_row();
    if (r.text == nullptr) return;
    if (initials()) {
        if (IR_KEY >= '2') letter(r, IR_KEY, false);
    } else {
        switch (method()) {
            case METHOD_PINYIN:
                if (Choice_Font == 1) candidate(r, IR_KEY);
                else pinyin(r, IR_KEY);
                break;
            case METHOD_UPPER:
            case METHOD_LOWER:
                if (IR_KEY >= '2') letter(r, IR_KEY, method() == METHOD_UPPER);
                break;
            case METHOD_DIGITS: digit(r, IR_KEY); break;
            default: break;  // symbols come with the symbol key
        }
    }
    Shwo_TVContentOnHDSurface();
}

void Proc_SongInfo_BackSpace(void) {
    if (SetupPageFlag != 816 || FindSong_Flag != 1) return;
    const SongTextRow r = song_editor_text_row();
    if (r.text == nullptr) return;
    if (!initials() && method() == METHOD_PINYIN && Choice_Font == 0 && WInput[0] != '\0') {
        if (!tv_setup_pinyin_backspace()) song_text_draw(r, true);
        Shwo_TVContentOnHDSurface();
        return;
    }
    int p = TVSetup_NInputPoint;
    if (!initials()) {
        if (Choice_Font == 1) return;
        clear_multitap();
        const int len = (int)strnlen(r.text, (size_t)r.width);
        const int start = name_field_char_before(r.text, 0, len);
        memset(r.text + start, 0, (size_t)(r.width + 1 - start));
        p = start;
    } else {
        // A pending letter counts as typed, and on a full row the cursor stands behind it.
        if (p < r.width && r.text[p] != '\0' && (OrgInput != 0 || p == r.width - 1)) p++;
        clear_multitap();
        if (p > 0) {
            memmove(r.text + p - 1, r.text + p, (size_t)(r.width + 1 - p));
            r.text[r.width] = '\0';
            p--;
        }
    }
    TVSetup_NInputPoint = (uint16_t)p;
    song_text_draw(r, true);
    Shwo_TVContentOnHDSurface();
}
