// The native level of the GFX3D layer, over the platform library: the touch-screen display and
// 2-D engine, frame buffers, surfaces, blits, video decoders with mosaic capture and the infrared
// receiver. Nothing in this machine calls it (the public interface is inert); it is kept whole so
// the private level has what it stands on. Blits are started and not waited for, without the
// machine's blitter lock (on this host the engine finishes each blit inside its call).
#pragma once
#include <cstdint>

#include "gl/lib_3d/gfx3d.h"
#include "gl/render_handles.h"
#include "platform/display/nexus_graphics2d.h"
#include "platform/display/nexus_surface.h"

// The native display handle is the 2-D engine it draws with.
typedef NEXUS_Graphics2DHandle GFX3D_NATIVE_Display;
typedef struct GFX3D_NATIVE_P_Decode* GFX3D_NATIVE_Decode;
constexpr int GFX3D_MAX_CHANNELS_NATIVE = 16;  // programs of one decode

// One program of a program list.
struct GFX3D_NATIVE_Channel {
    uint16_t usPcrPid, usVideoPid, usAudioPid;
    char szVideoFormat[16];
    char szAudioFormat[16];
};

// Native state (main thread of whoever opened the display; nothing here opens it).
extern int g_iJoin;  // set by the join request, read by nothing
extern int g_iDisplayWidth, g_iDisplayHeight;
extern int g_iFlipIndex, g_iFramebuffers, g_iConvertFlipWait;

// ---- pixel formats and panel test ----
NEXUS_PixelFormat GFX3D_NATIVE_P_GetPixelFormat(int iAlpha, int iRed);
int GFX3D_NATIVE_P_GetAlphaBitCount(NEXUS_PixelFormat eFormat);
bool GFX3D_NATIVE_P_IsPanelOutput(void);

// ---- display ----
// The machine's 2-D engine as the display handle; null when the touch-screen display is missing.
GFX3D_NATIVE_Display GFX3D_NATIVE_Display_Open(int iWidth, int iHeight);
void GFX3D_NATIVE_Display_Close(GFX3D_NATIVE_Display Display);
// Shows the drawn buffer and returns the one to draw next (null without frame buffers).
NEXUS_SurfaceHandle GFX3D_NATIVE_Display_Flip(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Surface, bool bSync);
void GFX3D_NATIVE_Display_SetBackgroundColor(GFX3D_NATIVE_Display Display, uint32_t ulColor);
void GFX3D_NATIVE_Display_Join(void);

// ---- frame buffers and surfaces ----
NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_CreateFrameBuffer(GFX3D_NATIVE_Display Display, int iWidth, int iHeight,
                                                           int iAlpha);
NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_ConvertFrameBuffer(GFX3D_NATIVE_Display Display, int iWidth, int iHeight,
                                                            int iAlpha);
// A surface in the format of (iAlpha, iRed); on *ppvMemory when given (then the caller keeps it
// alive past the surface), which receives the memory either way.
NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_Create(GFX3D_NATIVE_Display Display, int iWidth, int iHeight, int iAlpha,
                                                int iRed, void** ppvMemory);
NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_LoadImage(GFX3D_NATIVE_Display Display, const char* pszFilename,
                                                   int* piWidth, int* piHeight, void** ppvMemory);
// An uncompressed BMP: 8 bits a pixel into a palette surface (palette returned, the file's colour
// table not read), more into ARGB8888 with alpha 0xFF. Null for a short or malformed file.
NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_LoadBitmap(GFX3D_NATIVE_Display Display, const char* pszFilename,
                                                    int* piWidth, int* piHeight, void** ppvMemory,
                                                    uint32_t** ppulPalette);
void GFX3D_NATIVE_Surface_UpdatePalette(GFX3D_NATIVE_Display Display, uint32_t* pulPalette);
void GFX3D_NATIVE_Surface_DestroyPalette(GFX3D_NATIVE_Display Display, uint32_t* pulPalette);
void GFX3D_NATIVE_Surface_Destroy(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Surface);
void GFX3D_NATIVE_Surface_GetAddress(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Surface, void** ppvAddress,
                                     int* piPitch);
// One ARGB8888 scratch surface that only grows; *pScratchRect gets the asked size at (0, 0).
NEXUS_SurfaceHandle GFX3D_NATIVE_P_GetScratchSurface(const GFX3D_Rect* pCreateRect, GFX3D_Rect* pScratchRect);
// Destroys the scratch surface (display close).
void GFX3D_NATIVE_P_FreeScratchSurface(void);

// ---- blits ----
void GFX3D_NATIVE_P_Blit(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pOutputRect,
                         NEXUS_SurfaceHandle Source, const GFX3D_Rect* pSourceRect, NEXUS_SurfaceHandle Dest,
                         const GFX3D_Rect* pDestRect, NEXUS_BlitColorOp eColorOp, NEXUS_BlitAlphaOp eAlphaOp,
                         uint32_t ulConstantColor, bool bReflect);
