// Drawing a GFX3D object with the blitter (its perspective reduced to a scale about the screen
// centre) and the per-frame step of its animations.
#include <cmath>
#include <cstdlib>

#include "gl/lib_3d/gfx3d_private.h"

namespace {
// Each object record is both the animation state and the drawing input. The update adds one
// increment to whatever still has frames to run; the draw turns the current values into an output
// and a source rectangle, clips the two together and picks a blit by image, alpha and swap state.
// An image swap is drawn as a merge of two pictures, and the update makes the second one the
// object's own when the frames run out. A reflection follows the picture and starts from the same
// clipped rectangles. Neither function calls the other, so their order is up to the caller.
uint8_t byte_of(float f) {
    if (f <= 0) return 0;
    if (f >= 1) return 255;
    return (uint8_t)lrintf(f * 255.0f);
}

// Packs 0xAARRGGBB with the alpha passed separately: c.fA is ignored here, and a caller that wants
// it multiplies it in. Full red at alpha 0.5 gives 0x80FF0000.
uint32_t argb(const GFX3D_Color& c, float alpha) {
    return (uint32_t)byte_of(alpha) << 24 | (uint32_t)byte_of(c.fR) << 16 | (uint32_t)byte_of(c.fG) << 8 |
           byte_of(c.fB);
}

// The 4 x 32 alpha ramp of reflections: row i has alpha i x 255 / 31.
NEXUS_SurfaceHandle reflect_ramp(GFX3D_Display d) {
    // Built once per display and kept in its record, so later reflections reuse it.
    if (d->ReflectAlphaSurface != nullptr) return d->ReflectAlphaSurface;
    // Must start null: a non-null pointer would make the surface lie on that memory instead of its
    // own.
    void* mem = nullptr;
    NEXUS_SurfaceHandle s = GFX3D_NATIVE_Surface_Create(d->Display, 4, 32, 8, 1, &mem);
    if (s == nullptr) return nullptr;
    int pitch = 0;
    GFX3D_NATIVE_Surface_GetAddress(d->Display, s, &mem, &pitch);
    // The pitch is in bytes, hence the division by 4 for 32-bit pixels. Row 16 gets 16 x 255 / 31
    // = 131.
    for (int row = 0; row < 32; row++)
        for (int x = 0; x < 4; x++)
            static_cast<uint32_t*>(mem)[row * (pitch / 4) + x] = (uint32_t)(row * 255 / 31) << 24 | 0xFFFFFFu;
    d->ReflectAlphaSurface = s;
    return s;
}

// A decoding image has one surface per channel, and a channel number out of range falls back to
// channel 0. The result may be null; the native blits then draw nothing.
NEXUS_SurfaceHandle source_of(GFX3D_Object o, GFX3D_Image img) {
    if (img == nullptr) return nullptr;
    if (img->pDecode != nullptr && img->aSurfaces != nullptr) {
        const int ch = o->iChannel >= 0 && o->iChannel < GFX3D_MAX_CHANNELS ? o->iChannel : 0;
        return img->aSurfaces[ch];
    }
    return img->Surface;
}

void draw_image(GFX3D_Object o, GFX3D_Rect& out, GFX3D_Rect& src) {
    GFX3D_Display d = o->hDisplay;
    NEXUS_SurfaceHandle s = source_of(o, o->hImage);
    const bool alpha = o->hImage->bHasAlpha, opaque = o->fFadeAlpha >= 1.0f;
    // A swap is tested before the fade cases. fSwapAlpha is the weight of the current picture over
    // the swap picture: 0.75 goes in as 191.
    if (o->fSwapAlpha < 1.0f && o->hSwapImage != nullptr) {
        GFX3D_Rect swap = o->SwapRect;
        NEXUS_SurfaceHandle s1 = source_of(o, o->hSwapImage);
        if (alpha) {
            GFX3D_NATIVE_Blit_MergeBlend_ModulateAlpha(d->Display, d->FrameBufferSurface, &out, s, &src, s1, &swap,
                                                       byte_of(o->fSwapAlpha));
        } else {
            GFX3D_NATIVE_Blit_MergeBlend_ConstantAlpha(d->Display, d->FrameBufferSurface, &out, s, &src, s1, &swap,
                                                       byte_of(o->fSwapAlpha));
        }
    } else if (!alpha && opaque) {
        GFX3D_NATIVE_Blit_Copy(d->Display, d->FrameBufferSurface, &out, s, &src);
    } else if (!alpha) {
        GFX3D_NATIVE_Blit_Blend_ConstantAlpha(d->Display, d->FrameBufferSurface, &out, s, &src, byte_of(o->fFadeAlpha));
    } else if (opaque) {
        GFX3D_NATIVE_Blit_Blend_PixelAlpha(d->Display, d->FrameBufferSurface, &out, s, &src);
    } else {
        GFX3D_NATIVE_Blit_Blend_ModulateAlpha(d->Display, d->FrameBufferSurface, &out, s, &src, byte_of(o->fFadeAlpha));
    }
}

void draw_reflection(GFX3D_Object o, const GFX3D_Rect& out, const GFX3D_Rect& src) {
    GFX3D_Display d = o->hDisplay;
    NEXUS_SurfaceHandle ramp = reflect_ramp(d);
    // Below 1 the height would truncate to 0 and leave an empty rectangle.
    if (ramp == nullptr || o->hImage == nullptr || o->fReflectHeight < 1.0f) return;
    GFX3D_Rect ref{out.iX, out.iY + out.iHeight + (int)o->fReflectOffset, out.iWidth, (int)o->fReflectHeight};
    GFX3D_Rect ref_src = src;
    if (ref.iHeight < ref_src.iHeight) {  // the rows nearest the object's foot
        // With 100 source rows from iY 0 and a reflection 40 high, iY becomes 60 and the height
        // 40. A taller reflection keeps all the rows.
        ref_src.iY += ref_src.iHeight - ref.iHeight;
        ref_src.iHeight = ref.iHeight;
    }
    const GFX3D_Rect ramp_rect{0, 0, 4, 32};
    GFX3D_NATIVE_Blit_ReflectImage(d->Display, d->FrameBufferSurface, &ref, source_of(o, o->hImage), &ref_src, ramp,
                                   &ramp_rect, byte_of(o->fReflectAlpha * o->fFadeAlpha));
}

// Steps one animated value; a positive count runs down, a negative one runs on.
void step(float& value, float inc, int& frames) {
    // Zero means idle. The counter must stop here, since one step below zero it would count as
    // endless.
    if (frames == 0) return;
    value += inc;
    if (frames > 0) frames--;
}

// The result lies above -180 and goes up to 180: 190 becomes -170, and -180 becomes 180.
float wrap_angle(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    return a;
}
}  // namespace

