// The TV setup menu's key dispatcher and the state its pages share. Main thread only.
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
// Draws the add and delete songs page of the setup menu (page 2).
void Show_AddDelSong_Menu(void);
