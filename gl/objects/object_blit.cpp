// Blits of the GFX3D page path.
#include "gl/objects/object_blit.h"

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/bkni.h"

namespace qob {
namespace {
// Wraps the 2-D engine's blits and fills for the page code. Copies and blends go through run,
// which skips missing surfaces and empty rectangles and then polls the engine, so the result is
// normally ready for the caller's next step. blend_frame puts the rendered frame over
// g_surface_tbuf, and restore brings that background back from g_tmp_tbuf. Rectangles are narrowed
// to 16 bits, so coordinates must fit.
NEXUS_Rect nr(const Rect& r) { return NEXUS_Rect{(int16_t)r.x, (int16_t)r.y, (uint16_t)r.w, (uint16_t)r.h}; }

// The engine of this host finishes inside the call; a busy engine is polled at most a second.
void wait_done() {
    for (int polls = 0; NEXUS_Graphics2D_Checkpoint(g_graphics2d, nullptr) == NEXUS_GRAPHICS2D_BUSY; polls++) {
        if (polls == 1000) {
            DPRINTF(2, "2-D engine still busy after 1000 polls");
            return;
        }
        BKNI_Delay(1000);
    }
}

// dest may be null, since copy has no second input. blend, which needs one, checks it beforehand.
void run(NEXUS_SurfaceHandle src, const Rect& sr, NEXUS_SurfaceHandle dest, const Rect& dr, NEXUS_SurfaceHandle out,
         const Rect& orect, NEXUS_BlitColorOp cop, NEXUS_BlitAlphaOp aop) {
    if (src == nullptr || out == nullptr || g_graphics2d == nullptr || sr.w <= 0 || sr.h <= 0) return;
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.source = {src, nr(sr)};
    bs.dest = {dest, nr(dr)};
    bs.output = {out, nr(orect)};
    bs.colorOp = cop;
    bs.alphaOp = aop;
    NEXUS_Graphics2D_Blit(g_graphics2d, &bs);
    wait_done();
}
}  // namespace

NEXUS_SurfaceHandle image_surface(GFX3D_Image image) { return image != nullptr ? image->Surface : nullptr; }

// Returns false and leaves the outputs unset for a missing object, so test the result before
// reading them.
bool object_place(GFX3D_Object object, float& x, float& y, float& z, float& fade) {
    if (object == nullptr) return false;
    x = object->Position.fX;
    y = object->Position.fY;
    z = object->Position.fZ;
    fade = object->fFadeAlpha;
    return true;
}

void copy(NEXUS_SurfaceHandle src, const Rect& r, NEXUS_SurfaceHandle out, int x, int y) {
    run(src, r, nullptr, Rect{}, out, Rect{x, y, r.w, r.h}, NEXUS_BlitColorOp_eCopySource,
        NEXUS_BlitAlphaOp_eCopySource);
}

void restore(const Rect& r) {
    if (g_tmp_tbuf.surface[0] == nullptr || g_surface_tbuf == nullptr) return;
    copy(g_tmp_tbuf.surface[0], r, g_surface_tbuf, r.x, r.y);
}

// The same rectangle is read from dest and written to out; with out equal to dest the blend
// happens in place.
void blend(NEXUS_SurfaceHandle src, const Rect& r, NEXUS_SurfaceHandle dest, NEXUS_SurfaceHandle out, int x, int y) {
    if (dest == nullptr) return;
    const Rect o{x, y, r.w, r.h};
    run(src, r, dest, o, out, o, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void blend_frame(const Rect& r, NEXUS_SurfaceHandle out) {
    blend(g_flipSurfaceHandle, r, g_surface_tbuf, out, r.x, r.y);
    if (out != nullptr && g_flipSurfaceHandle != nullptr) NEXUS_Surface_Flush(out);
}

// Unlike blend, this keeps the target's own alpha, so a picture's transparency is unchanged under
// the overlay.
void overlay(NEXUS_SurfaceHandle src, const Rect& r, NEXUS_SurfaceHandle out, int x, int y) {
    const Rect o{x, y, r.w, r.h};
    run(src, r, out, o, out, o, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
}

void clear_alpha(const Rect& r) {
    if (g_flipSurfaceHandle == nullptr || g_graphics2d == nullptr || r.w <= 0 || r.h <= 0) return;
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = g_flipSurfaceHandle;
    fs.rect = nr(r);
    fs.color = 0;
    // Only alpha is written: an ARGB pixel 0x80123456 becomes 0x00123456.
    fs.colorOp = NEXUS_FillOp_eIgnore;
    fs.alphaOp = NEXUS_FillOp_eCopy;
    NEXUS_Graphics2D_Fill(g_graphics2d, &fs);
    wait_done();
    NEXUS_Surface_Flush(g_flipSurfaceHandle);
}
}  // namespace qob
