// The BBE page of the TV: five rows (on/off, factory or customer values, surround, bass,
// treble) changed with the remote's arrows and sent at once.
#include <cstdio>

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "playback/effects/sound_effects.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr unsigned char KEY_UP = 68, KEY_DOWN = 29, KEY_LEFT = 28, KEY_RIGHT = 72, KEY_BACK = 64;
constexpr unsigned char CMD_BASS = 0x82, CMD_TREBLE = 0x83, CMD_SURROUND_OFF = 0x86, CMD_SURROUND_ON = 0x89;
constexpr uint32_t PANEL = 0x50000000u, BLUE = 0xFF0000FFu, WHITE = 0xFFFFFFFFu, GREY = 0xFF7F7F7Fu,
                   RED = 0xFFFF0000u;
constexpr int ROWS = 5, LABEL_X = 140, VALUE_X = 300, LEVEL_X = 460, BAR_ZERO_X = 370;
// Entry 0 is a filler so that rows 1 to 5 index the table directly, as SetupCount does.
constexpr int kRowY[ROWS + 1] = {0, 85, 145, 205, 265, 325};

void draw_text(int x, int y, uint32_t word, uint32_t edge, const char* text) {
    // Language is a character, not a number: codes below '3' use show_str32, the rest
    // Show_System_Message.
    if (g_SetupData.Language < '3')
        show_str32((uint16_t)x, (uint16_t)y, word, edge, text);
    else
        Show_System_Message((uint16_t)x, (uint16_t)y, word, edge, text, 0, __FILE_NAME__, __LINE__, __func__);
}

// Bar of a level -7..7 under the bass (row 4) or treble (row 5) value.
void draw_level_bar(int y, int v, int zero_width) {
    // The white field spans x 300 to 449 with 10 pixels per step and the zero cell at 370. Level 7
    // fills 80 pixels from 370 to the right end. Level -7 fills 70 pixels from 300, and the zero
    // cell is painted red as well so that the bar has no gap.
    TV_FillSurface(VALUE_X, y, 150, 10, WHITE);
    if (v > 0)
        TV_FillSurface(BAR_ZERO_X, y + 1, (v + 1) * 10, 8, BLUE);
    else if (v < 0) {
        TV_FillSurface(BAR_ZERO_X + 10 * v, y + 1, -10 * v, 8, RED);
        TV_FillSurface(BAR_ZERO_X, y + 1, 10, 8, RED);
    } else {
        TV_FillSurface(BAR_ZERO_X, y + 1, zero_width, 8, BLUE);
    }
}

void draw_level(int y, int v, int bar_y, int zero_width, uint32_t word, uint32_t edge) {
    char text[8];
    snprintf(text, sizeof text, "%d", v);
    draw_text(LEVEL_X, y, word, edge, text);
    draw_level_bar(bar_y, v, zero_width);
}

void show_treble(uint32_t word, uint32_t edge, int zero_width) {
    draw_text(LABEL_X, kRowY[5], word, edge, BBE_Msg[4]);
    draw_level(kRowY[5], Treble_Value, 340, zero_width, word, edge);
}

// Row colours: the selected row blue, the others like the panel; greyed while BBE is off.
uint32_t row_color(int row) {
    // Tested before the grey, so the selected row stays blue while BBE is off: with row 1
    // selected, only rows 2 to 5 turn grey.
    if (row == SetupCount) return BLUE;
    if (row > 1 && BBE_Switch_Flag == 0) return GREY;
    return PANEL;
}

void draw_row(int row, int treble_zero_width = 20) {
    // Wipes the old text and bar before the new ones are drawn. The strip ends short of the next
    // row: row 1 covers y 80 to 134 and row 2 starts at 140.
    TV_FillSurface(90, kRowY[row] - 5, 540, 55, PANEL);
    const uint32_t word = row_color(row);
    switch (row) {
    case 1:
        TVShow_BBE_ON_OFF(word, WHITE);
        TVShow_BBE_ON(word, WHITE);
        break;
    case 2:
        TVShow_BBE_Default(word, WHITE);
        TVShow_BBE_DefaultMsg(word, WHITE);
        break;
    case 3:
        TVShow_BBE_Surround(word, WHITE);
        TVShow_BBE_SoundEffect(word, WHITE);
        break;
    case 4: TVShow_BBE_Low(word, WHITE); break;
    default: show_treble(word, WHITE, treble_zero_width); break;
    }
}

void draw_rows(int from, int to) {
    for (int row = from; row <= to; row++) draw_row(row);
}

// One step of the bass or treble: the command, then the new level's code, held whole.
void step_level(int& level, unsigned char command, int step) {
    // A level already out of range is left alone and nothing is sent. At the limit the command
    // still goes out: 7 + 1 = 8 is cut back to 7 and sent again.
    if (level < -7 || level > 7) return;
    level += step;
    if (level < -7) level = -7;
    if (level > 7) level = 7;
    vexo_pic_pair(command, bbe_level_code(level));
}

