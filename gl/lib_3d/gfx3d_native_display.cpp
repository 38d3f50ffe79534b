// Native display of the GFX3D layer: the touch-screen display and 2-D engine the machine already
// opened, two frame buffers from the 3-D surface table, their flip, and the pixel formats.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "gl/lib_3d/gfx3d_native.h"
#include "platform/display/nexus_display.h"
#include "platform/host/bkni.h"

// All of it belongs to whoever opened the native display (no caller in this machine).
int g_iJoin;
// Set by Display_Open, then replaced by the frame buffer's size in CreateFrameBuffer. Decode
// capture takes its height from here and refuses to run while it is not positive.
int g_iDisplayWidth, g_iDisplayHeight;
// The low bit of g_iFlipIndex picks the buffer to show next. g_iFramebuffers is a flag, not a
// count: nonzero makes Flip use the converted pair. g_iConvertFlipWait is the number of flips
// still to pass before Flip resets the event again.
int g_iFlipIndex, g_iFramebuffers, g_iConvertFlipWait;
static NEXUS_DisplayHandle g_displayHandle;
static NEXUS_Graphics2DHandle g_Graphics2D;
// The first pair is borrowed from the 3-D surface table and must not be destroyed here. The second
// is created by ConvertFrameBuffer and owned by this code.
static NEXUS_SurfaceHandle g_framebufferHandle[2], g_framebufferHandle2[2];
// The flip event lives from CreateFrameBuffer until a frame buffer is given to Surface_Destroy;
// the blit event lives from Display_Open to Display_Close.
static BKNI_EventHandle g_flipEvent, g_blitEvent;

// The alpha bits choose first, and iRed matters only for 0 and 8: 8 with red gives A8_R8_G8_B8, 8
// without gives alpha only, and 0 without red gives the YCbCr format. Other depths give eUnknown.
NEXUS_PixelFormat GFX3D_NATIVE_P_GetPixelFormat(int iAlpha, int iRed) {
    switch (iAlpha) {
        case 0: return iRed ? NEXUS_PixelFormat_eR5_G6_B5 : NEXUS_PixelFormat_eY08_Cb8_Y18_Cr8;
        case 1: return NEXUS_PixelFormat_eA1_R5_G5_B5;
        case 4: return NEXUS_PixelFormat_eR4_G4_B4_A4;
        case 8: return iRed ? NEXUS_PixelFormat_eA8_R8_G8_B8 : NEXUS_PixelFormat_eA8;
        default: return NEXUS_PixelFormat_eUnknown;
    }
}

int GFX3D_NATIVE_P_GetAlphaBitCount(NEXUS_PixelFormat eFormat) {
    switch (eFormat) {
        case NEXUS_PixelFormat_eA1_R5_G5_B5: return 1;
        case NEXUS_PixelFormat_eR4_G4_B4_A4: return 4;
        case NEXUS_PixelFormat_eA8_R8_G8_B8:
        case NEXUS_PixelFormat_eA8: return 8;
        // Covers the formats without alpha as well as unknown ones, so 0 does not show whether a
        // format is supported.
        default: return 0;
    }
}

bool GFX3D_NATIVE_P_IsPanelOutput(void) {
    const char* type = getenv("output_type");
    // When set, output_type decides alone: with output_type=hdmi the answer is false even if
    // panel_output=y. Only the first letter of panel_output counts, in either case.
    if (type != nullptr) return strcmp(type, "panel") == 0;
    const char* panel = getenv("panel_output");
    return panel != nullptr && (panel[0] == 'y' || panel[0] == 'Y');
}

static void frame_buffer_callback(void*, int) { BKNI_SetEvent(g_flipEvent); }
static void blit_callback(void*, int) { BKNI_SetEvent(g_blitEvent); }

