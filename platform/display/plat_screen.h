// The pictures the two screens show, composed from their displays as the board's compositor
// does: the display's background, then its video windows and its graphics layer in z-order
// (a window before the graphics at equal z-order), each scaled into its rectangle and laid
// over what is below by its pixels' alpha times its own alpha.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/nexus_display.h"

// Opaque ARGB pixels, rows of width words.
struct PlatPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

enum class PlatScreen { tv, touch };

// The touch monitor hangs on the component output, the TV on HDMI or composite (else: the
// open display that is not the touch monitor's). Null when there is none.
NEXUS_DisplayHandle plat_screen_display(PlatScreen screen);
// The lock the drawers of a screen's pictures hold while they change pixels (the system's own),
// as two functions over it.
struct PlatDrawLock {
    void (*lock)(void);
    void (*unlock)(void);
};
// Names the screen's drawing lock (a static object, or null for none, the default): its pictures
// are composed under it, so a picture never reads pixels half drawn. Taken before the displays'
// own lock. Any thread, once the drawing lock exists.
void plat_screen_set_draw_lock(PlatScreen screen, const PlatDrawLock* guard);
// Composes the screen's picture at its video format's size, under the screen's drawing lock;
// false when it has no display.
bool plat_screen_picture(PlatScreen screen, PlatPicture* out);
// The same for an open display.
bool plat_display_picture(NEXUS_DisplayHandle display, PlatPicture* out);
