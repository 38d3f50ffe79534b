// The logo of the 3-D pages: the still frame composed into each page, and the animation that
// replays every ten seconds.
#include <cinttypes>
#include <cstdio>

#include "core/boot/main_loop_wait.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
constexpr int LOGO_X = 10, LOGO_Y = 10, LOGO_W = 256, LOGO_H = 50;
constexpr long FRAME_BYTES = LOGO_W * LOGO_H * 4;
constexpr int STILL_FRAME = 29;
constexpr const char* LOGO_PATH = "/mnt/vod_tolm/vexo/LOGO.pcx";

// The animation's state; main thread only. The file stays open for the program's life.
struct LogoState {
    int64_t start_sec = 0;
    int64_t draw_time = 0;  // ms after start_sec at which the next frame is due
    int32_t delay_ms = 33;
    int32_t index = 1;  // one more than the next animation frame; 1: at rest
    FILE* fp = nullptr;
    void (*VEXO_CUR_INIT_PROC_old)(int) = nullptr;
    // The frame's surface, kept like the file: a new one each frame would cost more than the
    // read and the blend together.
    NEXUS_SurfaceHandle frame = nullptr;
};
LogoState g_logo;

NEXUS_SurfaceHandle logo_surface() {
    return vexo_surface_create(LOGO_W, LOGO_H);
}

// Reads frame n into the surface; a short file leaves the rest as it was.
void read_frame(FILE* fp, int n, NEXUS_SurfaceHandle surface) {
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(surface, &mem);
    if (mem.buffer != nullptr && fseek(fp, n * FRAME_BYTES, SEEK_SET) == 0) {
        size_t got = fread(mem.buffer, 1, FRAME_BYTES, fp);
        (void)got;
    }
    NEXUS_Surface_Flush(surface);
}
}  // namespace

void Draw_Song_Progress(void) {}

void Show_Logo_impl(const char* filename, size_t linenum, const char* funcname) {
    NEXUS_SurfaceHandle surface = logo_surface();
    FILE* fp = plat_fopen(LOGO_PATH, "rb");
    if (fp == nullptr) {
        DPRINTF(2, "open [%s] fail", LOGO_PATH);
    } else if (surface != nullptr) {
        read_frame(fp, STILL_FRAME, surface);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &surface, 0, 0, LOGO_W, LOGO_H, &g_tmp_tbuf.surface[0], LOGO_X,
                         LOGO_Y, LOGO_W, LOGO_H, &g_tmp_tbuf.surface[0], LOGO_X, LOGO_Y, LOGO_W, LOGO_H,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    if (fp != nullptr) fclose(fp);
    NEXUS_Surface_Destroy(surface);
    DPRINTF_TRACE(2, "%s %zu : %s", filename, linenum, funcname);
}

void VGA_DrawLogoAnimation(void) {
    LogoState& s = g_logo;
    struct timeval now;
    plat_gettimeofday(&now);
    if (s.draw_time == 0) {
        DPRINTF_TRACE(2, "time = %lld", (long long)now.tv_sec * 1000 + now.tv_usec / 1000);
        s.VEXO_CUR_INIT_PROC_old = nullptr;
    }
    if (s.start_sec == 0) s.start_sec = now.tv_sec;
    const int64_t t = (now.tv_sec - s.start_sec) * 1000 + now.tv_usec / 1000;
    const bool page_changed = VEXO_CUR_INIT_PROC != s.VEXO_CUR_INIT_PROC_old;
    if (s.draw_time < t) {
        s.draw_time = t + s.delay_ms;
    } else if (!page_changed) {
        // Resting on the still frame: the main loop may wait for the next replay. (The replay's
        // frames come at the pass's pace, which a pass that is not at rest keeps.)
        if (s.index == 1) vexo_main_loop_due_in((unsigned)(s.draw_time - t + 1));
        return;
    }
    // The new page composed the still logo into its background: take it out again so the
    // animation's frames are drawn over the plain background.
    if (page_changed)
        vga_copy(&g_tmp_tbuf.surface[2], LOGO_X, LOGO_Y, &g_tmp_tbuf.surface[0], LOGO_X, LOGO_Y, LOGO_W, LOGO_H);
    if (s.frame == nullptr) s.frame = logo_surface();
    if (s.fp == nullptr) s.fp = plat_fopen(LOGO_PATH, "rb");
    if (s.fp == nullptr || s.frame == nullptr) {
        DPRINTF(2, "open LOGO.pcx fail");
        return;
    }
    NEXUS_SurfaceHandle surface = s.frame;
    int frame;
    if (s.index >= 71 || (page_changed && s.index == 1)) {
        frame = STILL_FRAME;
        s.index = 1;
        s.draw_time += 10000;
    } else {
        frame = s.index - 1;
        if (!page_changed) s.index++;
    }
    if (page_changed) {
        s.VEXO_CUR_INIT_PROC_old = VEXO_CUR_INIT_PROC;
        DPRINTF(1, "VEXO_CUR_INIT_PROC != VEXO_CUR_INIT_PROC_old, index = %d", s.index);
    }
    read_frame(s.fp, frame, surface);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &surface, 0, 0, LOGO_W, LOGO_H, &g_tmp_tbuf.surface[0], LOGO_X, LOGO_Y,
                     LOGO_W, LOGO_H, &g_surface_tbuf, LOGO_X, LOGO_Y, LOGO_W, LOGO_H,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    vga_publish_with_cursor(LOGO_X, LOGO_Y, LOGO_W, LOGO_H);
}

bool vga_logo_animating(void) { return g_logo.index != 1; }

void vga_logo_animation_reset(void) {
    if (g_logo.fp != nullptr) fclose(g_logo.fp);
    NEXUS_Surface_Destroy(g_logo.frame);
    g_logo = LogoState{};
}
