// The TV favourites' member-number page (menu 8) and the button rows of the favourites screens.
#include <cstdio>
#include <cstring>

#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/tv_favourites.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/classic/favourites_store.h"

using namespace tv_menu;

// Main thread only.
char MyLove_NO[12];
// Digits typed so far, and also the index of the terminating zero in MyLove_NO.
uint32_t MyLove_Count;
// The lit button: 1 is the first, which logs in on OK, and 0 is the second, which cancels.
uint32_t MyLove_Mode;
// Menu code of the song list that asked for the login; below 1 when none is waiting.
int TVMenu_Tmp;

namespace {
constexpr uint8_t KEY_LEFT = 28, KEY_BACK = 64, KEY_RIGHT = 72, KEY_OK = 81, KEY_DELETE = 85;
constexpr int INPUT_X = 169, INPUT_Y = 159, INPUT_W = 210, INPUT_H = 35;
constexpr unsigned SHORT_NUMBER_NOTICE_MS = 2000;

struct Button {
    int x, y, w;
    const char* text;
    uint32_t color, edge;
};

// Two buttons of one row: the highlighted one filled yellow, the other translucent.
void button_row(const Button& first, const Button& second, bool first_lit) {
    TV_FillSurface(first.x, first.y, first.w, 32, first_lit ? YELLOW : PANEL);
    TV_FillSurface(second.x, second.y, second.w, 32, first_lit ? PANEL : YELLOW);
    tv_menu_text(first.x, first.y, first.color, first.edge, first.text);
    tv_menu_text(second.x, second.y, second.color, second.edge, second.text);
}

void show_member_number(void) {
    // The whole field is refilled first, otherwise a deleted digit would stay on the screen.
    TV_FillSurface(INPUT_X, INPUT_Y, INPUT_W, INPUT_H, YELLOW);
    tv_menu_literal(INPUT_X, INPUT_Y, BLUE, WHITE, MyLove_NO);
}

void short_number_notice(void) {
    const char* text = MyLove_Msg[0];
    tv_menu_text(169, 89, BLUE, WHITE, text);
    BKNI_Sleep(SHORT_NUMBER_NOTICE_MS);
    // Erases 16 pixels for each byte of the text, so a 12-byte notice clears 192 pixels.
    TV_FillSurface(169, 89, 16 * (int)strlen(text), 32, PANEL);
}

void main_menu(void) {
    TVMenu = 0;
    TVShow_MainMenu();
}

void log_in(void) {
    // Must precede Read_MyLove_List, which loads the favourites of the number in
    // g_Register_Number.
    snprintf(g_Register_Number, sizeof g_Register_Number, "%s", MyLove_NO);
    if (TVMenu_Tmp < 1) {
        TVMenu = 80;
        Read_MyLove_List();
        g_registration_flag = 1;
        TVShow_MyLoveList(0);
        return;
    }
    Read_MyLove_List();
    g_registration_flag = 1;
    // A waiting song list gets its menu code back and is redrawn. Clearing TVMenu_Tmp then makes
    // the next login open the favourites, unless a list asks again.
    TVMenu = (uint16_t)TVMenu_Tmp;
    TVMenu_Tmp = 0;
    TVShow_SongList(0);
}

void ok_key(void) {
    if (MyLove_Mode != 1) {
        // Cancel leaves for the main menu: the song list that asked is no longer waiting.
        TVMenu_Tmp = 0;
        main_menu();
    } else if (favourites_member_accepted(MyLove_NO, sizeof MyLove_NO)) {
        log_in();
    } else {
        short_number_notice();
    }
}
}  // namespace

void TVShow_Mylove_Enter(int mode) {
    button_row({160, 230, 96, MyLoveMenu[0], WHITE, BLACK}, {280, 230, 96, MyLoveMenu[1], BLUE, WHITE}, mode == 1);
}

void TVShow_Mylove_Logout(int mode) {
    button_row({70, 300, 120, MyLoveMenu[2], BLUE, WHITE}, {192, 300, 96, MyLoveMenu[1], BLUE, WHITE}, mode == 1);
}

void TVShow_MyLove_Collect(int mode) {
    TV_FillSurface(60, 300, 400, 32, TRANSPARENT);
    button_row({70, 300, 64, CollectMenu[0], BLUE, WHITE}, {160, 300, 64, CollectMenu[1], BLUE, WHITE}, mode == 1);
}

// Starts an empty entry with the cancel button lit, so OK pressed straight away does not log in.
// TVMenu_Tmp is left alone, which keeps a waiting song list for after the login.
void TVShow_Mylove(void) {
    Stop_Marquee();
    TV_FillSurface(0, 0, 720, 480, TRANSPARENT);
    TV_FillSurface(60, 30, 400, 270, PANEL);
    tv_menu_text(160, 40, RED, WHITE, tv_menu_untagged(MainMenu1[6]));
    tv_menu_text(64, 119, BLUE, WHITE, MyLove_Log[0]);
    tv_menu_text(87, 159, BLUE, WHITE, INPUT[0]);
    TV_FillSurface(INPUT_X, INPUT_Y, INPUT_W, INPUT_H, YELLOW);
    MyLove_Count = 0;
    MyLove_Mode = 0;
    memset(MyLove_NO, 0, sizeof MyLove_NO);
    TVShow_Mylove_Enter(0);
}

void Proc_MyLove_NOInput(unsigned char IR_KEY) {
    if (IR_KEY >= '0' && IR_KEY <= '9') {
        // The terminator goes one place behind the new digit, so kMemberDigitsMax must not exceed
        // 11 for the 12-byte buffer. Further digits are dropped.
        if (MyLove_Count >= kMemberDigitsMax) return;
        MyLove_NO[MyLove_Count++] = (char)IR_KEY;
        MyLove_NO[MyLove_Count] = 0;
    } else if (IR_KEY == KEY_DELETE && MyLove_Count > 0) {
        // Steps back and ends the text there: "12" with count 2 becomes "1" with count 1. On an
        // empty entry the key does nothing.
        MyLove_NO[--MyLove_Count] = 0;
    }
}

void Proc_TvMyLove(unsigned char IR_KEY) {
    Stop_Marquee();
    if (IR_KEY == KEY_LEFT || IR_KEY == KEY_RIGHT) {
        MyLove_Mode = MyLove_Mode ? 0 : 1;
        TVShow_Mylove_Enter((int)MyLove_Mode);
    } else if ((IR_KEY >= '0' && IR_KEY <= '9') || IR_KEY == KEY_DELETE) {
        Proc_MyLove_NOInput(IR_KEY);
        show_member_number();
    } else if (IR_KEY == KEY_BACK) {
        // BACK returns to the waiting song list without logging in, whereas the cancel button
        // forgets that list and goes to the main menu.
        if (TVMenu_Tmp < 1) {
            main_menu();
            return;
        }
        TVMenu = (uint16_t)TVMenu_Tmp;
        TVMenu_Tmp = 0;
        TVShow_SongList(0);
    } else if (IR_KEY == KEY_OK) {
        ok_key();
    }
}
