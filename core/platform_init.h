// Bring-up of the platform, both displays, their video windows and the graphics surfaces.
#pragma once
#include "platform/bkni.h"
#include "platform/nexus_objects.h"

// Handles owned for the life of the process; written by the bring-up on the main thread,
// released by Cleanup.
extern NEXUS_PlatformConfiguration platformConfig;
extern NEXUS_DisplayHandle g_display_TV, g_display_VGA;
extern NEXUS_VideoWindowHandle g_window_TV, g_window_VGA;
extern NEXUS_Graphics2DHandle g_graphics2d;
extern BKNI_MutexHandle g_graphics2d_mutex;
extern NEXUS_SurfaceHandle g_surface_VGA, g_surface_tbuf, g_surface_TV;
extern void* g_VGA_surface_addr;
extern void* g_tbuf;
extern void* g_TV_surface_addr;

void Platform_Initial(void);
int video_format_switch(int format_index);
void Create_Surface(void);
void Show_BootLogo(int mode);
