// The lit key of the classic search keypad and of the Others pop-up (main thread).
#pragma once

extern int g_old_light_index;        // -1 when no key of the keypad is lit
extern int g_old_other_light_index;  // -1 when no key of the Others pop-up is lit
// Lights key index of input method mode; index -2 switches the lit key off.
void Vexo_Show_Light_Ico(int mode, int index);
// Redraws the keys of input method navigation_flag (2 letters, 1 strokes, 3 word count, 4 digits)
// normal or grey from their current mask bits and publishes the keypad; nothing for handwriting,
// the Korean keypad or before the key pictures are loaded. Vexo_Change_To_Gray and the favourites
// list's removal share it.
void vga_keypad_repaint(int navigation_flag);
