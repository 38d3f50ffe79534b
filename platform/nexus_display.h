// Displays, video windows, graphics surfaces and the 2-D engine of the platform library.
// Each close or destroy accepts a handle that was never opened (null) and does nothing.
#pragma once
#include <cstdint>

#include "platform/nexus_platform.h"

typedef struct NEXUS_Display* NEXUS_DisplayHandle;
typedef struct NEXUS_VideoWindow* NEXUS_VideoWindowHandle;
typedef struct NEXUS_Surface* NEXUS_SurfaceHandle;
typedef struct NEXUS_Graphics2D* NEXUS_Graphics2DHandle;

void NEXUS_Display_Close(NEXUS_DisplayHandle display);
void NEXUS_VideoWindow_RemoveAllInputs(NEXUS_VideoWindowHandle window);
void NEXUS_VideoWindow_Close(NEXUS_VideoWindowHandle window);
void NEXUS_Surface_Destroy(NEXUS_SurfaceHandle surface);

struct NEXUS_SurfaceCreateSettings {
    uint16_t width, height;
};
struct NEXUS_SurfaceMemory {
    void* buffer;    // the mapped pixels, null when the surface has none
    unsigned pitch;  // bytes a row
};
void NEXUS_Surface_GetCreateSettings(NEXUS_SurfaceHandle surface, NEXUS_SurfaceCreateSettings* settings);
NEXUS_Error NEXUS_Surface_GetMemory(NEXUS_SurfaceHandle surface, NEXUS_SurfaceMemory* memory);
// Makes processor writes to the surface visible to the display (host memory: nothing to do).
void NEXUS_Surface_Flush(NEXUS_SurfaceHandle surface);
void NEXUS_Graphics2D_Close(NEXUS_Graphics2DHandle graphics);

// --- inside the stand-in: how the decoders hand pictures to the windows they feed ---
// Shows one decoded picture (ARGB8888, width x height, rows of 4 x width bytes) in a video
// window; the window scales it to its own rectangle when the screen is composed. The
// picture is copied.
void plat_window_show_frame(NEXUS_VideoWindowHandle window, const uint32_t* argb, int width,
                            int height);
