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

// When set, leaving the setup reloads the catalogue and the singer data. Main thread.
extern unsigned int ReadSongTxtFlag;
// The song information editor's singer and song-name fields and its changed mark. Main thread.
extern char Song_Info_Singer[11];
extern char Song_Info_SongName[21];
extern unsigned char Modified_ContentFlag;
// The singer category page (page 50): the singer file backed up, the entry flags reset.
void Show_SingerInfo_Menu(void);
// Counts the singers of category type (1..7) into SingerListCount and loads window SingerAPage
// into SingerList; on the category page also the page count, from the first page.
void TVSetupMake_SingerList(int type);
// Draws a page of category a's list: type 0 the same page, 1 the next, 2 the previous (both
// wrapping); row 1 highlighted (the last row going back), none while an add is open.
void TVSetupMenuShow_SingerList(int a, int type);
