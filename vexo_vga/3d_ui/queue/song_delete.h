// Deleting songs from the 3-D skin: a delete list filled from the song tiles and the preview, a
// pop-up panel that prunes it, and the deletion itself (after the operator password) with its TV
// banner. Main thread only: the list and the panel are touched nowhere else.
#pragma once
#include <cstdint>

#include "core/setup.h"

constexpr int DEL_LIST_MAX = 1000;
// The songs to delete, in the order they were added (copies of the catalogue records).
extern SONGDATA g_Del_List[DEL_LIST_MAX];
extern uint16_t VgaSongDelCount;
// Set after each deleted song: the open panel redraws its list on its next pass.
extern bool Delete_Refresh_Flag;
// What the last deletion did: songs deleted, kept by a failed write (and that write's result),
// and left because the player still played them. The panel says it under its list until the list
// changes or the panel closes (all zero: nothing to say).
struct DeleteOutcome {
    int deleted = 0, kept = 0, kept_result = 0, playing = 0;
};
extern DeleteOutcome g_del_outcome;
// How long the deletion waits for the player to leave a song it plays before skipping that song
// (ms of the platform clock; a test may lower it).
extern unsigned g_del_playing_wait_ms;

// Adds song index of the current list (search_song_result) and flies its tile to the bar; the
// tile's delete mark shows the song listed from then on, and the page tip says it was added.
void Vexo_VGA_Del_Song_3th(int index);
// Whether the song of that number (8 characters) is in the delete list.
bool song_delete_listed(const char* number);
// Opens the panel, or closes it when it is open. entry is not used.
void VGA_3th_Del_Init_order(int entry);
void VGA_3th_Del_Order_Proc(void);
void VGA_3th_Del_List_Key(void);
// Recounts entries and pages (3-D skin, panel open).
void VGA_Make_DelList_3th(void);
// xmode 0 redraws, 1/3 previous page, 2/4 next page (wrapping).
void VGA_3th_Del_List_Show(int xmode);
void VGA_3th_show_del_page(int cur_page, int total_page);
void VGA_3th_Delete_PageUP(void);
void VGA_3th_Delete_PageDN(void);
// Drops row index (0..5) of the current page from the list.
void VGA_3th_Del_Order_fun(int index);
// The delete button: asks for the operator password when songs are listed.
void VGA_3th_Delete_Fun(void);
// After the right password: deletes every listed song on this thread; those not deleted stay
// listed.
void VGA_3th_Delete_Confirm(void);
void del_thread_run(void);
// The TV banner while deleting: non-zero shows it, 0 clears it.
void Delete_String_Show(char mode);

// Width of the page indicator text rendered w pixels wide (24/32 of it; 64 when that is too wide).
int del_page_text_width(int rendered);
