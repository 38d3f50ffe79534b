// OK on an open singer entry of a list page: a new singer filed into the table at its
// category's place with a free number and its initial letter, or the row's singer renamed.
// Main thread only.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "library/record/roman_word.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/setup/singer_pages.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr unsigned MESSAGE_MS = 1000;
constexpr int NAME_FULL = 12;  // entry position behind the tenth name byte
constexpr int NUMBERS = 999;

// The code a new singer of category n (1..7) gets.
char new_code(int n) {
    static constexpr char CODE[8] = {0, '1', '2', '5', '6', '7', '8', '9'};
    return n >= 1 && n <= 7 ? CODE[n] : 0;
}

int row_y(int r) { return 125 + 50 * ((r - 1) % 4); }
int row_x(int r, int k) { return (r <= 4 ? 100 : 345) + 16 * std::min(k, NAME_FULL - 1); }

void clear_row(int r) {
    if (r <= 4) MTBox(100, row_y(r), 330, row_y(r) + 35, SETUP_PANEL);
    else MTBox(345, row_y(r), 640, row_y(r) + 35, SETUP_PANEL);
}

// The typed name of an entry buffer, padded with blanks to 10 bytes.
void padded_name(const char* entry, char out[10]) {
    memset(out, ' ', 10);
    memcpy(out, entry + 2, strnlen(entry + 2, 10));
}

bool name_taken(const char name[10]) {
    for (int i = 0; i < TVSetup_SingerCount; i++)
        if (memcmp(TVSetup_SingerArray[i].sname, name, 10) == 0) return true;
    return false;
}

// Where a new singer of code c (letter form l) goes: behind the records of its category and of
// the lower ones, at the first record of a higher category. j gets the category's records passed.
int insertion_point(char c, char l, int& j) {
    j = 0;
    int at = 0;
    for (; at < TVSetup_SingerCount; at++) {
        const char k = TVSetup_SingerArray[at].sno[0];
        if (k == c || k == l) {
            j++;
            continue;
        }
        const bool lower = (k >= '0' && k <= '9' && k < c) || (k >= 'r' && k <= 'z' && k < l);
        if (!lower) break;
    }
    return at;
}

