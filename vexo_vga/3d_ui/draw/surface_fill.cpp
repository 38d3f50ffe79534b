// Filling a rectangle of a touch-screen surface through the 2-D engine.
#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"

void vga_3th_surface_fill(NEXUS_SurfaceHandle* surface, Rect rect, unsigned int color) {
    if (surface == nullptr || *surface == nullptr || g_graphics2d_mutex == nullptr) return;
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = *surface;
    // The engine's rectangle is 16-bit: x and y signed, w and h unsigned.
    fs.rect = NEXUS_Rect{(int16_t)rect.x, (int16_t)rect.y, (uint16_t)rect.w, (uint16_t)rect.h};
    fs.color = color;
    fs.colorOp = NEXUS_FillOp_eCopy;
    fs.alphaOp = NEXUS_FillOp_eCopy;
    BKNI_AcquireMutex(g_graphics2d_mutex);
    NEXUS_Graphics2D_Fill(g_graphics2d, &fs);
    while (NEXUS_Graphics2D_Checkpoint(g_graphics2d, nullptr) == NEXUS_GRAPHICS2D_BUSY) BKNI_Delay(1);
    BKNI_ReleaseMutex(g_graphics2d_mutex);
}