// Adopts the display and 2-D engine that are already open rather than opening its own, so the
// platform must be up first. The handle returned is the engine's; the display functions leave that
// parameter unnamed and work on the statics above.
GFX3D_NATIVE_Display GFX3D_NATIVE_Display_Open(int iWidth, int iHeight) {
    printf("%s %d : ======================================\n", "lib_3d/gfx3d_native_nexus", __LINE__);
    printf("%s %d : ======================================\n", "lib_3d/gfx3d_native_nexus", __LINE__);
    g_framebufferHandle[0] = g_framebufferHandle[1] = nullptr;
    g_framebufferHandle2[0] = g_framebufferHandle2[1] = nullptr;
    g_displayHandle = g_display_VGA;
    if (g_displayHandle == nullptr) {
        GFX3D_NATIVE_Display_Close(nullptr);
        return nullptr;
    }
    if (g_Graphics2D == nullptr) {
        g_Graphics2D = g_graphics2d;
        NEXUS_Graphics2DSettings settings;
        NEXUS_Graphics2D_GetSettings(g_Graphics2D, &settings);
        for (int i = 0; i < 3; i++)
            printf("%s %d : g_Graphics2D = %d (%d), graphicsSettings.blockedSync = %d\n", "lib_3d/gfx3d_native_nexus",
                   __LINE__, g_Graphics2D != nullptr, i, (int)settings.pollingCheckpoint);
    }
    if (g_blitEvent == nullptr) BKNI_CreateEvent(&g_blitEvent);
    g_iDisplayWidth = iWidth;
    g_iDisplayHeight = iHeight;
    (void)blit_callback;
    return g_Graphics2D;
}

// Releases the blit event and the scratch surface and forgets the borrowed handles. Frame buffers
// and the flip event are not touched; they go through Surface_Destroy.
void GFX3D_NATIVE_Display_Close(GFX3D_NATIVE_Display) {
    if (g_blitEvent != nullptr) BKNI_DestroyEvent(g_blitEvent);
    g_blitEvent = nullptr;
    GFX3D_NATIVE_P_FreeScratchSurface();
    // The engine is the machine's: forget it, so a later open takes the one open then.
    g_Graphics2D = nullptr;
    g_displayHandle = nullptr;
}

// Shows one buffer of the active pair and returns the other for drawing. The surface and flag
// passed in are ignored; only the index decides. At index 0 it shows buffer 0 and returns buffer
// 1, and the next call does the reverse, so callers must draw into the surface they were last
// given.
NEXUS_SurfaceHandle GFX3D_NATIVE_Display_Flip(GFX3D_NATIVE_Display, NEXUS_SurfaceHandle, bool) {
    NEXUS_SurfaceHandle* pair = g_iFramebuffers ? g_framebufferHandle2 : g_framebufferHandle;
    if (pair[0] == nullptr || pair[1] == nullptr) return nullptr;
    const int shown = g_iFlipIndex & 1;
    g_flipSurfaceHandle = pair[shown];
    if (g_displayHandle != nullptr) NEXUS_Display_SetGraphicsFramebuffer(g_displayHandle, g_flipSurfaceHandle);
    g_iFlipIndex++;
    // After a conversion the count goes from 2 to 1 to 0 over two flips that leave the event as it
    // is; the third flip is the first to reset it.
    if (g_iConvertFlipWait > 0) {
        g_iConvertFlipWait--;
    } else if (g_flipEvent != nullptr) {
        BKNI_ResetEvent(g_flipEvent);
    }
    return pair[shown ^ 1];
}

void GFX3D_NATIVE_Display_SetBackgroundColor(GFX3D_NATIVE_Display, uint32_t ulColor) {
    if (g_displayHandle == nullptr) return;
    NEXUS_DisplaySettings settings;
    // Reads the current settings first so that only the background changes.
    NEXUS_Display_GetSettings(g_displayHandle, &settings);
    settings.background = ulColor;
    NEXUS_Display_SetSettings(g_displayHandle, &settings);
}

void GFX3D_NATIVE_Display_Join(void) { g_iJoin = 1; }

// Turns the display's graphics on over the first frame buffer, centred when it is smaller.
static void show_frame_buffer(int iWidth, int iHeight) {
    int dw = 0, dh = 0;
    NEXUS_DisplaySettings display;
    NEXUS_Display_GetSettings(g_displayHandle, &display);
    plat_video_format_size(display.format, &dw, &dh);
    NEXUS_GraphicsSettings graphics;
    NEXUS_Display_GetGraphicsSettings(g_displayHandle, &graphics);
    graphics.enabled = true;
    graphics.alpha = 0xFF;
    // A 640 by 480 buffer on an 800 by 600 display is placed at 80, 60. A buffer at least as large
    // both ways keeps the position already in the settings.
    if (iWidth < dw || iHeight < dh) {
        graphics.position = NEXUS_Rect{(int16_t)((dw - iWidth) / 2), (int16_t)((dh - iHeight) / 2), (uint16_t)iWidth,
                                       (uint16_t)iHeight};
    }
    NEXUS_Display_SetGraphicsSettings(g_displayHandle, &graphics);
    NEXUS_Display_SetGraphicsFramebuffer(g_displayHandle, g_framebufferHandle[0]);
    (void)frame_buffer_callback;
}

