// The private level of the GFX3D layer: the records behind the public handles, the program-list
// parser, meshes, 2-D drawing of an object with the blitter, the per-frame animation step, raw
// keyboard input and the clock. Nothing in this machine reaches it (the public interface is
// inert); whoever opens a display owns it and everything made on it, on one thread.
#pragma once
#include <cstdint>

#include "gl/lib_3d/gfx3d.h"
#include "gl/lib_3d/gfx3d_native.h"

constexpr int GFX3D_MAX_CHANNELS = GFX3D_MAX_CHANNELS_NATIVE;

struct GFX3D_Color {
    float fA, fR, fG, fB;
};
struct GFX3D_Vector {
    float fX, fY, fZ;
};

struct GFX3D_P_Decode {
    GFX3D_NATIVE_Decode Decode;
    GFX3D_NATIVE_Channel aChannelInfo[GFX3D_MAX_CHANNELS];
    NEXUS_SurfaceHandle aSurfaces0[GFX3D_MAX_CHANNELS], aSurfaces1[GFX3D_MAX_CHANNELS];
    NEXUS_SurfaceHandle* aSurfaces;  // the set in use
    GFX3D_Rect aChannelRects[GFX3D_MAX_CHANNELS], aTextureRects[GFX3D_MAX_CHANNELS];
    GFX3D_Rect CaptureRect, TextureRect, ChannelClipRect, DecodeRect, DisplayRect;
    char szStreamFilename[256];
    int iDecodeNum, iChannel, iChannelCount, iDecodeCount, iChannelPerSurface;
    bool bVisible;
};

struct GFX3D_P_Display {
    GFX3D_NATIVE_Display Display;
    NEXUS_SurfaceHandle FrameBufferSurface;
    NEXUS_SurfaceHandle ReflectAlphaSurface;  // the reflection ramp, made on first use
    bool abDecodeEnabled[2];
    GFX3D_P_Decode aDecodes[2];
    GFX3D_Object hDigitsObject, hStringObject;
    GFX3D_Image hDigitsImage, hStringImage;
    GFX3D_Rect DisplayRect, FrameBufferRect, DigitRect;
    GFX3D_Color StringColor;
    float fFrameBufferRatio, fFrameBufferWidthRatio;
    int iBufferCount, iStereoMode;
};

struct GFX3D_P_Image {
    GFX3D_Display hDisplay;
    NEXUS_SurfaceHandle Surface;
    NEXUS_SurfaceHandle aSurfaces0[GFX3D_MAX_CHANNELS], aSurfaces1[GFX3D_MAX_CHANNELS];
    NEXUS_SurfaceHandle* aSurfaces;  // the set in use
    GFX3D_P_Decode* pDecode;         // the decode when the image shows video
    GFX3D_Rect Rect;
    uint32_t* pulPalette;
    int iSurfaceCount;
    bool bHasAlpha;
    int iMipmap;
};

struct GFX3D_P_Primitive {
    GFX3D_PrimitiveType ePrimType;
    GFX3D_Vertex* pVertices;
    int iVertexCount;
};

struct GFX3D_P_Object {
    GFX3D_Display hDisplay;
    GFX3D_Image hImage, hSwapImage;
    GFX3D_Rect ImageRect, SwapRect;
    GFX3D_ObjectType eObjectType;
    GFX3D_Vertex *pVertices, *pSwapVertices, *pReflectVertices, *pAntiAliasVertices;
    GFX3D_P_Primitive* pPrimitives;
    GFX3D_Vector Position, PositionInc, Scale, ScaleInc, Angle, AngleInc;
    GFX3D_Color Color, ColorInc, OutlineColor, OutlineColorInc;
    float afColors[16];
    float fSwapAlpha, fSwapAlphaInc, fFadeAlpha, fFadeAlphaInc, fReflectAlpha, fReflectAlphaInc;
    float fReflectHeight, fReflectHeightInc, fReflectOffset, fReflectOffsetInc;
    float fDecodeScaleX, fDecodeScaleY;
    int iVertexColors, iShade, iLight, iReflectBlend, iPrimCount, iRotateX, iRotateY;
    int iFramesPosition, iFramesScale, iFramesAngle, iFramesColor, iFramesFade, iFramesSwap, iFramesReflect,
        iFramesOutline;
    int iData, iChannel;
};

// ---- display and decode ----
bool GFX3D_P_Display_Open(GFX3D_Display hDisplay, int iDisplayWidth, int iDisplayHeight, int iDrawWidth,
                          int iDrawHeight, int iAlpha);
void GFX3D_P_Display_Close(GFX3D_Display hDisplay);
bool GFX3D_P_Display_Open_OpenGL(GFX3D_Display hDisplay);
bool GFX3D_P_Display_Close_OpenGL(GFX3D_Display hDisplay);
bool GFX3D_P_Decode_Capture(GFX3D_Display hDisplay, GFX3D_Image hImage);
// Reads a program list into the image's decode; the number of programs (at most 16), 0 without a
// display, image or file. Lines past 255 characters are cut; a 17th program or token is ignored.
int GFX3D_P_Decode_ParseProgramList(GFX3D_Display hDisplay, GFX3D_Image hImage, const char* pchFilename);

// ---- keyboard and clock ----
void GFX3D_P_Keyboard_Open(GFX3D_Display hDisplay);
void GFX3D_P_Keyboard_Close(GFX3D_Display hDisplay);
int GFX3D_P_Keyboard_GetInput(void);
int GFX3D_P_GetTime(void);

// ---- meshes (malloc'ed vertices; null when memory runs out) ----
GFX3D_Vertex* GFX3D_P_Object_CreateRectangleMesh(GFX3D_Display hDisplay, GFX3D_Image hImage, GFX3D_Rect* pImageRect);
GFX3D_Vertex* GFX3D_P_Object_CreateRectangleMesh_AntiAlias(GFX3D_Display hDisplay, GFX3D_Image hImage,
                                                           const GFX3D_Vertex* pRectV, float fEdgeAlpha,
                                                           float fEdgeSize);
GFX3D_Vertex* GFX3D_P_Object_CreateSphereMesh(GFX3D_Display hDisplay, GFX3D_Image hImage, const GFX3D_Rect* pImageRect,
                                              unsigned long ulComplexity, int* piVertexCount);
GFX3D_Vertex* GFX3D_P_Object_CreateStringMesh(GFX3D_Display hDisplay, const char* pchString, int* piVertexCount);

// ---- drawing and animation ----
// Clips the output rectangle to the frame buffer and cuts the image rectangle alike (scaled).
void GFX3D_P_Object_Clip2D(GFX3D_Object hObject, GFX3D_Rect* pOutputRect, GFX3D_Rect* pImageRect, float fScaleX,
                           float fScaleY);
void GFX3D_P_Object_Draw2D(GFX3D_Object hObject);
void GFX3D_P_Object_Draw3D(GFX3D_Object hObject);
void GFX3D_P_Object_Update(GFX3D_Object hObject);
