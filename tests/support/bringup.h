// Closes what the display bring-up and the surface creation of the machine made, so that the
// next test in the same process starts with no displays, surfaces or engine.
#pragma once
#include "core/boot/platform_init.h"

inline void close_bringup() {
    NEXUS_VideoWindow_Close(g_window_TV);
    NEXUS_VideoWindow_Close(g_window_VGA);
    NEXUS_Display_Close(g_display_TV);
    NEXUS_Display_Close(g_display_VGA);
    g_window_TV = g_window_VGA = nullptr;
    g_display_TV = g_display_VGA = nullptr;
    for (NEXUS_SurfaceHandle* s : {&g_surface_TV, &g_surface_VGA, &g_surface_tbuf}) {
        NEXUS_Surface_Destroy(*s);
        *s = nullptr;
    }
    NEXUS_Graphics2D_Close(g_graphics2d);
    g_graphics2d = nullptr;
    BKNI_DestroyMutex(g_graphics2d_mutex);
    g_graphics2d_mutex = nullptr;
}
