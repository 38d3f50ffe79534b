/*
 * Frees the display objects and keeps each window's last picture as a copy of its own. Deleting a
 * null handle does nothing, so the close functions need no check.
 */
#include "platform/nexus_display_impl.h"

void NEXUS_Display_Close(NEXUS_DisplayHandle display) { delete display; }

void NEXUS_VideoWindow_RemoveAllInputs(NEXUS_VideoWindowHandle window) {
    if (window) window->inputs = 0;
}
void NEXUS_VideoWindow_Close(NEXUS_VideoWindowHandle window) { delete window; }
void NEXUS_Surface_Destroy(NEXUS_SurfaceHandle surface) { delete surface; }

// Surfaces hold no pixels yet: they report none.
void NEXUS_Surface_GetCreateSettings(NEXUS_SurfaceHandle, NEXUS_SurfaceCreateSettings* settings) {
    *settings = NEXUS_SurfaceCreateSettings{};
}
NEXUS_Error NEXUS_Surface_GetMemory(NEXUS_SurfaceHandle, NEXUS_SurfaceMemory* memory) {
    *memory = NEXUS_SurfaceMemory{};
    return NEXUS_NOT_SUPPORTED;
}
void NEXUS_Surface_Flush(NEXUS_SurfaceHandle) {}
void NEXUS_Graphics2D_Close(NEXUS_Graphics2DHandle graphics) { delete graphics; }

void plat_window_show_frame(NEXUS_VideoWindowHandle window, const uint32_t* argb, int width,
                            int height) {
    // Unusable input leaves the previous picture and its size in place.
    if (window == nullptr || argb == nullptr || width <= 0 || height <= 0) return;
    // Counts pixels, not bytes: 720 x 480 copies 345600 words. Widening before the multiplication
    // keeps large sizes from overflowing int.
    window->frame.assign(argb, argb + (size_t)width * (size_t)height);
    window->frame_width = width;
    window->frame_height = height;
}
