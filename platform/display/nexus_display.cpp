// Displays and their graphics layers.
#include "platform/display/nexus_display_impl.h"

namespace {
// Open displays by index; guarded by plat_display_mutex().
NEXUS_Display* g_open[NEXUS_NUM_DISPLAYS];

// An unknown format gives an empty rectangle, since its size comes back as 0 by 0.
NEXUS_Rect full_display(NEXUS_VideoFormat format) {
    int w = 0, h = 0;
    plat_video_format_size(format, &w, &h);
    return NEXUS_Rect{0, 0, (uint16_t)w, (uint16_t)h};
}
}  // namespace

// Guards the open-display table and the displays' fields. It is not recursive, so code that holds
// it must use the _locked functions.
std::mutex& plat_display_mutex() {
    static std::mutex* m = new std::mutex;  // never destroyed: threads may still compose at exit
    return *m;
}

void plat_video_format_size(NEXUS_VideoFormat format, int* width, int* height) {
    switch (format) {
    case NEXUS_VideoFormat_eNtsc: *width = 720, *height = 480; break;
    case NEXUS_VideoFormat_e720p: *width = 1280, *height = 720; break;
    case NEXUS_VideoFormat_e1080i:
    case NEXUS_VideoFormat_e1080p: *width = 1920, *height = 1080; break;
    // Zero is the mark of an unknown format, which NEXUS_Display_SetSettings tests for.
    default: *width = 0, *height = 0; break;
    }
}

// Clears the surface from each open display showing it, so that no display keeps a pointer to a
// surface that is going away. Takes the display mutex itself: the caller must not hold it.
void plat_displays_forget_surface(NEXUS_SurfaceHandle surface) {
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    for (NEXUS_Display* d : g_open) {
        if (d != nullptr && d->framebuffer == surface) d->framebuffer = nullptr;
    }
}

// The caller holds the display mutex, and the pointer is good only while it does, since a close on
// another thread deletes the display.
NEXUS_Display* plat_display_at_locked(unsigned index) {
    return index < NEXUS_NUM_DISPLAYS ? g_open[index] : nullptr;
}

int plat_display_index(NEXUS_DisplayHandle display) { return display ? (int)display->index : -1; }

// Same lookup for callers without the mutex. The handle can outlive the lock, so the caller must
// keep the display from being closed meanwhile.
NEXUS_DisplayHandle plat_display_open_at(unsigned index) {
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    return index < NEXUS_NUM_DISPLAYS ? g_open[index] : nullptr;
}

void NEXUS_Display_GetDefaultSettings(NEXUS_DisplaySettings* settings) {
    *settings = NEXUS_DisplaySettings{};
    settings->displayType = NEXUS_DisplayType_eAuto;
    settings->vecIndex = -1;
    settings->format = NEXUS_VideoFormat_eNtsc;
    settings->background = 0xFF000000u;
}

NEXUS_DisplayHandle NEXUS_Display_Open(unsigned index, const NEXUS_DisplaySettings* settings) {
    if (index >= NEXUS_NUM_DISPLAYS || settings == nullptr) return nullptr;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    // A second open of an index fails instead of sharing the handle, so one close is enough to end
    // a display.
    if (g_open[index] != nullptr) return nullptr;
    auto* d = new NEXUS_Display;
    d->index = index;
    d->settings = *settings;
    // The layer starts unscaled over the whole picture: NTSC gives 0, 0, 720, 480 for both
    // position and clip.
    d->graphics.position = full_display(settings->format);
    d->graphics.clip = d->graphics.position;
    d->graphics.alpha = 255;
    g_open[index] = d;
    return d;
}

void NEXUS_Display_Close(NEXUS_DisplayHandle display) {
    if (display == nullptr) return;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    // Outputs and windows let go of the display before the delete, all under one lock, so no other
    // holder of the mutex meets a half-closed display.
    plat_outputs_detach_locked(display);
    // Windows still open stay valid handles, shown nowhere, until they are closed.
    for (NEXUS_VideoWindow* w : display->windows) {
        if (w != nullptr) w->display = nullptr;
    }
    if (g_open[display->index] == display) g_open[display->index] = nullptr;
    delete display;
}

void NEXUS_Display_GetSettings(NEXUS_DisplayHandle display, NEXUS_DisplaySettings* settings) {
    // A null handle still fills the caller's structure, with the defaults.
    if (display == nullptr) {
        NEXUS_Display_GetDefaultSettings(settings);
        return;
    }
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    *settings = display->settings;
}

NEXUS_Error NEXUS_Display_SetSettings(NEXUS_DisplayHandle display, const NEXUS_DisplaySettings* settings) {
    if (display == nullptr || settings == nullptr) return NEXUS_INVALID_PARAMETER;
    int w = 0, h = 0;
    plat_video_format_size(settings->format, &w, &h);
    // An unknown format is refused before anything is stored, so the old settings stay. The
    // graphics position and clip are not recomputed for a new format; they change through
    // NEXUS_Display_SetGraphicsSettings.
    if (w == 0) return NEXUS_NOT_SUPPORTED;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    display->settings = *settings;
    return NEXUS_SUCCESS;
}

void NEXUS_Display_GetGraphicsSettings(NEXUS_DisplayHandle display, NEXUS_GraphicsSettings* settings) {
    plat_get_settings(plat_display_mutex(), display, &NEXUS_Display::graphics, settings);
}

NEXUS_Error NEXUS_Display_SetGraphicsSettings(NEXUS_DisplayHandle display, const NEXUS_GraphicsSettings* settings) {
    return plat_set_settings(plat_display_mutex(), display, &NEXUS_Display::graphics, settings);
}

NEXUS_Error NEXUS_Display_SetGraphicsFramebuffer(NEXUS_DisplayHandle display, NEXUS_SurfaceHandle framebuffer) {
    // The handle itself is the value stored, hence its address: a null surface is a valid value
    // that takes the layer's picture away.
    return plat_set_settings(plat_display_mutex(), display, &NEXUS_Display::framebuffer, &framebuffer);
}