// As GFX3D_NATIVE_P_Blit; with ucPremultiplyAlpha below 255 or ucPreaddAlpha above 0 the source
// alpha becomes alpha x ucPremultiplyAlpha / 256 + ucPreaddAlpha first.
void GFX3D_NATIVE_P_Blit2(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pOutputRect,
                          NEXUS_SurfaceHandle Source, const GFX3D_Rect* pSourceRect, NEXUS_SurfaceHandle Dest,
                          const GFX3D_Rect* pDestRect, NEXUS_BlitColorOp eColorOp, NEXUS_BlitAlphaOp eAlphaOp,
                          uint32_t ulConstantColor, bool bReflect, uint8_t ucPremultiplyAlpha, uint8_t ucPreaddAlpha);
void GFX3D_NATIVE_Blit_Wait(GFX3D_NATIVE_Display Display);
void GFX3D_NATIVE_Blit_Fill(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pRect,
                            uint32_t ulPixel);
void GFX3D_NATIVE_Blit_Fill_Blend(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pRect,
                                  uint32_t ulPixel);
void GFX3D_NATIVE_Blit_Copy(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pOutputRect,
                            NEXUS_SurfaceHandle Source, const GFX3D_Rect* pSourceRect);
void GFX3D_NATIVE_Blit_Copy_ConvertAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                         const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Color,
                                         NEXUS_SurfaceHandle Alpha, const GFX3D_Rect* pSourceRect);
void GFX3D_NATIVE_Blit_Blend_PixelAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                        const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source,
                                        const GFX3D_Rect* pSourceRect);
void GFX3D_NATIVE_Blit_Blend_ConstantAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                           const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source,
                                           const GFX3D_Rect* pSourceRect, uint8_t ucAlpha);
void GFX3D_NATIVE_Blit_Blend_ModulateAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                           const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source,
                                           const GFX3D_Rect* pSourceRect, uint8_t ucAlpha);
void GFX3D_NATIVE_Blit_MergeBlend_ConstantAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                                const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source0,
                                                const GFX3D_Rect* pSourceRect0, NEXUS_SurfaceHandle Source1,
                                                const GFX3D_Rect* pSourceRect1, uint8_t ucAlpha);
void GFX3D_NATIVE_Blit_MergeBlend_ModulateAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                                const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source0,
                                                const GFX3D_Rect* pSourceRect0, NEXUS_SurfaceHandle Source1,
                                                const GFX3D_Rect* pSourceRect1, uint8_t ucAlpha);
void GFX3D_NATIVE_Blit_ReflectColor(GFX3D_NATIVE_Display Display);
void GFX3D_NATIVE_Blit_ReflectImage(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                    const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source,
                                    const GFX3D_Rect* pSourceRect, NEXUS_SurfaceHandle AlphaRamp,
                                    const GFX3D_Rect* pRampRect, uint8_t ucAlpha);

// ---- video decode (decoder 0 or 1) ----
GFX3D_NATIVE_Decode GFX3D_NATIVE_Decode_Open(GFX3D_NATIVE_Display Display, int iDecoderIndex, int iWidth, int iHeight,
                                             int iChannels);
int GFX3D_NATIVE_Decode_Start(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode,
                              const GFX3D_NATIVE_Channel* aChannelInfo, const GFX3D_Rect* aChannelRects,
                              int iChannelCount, int iBufferCount, const char* szStreamFilename);
void GFX3D_NATIVE_Decode_Stop(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode);
void GFX3D_NATIVE_Decode_Close(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode);
// The capture surface with the channels' pictures (1408 x display height), or null.
NEXUS_SurfaceHandle GFX3D_NATIVE_Decode_AcquireCapture(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode,
                                                       GFX3D_Rect* pCaptureRect);
void GFX3D_NATIVE_Decode_ReleaseCapture(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode);
int GFX3D_NATIVE_Decode_Capture(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode,
                                NEXUS_SurfaceHandle* aSurfaces, int iSurfaceCount, const GFX3D_Rect* aTextureRects,
                                int iChannelPerSurface);
void GFX3D_NATIVE_Decode_Display(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode,
                                 const GFX3D_Rect* pDisplayRect);
int GFX3D_NATIVE_Decode_GetWidth(GFX3D_NATIVE_Display Display, GFX3D_NATIVE_Decode Decode);

// ---- infrared input ----
int GFX3D_NATIVE_IRRemote_Open(void);
void GFX3D_NATIVE_IRRemote_Close(void);
// The code of the last event, cleared; 0 when none came.
uint32_t GFX3D_NATIVE_IRRemote_GetInput(void);