// The lowest three digits 1..998 no record carries under code; 0 when all are taken.
int free_number(char code) {
    bool used[NUMBERS + 1] = {};
    for (int i = 0; i < TVSetup_SingerCount; i++) {
        const char* s = TVSetup_SingerArray[i].sno;
        if (s[0] != code || !isdigit((unsigned char)s[1]) || !isdigit((unsigned char)s[2]) || !isdigit((unsigned char)s[3]))
            continue;
        used[(s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0')] = true;
    }
    for (int k = 1; k < NUMBERS; k++)
        if (!used[k]) return k;
    return 0;
}

void new_number(char c, char l, char sno[4]) {
    int k = free_number(c);
    char code = c;
    if (k == 0) {
        code = l;
        k = free_number(l);
        if (k == 0) k = NUMBERS;
    }
    char text[8];
    snprintf(text, sizeof text, "%c%03d", code, k);
    memcpy(sno, text, 4);
}

// The initial letter of a new singer's name: ASCII as it is; a Chinese character of a mainland
// category by the initial-letter table; 'A' otherwise.
char initial_letter(const char name[10], char c) {
    const unsigned char b0 = (unsigned char)name[0], b1 = (unsigned char)name[1];
    if (b0 < 127) return (char)b0;
    const unsigned code = b0 * 256u + b1;
    if (b0 >= 0x80 && c < '5' && code > 0xB09F && code < 0xF7FF) {
        const int r = Analysis_Find_Index(b0 * 94u + b1 - 16703u);
        if (r > 0) return (char)toupper(r);
    }
    return 'A';
}

// The message over a saved area for a second, the area put back after.
void boxed_message(int x0, int y0, int x1, int y1, const char* text, int tx, int ty) {
    TV_save_OSD(x0, y0, x1 - x0, y1 - y0);
    MTBox(x0, y0, x1, y1, SETUP_RED);
    setup_text32(tx, ty, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);
    TV_restore_OSD(x0, y0, x1 - x0, y1 - y0);
}

// A letter still pending counts as typed: the cursor moves behind it.
void take_pending_letter(void) {
    const int p = TVSetup_NInputPoint;
    if (p < NAME_FULL && TimeOut_Rt[p] != '\0') TVSetup_NInputPoint = (uint16_t)(p + 1);
    NInput = OrgInput = 0;
    NStep = 0;
    InputTimer = 0;
    memset(TimeOut_Rt, 0, sizeof TimeOut_Rt);
}

void close_entry(void) {
    Modified_SingerNameFlag = 0;
    TVSeup_SpareInputChange_Flag = 0;
    Save_File = 0;
}

// The last page of the category with the entry closed, the cursor on the last row.
void show_last_page(int n) {
    SingerNPage = -1;
    ADD_SINGERFLAG = 0;
    Add_Position = 0;
    TVSetupMenuShow_SingerList(n, 2);
    close_entry();
    MTBox(80, 320, 480, 415, SETUP_PANEL);
    singer_list_help();
}

// OK that adds nothing (no name, a full category): pinyin letters still typed are looked up.
void add_nothing(int n) {
    if (TVSeup_SpareInputChange_Flag == 0 && WInput[0] != '\0') {
        singer_name_pinyin_ok();
        return;
    }
    clear_row(Add_Position);
    show_last_page(n);
}
}  // namespace

void singer_confirm_add(void) {
    const int n = SetupPageFlag - 800;
    const char c = new_code(n), l = (char)(c + 65);
    const int r = std::clamp((int)Add_Position, 1, TVSETUP_SINGER_ROWS);
    MTBox(80, 415, 640, 463, SETUP_BLACK);
    if (c == 0 || SingerName_Store[r - 1][2] == '\0' || TVSetup_SingerCount >= TVSETUP_SINGER_MAX) {
        add_nothing(n);
        return;
    }
    int j = 0;
    int at = insertion_point(c, l, j);
    char name[10];
    padded_name(SingerName_Store[r - 1], name);
    if (name_taken(name)) {
        take_pending_letter();
        // The box grows to hold a longer (Latin) text.
        const char* same = setup_umsg[0];
        boxed_message(240, 190, std::max(420, 260 + 16 * (int)strlen(same)), 232, same, 250, 195);
        MTCursor(row_x(r, TVSetup_NInputPoint), row_y(r), SETUP_RED, 0);
        return;
    }
    if (at > 0 && memcmp(TVSetup_SingerArray[at - 1].sno + 1, "999", 3) == 0 && j < 998) at--;
    if (j >= NUMBERS) {
        const char* full = setup_umsg[1];
        boxed_message(80, 175, 640, 210, full, 330 - 8 * (int)strlen(full), 175);
        add_nothing(n);
        return;
    }
    SINGERDATA s{};
    new_number(c, l, s.sno);
    memcpy(s.sname, name, 10);
    s.spare[0] = initial_letter(name, c);
    s.spare[1] = '\r';
    s.spare[2] = '\n';
    std::copy_backward(TVSetup_SingerArray + at, TVSetup_SingerArray + TVSetup_SingerCount,
                       TVSetup_SingerArray + TVSetup_SingerCount + 1);
    TVSetup_SingerArray[at] = s;
    TVSetup_SingerCount++;
    if (r <= 4) clear_row(r);
    show_last_page(n);
}

void singer_confirm_rename(void) {
    const int r = SetupIChoiceCount;
    const int w = r - 1 + TVSETUP_SINGER_ROWS * SingerNPage - TV_LIST_WINDOW * SingerAPage;
    if (r < 1 || r > TVSETUP_SINGER_ROWS || w < 0 || w >= TV_LIST_WINDOW) return;
    MTBox(80, 415, 640, 463, SETUP_BLACK);  // the entry's help goes with it
    char old_name[10], name[10];
    memcpy(old_name, SingerList[w], 10);
    padded_name(SingerName_Store[r - 1], name);
    memcpy(SingerList[w], name, 10);
    SingerList[w][10] = '\0';
    int i = 0;
    while (i < TVSetup_SingerCount && memcmp(TVSetup_SingerArray[i].sname, old_name, 10) != 0) i++;
    if (i < TVSetup_SingerCount) {
        memcpy(TVSetup_SingerArray[i].sname, name, 10);
        printf("find singer ok!!\n");
    } else {
        printf("fail find singer !!\n");
    }
    fflush(stdout);
    MTBox(80, 320, 480, 415, SETUP_PANEL);
    close_entry();
    singer_list_help();
    TVSetupMenuShow_SingerList(SetupPageFlag - 800, 0);
}
