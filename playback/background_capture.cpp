// The touch screen's background picture: the current picture of the preview chain's video
// decoder, destriped and scaled into a work surface of the touch screen.
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/display/nexus_destripe.h"
#include "playback/player_time.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Player thread only.
uint32_t g_captures;
}

void player_capture_background(void) {
    NEXUS_StripedSurfaceHandle striped = NEXUS_VideoDecoder_CreateStripedSurface(videoDecoder1);
    if (striped == nullptr) return;  // no picture yet: the request stays for the next pass
    NEXUS_StripedSurfaceStatus status{};
    NEXUS_StripedSurface_GetStatus(striped, &status);
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
    cs.width = (uint16_t)status.width;
    cs.height = (uint16_t)status.height;
    NEXUS_SurfaceHandle picture = NEXUS_Surface_Create(&cs);
    if (picture != nullptr) {
        BKNI_AcquireMutex(g_graphics2d_mutex);
        NEXUS_Graphics2D_DestripeToSurface(g_graphics2d, striped, picture, nullptr);
        BKNI_ReleaseMutex(g_graphics2d_mutex);
        int flag = g_BG_save_flag;
        DPRINTF(3, "striped_status ==> %d x %d, g_BG_save_flag = 0x%x", (int)status.width, (int)status.height, flag);
        NEXUS_SurfaceHandle* work = &g_tmp_tbuf.surface[flag == 255 ? 3 : 0];
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, work, 0, 0, 1280, 720,
                         NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        g_BG_save_flag = 1;
        NEXUS_Surface_Destroy(picture);
        g_captures++;
    }
    NEXUS_VideoDecoder_DestroyStripedSurface(videoDecoder1, striped);
}
