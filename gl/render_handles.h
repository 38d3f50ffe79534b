// The GFX3D handles of the render-mode module and the singer picture background. Nothing creates
// them here (the layer returns null), so all stay null; main thread only.
#pragma once
#include "gl/lib_3d/gfx3d_handles.h"
#include "platform/display/nexus_surface.h"

extern GFX3D_Display g_hDisplay;
extern GFX3D_Image g_Image_Singer[8], g_Image_Singer_Next, g_Image_Singer_Prev, g_Image_Frame;
extern GFX3D_Image g_Image_Icon[20], g_Image_Adv;
extern GFX3D_Object g_Object_Singer[8], g_Object_Singer_Next, g_Object_Singer_Prev;
extern GFX3D_Object g_Object_SingerName[8], g_Object_SingerName_1[8];
extern GFX3D_Object g_Object_SingerName_Next, g_Object_SingerName_Prev;
extern GFX3D_Object g_Object_SingerName_Next_1, g_Object_SingerName_Prev_1, g_Object_Frame;
extern GFX3D_Object g_Object_Icon[20], g_Object_Adv;
extern NEXUS_SurfaceHandle picture_bg_surface;
// The surface table the GFX3D native frame buffers are taken from: filled by nothing, so the
// frame buffers are never made.
extern NEXUS_SurfaceHandle g_surface_3D[4];
