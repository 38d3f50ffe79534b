// The green banner that reports an amplifier, light or effect command on the TV.
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr uint32_t GREEN = 0xFF00FE00u, WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
constexpr uint32_t SHOWN_MS = 5000;
}  // namespace

void MTShow_Effect_Banner(int width, int text_x, const char* text) {
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        MTClean_tv_screen_job_ec(JOBFlagEC);
        TV_FillSurface(470, 110, width, 38, GREEN);
        show_str32((uint16_t)text_x, 113, WHITE, BLACK, text != nullptr ? text : "");
    }
    Clean_SecEC = SHOWN_MS;
    JOBStepEC = 0;
    JOBFlagEC = 1;
}
