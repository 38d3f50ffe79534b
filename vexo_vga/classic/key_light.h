// The lit key of the classic search keypad and of the Others pop-up (main thread).
#pragma once

extern int g_old_light_index;        // -1 when no key of the keypad is lit
extern int g_old_other_light_index;  // -1 when no key of the Others pop-up is lit
// Lights key index of input method mode; index -2 switches the lit key off.
void Vexo_Show_Light_Ico(int mode, int index);
