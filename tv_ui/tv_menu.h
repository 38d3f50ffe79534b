// TV setup menu state read by the rest of the machine.
#pragma once

#include <atomic>
#include <cstdint>

// 0 outside the setup, 1 password page, 2 setup menu. The setup key (main thread) writes it; the
// player, next-song and marquee threads read it: an atomic.
extern std::atomic<signed char> g_SetupFlag;
// Job of the Wi-Fi link thread (0 find a network, 1 none due, 2 connect as a client, 3 dongle
// removed); written by the job starters, the link and the job, read by the strip's link watch:
// an atomic.
extern std::atomic<int> thread_flag;
// 1 while the TV setup menu lists the Wi-Fi networks to choose from. Main thread.
extern int SetupIChoiceCountSub;
// Thread body of the Wi-Fi link job chosen by thread_flag; it ends its thread when done.
void* Check_Link_Status(void* arg);
// 1 while a TV menu is on screen. The key dispatcher (main thread) writes it; the player's
// song-start display reads it. Atomic.
extern std::atomic<uint8_t> MainMenu_Flag;
// Code of the open TV menu screen (0 with a menu open: the main menu). The main thread writes
// it; the player's song-start display reads it. Atomic.
extern std::atomic<uint16_t> TVMenu;
// The open TV setup page (35 the song-deletion tool, 84 the clock page). Main thread.
extern int SetupPageFlag;
// TV ordered-songs page: ring index and row of the selected entry (-1 none), page shown. The
// keys (main thread) and the player's song-start refresh of the page write them: atomics.
extern std::atomic<int> InqueryPoint;
extern std::atomic<int> InqueryPointI;
extern std::atomic<int> IPage;

// Text pages of the TV setup (main thread): highlighted row (from 1), character position in
// the row's field, input mode (4 multi-tap letters), the personal message being edited.
extern int SetupIChoiceCount;
extern uint16_t TVSetup_NInputPoint;
extern uint8_t TVSeup_SpareInputChange_Flag;
extern char Personalized_Msg[5][21];

void Read_BoxT26KeyValue(void);
// The learned amplifier codes, 4 bytes a row: volume up, down, microphone up, down, key up, key
// reset, key down, mute (main thread).
extern unsigned char BoxT26_KeyValue[8][4];
// Draws the TV ordered-songs page: xmode 0 keeps the page, 1 next page, 2 previous page.
void TVShow_InqueryList(unsigned char xmode);

// ---- TV song menus: state, pages and key handlers (main thread only) ----
// Page count of the TV ordered-songs page; written by its keys and the player's song-start
// refresh: atomic.
extern std::atomic<int> IPages;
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
// The word counts of a Chinese language (codes 31..33), the letter grid (34), the Korean
// syllable grid (36) and the other languages (39).
void TVShow_ChineseMenu(void);
void TVShow_EnglishMenu(void);
void TVShow_KoreaMenu(void);
void TVShow_OtherLanguage(void);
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
// The initials and stroke screens (codes 21, 23) and the quick-spell screen (code 22).
void TVShow_WSpare(void);
void TVShow_QSpare(void);
// Pages (xmode 1 next, 2 previous, 0 none) and draws the singer list of category s1.
void TVShow_SingerList(int s1, char xmode);
// Draws the song list (xmode as for the singer list).
void TVShow_SongList(int xmode);
// Favourites: the login screen, and the list of a member (xmode as for the singer list).
void TVShow_Mylove(void);
void TVShow_MyLoveList(int xmode);
// 1 while a member number is logged in to the favourites (main thread).
extern char g_registration_flag;
// The letter of a multi-tap key press (NStep is the step before this press).
unsigned char MTABC_Input(char IR_KEY);
// The song-deletion tool's turn at the keys while SetupPageFlag is 35: true when it took the key.
bool proc_ir_delete_tool(unsigned char IR_KEY);

// The TV text input line, shared by the spell search and the TV setup editors (main thread).
extern char WInput[21];         // lower-case letters, or GBK stroke characters (2 bytes each)
extern int NInput_Point;        // letter index 0..9, or byte index 0..20 for strokes
extern char NInput, OrgInput;   // the last key, and the key of the letter being cycled (0 none)
extern uint8_t NStep;           // multi-tap step of the current key
extern uint8_t WSpare_Mode;     // target of the initials and stroke search: 0 songs, 1 singers
