// The TV setup menu's key dispatcher, its pages and the state they share. Main thread only.
#pragma once

// Chosen item of the open setup page, from 1 (the clock page: the field under edit, 0 year,
// 1 month, 2 date, 3 hour, 4 minute). Main thread.
extern int SetupIChoiceCount;
// Sub-page of the basic settings (1-5, 14, 15), page of the public-play list (1-20) and of the
// song information editor (1-3); starts at 1. Read by the vocal key.
extern int sub_menu_nowpage;

// Key dispatcher of the setup pages: hands the key to the current page's handler; key 0
// (the boot clock mode's poll) reaches only the clock page.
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
