// Blits of the GFX3D page path: straight to the platform's 2-D engine (not through the machine's
// blitter lock), each waited for. A missing surface skips the blit.
#pragma once
#include "gl/lib_3d/gfx3d_private.h"
#include "vexo_vga/frame/vga_surface.h"

namespace qob {
// The picture surface of an image, or null.
NEXUS_SurfaceHandle image_surface(GFX3D_Image image);
// The object's private record fields that the hit tests read; false for a missing object.
bool object_place(GFX3D_Object object, float& x, float& y, float& z, float& fade);
// Copies src's rectangle to (x, y) of out.
void copy(NEXUS_SurfaceHandle src, const Rect& r, NEXUS_SurfaceHandle out, int x, int y);
// The saved page's rectangle to the back buffer, same place.
void restore(const Rect& r);
// Blends src's rectangle by its alpha over dest (same place as the output) into out at (x, y).
void blend(NEXUS_SurfaceHandle src, const Rect& r, NEXUS_SurfaceHandle dest, NEXUS_SurfaceHandle out, int x, int y);
// Blends the frame buffer's rectangle over the back buffer into out (same place).
void blend_frame(const Rect& r, NEXUS_SurfaceHandle out);
// Blends src's rectangle onto out at (x, y): colour by source alpha, the output's alpha kept.
void overlay(NEXUS_SurfaceHandle src, const Rect& r, NEXUS_SurfaceHandle out, int x, int y);
// Makes a rectangle of the frame buffer transparent, keeping its colour.
void clear_alpha(const Rect& r);
}  // namespace qob
