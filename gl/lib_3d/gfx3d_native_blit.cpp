// Native blits of the GFX3D layer on the machine's 2-D engine. What the engine has no operation
// for (a mirrored second input, the alpha colour matrix) is prepared by the processor in a
// temporary surface first.
#include <cstring>

#include "gl/lib_3d/gfx3d_native.h"

namespace {
// Turns the layer's copy, blend, merge and reflection calls into engine blits with two inputs, a
// source and a dest, and a separate output. Almost all of them end in GFX3D_NATIVE_P_Blit2, which
// first builds temporary surfaces for alpha scaling or mirroring and destroys them after the blit.
// Blends pass the output as the dest too, so the engine reads what is already there. Merges and
// reflections also use the one shared scratch surface, so its contents last only until the next
// call that needs it. Work done by the processor needs ARGB8888 surfaces.
NEXUS_Rect nexus_rect(const GFX3D_Rect* r) {
    if (r == nullptr) return NEXUS_Rect{0, 0, 0, 0};
    // Narrows to 16 bits, so positions must fit a signed and sizes an unsigned 16-bit number.
    return NEXUS_Rect{(int16_t)r->iX, (int16_t)r->iY, (uint16_t)r->iWidth, (uint16_t)r->iHeight};
}

// Direct pixel access to a surface. The stride counts pixels, not bytes, and a null px means the
// surface cannot be read this way.
struct PixelView {
    uint32_t* px = nullptr;
    int stride = 0, w = 0, h = 0;
};

PixelView view_of(NEXUS_SurfaceHandle s) {
    PixelView v;
    NEXUS_SurfaceMemory mem{};
    NEXUS_SurfaceCreateSettings cs{};
    if (s == nullptr || NEXUS_Surface_GetMemory(s, &mem) != NEXUS_SUCCESS) return v;
    NEXUS_Surface_GetCreateSettings(s, &cs);
    // The loops here treat a pixel as one 32-bit word with alpha on top, so another format gives
    // the empty view.
    if (cs.pixelFormat != NEXUS_PixelFormat_eA8_R8_G8_B8) return v;
    v.px = static_cast<uint32_t*>(mem.buffer);
    v.stride = (int)(mem.pitch / 4);
    v.w = cs.width;
    v.h = cs.height;
    return v;
}

// A new ARGB surface holding the rectangle of s (whole surface for a null or empty one), rows
// mirrored when asked and alpha mapped to a x mul / 256 + add unless mul is 255 and add 0.
NEXUS_SurfaceHandle prepared(NEXUS_SurfaceHandle s, const GFX3D_Rect* r, bool mirror, int mul, int add,
                             GFX3D_Rect* out_rect) {
    // Null when the surface has no ARGB view or the rectangle reaches outside it. Otherwise the
    // caller owns the new surface and has to destroy it.
    const PixelView in = view_of(s);
    if (in.px == nullptr) return nullptr;
    GFX3D_Rect src = (r == nullptr || r->iWidth == 0) ? GFX3D_Rect{0, 0, in.w, in.h} : *r;
    // The loop below reads memory directly with no clipping, so the rectangle must lie wholly
    // inside.
    if (src.iX < 0 || src.iY < 0 || src.iWidth <= 0 || src.iHeight <= 0 || src.iX + src.iWidth > in.w ||
        src.iY + src.iHeight > in.h)
        return nullptr;
    NEXUS_SurfaceHandle tmp = GFX3D_NATIVE_Surface_Create(nullptr, src.iWidth, src.iHeight, 8, 1, nullptr);
    const PixelView out = view_of(tmp);
    if (out.px == nullptr) return tmp;
    for (int y = 0; y < src.iHeight; y++) {
        // Mirrored, the first output row reads the last source row: for 10 rows from iY 5, y 0
        // reads row 14 and y 9 reads row 5.
        const uint32_t* from = in.px + (size_t)(src.iY + (mirror ? src.iHeight - 1 - y : y)) * in.stride + src.iX;
        uint32_t* to = out.px + (size_t)y * out.stride;
        for (int x = 0; x < src.iWidth; x++) {
            uint32_t p = from[x];
            if (mul != 255 || add != 0) {
                // Alpha 200 with mul 128 and add 0 becomes 200 x 128 / 256 = 100. The sum can pass
                // 255 through add, so it is clamped before it is shifted into the top byte.
                int a = (int)(p >> 24) * mul / 256 + add;
                p = (p & 0x00FFFFFFu) | (uint32_t)(a > 255 ? 255 : a) << 24;
            }
            to[x] = p;
        }
    }
    *out_rect = GFX3D_Rect{0, 0, src.iWidth, src.iHeight};
    return tmp;
}
}  // namespace

