// What the advertisement gallery, the blessing page and the handwriting input share of their
// drawing. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/display/nexus_display.h"

// The gallery's directory for the skin and UI language ("/mnt/vod_tolm/vexo/img<n>[_english |
// _german]/adv").
void adv_dir_path(char* out, size_t size);
// At most size - 1 bytes of GBK text into out, never splitting a two-byte character.
void adv_cut_text(char* out, size_t size, const char* text);
// The first w x 32 pixels of the shared text surface blended over the back buffer into out
// (the back buffer or the screen) at (x, y); combine: alpha channels combined, else the
// destination's alpha kept.
void adv_blend_text(NEXUS_SurfaceHandle* out, int x, int y, int w, bool combine);
// Shows text (cut to limit bytes) in the 32-pixel font in the word and edge colours at (x, y)
// straight on the screen for 500 ms, then puts the back buffer's rectangle back; x_centre is
// the text's middle.
void adv_timed_tip(const char* text, size_t limit, int x_centre, int y, uint32_t word, uint32_t edge);
