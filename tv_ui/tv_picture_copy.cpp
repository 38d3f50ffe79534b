// The TV picture on the touch screen, and the logo animation in the TV's corner.
#include <cstdio>
#include <sys/time.h>

#include "core/boot/main_loop_wait.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/disc.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "vexo_vga/vexo_vga.h"

std::atomic<int> g_TVtoVGA_Fresh{0};

namespace {
constexpr int kLogoWidth = 256, kLogoHeight = 50;
constexpr long kLogoFrameBytes = kLogoWidth * kLogoHeight * 4;  // 51200
constexpr int kLogoDelayMs = 33;
constexpr int kLogoRestingFrame = 29;
constexpr int kLogoRestMs = 10000;  // on the resting frame

bool mirroring_mode() { return g_USB_Mode != 0 || g_SetupFlag > 0 || g_DVD_Mode == 1; }
}  // namespace

void Shwo_TVContentOnHDSurface(void) {
    g_TVtoVGA_Fresh = 0;
    if (g_tmp_tbuf.surface[0] == nullptr || g_surface_TV == nullptr) return;
    // Only these modes give the touch screen to the TV. Otherwise a full screen is the song
    // video's: the TV's banners and menus stay off it, and the video window takes the marked
    // picture when it comes back.
    if (!mirroring_mode()) {
        g_TVtoVGA_Fresh = 1;
        return;
    }
    vga_screen_lent_to_tv();
    if (g_pip_status != 2) {
        g_pip_mode_back = g_pip_status.load();
        Vexo_Set_Pip_Position(0, 0, 1280, 720, 4);
        g_pip_status = 2;
    }
    OsdDrawTurn pixels(g_osd_draw_mutex);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_TV, 0, 0, 720, 480, nullptr, 0, 0, 0, 0, &g_surface_VGA, 0, 0,
                     1280, 720, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

void TV_DrawLogoAnimation(void) {
    // Main thread only; the timing and the frame index outlive pauses of the marquee.
    static FILE* logo = nullptr;
    static int frame_index = 1;
    static bool started = false;
    static time_t start_sec = 0;
    static int64_t next_ms = 0;

    if (g_Marquee_Flag != 1) return;
    struct timeval now;
    plat_gettimeofday(&now);
    const bool first = !started;
    if (first) {
        started = true;
        start_sec = now.tv_sec;
    }
    int64_t elapsed = (int64_t)(now.tv_sec - start_sec) * 1000 + now.tv_usec / 1000;
    if (first) DPRINTF_TRACE(2, "time = %lld(%d, %d)", (long long)elapsed, (int)now.tv_sec, (int)(now.tv_usec / 1000));
    if (next_ms >= elapsed) {
        vexo_main_loop_due_in((unsigned)(next_ms - elapsed + 1));  // the pass that draws the frame
        return;
    }
    // The file first: a machine without the logo makes no frame surface, and looks for the
    // file again after the animation's rest rather than at every frame time.
    if (logo == nullptr) logo = plat_fopen("/mnt/vod_tolm/vexo/LOGO.pcx", "rb");
    if (logo == nullptr) {
        next_ms = elapsed + kLogoRestMs;
        vexo_main_loop_due_in(kLogoRestMs + 1);
        DPRINTF(2, "open LOGO.pcx fail");
        return;
    }
    next_ms = elapsed + kLogoDelayMs;
    vexo_main_loop_due_in(kLogoDelayMs + 1);

    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
    cs.width = kLogoWidth;
    cs.height = kLogoHeight;
    NEXUS_SurfaceHandle frame = NEXUS_Surface_Create(&cs);
    if (frame == nullptr) return;
    // Frames 0 to 69, then a rest of about 10 s on frame 29.
    long offset;
    if (frame_index <= 70) {
        offset = (frame_index - 1) * kLogoFrameBytes;
        frame_index++;
    } else {
        offset = kLogoRestingFrame * kLogoFrameBytes;
        frame_index = 1;
        next_ms += kLogoRestMs;
    }
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(frame, &mem);
    if (fseek(logo, offset, SEEK_SET) == 0) {
        size_t got = fread(mem.buffer, 1, kLogoFrameBytes, logo);
        (void)got;  // a short read leaves the rest of the frame as it was
    }
    NEXUS_Surface_Flush(frame);
    OsdDrawTurn pixels(g_osd_draw_mutex);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &frame, 0, 0, kLogoWidth, kLogoHeight, nullptr, 0, 0, 0, 0,
                     &g_surface_TV, 25, 25, 144, 34, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    Shwo_TVContentOnHDSurface();
    NEXUS_Surface_Destroy(frame);
}
