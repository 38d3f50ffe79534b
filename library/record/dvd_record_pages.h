// The DVD variant of the recording wizard's fast confirmation and detail input pages (see
// detail_layout.h). Nothing in the system enters them: DVD recording uses the pages of every
// source. The drawing functions' results carry no meaning. Main thread only.
#pragma once

int MTCopy_DVD_Mode1_Message(void);
// first_in 1 when the detail input starts: the page's picture area saved, the entries numbered.
int MTCopy_DVD_Mode2_List(int first_in);
int MTCopy_DVD_Mode2_Show_Input_Message(void);
// A field key of the page; [Back] and [Start] leave it (its saved area is freed).
int MTCopy_DVD_Mode2_Input(char IR_KEY);
int MTCopy_DVD_Mode2_Show_Input(int active_item);
// Pinyin keys: 1 when the key is left to the field handler, 0 when it was used.
int MTCopy_DVD_Mode2_Chinese_Input(char IR_KEY);
