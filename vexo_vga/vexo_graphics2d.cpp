// Every blit of the touch screen goes through here: one at a time, each finished on return.
#include <cstdio>

#include "core/boot/platform_init.h"
#include "platform/host/bkni.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Rectangles are carried in the engine's 16-bit fields; larger values are cut.
NEXUS_Rect rect(int x, int y, int width, int height) {
    // Values wrap rather than saturate: an x of 40000 becomes -25536 and a width of 70000 becomes
    // 4464.
    return NEXUS_Rect{(int16_t)x, (int16_t)y, (uint16_t)width, (uint16_t)height};
}
}  // namespace

// file and line are the caller's position and serve only the messages about missing surfaces.
void Vexo_Graphics2Dx(const char* file, int line, NEXUS_SurfaceHandle* source, int source_x, int source_y,
                      int source_width, int source_height, NEXUS_SurfaceHandle* dest, int dest_x, int dest_y,
                      int dest_width, int dest_height, NEXUS_SurfaceHandle* output, int output_x, int output_y,
                      int output_width, int output_height, NEXUS_BlitColorOp colorOp, NEXUS_BlitAlphaOp alphaOp) {
    if (g_graphics2d_mutex == nullptr) BKNI_CreateMutex(&g_graphics2d_mutex);
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    // Lets both checks run before giving up, so a call lacking source and output logs both.
    bool ready = true;
    if (source != nullptr && *source != nullptr) {
        bs.source.surface = *source;
        bs.source.rect = rect(source_x, source_y, source_width, source_height);
        bs.colorOp = colorOp;
        bs.alphaOp = alphaOp;
    } else {
        printf("***!!!%s>%d source surface null!!!***\n", file, line);
        ready = false;
    }
    // The destination is optional: with a null pointer the default settings stand, and nothing is
    // logged.
    if (dest != nullptr) {
        bs.dest.surface = *dest;
        bs.dest.rect = rect(dest_x, dest_y, dest_width, dest_height);
    }
    if (output != nullptr && *output != nullptr) {
        bs.output.surface = *output;
        bs.output.rect = rect(output_x, output_y, output_width, output_height);
    } else {
        printf("***!!!%s>%d output surface null!!!***\n", file, line);
        ready = false;
    }
    if (!ready) return;
    // Held through the checkpoint loop, not just the blit call, so no other blit enters before the
    // engine has finished this one. The caller may then read or reuse its surfaces at once.
    BKNI_AcquireMutex(g_graphics2d_mutex);
    NEXUS_Graphics2D_Blit(g_graphics2d, &bs);
    while (NEXUS_Graphics2D_Checkpoint(g_graphics2d, nullptr) == NEXUS_GRAPHICS2D_BUSY) BKNI_Delay(1);
    BKNI_ReleaseMutex(g_graphics2d_mutex);
}
