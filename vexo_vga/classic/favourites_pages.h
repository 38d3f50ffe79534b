// The favourites of the classic skin: adding and removing songs with a tip, the member-number
// pop-up with its digit keypad, and the favourites song list. Main thread.
#pragma once
#include <cstddef>

// Removes entry index of the favourites (an index that is listed), rebuilds and repaints the
// list shown and saves.
void Vexo_VGA_Del_Collection_List(int index);
// While the favourites list is shown: when the favourites changed since it was built (the TV
// removed one, another member logged in), the list is built anew and repainted on its page.
void favourites_list_follow(void);
// The list position a tap on position pos of the shown favourites list acts on: the position of
// the song that pos showed, the list rebuilt first when it changed; -1 when the song has left.
int favourites_list_tap(int pos);
// The member-number pop-up over the page below (whose handlers it keeps in the _BAK1 copies).
void Vexo_VGA_Proc_Collection(void);
void Vexo_VGA_Proc_Collection_Mouse(void);
void Vexo_VGA_Esc_Collection(int entry);
// The favourites list (list type 12) with its log-out button (item 47).
void Vexo_VGA_Init_Collection_Slist(int entry);
void Vexo_VGA_Proc_Collection_Slist_Mouse(void);

extern char g_VGA_Input1[21];    // the digits typed in the pop-up, at most 11
extern int g_element_flag_bak1;  // g_element_flag of the page below the pop-up
// Hit rectangles of the pop-up's keys (left, top, right, bottom; 0-9 the digits 1-9 and 0,
// 10 confirm, 11 close, 12 delete the last digit); their pictures lie at VGA_Collection.
extern const short VGA_Collection_P[13][4];
constexpr int kCollectionKeys = 12, kCollectionLogOutItem = 47;
// The key pack "collect.dat": ten 60x60 digit keys, the two 88x45 function keys, then the same
// twelve lit. Byte offset and size of picture (0..23).
size_t collection_picture_offset(int picture);
void collection_picture_size(int picture, int* w, int* h);
size_t collection_pack_bytes(void);
