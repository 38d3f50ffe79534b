// The public GFX3D interface: each function marks where it was called and does nothing else, since
// nothing in this machine creates the displays, images or objects it would work on.
#include "gl/lib_3d/gfx3d.h"

#include <cstdio>

#include "gl/lib_3d/gfx3d_native.h"

// Every function but GFX3D_Display_Join only prints a marker, and those with a result return 0 or
// null. The parameters have no names because none is read: any handle will do, null included, and
// nothing passed in is kept or written to. The calls therefore need no order, and a create needs
// no matching destroy.
NEXUS_SurfaceHandle g_flipSurfaceHandle;  // written only by the native flip (never reached): stays null

// The marker has no line end, so markers of calls in a row share one line.
#define GFX3D_MARK()                                                                 \
    do {                                                                             \
        printf("### %s %d : GFX3D is not used here ### ", "lib_3d/gfx3d", __LINE__); \
        fflush(stdout);                                                              \
    } while (0)

// The one function that reaches the native level.
void GFX3D_Display_Join(void) { GFX3D_NATIVE_Display_Join(); }
// __LINE__ is the line where the macro is used, so the number in a marker tells which function
// ran; two functions on one line would print the same marker. The flush matters because text
// without a line end could otherwise wait in the output buffer. The null result is the normal one
// here, not a sign of a failed set-up.
GFX3D_Display GFX3D_Display_Create(int, int, int, int, int) {
    GFX3D_MARK();
    return nullptr;
}
void GFX3D_Display_Convert(GFX3D_Display, int, int, int) { GFX3D_MARK(); }
void GFX3D_Display_Destroy(GFX3D_Display) { GFX3D_MARK(); }
void GFX3D_Display_Clear2D(GFX3D_Display, GFX3D_Image, GFX3D_Rect*, float, float, float) { GFX3D_MARK(); }
void GFX3D_Display_Clear3D(GFX3D_Display, GFX3D_Image, GFX3D_Rect*, float, float, float) { GFX3D_MARK(); }
void GFX3D_Display_ClearAlpha2D(GFX3D_Display, GFX3D_Image, GFX3D_Rect*, float, float, float, float) { GFX3D_MARK(); }
void GFX3D_Display_ClearAlpha3D(GFX3D_Display, GFX3D_Image, GFX3D_Rect*, float, float, float, float) { GFX3D_MARK(); }
void GFX3D_Display_SetBackgroundColor(GFX3D_Display, float, float, float, float) { GFX3D_MARK(); }
void GFX3D_Display_SetStringColor(GFX3D_Display, float, float, float, float) { GFX3D_MARK(); }
void GFX3D_Display_SetStereo3D(GFX3D_Display, int, int, float) { GFX3D_MARK(); }
// Shows nothing and waits for nothing, so a drawing loop gets no pacing from this call.
int GFX3D_Display_Show(GFX3D_Display) {
    GFX3D_MARK();
    return 0;
}
int GFX3D_Display_GetInput(GFX3D_Display) {
    GFX3D_MARK();
    return 0;
}
void GFX3D_Display_DrawNumber(GFX3D_Display, int, int, int, int) { GFX3D_MARK(); }
// The string is not read, so its pointer need not be valid.
void GFX3D_Display_DrawString(GFX3D_Display, const char*, int, int) { GFX3D_MARK(); }
void GFX3D_Display_SetBufferCount(GFX3D_Display, int) { GFX3D_MARK(); }

// The file is not opened, so a missing one gives the same null as one that exists.
GFX3D_Image GFX3D_Decode_Start(GFX3D_Display, const char*, int, int, int, int) {
    GFX3D_MARK();
    return nullptr;
}
void GFX3D_Decode_Stop(GFX3D_Display, GFX3D_Image) { GFX3D_MARK(); }
int GFX3D_Decode_Capture(GFX3D_Display, GFX3D_Object, GFX3D_Image, int) {
    GFX3D_MARK();
    return 0;
}
// The rectangle is not filled in; a caller that reads it afterwards finds its own values.
void GFX3D_Decode_Display(GFX3D_Display, GFX3D_Image, GFX3D_Rect*) { GFX3D_MARK(); }
int GFX3D_Decode_GetChannels(GFX3D_Display, GFX3D_Image) {
    GFX3D_MARK();
    return 0;
}

// Neither the colour file nor the alpha file is looked at.
GFX3D_Image GFX3D_Image_Create(GFX3D_Display, const char*, const char*, int) {
    GFX3D_MARK();
    return nullptr;
}
GFX3D_Image GFX3D_Image_CreateWithPalette(GFX3D_Display, const char*) {
    GFX3D_MARK();
    return nullptr;
}
void GFX3D_Image_CyclePalette(GFX3D_Image, unsigned long, unsigned long, unsigned long) { GFX3D_MARK(); }
// The source surface is neither read nor held, so its owner may release it straight after the
// call.
GFX3D_Image GFX3D_Image_Create_From_Surface(GFX3D_Display, unsigned long, int, int, int, int, int) {
    GFX3D_MARK();
    return nullptr;
}
void GFX3D_Image_Destroy(GFX3D_Image) { GFX3D_MARK(); }

// The object data stays with the caller, as no object takes it over.
GFX3D_Object GFX3D_Object_Create(GFX3D_Display, GFX3D_Image, GFX3D_Rect*, GFX3D_ObjectType, void*, int) {
    GFX3D_MARK();
    return nullptr;
}
void GFX3D_Object_Destroy(GFX3D_Object) { GFX3D_MARK(); }
void GFX3D_Object_Draw2D(GFX3D_Object) { GFX3D_MARK(); }
void GFX3D_Object_Draw3D(GFX3D_Object) { GFX3D_MARK(); }
// No frame is counted here, so the frame counts given to the functions below never run down.
void GFX3D_Object_Update(GFX3D_Object) { GFX3D_MARK(); }
// The vertices are not copied or kept; the array may be reused at once.
void GFX3D_Object_AddPrimitivesToMesh(GFX3D_Object, GFX3D_PrimitiveType, GFX3D_Vertex*, int) { GFX3D_MARK(); }
void GFX3D_Object_Color(GFX3D_Object, int, float, float, float, float) { GFX3D_MARK(); }
void GFX3D_Object_Outline(GFX3D_Object, int, float, float, float, float) { GFX3D_MARK(); }
// This and the other animation calls start nothing, whatever their frame count, and a later call
// has no earlier one to replace.
void GFX3D_Object_Move(GFX3D_Object, int, float, float, float) { GFX3D_MARK(); }
void GFX3D_Object_Scale(GFX3D_Object, int, float, float, float) { GFX3D_MARK(); }
void GFX3D_Object_Rotate(GFX3D_Object, int, float, float, float, int, int) { GFX3D_MARK(); }
void GFX3D_Object_Swap(GFX3D_Object, int, GFX3D_Image, GFX3D_Rect*) { GFX3D_MARK(); }
void GFX3D_Object_Fade(GFX3D_Object, int, float) { GFX3D_MARK(); }
void GFX3D_Object_Reflect(GFX3D_Object, int, float, float, float, int) { GFX3D_MARK(); }
// The colour array is not read, so no length is required of it.
void GFX3D_Object_Colors(GFX3D_Object, float*) { GFX3D_MARK(); }
void GFX3D_Object_Lighting(GFX3D_Object, int, int) { GFX3D_MARK(); }
void GFX3D_Object_AntiAlias(GFX3D_Object, float, float) { GFX3D_MARK(); }
