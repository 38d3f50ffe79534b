// Video windows of the displays: each shows the pictures of the decoders added to it, scaled
// into its rectangle, at its z-order and alpha.
#pragma once
#include <vector>
#include <cstdint>
#include <memory>

#include "platform/nexus_platform.h"

typedef struct NEXUS_Display* NEXUS_DisplayHandle;
typedef struct NEXUS_VideoWindow* NEXUS_VideoWindowHandle;
// A decoder's video connector (see nexus_media.h).
typedef struct NEXUS_VideoInputObj* NEXUS_VideoInput;

#define NEXUS_NUM_VIDEO_WINDOWS 2

struct NEXUS_VideoWindowSettings {
    NEXUS_Rect position;  // on the display; width 0 = the whole display
    bool visible;
    unsigned zorder;
    uint8_t alpha;  // 255 opaque
    bool autoMaster;    // kept only
    bool forceCapture;  // kept only
};

struct NEXUS_VideoWindowMadSettings {
    bool deinterlace;  // kept only
};

// Window 0 or 1 of an open display; null when it is open already or out of range.
// Defaults: the whole display, visible, z-order = the window index, alpha 255, automatic
// master on, no forced capture.
NEXUS_VideoWindowHandle NEXUS_VideoWindow_Open(NEXUS_DisplayHandle display, unsigned index);
void NEXUS_VideoWindow_Close(NEXUS_VideoWindowHandle window);
void NEXUS_VideoWindow_GetSettings(NEXUS_VideoWindowHandle window, NEXUS_VideoWindowSettings* settings);
NEXUS_Error NEXUS_VideoWindow_SetSettings(NEXUS_VideoWindowHandle window, const NEXUS_VideoWindowSettings* settings);
void NEXUS_VideoWindow_GetMadSettings(NEXUS_VideoWindowHandle window, NEXUS_VideoWindowMadSettings* settings);
NEXUS_Error NEXUS_VideoWindow_SetMadSettings(NEXUS_VideoWindowHandle window,
                                             const NEXUS_VideoWindowMadSettings* settings);
NEXUS_Error NEXUS_VideoWindow_AddInput(NEXUS_VideoWindowHandle window, NEXUS_VideoInput input);
NEXUS_Error NEXUS_VideoWindow_RemoveInput(NEXUS_VideoWindowHandle window, NEXUS_VideoInput input);
// Also clears the picture shown.
void NEXUS_VideoWindow_RemoveAllInputs(NEXUS_VideoWindowHandle window);

// --- inside the stand-in: how the decoders hand pictures to the windows they feed ---
class PlatVideoPicture;
// Shows one picture (ARGB8888, width x height, rows of 4 x width bytes, copied) in a video
// window; the window scales it to its own rectangle when the screen is composed. Any thread.
void plat_window_show_frame(NEXUS_VideoWindowHandle window, const uint32_t* argb, int width, int height);
// Shows a decoder's picture in every window that has the input added, sharing it (nothing is
// converted or copied); returns the number of windows. Any thread.
int plat_input_show_picture(NEXUS_VideoInput input, const std::shared_ptr<PlatVideoPicture>& picture);
// Takes the picture off every window that has the input added (the inputs stay): a stopped
// decoder leaves its windows black, as the board mutes the video at a stop. Any thread.
void plat_input_clear_picture(NEXUS_VideoInput input);
// The picture a window shows now (null when none); read its pixels through it.
std::shared_ptr<PlatVideoPicture> plat_window_picture(NEXUS_VideoWindowHandle window);
// Number of inputs added to the window (0 for null).
int plat_window_input_count(NEXUS_VideoWindowHandle window);
// --- test controls: every setting applied to one window, in order ---
// Starts a new log of the window's settings (null: none is logged).
void plat_window_log_settings(NEXUS_VideoWindowHandle window);
std::vector<NEXUS_VideoWindowSettings> plat_window_settings_log(void);
