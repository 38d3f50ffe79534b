// The TV setup menu's frame: its shared state, the pages that only lead to others (main menu,
// add and delete songs, song data maintenance), the password-change page and the leaving of
// the menu. Main thread only.
#pragma once
#include <cstdint>

// Page 1: the item whose field takes digits (nonzero while the page is open).
extern unsigned char Input_PassWordFlag;
// The song or singer lists changed inside the menu: the catalogue is reloaded when it is left.
extern unsigned int ReadSongTxtFlag;
// The catalogue size seen when page 2 was last drawn (0 before).
extern unsigned int TmpSongCount;
// The UI language before the language item changed it; -1 when unchanged.
extern signed char g_SetupData_Language_bak;

// Cursor keys (29 down, 68 up) and page keys (20, 23), their general rules and each page's branch.
void Proc_TVSetup_Up_Down(char IR_KEY);
void Proc_TVSetup_PageUp_PageDn(char IR_KEY);
// Left and right (28, 72) and OK (81) of the current page.
void Proc_TVSetup_Left_Right(char IR_KEY);
void Proc_TVSetup_Enter(void);

// Draws the song data maintenance page (page 3), the item of the page just left chosen.
void Show_SongDataMaintain_Menu(void);
// The password-change page drawn afresh with its fields empty (page stays as set).
void Show_PasswordSetting_Menu_Message(void);
// Digits and Delete on the password-change page's three fields.
void Proc_SystemPassword_Setting(char IR_KEY);
// Password-change page: its cursor, Left/Right and OK keys.
void password_page_up_down(char IR_KEY);
void password_page_left_right(char IR_KEY);
void password_page_enter(void);

// Leaves the setup menu, applying what changed inside it (Back on the main menu).
void setup_menu_leave(void);
// A random start in the public-play list, 0 to 99 (leaving the setup or the disc mode).
unsigned char public_play_start(void);
