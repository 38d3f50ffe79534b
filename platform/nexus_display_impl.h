// Inside of the stand-in's display objects; only platform/ includes this.
#pragma once
#include <vector>

#include "platform/nexus_display.h"

struct NEXUS_Display {};
struct NEXUS_VideoWindow {
    int inputs = 0;
    std::vector<uint32_t> frame;  // last picture shown
    int frame_width = 0, frame_height = 0;
};
struct NEXUS_Surface {};
struct NEXUS_Graphics2D {};
