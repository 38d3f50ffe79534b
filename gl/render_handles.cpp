// The module's GFX3D handles: defined null and left so.
#include "gl/render_handles.h"

// Storage for the handles shared through the header: with no initialisers, static initialisation
// zeroes them before any code runs.
GFX3D_Display g_hDisplay;
GFX3D_Image g_Image_Singer[8], g_Image_Singer_Next, g_Image_Singer_Prev, g_Image_Frame;
// Array bounds must match the header's extern declarations, or this does not compile.
GFX3D_Image g_Image_Icon[20], g_Image_Adv;
GFX3D_Object g_Object_Singer[8], g_Object_Singer_Next, g_Object_Singer_Prev;
GFX3D_Object g_Object_SingerName[8], g_Object_SingerName_1[8];
GFX3D_Object g_Object_SingerName_Next, g_Object_SingerName_Prev;
GFX3D_Object g_Object_SingerName_Next_1, g_Object_SingerName_Prev_1, g_Object_Frame;
GFX3D_Object g_Object_Icon[20], g_Object_Adv;
NEXUS_SurfaceHandle picture_bg_surface;
NEXUS_SurfaceHandle g_surface_3D[4];
