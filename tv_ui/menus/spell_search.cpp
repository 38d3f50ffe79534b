// TV spell search: the method screen, initials and strokes with the singer/song selector, and
// the quick-spell letter groups.
#include <algorithm>
#include <cstring>

#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/spell_input.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

namespace {
// Runs the spell search from the choice of method to the list of results. TVMenu selects the
// screen: 2 is the method page, 21 initials, 23 strokes and 22 the quick-spell groups. The TVShow
// functions draw a screen and the Proc functions act on its remote keys. A confirmed search fills
// a list first and moves TVMenu on only when something matched, so a failed search stays on its
// page. Singer results go to 24 or 25, song results to 210, 220 or 230.
constexpr uint8_t KEY_BACK = 64, KEY_DOWN = 29, KEY_UP = 68, KEY_RIGHT = 72, KEY_DELETE = 85, KEY_OK = 81;

void draw_stroke_legend(void) {
    static const char* const legend[] = {"[1]:一", "[2]:丨", "[3]:丿", "[4]:丶", "[5]:乛"};
    const bool del = tv_menu_deleting();
    for (int i = 0; i < 5; i++) {
        if (del)
            tv_menu_literal(100, 123 + 35 * i, WHITE, BLACK, legend[i]);
        else
            tv_menu_literal(290, 80 + 35 * i, BLUE, WHITE, legend[i]);
    }
}

void draw_input_label(void) {
    const bool del = tv_menu_deleting();
    if (TVMenu == 23) {
        const int x = del ? (g_SetupData.Language == '2' ? 84 : 100) : 71;
        tv_menu_literal(x, del ? 297 : 219, WHITE, BLACK, INPUT[4]);
    } else {
        tv_menu_literal(del ? 180 : 87, del ? 295 : 219, WHITE, BLACK, INPUT[1]);
    }
}

// After a search that found nothing: the notice, then an empty input line (the deletion
// page's notice empties it itself).
void nothing_found(bool singers) {
    tv_menu_nothing_found(singers, true);
    if (tv_menu_deleting()) return;
    spell_input_clear(false);
    spell_input_empty_field();
}

// Takes the typed text as the filter, builds the list for the chosen target and opens it. An empty
// line is ignored.
void search(void) {
    if (WInput[0] == 0) return;
    // The letter under the cursor may still be cycling and belongs to the search, so the text is
    // cut one past the point: with the point at 1, bytes 0 and 1 stay. The clamp keeps the zero
    // inside WInput.
    WInput[std::min<int>(NInput_Point + 1, (int)sizeof WInput - 1)] = 0;
    // Copies all 21 bytes of the target, so WInput must be at least that long.
    memcpy(TV_SpellInput, WInput, sizeof TV_SpellInput);
    TV_SpellInput[sizeof TV_SpellInput - 1] = 0;
    // The builders load the window these variables name, so they must be zero before the calls
    // below.
    SongAPage = SongTPage = SongNPage = 0;
    ChineseMenu_Type = '0';
    if (WSpare_Mode == 1) {
        SingerAPage = SingerTPage = SingerNPage = 0;
        Make_SingerListSpare();
        if (SingerListCount == 0) {
            nothing_found(true);
            return;
        }
        // Stroke input goes to 25, which Make_SingerListSpare also treats as a stroke screen, so
        // windows loaded later keep the same matching.
        TVMenu = TVMenu == 21 ? 24 : 25;
        TVShow_SingerList(0, 0);
        return;
    }
    Make_SongList(2, '0');
    if (SongListCount == 0) {
        nothing_found(false);
        return;
    }
    // Gives 210 from 21 and 230 from 23.
    TVMenu = (uint16_t)(TVMenu * 10);
    TVShow_SongList(0);
}

void switch_target(uint8_t mode) {
    // On a change of target the old text must go: a song may hold 20 stroke bytes, a singer only
    // 10.
    spell_input_clear(true);
    if (WSpare_Mode != mode) {
        // Stored before drawing, because the selector highlights its row from WSpare_Mode.
        WSpare_Mode = mode;
        spell_input_selector();
        spell_input_empty_field();
    }
    WSpare_Mode = mode;
}
}  // namespace