// Cuts the output rectangle to the frame buffer and takes the matching part off the image
// rectangle, so the visible part keeps its scale. The scales are output pixels per image pixel. A
// rectangle wholly outside ends with a width or height of zero or less, which the caller has to
// test.
void GFX3D_P_Object_Clip2D(GFX3D_Object hObject, GFX3D_Rect* pOutputRect, GFX3D_Rect* pImageRect, float fScaleX,
                           float fScaleY) {
    const GFX3D_Rect& fb = hObject->hDisplay->FrameBufferRect;
    GFX3D_Rect& o = *pOutputRect;
    GFX3D_Rect& i = *pImageRect;
    if (fScaleX <= 0 || fScaleY <= 0) return;
    if (o.iX < 0) {
        // The image rectangle changes first, while o.iX still holds the overhang. At iX -30 and
        // scale 1.5, 20 image columns go and the output loses 30 pixels.
        i.iX += (int)((float)-o.iX / fScaleX);
        i.iWidth -= (int)((float)-o.iX / fScaleX);
        o.iWidth += o.iX;
        o.iX = 0;
    }
    if (o.iY < 0) {
        i.iY += (int)((float)-o.iY / fScaleY);
        i.iHeight -= (int)((float)-o.iY / fScaleY);
        o.iHeight += o.iY;
        o.iY = 0;
    }
    if (o.iX + o.iWidth > fb.iWidth) {
        const int cut = o.iX + o.iWidth - fb.iWidth;
        i.iWidth -= (int)((float)cut / fScaleX);
        o.iWidth -= cut;
    }
    if (o.iY + o.iHeight > fb.iHeight) {
        const int cut = o.iY + o.iHeight - fb.iHeight;
        i.iHeight -= (int)((float)cut / fScaleY);
        o.iHeight -= cut;
    }
}

