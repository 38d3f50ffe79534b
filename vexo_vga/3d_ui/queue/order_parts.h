// Drawing steps the ordered-songs panel's files share (main thread).
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// Rectangle r of the back buffer restored from the panel picture of view (0 ordered, 1 played),
// blended over what is there.
void order_restore(const Rect& r, int view);
// A picture of at's size blended into the back buffer at at.
void order_picture(Surface& picture, const Rect& at);
// Rectangle r of the back buffer to the screen.
void order_show(const Rect& r);
// text rendered 32 high (edge color2) and blended into the back buffer at (x, y) scaled to w x h;
// combine: the alpha channels are combined. Returns the rendered width.
int order_text(const char* text, char language, unsigned color2, int x, int y, int w, int h, bool combine);
