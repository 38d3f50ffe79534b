// The TV favourites: the member-number page (menu 8) and the member's list (menu 80), on the
// favourites store of the touch pages. Main thread only.
#pragma once
#include <cstdint>

extern char MyLove_NO[12];         // the member number being typed, at most 11 digits
extern uint32_t MyLove_Count;      // digits typed
extern uint32_t MyLove_Mode;       // the log-in page's button: 1 Enter, 0 Cancel
extern int LovePage;               // the favourites page shown, from 0
extern int TVMenu_Tmp;             // the song list that asked for the log-in, 0 the main menu

// The two-button rows: the log-in page's Enter/Cancel, the list's Log Off/Cancel and the song
// lists' Collect/Order; mode 1 highlights the first button.
void TVShow_Mylove_Enter(int mode);
void TVShow_Mylove_Logout(int mode);
void TVShow_MyLove_Collect(int mode);
// Digits and delete of the member number.
void Proc_MyLove_NOInput(unsigned char IR_KEY);
// Draws the list page's frame and loads the logged-in member's favourites.
void Read_MyLove_List(void);
// Deletes the favourite of row IR_KEY - '1' of the page shown and saves the member's list.
void Vexo_TV_Del_Collection_List(unsigned char IR_KEY);
