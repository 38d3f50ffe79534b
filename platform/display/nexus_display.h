// Displays of the platform library: each drives its outputs in one video format and shows
// its video windows and one graphics layer (a framebuffer surface). Also brings in the
// surfaces, the 2-D engine, the video windows and the video outputs.
// Each close or destroy accepts a handle that was never opened (null) and does nothing.
#pragma once
#include <cstdint>

#include "platform/display/nexus_graphics2d.h"
#include "platform/nexus_platform.h"
#include "platform/display/nexus_surface.h"
#include "platform/display/nexus_video_outputs.h"
#include "platform/display/nexus_video_window.h"

#define NEXUS_NUM_DISPLAYS 2

enum NEXUS_DisplayType {
    NEXUS_DisplayType_eAuto = 0,
    NEXUS_DisplayType_eLvds,
    NEXUS_DisplayType_eDvo,
};

struct NEXUS_DisplaySettings {
    NEXUS_DisplayType displayType;
    int vecIndex;  // video encoder, -1 = chosen by the platform
    NEXUS_VideoFormat format;
    uint32_t background;  // ARGB shown where nothing else is
};

// The graphics layer: the clip rectangle of the framebuffer is scaled onto the position
// rectangle of the display and laid over the video windows of lower z-order, blended by the
// pixels' alpha (times the layer's alpha).
struct NEXUS_GraphicsSettings {
    bool enabled;
    NEXUS_Rect position;  // on the display; width 0 = the whole display
    NEXUS_Rect clip;      // of the framebuffer; width 0 = the whole framebuffer
    unsigned zorder;
    uint8_t alpha;
    bool antiflutterFilter;  // kept only
};

// Defaults: automatic type, encoder chosen by the platform, NTSC, opaque black background.
void NEXUS_Display_GetDefaultSettings(NEXUS_DisplaySettings* settings);
// Display 0 or 1; null when that display is already open or the index is out of range.
NEXUS_DisplayHandle NEXUS_Display_Open(unsigned index, const NEXUS_DisplaySettings* settings);
// Detaches its outputs; windows still open on it show nowhere until they are closed.
void NEXUS_Display_Close(NEXUS_DisplayHandle display);
void NEXUS_Display_GetSettings(NEXUS_DisplayHandle display, NEXUS_DisplaySettings* settings);
NEXUS_Error NEXUS_Display_SetSettings(NEXUS_DisplayHandle display, const NEXUS_DisplaySettings* settings);
// An output is on one display at a time: adding one that is on another display fails.
NEXUS_Error NEXUS_Display_AddOutput(NEXUS_DisplayHandle display, NEXUS_VideoOutput output);
NEXUS_Error NEXUS_Display_RemoveOutput(NEXUS_DisplayHandle display, NEXUS_VideoOutput output);
void NEXUS_Display_RemoveAllOutputs(NEXUS_DisplayHandle display);

// Defaults after open: disabled, whole display, clip = the display's size, z-order 0,
// alpha 255.
void NEXUS_Display_GetGraphicsSettings(NEXUS_DisplayHandle display, NEXUS_GraphicsSettings* settings);
NEXUS_Error NEXUS_Display_SetGraphicsSettings(NEXUS_DisplayHandle display,
                                              const NEXUS_GraphicsSettings* settings);
// Shows the surface (null: none) as the display's graphics layer.
NEXUS_Error NEXUS_Display_SetGraphicsFramebuffer(NEXUS_DisplayHandle display, NEXUS_SurfaceHandle framebuffer);

// --- inside the stand-in, for tests and the screen pictures ---
// Index the display was opened with, -1 for null.
int plat_display_index(NEXUS_DisplayHandle display);
// The open display with that index, or null.
NEXUS_DisplayHandle plat_display_open_at(unsigned index);
// Width and height of a video format's picture (NTSC 720x480, 720p 1280x720, 1080i and
// 1080p 1920x1080); 0 for an unknown format.
void plat_video_format_size(NEXUS_VideoFormat format, int* width, int* height);
