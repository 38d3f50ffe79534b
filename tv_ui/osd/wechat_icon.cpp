// The WeChat pairing picture in the TV's top-left corner, with the pairing id written into it.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/boot/platform_init.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int PIC_W = 88, PIC_H = 135, PIC_X = 50, PIC_Y = 65;
constexpr size_t PIC_BYTES = (size_t)PIC_W * PIC_H * 4;  // raw ARGB, no header
// The picture is loaded at each draw while WeChat is on: a missing file is said once until it is
// there (any thread that draws it; guarded by its own lock).
LogHeld g_missing_line;

// A missing or short picture file leaves the picture transparent, so only the id shows.
void load_picture(NEXUS_SurfaceHandle picture) {
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(picture, &mem);
    memset(mem.buffer, 0, PIC_BYTES);
    const char* name = g_SetupData.Language == '2' ? "wp_e.pcx" : "wp.pcx";
    char path[64];
    snprintf(path, sizeof path, "%s/vexo/%s", "/mnt/vod_tolm", name);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF_HELD(g_missing_line, 2, "open %s fail", path);
    } else {
        log_held_end(g_missing_line);
        if (fread(mem.buffer, 1, PIC_BYTES, fp) != PIC_BYTES) DPRINTF(2, "short picture %s", path);
        fclose(fp);
    }
    NEXUS_Surface_Flush(picture);
}
}  // namespace

void MTShow_Wechat(void) {
    if (setting_load(g_basic_setting.wechat) != 2) return;
    NEXUS_SurfaceHandle picture = vexo_surface_create(PIC_W, PIC_H);
    NEXUS_SurfaceHandle id = vexo_surface_create(96, 32);
    if (picture == nullptr || id == nullptr) {
        NEXUS_Surface_Destroy(picture);
        NEXUS_Surface_Destroy(id);
        return;
    }
    load_picture(picture);
    char bind_id[sizeof g_wechat_bind_id];
    wechat_bind_id_copy(bind_id);
    vga_3th_surface_fill(&id, Rect{0, 0, 80, 32}, 0);
    Fill_Marquee_Message(0, 0xFFFFFFFFu, 0xFF000000u, bind_id, id);
    // The id, scaled into the picture's frame: colour by the id's alpha, the picture's alpha kept.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &id, 0, 0, 80, 32, &picture, 19, 108, 50, 20, &picture, 19, 108, 50,
                     20, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        if (bind_id[0] != 0 && !g_wechat_id_time_out)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture, 0, 0, PIC_W, PIC_H, nullptr, 0, 0, 0, 0,
                             &g_surface_TV, PIC_X, PIC_Y, PIC_W, PIC_H, NEXUS_BlitColorOp_eCopySource,
                             NEXUS_BlitAlphaOp_eCopySource);
        Shwo_TVContentOnHDSurface();
    }
    NEXUS_Surface_Destroy(picture);
    NEXUS_Surface_Destroy(id);
}

void clear_tv_wechat_icon(void) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    vga_3th_surface_fill(&g_surface_TV, Rect{PIC_X, PIC_Y, PIC_W, PIC_H}, 0);
}
