// Skin and language switches of the touch screen: the callers change g_SetupData.VGA_BG or
// Language first, then reload.
#pragma once

// Reloads every picture of the skin directory into the existing surfaces, makes the next page
// drawing a first one and stores the settings record; the argument is not used.
void Vexo_Proc_Vga_Skin(int mode);
// Reloads the pictures that have a language variant; touches no settings.
void Vexo_Change_Read_Font_Ico(void);
// Clears the alpha of faint pixels in the lower half of the base picture after it was read
// (read_count: the bytes read).
void reset_base_alpha(int read_count);

// True when skin setting s (0, 1 classic, 2 the 3-D skin) can be shown: start-up found it, its
// directory is there and, for the 3-D skin, the packs it cannot start without. What is missing
// is logged.
bool vga_skin_usable(int setting);
// The skin a skin switch moves to from setting `from`: simplified Chinese passes the second
// classic skin, other languages go from the first classic skin straight to the 3-D one, and a
// skin that cannot be shown is passed over. `from` when no other skin can be shown.
unsigned char vga_next_skin(unsigned char from);