void TVShow_SpareMenu(void) {
    Stop_Marquee();
    tv_menu_frame(true);
    tv_menu_title(tv_menu_untagged(MainMenu1[1]));
    const bool del = tv_menu_deleting();
    tv_menu_item(del ? 220 : 125, del ? 185 : 134, SpareMenu[0]);
    tv_menu_item(del ? 220 : 125, del ? 235 : 176, SpareMenu[1]);
}

void Proc_TVSpareMenu(unsigned char IR_KEY) {
    Stop_Marquee();
    if (IR_KEY == '1') {
        // TVShow_WSpare takes its title, label and field from TVMenu, so the number is set before
        // the call.
        TVMenu = 21;
        TVShow_WSpare();
    } else if (IR_KEY == '2') {
        TVMenu = 22;
        TVShow_QSpare();
    } else if (IR_KEY == KEY_BACK) {
        TVMenu = 0;
        TVShow_MainMenu();
    }
}

void TVShow_WSpare(void) {
    Stop_Marquee();
    tv_menu_frame(true);
    tv_menu_title(tv_menu_untagged(SpareMenu[TVMenu == 23 ? 2 : 0]));
    draw_input_label();
    // On the deletion page only the cursor is drawn here; the field gets no fill of its own.
    if (tv_menu_deleting())
        spell_input_cursor(0, true);
    else
        spell_input_empty_field();
    if (TVMenu == 23) draw_stroke_legend();
    // The drawing above names position 0 itself, so the old point does no harm before this reset.
    // WSpare_Mode is left alone, so the last chosen target stays selected.
    spell_input_clear(false);
    spell_input_selector();
}

void Proc_TVWSpare(unsigned char IR_KEY) {
    Stop_Marquee();
    // Read once at the start, since the cases below may change TVMenu.
    const bool strokes = TVMenu == 23;
    switch (IR_KEY) {
    // Down picks songs and Up singers, matching the lower and upper row of the selector.
    case KEY_DOWN: switch_target(0); return;
    case KEY_UP: switch_target(1); return;
    case KEY_BACK:
        TVMenu = strokes ? 0 : 2;
        strokes ? TVShow_MainMenu() : TVShow_SpareMenu();
        return;
    case KEY_RIGHT:
        // Stroke keys move the cursor themselves, so Right has no work there.
        if (!strokes) spell_input_right();
        return;
    case KEY_DELETE: spell_input_delete(); return;
    case KEY_OK: search(); return;
    default: break;
    }
    // The range check is what keeps the StrokeTable index within 0 to 4.
    if (strokes && IR_KEY >= '1' && IR_KEY <= '5') spell_input_stroke((char)IR_KEY);
    if (!strokes && IR_KEY >= '2' && IR_KEY <= '9') spell_input_letter((char)IR_KEY);
}

// Draws the nine letter groups; group i answers to key i + 1 in Proc_TVQSpare. For example, the
// third stands at (190, 116), or at (300, 161) on the deletion page.
void TVShow_QSpare(void) {
    static const int normal[9][2] = {{110, 80},  {270, 80},  {190, 116}, {110, 152}, {270, 152},
                                     {190, 188}, {110, 224}, {270, 224}, {190, 255}};
    Stop_Marquee();
    tv_menu_frame(true);
    tv_menu_title(tv_menu_untagged(SpareMenu[1]));
    const bool del = tv_menu_deleting();
    for (int i = 0; i < 9; i++) {
        // The deletion layout is the normal one moved by (110, 45).
        const int x = normal[i][0] + (del ? 110 : 0), y = normal[i][1] + (del ? 45 : 0);
        tv_menu_literal(x, y, BLUE, WHITE, QKeyTable[i]);
    }
}

void Proc_TVQSpare(unsigned char IR_KEY) {
    Stop_Marquee();
    if (IR_KEY == KEY_BACK) {
        TVMenu = 2;
        TVShow_SpareMenu();
        return;
    }
    if (IR_KEY < '1' || IR_KEY > '9') return;
    // Key '5' gives row 4. It is set before Make_SongList, which builds the list from the filters.
    QSpare = IR_KEY - '1';
    SongAPage = 0;
    ChineseMenu_Type = '0';
    Make_SongList(2, '0');
    if (SongListCount == 0) {
        // TVMenu is still unchanged here, so another group can be chosen at once.
        tv_menu_nothing_found(false, false);
        return;
    }
    TVMenu = 220;
    TVShow_SongList(0);
}