// Dest is the engine's second input, not the target, and may be null for plain copies. The alpha
// change works on a copy of the source, so the caller's surface is left as it is.
void GFX3D_NATIVE_P_Blit2(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pOutputRect,
                          NEXUS_SurfaceHandle Source, const GFX3D_Rect* pSourceRect, NEXUS_SurfaceHandle Dest,
                          const GFX3D_Rect* pDestRect, NEXUS_BlitColorOp eColorOp, NEXUS_BlitAlphaOp eAlphaOp,
                          uint32_t ulConstantColor, bool bReflect, uint8_t ucPremultiplyAlpha, uint8_t ucPreaddAlpha) {
    if (Display == nullptr || Output == nullptr || Source == nullptr) return;
    GFX3D_Rect src_rect{}, dst_rect{};
    NEXUS_SurfaceHandle src_tmp = nullptr, dst_tmp = nullptr;
    // The pair 255 and 0 means no change and skips the temporary, so a plain blit works on any
    // format the engine takes. Any other pair needs an ARGB8888 source; without one nothing is
    // drawn.
    if (ucPremultiplyAlpha != 255 || ucPreaddAlpha != 0) {
        src_tmp = prepared(Source, pSourceRect, false, ucPremultiplyAlpha, ucPreaddAlpha, &src_rect);
        if (src_tmp == nullptr) return;
        Source = src_tmp;
        // The copy starts at (0, 0), so the caller's rectangle no longer fits it and has to be
        // replaced together with the surface.
        pSourceRect = &src_rect;
    }
    if (bReflect && Dest != nullptr) {
        dst_tmp = prepared(Dest, pDestRect, true, 255, 0, &dst_rect);
        // Unlike the source above, a dest that cannot be mirrored does not stop the blit: it goes
        // on with the original.
        if (dst_tmp != nullptr) {
            Dest = dst_tmp;
            pDestRect = &dst_rect;
        }
    }
    NEXUS_Graphics2DBlitSettings bs;
    // Defaults come first, so the fields not set below hold valid values.
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.source = {Source, nexus_rect(pSourceRect)};
    bs.dest = {Dest, nexus_rect(pDestRect)};
    bs.output = {Output, nexus_rect(pOutputRect)};
    bs.colorOp = eColorOp;
    bs.alphaOp = eAlphaOp;
    bs.constantColor = ulConstantColor;
    NEXUS_Graphics2D_Blit(Display, &bs);
    // The host engine has finished the blit inside the call, so the temporaries can go.
    if (src_tmp != nullptr) NEXUS_Surface_Destroy(src_tmp);
    if (dst_tmp != nullptr) NEXUS_Surface_Destroy(dst_tmp);
}

void GFX3D_NATIVE_P_Blit(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pOutputRect,
                         NEXUS_SurfaceHandle Source, const GFX3D_Rect* pSourceRect, NEXUS_SurfaceHandle Dest,
                         const GFX3D_Rect* pDestRect, NEXUS_BlitColorOp eColorOp, NEXUS_BlitAlphaOp eAlphaOp,
                         uint32_t ulConstantColor, bool bReflect) {
    GFX3D_NATIVE_P_Blit2(Display, Output, pOutputRect, Source, pSourceRect, Dest, pDestRect, eColorOp, eAlphaOp,
                         ulConstantColor, bReflect, 255, 0);
}

// Empty because each blit has finished by the time its call returns; the destruction of the
// temporaries above rests on the same rule.
void GFX3D_NATIVE_Blit_Wait(GFX3D_NATIVE_Display) {}

static void fill(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pRect, uint32_t ulPixel,
                 NEXUS_FillOp op) {
    if (Display == nullptr || Output == nullptr) return;
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = Output;
    fs.rect = nexus_rect(pRect);
    fs.color = ulPixel;
    // One operation serves colour and alpha alike: a copy fill replaces the output's alpha as
    // well, and a blend fill blends it.
    fs.colorOp = fs.alphaOp = op;
    NEXUS_Graphics2D_Fill(Display, &fs);
}

void GFX3D_NATIVE_Blit_Fill(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pRect,
                            uint32_t ulPixel) {
    fill(Display, Output, pRect, ulPixel, NEXUS_FillOp_eCopy);
}

void GFX3D_NATIVE_Blit_Fill_Blend(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pRect,
                                  uint32_t ulPixel) {
    fill(Display, Output, pRect, ulPixel, NEXUS_FillOp_eBlend);
}

