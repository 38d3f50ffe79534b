// Bring-up of the platform, both displays, their video windows and the graphics surfaces.
#pragma once
#include "platform/host/bkni.h"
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

// Initialises the platform library (front-end tuners not opened).
void Platform_Initial(void);
// Opens (or reopens) both displays, their outputs and windows for a TV format index (the
// basic setting TV_format: 0 automatic, 1 1080p, 2 1080i, 3 720p, 4 and 5 composite NTSC);
// returns the index in use. A negative index while the displays are open changes nothing.
int video_format_switch(int format_index);
// The fixed chip-register set-up of the VGA (component RGB) output.
void vga_init(void);
// The 2-D engine, its blit lock and the three surfaces, bound to the displays.
void Create_Surface(void);
// Mode 0: the boot picture on both screens; mode 1: the booting message over the TV picture,
// copied to the touch screen.
void Show_BootLogo(int mode);
