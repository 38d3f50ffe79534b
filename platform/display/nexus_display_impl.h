// Inside of the stand-in's display objects; only platform/ includes this.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/display/nexus_display.h"
#include "platform/display/plat_video_picture.h"
#include "platform/plat_settings.h"

struct NEXUS_Surface {
    NEXUS_SurfaceCreateSettings create;
    uint32_t* pixels;  // platform memory, create.width x create.height words
    unsigned pitch;    // bytes
};

struct NEXUS_VideoOutputObj {
    enum Kind { hdmi, composite, component } kind;
    NEXUS_DisplayHandle display = nullptr;  // where it is attached
};

struct NEXUS_VideoWindow {
    NEXUS_DisplayHandle display = nullptr;
    unsigned index = 0;
    NEXUS_VideoWindowSettings settings{};
    NEXUS_VideoWindowMadSettings mad{};
    std::vector<NEXUS_VideoInput> inputs;
    std::shared_ptr<PlatVideoPicture> picture;  // last picture shown, shared with the decoder
};

struct NEXUS_Display {
    unsigned index = 0;
    NEXUS_DisplaySettings settings{};
    NEXUS_GraphicsSettings graphics{};
    NEXUS_SurfaceHandle framebuffer = nullptr;
    NEXUS_VideoWindow* windows[NEXUS_NUM_VIDEO_WINDOWS] = {};
};

// Guards every display, window and output: settings, inputs, pictures and framebuffers. The
// screen composition holds it while it reads them.
std::mutex& plat_display_mutex();
// Guards the platform heap (allocation, free, status). For tests that hold it.
std::mutex& plat_heap_mutex();

// The open display with that index, or null (display lock held).
NEXUS_Display* plat_display_at_locked(unsigned index);
// Drops a surface that is about to go from every display showing it.
void plat_displays_forget_surface(NEXUS_SurfaceHandle surface);
// Detaches every output attached to the display (display lock held).
void plat_outputs_detach_locked(NEXUS_DisplayHandle display);
// True when an output of that kind is attached to the display (display lock held).
bool plat_display_has_output_locked(NEXUS_DisplayHandle display, NEXUS_VideoOutputObj::Kind kind);
// Fills the video outputs of the platform configuration.
void plat_video_outputs_configure(NEXUS_PlatformConfiguration* config);