void GFX3D_NATIVE_Blit_Copy(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pOutputRect,
                            NEXUS_SurfaceHandle Source, const GFX3D_Rect* pSourceRect) {
    GFX3D_NATIVE_P_Blit(Display, Output, pOutputRect, Source, pSourceRect, nullptr, nullptr,
                        NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource, 0, false);
}

// Builds the output in three steps: the alpha picture is copied in, its grey value is moved to the
// alpha byte, and the colour picture is laid over it with that alpha kept. Without a colour
// picture the result is white with varying alpha.
void GFX3D_NATIVE_Blit_Copy_ConvertAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                         const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Color,
                                         NEXUS_SurfaceHandle Alpha, const GFX3D_Rect* pSourceRect) {
    GFX3D_NATIVE_Blit_Copy(Display, Output, pOutputRect, Alpha, pSourceRect);
    const PixelView out = view_of(Output);
    // The conversion works on the output's own pixels, so an output that is not ARGB8888 is left
    // after the first copy.
    if (out.px == nullptr || pOutputRect == nullptr) return;
    const int w = pOutputRect->iWidth < out.w ? pOutputRect->iWidth : out.w;
    const int h = pOutputRect->iHeight < out.h ? pOutputRect->iHeight : out.h;
    // The alpha picture is grey: its first byte (blue, lowest in the word) becomes the alpha.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t& p = out.px[(size_t)y * out.stride + x];
            // A grey pixel 0xFF808080 becomes 0x80FFFFFF without a colour picture and 0x80808080
            // with one, whose colour the next blit replaces.
            p = (p & 0xFFu) << 24 | (Color != nullptr ? (p & 0x00FFFFFFu) : 0x00FFFFFFu);
        }
    // Has to come last: the output is also the dest, and eCopyDest takes the alpha written by the
    // loop.
    if (Color != nullptr)
        GFX3D_NATIVE_P_Blit(Display, Output, pOutputRect, Color, pSourceRect, Output, pOutputRect,
                            NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopyDest, 0, false);
}

void GFX3D_NATIVE_Blit_Blend_PixelAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                        const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source,
                                        const GFX3D_Rect* pSourceRect) {
    GFX3D_NATIVE_P_Blit(Display, Output, pOutputRect, Source, pSourceRect, Output, pOutputRect,
                        NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine, 0, false);
}

// One alpha for the whole picture, passed in the top byte of the constant: 128 goes in as
// 0x80000000. The source's own alpha is not used, and the output keeps its alpha.
void GFX3D_NATIVE_Blit_Blend_ConstantAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                           const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source,
                                           const GFX3D_Rect* pSourceRect, uint8_t ucAlpha) {
    GFX3D_NATIVE_P_Blit(Display, Output, pOutputRect, Source, pSourceRect, Output, pOutputRect,
                        NEXUS_BlitColorOp_eUseConstantAlpha, NEXUS_BlitAlphaOp_eCopyDest, (uint32_t)ucAlpha << 24,
                        false);
}

// Scales each pixel's alpha by ucAlpha first and then blends by pixel: at 128, an alpha of 255
// becomes 127. The scaling makes a temporary copy of the source rectangle, which ucAlpha 255
// avoids.
void GFX3D_NATIVE_Blit_Blend_ModulateAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                           const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source,
                                           const GFX3D_Rect* pSourceRect, uint8_t ucAlpha) {
    GFX3D_NATIVE_P_Blit2(Display, Output, pOutputRect, Source, pSourceRect, Output, pOutputRect,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine, 0, false, ucAlpha, 0);
}

