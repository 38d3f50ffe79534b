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
