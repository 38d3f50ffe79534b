// The TV video window put back over the whole display by the disc and recording tools.
#include "core/boot/platform_init.h"
#include "library/disc.h"
#include "platform/display/nexus_display.h"

void tv_window_full(void) {
    if (g_window_TV == nullptr) return;
    NEXUS_DisplaySettings ds;
    NEXUS_Display_GetSettings(g_display_TV, &ds);
    int w = 0, h = 0;
    plat_video_format_size(ds.format, &w, &h);
    NEXUS_VideoWindowSettings tv;
    NEXUS_VideoWindow_GetSettings(g_window_TV, &tv);
    tv.position = {0, 0, (uint16_t)w, (uint16_t)h};
    tv.visible = true;
    tv.zorder = 0;
    tv.alpha = 255;
    NEXUS_VideoWindow_SetSettings(g_window_TV, &tv);
}