// The step's sign matters only for bass and treble; rows 1 to 3 switch over with either arrow.
void change_row(int step) {
    switch (SetupCount) {
    case 1:
        BBE_Switch_Flag = BBE_Switch_Flag == 1 ? 0 : 1;
        // Every row is redrawn because the switch decides whether rows 2 to 5 are grey.
        draw_rows(1, ROWS);
        bbe_send_current();
        break;
    case 2:
        // Either way the three sound values are overwritten, so steps made in rows 3 to 5 come
        // back after a switch to '0' and back only if g_BBE_Infomation holds them. The globals
        // must be set before the redraw and bbe_send_current().
        if (BBE_Default_Value == '0') {
            BBE_Default_Value = '1';
            Surround_Sound = g_BBE_Infomation.surroud_effect;
            Bass_Value = g_BBE_Infomation.bass_value;
            Treble_Value = g_BBE_Infomation.treble_value;
        } else {
            BBE_Default_Value = '0';
            Surround_Sound = 0;
            Bass_Value = -3;
            Treble_Value = -5;
        }
        draw_rows(2, ROWS);
        bbe_send_current();
        break;
    case 3:
        Surround_Sound = Surround_Sound == 0 ? 1 : 0;
        // Surround has one command byte for on and another for off, unlike the levels, which send
        // a command and a value.
        Write_COM2(Surround_Sound == 1 ? CMD_SURROUND_ON : CMD_SURROUND_OFF);
        BKNI_Sleep(2);
        draw_row(3);
        break;
    case 4:
        step_level(Bass_Value, CMD_BASS, step);
        draw_row(4);
        break;
    case 5:
        step_level(Treble_Value, CMD_TREBLE, step);
        // A step onto 0 repaints only the changed cell: the 10-pixel block.
        draw_row(5, 10);
        break;
    default: break;
    }
}

void move_selection(int step) {
    int old = SetupCount;
    // Wraps at both ends: up from row 1 gives (0 - 1 + 5) % 5 + 1 = 5, down from row 5 gives (4 +
    // 1 + 5) % 5 + 1 = 1. Adding ROWS keeps the dividend from going negative, where % would give a
    // negative result.
    SetupCount = (SetupCount - 1 + step + ROWS) % ROWS + 1;
    // Drawn after SetupCount has changed, since row_color compares with it; drawn earlier, the old
    // row would stay blue.
    draw_row(old);
    draw_row(SetupCount);
}
}  // namespace

void TVShow_BBE_ON_OFF(uint32_t word_color, uint32_t edge_color) {
    draw_text(LABEL_X, kRowY[1], word_color, edge_color, "BBE:");
}
void TVShow_BBE_ON(uint32_t word_color, uint32_t edge_color) {
    draw_text(VALUE_X, kRowY[1], word_color, edge_color, BBE_Msg[BBE_Switch_Flag == 1 ? 0 : 1]);
}
void TVShow_BBE_Default(uint32_t word_color, uint32_t edge_color) {
    draw_text(LABEL_X, kRowY[2], word_color, edge_color, BBE_Msg[5]);
}
void TVShow_BBE_DefaultMsg(uint32_t word_color, uint32_t edge_color) {
    draw_text(VALUE_X, kRowY[2], word_color, edge_color, BBE_DefaultMsg[BBE_Default_Value == '0' ? 0 : 1]);
}
void TVShow_BBE_Surround(uint32_t word_color, uint32_t edge_color) {
    draw_text(LABEL_X, kRowY[3], word_color, edge_color, BBE_Msg[2]);
}
void TVShow_BBE_SoundEffect(uint32_t word_color, uint32_t edge_color) {
    // Surround off shows the same text as the switch row when BBE is off.
    const char* text = Surround_Sound == 0 ? BBE_Msg[1] : Surround_SoundEffect[Surround_Sound == 1 ? 0 : 1];
    draw_text(VALUE_X, kRowY[3], word_color, edge_color, text);
}
void TVShow_BBE_Low(uint32_t word_color, uint32_t edge_color) {
    draw_text(LABEL_X, kRowY[4], word_color, edge_color, BBE_Msg[3]);
    draw_level(kRowY[4], Bass_Value, 280, 10, word_color, edge_color);
}
void TVShow_BBE_High(uint32_t word_color, uint32_t edge_color) { show_treble(word_color, edge_color, 20); }

void Show_BBE_SetupMenu(void) {
    TV_FillSurface(0, 0, 720, 480, 0);
    if (MainMenu_Flag != 0) {
        MainMenu_Flag = 0;
        TVMenu = 0;
    }
    TV_FillSurface(80, 75, 560, 340, PANEL);
    // Must be set before the rows are drawn, as it picks the blue one. Row 1 is also the one row
    // the arrows can change while BBE is off.
    SetupCount = 1;
    draw_rows(1, ROWS);
    Show_BBE_SetupMenu_Flag = 1;
}

void bbe_page_save(void) {
    const bool every = g_basic_setting.Audio_EffectFlag == '1';
    printf(every ? "Now must save all bbe setting \n" : "Now must save bbe switch \n");
    // The argument follows Audio_EffectFlag: 1 for all settings, 0 for the switch alone. A failed
    // save leads to the note, and the back key closes the page all the same.
    if (!Save_BBESetting(every ? 1 : 0)) sound_settings_unsaved_note();
}

void Proc_BBE_Setup(unsigned char IR_KEY) {
    // While BBE is off the selection cannot move, but left and right still work on row 1, so BBE
    // can be turned on again.
    const bool on = BBE_Switch_Flag == 1;
    switch (IR_KEY) {
    case KEY_UP:
        if (on) move_selection(-1);
        break;
    case KEY_DOWN:
        if (on) move_selection(1);
        break;
    case KEY_LEFT:
    case KEY_RIGHT:
        if (on || SetupCount == 1) change_row(IR_KEY == KEY_LEFT ? -1 : 1);
        break;
    case KEY_BACK:
        // Changes were sent as they were made, so leaving only stores them; the page has no way to
        // cancel.
        bbe_page_save();
        Show_BBE_SetupMenu_Flag = 0;
        sound_effects_close_page();
        break;
    default: break;
    }
}
