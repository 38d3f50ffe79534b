// Drawing steps the ordered-songs panel's files share, and the steps every overlay panel of
// the queue pages takes when it opens and closes (main thread).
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

// The page under an overlay panel into the saved screen (surface 0 of g_tmp_tbuf): the panel's
// rectangle; with the special page's bubbles below, the band above the common bar with the
// bubbles drawn into the back buffer.
void overlay_keep_page_below(const Rect& panel);
// After the closing animation: the saved screen fit again for the page that comes back.
void overlay_repair_page_below(const Rect& panel);
// The last steps of closing: the advertisement page's button drawn again when that page is back,
// and, when a press on bar icon 0 or bar_icon closed it, the bar kept from that touch.
void overlay_closed(int bar_icon);
