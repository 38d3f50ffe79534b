// The graphics surfaces of both screens and the boot picture.
#include <cstdio>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "platform/display/plat_screen.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kVgaWidth = 1280, kVgaHeight = 720;
constexpr int kTvWidth = 720, kTvHeight = 480;

NEXUS_SurfaceHandle create_argb(int width, int height, void** pixels) {
    NEXUS_SurfaceHandle s = vexo_surface_create(width, height);
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(s, &mem);
    *pixels = mem.buffer;
    return s;
}

// Only the bring-up uses the engine so far, so it needs no lock yet.
void wait_engine() {
    while (NEXUS_Graphics2D_Checkpoint(g_graphics2d, nullptr) == NEXUS_GRAPHICS2D_BUSY) {
    }
}

// Pictures of the screens (SIGUSR1, the shutdown's) are taken under the locks their drawers hold:
// the TV's under the OSD drawing lock and the blit lock, in that order as the OSD's drawers take
// them, the touch screen's (which only blits change) under the blit lock. No blit lock, no
// picture lock: a test's bring-up is gone.
void engine_lock() {
    if (g_graphics2d_mutex != nullptr) BKNI_AcquireMutex(g_graphics2d_mutex);
}
void engine_unlock() {
    if (g_graphics2d_mutex != nullptr) BKNI_ReleaseMutex(g_graphics2d_mutex);
}
void guard_pictures() {
    static constexpr PlatDrawLock tv{[] {
                                         g_osd_draw_mutex.lock();
                                         engine_lock();
                                     },
                                     [] {
                                         engine_unlock();
                                         g_osd_draw_mutex.unlock();
                                     }};
    static constexpr PlatDrawLock touch{engine_lock, engine_unlock};
    plat_screen_set_draw_lock(PlatScreen::tv, &tv);
    plat_screen_set_draw_lock(PlatScreen::touch, &touch);
}

void show_layer(NEXUS_DisplayHandle display, NEXUS_SurfaceHandle framebuffer, uint16_t width, uint16_t height,
                unsigned zorder) {
    NEXUS_GraphicsSettings gs;
    NEXUS_Display_GetGraphicsSettings(display, &gs);
    gs.enabled = true;
    gs.clip.width = width;
    gs.clip.height = height;
    gs.zorder = zorder;
    gs.antiflutterFilter = false;
    NEXUS_Display_SetGraphicsSettings(display, &gs);
    NEXUS_Display_SetGraphicsFramebuffer(display, framebuffer);
}

// The boot picture: an unpacked advertisement picture, else the machine's own logo; both raw
// 1280x720 ARGB rows without a header.
void read_boot_picture() {
    const char* path = "/mnt/vod_tolm/vexo/data/logo_karpo.raw";
    if (plat_exists("/mnt/vod_tolm/cloud_ad_krpo/adv_pic0")) path = "/mnt/vod_tolm/cloud_ad_krpo/adv_pic0";
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        DPRINTF(2, "open /mnt/vod_tolm/vexo/data/logo_karpo.raw fail!!!");
        return;
    }
    if (g_tbuf != nullptr) {
        auto* row = static_cast<char*>(g_tbuf);
        for (int y = 0; y < kVgaHeight; y++, row += kVgaWidth * 4) {
            if (fread(row, 1, kVgaWidth * 4, f) != (size_t)kVgaWidth * 4) break;  // the rest stays as it was
        }
    }
    fclose(f);
    NEXUS_Surface_Flush(g_surface_tbuf);
}
}  // namespace

void Create_Surface(void) {
    g_graphics2d = NEXUS_Graphics2D_Open(0, nullptr);
    // A second bring-up keeps the blit lock: a drawing thread may hold it.
    if (g_graphics2d_mutex == nullptr) BKNI_CreateMutex(&g_graphics2d_mutex);
    NEXUS_Graphics2DSettings settings;
    NEXUS_Graphics2D_GetSettings(g_graphics2d, &settings);
    settings.pollingCheckpoint = true;
    NEXUS_Graphics2D_SetSettings(g_graphics2d, &settings);

    g_surface_VGA = create_argb(kVgaWidth, kVgaHeight, &g_VGA_surface_addr);
    g_surface_tbuf = create_argb(kVgaWidth, kVgaHeight, &g_tbuf);
    // New surfaces are already clear (platform memory comes zeroed): no fill of their own.
    show_layer(g_display_VGA, g_surface_VGA, kVgaWidth, kVgaHeight, 2);

    g_surface_TV = create_argb(kTvWidth, kTvHeight, &g_TV_surface_addr);
    DPRINTF(1, "g_surface_TV = %d x %d, g_TV_surface_addr = %p", kTvWidth, kTvHeight, g_TV_surface_addr);
    show_layer(g_display_TV, g_surface_TV, kTvWidth, kTvHeight, 1);
    guard_pictures();
}

void Show_BootLogo(int mode) {
    OsdDrawTurn turn(g_osd_draw_mutex);  // a picture may be taken meanwhile
    if (mode == 0) {
        read_boot_picture();
        NEXUS_Graphics2DBlitSettings bs;
        NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
        bs.source.surface = g_surface_tbuf;
        bs.source.rect = NEXUS_Rect{0, 0, kVgaWidth, kVgaHeight};
        bs.output.surface = g_surface_TV;
        bs.output.rect = NEXUS_Rect{0, 0, kTvWidth, kTvHeight};
        NEXUS_Graphics2D_Blit(g_graphics2d, &bs);
        wait_engine();
    } else if (mode == 1) {
        if (g_SetupData.Language < '3') {
            show_str48(240, 350, 0xFF0000FFu, 0xFFFFFFFFu, G_Stings_Booting[0]);
        } else {
            Show_System_Message(240, 350, 0xFF0000FFu, 0xFFFFFFFFu, G_Stings_Booting[0], 1, __FILE_NAME__, __LINE__,
                                __func__);
        }
    }
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_TV, 0, 0, kTvWidth, kTvHeight, nullptr, 0, 0, 0, 0,
                     &g_surface_VGA, 0, 0, kVgaWidth, kVgaHeight, NEXUS_BlitColorOp_eCopySource,
                     NEXUS_BlitAlphaOp_eCopySource);
}
