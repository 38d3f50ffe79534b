/*
 * Puts a zeroed buffer behind the global g_TV_surface_addr, so one TvPixels serves at a time, and
 * scans it for nonzero pixels.
 */
#include "font_fixture.h"

#include "core/boot/platform_init.h"

TvPixels::TvPixels() : px(720 * 480, 0) { g_TV_surface_addr = px.data(); }
TvPixels::~TvPixels() { g_TV_surface_addr = nullptr; }

bool TvPixels::untouched(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (px[(size_t)y * 720 + x] != 0) return false;
    return true;
}
