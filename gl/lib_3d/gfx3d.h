// The GFX3D object layer as its callers see it: displays, images and objects over a display,
// animated per frame and drawn. In this machine the layer is inert: every function prints its
// marker (no line end) on standard output and returns 0 or a null handle; callers rely on nothing
// but passing the handles back. Any thread may call it (it keeps no state).
#pragma once
#include "gl/lib_3d/gfx3d_handles.h"
#include "platform/display/nexus_surface.h"

struct GFX3D_Rect {
    int iX, iY, iWidth, iHeight;
};

struct GFX3D_Vertex {
    float fX, fY, fZ;     // position
    float fS, fT;         // texture coordinates
    float fNX, fNY, fNZ;  // normal
    float fA;             // alpha
};

enum GFX3D_ObjectType {
    GFX3D_ObjectType_Rectangle = 0,
    GFX3D_ObjectType_Sphere = 1,
    GFX3D_ObjectType_Mesh = 2,
    GFX3D_ObjectType_String = 3,
};

enum GFX3D_PrimitiveType {
    GFX3D_PrimitiveType_List = 0,
    GFX3D_PrimitiveType_Strip = 1,
    GFX3D_PrimitiveType_Fan = 2,
};

// The native level's last flipped frame buffer; only the native frame-buffer creation and flip
// set it and nothing reaches them, so it stays null (blits from it draw nothing).
extern NEXUS_SurfaceHandle g_flipSurfaceHandle;

// Forwards to the native join (prints nothing).
void GFX3D_Display_Join(void);
GFX3D_Display GFX3D_Display_Create(int iDisplayWidth, int iDisplayHeight, int iDrawWidth, int iDrawHeight, int iAlpha);
void GFX3D_Display_Convert(GFX3D_Display hDisplay, int iDrawWidth, int iDrawHeight, int iAlpha);
void GFX3D_Display_Destroy(GFX3D_Display hDisplay);
void GFX3D_Display_Clear2D(GFX3D_Display hDisplay, GFX3D_Image hImage, GFX3D_Rect* pRect, float fR, float fG, float fB);
void GFX3D_Display_Clear3D(GFX3D_Display hDisplay, GFX3D_Image hImage, GFX3D_Rect* pRect, float fR, float fG, float fB);
void GFX3D_Display_ClearAlpha2D(GFX3D_Display hDisplay, GFX3D_Image hImage, GFX3D_Rect* pRect, float fA, float fR,
                                float fG, float fB);
void GFX3D_Display_ClearAlpha3D(GFX3D_Display hDisplay, GFX3D_Image hImage, GFX3D_Rect* pRect, float fA, float fR,
                                float fG, float fB);
void GFX3D_Display_SetBackgroundColor(GFX3D_Display hDisplay, float fA, float fR, float fG, float fB);
void GFX3D_Display_SetStringColor(GFX3D_Display hDisplay, float fA, float fR, float fG, float fB);
void GFX3D_Display_SetStereo3D(GFX3D_Display hDisplay, int iMode, int iEye, float fOffset);
int GFX3D_Display_Show(GFX3D_Display hDisplay);
int GFX3D_Display_GetInput(GFX3D_Display hDisplay);
void GFX3D_Display_DrawNumber(GFX3D_Display hDisplay, int iNumber, int iCount, int iX, int iY);
void GFX3D_Display_DrawString(GFX3D_Display hDisplay, const char* pchString, int iX, int iY);
void GFX3D_Display_SetBufferCount(GFX3D_Display hDisplay, int iBufferCount);

GFX3D_Image GFX3D_Decode_Start(GFX3D_Display hDisplay, const char* pchFilename, int iWidth, int iHeight, int iChannels,
                               int iBuffers);
void GFX3D_Decode_Stop(GFX3D_Display hDisplay, GFX3D_Image hImage);
int GFX3D_Decode_Capture(GFX3D_Display hDisplay, GFX3D_Object hObject, GFX3D_Image hImage, int iChannel);
void GFX3D_Decode_Display(GFX3D_Display hDisplay, GFX3D_Image hImage, GFX3D_Rect* pDisplayRect);
int GFX3D_Decode_GetChannels(GFX3D_Display hDisplay, GFX3D_Image hImage);

GFX3D_Image GFX3D_Image_Create(GFX3D_Display hDisplay, const char* pchFilenameColor, const char* pchFilenameAlpha,
                               int iMipmap);
GFX3D_Image GFX3D_Image_CreateWithPalette(GFX3D_Display hDisplay, const char* pchFilename);
void GFX3D_Image_CyclePalette(GFX3D_Image hImage, unsigned long ulCurrIndex, unsigned long ulCurrMask,
                              unsigned long ulPrevMask);
GFX3D_Image GFX3D_Image_Create_From_Surface(GFX3D_Display hDisplay, unsigned long SurfaceSource, int iX, int iY,
                                            int iWidth, int iHeight, int iMipmap);
void GFX3D_Image_Destroy(GFX3D_Image hImage);

GFX3D_Object GFX3D_Object_Create(GFX3D_Display hDisplay, GFX3D_Image hImage, GFX3D_Rect* pImageRect,
                                 GFX3D_ObjectType eObjectType, void* pvObjectData, int iObjectData);
void GFX3D_Object_Destroy(GFX3D_Object hObject);
void GFX3D_Object_Draw2D(GFX3D_Object hObject);
void GFX3D_Object_Draw3D(GFX3D_Object hObject);
void GFX3D_Object_Update(GFX3D_Object hObject);
void GFX3D_Object_AddPrimitivesToMesh(GFX3D_Object hObject, GFX3D_PrimitiveType ePrimType, GFX3D_Vertex* pVertices,
                                      int iVertexCount);
void GFX3D_Object_Color(GFX3D_Object hObject, int iFrames, float fA, float fR, float fG, float fB);
void GFX3D_Object_Outline(GFX3D_Object hObject, int iFrames, float fA, float fR, float fG, float fB);
void GFX3D_Object_Move(GFX3D_Object hObject, int iFrames, float fPosX, float fPosY, float fPosZ);
void GFX3D_Object_Scale(GFX3D_Object hObject, int iFrames, float fScaleX, float fScaleY, float fScaleZ);
void GFX3D_Object_Rotate(GFX3D_Object hObject, int iFrames, float fAngleX, float fAngleY, float fAngleZ, int iX,
                         int iY);
void GFX3D_Object_Swap(GFX3D_Object hObject, int iFrames, GFX3D_Image hImage, GFX3D_Rect* pRect);
void GFX3D_Object_Fade(GFX3D_Object hObject, int iFrames, float fAlpha);
void GFX3D_Object_Reflect(GFX3D_Object hObject, int iFrames, float fAlpha, float fHeight, float fOffset, int iBlend);
void GFX3D_Object_Colors(GFX3D_Object hObject, float* pfColors);
void GFX3D_Object_Lighting(GFX3D_Object hObject, int iLight, int iShade);
void GFX3D_Object_AntiAlias(GFX3D_Object hObject, float fEdgeAlpha, float fEdgeSize);
