// Every blit of the touch screen goes through here: one at a time, each finished on return.
#include <atomic>
#include <cstdio>
#include <mutex>

#include "core/boot/platform_init.h"
#include "platform/host/bkni.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// Rectangles are carried in the engine's 16-bit fields; larger values are cut.
NEXUS_Rect rect(int x, int y, int width, int height) {
    // Positions are signed and may be negative, sizes are not: a width of -1 would become 65535,
    // and 70000 would become 4464.
    return NEXUS_Rect{(int16_t)x, (int16_t)y, (uint16_t)width, (uint16_t)height};
}

// The bring-up normally creates the blit lock; when a blit comes first, two threads must not
// both create one.
std::mutex g_lock_creation;  // guards the lazy creation of g_graphics2d_mutex

// Once the lock exists, a single atomic load returns it; the creation mutex is taken only while
// the handle is still null.
BKNI_MutexHandle blit_lock() {
    std::atomic_ref<BKNI_MutexHandle> lock(g_graphics2d_mutex);
    BKNI_MutexHandle held = lock.load(std::memory_order_acquire);
    if (held != nullptr) return held;
    std::lock_guard<std::mutex> creating(g_lock_creation);
    // Looked at again under the mutex, since another thread may have created the lock while this
    // one waited.
    held = lock.load(std::memory_order_acquire);
    if (held == nullptr) {
        BKNI_CreateMutex(&held);
        // Stored only after the creation call; the release pairs with the acquire loads, so a
        // thread that sees the handle also sees the finished lock.
        lock.store(held, std::memory_order_release);
    }
    return held;
}
}  // namespace

// The source is drawn over dest, the background, and the result goes to output; dest and output
// may be the same surface. file and line serve only to name the caller in the messages.
void Vexo_Graphics2Dx_constant(const char* file, int line, NEXUS_SurfaceHandle* source, int source_x, int source_y,
                               int source_width, int source_height, NEXUS_SurfaceHandle* dest, int dest_x,
                               int dest_y, int dest_width, int dest_height, NEXUS_SurfaceHandle* output,
                               int output_x, int output_y, int output_width, int output_height,
                               NEXUS_BlitColorOp colorOp, NEXUS_BlitAlphaOp alphaOp, uint32_t constant_color) {
    BKNI_MutexHandle lock = blit_lock();
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.constantColor = constant_color;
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
    // The background is optional: plain copies pass null and keep the engine's default of no
    // destination.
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
    // Without a source or an output the engine has nothing to draw: the blit is skipped.
    if (!ready) return;
    // Taken after the checks, so the early return has no lock to give back. It is held through the
    // wait below, because the checkpoint belongs to the shared g_graphics2d and the caller may use
    // the output as soon as this returns.
    BKNI_AcquireMutex(lock);
    NEXUS_Graphics2D_Blit(g_graphics2d, &bs);
    while (NEXUS_Graphics2D_Checkpoint(g_graphics2d, nullptr) == NEXUS_GRAPHICS2D_BUSY) BKNI_Delay(1);
    BKNI_ReleaseMutex(lock);
}

// The same blit with a constant colour of 0, for operations that do not use one.
void Vexo_Graphics2Dx(const char* file, int line, NEXUS_SurfaceHandle* source, int source_x, int source_y,
                      int source_width, int source_height, NEXUS_SurfaceHandle* dest, int dest_x, int dest_y,
                      int dest_width, int dest_height, NEXUS_SurfaceHandle* output, int output_x, int output_y,
                      int output_width, int output_height, NEXUS_BlitColorOp colorOp, NEXUS_BlitAlphaOp alphaOp) {
    Vexo_Graphics2Dx_constant(file, line, source, source_x, source_y, source_width, source_height, dest, dest_x,
                              dest_y, dest_width, dest_height, output, output_x, output_y, output_width,
                              output_height, colorOp, alphaOp, 0);
}

// Source and output have the same size and there is no background, so pixels and alpha arrive
// unscaled and unmixed.
void vga_copy(NEXUS_SurfaceHandle* from, int from_x, int from_y, NEXUS_SurfaceHandle* to, int to_x, int to_y, int w,
              int h) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, from_x, from_y, w, h, nullptr, 0, 0, 0, 0, to, to_x, to_y, w, h,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

namespace {
void fill(NEXUS_SurfaceHandle surface, int x, int y, int w, int h, uint32_t color, NEXUS_FillOp colorOp,
          NEXUS_FillOp alphaOp) {
    // Sizes of 0 or less must stop here, because rect() would turn a negative one into a huge
    // unsigned size.
    if (surface == nullptr || w <= 0 || h <= 0) return;
    BKNI_MutexHandle lock = blit_lock();
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = surface;
    fs.rect = rect(x, y, w, h);
    fs.color = color;
    fs.colorOp = colorOp;
    fs.alphaOp = alphaOp;
    // The same lock as the blits use, so a fill and a blit never overlap on the engine; it too
    // waits until the engine is done.
    BKNI_AcquireMutex(lock);
    NEXUS_Graphics2D_Fill(g_graphics2d, &fs);
    while (NEXUS_Graphics2D_Checkpoint(g_graphics2d, nullptr) == NEXUS_GRAPHICS2D_BUSY) BKNI_Delay(1);
    BKNI_ReleaseMutex(lock);
}
}  // namespace

// The alpha of color replaces that of the surface, whatever colorOp does with the colours.
void vga_fill(NEXUS_SurfaceHandle surface, int x, int y, int w, int h, uint32_t color, NEXUS_FillOp colorOp) {
    fill(surface, x, y, w, h, color, colorOp, NEXUS_FillOp_eCopy);
}

// Blends the veil into the colours only; the surface keeps its own alpha.
void vga_shade(NEXUS_SurfaceHandle surface, int x, int y, int w, int h, uint32_t veil) {
    fill(surface, x, y, w, h, veil, NEXUS_FillOp_eBlend, NEXUS_FillOp_eIgnore);
}

// Ignores the colours and copies the alpha of 0, so the pixels turn transparent but keep their
// colour values.
void vga_clear_alpha(NEXUS_SurfaceHandle surface, int x, int y, int w, int h) {
    vga_fill(surface, x, y, w, h, 0, NEXUS_FillOp_eIgnore);
}

// The target is both background and output, so the source is drawn over what is already there,
// scaled when the two sizes differ. With combine the alphas of both are merged; without it the
// target's alpha stays.
void vga_blend(NEXUS_SurfaceHandle* from, int from_x, int from_y, int from_w, int from_h, NEXUS_SurfaceHandle* to,
               int to_x, int to_y, int to_w, int to_h, bool combine) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, from_x, from_y, from_w, from_h, to, to_x, to_y, to_w, to_h, to, to_x,
                     to_y, to_w, to_h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     combine ? NEXUS_BlitAlphaOp_eCombine : NEXUS_BlitAlphaOp_eCopyDest);
}
