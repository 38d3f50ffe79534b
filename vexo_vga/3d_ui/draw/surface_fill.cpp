// Filling a rectangle of a touch-screen surface through the 2-D engine.
#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/frame/vga_frame.h"

void vga_3th_surface_fill(NEXUS_SurfaceHandle* surface, Rect rect, unsigned int color) {
    if (surface == nullptr || *surface == nullptr || g_graphics2d_mutex == nullptr) return;
    vga_fill(*surface, rect.x, rect.y, rect.w, rect.h, color, NEXUS_FillOp_eCopy);
}
