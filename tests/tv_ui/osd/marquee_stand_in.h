// Stands in for a started marquee thread: the three strips the thread makes when it starts
// exist, so the content updates draw into them at once instead of waiting for strips that never
// come. Nothing scrolls: with no thread started, a stop is answered at once. The test's thread
// makes and drops it; it is dropped before the surfaces' rig ends.
#pragma once
#include "platform/display/nexus_surface.h"
#include "tv_ui/osd/marquee.h"
#include "vexo_vga/frame/vga_surface.h"

class MarqueeStandIn {
public:
    MarqueeStandIn() {
        g_Marquee_Flag = MARQUEE_IDLE;
        g_NextSongSurface = vexo_surface_create(MARQUEE_STRIP_W, MARQUEE_ROWS);
        g_MessageSurface = vexo_surface_create(MARQUEE_STRIP_W, MARQUEE_ROWS);
        g_HandWriteSurface = vexo_surface_create(MARQUEE_HANDWRITE_W, MARQUEE_ROWS);
        g_nextsong_addr = pixels(g_NextSongSurface);
        g_message_addr = pixels(g_MessageSurface);
    }
    ~MarqueeStandIn() {
        g_nextsong_addr = nullptr;
        g_message_addr = nullptr;
        for (NEXUS_SurfaceHandle* s : {&g_NextSongSurface, &g_MessageSurface, &g_HandWriteSurface}) {
            NEXUS_Surface_Destroy(*s);
            *s = nullptr;
        }
        g_Marquee_Flag = MARQUEE_IDLE;
        g_nextsong_length = g_message_length = g_handwrite_length = 0;
    }
    MarqueeStandIn(const MarqueeStandIn&) = delete;
    MarqueeStandIn& operator=(const MarqueeStandIn&) = delete;

private:
    static void* pixels(NEXUS_SurfaceHandle s) {
        NEXUS_SurfaceMemory mem;
        NEXUS_Surface_GetMemory(s, &mem);
        return mem.buffer;
    }
};
