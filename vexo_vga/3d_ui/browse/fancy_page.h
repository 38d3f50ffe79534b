// The favourite-categories page of the 3-D skin: four pictures (dances, the members'
// favourites, movie songs, opera) that open their pages. Its handlers and pictures are declared
// with the other pages' (vga_3th.h, vga_3th_pages.h). Main thread only.
#pragma once

// Captions under the pictures in the Latin-script UI, read as row x 3 + g_Language_Index.
extern const char* const VGA_3th_Facier_string[4][3];
