// The lit key of the classic search keypad and of the Others pop-up, and the greying of the keys
// that no longer lead to a song. Main thread.
#pragma once

extern int g_old_light_index;        // -1 when no key of the keypad is lit
extern int g_old_other_light_index;  // -1 when no key of the Others pop-up is lit
// Lights key index of input method mode and puts out the key lit before; a negative index only
// puts it out. A key is lit only while g_item_range holds its item (2; 1 on the favourites
// number pop-up, whose twelve keys it serves while that pop-up is the page and its pictures are
// in g_malloc_point2). On the Korean keypad the Korean keys answer whatever mode says; the
// handwriting method and a page without key pictures draw nothing.
void Vexo_Show_Light_Ico(int mode, int index);
// Redraws the keys of the current input method normal or grey from the mask bits; mode not 0
// first gives the method's mask the mask of the unfiltered list (g_tmp_mask_bit). Nothing for
// the word count, handwriting or the Korean keypad.
void Vexo_Change_To_Gray(int mode);
// Redraws the keys of input method navigation_flag (2 letters, 1 strokes, 3 word count, 4 digits)
// normal or grey from their current mask bits and publishes the keypad; nothing for handwriting,
// the Korean keypad or before the key pictures are loaded. Vexo_Change_To_Gray and the favourites
// list's removal share it.
void vga_keypad_repaint(int navigation_flag);
