// The personalized message page (68): five lines of at most 20 bytes typed with the remote in
// pinyin, letters or digits (symbols come with the symbol key), the switch that shows the
// message on the TV, and the message file written when the page is left. Main thread only.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/safe_file.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/name_field.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/pinyin_lookup.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr char KEY_DOWN = 29, KEY_UP = 68, KEY_RIGHT = 72;
constexpr int LINES = MESSAGE_LINES, LINE_BYTES = MESSAGE_LINE_BYTES, LAST_POINT = LINE_BYTES - 1;
constexpr int ITEM_SWITCH = 6;
constexpr int METHOD_PINYIN = 0, METHOD_UPPER = 1, METHOD_LOWER = 2, METHOD_DIGITS = 3;
constexpr int CANDIDATES_RIGHT = 530;
constexpr int SYMBOLS = 16;  // symbol_count: the next symbol key starts again at the first

int method(void) { return TVSeup_SpareInputChange_Flag; }
bool on_line(void) { return SetupIChoiceCount >= 1 && SetupIChoiceCount <= LINES; }
char* line_of(int item) { return Personalized_Msg[item - 1]; }
int length(const char* line) { return (int)strnlen(line, LINE_BYTES); }
int line_y(int item) { return 90 + 35 * item; }

// The red cursor behind the line's text (over its last byte when the line is full).
int cursor_x(int len) { return len >= LINE_BYTES ? 120 + 16 * len : 136 + 16 * len; }

// Line item on the page colour, or on its yellow box with the cursor behind the text when it
// is the chosen one.
void draw_line(int item, bool chosen, bool cursor = true) {
    const char* line = line_of(item);
    const int y = line_y(item);
    MTBox(136, y, 486, y + 35, chosen ? SETUP_YELLOW : SETUP_PANEL);
    char text[LINE_BYTES + 1];
    snprintf(text, sizeof text, "%.*s", LINE_BYTES, line);
    setup_text32(136, y, SETUP_WHITE, SETUP_BLACK, text);
    if (chosen && cursor) MTCursor(cursor_x(length(line)), y, SETUP_RED, 0);
}

void draw_switch_label(bool chosen) {
    setup_text48(90, 300, chosen ? SETUP_BLUE : SETUP_WHITE, chosen ? SETUP_WHITE : SETUP_BLACK, call_msg[2]);
}

void draw_switch_state(void) {
    MTBox(498, 300, 640, 350, SETUP_PANEL);
    setup_text48(498, 300, SETUP_WHITE, SETUP_BLACK, ON_OFF_MSG[g_basic_setting.MessageOnTV == 1 ? 0 : 1]);
}

void clear_multitap(void) {
    NInput = OrgInput = 0;
    NStep = 0;
    InputTimer = 0;
    TimeOut = 0;
    memset(TimeOut_Rt, 0, sizeof TimeOut_Rt);
}

bool pinyin_open(void) { return Choice_Font == 1 || (method() == METHOD_PINYIN && WInput[0] != '\0'); }

// The line holds 20 bytes: a new character has no room (a letter still cycling keeps its place).
bool line_full(const char* line) { return length(line) >= LINE_BYTES; }

void set_point(int p) { TVSetup_NInputPoint = (uint16_t)std::clamp(p, 0, LAST_POINT); }

// Multi-tap letters: the same key again cycles the letter in place; another key first moves
// the cursor on by one.
void letter(char key, bool upper) {
    char* line = line_of(SetupIChoiceCount);
    const bool cycling = OrgInput != 0 && key == OrgInput;
    if (!cycling && line_full(line)) return;
    const int p = TVSetup_NInputPoint;
    const int target = OrgInput != 0 && !cycling ? std::min(p + 1, LAST_POINT) : p;
    if (target > length(line)) return;  // letters go behind the text, never past a gap
    if (!cycling) NStep = 0;
    const unsigned char ch = MTABC_Input(key);
    const char c = (char)(upper ? toupper(ch) : tolower(ch));
    OrgInput = NInput;
    set_point(target);
    const bool ends = line[target] == '\0';
    line[target] = c;
    if (ends) line[target + 1] = '\0';
    TimeOut_Rt[target] = c;
    const int x = 136 + 16 * target, y = line_y(SetupIChoiceCount);
    MTBox(x, y, x + 16, y + 35, SETUP_YELLOW);
    const char text[2] = {c, '\0'};
    setup_text32(x, y, SETUP_WHITE, SETUP_BLACK, text);
    TimeOut = 0;
    InputTimer = 1;
}

