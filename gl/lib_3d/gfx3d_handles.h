// Handles of the GFX3D object layer: pointers to its private records. The layer is inert here,
// so every handle its callers hold stays null.
#pragma once

typedef struct GFX3D_P_Display* GFX3D_Display;
typedef struct GFX3D_P_Image* GFX3D_Image;
typedef struct GFX3D_P_Object* GFX3D_Object;
