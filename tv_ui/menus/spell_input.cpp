// The field, cursor and keys of the TV spell input line.
#include "tv_ui/menus/spell_input.h"

#include <cctype>
#include <cstring>

#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

namespace {
// Keeps the text typed on the TV spell line in WInput and its picture on screen in step.
// NInput_Point counts bytes, each 16 pixels wide: among letters it sits on the one being cycled,
// among strokes it stands behind the last two-byte pair. NInput, OrgInput, NStep and InputTimer
// hold the multi-tap state, which must be reset whenever the next tap has to begin a new letter.
// The field's place and colour are looked up from TVMenu and the deletion mode at each drawing, so
// TVMenu must be set first.
constexpr int LETTERS = 10;           // positions 0..9
constexpr int SONG_STROKE_BYTES = 20;  // 10 strokes
constexpr int SINGER_STROKE_BYTES = 10;

struct Field {
    int x, y, w, h;
    uint32_t color;
};

bool strokes(void) { return TVMenu == 23; }

Field field(void) {
    const bool del = tv_menu_deleting();
    if (strokes()) return del ? Field{205, 295, 320, 35, DELETE_PANEL} : Field{124, 264, 320, 35, YELLOW};
    return del ? Field{260, 295, 160, 35, DELETE_PANEL} : Field{169, 219, 210, 35, YELLOW};
}

// A limit in bytes, so a singer takes five strokes and a song ten.
int stroke_limit(void) { return WSpare_Mode == 1 ? SINGER_STROKE_BYTES : SONG_STROKE_BYTES; }

// Draws the whole of WInput again, so the caller must have put the ending zero in place first.
void redraw_field(int clear_h) {
    const Field f = field();
    TV_FillSurface(f.x, f.y, f.w, clear_h, f.color);
    tv_menu_literal(f.x, f.y, BLUE, WHITE, WInput);
}

void selector_row(int x, int y, const char* text, bool chosen) {
    const int w = tv_menu_latin() ? Get_String_Length(0, text) : 64;
    if (chosen) {
        TV_FillSurface(x, y, w, 32, YELLOW);
        tv_menu_text(x, y, WHITE, BLACK, text);
        return;
    }
    // The deletion page gets no common background from spell_input_selector, so the row wipes its
    // own, or an old highlight would stay.
    if (tv_menu_deleting()) TV_FillSurface(x, y, w, 32, DELETE_PANEL);
    tv_menu_text(x, y, BLUE, WHITE, text);
}
}  // namespace

// Resets state and draws nothing; the caller has to empty the field on screen itself.
void spell_input_clear(bool timer) {
    NInput = OrgInput = 0;
    NStep = 0;
    NInput_Point = 0;
    memset(WInput, 0, sizeof WInput);
    if (timer) InputTimer = 0;
}

void spell_input_cursor(int p, bool shown) {
    const Field f = field();
    MTCursor(f.x + 16 * p, f.y, shown ? RED : f.color, 0);
}

void spell_input_empty_field(void) {
    const Field f = field();
    TV_FillSurface(f.x, f.y, f.w, f.h, f.color);
    spell_input_cursor(0, true);
}

void spell_input_selector(void) {
    const bool del = tv_menu_deleting();
    const int x = del ? 260 : 160, y = del ? 180 : 130;
    if (!del) TV_FillSurface(x, y, 64, 64, PANEL);
    selector_row(x, y, msg[33], WSpare_Mode == 1);
    selector_row(x, y + 32, msg[34], WSpare_Mode == 0);
}

void spell_input_letter(char key) {
    // Another key starts its letters from the first step, so this must come before MTABC_Input is
    // called.
    if (key != OrgInput) NStep = 0;
    const char letter = (char)tolower(MTABC_Input(key));
    if (NInput != OrgInput) {
        spell_input_cursor(NInput_Point, false);
        OrgInput = key;
        // At position 9 the cursor stays, and a further letter overwrites the tenth.
        if (NInput_Point < LETTERS - 1) NInput_Point++;
        spell_input_cursor(NInput_Point, true);
    }
    const Field f = field();
    const int x = f.x + 16 * NInput_Point;
    // While a key is cycled the cell already holds a letter; without this fill the two would
    // overlap.
    TV_FillSurface(x, f.y, 16, 32, f.color);
    const char text[2] = {letter, 0};
    tv_menu_literal(x, f.y, BLUE, WHITE, text);
    WInput[NInput_Point] = letter;
    // Nonzero marks the letter as still cycling, which spell_input_delete relies on.
    InputTimer = 1;
}

// The key must be '1' to '5', as it indexes StrokeTable directly. With a limit of 10, a stroke at
// 6 fills bytes 6 and 7 and moves the point to 8; one typed at 10 goes back to 8, replaces bytes 8
// and 9 and ends at 10 again.
void spell_input_stroke(char key) {
    const int limit = stroke_limit();
    if (NInput_Point >= limit)
        NInput_Point = limit;
    else
        spell_input_cursor(NInput_Point, false);
    // A full field replaces its last stroke.
    if (NInput_Point > limit - 2) NInput_Point = limit - 2;
    const Field f = field();
    const int x = f.x + 16 * NInput_Point;
    TV_FillSurface(x, f.y, 32, 32, f.color);
    const char* stroke = StrokeTable[key - '1'];
    tv_menu_literal(x, f.y, BLUE, WHITE, stroke);
    WInput[NInput_Point] = stroke[0];
    WInput[NInput_Point + 1] = stroke[1];
    NInput_Point += 2;
    if (NInput_Point > limit - 1) {
        NInput_Point = limit;
        // The point is now outside the field, so the cursor is shown on the last stroke instead.
        spell_input_cursor(limit - 2, true);
    } else {
        spell_input_cursor(NInput_Point, true);
    }
}

void spell_input_right(void) {
    // An empty cell stops the move, so the text can have no gap that would end it early.
    if (WInput[NInput_Point] == 0) return;
    spell_input_cursor(NInput_Point, false);
    // Forgetting the key lets the same key begin a new letter in the next cell.
    NInput = OrgInput = 0;
    NStep = 0;
    if (NInput_Point < LETTERS - 1) NInput_Point++;
    spell_input_cursor(NInput_Point, true);
}

void spell_input_delete(void) {
    if (strokes()) {
        if (NInput_Point <= 0) return;
        NInput_Point = NInput_Point >= 2 ? NInput_Point - 2 : 0;
        // Zeroing the first byte of the pair ends the text; the second is overwritten by the next
        // stroke.
        WInput[NInput_Point] = 0;
        redraw_field(field().h);
        spell_input_cursor(NInput_Point, true);
        return;
    }
    // Point behind the last letter first: a letter still cycling has not moved the cursor.
    if (InputTimer != 0 && NInput_Point <= LETTERS - 2)
        NInput_Point++;
    else if (NInput_Point == LETTERS - 1 && WInput[LETTERS - 1] != 0)
        NInput_Point = LETTERS;
    spell_input_cursor(NInput_Point, false);
    // Example: with "ab" and b still cycling, the point goes from 1 to 2 and back to 1, so b is
    // removed. If the cursor had already moved to 2, this step alone reaches b. On an empty line
    // it stays at 0.
    if (NInput_Point > 0) NInput_Point--;
    WInput[NInput_Point] = 0;
    redraw_field(tv_menu_deleting() ? 32 : field().h);
    InputTimer = 0;
    NInput = OrgInput = 0;
    NStep = 0;
    spell_input_cursor(NInput_Point, true);
}
