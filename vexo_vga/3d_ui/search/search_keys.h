// What the key handlers of the search panel share. Main thread only.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// Key k's touch rectangle on the screen (icon_c entry k moved by the panel's corner).
Rect search_key_rect(int k);
// The page the panel is over: the singer page, or the combined search page's keyboard.
bool search_on_singer_page();
bool search_on_combined_page();
// The panel closes and the neighbouring pages of the list are rebuilt; a close key also forgets
// the tile pressed.
void search_close_rebuilding();
void search_close_by_key();
// Says why a key or a written character was refused: the page tip in yellow, drawn over the
// page as it is drawn now and erased by the shell's timer 3 s later.
void search_refusal(const char* text);
