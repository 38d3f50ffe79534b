// The TV video window put back over the whole display by the disc and recording tools.
#include "library/tv_window.h"

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/disc.h"
#include "platform/display/nexus_display.h"

// Moves video windows by reading a window's current settings, changing the position and visibility
// fields and writing the result back, so the fields not touched keep their values. tv_window_full
// covers the whole of the TV display's current format, while place_video_window puts a given
// window at a given spot. Both do nothing for a null window.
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

void place_video_window(NEXUS_VideoWindowHandle window, NEXUS_DisplayHandle display, int x, int y, int w, int h, int z,
                        bool scale_size) {
    if (window == nullptr) return;
    int dw = 720, dh = 480;
    if (display != nullptr) {
        NEXUS_DisplaySettings ds;
        NEXUS_Display_GetSettings(display, &ds);
        plat_video_format_size(ds.format, &dw, &dh);
    }
    NEXUS_VideoWindowSettings s;
    NEXUS_VideoWindow_GetSettings(window, &s);
    // Multiplying before dividing keeps the precision: on a 1920x1080 display x 360 becomes 960.
    // Without a display dw and dh stay 720 and 480, so the values pass unchanged.
    const int px = x * dw / 720, py = y * dh / 480;
    const int pw = scale_size ? w * dw / 720 : w, ph = scale_size ? h * dh / 480 : h;
    s.position = {(int16_t)px, (int16_t)py, (uint16_t)pw, (uint16_t)ph};
    s.visible = true;
    s.alpha = 255;
    if (z >= 0) s.zorder = (unsigned)z;
    NEXUS_VideoWindow_SetSettings(window, &s);
    DPRINTF(1, "%d, %d => %d x %d (%d, %d)", x, y, pw, ph, px, py);
}
