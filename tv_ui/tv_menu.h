// TV setup menu state read by the rest of the machine.
#pragma once

#include <cstdint>

extern signed char g_SetupFlag;  // 0 outside the setup, 1 password page, 2 setup menu
// Job of the Wi-Fi link thread (2 connect as a client, 3 dongle removed); written before the
// thread is started, read by it.
extern int thread_flag;
// 1 while the TV setup menu lists the Wi-Fi networks to choose from. Main thread.
extern int SetupIChoiceCountSub;
// Thread body of the Wi-Fi link job chosen by thread_flag; it ends its thread when done.
void* Check_Link_Status(void* arg);
// 1 while a TV menu is on screen. Main thread.
extern uint8_t MainMenu_Flag;
// Code of the open TV menu screen (0 with a menu open: the main menu). Main thread.
extern uint16_t TVMenu;
// The open TV setup page (35 the song-deletion tool, 84 the clock page). Main thread.
extern int SetupPageFlag;
// TV ordered-songs page: ring index and row of the selected entry (-1 none), page shown.
extern int InqueryPoint;
extern int InqueryPointI;
extern int IPage;

void Read_BoxT26KeyValue(void);
// Draws the TV ordered-songs page: xmode 0 keeps the page, 1 next page, 2 previous page.
void TVShow_InqueryList(unsigned char xmode);

// ---- TV song menus: state, pages and key handlers (main thread only) ----
extern int IPages;            // page count of the TV ordered-songs page
extern signed char Insert_Flag;  // insert mark of the TV song lists
extern signed char NLanguage;    // language filter of the TV lists
// Favourites page modes, reset by the main-menu key.
extern uint32_t MyLove_Collect, TVMenu_R_Tmp, TVMenu_Love_Inquery, TVMenu_Love_Del;
extern int LogOff_Mode;

void TVShow_MainMenu(void);
void TVShow_SingerMenu(void);
void TVShow_SpareMenu(void);
void TVShow_LanguageMenu(void);
void TVShow_SongTypeMenu(void);
void TVShow_DanceMenu(void);
void Proc_TVMainMenuInput(unsigned char IR_KEY);
void Proc_TVSingerMenuInput(unsigned char IR_KEY);
void Proc_TVSpareMenu(unsigned char IR_KEY);
void Proc_TVLanguageMenuInput(unsigned char IR_KEY);
void Proc_TVSongTypeMenu(unsigned char IR_KEY);
void Proc_TVDanceMenu(unsigned char IR_KEY);
void Proc_TVInquery(unsigned char IR_KEY);
void Proc_TvMyLove(unsigned char IR_KEY);
void Proc_TVSingerList(unsigned char IR_KEY);
void Proc_TVWSpare(unsigned char IR_KEY);
void Proc_TVQSpare(unsigned char IR_KEY);
void Proc_TVChineseMenu(unsigned char IR_KEY);
void Proc_TVEnglishMenu(unsigned char IR_KEY);
void Proc_TVKoreaMenu(unsigned char IR_KEY);
void Proc_TVOtherLanguage(unsigned char IR_KEY);
void Proc_TVMyLoveList(unsigned char IR_KEY);
void Proc_TVSongList(unsigned char IR_KEY);
// The song-deletion tool's turn at the keys while SetupPageFlag is 35: true when it took the key.
bool proc_ir_delete_tool(unsigned char IR_KEY);