void GFX3D_P_Object_Draw2D(GFX3D_Object o) {
    if (o == nullptr || o->hDisplay == nullptr || o->hDisplay->FrameBufferSurface == nullptr) return;
    // At depth -2 the divisor of p below is zero, and beyond that it is negative, so drawing stops
    // just short of it.
    if (o->Position.fZ <= -1.9999f || o->fFadeAlpha < 1.0f / 256.0f) return;
    GFX3D_Display d = o->hDisplay;
    // Depth 0 gives 1, depth 2 gives 0.5 and depth -1 gives 2.
    const float p = 1.0f / (o->Position.fZ / 2.0f + 1.0f);
    const float W = (float)d->DisplayRect.iWidth, H = (float)d->DisplayRect.iHeight;
    // Positions and sizes are in display pixels; these factors carry them to the frame buffer,
    // whose size may differ.
    const float rx = (float)d->FrameBufferRect.iWidth / W, ry = (float)d->FrameBufferRect.iHeight / H;
    const float sx = o->Scale.fX * o->fDecodeScaleX * p, sy = o->Scale.fY * o->fDecodeScaleY * p;
    GFX3D_Rect src = o->ImageRect;
    // The (W - W x p) / 2 term holds the screen centre still: with W 1280 and p 0.5, x 640 maps to
    // 320 + 320 = 640, while x 0 moves in to 320.
    GFX3D_Rect out{(int)((o->Position.fX * p + (W - W * p) / 2) * rx), (int)((o->Position.fY * p + (H - H * p) / 2) * ry),
                   (int)((float)src.iWidth * sx * rx), (int)((float)src.iHeight * sy * ry)};
    GFX3D_P_Object_Clip2D(o, &out, &src, sx * rx, sy * ry);
    if (out.iWidth <= 0 || out.iHeight <= 0 || src.iWidth <= 0 || src.iHeight <= 0) return;
    // Without an image the object is a plain rectangle in its colour, and it gets no reflection.
    if (o->hImage == nullptr) {
        if (o->fFadeAlpha >= 1.0f && o->Color.fA >= 1.0f) {
            GFX3D_NATIVE_Blit_Fill(d->Display, d->FrameBufferSurface, &out, argb(o->Color, 1.0f));
        } else {
            GFX3D_NATIVE_Blit_Fill_Blend(d->Display, d->FrameBufferSurface, &out, argb(o->Color, o->Color.fA * o->fFadeAlpha));
        }
        return;
    }
    draw_image(o, out, src);
    if (o->fReflectAlpha != 0.0f) draw_reflection(o, out, src);
}

void GFX3D_P_Object_Draw3D(GFX3D_Object) {}

void GFX3D_P_Object_Update(GFX3D_Object o) {
    if (o == nullptr) return;
    if (o->iFramesSwap != 0) {
        step(o->fSwapAlpha, o->fSwapAlphaInc, o->iFramesSwap);
        // Reached only in the step that takes the count from 1 to 0; a negative count keeps the
        // swap running.
        if (o->iFramesSwap == 0) {  // the swap image becomes the object's
            o->hImage = o->hSwapImage;
            o->ImageRect = o->SwapRect;
            // At 1 the swap branch of draw_image is off again, even though hSwapImage still holds
            // the handle.
            o->fSwapAlpha = 1.0f;
            if (o->pSwapVertices != nullptr) {
                // The object owns its vertex array. The swap array is moved, not copied, and its
                // pointer cleared so that the two never name the same memory.
                free(o->pVertices);
                o->pVertices = o->pSwapVertices;
                o->pSwapVertices = nullptr;
            }
        }
    }
    step(o->fFadeAlpha, o->fFadeAlphaInc, o->iFramesFade);
    if (o->iFramesColor != 0) {
        // The four components share one count, so the first three step on copies and the last one
        // on the real counter. Passing the real one each time would use up a count of 3 before
        // blue had its turn.
        int n = o->iFramesColor;
        step(o->Color.fA, o->ColorInc.fA, n);
        n = o->iFramesColor;
        step(o->Color.fR, o->ColorInc.fR, n);
        n = o->iFramesColor;
        step(o->Color.fG, o->ColorInc.fG, n);
        step(o->Color.fB, o->ColorInc.fB, o->iFramesColor);
    }
    // The rows hold references, so stepping them changes the object itself, counters included.
    const struct {
        GFX3D_Vector &value, &inc;
        int& frames;
    } vectors[] = {{o->Position, o->PositionInc, o->iFramesPosition},
                   {o->Scale, o->ScaleInc, o->iFramesScale},
                   {o->Angle, o->AngleInc, o->iFramesAngle}};
    for (const auto& v : vectors) {
        if (v.frames == 0) continue;
        int n = v.frames;
        step(v.value.fX, v.inc.fX, n);
        n = v.frames;
        step(v.value.fY, v.inc.fY, n);
        step(v.value.fZ, v.inc.fZ, v.frames);
    }
    // Done on each update, so an angle that turns without end stays in range.
    o->Angle = GFX3D_Vector{wrap_angle(o->Angle.fX), wrap_angle(o->Angle.fY), wrap_angle(o->Angle.fZ)};
    if (o->iFramesReflect != 0) {
        int n = o->iFramesReflect;
        step(o->fReflectAlpha, o->fReflectAlphaInc, n);
        n = o->iFramesReflect;
        step(o->fReflectHeight, o->fReflectHeightInc, n);
        step(o->fReflectOffset, o->fReflectOffsetInc, o->iFramesReflect);
    }
}
