// The input-method and symbol keys of the setup's text fields: the singer-name entry, the song
// information editor's singer and song-name fields (page 816) and the marquee message (68).
#include <algorithm>
#include <cstring>

#include "library/add_song.h"
#include "library/record/roman_word.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/name_field.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, BLUE = 0xFF0000FF;
constexpr uint32_t YELLOW = 0xFFFFFF00, PANEL = 0xFF0080C0;
constexpr int SYMBOLS = 16;  // symbol_count wraps after the last

// Pages 800 to 809 share the singer grid, so SetupIChoiceCount picks the row on each of them.
bool singer_page(void) { return SetupPageFlag >= 800 && SetupPageFlag <= 809; }
bool song_info_field(void) { return SetupPageFlag == 816 && (SetupIChoiceCount == 4 || SetupIChoiceCount == 5); }
// Must be asked before cycle(), which changes the method and clears InputTimer.
bool symbol_pending(void) { return TVSeup_SpareInputChange_Flag == 4 && InputTimer != 0; }

const char* caption(int method) {
    switch (method) {
        case 0: return INPUT[3];
        case 1: return INPUT[2];
        case 2: return INPUT[1];
        case 3: return INPUT[0];
        default: return RECORD_INPUT[4];
    }
}

void draw_caption(void) {
    MTBox(85, 355, 580, 390, PANEL);
    show_str32(85, 355, WHITE, BLACK, caption(TVSeup_SpareInputChange_Flag));
}

// The common steps: the next method, its caption and hint; the pinyin text goes.
void cycle(void) {
    // Five methods, 0 to 4, in a ring: 3 goes to 4, and 4 goes back to 0.
    TVSeup_SpareInputChange_Flag = (uint8_t)((TVSeup_SpareInputChange_Flag + 1) % 5);
    InputTimer = 0;
    draw_caption();
    if (TVSeup_SpareInputChange_Flag != 0) ShowInputBox = 0;
    if (TVSeup_SpareInputChange_Flag == 4) show_str32(181, 355, YELLOW, BLACK, setup_umsg[9]);
    // Half-typed input must not carry over into the next method. TimeOut_Rt is left alone here,
    // because the callers still take their waiting character from it after this call.
    NInput = OrgInput = 0;
    NStep = 0;
    NInput_Point = 0;
    memset(WInput, 0, sizeof WInput);
}

// Items 1 to 4 fill the left column and 5 to 8 the right: item 6 at position 3 gives x 345 + 48 =
// 393 and y 125 + 50 = 175. The cap at 11 keeps position 12 drawn on the twelfth cell.
int singer_row_x(int k) { return (SetupIChoiceCount <= 4 ? 100 : 345) + 16 * std::min(k, 11); }
int singer_row_y(void) { return 125 + 50 * ((SetupIChoiceCount - 1) % 4); }

void change_singer_entry(void) {
    if (Choice_Font == 1) return;
    // Tested before cycle() moves the method on; at SYMBOLS the next symbol key starts again from
    // index 0.
    if (TVSeup_SpareInputChange_Flag == 4) symbol_count = SYMBOLS;
    Choice_Font = 0;
    Save_File = 1;
    cycle();
    int p = TVSetup_NInputPoint;
    // A character still waiting in TimeOut_Rt is settled into the name, its slot is emptied so
    // that it is not taken twice, and the cursor moves on by one, to 12 at most.
    if (p < 21 && TimeOut_Rt[p] != '\0') {
        SingerName_Store[SetupIChoiceCount - 1][p] = TimeOut_Rt[p];
        TimeOut_Rt[p] = '\0';
        InputTimer = 0;
        MTCursor(singer_row_x(p), singer_row_y(), YELLOW, 0);
        p = std::min(p + 1, 12);
        TVSetup_NInputPoint = (uint16_t)p;
    }
    MTCursor(singer_row_x(p), singer_row_y(), RED, 0);
}

// The song information editor's fields: item 4 the singer (10 bytes), item 5 the song name.
struct InfoField {
    char* text;
    // A symbol here puts its terminator at last + 1, so the text needs room for last + 2 bytes.
    int last;  // the last position
};
InfoField info_field(void) {
    if (SetupIChoiceCount == 4) return {Song_Info_Singer, 9};
    return {Song_Info_SongName, 19};
}
int info_y(void) { return 65 + 40 * SetupIChoiceCount; }

void change_song_info(void) {
    // Away from sub-page 1 the key does not cycle: it sets method 2, and does nothing if that is
    // already in use.
    if (sub_menu_nowpage != 1) {
        if (TVSeup_SpareInputChange_Flag != 2) {
            TVSeup_SpareInputChange_Flag = 2;
            InputTimer = 0;
            draw_caption();
        }
        return;
    }
    if (Choice_Font == 1) return;
    const InfoField f = info_field();
    // The pending character is already in the field, so only the cursor steps past it. This comes
    // before cycle(), which clears InputTimer; at the last position the cursor stays.
    if (TVSeup_SpareInputChange_Flag != 0 && InputTimer != 0) {
        const int p = TVSetup_NInputPoint;
        MTCursor(165 + 16 * p, info_y(), YELLOW, 0);
        TVSetup_NInputPoint = (uint16_t)std::min(p + 1, f.last);
        MTCursor(165 + 16 * TVSetup_NInputPoint, info_y(), RED, 0);
    }
    symbol_count = SYMBOLS;
    cycle();
    Choice_Font = 0;
    Modified_ContentFlag = 0;
}

