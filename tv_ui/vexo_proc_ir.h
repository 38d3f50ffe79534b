// The remote-key dispatcher of the TV side and the state its keys share.
#pragma once
#include <cstdint>

#include "core/setup.h"

// A guest has called for service and the service banner is up; main thread only.
extern uint16_t ForService_Flag;
// 1 while the remote's mute is on (key dispatcher writes, others read).
extern uint8_t MuteFlag;

// TV menu and number-entry state shared by the key handlers and the banners; main thread,
// except that the song-start hook (player thread) reads it.
extern uint8_t MainMenu_Flag;   // 1 while a TV menu is open
extern int Enter_Count;         // digits typed in the number entry
extern char Enter_NO[9];        // the digits typed
extern uint8_t SongNOInputted;  // a number was typed
extern uint8_t Insert_Flag;     // the next order is an insert
extern uint8_t NLanguage;       // language filter of the list menus
// Multi-tap letter entry: press count, key and original key.
extern int NStep, NInput, OrgInput;
// A recorded song plays (its record in g_Play_Record instead of the ring's).
extern uint8_t play_recorded_song;
extern SONGDATA g_Play_Record;

void vexo_proc_ir(void);