void digit(char key) {
    char* line = line_of(SetupIChoiceCount);
    if (line_full(line)) return;
    const int len = length(line);
    line[len] = key;
    line[len + 1] = '\0';
    set_point(len + 1);
    draw_line(SetupIChoiceCount, true);
}

void candidate(char key) {
    char ch[2];
    if (!tv_setup_pinyin_candidate(key, ch)) return;
    char* line = line_of(SetupIChoiceCount);
    const int len = length(line);
    if (len <= LINE_BYTES - 2) {
        line[len] = ch[0];
        line[len + 1] = ch[1];
        line[len + 2] = '\0';
        set_point(len + 2);
    }
    MTBox(185, 320, CANDIDATES_RIGHT, 415, SETUP_PANEL);
    tv_setup_pinyin_taken();
    InputTimer = 0;
    draw_line(SetupIChoiceCount, true);
}

void pinyin(char key) {
    if (key < '2' || key > '9') return;
    if (ShowInputBox == 0) draw_line(SetupIChoiceCount, true, false);  // the cursor hides while the box is open
    tv_setup_pinyin_letter(key);
}

// The last character of the line goes (both bytes of a two-byte one).
void delete_last(void) {
    char* line = line_of(SetupIChoiceCount);
    const int len = length(line);
    if (len == 0) return;
    int p = TVSetup_NInputPoint;
    if (p < LAST_POINT + 1 && TimeOut_Rt[p] != '\0') p++;  // a pending letter counts as typed
    clear_multitap();
    if (p == 0) {
        draw_line(SetupIChoiceCount, true);
        return;
    }
    const int start = name_field_char_before(line, 0, len);
    memset(line + start, 0, (size_t)(LINE_BYTES + 1 - start));
    set_point(start);
    draw_line(SetupIChoiceCount, true);
}

// Leaving a line or the page: a pinyin entry still open is closed first.
void close_pinyin(void) {
    if (!pinyin_open()) return;
    tv_setup_pinyin_close(CANDIDATES_RIGHT);
    setup_input_method_caption();
}

void choose_item(int item) {
    const int old = SetupIChoiceCount;
    if (old == ITEM_SWITCH) draw_switch_label(false);
    else draw_line(old, false);
    SetupIChoiceCount = item;
    if (item == ITEM_SWITCH) {
        draw_switch_label(true);
    } else {
        draw_line(item, true);
        set_point(length(line_of(item)));
    }
}

void up_down(char key) {
    InputTimer = 0;
    symbol_count = SYMBOLS;
    close_pinyin();
    clear_multitap();
    const int item = SetupIChoiceCount;
    if (key == KEY_DOWN && item < ITEM_SWITCH) choose_item(item + 1);
    else if (key == KEY_UP && item > 1) choose_item(item - 1);
    Shwo_TVContentOnHDSurface();
}

// Right in letter methods: only the pause timer's Right ends the pending letter.
void letter_right(void) {
    if (TimeOut == 0) return;
    TimeOut = 0;
    const int p = TVSetup_NInputPoint;
    clear_multitap();
    const char* line = line_of(SetupIChoiceCount);
    if (p < length(line)) set_point(p + 1);
    draw_line(SetupIChoiceCount, true);
}

void left_right(char key) {
    if (SetupIChoiceCount == ITEM_SWITCH) {
        setting_store(g_basic_setting.MessageOnTV, (unsigned char)(g_basic_setting.MessageOnTV == 1 ? 0 : 1));
        draw_switch_state();
        UpdateMessageContent();
    } else if (on_line() && key == KEY_RIGHT && Choice_Font != 1) {
        // The candidate pages turn with the page keys only on this page.
        if (method() == METHOD_PINYIN) tv_setup_pinyin_right();
        else if (method() == METHOD_UPPER || method() == METHOD_LOWER) letter_right();
    }
    Shwo_TVContentOnHDSurface();
}