void change_message(void) {
    if (Choice_Font == 1 || SetupIChoiceCount < 1 || SetupIChoiceCount > 5) return;
    int p = TVSetup_NInputPoint;
    // symbol_message has already stored the symbol in the line, so the position only has to pass
    // it, up to 19.
    if (symbol_pending()) p = std::min(p + 1, 19);
    cycle();
    char* line = Personalized_Msg[SetupIChoiceCount - 1];
    if (p < 21 && TimeOut_Rt[p] != '\0') {
        line[p] = TimeOut_Rt[p];
        TimeOut_Rt[p] = '\0';
        p = std::min(p + 1, 19);
    }
    TVSetup_NInputPoint = (uint16_t)p;
    const int len = (int)strnlen(line, 20);
    // The cursor follows the text length: 3 characters give x 136 + 48 = 184, the cell after the
    // text. A full line of 20 gives 120 + 320 = 440, its last cell, instead of one beyond it.
    MTCursor(len >= 20 ? 120 + 16 * len : 136 + 16 * len, 90 + 35 * SetupIChoiceCount, RED, 0);
}

void symbol_singer(char sym) {
    char* buf = SingerName_Store[std::clamp(SetupIChoiceCount, 1, 8) - 1];
    const int p = TVSetup_NInputPoint;
    if (!name_field_room(buf, 2, p, 12)) return;
    const int x = singer_row_x(p), y = singer_row_y();
    MTBox(x, y, x + 16, y + 35, YELLOW);
    const char text[2] = {sym, '\0'};
    show_str32((uint16_t)x, (uint16_t)y, WHITE, BLACK, text);
    // The position stays put, so another symbol at the same place replaces this one. The copy in
    // TimeOut_Rt is what change_singer_entry later settles before stepping on.
    TimeOut_Rt[p] = sym;
    buf[p] = sym;
    InputTimer = 1;
}

void symbol_message(char sym) {
    const int item = SetupIChoiceCount;
    if (item < 1 || item > 5) return;
    char* line = Personalized_Msg[item - 1];
    int p = TVSetup_NInputPoint;
    if (p > 18 && name_field_lead_at(line, 0, 18)) return;
    p = std::min(p, 19);
    TVSetup_NInputPoint = (uint16_t)p;
    line[p] = sym;
    // Text after the symbol is cut off. With p at most 19 the terminator lands at index 20 at the
    // furthest, so a line needs 21 bytes.
    line[p + 1] = '\0';
    const int y = 90 + 35 * item;
    MTBox(136, y, 461, y + 35, YELLOW);
    show_str32(136, (uint16_t)y, WHITE, BLACK, line);
    InputTimer = 1;
}

void symbol_song_info(char sym) {
    const InfoField f = info_field();
    int p = TVSetup_NInputPoint;
    // The limit follows the field: for the singer, position 9 or more checks index 8; for the song
    // name, position 19 or more checks index 18.
    if (p > f.last - 1 && name_field_lead_at(f.text, 0, f.last - 1)) return;
    if (p > f.last) p--;
    p = std::min(p, f.last);
    TVSetup_NInputPoint = (uint16_t)p;
    f.text[p] = sym;
    f.text[p + 1] = '\0';
    const int x = 165 + 16 * p;
    MTBox(x, info_y(), x + 16, info_y() + 35, YELLOW);
    const char text[2] = {sym, '\0'};
    show_str32((uint16_t)x, (uint16_t)info_y(), BLUE, WHITE, text);
    MTCursor(x, info_y(), RED, 0);
    InputTimer = 1;
}
}  // namespace

void setup_input_method_caption(void) { draw_caption(); }

void Proc_ChangeInputMethod(void) {
    if (singer_page()) {
        // On a singer page the key acts only while Modified_SingerNameFlag is 1.
        if (Modified_SingerNameFlag == 1) change_singer_entry();
    } else if (song_info_field()) {
        change_song_info();
    } else if (SetupPageFlag == 68) {
        change_message();
    }
}

void Proc_SymbolInput(void) {
    if (TVSeup_SpareInputChange_Flag != 4) return;
    // The index runs from 0 to SYMBOLS inclusive, 17 symbols: 15 goes to 16, then 16 goes to 0. A
    // negative count also restarts at 0. It advances even when the page below takes no symbol.
    symbol_count = symbol_count >= SYMBOLS || symbol_count < 0 ? 0 : symbol_count + 1;
    const char sym = RECORD_SYMBOL[symbol_count];
    if (singer_page()) {
        if (Modified_SingerNameFlag == 1) symbol_singer(sym);
    } else if (SetupPageFlag == 68) {
        if (SetupIChoiceCount != 6) symbol_message(sym);
    } else if (song_info_field()) {
        symbol_song_info(sym);
    }
}