// Source0 over Source1 into the output; inputs of different sizes meet in the scratch surface.
static void merge(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output, const GFX3D_Rect* pOutputRect,
                  NEXUS_SurfaceHandle Source0, const GFX3D_Rect* pSourceRect0, NEXUS_SurfaceHandle Source1,
                  const GFX3D_Rect* pSourceRect1, uint8_t ucAlpha, bool modulate) {
    if (Display == nullptr || Output == nullptr || Source0 == nullptr || Source1 == nullptr) return;
    GFX3D_Rect r1 = pSourceRect1 != nullptr ? *pSourceRect1 : GFX3D_Rect{};
    // The sizes are compared only when both rectangles are given; otherwise the sources go to the
    // engine as they are.
    if (pSourceRect0 != nullptr && pSourceRect1 != nullptr &&
        (pSourceRect0->iWidth != pSourceRect1->iWidth || pSourceRect0->iHeight != pSourceRect1->iHeight)) {
        NEXUS_SurfaceHandle scratch = GFX3D_NATIVE_P_GetScratchSurface(pSourceRect0, &r1);
        if (scratch == nullptr) return;
        // Scales Source1 to the size of Source0's rectangle. r1 now describes the scratch surface,
        // so both have to be replaced for the blit below.
        GFX3D_NATIVE_Blit_Copy(Display, scratch, &r1, Source1, pSourceRect1);
        Source1 = scratch;
    }
    const NEXUS_BlitColorOp op = modulate ? NEXUS_BlitColorOp_eUseSourceAlpha : NEXUS_BlitColorOp_eUseConstantAlpha;
    // When modulating, ucAlpha scales the source's pixel alpha beforehand; otherwise the factor
    // stays 255, no temporary is made, and the constant's top byte sets the mix.
    GFX3D_NATIVE_P_Blit2(Display, Output, pOutputRect, Source0, pSourceRect0, Source1, &r1, op,
                         NEXUS_BlitAlphaOp_eCombine, (uint32_t)ucAlpha << 24, false, modulate ? ucAlpha : 255, 0);
}

void GFX3D_NATIVE_Blit_MergeBlend_ConstantAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                                const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source0,
                                                const GFX3D_Rect* pSourceRect0, NEXUS_SurfaceHandle Source1,
                                                const GFX3D_Rect* pSourceRect1, uint8_t ucAlpha) {
    merge(Display, Output, pOutputRect, Source0, pSourceRect0, Source1, pSourceRect1, ucAlpha, false);
}

void GFX3D_NATIVE_Blit_MergeBlend_ModulateAlpha(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                                const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source0,
                                                const GFX3D_Rect* pSourceRect0, NEXUS_SurfaceHandle Source1,
                                                const GFX3D_Rect* pSourceRect1, uint8_t ucAlpha) {
    merge(Display, Output, pOutputRect, Source0, pSourceRect0, Source1, pSourceRect1, ucAlpha, true);
}

void GFX3D_NATIVE_Blit_ReflectColor(GFX3D_NATIVE_Display) {}

// The scratch surface is as large as the output rectangle and the mirrored copy as large as the
// source rectangle; the blits between them do the scaling. The source must be ARGB8888, or no
// reflection is drawn.
void GFX3D_NATIVE_Blit_ReflectImage(GFX3D_NATIVE_Display Display, NEXUS_SurfaceHandle Output,
                                    const GFX3D_Rect* pOutputRect, NEXUS_SurfaceHandle Source,
                                    const GFX3D_Rect* pSourceRect, NEXUS_SurfaceHandle AlphaRamp,
                                    const GFX3D_Rect* pRampRect, uint8_t ucAlpha) {
    // The output rectangle is required here, as it gives the scratch surface its size.
    if (Display == nullptr || Output == nullptr || Source == nullptr || AlphaRamp == nullptr || pOutputRect == nullptr)
        return;
    // The mirrored picture takes the ramp's alpha in the scratch surface, then blends over the output.
    GFX3D_Rect scratch_rect{};
    NEXUS_SurfaceHandle scratch = GFX3D_NATIVE_P_GetScratchSurface(pOutputRect, &scratch_rect);
    if (scratch == nullptr) return;
    GFX3D_Rect mirrored{};
    NEXUS_SurfaceHandle flipped = prepared(Source, pSourceRect, true, 255, 0, &mirrored);
    if (flipped == nullptr) return;
    // Stretches the small ramp over the whole scratch rectangle. Only its alpha survives the next
    // blit, so the order of the two cannot be changed.
    GFX3D_NATIVE_P_Blit(Display, scratch, &scratch_rect, AlphaRamp, pRampRect, flipped, &mirrored,
                        NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource, 0, false);
    // Colour of the picture, alpha of the ramp.
    GFX3D_NATIVE_P_Blit(Display, scratch, &scratch_rect, flipped, &mirrored, scratch, &scratch_rect,
                        NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopyDest, 0, false);
    // Both blits that read the mirrored copy are done, and the last one reads only the scratch
    // surface.
    NEXUS_Surface_Destroy(flipped);
    // ucAlpha scales the ramp's alpha once more, so the whole reflection can be dimmed: at 128, a
    // ramp alpha of 131 becomes 65.
    GFX3D_NATIVE_P_Blit2(Display, Output, pOutputRect, scratch, &scratch_rect, Output, pOutputRect,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine, 0, false, ucAlpha, 0);
}