// Takes the first two surfaces of the 3-D table, so that table must be filled beforehand; the size
// given affects the placement and the recorded display size, not the surfaces. Either one missing
// makes the call fail.
NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_CreateFrameBuffer(GFX3D_NATIVE_Display, int iWidth, int iHeight, int) {
    if (g_flipEvent == nullptr) BKNI_CreateEvent(&g_flipEvent);
    g_framebufferHandle[0] = g_surface_3D[0];
    g_framebufferHandle[1] = g_surface_3D[1];
    if (g_framebufferHandle[0] == nullptr || g_framebufferHandle[1] == nullptr) {
        // The table's surfaces belong to it: only our references go.
        g_framebufferHandle[0] = g_framebufferHandle[1] = nullptr;
        return nullptr;
    }
    if (g_displayHandle != nullptr) show_frame_buffer(iWidth, iHeight);
    g_iDisplayWidth = iWidth;
    g_iDisplayHeight = iHeight;
    // Starting at 0 makes the first Flip show buffer 0, the one returned here for drawing.
    g_iFlipIndex = 0;
    g_flipSurfaceHandle = g_framebufferHandle[0];
    return g_framebufferHandle[0];
}

// Creates a second pair in another pixel format and switches Flip over to it. No pixels are
// carried over from the first pair. Later calls keep the existing pair, whatever size or alpha
// they pass, until Surface_Destroy drops it.
NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_ConvertFrameBuffer(GFX3D_NATIVE_Display, int iWidth, int iHeight,
                                                            int iAlpha) {
    if (g_framebufferHandle[0] == nullptr) return nullptr;
    if (g_framebufferHandle2[0] == nullptr) {
        // On this host a surface cannot share another's memory: the converted pair is its own.
        for (NEXUS_SurfaceHandle& s : g_framebufferHandle2) {
            NEXUS_SurfaceCreateSettings cs;
            NEXUS_Surface_GetDefaultCreateSettings(&cs);
            cs.pixelFormat = GFX3D_NATIVE_P_GetPixelFormat(iAlpha, 1);
            cs.width = (uint16_t)iWidth;
            cs.height = (uint16_t)iHeight;
            s = NEXUS_Surface_Create(&cs);
        }
        // Both or neither: Flip needs two buffers, and a lone one left in slot 0 would make the
        // next call skip creation.
        if (g_framebufferHandle2[0] == nullptr || g_framebufferHandle2[1] == nullptr) {
            for (NEXUS_SurfaceHandle& s : g_framebufferHandle2) {
                if (s != nullptr) NEXUS_Surface_Destroy(s);
                s = nullptr;
            }
            return nullptr;
        }
    }
    g_iFramebuffers = 1;
    g_iConvertFlipWait = 2;
    // The buffer the next Flip will show: at index 3 that is buffer 1.
    return g_framebufferHandle2[g_iFlipIndex & 1];
}

void GFX3D_NATIVE_Surface_Destroy(GFX3D_NATIVE_Display, NEXUS_SurfaceHandle Surface) {
    if (Surface == nullptr) return;
    // Either buffer of the first pair ends the frame buffer set-up: the converted pair and the
    // flip event go, but the surface itself stays with its table. Passing the second buffer
    // afterwards finds nothing left to free.
    if (Surface == g_framebufferHandle[0] || Surface == g_framebufferHandle[1]) {
        for (NEXUS_SurfaceHandle& s : g_framebufferHandle2) {
            if (s != nullptr) NEXUS_Surface_Destroy(s);
            s = nullptr;
        }
        // Sends Flip back to the first pair, now that the converted handles are null.
        g_iFramebuffers = 0;
        if (g_flipEvent != nullptr) BKNI_DestroyEvent(g_flipEvent);
        g_flipEvent = nullptr;
        return;
    }
    NEXUS_Surface_Destroy(Surface);
}
