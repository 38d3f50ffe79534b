// TV setup menu state read by the rest of the machine.
#pragma once

#include <cstdint>

extern signed char g_SetupFlag;  // 0 outside the setup, 1 password page, 2 setup menu
// Job of the Wi-Fi link thread (2 connect as a client, 3 dongle removed); written before the
// thread is started, read by it.
extern int thread_flag;
// Code of the open TV menu screen (0 with a menu open: the main menu). Main thread.
extern uint16_t TVMenu;
// The open TV setup page (35 the song-deletion tool, 84 the clock page). Main thread.
extern int SetupPageFlag;
// TV ordered-songs page: ring index and row of the selected entry (-1 none), page shown.
extern int InqueryPoint;
extern int InqueryPointI;
extern int IPage;

// Text pages of the TV setup (main thread): highlighted row (from 1), character position in
// the row's field, input mode (4 multi-tap letters), the personal message being edited.
extern int SetupIChoiceCount;
extern uint16_t TVSetup_NInputPoint;
extern uint8_t TVSeup_SpareInputChange_Flag;
extern char Personalized_Msg[5][21];

void Read_BoxT26KeyValue(void);
// Draws the TV ordered-songs page: xmode 0 keeps the page, 1 next page, 2 previous page.
void TVShow_InqueryList(unsigned char xmode);
