// Filling a rectangle of a touch-screen surface through the 2-D engine.
#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/vga_3th.h"

// Fills a rectangle with one colour and returns only once the engine stops reporting busy, holding
// the mutex from submission until then; a null surface, handle, rectangle or mutex makes the call
// do nothing.
void vga_3th_surface_fill(NEXUS_SurfaceHandle* surface, const NEXUS_Rect* rect, uint32_t color) {
    if (surface == nullptr || *surface == nullptr || rect == nullptr || g_graphics2d_mutex == nullptr) return;
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = *surface;
    fs.rect = *rect;
    fs.color = color;
    // Copying both colour and alpha replaces the old pixels instead of blending with them.
    fs.colorOp = NEXUS_FillOp_eCopy;
    fs.alphaOp = NEXUS_FillOp_eCopy;
    BKNI_AcquireMutex(g_graphics2d_mutex);
    NEXUS_Graphics2D_Fill(g_graphics2d, &fs);
    while (NEXUS_Graphics2D_Checkpoint(g_graphics2d, nullptr) == NEXUS_GRAPHICS2D_BUSY) BKNI_Delay(1);
    BKNI_ReleaseMutex(g_graphics2d_mutex);
}
