// Video windows placed by the disc and recording tools on the TV OSD's 720x480 coordinates.
// Main thread.
#pragma once
#include "platform/display/nexus_display.h"

// Places window at (x, y) w x h, visible and opaque; z below 0 keeps its z-order. With
// display, the position (and with scale_size also the size) is scaled from 720x480 to the
// display's current format.
void place_video_window(NEXUS_VideoWindowHandle window, NEXUS_DisplayHandle display, int x, int y, int w, int h, int z,
                        bool scale_size);
