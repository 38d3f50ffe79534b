// The favourite-categories page of the 3-D skin: four pictures (dances, the members'
// favourites, movie songs, opera) that open their pages. Its handlers and pictures are declared
// with the other pages' (vga_3th.h, vga_3th_pages.h). Main thread only.
#pragma once

// Captions under the pictures in the Latin-script UI, read as row x 3 + g_Language_Index.
extern const char* const VGA_3th_Facier_string[4][3];

// Ends the page's hold on the touch now going on: while a finger is down (this pass's report is a
// press or a drag) the rest of its touch opens no picture; else no touch is left begun. The page
// calls it as it opens; so do the pages that show it again from a touch of their own.
void fancy_touch_taken(void);
