// Ordering a song from the pages of the 3-D skin. Main thread.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// Orders the song at list position index of the current page: xmode 0 appends it to the play
// list, any other places it right behind the playing song. A full list shows "songs full"; a
// cloud-only song goes to the download queue (Vexo_VGA_Server_Select_Song_3th).
void Vexo_VGA_Select_Song_3th(int index, int xmode);
// Hands a cloud-only song of the list to the download queue (xmode as above).
void Vexo_VGA_Server_Select_Song_3th(int index, int xmode);

// Frames of a flight from s to t: the distance of their corners over divisor, at most cap.
int order_fly_steps(const Rect& s, const Rect& t, int divisor, int cap);
// Draws the picture's rectangle from scaled into r on the screen, steps times, moving r toward t;
// it pauses 50 ms after the first frame and later_ms after each later one and erases each frame
// by publishing the back buffer over it. combine: alpha combined, else kept.
void order_fly(NEXUS_SurfaceHandle* picture, const Rect& from, Rect r, const Rect& t, int steps, unsigned later_ms,
               bool combine);