void enter(void) {
    if (!on_line() || method() != METHOD_PINYIN || WInput[0] == '\0') return;
    tv_setup_pinyin_ok();
    Shwo_TVContentOnHDSurface();
}

bool page_key(char key) {
    if (Choice_Font != 1) return false;
    tv_setup_pinyin_page_key(key, false);
    Shwo_TVContentOnHDSurface();
    return true;
}

// Back closes an open pinyin entry and stays; else the frame saves the file and leaves.
bool back(void) {
    if (!pinyin_open()) return false;
    close_pinyin();
    if (on_line()) draw_line(SetupIChoiceCount, true);
    Shwo_TVContentOnHDSurface();
    return true;
}
}  // namespace

const SetupPageKeys message_keys{up_down, left_right, enter, page_key, back};

void Show_PersonalizedMsg_Menu(void) {
    SetupPageFlag = 68;
    MTBox(80, 75, 640, 415, SETUP_PANEL);
    for (int n = 0; n < LINES; n++) {
        memcpy(Personalized_Msg[n], Message[n], LINE_BYTES);
        Personalized_Msg[n][LINE_BYTES] = '\0';
    }
    const char* title = System_BasicSetingMenu[3];
    if (strncmp(title, "*:", 2) == 0) title += 2;
    setup_text32(230, 80, SETUP_RED, SETUP_WHITE, title);
    for (int item = 1; item <= LINES; item++) {
        setup_text32(100, line_y(item), SETUP_WHITE, SETUP_BLACK, "* ");
        draw_line(item, item == 1);
    }
    draw_switch_label(false);
    setup_text48(450, 300, SETUP_WHITE, SETUP_BLACK, "->");
    draw_switch_state();
    SetupIChoiceCount = 1;
    TVSeup_SpareInputChange_Flag = METHOD_PINYIN;
    setup_input_method_caption();
    clear_multitap();
    tv_setup_pinyin_reset();
    set_point(length(line_of(1)));
    Shwo_TVContentOnHDSurface();
}

void Proc_PersonalizedMsgInput(char IR_KEY) {
    if (SetupPageFlag != 68 || !on_line() || IR_KEY < '0' || IR_KEY > '9') return;
    switch (method()) {
        case METHOD_PINYIN:
            if (Choice_Font == 1) candidate(IR_KEY);
            else pinyin(IR_KEY);
            break;
        case METHOD_UPPER:
        case METHOD_LOWER:
            if (IR_KEY >= '2') letter(IR_KEY, method() == METHOD_UPPER);
            break;
        case METHOD_DIGITS: digit(IR_KEY); break;
        default: break;  // symbols come with the symbol key
    }
    Shwo_TVContentOnHDSurface();
}

void Proc_PersonalizedMsgDel(void) {
    if (SetupPageFlag != 68 || !on_line()) return;
    if (method() == METHOD_PINYIN) {
        if (Choice_Font == 1) return;
        if (WInput[0] != '\0') {
            if (!tv_setup_pinyin_backspace()) draw_line(SetupIChoiceCount, true);
            Shwo_TVContentOnHDSurface();
            return;
        }
    }
    delete_last();
    Shwo_TVContentOnHDSurface();
}

void Save_PersonalizedFile(void) {
    char path[300];
    snprintf(path, sizeof path, "%s/personalized%s.txt", "/mnt/vod_tolm", SN);
    char bytes[LINES * (LINE_BYTES + 1)];
    size_t n = 0;
    for (int i = 0; i < LINES; i++) {
        const size_t len = strnlen(Personalized_Msg[i], LINE_BYTES);
        memcpy(bytes + n, Personalized_Msg[i], len);
        n += len;
        bytes[n++] = '\n';
    }
    if (safe_replace_file(path, bytes, n) != SAFE_FILE_OK) return;  // the writer logged why
    sync();
    Message_Flag = (signed char)Read_Message();
    if (Message_Flag == 1) Show_Message = 1;
}
