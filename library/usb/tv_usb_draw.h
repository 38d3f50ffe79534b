// Drawing steps shared by the TV USB browser's files: copies between the work surface, the skin
// picture and the TV surface, blends onto the work surface, and 32-pixel text. Main thread.
#pragma once
#include <cstdint>

#include "library/usb/tv_usb.h"

constexpr int TV_W = 720, TV_H = 480;

// A plain copy of the rectangle (clipped to the screen) from the work surface to the TV.
void tv_usb_copy_to_tv(Rect r);
// The same from the TV to the work surface.
void tv_usb_copy_from_tv(Rect r);
// The rectangle of the work surface back from the skin picture (inside the skin only).
void tv_usb_restore(Rect r);
// Blends w x h of src from its top left, scaled to `to`, over the work surface.
void tv_usb_blend(NEXUS_SurfaceHandle src, int w, int h, Rect to);
// Renders text at size 32 into the text surface; its width, 0 when nothing can be drawn.
int tv_usb_render_text(const char* text, uint32_t color, uint32_t edge);
// Blends the rendered text's w x 32 squeezed to `to`.
void tv_usb_blend_text(int w, Rect to);
// Frees the browser's own text surface (with the skin).
void tv_usb_text_free(void);
// A rectangle that lies wholly on the TV with a positive size.
bool tv_usb_on_screen(const Rect& r);
// GBK text when the UI language is Chinese, else the English one.
const char* tv_usb_words(const char* english, const char* chinese);
