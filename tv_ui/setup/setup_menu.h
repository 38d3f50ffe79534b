// The TV setup menu's key dispatcher, its pages and the state they share. Main thread only.
#pragma once

// Field under edit on the open setup page (the clock page: 0 year, 1 month, 2 date, 3 hour,
// 4 minute). Main thread.
extern int SetupIChoiceCount;
// Sub-page state of the setup menu read by the vocal key.
extern int sub_menu_nowpage;

// Key dispatcher of the setup pages; key 0 does nothing.
void Proc_SetupMenu(char key);
// Back-key handling of the setup menu.
void Proc_TVSetup_Return(void);
// Draws the setup main menu (page 0), the item of the page just left chosen.
void Show_TVSetupMainMenu(void);
// Draws the password-change page (page 1) with its fields empty.
void Show_PasswordSetting_Menu(void);
// Draws the add and delete songs page of the setup menu (page 2).
void Show_AddDelSong_Menu(void);
// Draws the per-song volume page (page 49) afresh.
void Show_SongVolumeAdj_Menu(void);
