// The song-deletion tool of the library tools, as the TV menus use it while it is open
// (SetupPageFlag 35). Main thread only.
#pragma once
#include <cstdint>

// Listing chosen on the deletion page (1 to 4): the TV list builders count matches only for
// 1, and for 2 only songs whose deletion-state nibble is 0.
extern uint8_t new_delete_method;
extern uint8_t new_delete_process;  // a deletion run is in progress
extern uint16_t delete_list_select; // number of marked songs, at most 200

// Draws the deletion menu page and resets the marks (SetupPageFlag becomes 35).
void MTDelete_Show_Menu(void);
// The deletion page's "no singer" (mode 1) or "no song" (mode 0) notice for a second.
void MTDelete_Show_NoListMsg(int mode);
// Redraws the bar with the number of marked songs and the space they free.
void MTDelete_Show_SelectCount(void);
