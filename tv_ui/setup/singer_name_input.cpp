// The singer-name entry's keys: multi-tap letters, digits, pinyin with its candidates, the
// Right key, Delete and the cancel of an entry.
#include "tv_ui/setup/singer_name_input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "library/add_song.h"
#include "library/record/roman_word.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/name_field.h"
#include "tv_ui/setup/pinyin_lookup.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
unsigned char Save_File;
char TimeOut_Rt[21];

namespace {
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, BLUE = 0xFF0000FF;
constexpr uint32_t YELLOW = 0xFFFFFF00, PANEL = 0xFF0080C0;
constexpr int NAME_FULL = 12;       // position behind the tenth name byte
constexpr int BOX_Y = 355;  // the method's caption
constexpr char KEY_RIGHT = 72;

char* name_buffer(void) { return SingerName_Store[std::clamp(SetupIChoiceCount, 1, 8) - 1]; }

int row_x(int r, int k) { return (r <= 4 ? 100 : 345) + 16 * std::min(k, NAME_FULL - 1); }
int row_y(int r) { return 125 + 50 * ((r - 1) % 4); }

void name_cursor(int p, uint32_t color) { MTCursor(row_x(SetupIChoiceCount, p), row_y(SetupIChoiceCount), color, 0); }

// One character (1 or 2 bytes) at position p of the row, on a yellow cell.
void draw_at(int p, const char* ch, int bytes, uint32_t word, uint32_t edge) {
    const int x = row_x(SetupIChoiceCount, p), y = row_y(SetupIChoiceCount);
    MTBox(x, y, x + 16 * bytes, y + 35, YELLOW);
    char text[3] = {ch[0], bytes > 1 ? ch[1] : '\0', '\0'};
    show_str32((uint16_t)x, (uint16_t)y, word, edge, text);
}

void clear_multitap(void) {
    NInput = OrgInput = 0;
    NStep = 0;
    InputTimer = 0;
}

// Where the next character of a letter key goes: the next place when another key than the
// pending letter's is pressed.
int letter_target(char key) {
    const int p = TVSetup_NInputPoint;
    return OrgInput != 0 && key != OrgInput ? p + 1 : p;
}

// Multi-tap letters (methods 1 and 2).
void letter(char key, bool upper) {
    char* buf = name_buffer();
    const int target = letter_target(key);
    if (!name_field_room(buf, 2, target, NAME_FULL)) return;  // a full name takes nothing more
    if (key != OrgInput) NStep = 0;
    const char ch = (char)MTABC_Input(key);
    const char c = upper ? ch : (char)tolower((unsigned char)ch);
    InputTimer = 0;
    if (NInput != OrgInput) {
        name_cursor(TVSetup_NInputPoint, YELLOW);
        OrgInput = NInput;
        TVSetup_NInputPoint = (uint16_t)target;
    }
    const int p = TVSetup_NInputPoint;
    draw_at(p, &c, 1, WHITE, BLACK);
    TimeOut_Rt[p] = c;
    buf[p] = c;
    InputTimer = 1;
}

// Digits (method 3): stored at once, the position moving behind.
void digit(char key) {
    char* buf = name_buffer();
    int p = TVSetup_NInputPoint;
    if (!name_field_room(buf, 2, p, NAME_FULL)) return;
    buf[p] = key;
    draw_at(p, &key, 1, WHITE, BLACK);
    p = std::min(p + 1, NAME_FULL);
    buf[p] = '\0';
    TVSetup_NInputPoint = (uint16_t)p;
    name_cursor(p, RED);
}

void pinyin_letter(char key) {
    if (key < '2' || key > '9') return;
    if (ShowInputBox == 0) name_cursor(TVSetup_NInputPoint, YELLOW);
    tv_setup_pinyin_letter(key);
    Save_File = 0;
}

void clear_pinyin_text(void) {
    clear_multitap();
    NInput_Point = 0;
    memset(WInput, 0, sizeof WInput);
    memset(eng_input, 0, sizeof eng_input);
    eng_input_count = 0;
}

void clear_candidates(void) { roman_word_total = roman_word_page = roman_word_nowpage = select_word = 0; }

// A candidate (digit keys 1 to 5 of the list's page) goes into the name as two bytes.
void candidate(char key) {
    char* buf = name_buffer();
    const int p = TVSetup_NInputPoint;
    char ch[2];
    if (p > NAME_FULL - 2 || !tv_setup_pinyin_candidate(key, ch)) return;
    buf[p] = ch[0];
    buf[p + 1] = ch[1];
    buf[p + 2] = '\0';
    draw_at(p, ch, 2, WHITE, BLACK);
    TVSetup_NInputPoint = (uint16_t)(p + 2);
    name_cursor(p + 2, RED);
    MTBox(185, 320, 480, 415, PANEL);
    tv_setup_pinyin_taken();
    InputTimer = 0;
    Save_File = 1;
}

// Right: the pending letter ends and the position moves on.
void right_key(void) {
    const int method = TVSeup_SpareInputChange_Flag;
    if (method == 0) {
        tv_setup_pinyin_right();
        return;
    }
    if (method != 1 && method != 2) return;
    NInput = OrgInput = 0;
    const int p = TVSetup_NInputPoint;
    if (p >= NAME_FULL) return;
    char* buf = name_buffer();
    if (buf[p] == '\0') buf[p] = ' ';  // a skipped place is a space, as it shows
    memset(TimeOut_Rt, 0, sizeof TimeOut_Rt);
    name_cursor(p, YELLOW);
    TVSetup_NInputPoint = (uint16_t)(p + 1);
    name_cursor(p + 1, RED);
}

void close_entry(void) {
    ADD_SINGERFLAG = 0;
    Add_Position = 0;
    Modified_SingerNameFlag = 0;
    TVSeup_SpareInputChange_Flag = 0;
    Save_File = 0;
    singer_list_help();
}

// The pinyin letter before the position goes (the pending one ended first).
void delete_pinyin_letter(void) {
    if (!tv_setup_pinyin_backspace()) name_cursor(TVSetup_NInputPoint, RED);
}

// The character before the position goes (a pending letter ended first, so it is that one).
void delete_name_char(void) {
    char* buf = name_buffer();
    int p = TVSetup_NInputPoint;
    if (OrgInput != 0 && TimeOut_Rt[p] != '\0' && p < NAME_FULL) p++;
    clear_multitap();
    memset(TimeOut_Rt, 0, sizeof TimeOut_Rt);
    if (p <= 2 || Choice_Font == 1) return;
    const int size = p - name_field_char_before(buf, 2, p);
    if ((size == 2 && p > 3) || (size == 1 && p > 2)) {
        memset(buf + p - size, 0, (size_t)size);
        p -= size;
    }
    if (p < 2) {
        p = 2;
        memset(buf + 2, 0, 18);
    }
    TVSetup_NInputPoint = (uint16_t)p;
    const int r = SetupIChoiceCount;
    MTBox(r <= 4 ? 100 : 345, row_y(r), r <= 4 ? 330 : 640, row_y(r) + 35, YELLOW);
    show_str32((uint16_t)(r <= 4 ? 100 : 345), (uint16_t)row_y(r), WHITE, BLACK, buf);
    name_cursor(p, RED);
    clear_pinyin_text();
    clear_candidates();
    Save_File = 1;
    Choice_Font = 0;
}
}  // namespace

void singer_name_load_row(int r, const char* name, bool cursor) {
    char* buf = SingerName_Store[std::clamp(r, 1, 8) - 1];
    memset(buf, 0, sizeof SingerName_Store[0]);
    buf[0] = '*';
    buf[1] = ':';
    TVSetup_NInputPoint = (uint16_t)(2 + (name != nullptr ? name_field_take(buf + 2, name, 10) : 0));
    if (name == nullptr) show_str32((uint16_t)(r <= 4 ? 100 : 345), (uint16_t)row_y(r), WHITE, BLACK, "*:");
    if (cursor) MTCursor(row_x(r, TVSetup_NInputPoint), row_y(r), RED, 0);
}

void singer_name_reset_pinyin(void) {
    clear_pinyin_text();
    clear_candidates();
    memset(TimeOut_Rt, 0, sizeof TimeOut_Rt);
}

void Proc_SingerNameInput(char IR_KEY) {
    if (Modified_SingerNameFlag != 1) return;
    if (IR_KEY == KEY_RIGHT) {
        if (Choice_Font == 0) right_key();
        return;
    }
    if (IR_KEY < '0' || IR_KEY > '9') return;
    switch (TVSeup_SpareInputChange_Flag) {
        case 0:
            if (Choice_Font == 1) candidate(IR_KEY);
            else pinyin_letter(IR_KEY);
            break;
        case 1:
        case 2:
            if (IR_KEY >= '2') letter(IR_KEY, TVSeup_SpareInputChange_Flag == 1);
            break;
        case 3:
            digit(IR_KEY);
            break;
        default:
            break;
    }
}

void Proc_SingerNameDel(void) {
    if (Modified_SingerNameFlag != 1) return;
    if (TVSeup_SpareInputChange_Flag == 0 && WInput[0] != '\0' && Choice_Font == 0) delete_pinyin_letter();
    else delete_name_char();
}

void Cancel_SpareInput(void) {
    singer_name_reset_pinyin();
    ShowInputBox = 0;
    const int r = SetupIChoiceCount;
    if (ADD_SINGERFLAG == 1) {
        MTBox(Add_Position <= 4 ? 100 : 345, row_y(Add_Position), Add_Position <= 4 ? 330 : 640, row_y(Add_Position) + 35,
              PANEL);
        close_entry();
        SingerNPage = -1;
        TVSetupMenuShow_SingerList(SetupPageFlag - 800, 2);
        return;
    }
    close_entry();
    const int w = r - 1 + 8 * SingerNPage - TV_LIST_WINDOW * SingerAPage;
    if (w < 0 || w >= TV_LIST_WINDOW) return;
    char text[16];
    snprintf(text, sizeof text, "*:%.10s", SingerList[w]);
    MTBox(r <= 4 ? 100 : 345, row_y(r), r <= 4 ? 330 : 640, row_y(r) + 35, PANEL);
    show_str32((uint16_t)(r <= 4 ? 100 : 345), (uint16_t)row_y(r), BLUE, WHITE, text);
    singer_name_load_row(r, SingerList[w], false);
}

void singer_name_pinyin_ok(void) {
    if (!tv_setup_pinyin_ok() || Choice_Font == 1) return;
    // Nothing found: the method's caption again and the name's cursor.
    show_str32(85, BOX_Y, WHITE, BLACK, INPUT[3]);
    name_cursor(TVSetup_NInputPoint, RED);
}

void singer_name_show_candidates(void) { tv_setup_pinyin_offer(); }
